#pragma once

#include "engine/core/Math.h"

namespace engine {

// Implemented by components with a colour that animation clips and UI fades may drive.
class Tintable {
  public:
    virtual ~Tintable() = default;
    virtual Color GetTint() const = 0;
    virtual void SetTint(const Color& color) = 0;
};

}  // namespace engine
