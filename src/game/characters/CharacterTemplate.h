#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace BoltfallGame {

// The model of a figure, beside its animation controller: the faces it can show and the hand points
// items are attached to. A 2D figure draws each face as its own child; showing a face activates
// that child and hides the others.
class CharacterTemplate : public engine::Component {
  public:
    enum class CharType : std::int32_t { NONE = 0, BOY = 1, GIRL = 2 };
    enum class FaceID : std::int32_t { NORMAL = 0, HAPPY = 1, SAD = 2, ANGRY = 3, FIRE = 4 };

    CharType type = CharType::NONE;
    std::vector<engine::Ref<engine::GameObject>> faces;  // indexed by FaceID; may be shorter
    engine::Ref<engine::Transform> rightHandPoint;
    engine::Ref<engine::Transform> leftHandPoint;

    template <class V>
    void Reflect(V& v) {
        // "type" names the component in data files.
        v("charType", type);
        v("faces", faces);
        v("rightHandPoint", rightHandPoint);
        v("leftHandPoint", leftHandPoint);
    }

    // Shows `face`; a face the figure does not draw leaves the current one in place.
    void SetFace(FaceID face);
    FaceID GetFace() const { return current_; }
    void AttachedToLeftHand(engine::Transform& obj, bool worldPositionStay);
    void AttachedToRightHand(engine::Transform& obj, bool worldPositionStay);

  private:
    FaceID current_ = FaceID::NORMAL;
};

ENGINE_ENUM_NAMES(CharacterTemplate::CharType, {"NONE", CharacterTemplate::CharType::NONE},
                  {"BOY", CharacterTemplate::CharType::BOY}, {"GIRL", CharacterTemplate::CharType::GIRL})

}  // namespace BoltfallGame
