#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "src/app/UIView.h"

namespace BoltfallGame {

// The first view of a run, on the overlay layer while the game boots. Its show and hide are
// timed fades of its own rather than animator states: the logo fades in with the brand sound, and
// on the way out the view waits for that sound to end before the whole picture fades away. The
// fades follow the game's time scale.
class SplashScreen : public UIView {
  public:
    engine::Ref<engine::Graphic> logo;
    engine::Ref<engine::Graphic> background;
    engine::Ref<engine::Graphic> sublogo;  // optional
    float fadingTime = 1;

    template <class V>
    void Reflect(V& v) {
        UIView::Reflect(v);
        v("logo", logo);
        v("background", background);
        v("sublogo", sublogo);
        v("fadingTime", fadingTime);
    }

    void OnLoaded() override;
    bool ClosesOnEscape() const override { return false; }
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

  private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    engine::Routine Fade(engine::Ref<engine::Graphic> graphic, float to);
    static void SetAlpha(const engine::Ref<engine::Graphic>& graphic, float alpha);

    engine::Ref<engine::AudioSource> sonicBrand;
};

}  // namespace BoltfallGame
