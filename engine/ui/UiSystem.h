#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/input/UiHitTester.h"
#include "engine/render/Affine2.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

class Canvas;
class FontLibrary;
class GameObject;
class InputField;
class RenderContext;
class TextRenderer;
class World;

// Where one UI object sits while a canvas is walked: its layout rectangle (canvas units, y up,
// before its own scale and rotation), the map from that space to screen pixels, and what the
// canvas groups above it allow.
struct UiNode {
    Rect rect;
    Affine2 toScreen;  // layout space of this node -> screen pixels (y down)
    // Screen pixels per canvas unit before any object's own scale: what toScreen scales by when
    // no object above (or this one) is scaled, as at the end of a pop-in.
    float canvasScale = 1;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

// Keys an input field reacts to besides typed text.
enum class UiKey { Backspace, Return, Escape };

// The UI's world service. Canvases register here while enabled; the system
//   - draws them over the world cameras in ascending sorting order (ScreenOverlay),
//   - answers the input system's UI hit test (topmost raycast target under the point, with the
//     canvas-group rules: alpha 0 or blocksRaycasts false lets the pointer through),
//   - owns the fonts (the font list assets/fonts.json, read on first use) and the text renderer,
//   - routes typed text to the focused input field.
// It is added by the first canvas that is enabled (GetOrAddSystem), so a world without UI has none.
class UiSystem : public System, public UiHitTester, public ScreenOverlay {
  public:
    SystemKind systemKind() const override { return SystemKind::Ui; }
    UiSystem();
    ~UiSystem() override;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Root canvases, in drawing order (ascending sorting order, then the order they were enabled).
    std::vector<Canvas*> SortedCanvases() const;

    // Calls visit(object, node) for every active object of the canvas, parents before children
    // (the drawing order). The canvas object itself comes first.
    void Walk(Canvas& canvas, int screenWidth, int screenHeight,
              const std::function<void(GameObject&, const UiNode&)>& visit);

    GameObject* HitTestUi(const Vec2& screenPosition) override;
    void DrawOverlay(RenderContext& ctx) override;
    void BeforeUpdate(World& world) override;

    // --- text ---
    FontLibrary& fonts();
    TextRenderer& text();
    // Replaces the font list file (tests); the next text drawn uses it.
    void SetFontListPath(std::string path);

    // --- keyboard ---
    // Text typed while an input field has focus (SDL text input events, or tests).
    void TypeText(std::string_view utf8);
    void PressKey(UiKey key);
    InputField* focused() const;
    void SetFocus(InputField* field);
    // Told when text entry starts (true) or stops, so the window can show an input method.
    std::function<void(bool)> onTextInputChanged;

  private:
    void WalkObject(GameObject& o, const UiNode& parent,
                    const std::function<void(GameObject&, const UiNode&)>& visit, bool root);

    struct Entry {
        Canvas* canvas;
        std::uint64_t sequence;
    };
    std::vector<Entry> canvases_;
    std::uint64_t sequence_ = 0;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<TextRenderer> text_;
    std::string fontListPath_;
    bool fontsLoaded_ = false;
    Ref<InputField> focused_;
    World* world_ = nullptr;
};

}  // namespace engine
