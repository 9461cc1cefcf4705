/*
 * Records which item of each shop list is owned and worn, and applies the colours of the worn
 * block. The Sellect methods go through Wear, which writes the index and the flags to the
 * preference store; the three item getters go through Worn, which turns the stored index into an
 * item and calls Wear to repair one that is out of range. Pins and characters are announced by
 * event, while blocks recolour shared materials directly, on selection and on load.
 */
#include "src/meta/ShopInfo.h"

#include <string>

#include "engine/core/FieldIO.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"

namespace BoltfallGame {

ENGINE_REGISTER_ASSET(ShopInfo, "ShopInfo");

using Zandor::OfflineData;

namespace {
constexpr const char* TAG = "[ShopInfo]";
}  // namespace

bool ShopData::isUnlock() const {
    // An item with no stored flag counts as not owned.
    return OfflineData::GetBool(name + "_Unlock", false);
}
void ShopData::SetUnlock(bool value) const {
    OfflineData::SetBool(name + "_Unlock", value);
}
bool ShopData::isActive() const {
    return OfflineData::GetBool(name + "_Active", false);
}
void ShopData::SetActive(bool value) const {
    OfflineData::SetBool(name + "_Active", value);
}

int ShopInfo::currentPin() const {
    return OfflineData::GetInt(CURRENT_PIN_KEY, 0);
}
void ShopInfo::SetCurrentPin(int value) {
    // Writes the index alone, with no range check and no change of flags; SellectPin keeps the
    // index and the flags in step.
    OfflineData::SetInt(CURRENT_PIN_KEY, value);
}
int ShopInfo::currentBlock() const {
    return OfflineData::GetInt(CURRENT_BLOCK_KEY, 0);
}
void ShopInfo::SetCurrentBlock(int value) {
    OfflineData::SetInt(CURRENT_BLOCK_KEY, value);
}
int ShopInfo::currentChar() const {
    return OfflineData::GetInt(CURRENT_CHAR_KEY, 0);
}
void ShopInfo::SetCurrentChar(int value) {
    OfflineData::SetInt(CURRENT_CHAR_KEY, value);
}

// Stores pos as the worn index, makes that item owned and worn and every other item not worn.
// A position outside the list (negative ones too, which would index out of it) wears the first.
template <class Item>
int ShopInfo::Wear(std::vector<Item>& list, int pos, const char* key) {
    if (pos < 0 || pos >= static_cast<int>(list.size())) pos = 0;
    OfflineData::SetInt(key, pos);
    // In an empty list pos is 0 and so is the size; this test then prevents an access outside the
    // list, while index 0 is still stored and returned.
    if (pos < static_cast<int>(list.size())) list[static_cast<std::size_t>(pos)].SetUnlock(true);
    // The whole list is rewritten, not just the item worn before, so stale flags go too: with pos
    // 2 among four distinct names the flags become false, false, true, false.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].SetActive(static_cast<int>(i) == pos);
    return pos;
}

template <class Item>
const Item* ShopInfo::Worn(std::vector<Item>& list, const char* key, const char* kind) {
    // An empty list answers before the store is read, so the stored index is left untouched.
    if (list.empty()) return nullptr;
    const int index = OfflineData::GetInt(key, 0);
    // A stored index of 7 in a list of 5 fails this test, is logged, and is replaced by 0 for
    // good.
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
    Zandor::Logger::Important("worn " + std::string(kind) + " index " + std::to_string(index) +
                                  " is outside the " + std::to_string(list.size()) +
                                  " items of the catalogue; wearing the first",
                              TAG);
    Wear(list, 0, key);
    return &list.front();
}

void ShopInfo::SellectPin(int pos) {
    // Corrected here as well as in Wear, because the event goes out first and its listeners must
    // get the index that will be stored.
    if (pos < 0 || pos >= static_cast<int>(ShopPinList.size())) pos = 0;
    // A listener that runs during Raise must use the position it is given: the store still holds
    // the old index.
    if (PinChangeEvent) PinChangeEvent->Raise(pos);
    Wear(ShopPinList, pos, CURRENT_PIN_KEY);
}

void ShopInfo::SellectChar(int pos) {
    if (pos < 0 || pos >= static_cast<int>(ShopCharsList.size())) pos = 0;
    if (CharChangeEvent) CharChangeEvent->Raise(pos);
    Wear(ShopCharsList, pos, CURRENT_CHAR_KEY);
}

void ShopInfo::SellectBlock(int pos) {
    // No event here: the callers raise the block channel themselves.
    pos = Wear(ShopBlockList, pos, CURRENT_BLOCK_KEY);
    // Only an empty list fails this test; the materials then keep their colours.
    if (pos < static_cast<int>(ShopBlockList.size()))
        ApplyBlockColors(ShopBlockList[static_cast<std::size_t>(pos)]);
}

void ShopInfo::ApplyBlockColors(const ShopBlockData& block) {
    // Shared materials: every block using them, on screen or not, changes in the same frame.
    for (const engine::MaterialRef& m : blockMaterial) {
        if (!m) continue;
        m->SetColor("_Color", block.mainColor);
        m->SetColor("_HColor", block.highlightColor);
    }
}

void ShopInfo::OnLoaded() {
    // Reading through the getter also repairs an index out of range before its colours are
    // applied.
    if (const ShopBlockData* block = GetCurrentBlockData()) ApplyBlockColors(*block);
}

const ShopPinData* ShopInfo::GetCurrentPinData() {
    return Worn(ShopPinList, CURRENT_PIN_KEY, "pin");
}
const ShopCharacterData* ShopInfo::GetCharacterData() {
    return Worn(ShopCharsList, CURRENT_CHAR_KEY, "character");
}
const ShopBlockData* ShopInfo::GetCurrentBlockData() {
    return Worn(ShopBlockList, CURRENT_BLOCK_KEY, "block");
}

}  // namespace BoltfallGame
