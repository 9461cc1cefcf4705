// render_scene --scene Scenes/Tests/RenderShowcase --out picture.png
//              [--assets DIR] [--frames N] [--size 540x960]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/SceneSnapshot.h"

#ifndef BOLTFALL_DEFAULT_ASSETS
// A relative path, used only when the build defines none.
#define BOLTFALL_DEFAULT_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    std::string assets = BOLTFALL_DEFAULT_ASSETS, scene, out;
    int frames = 30, width = 540, height = 960;
    // Options are read as key and value pairs; the bound keeps argv[i + 1] in range. A frame count
    // below 1, or text that atoi reads as 0, becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--assets")
            assets = value;
        else if (key == "--scene")
            scene = value;
        else if (key == "--out")
            out = value;
        else if (key == "--frames")
            frames = std::max(1, std::atoi(value.c_str()));
        else if (key == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2 && width > 0 &&
                 height > 0)
            continue;
        else {
            // A --size that does not give two positive numbers fails its whole condition and ends
            // here too, just like an unknown key.
            std::fprintf(stderr, "render_scene: unknown or bad option %s %s\n", key.c_str(), value.c_str());
            return 2;
        }
    }
    if (scene.empty() || out.empty()) {
        std::fprintf(
            stderr,
            "usage: render_scene --scene PATH --out FILE.png [--assets DIR] [--frames N] [--size WxH]\n");
        return 2;
    }
    // Exit status: 0 when the picture was made, 1 when rendering failed, 2 for bad options.
    return engine::SceneSnapshot::RenderFile(assets, scene, out, frames, width, height) ? 0 : 1;
}
