/*
 * Fetches a list of promoted games, keeps their pictures on disk and feeds them in turn to promo
 * buttons. CheckingCrossPromoURL takes the list from the server or from the stored answer, builds
 * cpData and downloads a picture for each slot that has a link. UpdateButton rotates through the
 * slots with a decoded texture and falls back to the packaged default, which LoadDefaultData reads
 * and index -1 stands for. A slot's index ties its cpData entry to its picture file, so the list
 * must keep its order once downloads begin.
 */
#include "src/services/CrossPromo.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>

#include "engine/core/FieldIO.h"
#include "engine/image/Image.h"
#include "engine/net/WebRequest.h"
#include "engine/records/JsonRecord.h"
#include "engine/render/Texture.h"
#include "engine/storage/Paths.h"
#include "src/core/JsonHelper.h"
#include "src/core/Logger.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/services/CrossPromoButton.h"
#include "src/services/DeviceInfo.h"
#include "src/services/GameInfo.h"
#include "src/services/MakerApi.h"
#include "src/services/NativeServices.h"
#include "src/services/TrackingManager.h"

namespace Zandor {
ENGINE_REGISTER_COMPONENT(CrossPromo, "CrossPromo");

namespace fs = std::filesystem;

namespace {
std::shared_ptr<engine::Texture> DecodeTexture(const std::vector<std::uint8_t>& bytes,
                                               const std::string& name, std::string* error) {
    engine::Image image;
    if (!engine::Image::DecodeFromMemory(bytes.data(), bytes.size(), image, error)) return nullptr;
    return std::make_shared<engine::Texture>(name, std::move(image));
}
}  // namespace

std::string CrossPromo::PictureFile(int index) {
    // Slot 0 carries no number: slots 0, 1 and 2 give the bare name, the name with 1 and the name
    // with 2, each followed by the extension.
    const std::string name =
        std::string(PROMO_DATA_NAME) + (index > 0 ? std::to_string(index) : std::string()) + PROMO_DATA_EXT;
    return (fs::path(engine::Paths::PersistentDataPath()) / PROMO_DIR / name).string();
}

void CrossPromo::OnStart() {
    if (loadDefaultOnStart) StartRoutine(LoadDefaultData());
}

void CrossPromo::CheckCrossPromoLink(std::shared_ptr<GameInfo> gameInfo) {
    // A call made while a check runs is dropped, so two routines do not refill cpResponses and
    // cpData at the same time.
    if (checking_.IsRunning() || !gameInfo) return;
    checking_ = StartRoutine(CheckingCrossPromoURL(std::move(gameInfo)));
}

// Replaces the campaign list with the one parsed from text. If parsing throws, the list is emptied
// and the stored answer erased, so the same bad text is not tried again on a later run.
bool CrossPromo::ReadCampaigns(const std::string& text) {
    try {
        cpResponses = JsonHelper::getJsonArray<CrossPromoResponse>(text);
        // Cut before any picture is fetched, which also bounds the number of downloads and picture
        // files.
        if (cpResponses.size() > kMaxCampaigns) cpResponses.resize(kMaxCampaigns);
        // Set for a stored answer too, so impressions and clicks are pinged for a list saved by an
        // earlier run.
        hasAnswer_ = true;
        return true;
    } catch (const std::exception& e) {
        Logger::Important(e.what(), "[CROSSPROMOTE]");
        cpResponses.clear();
        hasAnswer_ = false;
        OfflineData::ClearKey(PROMO_SAVE);
        return false;
    }
}

engine::Routine CrossPromo::CheckingCrossPromoURL(std::shared_ptr<GameInfo> gameInfo) {
    DeviceInfo& device = DeviceInfo::Instance();
    CrossPromoRequest body;
    body.zdUid = device.ZDUID();
    body.platform = device.Platform();
    body.bundleId = gameInfo->bundleId;
    if (MakerApi::IsReachable(*gameInfo)) {
        auto request = MakerApi::PostRecord(*gameInfo, PROMO_API, body, MakerApi::kTimeout);
        co_await engine::Await(request->Send());
        switch (MakerApi::Classify(*request)) {
            case MakerApi::Outcome::Failed:
                Logger::Error("Error: " + request->error(), TAG);
                break;
            case MakerApi::Outcome::Success:
                // Stored before it is parsed: if parsing fails, ReadCampaigns clears the key again
                // and the fallback below does not pick up the bad answer.
                OfflineData::SetString(PROMO_SAVE, request->text());
                ReadCampaigns(request->text());
                break;
            case MakerApi::Outcome::Other:
                break;
        }
    }
    // Reached with an empty list after a failed request, an unreachable server or an answer
    // without campaigns. A list left by an earlier check is not empty and is used again as it
    // stands.
    if (cpResponses.empty()) {
        const std::string stored = OfflineData::GetString(PROMO_SAVE);
        if (!stored.empty()) ReadCampaigns(stored);
    }
    DisposeCPData();
    if (cpResponses.empty()) co_return;

    // Installed games are removed before slots are numbered, so they take up no picture file: of
    // campaigns A, B and C with B installed, C becomes slot 1.
    std::erase_if(cpResponses,
                  [](const CrossPromoResponse& r) { return NativeServices::IsAppInstalled(r.bundleId); });
    for (std::size_t i = 0; i < cpResponses.size(); ++i) {
        CrossPromoData data;
        data.response = cpResponses[i];
        // The entry is added before its picture is fetched, so while downloads run UpdateButton
        // can meet slots that have no texture yet.
        cpData.push_back(std::move(data));
        if (cpResponses[i].imageLink.empty()) {
            // A picture left in this slot by an earlier list belongs to another game.
            std::error_code ec;
            fs::remove(PictureFile(static_cast<int>(i)), ec);
            co_await engine::NextFrame{};
            continue;
        }
        co_await DownloadingPromoAsset(cpResponses[i].imageLink, static_cast<int>(i));
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    // The first campaign whose picture arrived (the first of all when it has one): a list whose
    // head has no picture would otherwise never load any, and show nothing but the default.
    for (std::size_t i = 0; i < cpData.size(); ++i) {
        std::error_code ec;
        if (!fs::exists(PictureFile(static_cast<int>(i)), ec)) continue;
        // Only this picture is decoded here; UpdateButton decodes each following one shortly
        // before its turn.
        PreloadingImage(static_cast<int>(i));
        break;
    }
}

// The address is taken by value, so the coroutine owns its copy across the await whatever happens
// to the caller's list.
engine::Routine CrossPromo::DownloadingPromoAsset(std::string url, int index) {
    const std::string file = PictureFile(index);
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    // The old picture goes before the request starts, so a download cut off midway does not leave
    // another campaign's picture in the slot. remove returns false for a file that was not there,
    // so only real deletions are logged.
    if (fs::remove(file, ec)) Logger::Warning("Delete old file : " + file, Logger::TAG);
    Logger::Warning("Create new file : " + file, Logger::TAG);
    auto request = MakerApi::Get(url, MakerApi::kMaxPictureBytes, 2 * MakerApi::kDownloadTimeout);
    // The body goes to a side file that replaces the picture only when it arrived whole.
    request->SetDownloadHandler(std::make_unique<engine::DownloadHandlerFile>(file));
    co_await engine::Await(request->Send());
    if (request->result() != engine::WebResult::Success) {
        Logger::Error(request->error(), TAG);
        Logger::Warning("File cancel : " + file, Logger::TAG);
        // An old picture of this slot belongs to whichever campaign had it last time: never show
        // it under this campaign's name.
        fs::remove(file, ec);
        co_return;
    }
    Logger::Warning("File completed : " + file, Logger::TAG);
}

// Reads and decodes the slot's file within the call. An index out of range, a missing file or a
// picture that does not decode leaves the slot as it was, and exceptions are caught here so that a
// bad picture cannot stop the caller.
void CrossPromo::PreloadingImage(int index) {
    if (index < 0 || index >= static_cast<int>(cpData.size())) return;
    try {
        const auto bytes = Utils::LoadDataFile(PictureFile(index));
        if (!bytes) return;
        std::string error;
        auto texture = DecodeTexture(*bytes, PictureFile(index), &error);
        if (!texture) {
            Logger::Important(error, "[CROSSPROMOTE]");
            return;
        }
        cpData[static_cast<std::size_t>(index)].texture = std::move(texture);
        UpdateCrossPromoImageInfo(cpData[static_cast<std::size_t>(index)]);
    } catch (const std::exception& e) {
        Logger::Important(e.what(), "[CROSSPROMOTE]");
    }
}

void CrossPromo::UpdateCrossPromoImageInfo(CrossPromoData& data) {
    if (!data.texture) return;
    data.textureSize = {static_cast<float>(data.texture->width()),
                        static_cast<float>(data.texture->height())};
    const std::string& resolution = data.response.resolution;
    if (!resolution.empty()) {
        // Only the part before the x counts: "128x128" gives 128. Without an x, find returns npos
        // and the whole string is taken.
        const std::string width = resolution.substr(0, resolution.find('x'));
        std::int32_t cell = 0;
        const auto [p, ec] = std::from_chars(width.data(), width.data() + width.size(), cell);
        // The number must fill the whole part: "12ax64" stops at the a and is refused, and
        // cellSize keeps the value it had.
        if (ec == std::errc() && p == width.data() + width.size()) data.cellSize = cell;
    }
    // A cell size of zero or less would divide the sheet into nothing: the picture is then shown
    // whole, as one frame.
    if (data.cellSize <= 0) {
        data.gridSize = {1, 1};
        return;
    }
    // A sheet of 512 by 256 with a cell size of 128 gives a grid of 4 by 2.
    data.gridSize = {data.textureSize.x / static_cast<float>(data.cellSize),
                     data.textureSize.y / static_cast<float>(data.cellSize)};
}

// Loads the packaged record and the packaged picture independently, so a failure of one does not
// stop the other; HasDefaultCrossPromo asks for both.
engine::Routine CrossPromo::LoadDefaultData() {
    std::string text;
    co_await Utils::GetPackagedAssetText(DEFAULT_DATA_PATH, [&text](const std::string& t) { text = t; });
    if (!text.empty()) {
        try {
            engine::JsonRecord::FromText(text, defaultData.response);
            // Reached only when parsing did not throw, so a broken record keeps the default from
            // being offered even if its picture loads.
            defaultResponseLoaded_ = true;
        } catch (const std::exception& e) {
            Logger::Error(e.what(), TAG);
        }
    }
    co_await engine::NextFrame{};
    std::vector<std::uint8_t> bytes;
    co_await Utils::GetPackagedAssetData(DEFAULT_IMAGE_PATH,
                                         [&bytes](const std::vector<std::uint8_t>& b) { bytes = b; });
    if (!bytes.empty()) {
        std::string error;
        defaultData.texture = DecodeTexture(bytes, DEFAULT_IMAGE_PATH, &error);
        if (!defaultData.texture) Logger::Error(error, TAG);
        // The layout goes with the picture: a button filled in the next frame must not see the
        // picture without its grid.
        UpdateCrossPromoImageInfo(defaultData);
    }
    co_await engine::NextFrame{};
    UpdateCrossPromoImageInfo(defaultData);
}

bool CrossPromo::HasDefaultCrossPromo() const {
    return defaultData.texture != nullptr && defaultResponseLoaded_;
}

int CrossPromo::Clamp(int index) const {
    // Needs a non-empty cpData: otherwise the upper bound would be -1, below the lower one, which
    // std::clamp does not allow. The callers test for that first. With 3 slots, 7 becomes 2 and -5
    // becomes 0.
    return std::clamp(index, 0, static_cast<int>(cpData.size()) - 1);
}

bool CrossPromo::HasTexture(int index) const {
    // The default must be told apart before Clamp, which would turn -1 into slot 0.
    if (index == -1) return defaultData.texture != nullptr;
    if (cpData.empty()) return false;
    return cpData[static_cast<std::size_t>(Clamp(index))].texture != nullptr;
}

std::shared_ptr<engine::Texture> CrossPromo::GetTexture(int index) const {
    if (index == -1) return defaultData.texture;
    if (cpData.empty()) return nullptr;
    // The caller shares ownership, so a texture it holds stays alive after UpdateButton has
    // released the slot's own reference.
    return cpData[static_cast<std::size_t>(Clamp(index))].texture;
}

engine::Vec2 CrossPromo::GetGridSize(int index) const {
    if (index == -1) return defaultData.gridSize;
    if (cpData.empty()) return {0, 0};
    return cpData[static_cast<std::size_t>(Clamp(index))].gridSize;
}

std::string CrossPromo::GetGameName(int index) const {
    if (index == -1) return defaultData.response.name;
    if (cpData.empty()) return {};
    return cpData[static_cast<std::size_t>(Clamp(index))].response.name;
}

// Picks a slot for the button, reports the impression, and prepares the next slot, so each
// successful call moves the rotation on by one. With no texture in any slot it shows the default
// or hides the button.
void CrossPromo::UpdateButton(CrossPromoButton& button, bool /*allowNativeAds*/) {
    if (!isEnableCP) {
        button.Hide();
        return;
    }
    if (!cpData.empty()) {
        const int count = static_cast<int>(cpData.size());
        // Brings a position from outside or from a longer list into range: with 3 slots, 7 becomes
        // 1, and -1 becomes (-1 + 3) % 3 = 2.
        const int start = ((crossPromoIndex % count) + count) % count;
        crossPromoIndex = start;
        // Takes the first slot with a texture, wrapping at the end: from 2 of 3 it tries 2, 0, 1.
        // If none has one, crossPromoIndex stays at start and the test below leads to the default.
        for (int step = 0; step < count; ++step) {
            const int at = (start + step) % count;
            if (cpData[static_cast<std::size_t>(at)].texture) {
                crossPromoIndex = at;
                break;
            }
        }
        const int shown = crossPromoIndex;
        if (cpData[static_cast<std::size_t>(shown)].texture) {
            SendImpressionEvent(shown);
            button.SetContent(shown);
            // The picture shown before is released once another takes its place, which limits the
            // decoded sheets in memory; its file stays on disk for its next turn. The range test
            // covers the initial -1.
            if (lastPromoIndex >= 0 && lastPromoIndex < count && lastPromoIndex != shown &&
                cpData[static_cast<std::size_t>(lastPromoIndex)].texture)
                cpData[static_cast<std::size_t>(lastPromoIndex)].texture.reset();
            crossPromoIndex = (shown + 1) % count;
            lastPromoIndex = shown;
            // Decodes the next picture ahead of time: with slot 1 of 3 on show, slot 2 is made
            // ready for the next call. With a single slot the next one is the shown one, and
            // nothing is loaded.
            if (crossPromoIndex != shown && !cpData[static_cast<std::size_t>(crossPromoIndex)].texture)
                PreloadingImage(crossPromoIndex);
            return;
        }
    }
    if (HasDefaultCrossPromo())
        button.SetContent(-1);
    else
        button.Hide();
}

void CrossPromo::SendImpressionEvent(int index) {
    // The packaged default is not reported, neither to tracking nor by a ping.
    if (index == -1 || cpData.empty()) return;
    const CrossPromoResponse& r = cpData[static_cast<std::size_t>(Clamp(index))].response;
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->SendCrossPromoEvent("impression_cross_promo", r.campaignId);
    // The tracking event above does not depend on this flag; only the ping does.
    if (hasAnswer_) Ping(r.impressionLink);
}

void CrossPromo::SendClickEvent(int index) {
    if (index == -1 || cpData.empty()) return;
    const CrossPromoResponse& r = cpData[static_cast<std::size_t>(Clamp(index))].response;
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->SendCrossPromoEvent("clicked_cross_promo", r.campaignId);
    if (hasAnswer_) Ping(r.clickedLink);
}

void CrossPromo::Ping(const std::string& url) {
    if (url.empty()) return;
    // Not awaited: the world's request system keeps the request until it ends.
    MakerApi::Get(url)->Send();
}

void CrossPromo::OpenStore(int index) {
    const CrossPromoResponse* r = nullptr;
    if (index == -1)
        r = &defaultData.response;
    else if (!cpData.empty())
        r = &cpData[static_cast<std::size_t>(Clamp(index))].response;
    if (!r) return;
    // %25 encodes the percent sign, so %253D becomes %3D after one decoding and an equals sign
    // after a second. Without a campaign id the link carries no referrer.
    const std::string url = r->campaignId.empty() ? "market://details?id=" + r->bundleId
                                                  : "market://details?id=" + r->bundleId +
                                                        "&referrer=campaign_id%253D" + r->campaignId;
    NativeServices::OpenURL(url);
}

void CrossPromo::OnCrossPromoTap(int index) {
    // The click is sent before the player leaves for the store. For -1 nothing is reported, but
    // the default game's store page still opens.
    SendClickEvent(index);
    OpenStore(index);
}

void CrossPromo::DisposeCPData() {
    // Drops each slot's reference to its texture; one that is also held elsewhere lives on until
    // that holder lets go.
    cpData.clear();
    // The rotation position is kept for the run; the shown picture went with the list.
    lastPromoIndex = -1;
}

}  // namespace Zandor
