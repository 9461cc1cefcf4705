// How the shipped figures look: the skin they wear, their faces, the emoji above their heads and
// their turn towards where they walk, checked in the drawn picture where it matters.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FacingViews.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/EmojiHandler.h"
#include "tests/game/characters/CharacterLevel.h"
#include "tests/support/HeadlessWorld.h"

using namespace chartest;
using BoltfallGame::Character;
using BoltfallGame::CharacterTemplate;
using BoltfallGame::EmojiHandler;
using FaceID = CharacterTemplate::FaceID;

namespace {

// The picture of the level and the pixel of a world point in it.
struct Picture {
    engine::Image image;
    engine::Vec3 camera;
    float ppu = 0;

    explicit Picture(engine::World& world) {
        auto& rs = world.GetOrAddSystem<engine::RenderSystem>();
        EXPECT_TRUE(rs.RenderToImage(world, image));
        const engine::Camera* cam = rs.cameras().front();
        camera = cam->transform().position();
        ppu = image.height / (2.f * cam->orthographicSize);
    }
    engine::Color At(const engine::Vec3& p) const {
        return image.ColorAt(static_cast<int>(image.width * 0.5f + (p.x - camera.x) * ppu),
                             static_cast<int>(image.height * 0.5f - (p.y - camera.y) * ppu));
    }
};

float Distance(const engine::Color& a, const engine::Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

TEST(SkinTest, WearingAnotherSkinRedressesTheBoyAndTheGirlOnScreen) {
    CharacterLevel level("Scenes/Tests/Characters/HeroMeetsGirl");
    Character* hero = level.Find("Hero");
    Character* girl = level.Find("Girl");
    ASSERT_TRUE(hero && girl);
    CharacterTemplate* boyModel = hero->GetCharacterTemplate();
    CharacterTemplate* girlModel = girl->GetCharacterTemplate();
    ASSERT_TRUE(boyModel && girlModel && boyModel->_shop);
    ASSERT_GE(boyModel->_shop->ShopCharsList.size(), 6u);
    // Both figures face the camera at the start: the shirt and the dress below the head.
    const engine::Vec3 shirt = hero->transform().position() + engine::Vec3(0.12f, -0.15f, 0);
    const engine::Vec3 dress = girl->transform().position() + engine::Vec3(0.12f, -0.3f, 0);
    const Picture before(level.world);
    const engine::Color green = before.At(shirt), pink = before.At(dress);
    EXPECT_GT(green.g, green.r + 0.2f) << "the first skin's green shirt";
    EXPECT_GT(pink.r, pink.g + 0.2f) << "the first skin's pink dress";

    // Worn as the shop wears it: the catalogue's channel reaches the figures on screen.
    boyModel->_shop->SellectChar(2);  // red with a star for him, purple for her
    const Picture after(level.world);
    const engine::Color red = after.At(shirt), purple = after.At(dress);
    EXPECT_GT(Distance(green, red), 0.5f);
    EXPECT_GT(red.r, red.g + 0.3f);
    EXPECT_GT(Distance(pink, purple), 0.3f);
    EXPECT_GT(purple.b, purple.g + 0.2f);
    EXPECT_EQ(boyModel->_shop->currentChar(), 2);
}

TEST(SkinTest, TheBurntFaceDarkensTheHairAndTheClothes) {
    CharacterLevel level("Scenes/Tests/Characters/HeroMeetsGirl");
    Character* hero = level.Find("Hero");
    ASSERT_NE(hero, nullptr);
    CharacterTemplate* model = hero->GetCharacterTemplate();
    ASSERT_NE(model, nullptr);
    const engine::Vec3 shirt = hero->transform().position() + engine::Vec3(0.12f, -0.15f, 0);
    const engine::Color normal = Picture(level.world).At(shirt);
    const engine::MaterialRef face = model->SetFace(FaceID::FIRE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, model->faceMaterials[4]);
    const engine::Color burnt = Picture(level.world).At(shirt);
    EXPECT_LT(burnt.g, normal.g * 0.5f);
}

// The slots of one renderer, with two body materials for five faces.
TEST(SkinTest, AFaceBeyondTheBodyMaterialsChangesOnlyTheFace) {
    engine::World world(engine::test::NoFiles());
    engine::GameObject* o = world.CreateObject("Model");
    auto* piece = o->AddComponent<engine::ShapeRenderer>();
    auto body = std::make_shared<engine::Material>(), head = std::make_shared<engine::Material>();
    piece->SetSharedMaterials({body, head});
    auto* model = o->AddComponent<CharacterTemplate>();
    model->meshRenderer = piece;
    model->FACE_INDEX = 1;
    model->BODY_INDEX = 0;
    for (int i = 0; i < 5; ++i)
        model->faceMaterials.push_back(std::make_shared<engine::Material>());
    model->bodyMaterials = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
    // The slots are read when the model is created; it was created on AddComponent, before the
    // renderer was set, so it starts from an empty list here.
    model->SetFace(FaceID::HAPPY);
    EXPECT_EQ(piece->sharedMaterials()[0], model->bodyMaterials[1]);
    EXPECT_EQ(piece->sharedMaterials()[1], model->faceMaterials[1]);
    EXPECT_EQ(model->SetFace(FaceID::ANGRY), model->faceMaterials[3]);
    EXPECT_EQ(piece->sharedMaterials()[0], model->bodyMaterials[1]) << "no body material for ANGRY";
    EXPECT_EQ(piece->sharedMaterials()[1], model->faceMaterials[3]);
}

TEST(EmojiTest, WinningPopsTheInLoveEmojiAboveTheHead) {
    CharacterLevel level("Scenes/Tests/Characters/HeroMeetsGirl");
    Character* hero = level.Find("Hero");
    ASSERT_NE(hero, nullptr);
    EmojiHandler* emoji = hero->emojiHandler.Get();
    ASSERT_TRUE(emoji && emoji->spriteRenderer);
    ASSERT_EQ(emoji->sprites.size(), 5u);
    EXPECT_LT(emoji->transform().localScale().x, 0.01f) << "hidden until a state shows one";
    ASSERT_TRUE(level.RunUntil([&] { return level.Won(); }));
    EXPECT_EQ(emoji->spriteRenderer->sprite, emoji->sprites[0]) << "IN_LOVE";
    ASSERT_TRUE(level.RunUntil([&] { return emoji->transform().localScale().x > 1.1f; }))
        << "pops past full size";
    ASSERT_TRUE(level.RunUntil([&] { return emoji->transform().localScale().x < 0.01f; }))
        << "and goes again";
}

TEST(EmojiTest, AnIndexOutsideTheSpritesShowsNothing) {
    CharacterLevel level("Scenes/Tests/Characters/HeroMeetsGirl");
    Character* hero = level.Find("Hero");
    ASSERT_TRUE(hero && hero->emojiHandler);
    EmojiHandler& emoji = *hero->emojiHandler;
    emoji.TriggerEmoji(EmojiHandler::EMOJI::SAD);
    const engine::TextureRef sad = emoji.spriteRenderer->sprite;
    EXPECT_EQ(sad, emoji.sprites[2]);
    for (int index : {-1, 5, 1000}) {
        emoji.TriggerEmoji(index);
        EXPECT_EQ(emoji.spriteRenderer->sprite, sad) << index;
    }
}

TEST(FacingTest, AWalkerShowsItsProfileTowardsWhereItWalks) {
    CharacterLevel level("Scenes/Tests/Characters/HeroMeetsGirl");
    Character* hero = level.Find("Hero");
    ASSERT_TRUE(hero && hero->display);
    auto* facing = hero->display->gameObject().GetComponent<engine::FacingViews>();
    ASSERT_TRUE(facing && facing->content);
    EXPECT_EQ(facing->view(), engine::FacingViews::View::Front) << "made facing the camera";
    // He walks to the right: the turn ends in the profile looking right, at full width.
    ASSERT_TRUE(level.RunUntil([&] {
        return facing->view() == engine::FacingViews::View::Side && facing->content->localScale().x > 0.95f;
    }));
    // Turned round once he has landed and seen her (the landing makes him look again), he looks
    // left: the same profile, mirrored.
    ASSERT_TRUE(level.RunUntil([&] { return hero->Speed() > 1.f; }));
    hero->LookAtPos(hero->transform().position() - engine::Vec3(3, 0, 0));
    ASSERT_TRUE(level.RunUntil([&] { return facing->content->localScale().x < -0.95f; }));
    EXPECT_EQ(facing->view(), engine::FacingViews::View::Side);
    // Drawn all through: the head is on screen at his position.
    const engine::Color head =
        Picture(level.world).At(hero->transform().position() + engine::Vec3(0, 0.5f, 0));
    EXPECT_GT(head.r, 0.9f) << "skin-coloured head";
}

}  // namespace
