/*
 * Writes each message to stderr, unless echo is off, and then to the one installed sink. Both
 * settings are function-local statics, created on first use, so logging works even during another
 * file's static initialization. LogCapture installs itself as the sink and forwards to the one it
 * replaced, so captures can nest but must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
bool& EchoSlot() {
    static bool echo = true;
    return echo;
}
}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (EchoSlot()) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        // A string_view need not end in a null byte, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    // Calling an empty std::function would throw, hence the test.
    if (SinkSlot()) SinkSlot()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(SinkSlot());
    SinkSlot() = std::move(sink);
    return previous;
}

void Log::SetEcho(bool echo) {
    EchoSlot() = echo;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) ++errors_;
        if (level == LogLevel::Warning) ++warnings_;
        text_.append(message);
        text_.push_back('\n');
        if (previous_) previous_(level, message);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

void LogCapture::Clear() {
    text_.clear();
    errors_ = warnings_ = 0;
}

}  // namespace engine
