/*
 * Walks from an object up to its root and refuses interaction at the first enabled group that is
 * not interactable; disabled groups are ignored.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");
ENGINE_REGISTER_COMPONENT(RectMask, "RectMask");

bool UiInteractableInParents(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
