#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "src/meta/ShopInfo.h"

namespace BoltfallGame {

// The model of a figure, beside its animation controller: its face and body materials, the skin it
// wears, the faces it can show and the hand points items are attached to.
//
// Materials: `meshRenderer` holds the figure's list of material slots; slot FACE_INDEX takes the
// face material of the face shown and slot BODY_INDEX the body material of that face (when
// `bodyMaterials` has one). A flat figure is drawn by many pieces: the pieces listed in
// `skinnedRenderers` (both views of the figure) get the same list, and each piece draws with the
// slot it names (Renderer::materialSlot), so a face change reaches every piece at once.
//
// Skin: on creation (and on OnUpdateTheme) every face material gets the worn skin's head texture
// and every body material its body texture, as "_MainTex", the boy's or the girl's pair by `type`.
// With UseSharedMaterial the face materials are the shared assets, so every figure of the same kind
// wears the skin together; without it this figure gets private copies.
//
// Faces: a flat figure draws each expression (eyes, mouth) as its own child in `faces`, indexed by
// FaceID; showing a face activates that child and hides the others.
class CharacterTemplate : public engine::Component {
  public:
    enum class CharType : std::int32_t { NONE = 0, BOY = 1, GIRL = 2 };
    enum class FaceID : std::int32_t { NORMAL = 0, HAPPY = 1, SAD = 2, ANGRY = 3, FIRE = 4 };

    engine::Ref<engine::Renderer> meshRenderer;
    std::vector<engine::Ref<engine::Renderer>> skinnedRenderers;
    CharType type = CharType::NONE;
    std::shared_ptr<ShopInfo> _shop;
    std::vector<engine::MaterialRef> faceMaterials;      // indexed by FaceID
    std::vector<engine::MaterialRef> bodyMaterials;      // indexed by FaceID; may be shorter
    std::vector<engine::Ref<engine::GameObject>> faces;  // indexed by FaceID; may be shorter
    engine::Ref<engine::Transform> rightHandPoint;
    engine::Ref<engine::Transform> leftHandPoint;
    bool UseSharedMaterial = true;
    bool IsMaleCharacter = false;  // design data; no code reads it
    std::int32_t FACE_INDEX = 1;
    std::int32_t BODY_INDEX = 1;

    template <class V>
    void Reflect(V& v) {
        v("meshRenderer", meshRenderer);
        v("skinnedRenderers", skinnedRenderers);
        // "type" names the component in data files.
        v("charType", type);
        v("_shop", _shop);
        v("faceMaterials", faceMaterials);
        v("bodyMaterials", bodyMaterials);
        v("faces", faces);
        v("rightHandPoint", rightHandPoint);
        v("leftHandPoint", leftHandPoint);
        v("UseSharedMaterial", UseSharedMaterial);
        v("IsMaleCharacter", IsMaleCharacter);
        v("FACE_INDEX", FACE_INDEX);
        v("BODY_INDEX", BODY_INDEX);
    }

    // Puts the worn skin's textures on the face and body materials; nothing for type NONE or
    // without a catalogue or a skin.
    void OnUpdateTheme();
    // The catalogue's skin channel: the skin at `pos` is being worn. The channel is raised before
    // the worn index is stored, so the figure dresses by the index it is told.
    void OnCharChanged(int pos);
    // Shows `face`: its face material (and body material, when there is one) in the figure's slots
    // and its expression child. Returns the face material now in place; a face the figure has no
    // material for leaves the slots as they are.
    engine::MaterialRef SetFace(FaceID face);
    FaceID GetFace() const { return current_; }
    void AttachedToLeftHand(engine::Transform& obj, bool worldPositionStay);
    void AttachedToRightHand(engine::Transform& obj, bool worldPositionStay);

  protected:
    void OnCreate() override;

  private:
    void Wear(const ShopCharacterData* skin);
    void AssignMaterials();

    std::vector<engine::MaterialRef> materials;
    FaceID current_ = FaceID::NORMAL;
};

ENGINE_ENUM_NAMES(CharacterTemplate::CharType, {"NONE", CharacterTemplate::CharType::NONE},
                  {"BOY", CharacterTemplate::CharType::BOY}, {"GIRL", CharacterTemplate::CharType::GIRL})

}  // namespace BoltfallGame
