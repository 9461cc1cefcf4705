#include "src/game/characters/CharacterTemplate.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CharacterTemplate, "CharacterTemplate");

void CharacterTemplate::SetFace(FaceID face) {
    const auto index = static_cast<std::size_t>(face);
    if (index >= faces.size() || !faces[index]) return;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i]) faces[i]->SetActive(i == index);
    current_ = face;
}

void CharacterTemplate::AttachedToLeftHand(engine::Transform& obj, bool worldPositionStay) {
    if (leftHandPoint) obj.SetParent(leftHandPoint.Get(), worldPositionStay);
}

void CharacterTemplate::AttachedToRightHand(engine::Transform& obj, bool worldPositionStay) {
    if (rightHandPoint) obj.SetParent(rightHandPoint.Get(), worldPositionStay);
}

}  // namespace BoltfallGame
