// Every test process gets a persistent data folder of its own, so that tests running side by side
// never read each other's preferences or record files, and a developer's real saved game is never
// touched. Child processes started by a test inherit the folder of their parent (the marker
// variable says it is already set up); only the process that made it removes it.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct IsolatedDataHome {
    std::string made;
    pid_t owner = 0;

    IsolatedDataHome() {
        if (std::getenv("BOLTFALL_TEST_DATA_HOME")) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "boltfall-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        made = pattern;
        owner = getpid();
        setenv("XDG_DATA_HOME", made.c_str(), 1);
        setenv("BOLTFALL_TEST_DATA_HOME", made.c_str(), 1);
    }

    ~IsolatedDataHome() {
        if (made.empty() || getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
};

const IsolatedDataHome dataHome;

}  // namespace
