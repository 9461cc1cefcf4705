/*
 * Fades the splash graphics through their tint alpha. The show and hide routines start one Fade
 * per graphic side by side, wait for the same length of time themselves, and then clear the
 * transition flag that was set when they were started.
 */
#include "src/app/SplashScreen.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "src/core/SoundSystem.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(SplashScreen, "SplashScreen");

namespace {
constexpr float kBrandSoundDelay = 0.1f;
}

void SplashScreen::SetAlpha(const engine::Ref<engine::Graphic>& graphic, float alpha) {
    if (!graphic) return;
    engine::Color c = graphic->GetTint();
    c.a = alpha;
    graphic->SetTint(c);
}

void SplashScreen::OnLoaded() {
    UIView::OnLoaded();
    // Both logos start transparent, ready for the fade in; the background keeps its alpha, as only
    // hiding fades it.
    SetAlpha(logo, 0);
    SetAlpha(sublogo, 0);
}

void SplashScreen::PlayShowAnimation() {
    isInMenuTransision = true;
    StartRoutine(ShowRoutine());
}

void SplashScreen::PlayHideAnimation() {
    isInMenuTransision = true;
    StartRoutine(HideRoutine());
}

engine::Routine SplashScreen::Fade(engine::Ref<engine::Graphic> graphic, float to) {
    if (!graphic) co_return;
    // Starts from the current alpha: from 1 to 0 over 1 second, t = 0.25 gives 0.75.
    const float from = graphic->GetTint().a;
    for (float t = 0; t < fadingTime; t += engine::Time::deltaTime()) {
        // The graphic may have gone during the wait for the next frame.
        if (!graphic) co_return;
        SetAlpha(graphic, from + (to - from) * std::clamp(t / fadingTime, 0.f, 1.f));
        co_await engine::NextFrame{};
    }
    // The loop stops short of the exact target, and a fading time of 0 skips it altogether.
    SetAlpha(graphic, to);
}

engine::Routine SplashScreen::ShowRoutine() {
    StartRoutine(Fade(logo, 1));
    StartRoutine(Fade(sublogo, 1));
    co_await engine::WaitSeconds(kBrandSoundDelay);
    if (Zandor::SoundSystem* sound = Zandor::SoundSystem::Instance())
        sonicBrand = engine::Ref<engine::AudioSource>(
            sound->Play(Zandor::SoundType::SFX, Zandor::SoundIDs::SFX_SONIC_BRAND, false));
    // Waits out the rest of the fade, 0.9 of 1 second; a fade shorter than the sound delay gives
    // 0, not a negative wait.
    co_await engine::WaitSeconds(std::max(0.f, fadingTime - kBrandSoundDelay));
    isInMenuTransision = false;
}

engine::Routine SplashScreen::HideRoutine() {
    // With no brand sound the reference is empty and the fade starts at once.
    while (sonicBrand && sonicBrand->IsPlaying())
        co_await engine::NextFrame{};
    StartRoutine(Fade(background, 0));
    StartRoutine(Fade(logo, 0));
    StartRoutine(Fade(sublogo, 0));
    co_await engine::WaitSeconds(fadingTime);
    isInMenuTransision = false;
}

}  // namespace BoltfallGame
