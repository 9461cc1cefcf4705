/*
 * Makes TextMaterial known to the asset registry under its data type name.
 */
#include "engine/ui/TextMaterial.h"

#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_ASSET(TextMaterial, "TextMaterial");

}  // namespace engine
