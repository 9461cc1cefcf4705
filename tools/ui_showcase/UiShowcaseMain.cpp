// ui_showcase --template UI/Tests/WidgetShowcase --out picture.png [--assets DIR] [--size 540x960]
//             [--frames N]
// ui_showcase --sprites DIR      writes the generated UI sprites into DIR
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRaster.h"

namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapeStyle;
using engine::Vec2;

// Bakes a shape at one pixel per unit into a PNG of exactly width x height pixels.
bool WriteShape(const std::string& file, ShapeStyle style, int width, int height) {
    // Leaves one pixel free on each side: a 120 x 120 picture asks for a shape of 118 x 118.
    style.size = {static_cast<float>(width) - 2, static_cast<float>(height) - 2};
    engine::Rect area;
    engine::Image baked = engine::BakeShape(style, {1, 1}, area);
    engine::Image out(width, height, 0);
    // The offset comes from the size of the baked image, not from the size asked for, so the shape
    // stays centred whatever the bake returns. One 118 px wide goes into 120 at x = 1.
    out.BlendOver(baked, (width - baked.width) / 2, (height - baked.height) / 2);
    std::string error;
    if (!out.SavePng(file, &error)) {
        engine::Log::Error("ui_showcase: " + error);
        return false;
    }
    return true;
}

// Corners of a star round the origin, alternating between the outer and the inner radius,
// beginning with an outer one at 90 degrees. For 5 points that makes 10 corners, 36 degrees apart,
// the first at about (0, outer). `points` must not be 0, since it divides the angle.
std::vector<Vec2> Star(float outer, float inner, int points) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = static_cast<float>(M_PI) / 2 + i * static_cast<float>(M_PI) / points;
        const float r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

bool WriteSprites(const std::string& dir) {
    // Makes missing parent directories too, and accepts a directory that is already there.
    std::filesystem::create_directories(dir);
    bool ok = true;
    // A white rounded panel for nine-slice use (border 40 px all round).
    ShapeStyle panel;
    panel.kind = ShapeKind::RoundedRectangle;
    // With the free pixel at the edge the corners end 37 px in, inside the 40 px border, so
    // stretching the middle of the panel leaves them round.
    panel.cornerRadius = 36;
    // The &= always makes the call, so one failed sprite does not keep the later ones from being
    // written, yet the result stays false.
    ok &= WriteShape(dir + "/RoundedPanel.png", panel, 120, 120);
    // A progress bar: a green capsule with a lighter top.
    ShapeStyle bar;
    bar.kind = ShapeKind::Capsule;
    bar.fillColor = Color(0.30f, 0.78f, 0.25f);
    bar.gradient = true;
    bar.gradientColor = Color(0.62f, 0.93f, 0.36f);
    bar.outlineWidth = 4;
    bar.outlineColor = Color(0.18f, 0.55f, 0.16f);
    ok &= WriteShape(dir + "/ProgressBar.png", bar, 760, 60);
    // A white disc for radial and vertical fills.
    ShapeStyle disc;
    disc.kind = ShapeKind::Circle;
    ok &= WriteShape(dir + "/Disc.png", disc, 160, 160);
    // A golden star with a darker rim.
    ShapeStyle star;
    star.kind = ShapeKind::Polygon;
    // The tips lie 78 units from the centre, within the 82 px that half the picture's side offers
    // at one pixel per unit.
    star.points = Star(78, 36, 5);
    star.fillColor = Color(1.f, 0.62f, 0.10f);
    star.gradient = true;
    star.gradientColor = Color(1.f, 0.90f, 0.35f);
    star.outlineWidth = 5;
    star.outlineColor = Color(0.80f, 0.42f, 0.05f);
    ok &= WriteShape(dir + "/Star.png", star, 164, 164);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = BOLTFALL_DEFAULT_ASSETS, tmpl, out, sprites;
    int frames = 3, width = 540, height = 960;
    // Options come in pairs of key and value, in any order; when one is repeated, the last value
    // counts.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--assets")
            assets = value;
        else if (key == "--template")
            tmpl = value;
        else if (key == "--out")
            out = value;
        else if (key == "--sprites")
            sprites = value;
        else if (key == "--frames")
            frames = std::max(1, std::atoi(value.c_str()));
        else if (key == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2 && width > 0 &&
                 height > 0)
            continue;
        else {
            std::fprintf(stderr, "ui_showcase: unknown or bad option %s %s\n", key.c_str(), value.c_str());
            return 2;
        }
    }
    // Writing sprites comes before the template check and needs no world, so --template and --out
    // have no effect beside it.
    if (!sprites.empty()) return WriteSprites(sprites) ? 0 : 1;
    if (tmpl.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: boltfall-ui-showcase --template PATH --out FILE.png [--assets DIR] [--size WxH] "
                     "[--frames N]\n"
                     "       ui_showcase --sprites DIR\n");
        return 2;
    }
    engine::World world(engine::World::Options{assets, 1, true});
    // The picture size is set before the template is made, so its widgets meet the final
    // resolution from their first frame.
    world.GetOrAddSystem<engine::RenderSystem>().SetResolution(width, height);
    if (!world.Instantiate(tmpl)) return 1;
    // The frames run before the screenshot, so the picture shows the widgets after that many
    // updates, at least one.
    world.Step(frames);
    // Exit status: 0 when the picture was written, 1 when the template or the screenshot failed, 2
    // for bad options.
    return engine::RenderSystem::Screenshot(world, out) ? 0 : 1;
}
