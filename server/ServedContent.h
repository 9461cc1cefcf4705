#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/JsonInput.h"

namespace BoltfallServer {

// Reads a whole file of at most maxBytes; false with *error otherwise.
bool ReadFileCapped(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

// The game configuration the server hands out, read once at start from a JSON file with the keys
// of the game's configuration record. Unknown keys and values of the wrong kind are refused at
// start, so a typo in the file is found before a player receives it.
//
// The file's address carries a hash of its content: the game downloads a configuration only when
// the address differs from the one it has cached, so a changed file must get a new address.
class ServedConfig {
  public:
    static std::unique_ptr<ServedConfig> Load(const std::string& path, std::string& error);

    const std::string& Text() const { return text_; }
    const std::string& CfgId() const { return cfgId_; }
    // "config/<cfgId>-<hash>.json", relative to the server's base address.
    const std::string& FilePath() const { return filePath_; }

  private:
    std::string text_, cfgId_, filePath_;
};

// The cross-promotion campaigns: a JSON file {"campaigns": [...]} whose entries name the promoted
// game and a sprite-sheet picture (a PNG beside the file) with the size of one cell.
class CampaignCatalog {
  public:
    static constexpr std::size_t MAX_CAMPAIGNS = 32;
    static constexpr std::size_t MAX_PICTURE_BYTES = 4 * 1024 * 1024;

    struct Campaign {
        std::string campaignId, name, bundleId, appId, resolution;
        std::string picture;  // PNG bytes
        int width = 0, height = 0;
    };

    static std::unique_ptr<CampaignCatalog> Load(const std::string& path, std::string& error);

    const std::vector<Campaign>& Campaigns() const { return campaigns_; }
    const Campaign* Find(const std::string& campaignId) const;

    // "promo/images/<campaignId>.png", relative to the server's base address.
    static std::string PicturePath(const Campaign& c);
    // The answer of the campaign fetch for one player: every campaign, with picture, impression
    // and click addresses under `baseUrl`; the pings carry the campaign and the player.
    Json Answer(const std::string& baseUrl, const std::string& zdUid) const;

  private:
    std::vector<Campaign> campaigns_;
};

// Percent-encoding of a query value (unreserved characters stay).
std::string UrlEncode(const std::string& text);

}  // namespace BoltfallServer
