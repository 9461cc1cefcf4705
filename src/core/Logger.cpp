#include "src/core/Logger.h"

#include "engine/core/Log.h"

namespace Zandor {
namespace {
Logger::UserIdSource& UserIdSlot() {
    static Logger::UserIdSource source;
    return source;
}
}  // namespace

void Logger::SetUserIdSource(UserIdSource source) {
    UserIdSlot() = std::move(source);
}

std::string Logger::FormatLine(std::string_view tag, std::string_view message) {
    std::string line(tag);
    if (const auto& source = UserIdSlot()) {
        const std::string uid = source();
        if (!uid.empty()) {
            line += '[';
            line += uid;
            line += ']';
        }
    }
    line += message;
    return line;
}

void Logger::Write(bool error, std::string_view tag, const std::string& message,
                   const engine::GameObject* /*context*/) {
    // The engine log has no way to highlight an object, so the context is not shown; the line
    // itself stays exactly as formatted, which tools and tests match on.
    const std::string line = FormatLine(tag, message);
    if (error)
        engine::Log::Error(line);
    else
        engine::Log::Info(line);
}

}  // namespace Zandor
