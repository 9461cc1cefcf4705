// The desktop stand-in of the maker's native plugin: locale, desktop entries, routes, the
// main-thread queue and the sound-mode detector.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/native/AndroidSDK.h"
#include "sdk/native/DesktopActivity.h"
#include "sdk/native/MainThreadQueue.h"
#include "sdk/native/MuteDetector.h"
#include "tests/storage/TempDir.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/WaitFor.h"

using namespace sdk;

using engine::test::NoFiles;

namespace {

// Builds a context whose environment lookup reads only the given map, so the variables of the
// machine running the tests have no say. The map is moved into the lambda, which keeps it alive
// for as long as the context holds the function. A name that is not in the map yields an empty
// string, exactly as a variable set to "" does.
DesktopContext WithEnv(std::map<std::string, std::string> env) {
    DesktopContext c;
    c.environment = [env = std::move(env)](std::string_view name) {
        auto it = env.find(std::string(name));
        return it == env.end() ? std::string() : it->second;
    };
    return c;
}

// Creates the missing parent folders first, because an output stream does not make them. The
// stream is a temporary, so the file is written and closed by the time the function returns.
void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=Game\n";
}

TEST(AndroidSDKTest, CountryIsTheTerritoryOfTheLocale) {
    // The country is what stands between the underscore and the next '.' or '@', in capitals:
    // "pt_br.utf8" gives "BR". It has to be exactly two letters, so the digits of "es_419", the
    // mix in "en_U1" and the three letters of "en_USA" all give an empty string instead of a
    // shortened code.
    const std::pair<const char*, const char*> cases[] = {
        {"de_AT.UTF-8@euro", "AT"},
        {"en_US", "US"},
        {"pt_br.utf8", "BR"},
        {"sr_RS@latin", "RS"},
        {"fr_FR.ISO-8859-1", "FR"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"fr", ""},
        {"", ""},
        {"es_419", ""},
        {"en_U1", ""},
        {"_", ""},
        {"en_USA", ""},
        {"en_GB.UTF-8", "GB"},
    };
    for (auto [locale, country] : cases)
        EXPECT_EQ(AndroidSDK::CountryFromLocale(locale), country) << '"' << locale << '"';
}

TEST(AndroidSDKTest, LocaleVariablesFollowThePosixPrecedence) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* country;
    };
    // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. It
    // decides even when it names no country: with LC_ALL=C and LANG=ko_KR the answer is "", not
    // "KR". An empty LC_ALL is passed over, so the same LANG then gives "KR".
    const Case cases[] = {
        {"nothing set", {}, ""},
        {"LANG only", {{"LANG", "it_IT.UTF-8"}}, "IT"},
        {"LC_MESSAGES over LANG", {{"LANG", "it_IT.UTF-8"}, {"LC_MESSAGES", "nl_BE.UTF-8"}}, "BE"},
        {"LC_ALL over both", {{"LANG", "it_IT"}, {"LC_MESSAGES", "nl_BE"}, {"LC_ALL", "ja_JP.UTF-8"}}, "JP"},
        {"empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "ko_KR"}}, "KR"},
        {"LC_ALL=C wins and names no country", {{"LC_ALL", "C"}, {"LANG", "ko_KR"}}, ""},
        {"LANG=POSIX", {{"LANG", "POSIX"}}, ""},
    };
    AndroidSDK plugin;
    for (const Case& c : cases)
        EXPECT_EQ(plugin.GetCountryCode(WithEnv(c.env)), c.country) << c.name;
    // No advertising identifier is made up on the desktop: the answer is empty even in an
    // environment that does name a country.
    EXPECT_EQ(plugin.GetAdvertisingId(WithEnv({{"LANG", "en_US"}})), "");
}

TEST(DesktopPackageManagerTest, InstalledMeansADesktopEntryInAnXdgApplicationsFolder) {
    TempDir home, shared, other;
    // The two entries lie in different places on purpose: one under XDG_DATA_HOME, the other under
    // the second folder of XDG_DATA_DIRS. The first folder there, shared, has no applications
    // folder at all, so the search has to carry on past it.
    Touch(home.path() / "applications" / "com.maker.puzzle.desktop");
    Touch(other.path() / "applications" / "org.example.Other_App-2.desktop");
    // A directory with a matching name, so that a check for mere existence would wrongly report
    // "folder" as installed.
    std::filesystem::create_directories(home.path() / "applications" / "folder.desktop");
    const DesktopContext context =
        WithEnv({{"XDG_DATA_HOME", home.path().string()},
                 {"XDG_DATA_DIRS", shared.path().string() + ":" + other.path().string()}});
    const DesktopPackageManager pm(context);
    struct Case {
        const char* id;
        bool installed;
    };
    // Identifiers are given without the file ending. "com.maker.puzzle" finds
    // com.maker.puzzle.desktop, while the identifier that already carries the ending finds
    // nothing.
    const Case cases[] = {
        {"com.maker.puzzle", true},          {"org.example.Other_App-2", true},  // a folder of XDG_DATA_DIRS
        {"com.maker.other", false},          {"folder", false},                  // a directory is no entry
        {"com.maker.puzzle.desktop", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pm.GetLaunchIntentForPackage(c.id).has_value(), c.installed) << c.id;
}

TEST(DesktopPackageManagerTest, IdentifiersThatCouldLeaveTheFolderAreNeverInstalled) {
    TempDir home;
    // Entries that a crafted identifier would reach if it were used as a path as it stands.
    Touch(home.path() / "applications" / "a b.desktop");
    Touch(home.path() / "escape.desktop");
    Touch(home.path() / "applications" / "sub" / "x.desktop");
    const DesktopContext context =
        WithEnv({{"XDG_DATA_HOME", home.path().string()}, {"XDG_DATA_DIRS", "/nonexistent"}});
    const DesktopPackageManager pm(context);
    // Several of these would succeed without the name check: from the applications folder,
    // "../escape" plus the ending leads to the escape.desktop created above, and "sub/x" to
    // sub/x.desktop. The lookup therefore has to refuse the name itself, and is tested apart from
    // IsValidPackageName so that it cannot skip the check. Spaces, semicolons, line breaks, bytes
    // outside ASCII and the empty name are refused too.
    for (const char* id :
         {"a b", "../escape", "sub/x", "", "x;rm -rf", "caf\xc3\xa9", "a\nb", "/etc/passwd"}) {
        EXPECT_FALSE(DesktopPackageManager::IsValidPackageName(id)) << id;
        EXPECT_FALSE(pm.GetLaunchIntentForPackage(id).has_value()) << id;
    }
    // The length limit is inclusive: 255 characters pass and 256 do not.
    EXPECT_FALSE(DesktopPackageManager::IsValidPackageName(std::string(256, 'a')));
    EXPECT_TRUE(DesktopPackageManager::IsValidPackageName(std::string(255, 'a')));
}

TEST(DesktopPackageManagerTest, FoldersFollowTheXdgDefaults) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::vector<std::string> folders;
    };
    // The user's folder comes first, followed by those of XDG_DATA_DIRS in their given order. A
    // trailing slash is absorbed, so "/b/" gives "/b/applications". In the last row "x::/c" splits
    // into "x", "" and "/c", of which only the absolute "/c" remains, and the relative
    // XDG_DATA_HOME falls back to the default below HOME.
    const Case cases[] = {
        {"defaults",
         {{"HOME", "/home/ann"}},
         {"/home/ann/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}},
        {"set",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_DATA_DIRS", "/a:/b/"}},
         {"/data/applications", "/a/applications", "/b/applications"}},
        {"relative entries do not count",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "rel"}, {"XDG_DATA_DIRS", "x::/c"}},
         {"/home/ann/.local/share/applications", "/c/applications"}},
    };
    for (const Case& c : cases) {
        const DesktopContext context = WithEnv(c.env);
        EXPECT_EQ(DesktopPackageManager(context).ApplicationFolders(), c.folders) << c.name;
    }
}

TEST(RouteTest, ConnectedMeansAnActiveDefaultRouteOffTheLoopback) {
    const char* ipv4Header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // An IPv6 address is written as 32 hex digits in the table. All zeros with the prefix length
    // 00 is the default destination.
    const std::string v6Zero(32, '0');
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool connected;
    };
    // The tables are in the format of Linux's /proc/net files. A row counts when its destination
    // is all zeros, the lowest bit of its flags is set (the route is up) and its interface is not
    // lo. Flags 0003 have that bit and 0002 do not, which is the only difference between "default
    // route" and "default route down". Either table is enough by itself, and text that does not
    // parse counts as no route.
    const Case cases[] = {
        {"default route",
         std::string(ipv4Header) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         true},
        {"only the local network",
         std::string(ipv4Header) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", "",
         false},
        {"default route down",
         std::string(ipv4Header) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         false},
        {"default on the loopback",
         std::string(ipv4Header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
        {"IPv6 default route", std::string(ipv4Header),
         v6Zero + " 00 " + v6Zero +
             " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n",
         true},
        {"IPv6 unreachable on lo", "",
         v6Zero + " 00 " + v6Zero + " 00 " + v6Zero + " ffffffff 00000001 00000000 00200200 lo\n", false},
        {"no tables", "", "", false},
        {"garbage", "\x01\x02 nonsense 00000000\n\n\t\t", "zz", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Truncating removes the rows of the previous case. Both streams are temporaries that
        // close at the end of their statement, so the content is in the files before
        // HasDefaultRoute reads them.
        std::ofstream(dir / "route", std::ios::trunc) << c.ipv4;
        std::ofstream(dir / "ipv6_route", std::ios::trunc) << c.ipv6;
        EXPECT_EQ(HasDefaultRoute({dir / "route", dir / "ipv6_route"}), c.connected) << c.name;
    }
    // A table that cannot be opened means not connected, not an error.
    EXPECT_FALSE(HasDefaultRoute({dir / "missing"}));
}

// The boot object of a test scene: records what reached it and where.
class MessageProbe : public engine::Component {
  public:
    std::vector<std::string> received;
    std::thread::id thread;
    int updatesBefore = -1;  // OnUpdate calls when the first message came: 0 = before the frame's hooks
    int updates = 0;
    // Thread and frame position are noted for the first message only, so later messages cannot
    // overwrite what the test wants to know about the first delivery.
    void OnSoundModeChanged(const std::string& mode) {
        if (received.empty()) {
            thread = std::this_thread::get_id();
            updatesBefore = updates;
        }
        received.push_back(mode);
    }
    void OnUpdate() override { ++updates; }
};
ENGINE_REGISTER_COMPONENT(MessageProbe, "NativeMessageProbe");
// Messages name their method as text, so the method is registered under the same name that the
// tests pass to SendMessage.
ENGINE_REGISTER_METHOD(MessageProbe, OnSoundModeChanged);

// The order of the members matters: the activity and the boot object are both initialised from
// world, so it has to be declared before them. Log echo is off during a test and switched on again
// afterwards, because the setting is shared by the whole process.
class MainThreadQueueTest : public testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    engine::World world{NoFiles()};
    DesktopActivity activity{world, DesktopContext{}};
    MessageProbe* boot = world.CreateObject(kBootObjectName)->AddComponent<MessageProbe>();
};

TEST_F(MainThreadQueueTest, MessageFromAnotherThreadArrivesOnTheMainThreadBetweenFrames) {
    world.Step();
    const int updatesAtPost = boot->updates;
    std::thread sender(
        [q = activity.queue()] { q->SendMessage(kBootObjectName, "OnSoundModeChanged", "silent"); });
    // The sender may post at any moment, so frames are stepped on this thread until the message
    // turns up instead of expecting it in a fixed frame.
    ASSERT_TRUE(engine::test::StepUntil(world, [&] { return !boot->received.empty(); }));
    sender.join();
    EXPECT_EQ(boot->received, std::vector<std::string>{"silent"});
    EXPECT_EQ(boot->thread, std::this_thread::get_id());
    // At least, not equal: StepUntil may have run some frames before the sender got to post. The
    // initial -1 would fail this check.
    EXPECT_GE(boot->updatesBefore, updatesAtPost) << "delivered at the start of a frame, outside any hook";
}

TEST_F(MainThreadQueueTest, ManyThreadsKeepEachOnesOrder) {
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([t, q = activity.queue()] {
            for (int i = 0; i < 50; ++i)
                q->SendMessage(kBootObjectName, "OnSoundModeChanged",
                               std::to_string(t) + ":" + std::to_string(i));
        });
    // Joining first puts all 4 x 50 messages in the queue, so a single step has to deliver the
    // full 200.
    for (auto& s : senders)
        s.join();
    world.Step();
    ASSERT_EQ(boot->received.size(), 200u);
    // Holds the number expected next from each thread, starting at 0 for a new key. A message
    // "2:17" is right only if thread 2 has already delivered 0 to 16. How the threads interleave
    // is left open.
    std::map<int, int> next;
    for (const auto& m : boot->received) {
        const int t = std::stoi(m.substr(0, m.find(':')));
        EXPECT_EQ(std::stoi(m.substr(m.find(':') + 1)), next[t]++) << m;
    }
}

TEST_F(MainThreadQueueTest, UndeliverableMessagesAreDroppedWithAWarning) {
    engine::LogCapture log;
    activity.queue()->SendMessage("Nobody", "OnSoundModeChanged", "x");
    activity.queue()->SendMessage(kBootObjectName, "OnNoSuchMessage", "x");
    world.Step();
    // One warning for the unknown object and one for the unknown method. They are counted after
    // the step, once both messages have had their turn.
    EXPECT_EQ(log.Warnings(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("'Nobody'"));
    EXPECT_TRUE(boot->received.empty());
}

TEST_F(MainThreadQueueTest, AFloodIsCappedAndReportedOnce) {
    engine::LogCapture log;
    std::size_t accepted = 0;
    // Nothing is stepped in this loop, so the queue only fills. The last ten calls must return
    // false, and these ten refusals together log one error.
    for (std::size_t i = 0; i < MainThreadQueue::kMaxPending + 10; ++i)
        accepted += activity.queue()->SendMessage(kBootObjectName, "OnSoundModeChanged", "m") ? 1 : 0;
    EXPECT_EQ(accepted, MainThreadQueue::kMaxPending);
    EXPECT_EQ(log.Errors(), 1);
    world.Step();
    EXPECT_EQ(boot->received.size(), MainThreadQueue::kMaxPending);
    // The step emptied the queue, so there is room again and reaching the cap has not shut it for
    // good.
    EXPECT_TRUE(activity.queue()->SendMessage(kBootObjectName, "OnSoundModeChanged", "after"));
}

// A task queued while the queue is being worked off has to wait. Otherwise a task that posts
// itself again would keep a single frame running forever.
TEST_F(MainThreadQueueTest, TaskPostedByATaskWaitsForTheNextFrame) {
    int ran = 0;
    activity.RunOnUiThread([&] {
        ++ran;
        activity.RunOnUiThread([&] { ++ran; });
    });
    world.Step();
    EXPECT_EQ(ran, 1);
    world.Step();
    EXPECT_EQ(ran, 2);
}

TEST_F(MainThreadQueueTest, SoundModeChangesReachTheBootObjectOnlyWhileListening) {
    MuteDetector detector;
    detector.Setup(activity);
    EXPECT_EQ(detector.GetSoundMode(), "normal");
    // The mode is remembered even while nobody listens; only the message is held back.
    detector.ReportSoundModeChange(MuteDetector::SILENT);  // not listening yet
    EXPECT_EQ(detector.GetSoundMode(), "silent");
    detector.StartListeningSoundModeChange();
    // The mode is already silent, so this reports no change and sends nothing although the
    // detector is listening now.
    detector.ReportSoundModeChange(MuteDetector::SILENT);  // no change
    // Reported from another thread, and joined at once so that the message is queued before the
    // step.
    std::thread([&] { detector.ReportSoundModeChange(MuteDetector::VIBRATE); }).join();
    world.Step();
    detector.StopListeningSoundModeChange();
    detector.ReportSoundModeChange(MuteDetector::NORMAL);
    world.Step();
    // Of four reports only one was both a change and made while listening. The last one, made
    // after the stop, still updates the mode to "normal".
    EXPECT_EQ(boot->received, std::vector<std::string>{"vibrate"});
    EXPECT_EQ(detector.GetSoundMode(), "normal");
}

}  // namespace

namespace {

class ConnectionProbe : public engine::Component {
  public:
    std::vector<std::string> answers;
    void OnInternetConnectionResponse(const std::string& connected) { answers.push_back(connected); }
};
ENGINE_REGISTER_COMPONENT(ConnectionProbe, "NativeConnectionProbe");
ENGINE_REGISTER_METHOD(ConnectionProbe, OnInternetConnectionResponse);

TEST(ConnectionWatchTest, TheBootObjectHearsWhenTheConnectionComesAndGoes) {
    TempDir dir;
    // Rewrites the table with the same default route and changes only its flags: 0003 is up, 0002
    // is down.
    auto write = [&](bool up) {
        std::ofstream(dir / "route", std::ios::trunc)
            << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
            << "eth0\t00000000\t0102A8C0\t" << (up ? "0003" : "0002") << "\t0\t0\t100\t00000000\n";
    };
    // The table has to exist before the activity is created, so that the watch starts out
    // connected and the first steps bring no change.
    write(true);
    engine::World world(NoFiles());
    DesktopContext context;
    context.routeTables = {dir / "route"};
    DesktopActivity activity(world, context);
    auto* boot = world.CreateObject(kBootObjectName)->AddComponent<ConnectionProbe>();
    // Frames that surely span one check. The cast rounds down, and the 2 makes up for that with a
    // frame to spare: a period of 1.0 and an interval of 0.3 would give 3 + 2 = 5 frames, or 1.5
    // seconds.
    const int check = static_cast<int>(ConnectionWatch::kCheckSeconds / engine::World::kHeadlessInterval) + 2;

    world.Step(check * 2);
    EXPECT_TRUE(boot->answers.empty()) << "no change, no message";
    write(false);
    world.Step(check);
    activity.context().offline = true;  // stays unreachable: no second message
    world.Step(check);
    // Both causes are lifted before the next check, since either the flag or the missing route
    // would keep the connection down.
    activity.context().offline = false;
    write(true);
    world.Step(check);
    EXPECT_EQ(boot->answers, (std::vector<std::string>{"false", "true"}));
}

}  // namespace
