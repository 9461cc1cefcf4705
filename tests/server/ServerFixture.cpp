/*
 * Runs a real server for each test and talks to it over HTTP. Start creates the server, binds it,
 * runs it on its own thread and then connects a client to the port it got; TearDown undoes this in
 * the opposite direction and is also how a restart begins. The request helpers build on that
 * client, and the JSON helpers record a test failure and return an empty value when the answer is
 * missing. Log lines are caught from several threads and are therefore guarded by a mutex.
 */
#include "tests/server/ServerFixture.h"

namespace BoltfallServer::test {

std::string SamplesDir() {
    return std::string(BOLTFALL_SOURCE_DIR) + "/server/samples";
}

// The sink captures this, so the object must stay where it is until the destructor puts the
// previous sink back.
LogLines::LogLines() {
    previous_ = SetServerLogSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogLines::~LogLines() {
    SetServerLogSink(std::move(previous_));
}

bool LogLines::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_) {
        if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Returns a copy made under the lock, so the caller can go through it while the server keeps
// logging.
std::vector<std::string> LogLines::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

ServerOptions ServerFixture::DefaultOptions() const {
    ServerOptions o;
    // Port 0 lets the system pick a free one; the client asks the server for the real number after
    // binding.
    o.port = 0;
    o.token = TOKEN;
    o.configFile = SamplesDir() + "/config.json";
    o.campaignsFile = SamplesDir() + "/campaigns/campaigns.json";
    o.dbPath = dir_ / "server.db";
    o.threads = 4;
    return o;
}

void ServerFixture::SetUp() {
    Start(DefaultOptions());
}

void ServerFixture::Start(ServerOptions options) {
    // Does nothing on the first start. On a restart it ends the old server, while the database in
    // dir_ stays and can be opened again.
    TearDown();
    std::string error;
    server_ = ServiceServer::Create(options, error);
    ASSERT_TRUE(server_) << error;
    // Binding comes before the thread and the client, because only then is the port known.
    ASSERT_GT(server_->Bind(error), 0) << error;
    thread_ = std::thread([this] { server_->Run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    client_->set_connection_timeout(10);
    client_->set_read_timeout(30);
}

void ServerFixture::TearDown() {
    // Stop has to come first, as it makes Run return; without it the join would wait forever. The
    // server is destroyed only after its thread has ended. Each step checks its state or is
    // harmless when repeated, so a start that failed halfway can be cleaned up too.
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
    client_.reset();
    server_.reset();
}

httplib::Result ServerFixture::Post(const std::string& path, const std::string& body,
                                    const std::string& token, const std::string& contentType) {
    httplib::Headers headers;
    // An empty token leaves the header out altogether, which lets tests send a request without
    // one.
    if (!token.empty()) headers.emplace("Zandor-Token", token);
    return client_->Post(("/" + path).c_str(), headers, body, contentType.c_str());
}

httplib::Result ServerFixture::Get(const std::string& pathAndQuery, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Zandor-Token", token);
    return client_->Get(("/" + pathAndQuery).c_str(), headers);
}

Json ServerFixture::PostOk(const std::string& path, const Json& body) {
    auto res = Post(path, body.dump());
    if (!res) {
        ADD_FAILURE() << path << ": no answer";
        return {};
    }
    EXPECT_EQ(res->status, 200) << path << ": " << res->body;
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing.
    return Json::parse(res->body, nullptr, false);
}

Json ServerFixture::AdminEvents(const std::string& zdUid) {
    auto res = Get("admin/events?zdUid=" + UrlEncode(zdUid), TOKEN);
    if (!res || res->status != 200) {
        ADD_FAILURE() << "admin/events failed";
        return Json::array();
    }
    return Json::parse(res->body);
}

Json ServerFixture::Summary() {
    auto res = Get("admin/summary", TOKEN);
    if (!res || res->status != 200) {
        ADD_FAILURE() << "admin/summary failed";
        return Json::object();
    }
    return Json::parse(res->body);
}

Json ServerFixture::Event(const std::string& name, std::int64_t timeMs, const std::string& session,
                          const std::string& value, const std::string& level) {
    return Json{{"eventName", name}, {"value", value},        {"timeInMs", timeMs}, {"id", session},
                {"cfgId", "cfg"},    {"appVersion", "1.0-1"}, {"level", level}};
}

Json ServerFixture::Batch(const std::string& zdUid, const std::vector<Json>& events) {
    return Json{{"bundleId", "com.boltfall.game"}, {"country", "DE"},      {"device", "desktop"},
                {"platform", "Android"},           {"zdUid", zdUid},       {"osVersion", "Linux"},
                {"zdSdkVersion", "0.7.9_sub"},     {"subMessages", events}};
}

}  // namespace BoltfallServer::test
