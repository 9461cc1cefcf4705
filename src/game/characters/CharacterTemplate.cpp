/*
 * Dresses a character model and changes its expression. Skins are written as textures into the
 * face and body materials, while SetFace picks which of those materials the renderers show, so a
 * new skin also reaches faces that are not on display.
 */
#include "src/game/characters/CharacterTemplate.h"

#include "engine/core/FieldIO.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(CharacterTemplate, "CharacterTemplate");
ENGINE_REGISTER_METHOD(CharacterTemplate, OnUpdateTheme);
ENGINE_REGISTER_METHOD(CharacterTemplate, OnCharChanged);

void CharacterTemplate::OnCreate() {
    if (meshRenderer) materials = meshRenderer->sharedMaterials();
    // Own copies keep a skin or face change from reaching other users of the same face materials.
    // They have to exist before OnUpdateTheme writes the first textures.
    if (!UseSharedMaterial)
        for (auto& m : faceMaterials)
            if (m) m = m->Instantiate();
    OnUpdateTheme();
}

void CharacterTemplate::OnUpdateTheme() {
    if (type == CharType::NONE || !_shop) return;
    Wear(_shop->GetCharacterData());
}

void CharacterTemplate::OnCharChanged(int pos) {
    if (type == CharType::NONE || !_shop || pos < 0 ||
        static_cast<std::size_t>(pos) >= _shop->ShopCharsList.size())
        return;
    Wear(&_shop->ShopCharsList[static_cast<std::size_t>(pos)]);
}

void CharacterTemplate::Wear(const ShopCharacterData* skin) {
    if (!skin) return;
    // Any type other than BOY that gets here takes the girl textures.
    const bool boy = type == CharType::BOY;
    const engine::TextureRef head = boy ? skin->headTextureBoy : skin->headTextureGirl;
    const engine::TextureRef body = boy ? skin->bodyTextureBoy : skin->bodyTextureGirl;
    for (auto& m : faceMaterials)
        if (m) m->SetTexture("_MainTex", head);
    for (auto& m : bodyMaterials)
        if (m) m->SetTexture("_MainTex", body);
}

engine::MaterialRef CharacterTemplate::SetFace(FaceID face) {
    const auto index = static_cast<std::size_t>(face);
    // A face without an object of its own leaves the objects as they are, so one of them stays
    // visible.
    if (index < faces.size() && faces[index]) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i]) faces[i]->SetActive(i == index);
        current_ = face;
    }
    // A null result means that no material was swapped; the face object may still have changed.
    if (index >= faceMaterials.size() || FACE_INDEX < 0 || BODY_INDEX < 0) return nullptr;
    const auto slot = [&](std::int32_t i) -> engine::MaterialRef& {
        // Grows the list to fit: index 2 with one material present gives three entries, the middle
        // one empty.
        if (materials.size() <= static_cast<std::size_t>(i))
            materials.resize(static_cast<std::size_t>(i) + 1);
        return materials[static_cast<std::size_t>(i)];
    };
    slot(FACE_INDEX) = faceMaterials[index];
    if (index < bodyMaterials.size()) slot(BODY_INDEX) = bodyMaterials[index];
    current_ = face;
    AssignMaterials();
    return materials[static_cast<std::size_t>(FACE_INDEX)];
}

void CharacterTemplate::AssignMaterials() {
    // The renderers take the whole list, so slots other than face and body must keep the materials
    // read in OnCreate.
    if (meshRenderer) meshRenderer->SetSharedMaterials(materials);
    for (auto& r : skinnedRenderers)
        if (r) r->SetSharedMaterials(materials);
}

void CharacterTemplate::AttachedToLeftHand(engine::Transform& obj, bool worldPositionStay) {
    if (leftHandPoint) obj.SetParent(leftHandPoint.Get(), worldPositionStay);
}

void CharacterTemplate::AttachedToRightHand(engine::Transform& obj, bool worldPositionStay) {
    if (rightHandPoint) obj.SetParent(rightHandPoint.Get(), worldPositionStay);
}

}  // namespace BoltfallGame
