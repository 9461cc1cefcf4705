/*
 * Answers the game's service calls over HTTP: it checks each request, hands its JSON to a reader,
 * records the result in the event store and replies with JSON. Create loads the content, opens the
 * store and installs the routes; Bind then takes the port and fixes baseUrl_, which the handlers
 * read at request time; Run blocks until Stop, which may come from another thread. POST calls
 * share the checks in PostJson, while the GET routes serve files, promotion pings, the dashboard
 * and the admin queries. Handlers run on a pool of worker threads and share the configuration and
 * the catalog, which they only read, and the store.
 */
#include "server/ServiceServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "server/Dashboard.h"
#include "server/ServerLog.h"

namespace BoltfallServer {

namespace {

// Wall-clock milliseconds since the Unix epoch, used as arrival time. The clock can be set back,
// so later requests need not get larger values.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// httplib reads a route as a regular expression, but the configured paths are meant literally.
// Unescaped, the dot in "rc/v1.2" would also match "rc/v1x2"; this returns "rc/v1\.2".
std::string EscapeRegex(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Compares without leaving the position of the first difference in the timing.
bool SameSecret(const std::string& a, const std::string& b) {
    // The loop runs over the longer string and pads the shorter with zeros, so a length difference
    // has to be noted here: "ab" and "ab" plus a zero byte would otherwise compare equal.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// By default dump throws on bytes that are not UTF-8, which would turn an error reply into a 500;
// the replace handler writes U+FFFD in their place.
void ReplyJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    // A reason may quote the client's own bytes, which need not be UTF-8.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void ReplyError(httplib::Response& res, int status, const std::string& reason) {
    ReplyJson(res, status, Json{{"error", reason}});
}

// A short name of a request for the log: "POST /tracking/event".
std::string Describe(const httplib::Request& req) {
    return req.method + " " + req.path;
}

// Compares the media type without regard to case and allows parameters after it.
// "Application/JSON; charset=utf-8" passes, while "application/jsonp" fails because the character
// after the 16 matched ones is neither ';' nor a space.
bool IsJsonContentType(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    const std::string_view expected = "application/json";
    if (type.size() < expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(type[i])) != expected[i]) return false;
    }
    return type.size() == expected.size() || type[expected.size()] == ';' || type[expected.size()] == ' ';
}

// httplib listens with a backlog of 5, so a burst of clients connecting at once (players after an
// outage, a load test) has its connections dropped and retried a second later. Linux lets a
// listening socket be given a longer backlog by calling listen again.
class ListeningServer : public httplib::Server {
  public:
    // The socket is a protected member of httplib::Server, hence the subclass. Call this only
    // after a successful bind, when the socket exists. The kernel may still cap the length at its
    // own limit.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

// Calls with fixed paths, written without the leading slash, as TrimPath leaves the configured
// ones. A new fixed route in InstallRoutes belongs here too, unless it lies under "config/" or
// "promo/", which Create refuses as prefixes.
const char* const RESERVED_PATHS[] = {"player/auth/v2",
                                      "tracking/impression",
                                      "tracking/xpromo",
                                      "rc/build",
                                      "player/promo/fetch/v2",
                                      "player/push/registration",
                                      "game/proxy",
                                      "dashboard",
                                      "admin/events",
                                      "admin/summary"};

}  // namespace

// Nothing listens yet when this returns; Bind and Run follow. The database is opened after both
// data files have passed, so a mistake in them is reported before the store is touched. On each
// early return the half-built server is destroyed.
std::unique_ptr<ServiceServer> ServiceServer::Create(const ServerOptions& options, std::string& error) {
    for (const std::string* path : {&options.trackingPath, &options.configPath}) {
        for (const char* reserved : RESERVED_PATHS) {
            if (*path == reserved) {
                error = "the path " + *path + " is already a call of its own";
                return nullptr;
            }
        }
        // rfind with position 0 can match only at the start, which makes it a prefix test:
        // "config/x" is refused but "rc/config" is not.
        if (path->rfind("config/", 0) == 0 || path->rfind("promo/", 0) == 0) {
            error = "the path " + *path + " lies among the served files";
            return nullptr;
        }
    }
    std::unique_ptr<ServiceServer> s(new ServiceServer());
    s->options_ = options;
    if (s->options_.dbPath.empty()) s->options_.dbPath = DefaultDatabasePath();
    s->config_ = ServedConfig::Load(options.configFile, error);
    if (!s->config_) return nullptr;
    s->catalog_ = CampaignCatalog::Load(options.campaignsFile, error);
    if (!s->catalog_) return nullptr;
    s->store_ = EventStore::Open(s->options_.dbPath, error);
    if (!s->store_) return nullptr;
    s->http_ = std::make_unique<ListeningServer>();
    // Needs http_ for registering and options_ for the two configurable paths, so it comes last.
    s->InstallRoutes();
    return s;
}

// Also runs for a server that Create gave up on, where http_ may still be null. Stop touches http_
// only while Run is active, so that case ends at once.
ServiceServer::~ServiceServer() {
    Stop();
}

// Returns the port in use, or -1 with error filled. Call it once, before Run.
int ServiceServer::Bind(std::string& error) {
    auto& http = *http_;
    const std::size_t threads = static_cast<std::size_t>(options_.threads);
    // httplib calls this factory when it starts listening and takes ownership of the pool. The
    // count is captured by value because the lambda outlives this function.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(options_.maxBodyBytes);
    http.set_keep_alive_max_count(1000);
    // Idle keep-alive connections hold a worker; a short time-out frees them (and lets Stop end
    // promptly).
    http.set_keep_alive_timeout(2);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_tcp_nodelay(true);
    // bind_to_any_port returns the port the system chose, whereas bind_to_port only says whether
    // it worked, so the second branch supplies the number itself. Both give -1 on failure.
    port_ = options_.port == 0 ? http.bind_to_any_port(options_.host)
                               : (http.bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ < 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return -1;
    }
    static_cast<ListeningServer&>(http).WidenBacklog();
    if (!options_.publicUrl.empty()) {
        baseUrl_ = options_.publicUrl;
    } else {
        const std::string host = options_.host == "0.0.0.0" ? "127.0.0.1" : options_.host;
        baseUrl_ = "http://" + host + ":" + std::to_string(port_) + "/";
    }
    return port_;
}

bool ServiceServer::Run() {
    {
        std::lock_guard lock(runMutex_);
        // A Stop that came before Run counts as a clean end and returns true; a server that was
        // never bound returns false. Testing the flag and setting running_ under one lock means
        // that Stop either is noticed here or finds running_ set.
        if (stopRequested_ || port_ < 0) return stopRequested_;
        running_ = true;
    }
    const bool ok = http_->listen_after_bind();
    {
        std::lock_guard lock(runMutex_);
        running_ = false;
    }
    runChanged_.notify_all();
    // Ending because of Stop is a success whatever the listener returned.
    return ok || stopRequested_;
}

// Returns only after Run has left its listener, so it must not be called from a request handler,
// whose worker the listener waits for. The request is permanent: a later Run returns at once.
void ServiceServer::Stop() {
    std::unique_lock lock(runMutex_);
    stopRequested_ = true;
    // The listener may not be accepting yet when Run has just begun; repeat until it has ended.
    while (running_) {
        http_->stop();
        // Waiting releases the lock, which Run needs in order to clear running_. The 20 ms limit
        // makes the loop call stop again if the first call came before the listener was up.
        runChanged_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

bool ServiceServer::Authorised(const httplib::Request& req) const {
    // The header must be present; get_header_value alone would give an empty string for a missing
    // one.
    return req.has_header("Zandor-Token") && SameSecret(req.get_header_value("Zandor-Token"), options_.token);
}

// Registers a POST call whose handler sees only requests that passed the token, size, type and
// parse checks, in that order. The first failure is logged and answered with its own status: 401,
// 413, 415 or 400. handler and limits are captured by value because the route outlives this call.
void ServiceServer::PostJson(const std::string& path, JsonHandler handler) {
    const JsonLimits limits{options_.maxBodyBytes, 8};
    http_->Post("/" + EscapeRegex(path),
                [this, handler, limits](const httplib::Request& req, httplib::Response& res) {
                    auto reject = [&](int status, const std::string& reason) {
                        ServerLog(Describe(req) + ": " + std::to_string(status) + " " + reason);
                        ReplyError(res, status, reason);
                    };
                    if (!Authorised(req)) return reject(401, "missing or wrong Zandor-Token header");
                    if (req.body.size() > options_.maxBodyBytes) return reject(413, "body too large");
                    if (!IsJsonContentType(req)) return reject(415, "Content-Type must be application/json");
                    std::string reason;
                    auto body = ParseJson(req.body, limits, reason);
                    if (!body) return reject(400, reason);
                    handler(*body, res);
                    // Handlers answer 400 for JSON of the wrong shape without logging it
                    // themselves. The reply body already holds the reason, so it is logged here
                    // for all of them.
                    if (res.status == 400) ServerLog(Describe(req) + ": 400 " + res.body);
                });
}

// path has no leading slash and is compared with the names of the content in memory; no file is
// opened, so a request cannot name anything else on disk. An address with the hash of an earlier
// configuration matches nothing and gives false.
bool ServiceServer::ServeOwnFile(const std::string& path, httplib::Response& res) const {
    if (path == config_->FilePath()) {
        res.status = 200;
        res.set_content(config_->Text(), "application/json");
        return true;
    }
    for (const auto& c : catalog_->Campaigns()) {
        if (path == CampaignCatalog::PicturePath(c)) {
            res.status = 200;
            res.set_content(c.picture, "image/png");
            return true;
        }
    }
    return false;
}

// The counterpart of the links built by CampaignCatalog::Answer: httplib decodes the query values
// that UrlEncode encoded. The campaign must be a known one, and zdUid has the same default length
// limit as strings read from JSON.
void ServiceServer::Ping(const std::string& kind, const httplib::Request& req, httplib::Response& res) {
    const std::string campaignId = req.get_param_value("campaignId");
    const std::string zdUid = req.get_param_value("zdUid");
    if (catalog_->Find(campaignId) == nullptr) return ReplyError(res, 404, "unknown campaign");
    if (zdUid.size() > FieldReader::MAX_STRING) return ReplyError(res, 400, "zdUid too long");
    store_->StorePromoPing(kind, campaignId, zdUid, NowMs());
    ReplyJson(res, 200, Json{{"message", "ok"}});
}

void ServiceServer::InstallRoutes() {
    auto& http = *http_;
    // Copied into each handler, because the handlers run long after this function has returned.
    auto bad = [](httplib::Response& res, const std::string& reason) { ReplyError(res, 400, reason); };

    PostJson("player/auth/v2", [this, bad](const Json& body, httplib::Response& res) {
        std::string reason;
        auto info = ReadAuthenInfo(body, reason);
        if (!info) return bad(res, reason);
        store_->RecordAuth(*info, NowMs());
        // The game reads an answer of the single key "zduid" as the user identifier to keep.
        ReplyJson(res, 200, Json{{"zduid", info->zdUid}});
    });

    // Makes one handler per stream name, so the two tracking calls differ only in the label under
    // which StoreBatch files their events.
    auto batch = [this, bad](const std::string& stream) {
        return [this, bad, stream](const Json& body, httplib::Response& res) {
            std::string reason;
            auto message = ReadTrackingMessage(body, reason);
            if (!message) return bad(res, reason);
            const auto r = store_->StoreBatch(stream, *message, NowMs());
            ReplyJson(res, 200, Json{{"batchId", r.batchId}, {"received", r.received}, {"stored", r.stored}});
        };
    };
    PostJson(options_.trackingPath, batch("main"));
    PostJson("tracking/xpromo", batch("xpromo"));

    PostJson("tracking/impression", [this, bad](const Json& body, httplib::Response& res) {
        std::string reason;
        auto impression = ReadImpression(body, reason);
        if (!impression) return bad(res, reason);
        const bool stored = store_->StoreImpression(*impression, NowMs());
        // The status is 200 whether or not the impression was stored; only the "stored" key tells
        // the two apart.
        ReplyJson(res, 200, Json{{"message", "ok"}, {"stored", stored}});
    });

    PostJson(options_.configPath, [this, bad](const Json& body, httplib::Response& res) {
        std::string reason;
        auto request = ReadRemoteConfigRequest(body, reason);
        if (!request) return bad(res, reason);
        // The reply carries the address, not the configuration itself; the client fetches that
        // through the file route below. The address is built per request because baseUrl_ is not
        // yet known when the routes are installed.
        const std::string address = baseUrl_ + config_->FilePath();
        store_->RecordConfigRequest(*request, address, NowMs());
        ReplyJson(res, 200, Json{{"message", address}});
    });

    PostJson("rc/build", [this, bad](const Json& body, httplib::Response& res) {
        std::string reason;
        // The body is only validated; the answer does not depend on it. storeBuild is a string, so
        // the reply holds "0" rather than the number 0.
        if (!ReadVersionData(body, reason)) return bad(res, reason);
        ReplyJson(res, 200, Json{{"message", options_.storeBuild}});
    });

    PostJson("player/promo/fetch/v2", [this, bad](const Json& body, httplib::Response& res) {
        std::string reason;
        auto request = ReadCrossPromoRequest(body, reason);
        if (!request) return bad(res, reason);
        ReplyJson(res, 200, catalog_->Answer(baseUrl_, request->zdUid));
    });

    PostJson("player/push/registration", [this, bad](const Json& body, httplib::Response& res) {
        std::string reason;
        auto params = ReadPushRegister(body, reason);
        if (!params) return bad(res, reason);
        const bool isNew = store_->StorePushRegistration(*params, NowMs());
        ReplyJson(res, 200, Json{{"message", "ok"}, {"new", isNew}});
    });

    // The pattern allows one path segment after the folder and only narrows what gets through;
    // ServeOwnFile then decides by exact name. substr(1) drops the leading slash, which the stored
    // paths lack.
    http.Get(R"(/(config/[^/]+\.json|promo/images/[^/]+\.png))",
             [this](const httplib::Request& req, httplib::Response& res) {
                 if (!ServeOwnFile(req.path.substr(1), res)) ReplyError(res, 404, "no such file");
             });
    http.Get("/promo/impression",
             [this](const httplib::Request& req, httplib::Response& res) { Ping("impression", req, res); });
    http.Get("/promo/click",
             [this](const httplib::Request& req, httplib::Response& res) { Ping("click", req, res); });

    // The game retries an unreachable configuration file through the proxy. Relaying any
    // address would let anyone use this server to reach other hosts, so it relays only the
    // addresses of its own files.
    http.Get("/game/proxy", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string link = req.get_param_value("link");
        if (link.rfind(baseUrl_, 0) != 0 || !ServeOwnFile(link.substr(baseUrl_.size()), res)) {
            ServerLog("GET /game/proxy: 403 not one of this server's files");
            ReplyError(res, 403, "the proxy relays only this server's own files");
        }
    });

    http.Get("/dashboard", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(RenderDashboard(CollectDashboard(*store_, config_->CfgId())),
                        "text/html; charset=utf-8");
    });
    http.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/dashboard"); });

    // For tests and tools: what the store holds, behind the same token as the calls.
    http.Get("/admin/events", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Authorised(req)) return ReplyError(res, 401, "missing or wrong Zandor-Token header");
        int limit = 10000;
        if (req.has_param("limit")) {
            try {
                // stoi throws for text without a number and for one too large for int; both become
                // a 400 here instead of reaching the exception handler as a 500.
                limit = std::stoi(req.get_param_value("limit"));
            } catch (const std::exception&) {
                return ReplyError(res, 400, "limit must be a number");
            }
            if (limit < 1 || limit > 100000) return ReplyError(res, 400, "limit must be from 1 to 100000");
        }
        Json out = Json::array();
        // A missing zdUid or stream parameter arrives at Events as an empty string.
        for (const auto& e :
             store_->Events(req.get_param_value("zdUid"), req.get_param_value("stream"), limit)) {
            out.push_back(Json{{"row", e.rowId},
                               {"batchId", e.batchId},
                               {"arrivalMs", e.arrivalMs},
                               {"stream", e.stream},
                               {"zdUid", e.zdUid},
                               {"eventName", e.event.eventName},
                               {"value", e.event.value.value_or("")},
                               {"timeInMs", e.event.timeInMs},
                               {"id", e.event.id},
                               {"cfgId", e.event.cfgId},
                               {"appVersion", e.event.appVersion},
                               {"level", e.event.level.value_or("")}});
        }
        ReplyJson(res, 200, out);
    });
    http.Get("/admin/summary", [this](const httplib::Request& req, httplib::Response& res) {
        if (!Authorised(req)) return ReplyError(res, 401, "missing or wrong Zandor-Token header");
        const auto t = store_->Summary();
        ReplyJson(res, 200,
                  Json{{"players", t.players},
                       {"authRequests", t.authRequests},
                       {"batches", t.batches},
                       {"events", t.events},
                       {"duplicateEvents", t.duplicateEvents},
                       {"xpromoEvents", t.xpromoEvents},
                       {"adImpressions", t.adImpressions},
                       {"promoImpressions", t.promoImpressions},
                       {"promoClicks", t.promoClicks},
                       {"pushRegistrations", t.pushRegistrations},
                       {"pushRequests", t.pushRequests},
                       {"configRequests", t.configRequests}});
    });

    // Answers httplib makes itself (unknown path 404, oversized body 413) get a JSON reason too.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
            // httplib also calls this for error replies made by the handlers above. Those already
            // have a body and have had their chance to be logged, so they are left alone;
            // otherwise a 401 would lose its reason to "request refused".
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const std::string reason = res.status == 413   ? "body too large"
                                       : res.status == 404 ? "no such call"
                                                           : "request refused";
            ServerLog(Describe(req) + ": " + std::to_string(res.status) + " " + reason);
            ReplyError(res, res.status, reason);
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            // An exception_ptr can be examined only by rethrowing it. The detail goes to the log
            // while the client gets just "internal error"; something thrown that is not a
            // std::exception keeps the text set here.
            std::string what = "unknown error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            ServerLog(Describe(req) + ": 500 " + what);
            ReplyError(res, 500, "internal error");
        });
    // Runs after each response, so a refused request gets this line in addition to the one with
    // its reason.
    if (options_.verbose) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            ServerLog(Describe(req) + " -> " + std::to_string(res.status));
        });
    }
}

}  // namespace BoltfallServer
