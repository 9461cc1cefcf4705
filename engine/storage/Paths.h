#pragma once

#include <string>
#include <string_view>

namespace engine {

// The two folders the game reads and writes outside its own scene data:
//  - the persistent data folder: writable, survives runs and updates (preferences, record files,
//    downloaded pictures). $XDG_DATA_HOME/boltfall, else ~/.local/share/boltfall, unless the app
//    sets another one (--data-dir). Created the first time it is asked for.
//  - the packaged assets folder: read-only data shipped with the game, "<assets>/Packaged". Game
//    code reads it through web requests on file addresses (see PackagedAssetUrl), because on other
//    targets it may live inside the application package.
// The setters and getters are safe to call from any thread, except that the assets fallback to the
// current world's folder belongs to the main thread.
class Paths {
  public:
    // The persistent data folder, created on demand. Empty (error logged) when it cannot be
    // created; callers then fail their own file operations visibly.
    static std::string PersistentDataPath();
    // Overrides the persistent data folder; an empty string restores the default.
    static void SetPersistentDataPath(std::string folder);
    // The default, without any override or creation (for messages and tests).
    static std::string DefaultPersistentDataPath();

    // The assets folder the game runs with: the override (--assets), else the current world's
    // assets folder, else "assets" beside the executable (build tree), else
    // "../share/boltfall/assets" relative to it (install tree). Empty when none is found.
    static std::string AssetsPath();
    static void SetAssetsPath(std::string folder);
    // "<assets>/Packaged"; empty when there is no assets folder.
    static std::string PackagedAssetsPath();

    // The full file name of a file of the packaged assets folder named by a relative path
    // ("Config/data.bin"). Empty, with a reason in *error, for absolute paths, empty names and
    // names that climb out of the folder ("../x", "a/../../x").
    static std::string ResolvePackaged(std::string_view relative, std::string* error = nullptr);
    // The same as a file address ("file:///.../Packaged/Config/data.bin"), percent-encoded.
    static std::string PackagedAssetUrl(std::string_view relative, std::string* error = nullptr);

    // Whether `file` lies inside `folder` once both are made absolute and their symbolic links and
    // "." / ".." parts are resolved (the file itself need not exist).
    static bool IsInside(const std::string& file, const std::string& folder);

    // "file://" + percent-encoded absolute path, and back (empty when `url` is not a local file
    // address or carries a host other than "localhost").
    static std::string FileUrlFromPath(const std::string& absolutePath);
    static std::string PathFromFileUrl(std::string_view url);
};

}  // namespace engine
