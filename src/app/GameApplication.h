#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/DebugConsole.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "src/core/BasicEvent.h"
#include "src/core/SingletonPersistentAutoCreate.h"
#include "src/game/framework/BaseGame/BaseGame.h"

namespace BoltfallGame {

// Where the player stands: the configured level names in play order and which of them were
// completed, kept by name (as hashes) so that a configuration may reorder, add or remove levels
// between runs. The player plays the configured levels never completed, in configured order;
// once all are done the last configured one repeats.
class GameApplication : public Zandor::Utilities::SingletonPersistentAutoCreate<GameApplication> {
  public:
    // The MD5 digest of a level name (its UTF-8 bytes, all of it): bytes 0-7 and 8-15 read as
    // little-endian numbers. Ordered by high, then low.
    struct LevelHash {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        static LevelHash Of(std::string_view name);
        int CompareTo(const LevelHash& other) const;
        bool operator==(const LevelHash&) const = default;
        bool operator<(const LevelHash& other) const { return CompareTo(other) < 0; }
    };

    static constexpr int DATA_VERSION = 1;
    static constexpr const char* SAVED_FILE_NAME = "game.bin";
    static constexpr const char* HAS_SHOW_RATE = "hasShowRate";
    // Played in place of a configured level that has no scene, and when no level list is known.
    static constexpr const char* FALLBACK_LEVEL = "Boltfall_1";
    static constexpr const char* RATE_VIEW = "UI/Views/RateView";

    std::shared_ptr<Zandor::BasicEvent> InitPushMessagingEvent;
    int PushNotificationMinLevel = 15;
    int RatingMinLevel = 5;
    int GiftLevel = 10;
    bool hasRegisteredPN = false;
    bool hasShowRatingGame = false;
    std::set<LevelHash> savedLevelHashes;
    std::optional<std::vector<std::string>> levelList;
    std::optional<std::vector<LevelHash>> levelHashList;
    std::vector<int> levelIndices;
    int startLevelNumber = 0;
    int levelIndexPos = 0;
    int numPlayedLevels = 0;
    std::string debugCode;
    // The maker's chat page, opened from the settings; the configuration may replace it.
    std::string discordLink = "https://discord.gg/boltfall";
    bool isDebugMode = false;
    bool isAtTestLevel = false;
    std::string testLevelName;
    int testLevelNumber = -1;
    std::vector<std::string> scenesInBuild;
    // The levels of the packaged default configuration: what is played when a configuration
    // arrives without a level list.
    std::vector<std::string> packagedLevelList;

    template <class V>
    void Reflect(V& v) {
        v("InitPushMessagingEvent", InitPushMessagingEvent);
        v("PushNotificationMinLevel", PushNotificationMinLevel);
        v("RatingMinLevel", RatingMinLevel);
        v("GiftLevel", GiftLevel);
    }

    void LoadData();
    void SaveData() const;
    void GenerateLevelList(std::optional<std::vector<std::string>> levels);
    engine::Routine WaitForData();
    // Reads the level list of the packaged default configuration into packagedLevelList.
    engine::Routine LoadPackagedLevelList();

    void BeginLevel() { levelIndexPos = 0; }
    bool NextLevel();
    std::string GetLevelName() const;
    int GetLevelNumber() const;
    int GetLevelIndex() const;
    bool IsAtEndLevel() const;
    bool HasScene(std::string_view name) const;

    // The banner is requested once per run, once the ad service is up.
    void ShowBanner();
    void HideBanner();
    // No tracking-authorisation prompt exists on this platform.
    bool NeedRequestAuthorizationTracking() const { return false; }
    bool ShouldShowATT() const { return false; }

    void SetCurrentGame(BaseGame::BaseGame* game);
    BaseGame::BaseGame* GetCurrentGame() const { return currentGame.Get(); }

    bool IsDebugMode() const { return isDebugMode; }
    void EnableDebugMode();
    void SetDebugCode(std::string code) { debugCode = std::move(code); }
    const std::string& GetDebugCode() const { return debugCode; }
    bool IsAtTestLevel() const { return !testLevelName.empty(); }
    void EnableDebugButton();
    engine::DebugConsole* GetTerminal() const { return terminal.Get(); }
    void EnableHUD(bool value);

    // Console commands (each takes the console's argument list).
    // "goto NAME [NUMBER]" plays NAME next (shown as NUMBER, or a random number).
    void GoToLevel(const std::vector<std::string>& args);
    void ForceNextLevel(const std::vector<std::string>& args = {});
    void ForcePrevLevel(const std::vector<std::string>& args = {});
    void ResetGame(const std::vector<std::string>& args = {});
    void ClearSave(const std::vector<std::string>& args = {});
    void WhoAmI(const std::vector<std::string>& args = {});
    void SetResolution(const std::vector<std::string>& args);
    void SetResolution(float targetRatio);
    void ResetResolution(const std::vector<std::string>& args);
    void ResetResolution();
    void ShowHUD(const std::vector<std::string>& args = {}) { EnableHUD(true); }
    void HideHUD(const std::vector<std::string>& args = {}) { EnableHUD(false); }

    // The progress file in the persistent data folder.
    static std::string SavedFilePath();

    // Tracking authorisation, from the configuration. This platform never asks for it, so the
    // level is only kept.
    int attMinLevel = 5;
    bool checkiOS145 = false;
    void SetATTMinLevel(int level) {
        if (level > 0) attMinLevel = level;
    }
    void SetCheckIOS145(bool value) { checkiOS145 = value; }

  protected:
    void OnCreate() override;

  private:
    void UpdateLevelList();
    void ClearTestLevel();
    void CheckShowRating();
    void RegisterPN();
    int Progress() const { return levelIndexPos + numPlayedLevels; }
    int IndexCount() const { return static_cast<int>(levelIndices.size()); }

    engine::Ref<BaseGame::BaseGame> currentGame;
    bool isShowBanner = false;
    engine::Ref<engine::DebugConsole> terminal;
    float debugScreenRatio = -1;
    int originalScreenWidth = 0, originalScreenHeight = 0;
    float originalScreenRatio = -1;
};

}  // namespace BoltfallGame
