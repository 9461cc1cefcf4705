/*
 * Checks where Paths puts its data folder, which packaged names it accepts and how it converts
 * between paths and file URLs. Most tests run a table of cases through one function. The data and
 * assets folders are settings shared by the whole process, so a test that overrides one puts it
 * back with an empty string at its end, and environment variables are swapped through ScopedEnv.
 */
#include "engine/storage/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/storage/TempDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Sets an environment variable for the scope and restores the previous value.
class ScopedEnv {
  public:
    // The old value is copied before the variable is changed, since the pointer from getenv may
    // not survive setenv. A null value removes the variable, which differs from setting it to "".
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name has to outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, DefaultDataFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/boltfall"},
        {nullptr, "/home/ann", "/home/ann/.local/share/boltfall"},
        {"", "/home/ann", "/home/ann/.local/share/boltfall"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/boltfall"},  // relative values are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Paths::DefaultPersistentDataPath(), c.expected);
    }
}

TEST(Paths, DataFolderOverrideIsCreatedOnDemand) {
    TempDir dir;
    const fs::path wanted = dir.path() / "a" / "b";
    // Setting the folder creates nothing; the first PersistentDataPath call makes both missing
    // levels, and the trailing slash is gone from its result.
    Paths::SetPersistentDataPath(wanted.string() + "/");
    EXPECT_FALSE(fs::exists(wanted));
    EXPECT_EQ(Paths::PersistentDataPath(), wanted.string());
    EXPECT_TRUE(fs::is_directory(wanted));
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), Paths::DefaultPersistentDataPath());
}

TEST(Paths, PackagedNamesStayInsideThePackagedFolder) {
    TempDir dir;
    fs::create_directories(dir.path() / "Packaged" / "Config");
    std::ofstream(dir.path() / "secret.txt") << "x";
    // The link lies inside the packaged folder but its target does not, so a check on the text of
    // the name alone would let it through.
    fs::create_symlink(dir.path() / "secret.txt", dir.path() / "Packaged" / "link.txt");
    Paths::SetAssetsPath(dir.path().string());
    const std::string packaged = (dir.path() / "Packaged").string();
    EXPECT_EQ(Paths::PackagedAssetsPath(), packaged);

    struct Case {
        const char* name;
        bool accepted;
    };
    // Accepted names need not exist: neither data.bin nor en.txt is created here. "Config/.."
    // never leaves the folder, yet it is refused because it names the folder itself.
    const Case cases[] = {
        {"Config/data.bin", true},   {"Localizations/en.txt", true},
        {"./Config/data.bin", true}, {"", false},
        {"../secret.txt", false},    {"Config/../../secret.txt", false},
        {"Config/..", false},        {"/etc/passwd", false},
        {"link.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string resolved = Paths::ResolvePackaged(c.name, &error);
        EXPECT_EQ(!resolved.empty(), c.accepted) << resolved;
        EXPECT_EQ(error.empty(), c.accepted) << error;
        if (c.accepted) {
            // The slash belongs to the prefix; without it a sibling folder whose name merely
            // begins with Packaged would match too.
            EXPECT_EQ(resolved.rfind(packaged + "/", 0), 0u) << resolved;
        }
    }
    EXPECT_EQ(Paths::PackagedAssetUrl("Config/data.bin"), "file://" + packaged + "/Config/data.bin");
    Paths::SetAssetsPath("");
}

TEST(Paths, FileUrlsRoundTripAndRejectForeignForms) {
    const std::string odd = "/tmp/a b/100%/#x?y/ünï";
    const std::string url = Paths::FileUrlFromPath(odd);
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('#'), std::string::npos);
    EXPECT_EQ(Paths::PathFromFileUrl(url), odd);

    struct Case {
        const char* url;
        const char* path;  // "" = rejected
    };
    // The scheme ignores case and localhost counts as no host. A foreign host, an encoded NUL, an
    // escape cut short as in %4, and a URL without a path all give an empty string.
    const Case cases[] = {
        {"file:///etc/hosts", "/etc/hosts"},
        {"FILE://localhost/etc/hosts", "/etc/hosts"},
        {"file:///a%2Fb", "/a/b"},
        {"file:///a?query#frag", "/a"},
        {"file://example.com/etc/hosts", ""},
        {"file:///a%00b", ""},
        {"file:///a%4", ""},
        {"file://", ""},
        {"http://127.0.0.1/x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::PathFromFileUrl(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace engine
