/*
 * Keeps the player's place in a configured list of levels and saves completed levels to a small
 * binary file. GenerateLevelList stores the list, and UpdateLevelList hashes the names and gathers
 * the uncompleted entries in levelIndices, which levelIndexPos walks. LoadData has to run before
 * GenerateLevelList, because that sorting reads savedLevelHashes. NextLevel advances the position,
 * records the level just left, saves, and then checks the rating and push message thresholds. The
 * goto, prev and reset commands pair a change of test level or position with SetWin on the current
 * game.
 */
#include "src/app/GameApplication.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/records/AtomicFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Paths.h"
#include "src/ads/AdMediation.h"
#include "src/app/GameView.h"
#include "src/app/UIManager.h"
#include "src/core/Logger.h"
#include "src/core/Md5.h"
#include "src/core/OfflineData.h"
#include "src/core/Utils.h"
#include "src/core/records/GameConfig.h"
#include "src/services/RemoteConfig.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(GameApplication, "GameApplication");

using Zandor::Logger;
using Zandor::OfflineData;

namespace {
constexpr const char* kExceptionTag = "[Exception Catched]";
// The header is a two-byte version and a two-byte count; each hash then takes two eight-byte
// halves. The cap below is therefore 4 + 16 * 65535 = 1048564 bytes.
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kHashSize = 16;
// The count field caps the file; nothing longer was ever written.
constexpr std::size_t kMaxFileSize = kHeaderSize + kHashSize * 0xFFFF;

// Starts at the last byte so that p[0] ends up lowest, whatever the byte order of the machine. The
// bytes 01 02 and six zeros give 0x0201, or 513. The caller must guarantee eight readable bytes.
std::uint64_t ReadLe64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
// Appends the lowest byte first, the mirror of ReadLe64: 261 in two bytes becomes 05 01. Higher
// bits that don't fit are dropped, so the caller limits the value beforehand.
void WriteLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

GameApplication::LevelHash GameApplication::LevelHash::Of(std::string_view name) {
    Zandor::Md5 md5;
    md5.Update(name);
    const auto digest = md5.Finish();
    return LevelHash{ReadLe64(digest.data()), ReadLe64(digest.data() + 8)};
}

// This order drives the std::set of completed levels, and so also the order in which SaveData
// writes them.
int GameApplication::LevelHash::CompareTo(const LevelHash& other) const {
    if (high != other.high) return high < other.high ? -1 : 1;
    if (low != other.low) return low < other.low ? -1 : 1;
    return 0;
}

void GameApplication::OnCreate() {
    SingletonPersistentAutoCreate<GameApplication>::OnCreate();
    if (IsDuplicate()) return;
    hasShowRatingGame = OfflineData::GetBool(HAS_SHOW_RATE, false);
    // Level scenes of the build: index 0 is the boot scene. "Scenes/Levels/Boltfall_3" -> "Boltfall_3".
    const auto& build = world().settings().buildScenes;
    for (std::size_t i = 1; i < build.size(); ++i) {
        std::string name = build[i];
        // The folder goes first, so that a dot in a folder name can't cut the scene name short.
        if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
        if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
        scenesInBuild.push_back(std::move(name));
    }
    // GenerateLevelList falls back on packagedLevelList, so the load starts early. Until it
    // finishes, that list is empty and only FALLBACK_LEVEL can stand in.
    StartRoutine(LoadPackagedLevelList());
}

std::string GameApplication::SavedFilePath() {
    const std::string folder = engine::Paths::PersistentDataPath();
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / SAVED_FILE_NAME).string();
}

// Replaces the set in memory with the file's. Exceptions are logged and go no further, and hashes
// read before a failure stay in the set.
void GameApplication::LoadData() {
    savedLevelHashes.clear();
    try {
        const std::string path = SavedFilePath();
        if (path.empty()) throw std::runtime_error("no persistent data folder");
        // A first run has no file yet, which leaves the set empty without an error.
        if (!std::filesystem::exists(path)) return;
        const std::vector<std::uint8_t> bytes = engine::AtomicFile::Read(path, kMaxFileSize);
        if (bytes.size() < 2) throw std::runtime_error(path + ": too short for its version");
        const unsigned version = bytes[0] | (bytes[1] << 8);
        // Version 0 counts as an empty file and ends the load before the count is needed; other
        // versions are all read with the one layout.
        if (version == 0) return;
        if (bytes.size() < kHeaderSize) throw std::runtime_error(path + ": too short for its count");
        const std::size_t count = bytes[2] | (bytes[3] << 8);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = kHeaderSize + i * kHashSize;
            // With i = 2 the hash starts at 4 + 2 * 16 = 36, so the file must hold at least 52
            // bytes. Checking each hash keeps a count larger than the file from causing a read
            // past the end.
            if (at + kHashSize > bytes.size())
                throw std::runtime_error(path + ": ends after " + std::to_string(i) + " of " +
                                         std::to_string(count) + " level hashes");
            savedLevelHashes.insert(LevelHash{ReadLe64(&bytes[at]), ReadLe64(&bytes[at + 8])});
        }
    } catch (const std::exception& e) {
        Logger::Error(e.what(), kExceptionTag);
    }
}

// Rewrites the whole file from the set. A failure is logged but not reported to the caller, so
// play goes on with the completions held in memory.
void GameApplication::SaveData() const {
    try {
        const std::string path = SavedFilePath();
        if (path.empty()) throw std::runtime_error("no persistent data folder");
        std::vector<std::uint8_t> bytes;
        bytes.reserve(kHeaderSize + kHashSize * savedLevelHashes.size());
        WriteLe(bytes, DATA_VERSION, 2);
        // More hashes than the count field holds cannot be written in this format; the rest
        // stay in memory (far beyond any level list a configuration carries).
        const std::size_t count = std::min<std::size_t>(savedLevelHashes.size(), 0xFFFF);
        WriteLe(bytes, count, 2);
        std::size_t written = 0;
        for (const LevelHash& h : savedLevelHashes) {
            // The comparison uses the value before the increment, so exactly count hashes follow
            // the header.
            if (written++ == count) break;
            WriteLe(bytes, h.low, 8);
            WriteLe(bytes, h.high, 8);
        }
        engine::AtomicFile::Write(path, bytes);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), kExceptionTag);
    }
}

engine::Routine GameApplication::LoadPackagedLevelList() {
    co_await Zandor::Utils::GetPackagedAssetData<Zandor::GameConfig>(
        Zandor::RemoteConfig::DEFAULT_CONFIG, [this](const Zandor::GameConfig& config) {
            if (config.levelsData) packagedLevelList = *config.levelsData;
        });
}

void GameApplication::GenerateLevelList(std::optional<std::vector<std::string>> levels) {
    // A configuration without levels would leave nothing to play and stall the game view at
    // its first question; the packaged default's levels (or the fallback level) stand in.
    if (!levels || levels->empty()) {
        if (!packagedLevelList.empty()) {
            Logger::Error("The configuration has no levels; playing the packaged default's levels",
                          Logger::TAG);
            levels = packagedLevelList;
        } else {
            Logger::Error(
                std::string(
                    "The configuration has no levels and neither has the packaged default; playing ") +
                    FALLBACK_LEVEL,
                Logger::TAG);
            levels = std::vector<std::string>{FALLBACK_LEVEL};
        }
    }
    // The list holds at least one name by now. Filling levelList also ends the wait in
    // WaitForData.
    levelList = std::move(levels);
    UpdateLevelList();
}

// Rebuilds what derives from levelList and savedLevelHashes. levelIndexPos is left alone although
// its meaning changes with levelIndices, so the methods that clear the set adjust the position
// themselves.
void GameApplication::UpdateLevelList() {
    if (!levelList) {
        levelHashList.reset();
        return;
    }
    levelIndices.clear();
    numPlayedLevels = 0;
    levelHashList.emplace();
    levelHashList->reserve(levelList->size());
    // levelHashList shares its indices with levelList, while levelIndices holds only the
    // uncompleted ones. If the second of four levels is completed, levelIndices is {0, 2, 3} and
    // numPlayedLevels is 1.
    for (std::size_t i = 0; i < levelList->size(); ++i) {
        levelHashList->push_back(LevelHash::Of((*levelList)[i]));
        if (savedLevelHashes.count(levelHashList->back()))
            ++numPlayedLevels;
        else
            levelIndices.push_back(static_cast<int>(i));
    }
    // The number shown at position 0 comes after the completed levels: with 10 levels and 7 left
    // it is 10 - 7 + 1 = 4.
    startLevelNumber = static_cast<int>(levelList->size()) - IndexCount() + 1;
}

// Looks once per frame and has no time limit: without a list it goes on waiting.
engine::Routine GameApplication::WaitForData() {
    while (!levelList)
        co_await engine::NextFrame{};
}

std::string GameApplication::GetLevelName() const {
    if (isDebugMode && !testLevelName.empty()) return testLevelName;
    if (levelIndexPos < 0 || !levelList || levelList->empty()) return {};
    // This also covers a list whose levels are all completed, where levelIndices is empty and
    // position 0 is already past its end.
    if (levelIndexPos >= IndexCount()) return levelList->back();
    return (*levelList)[static_cast<std::size_t>(levelIndices[static_cast<std::size_t>(levelIndexPos)])];
}

int GameApplication::GetLevelNumber() const {
    const int names = levelList ? static_cast<int>(levelList->size()) : 0;
    if (isDebugMode && !testLevelName.empty()) {
        if (testLevelNumber != -1) return testLevelNumber;
        // Drawn afresh on each call, so two calls for the same test level may differ. The range
        // needs at least two names, hence the 1 for shorter lists.
        return names > 1 ? world().random().RangeInclusive(1, names - 1) : 1;
    }
    return levelIndexPos < IndexCount() ? levelIndexPos + startLevelNumber : names;
}

// Gives the level's place in the configured list, counted from 1. With levelIndices {0, 2, 3} of
// four levels, position 0 gives 1 where GetLevelNumber gives 2. A test level or a position before
// the first gives -1.
int GameApplication::GetLevelIndex() const {
    if ((isDebugMode && !testLevelName.empty()) || levelIndexPos < 0) return -1;
    if (levelIndexPos >= IndexCount()) return levelList ? static_cast<int>(levelList->size()) : 0;
    return levelIndices[static_cast<std::size_t>(levelIndexPos)] + 1;
}

bool GameApplication::IsAtEndLevel() const {
    return levelIndexPos >= IndexCount() - 1;
}

bool GameApplication::HasScene(std::string_view name) const {
    for (const auto& s : scenesInBuild)
        if (s == name) return true;
    return false;
}

// Returns whether an uncompleted level follows. Outside debug mode, a call past the end returns
// false and saves nothing; debug mode starts over instead.
bool GameApplication::NextLevel() {
    if (isDebugMode) {
        // A test level lasts for one level: the first call after goto marks it as reached, the
        // second clears its name so that the list applies again.
        if (isAtTestLevel)
            ClearTestLevel();
        else if (!testLevelName.empty())
            isAtTestLevel = true;
        // With three levels left, position 2 is the last and wraps to 0. The set is cleared before
        // UpdateLevelList, which would otherwise leave the completed levels out of the new
        // levelIndices.
        if (levelIndexPos >= IndexCount() - 1) {
            levelIndexPos = 0;
            savedLevelHashes.clear();
            SaveData();
            UpdateLevelList();
            return true;
        }
    }
    if (levelIndexPos >= IndexCount()) return false;
    const int p = levelIndexPos;
    levelIndexPos = p + 1;
    // Position -1, as left by prev or reset, is no level, so nothing is recorded for it.
    // levelIndices is not rebuilt here, which keeps the remaining positions valid.
    if (p >= 0 && levelHashList) {
        savedLevelHashes.insert(
            (*levelHashList)[static_cast<std::size_t>(levelIndices[static_cast<std::size_t>(p)])]);
        SaveData();
    }
    // Both checks read Progress, so they follow the increment: 3 levels completed earlier and a
    // new position of 2 make 5, the default RatingMinLevel.
    CheckShowRating();
    RegisterPN();
    return levelIndexPos < IndexCount();
}

// The flag is stored before the push, so the view is requested once over all runs, and the chance
// is used up even without a view manager.
void GameApplication::CheckShowRating() {
    if (hasShowRatingGame || Progress() < RatingMinLevel) return;
    hasShowRatingGame = true;
    OfflineData::SetBool(HAS_SHOW_RATE, true);
    if (UIManager* ui = UIManager::Instance())
        ui->PushView(RATE_VIEW, UILayer::OVERLAY);
    else
        Logger::Error("No view manager to open the rating view", Logger::TAG);
}

// Unlike the rating flag, hasRegisteredPN is not stored, so a later run can raise the event again.
void GameApplication::RegisterPN() {
    if (hasRegisteredPN || Progress() < PushNotificationMinLevel) return;
    hasRegisteredPN = true;
    if (InitPushMessagingEvent) InitPushMessagingEvent->Raise();
}

// isShowBanner stays false until the ad service is initialized, so a call that comes too early
// doesn't block a later one.
void GameApplication::ShowBanner() {
    Zandor::AdMediation* ads = Zandor::AdMediation::Instance();
    if (isShowBanner || !ads || !ads->IsInitialized()) return;
    isShowBanner = true;
    ads->ShowBanner();
}

void GameApplication::HideBanner() {
    if (!isShowBanner) return;
    isShowBanner = false;
    if (Zandor::AdMediation* ads = Zandor::AdMediation::Instance()) ads->HideBanner();
}

void GameApplication::SetCurrentGame(BaseGame::BaseGame* game) {
    if (currentGame.Get() != game) currentGame = engine::Ref<BaseGame::BaseGame>(game);
}

void GameApplication::ClearTestLevel() {
    isAtTestLevel = false;
    testLevelName.clear();
    testLevelNumber = -1;
}

// A repeated call returns at once, so there is one terminal and each command is registered once.
void GameApplication::EnableDebugMode() {
    if (isDebugMode) return;
    isDebugMode = true;
    if (Zandor::AdMediation* ads = Zandor::AdMediation::Instance()) ads->TurnOffAds();
    ClearTestLevel();
    engine::GameObject* object = world().CreateObject("Terminal", &transform());
    terminal = engine::Ref<engine::DebugConsole>(object->AddComponent<engine::DebugConsole>());
    using Args = const std::vector<std::string>&;
    // The casts pick the overload that takes the argument list, since SetResolution and
    // ResetResolution each have a second one.
    const struct {
        const char* name;
        int minArgs, maxArgs;
        const char* help;
        void (GameApplication::*run)(Args);
    } commands[] = {
        {"goto", 1, 2, "Go to level", &GameApplication::GoToLevel},
        {"next", 0, 0, "Go to next level", &GameApplication::ForceNextLevel},
        {"prev", 0, 0, "Go to previous level", &GameApplication::ForcePrevLevel},
        {"reset", 0, 0, "Reset game", &GameApplication::ResetGame},
        {"clear_save", 0, 0, "Clear save", &GameApplication::ClearSave},
        {"whoami", 0, 0, "Get current level's name", &GameApplication::WhoAmI},
        {"set_res", 2, 2, "Set resolution",
         static_cast<void (GameApplication::*)(Args)>(&GameApplication::SetResolution)},
        {"reset_res", 0, 0, "Reset resolution",
         static_cast<void (GameApplication::*)(Args)>(&GameApplication::ResetResolution)},
        {"hide_hud", 0, 0, "Hide HUD", &GameApplication::HideHUD},
        {"show_hud", 0, 0, "Show HUD", &GameApplication::ShowHUD},
    };
    for (const auto& c : commands) {
        // Copied because the table is gone once this method returns, while the callback stays with
        // the terminal.
        auto run = c.run;
        terminal->RegisterCommand(
            c.name, [this, run](Args args) { (this->*run)(args); }, c.minArgs, c.maxArgs, c.help);
    }
    EnableDebugButton();
}

// Reaches only a game view that is active at the time of the call; otherwise nothing happens.
void GameApplication::EnableDebugButton() {
    if (UIManager* ui = UIManager::Instance())
        if (GameView* view = ui->GetActiveView<GameView>(UILayer::FOREGROUND)) view->ShowDebugButton();
}

void GameApplication::EnableHUD(bool value) {
    if (UIManager* ui = UIManager::Instance())
        if (GameView* view = ui->GetActiveView<GameView>(UILayer::FOREGROUND)) view->EnableHUD(value);
}

void GameApplication::GoToLevel(const std::vector<std::string>& args) {
    if (args.empty()) return;
    // Lowered so that a goto given during a test level leads to the new one; left true, the next
    // NextLevel would clear the name.
    isAtTestLevel = false;
    testLevelName = args[0];
    testLevelNumber = -1;
    if (args.size() > 1) {
        try {
            // Text or a number too big for int throws and leaves -1, so GetLevelNumber picks a
            // number. Leading digits are enough: 12abc is read as 12.
            testLevelNumber = std::stoi(args[1]);
        } catch (const std::exception&) {
            Logger::Warning("goto: " + args[1] + " is not a level number", Logger::TAG);
        }
    }
    if (BaseGame::BaseGame* game = GetCurrentGame()) game->SetWin();
}

void GameApplication::ForceNextLevel(const std::vector<std::string>&) {
    // Refuses on the last uncompleted level, where NextLevel in debug mode would wrap and clear
    // the progress.
    if (levelIndexPos < IndexCount() - 1)
        if (BaseGame::BaseGame* game = GetCurrentGame()) game->SetWin();
}

void GameApplication::ForcePrevLevel(const std::vector<std::string>&) {
    if (levelIndexPos <= 0) return;
    // Two steps back, since NextLevel adds one: 3 becomes 1 and then 2. From 1 it becomes -1, and
    // NextLevel then goes to 0.
    levelIndexPos -= 2;
    if (BaseGame::BaseGame* game = GetCurrentGame()) game->SetWin();
}

void GameApplication::ResetGame(const std::vector<std::string>&) {
    ClearTestLevel();
    if (BaseGame::BaseGame* game = GetCurrentGame()) game->SetWin();
    // One before the first level, so the next NextLevel lands on 0 and records no completion in
    // the emptied set.
    levelIndexPos = -1;
    savedLevelHashes.clear();
    SaveData();
    UpdateLevelList();
}

void GameApplication::ClearSave(const std::vector<std::string>&) {
    // The list index of the current level is its position once nothing counts as completed.
    if (levelIndexPos >= 0 && levelIndexPos < IndexCount())
        levelIndexPos = levelIndices[static_cast<std::size_t>(levelIndexPos)];
    savedLevelHashes.clear();
    SaveData();
    UpdateLevelList();
}

void GameApplication::WhoAmI(const std::vector<std::string>&) {
    if (terminal) terminal->Print(GetLevelName());
}

void GameApplication::SetResolution(const std::vector<std::string>& args) {
    if (args.size() < 2) return;
    // The size is read before the first change and then kept, because a later read could give the
    // altered one. A negative ratio means it has not been recorded.
    if (originalScreenRatio < 0) {
        originalScreenWidth = engine::Screen::width();
        originalScreenHeight = engine::Screen::height();
        originalScreenRatio = originalScreenHeight > 0 ? static_cast<float>(originalScreenWidth) /
                                                             static_cast<float>(originalScreenHeight)
                                                       : -1;
    }
    float w = 0, h = 0;
    try {
        w = std::stof(args[0]);
        h = std::stof(args[1]);
    } catch (const std::exception&) {
        if (terminal) terminal->Write(engine::DebugConsole::EntryType::Error, "set_res takes two numbers");
        return;
    }
    // Written as !(w > 0) so that NaN, which stof accepts, is refused too; isfinite catches a
    // quotient that overflows.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w / h)) {
        if (terminal)
            terminal->Write(engine::DebugConsole::EntryType::Error, "set_res takes two positive numbers");
        return;
    }
    // Only the shape counts: 16 9 and 1920 1080 both give about 1.778. A ratio within 0.0001 of
    // the original brings back the original size, if a debug ratio is in force.
    const float r = w / h;
    if (std::abs(r - originalScreenRatio) > 1e-4f) {
        SetResolution(r);
    } else if (debugScreenRatio > 0) {
        debugScreenRatio = -1;
        engine::Screen::SetResolution(originalScreenWidth, originalScreenHeight);
    }
}

void GameApplication::SetResolution(float targetRatio) {
    debugScreenRatio = targetRatio;
    if (originalScreenHeight <= 0 || originalScreenWidth <= 0) return;
    if (targetRatio < originalScreenRatio)
        engine::Screen::SetResolution(
            static_cast<int>(std::lround(static_cast<float>(originalScreenHeight) * targetRatio)),
            originalScreenHeight);
    else
        engine::Screen::SetResolution(
            originalScreenWidth,
            static_cast<int>(std::lround(static_cast<float>(originalScreenWidth) / targetRatio)));
}

void GameApplication::ResetResolution(const std::vector<std::string>&) {
    // Without a recorded size there is nothing to go back to.
    if (originalScreenRatio < 0) return;
    ResetResolution();
}

void GameApplication::ResetResolution() {
    debugScreenRatio = -1;
    if (originalScreenWidth > 0 && originalScreenHeight > 0)
        engine::Screen::SetResolution(originalScreenWidth, originalScreenHeight);
}

}  // namespace BoltfallGame
