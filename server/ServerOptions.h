#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace BoltfallServer {

// Everything the server is started with. The access token has no default: a server without one
// refuses to start, so no token is ever built into the program.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;     // 0: any free port (the chosen one is printed on start)
    std::string dbPath;  // empty: DefaultDatabasePath()
    std::string token;
    std::string configFile;     // the game configuration served to the clients
    std::string campaignsFile;  // the cross-promotion campaigns and their pictures
    // Paths of the two calls whose paths are game settings on the client side.
    std::string trackingPath = "tracking/event";
    std::string configPath = "rc/config";
    std::string storeBuild = "0";  // the store's newest build number, answered on "rc/build"
    std::string publicUrl;         // base address written into answers; empty: http://host:port/
    std::size_t maxBodyBytes = 64 * 1024;
    int threads = 16;      // each open keep-alive connection holds one while it lasts
    bool verbose = false;  // one log line per request
};

enum class ParseResult { Run, Help, Bad };

// Reads the command line (and BOLTFALL_SERVER_TOKEN for the token when --token is not given).
// On Bad, *error says why.
ParseResult ParseOptions(const std::vector<std::string>& args, ServerOptions& out, std::string* error);

std::string UsageText();

// $XDG_DATA_HOME/boltfall-server/server.db, else ~/.local/share/boltfall-server/server.db.
std::string DefaultDatabasePath();

}  // namespace BoltfallServer
