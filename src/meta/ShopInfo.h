#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "src/core/IntEvent.h"

namespace BoltfallGame {

enum class ShopType : std::int32_t { BLOCK = 0, PIN = 1, CHARACTER = 2 };
ENGINE_ENUM_NAMES(ShopType, {"BLOCK", ShopType::BLOCK}, {"PIN", ShopType::PIN},
                  {"CHARACTER", ShopType::CHARACTER})

// Names of the pin heads of the catalogue. Nothing reads it: the order of the catalogue decides.
enum class SHOP_PIN_SHAPE : std::int32_t {
    CIRCLE = 0,
    HEART = 1,
    ROSE = 2,
    STAR = 3,
    EMOJI = 4,
    FLOWER = 5,
    RAINBOW = 6
};
ENGINE_ENUM_NAMES(SHOP_PIN_SHAPE, {"CIRCLE", SHOP_PIN_SHAPE::CIRCLE}, {"HEART", SHOP_PIN_SHAPE::HEART},
                  {"ROSE", SHOP_PIN_SHAPE::ROSE}, {"STAR", SHOP_PIN_SHAPE::STAR},
                  {"EMOJI", SHOP_PIN_SHAPE::EMOJI}, {"FLOWER", SHOP_PIN_SHAPE::FLOWER},
                  {"RAINBOW", SHOP_PIN_SHAPE::RAINBOW})

// One look of the catalogue. Its name is also the stem of its two preference keys, so two items of
// the same name (in any list) share what is owned and worn. The flags are read from and written to
// the preference store on every access; nothing is cached.
struct ShopData {
    std::string name;
    engine::TextureRef sprire;  // shop icon; may be absent
    engine::Color mainColor = engine::Color::White();

    bool isUnlock() const;  // owned: key name + "_Unlock"
    void SetUnlock(bool value) const;
    bool isActive() const;  // worn: key name + "_Active"
    void SetActive(bool value) const;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("sprire", sprire);
        v("mainColor", mainColor);
    }
};

struct ShopPinData : ShopData {
    engine::TemplateRef pinTemplate;  // the head model put on every pin ("template" in data)

    template <class V>
    void Reflect(V& v) {
        ShopData::Reflect(v);
        v("template", pinTemplate);
    }
};

struct ShopBlockData : ShopData {
    engine::Color highlightColor = engine::Color::White();
    engine::Color ShadowColor = engine::Color::White();  // design data; no code reads it

    template <class V>
    void Reflect(V& v) {
        ShopData::Reflect(v);
        v("highlightColor", highlightColor);
        v("ShadowColor", ShadowColor);
    }
};

struct ShopCharacterData : ShopData {
    engine::TextureRef bodyTextureBoy;
    engine::TextureRef headTextureBoy;
    engine::TextureRef bodyTextureGirl;
    engine::TextureRef headTextureGirl;

    template <class V>
    void Reflect(V& v) {
        ShopData::Reflect(v);
        v("bodyTextureBoy", bodyTextureBoy);
        v("headTextureBoy", headTextureBoy);
        v("bodyTextureGirl", bodyTextureGirl);
        v("headTextureGirl", headTextureGirl);
    }
};

// The catalogue of looks: pin heads, blocks (the level walls) and character skins, each list in
// display order, and which item of each kind is worn (an index kept in the preference store under
// "currentPin", "currentBlock" and "currentChar", 0 before anything was worn).
//
// Wearing a block recolours the shared block materials ("_Color" the main colour, "_HColor" the
// highlight), so every block on screen changes at once.
//
// A worn index can point past the end of a list that has since become shorter (a catalogue update
// removed items). The readers then wear index 0 again: the stored index and the worn flags are
// put right, so the shop and the pins agree on what is worn.
class ShopInfo : public engine::DataAsset {
  public:
    std::vector<engine::MaterialRef> blockMaterial;
    std::vector<ShopPinData> ShopPinList;
    std::vector<ShopBlockData> ShopBlockList;
    std::vector<ShopCharacterData> ShopCharsList;
    std::shared_ptr<Zandor::IntEvent> PinChangeEvent;
    std::shared_ptr<Zandor::IntEvent> CharChangeEvent;

    template <class V>
    void Reflect(V& v) {
        v("blockMaterial", blockMaterial);
        v("ShopPinList", ShopPinList);
        v("ShopBlockList", ShopBlockList);
        v("ShopCharsList", ShopCharsList);
        v("PinChangeEvent", PinChangeEvent);
        v("CharChangeEvent", CharChangeEvent);
    }

    static constexpr const char* CURRENT_PIN_KEY = "currentPin";
    static constexpr const char* CURRENT_BLOCK_KEY = "currentBlock";
    static constexpr const char* CURRENT_CHAR_KEY = "currentChar";

    int currentPin() const;
    void SetCurrentPin(int value);
    int currentBlock() const;
    void SetCurrentBlock(int value);
    int currentChar() const;
    void SetCurrentChar(int value);

    // Wear the item at pos of its list (past the end: the first item). It becomes owned.
    void SellectPin(int pos);
    void SellectBlock(int pos);
    void SellectChar(int pos);

    // The worn item; nullptr only when its list is empty.
    const ShopPinData* GetCurrentPinData();
    const ShopCharacterData* GetCharacterData();
    const ShopBlockData* GetCurrentBlockData();

    // The shared block materials wear the stored block look from the start of a run, so walls
    // keep the look bought in an earlier run.
    void OnLoaded() override;

  private:
    template <class Item>
    static int Wear(std::vector<Item>& list, int pos, const char* key);
    template <class Item>
    const Item* Worn(std::vector<Item>& list, const char* key, const char* kind);
    void ApplyBlockColors(const ShopBlockData& block);
};

}  // namespace BoltfallGame
