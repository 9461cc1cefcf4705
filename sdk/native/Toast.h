#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class TextLabel;
class World;
}  // namespace engine

namespace sdk {

class DesktopActivity;

// The notice a toast is drawn on: a rounded panel with one line or two of text near the bottom of
// the screen, over everything else, which fades in, stays for the toast's time and fades out.
// It never catches the pointer. One per world, on a persistent object made from the template
// "Templates/Native/Toast" on first use.
//
//   hidden --Show(text, t)--> showing (t seconds of unscaled time) --time up--> hidden
//   showing --Show(text2, t2)--> showing text2, for t2 from now
class ToastView : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Templates/Native/Toast";
    static constexpr float kFadeSeconds = 0.2f;

    engine::Ref<engine::TextLabel> label;
    engine::Ref<engine::CanvasGroup> group;
    // A notice placed in a scene (previews of the look) shows this text from its first frame.
    std::string startText;
    float startSeconds = 2.f;

    template <class V>
    void Reflect(V& v) {
        v("label", label);
        v("group", group);
        v("startText", startText);
        v("startSeconds", startSeconds);
    }

    // The world's view, made when there is none; nullptr (logged) when the template is missing.
    static ToastView* FindOrCreate(engine::World& world);

    void Show(const std::string& text, float seconds);
    bool IsShowing() const { return remaining_ > 0; }
    const std::string& text() const { return text_; }
    float remaining() const { return remaining_; }

    void OnStart() override;
    void OnUpdate() override;

  private:
    void Apply();
    std::string text_;
    float duration_ = 0;
    float remaining_ = 0;
};

// A platform toast: a short text shown for a fixed time. Made once and reused; changing its text
// and showing it again replaces what the notice says. Show belongs on the main ("UI") thread.
class Toast {
  public:
    static constexpr float LENGTH_SHORT = 2.f;
    static constexpr float LENGTH_LONG = 3.5f;

    static std::shared_ptr<Toast> MakeText(DesktopActivity& context, std::string text, float duration);

    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }
    float duration() const { return duration_; }
    void Show();

  private:
    Toast(DesktopActivity& context, std::string text, float duration)
        : context_(&context), text_(std::move(text)), duration_(duration) {}
    DesktopActivity* context_;
    std::string text_;
    float duration_;
};

}  // namespace sdk
