/*
 * Runs the interface: it keeps the canvases, lays them out, draws them, finds what lies under a
 * screen point, and holds the fonts and the keyboard focus. Drawing and hit testing share one
 * depth-first walk that hands each active object its rectangle, screen map, opacity and clip, so
 * both see the same geometry. Canvases are drawn in sorted order and hit tested in reverse, so the
 * one drawn last is asked first. BeforeUpdate arranges layouts and then ends text editing when a
 * press lands elsewhere. Fonts and the text renderer are created on first use and dropped when the
 * font list path changes.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The screen box around a rectangle seen through a map.
Rect ScreenBounds(const Affine2& m, const Rect& r) {
    // All four corners are mapped because a flip or rotation can make any of them the lowest or
    // highest on screen.
    const Vec2 p[4] = {m({r.x, r.y}), m({r.x + r.width, r.y}), m({r.x, r.y + r.height}),
                       m({r.x + r.width, r.y + r.height})};
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that don't meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Scale, rotation about z and the extra offset of the object's Transform, about the pivot.
Affine2 LocalMotion(const Transform& t, const Vec2& pivotAt) {
    const Vec3 lp = t.localPosition();
    const Vec3 ls = t.localScale();
    const float angle = glm::radians(EulerDegrees(t.localRotation()).z);
    // An object at rest gets the identity and skips the trigonometry and matrix products.
    if (lp.x == 0 && lp.y == 0 && ls.x == 1 && ls.y == 1 && std::fabs(angle) < 1e-6f) return Affine2{};
    const float cs = std::cos(angle), sn = std::sin(angle);
    const Affine2 rotScale{cs * ls.x, sn * ls.x, -sn * ls.y, cs * ls.y, 0, 0};
    // Read from right to left: bring the pivot to the origin, scale and rotate there, then put it
    // back with the local position added.
    return Affine2::Translate(pivotAt.x + lp.x, pivotAt.y + lp.y) * rotScale *
           Affine2::Translate(-pivotAt.x, -pivotAt.y);
}

}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

// A second add of the same canvas changes nothing, so it keeps its place. The growing sequence
// number breaks ties in sorting order; removing a canvas and adding it again puts it above its
// equals.
void UiSystem::AddCanvas(Canvas* canvas) {
    for (const Entry& e : canvases_)
        if (e.canvas == canvas) return;
    canvases_.push_back({canvas, ++sequence_});
    world_ = &canvas->world();
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Entry& e) { return e.canvas == canvas; });
}

// Back to front. A canvas nested in another is left out because the walk of its root reaches it as
// an ordinary child.
std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Entry> order;
    for (const Entry& e : canvases_)
        if (e.canvas->IsAlive() && e.canvas->isActiveAndEnabled() && e.canvas->IsRoot()) order.push_back(e);
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.sequence < b.sequence;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : order)
        out.push_back(e.canvas);
    return out;
}

// With a 1080 pixel high screen and scale 2, the root rectangle is 540 units high; y = 0 maps to
// pixel row 1080 and y = 540 to row 0.
void UiSystem::Walk(Canvas& canvas, int screenWidth, int screenHeight,
                    const std::function<void(GameObject&, const UiNode&)>& visit) {
    const float s = canvas.ScaleFor(screenWidth, screenHeight);
    UiNode root;
    root.rect = {0, 0, screenWidth / s, screenHeight / s};
    root.canvasScale = s;
    // Canvas units (y up from the bottom) to pixels (y down from the top).
    root.toScreen = Affine2{s, 0, 0, -s, 0, static_cast<float>(screenHeight)};
    // Layout groups settle before anything reads the rectangles: what is drawn and what is hit
    // are always the same layout.
    LayoutGroup::ArrangeTree(canvas.gameObject());
    WalkObject(canvas.gameObject(), root, visit, true);
}

// Visits an object before its children and siblings in order, so later visits lie on top. An
// inactive object ends the walk for its whole subtree. The root keeps the full-screen rectangle it
// was given; its own transform is not applied.
void UiSystem::WalkObject(GameObject& o, const UiNode& parent,
                          const std::function<void(GameObject&, const UiNode&)>& visit, bool root) {
    if (!o.IsAlive() || !o.activeInHierarchy()) return;
    UiNode node = parent;
    if (!root) {
        const auto* rt = o.GetComponent<RectTransform>();
        // An object without a RectTransform takes over its parent's rectangle and turns about the
        // centre.
        node.rect = rt ? rt->LayoutIn(parent.rect) : parent.rect;
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
        const Vec2 pivotAt(node.rect.x + node.rect.width * pivot.x, node.rect.y + node.rect.height * pivot.y);
        // Motion goes into the map and not the rectangle, so children are laid out in the unmoved
        // rectangle and still follow their parent's scale and rotation on screen.
        node.toScreen = parent.toScreen * LocalMotion(o.transform(), pivotAt);
    }
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25. The two flags can be
        // switched off by a group but not back on by one deeper down.
        node.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        node.interactable = node.interactable && g->interactable;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }
    // Something fully transparent lets presses through, and its children inherit that.
    if (node.alpha <= 0) node.blocksRaycasts = false;
    visit(o, node);
    // The mask goes into a copy made after the visit, so it clips the children but not the
    // graphics on its own object.
    UiNode children = node;
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        const Rect box = ScreenBounds(node.toScreen, node.rect);
        // Clips are in screen pixels, so nested masks can be intersected directly whatever their
        // own maps are.
        children.clip = parent.clipped ? Intersect(parent.clip, box) : box;
        children.clipped = true;
    }
    // Children are walked by index: a visit never changes the hierarchy (drawing and hit tests
    // only read it).
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        WalkObject(t.GetChild(i)->gameObject(), children, visit, false);
}

GameObject* UiSystem::HitTestUi(const Vec2& screen) {
    auto order = SortedCanvases();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas& canvas = **it;
        const Vec2 size = UiScreenSize(canvas.world());
        GameObject* hit = nullptr;
        Walk(canvas, static_cast<int>(size.x), static_cast<int>(size.y),
             [&](GameObject& o, const UiNode& node) {
                 // The clip is compared in pixels, but the rectangle is in canvas units, so the
                 // point is mapped back before that test.
                 if (!node.blocksRaycasts) return;
                 if (node.clipped && !RectContains(node.clip, screen)) return;
                 for (Graphic* g : o.GetComponents<Graphic>()) {
                     if (!g->enabled() || !g->raycastTarget) continue;
                     const Vec2 p = ScreenToLayout(node, screen);
                     if (RectContains(node.rect, p) && g->HitsAt(p, node)) {
                         hit = &o;  // later in the walk is drawn on top
                         return;
                     }
                 }
             });
        // A hit on this canvas hides the ones below it, so they are not searched.
        if (hit) return hit;
    }
    return nullptr;
}

void UiSystem::DrawOverlay(RenderContext& ctx) {
    SDL_Renderer* r = ctx.device().sdl();
    for (Canvas* canvas : SortedCanvases())
        Walk(*canvas, ctx.width(), ctx.height(), [&](GameObject& o, const UiNode& node) {
            // Children are still walked, but their opacity is a product with this zero, so they
            // return here too.
            if (node.alpha <= 0) return;
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                if (node.clipped) {
                    const SDL_Rect clip{static_cast<int>(std::floor(node.clip.x)),
                                        static_cast<int>(std::floor(node.clip.y)),
                                        static_cast<int>(std::ceil(node.clip.width)),
                                        static_cast<int>(std::ceil(node.clip.height))};
                    // A clip without area would show nothing of the graphic.
                    if (clip.w <= 0 || clip.h <= 0) continue;
                    SDL_RenderSetClipRect(r, &clip);
                }
                UiDrawArgs args{ctx, node, *this};
                g->Draw(args);
                // The clip belongs to the renderer, not to the graphic, so it is lifted after each
                // draw to keep it from cutting whatever is drawn next.
                if (node.clipped) SDL_RenderSetClipRect(r, nullptr);
            }
        });
}

void UiSystem::BeforeUpdate(World& world) {
    // Scripts that read a laid-out rectangle in their update see this frame's layout.
    for (Canvas* canvas : SortedCanvases())
        LayoutGroup::ArrangeTree(canvas->gameObject());
    // A press anywhere but on the focused field ends its editing.
    InputField* field = focused();
    if (!field) return;
    auto* input = world.GetSystem<InputSystem>();
    if (!input) return;
    for (int id = -3; id < 10; ++id) {
        if (!input->WasPressedThisFrame(id)) continue;
        GameObject* hit = HitTestUi(input->Position(id));
        bool inside = false;
        // Climbs from the hit object to its ancestors, so a press on a child of the field counts
        // as inside. A press on nothing leaves inside false and ends the editing.
        for (GameObject* o = hit; o && !inside; o = o->Parent())
            inside = o == &field->gameObject();
        if (!inside) {
            field->DeactivateInputField();
            return;
        }
    }
}

// ---- text ----------------------------------------------------------------------------------

FontLibrary& UiSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    if (!fontsLoaded_) {
        // Set before the load is tried, so a missing or broken list is reported once and not again
        // on each call. SetFontListPath clears it to allow another try.
        fontsLoaded_ = true;
        std::string path = fontListPath_;
        World* w = world_ ? world_ : World::Current();
        // A path set explicitly wins over the default one in the assets folder.
        if (path.empty() && w && !w->assets().root().empty()) path = w->assets().root() + "/fonts.json";
        if (path.empty())
            Log::Error("UI: no font list (the world has no assets folder); text is not drawn");
        else
            fonts_->LoadList(path);  // logs what is wrong with the file
    }
    return *fonts_;
}

TextRenderer& UiSystem::text() {
    if (!text_) text_ = std::make_unique<TextRenderer>(fonts());
    return *text_;
}

// Only notes the path; the list is read at the next call of fonts(). The renderer goes first,
// while the library it was built on still exists. References obtained earlier from fonts() or
// text() are invalid after this.
void UiSystem::SetFontListPath(std::string path) {
    fontListPath_ = std::move(path);
    fontsLoaded_ = false;
    text_.reset();  // its cache holds lines of the old fonts
    fonts_ = std::make_unique<FontLibrary>();
}

// ---- keyboard ------------------------------------------------------------------------------

InputField* UiSystem::focused() const {
    InputField* f = focused_.Get();
    // A disabled or inactive field counts as no focus, so typing and keys don't reach it.
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

void UiSystem::SetFocus(InputField* field) {
    const bool before = focused() != nullptr;
    focused_ = field;
    const bool after = focused() != nullptr;
    // Reports only a change between some focus and none. Moving straight from one active field to
    // another stays silent, so text input is not stopped and restarted.
    if (before != after && onTextInputChanged) onTextInputChanged(after);
}

// Text typed while no field has the focus is dropped.
void UiSystem::TypeText(std::string_view utf8) {
    if (InputField* f = focused()) f->Type(utf8);
}

void UiSystem::PressKey(UiKey key) {
    if (InputField* f = focused()) f->Key(key);
}

}  // namespace engine
