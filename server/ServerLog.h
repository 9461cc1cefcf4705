#pragma once

#include <functional>
#include <string_view>

namespace BoltfallServer {

// The server's own log: one line per message on stderr ("boltfall-server: ..."), from any thread.
// Request bodies and the access token never go into it; control characters become '?' and a
// message is cut at 1,000 bytes.
void ServerLog(std::string_view message);

// Replaces where lines go (tests collect them); an empty sink restores stderr. Returns the old one.
using ServerLogSink = std::function<void(std::string_view)>;
ServerLogSink SetServerLogSink(ServerLogSink sink);

}  // namespace BoltfallServer
