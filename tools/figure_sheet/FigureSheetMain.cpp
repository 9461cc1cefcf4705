// boltfall-figure-sheet --out-dir DIR [--assets DIR] [--templates T1,T2,...] [--ppu PIXELS_PER_UNIT]
// Writes two pictures into DIR:
//   characters_poses.png  one row per character template (all of Templates/Characters unless
//                         listed): facing the camera, walking left, walking right, dead, winning
//   characters_turn.png   the hero and the girl turning from the camera to their profile
//   characters_skins.png  every character skin of the shop catalogue, worn by the boy and the girl
// Preferences (the worn skin) go to a temporary data folder, never the player's.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/storage/Paths.h"
#include "src/game/characters/Character.h"
#include "src/game/characters/CharacterTemplate.h"
#include "src/game/characters/EmojiHandler.h"

namespace fs = std::filesystem;
using engine::Vec2;
using engine::Vec3;

namespace {

engine::Color Hex(unsigned rgb) {
    return engine::Color(((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, 1);
}

float kPpu = 70;                               // pixels per unit of the pictures (--ppu)
constexpr float kCellW = 2.0f, kCellH = 2.9f;  // units per figure
constexpr float kFloorTop = -1.15f;            // within a cell, from its centre
constexpr float kStand = 0.815f;               // a figure's centre above the floor it stands on

struct Sheet {
    engine::World world;
    int columns, rows;
    Sheet(const std::string& assets, int columns_, int rows_)
        : world(engine::World::Options{assets, 1, true}), columns(columns_), rows(rows_) {
        world.GetOrAddSystem<engine::RenderSystem>().SetResolution(static_cast<int>(columns * kCellW * kPpu),
                                                                   static_cast<int>(rows * kCellH * kPpu));
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->transform().SetPosition({columns * kCellW / 2, -rows * kCellH / 2, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = rows * kCellH / 2;
        c->backgroundColor = engine::Color(0.62f, 0.85f, 0.93f, 1);
        Shape({columns * kCellW / 2, -rows * kCellH / 2, 8}, {columns * kCellW + 1, rows * kCellH + 1},
              0xffe9c9, 0x86cfee, -100, 0);
        for (int r = 0; r < rows; ++r) {
            const float y = -(r + 0.5f) * kCellH + kFloorTop - 0.15f;
            Shape({columns * kCellW / 2, y, 0}, {columns * kCellW - 0.3f, 0.3f}, 0x8d8aa6, 0xbdbad2, 4,
                  0.07f);
        }
    }
    void Shape(Vec3 at, Vec2 size, unsigned fill, unsigned top, int order, float outline) {
        engine::GameObject* o = world.CreateObject("Backdrop");
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<engine::ShapeRenderer>();
        s->style.kind = outline > 0 ? engine::ShapeKind::RoundedRectangle : engine::ShapeKind::Rectangle;
        s->style.size = size;
        s->style.cornerRadius = 0.12f;
        s->style.fillColor = Hex(fill);
        s->style.gradient = true;
        s->style.gradientColor = Hex(top);
        s->style.outlineWidth = outline;
        s->style.outlineColor = Hex(0x4b4766);
        s->sortingOrder = order;
    }
    // A figure standing in cell (column, row), held in place (no gravity, no walking).
    BoltfallGame::Character* Place(const std::string& tmpl, int column, int row) {
        engine::GameObject* o = world.Instantiate(tmpl);
        if (!o) return nullptr;
        o->transform().SetPosition(
            {(column + 0.5f) * kCellW, -(row + 0.5f) * kCellH + kFloorTop + kStand, 0});
        for (auto* body : o->GetComponentsInChildren<engine::Rigidbody2D>())
            body->SetSimulated(false);
        return o->GetComponent<BoltfallGame::Character>();
    }
    bool Write(const fs::path& file) { return engine::RenderSystem::Screenshot(world, file.string()); }
};

// The figure's model; found here before any level begins (a level hands it to the character then).
BoltfallGame::CharacterTemplate* Model(BoltfallGame::Character* c) {
    return c && c->animator ? c->animator->GetComponent<BoltfallGame::CharacterTemplate>() : nullptr;
}

void Trigger(BoltfallGame::Character& c, const char* name) {
    if (c.animator) c.animator->SetTrigger(name);
}

std::vector<std::string> AllTemplates(const std::string& assets) {
    std::vector<std::string> out;
    const fs::path dir = fs::path(assets) / "Templates/Characters";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json")
            out.push_back("Templates/Characters/" + e.path().stem().string());
    // The hero and the girl first, the others by name.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        auto rank = [](const std::string& s) {
            return s.ends_with("/Hero") ? 0 : s.ends_with("/Girl") ? 1 : 2;
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    return out;
}

// The templates that make a character (the folder also holds the transformed figures and props).
std::vector<std::string> Characters(const std::string& assets, const std::vector<std::string>& templates) {
    engine::World probe(engine::World::Options{assets, 1, true});
    std::vector<std::string> out;
    for (const std::string& t : templates) {
        engine::GameObject* o = probe.Instantiate(t);
        if (o && o->GetComponent<BoltfallGame::Character>())
            out.push_back(t);
        else
            std::fprintf(stderr, "%s: not a character, left out\n", t.c_str());
    }
    return out;
}

bool Poses(const std::string& assets, const std::vector<std::string>& templates, const fs::path& out) {
    Sheet sheet(assets, 5, static_cast<int>(templates.size()));
    for (int row = 0; row < sheet.rows; ++row)
        for (int col = 0; col < 5; ++col) {
            BoltfallGame::Character* c = sheet.Place(templates[static_cast<std::size_t>(row)], col, row);
            if (!c) {
                std::fprintf(stderr, "%s: not a character template\n",
                             templates[static_cast<std::size_t>(row)].c_str());
                return false;
            }
            const Vec3 p = c->transform().position();
            if (col == 1 || col == 2) {
                c->LookAtPos(p + Vec3(col == 1 ? -1.f : 1.f, 0, 0));
                Trigger(*c, "walk");
            }
            if (col == 3) Trigger(*c, "die");
            if (col == 4) {
                Trigger(*c, "win");
                if (c->emojiHandler)
                    c->emojiHandler->TriggerEmoji(BoltfallGame::EmojiHandler::EMOJI::IN_LOVE);
            }
        }
    // Long enough for every turn, the death and the win to have played; a stride under way.
    sheet.world.Step(static_cast<int>(1.1 / engine::World::kHeadlessInterval));
    return sheet.Write(out);
}

// The hero and the girl turning from the camera towards +x, held at seven steps of the turn.
bool Turn(const std::string& assets, const fs::path& out) {
    constexpr int kSteps = 7;
    Sheet sheet(assets, kSteps, 2);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kSteps; ++col) {
            BoltfallGame::Character* c =
                sheet.Place(row == 0 ? "Templates/Characters/Hero" : "Templates/Characters/Girl", col, row);
            if (!c || !c->display) return false;
            // Facing the camera is a half turn about y; facing +x a quarter turn.
            const engine::Quat q = engine::QuatFromEulerDegrees({0, 180.f - 90.f * col / (kSteps - 1), 0});
            c->SetNextRotation(q);
            c->display->SetRotation(q);
        }
    sheet.world.Step(1);
    return sheet.Write(out);
}

bool Skins(const std::string& assets, const fs::path& out) {
    Sheet sheet(assets, 2, 1);
    BoltfallGame::Character* boy = sheet.Place("Templates/Characters/Hero", 0, 0);
    BoltfallGame::Character* girl = sheet.Place("Templates/Characters/Girl", 1, 0);
    BoltfallGame::CharacterTemplate* boyModel = Model(boy);
    BoltfallGame::CharacterTemplate* girlModel = Model(girl);
    if (!boyModel || !girlModel || !boyModel->_shop) {
        std::fprintf(stderr, "the hero and the girl with their shop catalogue are needed\n");
        return false;
    }
    auto shop = boyModel->_shop;
    const int skins = static_cast<int>(shop->ShopCharsList.size());
    if (skins == 0) {
        std::fprintf(stderr, "the shop catalogue has no character skins\n");
        return false;
    }
    sheet.world.Step(2);
    auto& rs = sheet.world.GetOrAddSystem<engine::RenderSystem>();
    engine::Image all;
    for (int k = 0; k < skins; ++k) {
        shop->SellectChar(k);
        boyModel->OnUpdateTheme();
        girlModel->OnUpdateTheme();
        engine::Image one;
        if (!rs.RenderToImage(sheet.world, one)) return false;
        // Three skins to a row.
        const int across = std::min(skins, 3);
        if (all.empty())
            all = engine::Image(one.width * across, one.height * ((skins + across - 1) / across));
        const int ox = (k % across) * one.width, oy = (k / across) * one.height;
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x)
                all.At(ox + x, oy + y) = one.At(x, y);
    }
    std::string error;
    if (!all.SavePng(out.string(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = BOLTFALL_DEFAULT_ASSETS, outDir, list;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--out-dir") {
            outDir = value;
        } else if (key == "--assets") {
            assets = value;
        } else if (key == "--templates") {
            list = value;
        } else if (key == "--ppu") {
            kPpu = std::strtof(value.c_str(), nullptr);
            if (!(kPpu >= 20 && kPpu <= 400)) {
                outDir.clear();
                break;
            }
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.empty() || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: boltfall-figure-sheet --out-dir DIR [--assets DIR] [--templates T1,T2,...] "
                     "[--ppu 20..400]\n");
        return 2;
    }
    std::vector<std::string> templates;
    std::stringstream names(list);
    for (std::string t; std::getline(names, t, ',');)
        if (!t.empty()) templates.push_back(t);
    if (templates.empty()) templates = AllTemplates(assets);
    templates = Characters(assets, templates);
    if (templates.empty()) {
        std::fprintf(stderr, "no character templates in %s\n", assets.c_str());
        return 1;
    }
    const fs::path data = fs::temp_directory_path() / ("boltfall-figure-sheet-" + std::to_string(::getpid()));
    engine::Paths::SetPersistentDataPath(data.string());
    engine::Log::SetEcho(true);
    const bool ok = Poses(assets, templates, fs::path(outDir) / "characters_poses.png") &&
                    Turn(assets, fs::path(outDir) / "characters_turn.png") &&
                    Skins(assets, fs::path(outDir) / "characters_skins.png");
    std::error_code ec;
    fs::remove_all(data, ec);
    return ok ? 0 : 1;
}
