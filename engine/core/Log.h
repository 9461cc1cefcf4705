#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's own diagnostics (bad data files, misuse of the API). Lines go to stderr and to an
// optional sink, which tests and the debug console use to see them.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; returns the previous one so that a scope can restore it.
    static Sink SetSink(Sink sink);
    // When false (headless tests), nothing goes to stderr; the sink still sees every line.
    static void SetEcho(bool echo);
};

// Collects engine log lines for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text_; }
    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }
    bool Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }
    void Clear();

  private:
    Log::Sink previous_;
    std::string text_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace engine
