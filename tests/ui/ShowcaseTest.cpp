/*
 * Instantiates one large template, renders it to a temporary PNG and then inspects the object
 * tree, the label texts and the saved picture in turn. The log is captured throughout, so a
 * problem while loading or drawing fails the test even when the picture looks plausible.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {
namespace {

// The widget showcase builds and renders headless without an error; every widget kind is in it;
// every glyph of every label is in its font family; the Arabic label is joined (presentation
// forms) and in visual order.
TEST(WidgetShowcase, RendersWithEveryGlyphPresent) {
    Log::SetEcho(false);
    // Created before the world, so that errors logged while the template loads are counted along
    // with those from the screenshot.
    LogCapture log;
    World world(World::Options{BOLTFALL_ASSETS_DIR, 1, false});
    world.GetOrAddSystem<RenderSystem>().SetResolution(540, 960);
    GameObject* view = world.Instantiate("UI/Tests/WidgetShowcase");
    ASSERT_NE(view, nullptr) << log.Text();
    world.Step(2);
    const auto out = std::filesystem::temp_directory_path() / "boltfall_ui_showcase.png";
    ASSERT_TRUE(RenderSystem::Screenshot(world, out.string()));
    EXPECT_EQ(log.Errors(), 0) << log.Text();

    EXPECT_FALSE(view->GetComponentsInChildren<Button>().empty());
    EXPECT_FALSE(view->GetComponentsInChildren<ScrollRect>().empty());
    EXPECT_FALSE(view->GetComponentsInChildren<InputField>().empty());
    EXPECT_FALSE(view->GetComponentsInChildren<RawImage>().empty());
    bool radial = false, linear = false;
    for (UiImage* img : view->GetComponentsInChildren<UiImage>()) {
        radial |= img->imageType == ImageType::Filled && img->fillMethod == FillMethod::Radial360;
        linear |= img->imageType == ImageType::Filled && img->fillMethod != FillMethod::Radial360;
    }
    EXPECT_TRUE(radial && linear);

    auto& fonts = world.GetSystem<UiSystem>()->fonts();
    int checked = 0;
    for (TextLabel* label : view->GetComponentsInChildren<TextLabel>(true)) {
        // Glyphs are looked up by code point, so the UTF-8 bytes are decoded first.
        const std::u32string text = DecodeUtf8(label->DisplayText());
        if (text.empty()) continue;
        auto font = fonts.Get(label->font, 40);
        ASSERT_TRUE(font) << label->font;
        EXPECT_TRUE(font->MissingGlyphs(text).empty()) << label->gameObject().Path();
        ++checked;
    }
    // Empty labels are skipped above; this minimum keeps the loop from passing without having
    // checked anything.
    EXPECT_GE(checked, 7);

    GameObject* arabic = view->Find("Languages/Text AR");
    ASSERT_NE(arabic, nullptr);
    const std::u32string shown = DecodeUtf8(arabic->GetComponent<TextLabel>()->text);
    int presentationForms = 0;
    // This range is the Unicode block Arabic Presentation Forms-B, whose letters carry their
    // joined shape. Unshaped letters lie around U+0600 to U+06FF and would leave the count at
    // zero.
    for (char32_t c : shown)
        if (c >= 0xFE70 && c <= 0xFEFF) ++presentationForms;
    EXPECT_GT(presentationForms, 10);
    // Visual order: the sentence's closing "!" is drawn first, at the left.
    EXPECT_EQ(shown.front(), U'!');

    Image img;
    ASSERT_TRUE(Image::LoadPng(out.string(), img, nullptr));
    std::vector<bool> seen(1 << 12);
    int distinct = 0;
    for (auto p : img.pixels) {
        // Keeps the top four bits of each of the three low bytes: 0xFFA1B2C3 becomes 0xABC. The
        // key therefore stays below 4096, the size of seen, and close shades count as one, so a
        // blank or nearly flat picture cannot reach the minimum.
        const auto key = ((p >> 12) & 0xf00) | ((p >> 8) & 0xf0) | ((p >> 4) & 0xf);
        if (!seen[key]) {
            seen[key] = true;
            ++distinct;
        }
    }
    EXPECT_GT(distinct, 150);
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace engine::test
