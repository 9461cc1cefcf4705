// boltfall-ad-preview --ad banner|interstitial|rewarded|audio --out FILE.png [--scene PATH]
//                     [--at SECONDS] [--assets DIR] [--ad-settings FILE] [--ad-fill F] ...
// Loads the scene and the packaged default campaign of cross promotion (what the house ads
// advertise), asks the stand-in network for the ad, shows it, lets `at` seconds pass and writes
// the picture.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "sdk/ads/AudioAdService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdOverlay.h"
#include "src/ads/HouseAdCampaigns.h"
#include "src/services/CrossPromo.h"

int main(int argc, char** argv) {
    std::string ad, out, scene, assets = BOLTFALL_DEFAULT_ASSETS;
    double at = 1;
    auto& net = sdk::HouseAdNetwork::Get();
    // Set before the options are read, so that an option has the last word over this default.
    net.settings.autoClose = false;
    // With the program name counted, complete pairs make argc odd: "--ad banner --out a.png" gives
    // 5 and i takes 1 and 3. A lone last word is not read here; the argc % 2 test below rejects
    // it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        std::string error;
        if (key == "--ad") {
            ad = value;
        } else if (key == "--out") {
            out = value;
        } else if (key == "--scene") {
            scene = value;
        } else if (key == "--assets") {
            assets = value;
        } else if (key == "--at") {
            at = std::strtod(value.c_str(), nullptr);
            // The range is tested in negated form so that NaN, which fails both comparisons,
            // counts as out of range.
            if (!(at >= 0 && at <= 600)) ad.clear();
        } else if (!net.settings.ApplyOption(key, value, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    if ((ad != "banner" && ad != "interstitial" && ad != "rewarded" && ad != "audio") || out.empty() ||
        argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: boltfall-ad-preview --ad banner|interstitial|rewarded|audio --out FILE.png "
                     "[--scene PATH] "
                     "[--at SECONDS (0 to 600)] [--assets DIR] [--ad-settings FILE] [--ad-fill F] ...\n");
        return 2;
    }
    engine::World world(engine::World::Options{assets, 1, true});
    world.GetOrAddSystem<engine::RenderSystem>().SetResolution(540, 960);
    world.GetOrAddSystem<sdk::AdNetworkDriver>();
    if (!scene.empty()) {
        world.scenes().LoadSceneAsync(scene);
        world.Step(3);
    }
    engine::Paths::SetAssetsPath(assets);
    auto* promo = world.CreateObject("CrossPromo")->AddComponent<Zandor::CrossPromo>();
    promo->StartRoutine(promo->LoadDefaultData());
    // The routine moves on only as the world steps. After 600 steps the run goes on without the
    // data.
    for (int i = 0; i < 600 && !promo->HasDefaultCrossPromo(); ++i)
        world.Step();
    sdk::HouseAdOverlay::Create(world)->gameObject().AddComponent<Zandor::HouseAdCampaigns>();
    world.Step();
    if (ad == "audio") {
        auto& audio = sdk::AudioAdService::Get();
        audio.settings.latency = 0;
        audio.Initialize("preview", "preview");
        auto& unit = audio.CreateAudioLogoUnit();
        unit.buttonX = 40;
        unit.buttonY = 220;
        unit.buttonSize = 64;
        world.Step(2);
        audio.Show();
        // Adding 0.5 rounds to the nearest step, so a quotient of 59.9999 gives 60 steps and not
        // 59.
        world.Step(static_cast<int>(at / engine::World::kHeadlessInterval + 0.5));
        return engine::RenderSystem::Screenshot(world, out) ? 0 : 1;
    }
    using F = sdk::HouseAdNetwork::Format;
    // Audio has already returned, so the last case can only be "rewarded".
    const F format = ad == "banner" ? F::Banner : ad == "interstitial" ? F::Interstitial : F::Rewarded;
    const std::string unit = "house-" + ad;
    if (format == F::Banner) net.RequestBanner(unit);
    if (format == F::Interstitial) net.RequestInterstitial(unit);
    if (format == F::Rewarded) net.RequestRewardedVideo(unit);
    // The request is filled while the world steps; showing has to wait for the loaded flag.
    for (int i = 0; i < 6000 && !net.State(format).loaded; ++i)
        world.Step();
    if (!net.State(format).loaded) {
        std::fprintf(stderr, "the stand-in network did not fill the %s (see its settings)\n", ad.c_str());
        return 1;
    }
    if (format == F::Banner) net.SetBannerVisible(unit, true);
    if (format == F::Interstitial) net.ShowInterstitial(unit);
    if (format == F::Rewarded) net.ShowRewardedVideo(unit);
    world.Step(static_cast<int>(at / engine::World::kHeadlessInterval + 0.5));
    return engine::RenderSystem::Screenshot(world, out) ? 0 : 1;
}
