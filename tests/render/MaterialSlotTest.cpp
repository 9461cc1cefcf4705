// The pieces of a flat figure share one list of material slots and each draws with its own slot;
// a slot's "_MainTex" lays a picture over the shape.
#include <gtest/gtest.h>

#include <memory>

#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1};

// A 2 x 2 picture: blue bottom left, green bottom right, yellow top left, red top right (row 0 is
// the top of the picture).
TextureRef Quadrants() {
    Image img(2, 2);
    img.At(0, 0) = 0xffffff00;  // yellow
    img.At(1, 0) = 0xffff0000;  // red
    img.At(0, 1) = 0xff0000ff;  // blue
    img.At(1, 1) = 0xff00ff00;  // green
    return std::make_shared<Texture>("Quadrants", std::move(img));
}

using MaterialSlotTest = RenderFixture;

TEST_F(MaterialSlotTest, EachPieceDrawsWithItsSlotAndItsTextureLiesOverTheShape) {
    auto tint = std::make_shared<Material>();
    tint->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
    auto skin = std::make_shared<Material>();
    skin->SetTexture("_MainTex", Quadrants());
    ShapeRenderer* body = Shape({-2.5f, 0, 0}, ShapeKind::Rectangle, {4, 4}, Color::White());
    ShapeRenderer* hair = Shape({2.5f, 0, 0}, ShapeKind::Rectangle, {4, 4}, Color::White());
    body->SetSharedMaterials({tint, skin});
    hair->SetSharedMaterials({tint, skin});
    body->materialSlot = 0;
    hair->materialSlot = 1;
    EXPECT_TRUE(Near(PixelAt(-2.5f, 0), Color(0.5f, 0.5f, 0.5f, 1))) << "slot 0 only tints";
    // The picture is stretched over the shape's bounds, upright.
    EXPECT_TRUE(Near(PixelAt(1.2f, -1.2f), kBlue, 0.08f));
    EXPECT_TRUE(Near(PixelAt(3.8f, -1.2f), kGreen, 0.08f));
    EXPECT_TRUE(Near(PixelAt(1.2f, 1.2f), kYellow, 0.08f));
    EXPECT_TRUE(Near(PixelAt(3.8f, 1.2f), kRed, 0.08f));

    // Another picture in the slot (a skin worn) shows on the next picture; a slot past the end of
    // the list draws the shape as it is.
    Image plain(1, 1, 0xff00ff00);
    skin->SetTexture("_MainTex", std::make_shared<Texture>("Green", std::move(plain)));
    EXPECT_TRUE(Near(PixelAt(1.2f, 1.2f), kGreen, 0.08f));
    hair->materialSlot = 5;
    EXPECT_TRUE(Near(PixelAt(2.5f, 0), Color::White()));
}

}  // namespace
}  // namespace engine::test
