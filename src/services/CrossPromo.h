#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "src/core/SingletonPersistent.h"
#include "src/services/ServiceRecords.h"

namespace engine {
class Texture;
}

namespace Zandor {

class GameInfo;
class CrossPromoButton;

// One loaded campaign: its answer, its sprite-sheet picture once loaded, and the sheet's layout.
struct CrossPromoData {
    CrossPromoResponse response;
    std::shared_ptr<engine::Texture> texture;
    std::int32_t cellSize = 256;
    engine::Vec2 textureSize{0, 0};
    engine::Vec2 gridSize{0, 0};  // columns, rows
};

// Cross promotion of the maker's other games. After the player's identifier is known the
// campaigns are fetched (falling back to the last stored answer), the games already installed are
// dropped, and each campaign's picture is downloaded to "CrossPromoData/data<i>.bin". Promotion
// buttons then show one campaign at a time, rotating; a packaged default campaign stands in while
// nothing is downloaded. Only the shown and the next picture (and the default) stay in memory.
//
// Index -1 means the default campaign throughout.
class CrossPromo : public Utilities::SingletonPersistent<CrossPromo> {
  public:
    static constexpr const char* TAG = "[CrossPromo]";
    static constexpr const char* PROMO_API = "player/promo/fetch/v2";
    static constexpr const char* PROMO_DIR = "CrossPromoData";
    static constexpr const char* PROMO_DATA_NAME = "data";
    static constexpr const char* PROMO_DATA_EXT = ".bin";
    static constexpr const char* PROMO_SAVE = "promo_save_v2";
    static constexpr const char* DEFAULT_DATA_PATH = "cp_def.bin";
    static constexpr const char* DEFAULT_IMAGE_PATH = "cp_def_img.bin";
    // Campaigns taken from one answer at most; the rest are ignored.
    static constexpr std::size_t kMaxCampaigns = 32;

    // Scene data: whether promotion starts switched on (the configuration decides in the game) and
    // whether the default campaign loads by itself on start (the boot sequence loads it in the
    // game; previews and tools have no boot).
    template <class V>
    void Reflect(V& v) {
        v("isEnableCP", isEnableCP);
        v("loadDefaultOnStart", loadDefaultOnStart);
    }

    bool IsEnableCP() const { return isEnableCP; }
    void SetEnableCP(bool on) { isEnableCP = on; }

    void CheckCrossPromoLink(std::shared_ptr<GameInfo> gameInfo);
    bool IsFetching() const { return checking_.IsRunning(); }
    engine::Routine LoadDefaultData();
    void UpdateButton(CrossPromoButton& button, bool allowNativeAds);

    bool HasCrossPromo() const { return !cpData.empty(); }
    bool HasDefaultCrossPromo() const;
    bool HasTexture(int index) const;
    std::shared_ptr<engine::Texture> GetTexture(int index) const;
    engine::Vec2 GetGridSize(int index) const;
    std::string GetGameName(int index) const;

    void OnCrossPromoTap(int index);
    void SendImpressionEvent(int index);
    void SendClickEvent(int index);
    void OpenStore(int index);
    void DisposeCPData();

    const std::vector<CrossPromoData>& Campaigns() const { return cpData; }
    const CrossPromoData& DefaultCampaign() const { return defaultData; }
    int CrossPromoIndex() const { return crossPromoIndex; }
    // The picture file of campaign i: "data.bin", "data1.bin", ... in the campaign folder.
    static std::string PictureFile(int index);
    // The sheet layout from the texture and the response's resolution.
    static void UpdateCrossPromoImageInfo(CrossPromoData& data);

  protected:
    void OnStart() override;

  private:
    engine::Routine CheckingCrossPromoURL(std::shared_ptr<GameInfo> gameInfo);
    engine::Routine DownloadingPromoAsset(std::string url, int index);
    void PreloadingImage(int index);
    // Reads a campaign array into cpResponses; on failure logs, forgets them and the stored answer.
    bool ReadCampaigns(const std::string& text);
    int Clamp(int index) const;
    void Ping(const std::string& url);

    bool isEnableCP = false;
    bool loadDefaultOnStart = false;
    std::vector<CrossPromoResponse> cpResponses;
    bool hasAnswer_ = false;  // an answer array is held (pings go only to its links)
    std::vector<CrossPromoData> cpData;
    int crossPromoIndex = 0;
    int lastPromoIndex = -1;
    engine::RoutineHandle checking_;
    CrossPromoData defaultData;
    bool defaultResponseLoaded_ = false;
};

}  // namespace Zandor
