#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "src/app/UIView.h"
#include "src/core/EventListener.h"

namespace engine {
class TextLabel;
class UiImage;
}  // namespace engine
namespace Zandor {
class CrossPromoButton;
class GameInfo;
}  // namespace Zandor

namespace BoltfallGame {

// The settings pop-up: music and sound switches, the language, the chat link and the build.
//
// The two switches double as a Morse key for the hidden debug mode: the music switch taps a dash
// ("1"), the sound switch a dot ("0"). Input states:
//   idle         no signal, maybe a partial word of letters already decoded
//   collecting   signal not empty; the letter is decoded CHEAT_LETTER_TIME after its first tap
// A sixth tap in one letter clears signal and word. A decoded letter that is no Morse letter, or
// does not continue the configured debug code, clears the word; the whole code enables debug
// mode. An empty debug code never matches.
class SettingView : public UIView {
  public:
    static constexpr int ACTIVE = 0;
    static constexpr int DEACTIVE = 1;
    static constexpr float CHEAT_LETTER_TIME = 1.0f;
    static constexpr float CHEAT_RESET_TIME = 5.0f;

    engine::Ref<engine::UiImage> musicButton;
    engine::Ref<engine::UiImage> sfxButton;
    std::vector<engine::TextureRef> sprites;  // on, off
    engine::Ref<Zandor::CrossPromoButton> crossPromoButton;
    engine::Ref<engine::UiImage> languageImage;
    std::shared_ptr<Zandor::GameInfo> gameInfo;
    engine::Ref<engine::TextLabel> debugInfo;

    float cheatSignalTimer = 0;
    std::string currentCheatSignal;
    std::string currentCheatWord;
    bool isDirty = false;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("musicButton", musicButton);
        v("sfxButton", sfxButton);
        v("sprites", sprites);
        v("crossPromoButton", crossPromoButton);
        v("languageImage", languageImage);
        v("gameInfo", gameInfo);
        v("debugInfo", debugInfo);
    }

    // Signal (dots "0", dashes "1") to letter: International Morse Code for a-z and 0-9.
    static const std::map<std::string, char>& morseCodeMap();

    void OnLoaded() override;
    void OnClose() override;

    void OnMusicButtonPressed();
    void OnSFXButtonPressed();
    void OnChatWithUsPressed();
    void OnLanguageButtonPressed();

  protected:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

  private:
    void AddCheatSignal(char c);
    void DecodeLetter();
    void ShowSwitch(engine::UiImage* image, bool on);
    void ShowLanguageFlag();
    void Unsubscribe();

    Zandor::AtomicMulticast::Token languageToken_ = 0;
    // The time the partial word has waited with no tap pending.
    float idleWordTimer_ = 0;
};

}  // namespace BoltfallGame
