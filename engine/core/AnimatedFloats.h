#pragma once

#include <string_view>

namespace engine {

// Implemented by components with named float values that animation clips may drive: a canvas
// group's "groupAlpha", the floats of a renderer's own materials ("_Amount", ...). Returns
// whether the component has the value.
class AnimatedFloats {
  public:
    virtual ~AnimatedFloats() = default;
    virtual bool SetAnimatedFloat(std::string_view name, float value) = 0;
};

}  // namespace engine
