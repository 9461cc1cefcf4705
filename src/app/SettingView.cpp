/*
 * Runs the settings pop-up: sound switches, links to other views and the flag of the current
 * language. The flag is redrawn lazily, with loading and language changes only setting a mark that
 * the late update consumes. The music and sound effect buttons double as a Morse key: each press
 * adds a sign, the update turns the signs into a letter once the letter time is over, and a word
 * equal to the application's debug code turns on debug mode. Closing or destroying the view ends
 * its language subscription.
 */
#include "src/app/SettingView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "src/app/GameApplication.h"
#include "src/app/LanguageData.h"
#include "src/app/Localization.h"
#include "src/app/UIManager.h"
#include "src/core/HapticFeedback.h"
#include "src/core/Logger.h"
#include "src/core/SoundIDs.h"
#include "src/core/SoundSystem.h"
#include "src/services/CrossPromo.h"
#include "src/services/CrossPromoButton.h"
#include "src/services/GameInfo.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(SettingView, "SettingView");
ENGINE_REGISTER_METHOD(SettingView, OnMusicButtonPressed);
ENGINE_REGISTER_METHOD(SettingView, OnSFXButtonPressed);
ENGINE_REGISTER_METHOD(SettingView, OnChatWithUsPressed);
ENGINE_REGISTER_METHOD(SettingView, OnLanguageButtonPressed);

namespace {
constexpr const char* kLanguagesView = "UI/Views/LanguagesView";
// The longest codes in the table have five signs, so a sixth can no longer form a letter.
constexpr std::size_t kMaxSignal = 6;

void PlayAccept() {
    if (auto* sound = Zandor::SoundSystem::Instance()) sound->PlaySFX(Zandor::ExSoundIDs::UI_ACCEPT);
}
}  // namespace

// Keys are Morse codes with 0 for a short sign and 1 for a long one, so "000" is s and "111" is o.
// The table is built on the first call and shared afterwards.
const std::map<std::string, char>& SettingView::morseCodeMap() {
    static const std::map<std::string, char> map = {
        {"01", 'a'},    {"1000", 'b'},  {"1010", 'c'},  {"100", 'd'},   {"0", 'e'},     {"0010", 'f'},
        {"110", 'g'},   {"0000", 'h'},  {"00", 'i'},    {"0111", 'j'},  {"101", 'k'},   {"0100", 'l'},
        {"11", 'm'},    {"10", 'n'},    {"111", 'o'},   {"0110", 'p'},  {"1101", 'q'},  {"010", 'r'},
        {"000", 's'},   {"1", 't'},     {"001", 'u'},   {"0001", 'v'},  {"011", 'w'},   {"1001", 'x'},
        {"1011", 'y'},  {"1100", 'z'},  {"01111", '1'}, {"00111", '2'}, {"00011", '3'}, {"00001", '4'},
        {"00000", '5'}, {"10000", '6'}, {"11000", '7'}, {"11100", '8'}, {"11110", '9'}, {"11111", '0'},
    };
    return map;
}

void SettingView::OnLoaded() {
    UIView::OnLoaded();
    isDirty = true;
    // The token test keeps a repeated load without a close in between from subscribing twice and
    // losing the first token.
    if (auto* events = Zandor::EventListener::Instance(); events && languageToken_ == 0) {
        engine::Ref<SettingView> self(this);
        languageToken_ = events->AddLanguageChangedEvents([self] {
            if (self) self->isDirty = true;
        });
    }
    // Each opening starts with a clean entry, so signs left from an earlier visit cannot complete
    // a code.
    currentCheatWord.clear();
    currentCheatSignal.clear();
    cheatSignalTimer = 0;
    idleWordTimer_ = 0;
    if (auto* sound = Zandor::SoundSystem::Instance()) {
        ShowSwitch(musicButton.Get(), sound->setting.musicEnabled);
        ShowSwitch(sfxButton.Get(), sound->setting.sfxEnabled);
    }
    if (crossPromoButton)
        if (auto* promo = Zandor::CrossPromo::Instance()) promo->UpdateButton(*crossPromoButton, false);
    if (debugInfo && gameInfo)
        debugInfo->text = "v" + gameInfo->buildVersion + "(" + gameInfo->buildNumber + ")";
}

void SettingView::OnClose() {
    UIView::OnClose();
    Unsubscribe();
}

void SettingView::OnDestroy() {
    Unsubscribe();
}

// Reached from both OnClose and OnDestroy; the token of 0 turns the second call into a no-op.
void SettingView::Unsubscribe() {
    if (languageToken_ == 0) return;
    if (auto* events = Zandor::EventListener::Instance()) events->RemoveLanguageChangedEvents(languageToken_);
    languageToken_ = 0;
}

// A missing image or a sprite list too short for the index leaves the picture as it is.
void SettingView::ShowSwitch(engine::UiImage* image, bool on) {
    const std::size_t index = on ? ACTIVE : DEACTIVE;
    if (image && index < sprites.size()) image->sprite = sprites[index];
}

void SettingView::OnMusicButtonPressed() {
    // Recorded before the sound system is looked up, so the tap counts as a long sign even when
    // there is no sound to switch.
    AddCheatSignal('1');
    auto* sound = Zandor::SoundSystem::Instance();
    if (!sound) return;
    const bool on = !sound->setting.musicEnabled;
    sound->OnEnableMusic(on);
    ShowSwitch(musicButton.Get(), on);
    sound->PlaySFX(Zandor::ExSoundIDs::UI_ACCEPT);
}

void SettingView::OnSFXButtonPressed() {
    // The short sign, likewise counted without a sound system.
    AddCheatSignal('0');
    auto* sound = Zandor::SoundSystem::Instance();
    if (!sound) return;
    // Sound effects and ambience share one switch.
    const bool on = !sound->setting.sfxEnabled;
    sound->OnEnableSFX(on);
    sound->OnEnableAmb(on);
    ShowSwitch(sfxButton.Get(), on);
    sound->PlaySFX(Zandor::ExSoundIDs::UI_ACCEPT);
}

void SettingView::OnChatWithUsPressed() {
    PlayAccept();
    if (auto* app = GameApplication::Instance()) engine::UrlOpener::Open(app->discordLink);
}

void SettingView::OnLanguageButtonPressed() {
    PlayAccept();
    if (auto* manager = UIManager::Instance()) manager->PushView(kLanguagesView, UILayer::FOREGROUND);
}

void SettingView::AddCheatSignal(char c) {
    currentCheatSignal += c;
    idleWordTimer_ = 0;
    // The letter time runs from the first sign, and later ones do not extend it: the whole letter
    // must be tapped within CHEAT_LETTER_TIME.
    if (currentCheatSignal.size() == 1) cheatSignalTimer = 0;
    // Too many signs throw away the word as well as the letter, so quick repeated toggling of a
    // switch resets the entry.
    if (currentCheatSignal.size() >= kMaxSignal) {
        currentCheatWord.clear();
        currentCheatSignal.clear();
        cheatSignalTimer = 0;
    }
}

void SettingView::OnUpdate() {
    const float dt = world().clock().deltaTime();
    if (currentCheatSignal.empty()) {
        // A partial word waiting with no tap only restarts the letter timer; the word stays.
        if (!currentCheatWord.empty() && (idleWordTimer_ += dt) >= CHEAT_RESET_TIME) {
            idleWordTimer_ = 0;
            cheatSignalTimer = 0;
        }
        return;
    }
    // Signs are pending, so the time counts towards the end of the letter. Once it is reached, the
    // signs are decoded and then cleared, whether or not they formed a letter.
    cheatSignalTimer += dt;
    if (cheatSignalTimer < CHEAT_LETTER_TIME) return;
    cheatSignalTimer = 0;
    DecodeLetter();
    currentCheatSignal.clear();
}

// Adds one letter and compares only that one, since the earlier letters matched when they were
// added. For a code "ab", the signs 01 give a, which matches and waits; 1000 then gives b and
// completes the word. A wrong letter or unknown signs drop the whole word.
void SettingView::DecodeLetter() {
    const auto& map = morseCodeMap();
    const auto it = map.find(currentCheatSignal);
    if (it == map.end()) {
        currentCheatWord.clear();
        return;
    }
    currentCheatWord += it->second;
    auto* app = GameApplication::Instance();
    const std::string code = app ? app->debugCode : std::string();
    const std::size_t n = currentCheatWord.size();
    // The length test comes first to keep the index in range. It also rejects every letter when
    // the code is empty, so an empty code can never be matched.
    if (n > code.size() || code[n - 1] != currentCheatWord[n - 1]) {
        currentCheatWord.clear();
        return;
    }
    if (n < code.size()) return;
    // The application is known to exist here: without one the code is empty and the method has
    // already returned.
    app->EnableDebugMode();
    if (debugInfo) debugInfo->text = "Cheat Activated";
    currentCheatWord.clear();
    Zandor::HapticFeedback::Generate(Zandor::UIFeedbackType::Success);
    if (auto* sound = Zandor::SoundSystem::Instance())
        sound->PlaySFX(Zandor::ExSoundIDs::SFX_LEVEL_COMPLETED);
}

// Several language changes before this point lead to a single redraw, and frames without a change
// cost one test.
void SettingView::OnLateUpdate() {
    if (!isDirty) return;
    isDirty = false;
    ShowLanguageFlag();
}

void SettingView::ShowLanguageFlag() {
    auto* localization = Localization::Instance();
    if (!languageImage || !localization || !localization->languageData) return;
    try {
        const LanguageInfo& info =
            localization->languageData->GetLanguageInfo(localization->CurrentLanguage());
        if (!info.languageSprite) return;  // the template's own picture stays
        languageImage->sprite = info.languageSprite;
        languageImage->SetNativeSize();
    } catch (const UnsupportedLanguage& e) {
        Zandor::Logger::Warning(e.what(), Localization::TAG);
    }
}

}  // namespace BoltfallGame
