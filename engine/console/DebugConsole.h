#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// A command shell with a log, for debug builds of a game and its testers.
//
// Commands are registered with a name, a handler taking the argument list, the least and most
// arguments they take and a help text; "help" is always there and lists them. A command line is
// split at white space (double quotes keep a piece with blanks together); the first piece names
// the command (case-insensitive). A line naming no command, or with too few or too many
// arguments, is answered with an error entry, and the handler is not called.
//
// The log keeps the last MAX_ENTRIES entries: the engine's own log lines while the console exists
// (its sink chains to the one that was set before), each command line, and what commands write.
// Every change is announced to the change listeners.
class DebugConsole : public Component {
  public:
    enum class EntryType : std::uint8_t { Log, Warning, Error, Command, Output };
    struct Entry {
        EntryType type;
        std::string message;
    };
    using Handler = std::function<void(const std::vector<std::string>& args)>;
    struct Command {
        std::string name;
        Handler handler;
        int minArgs = 0;
        int maxArgs = 0;  // -1: no upper limit
        std::string help;
    };

    static constexpr std::size_t MAX_ENTRIES = 512;
    static constexpr std::size_t MAX_LINE = 4096;  // longer command lines are refused

    // False (error logged) when the name is empty, has blanks, or is taken.
    bool RegisterCommand(std::string name, Handler handler, int minArgs, int maxArgs, std::string help);
    bool HasCommand(std::string_view name) const;
    const std::vector<Command>& Commands() const { return commands_; }

    // Runs a command line; returns whether a command ran.
    bool Execute(std::string_view line);
    // Splits a line as Execute does.
    static std::vector<std::string> Split(std::string_view line);

    // Adds an entry (trimmed to MAX_LINE characters).
    void Write(EntryType type, std::string message);
    void Print(std::string message) { Write(EntryType::Output, std::move(message)); }
    const std::deque<Entry>& Entries() const { return entries_; }
    void Clear();

    // The colour of an entry type as six hex digits, RRGGBB.
    static std::string ColourOf(EntryType type);

    // Returns an id for RemoveChangeListener (0 is never one).
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    const Command* Find(std::string_view name) const;
    void Changed();
    void ShowHelp();

    std::vector<Command> commands_;
    std::deque<Entry> entries_;
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    Log::Sink previousSink_;
    bool sinkInstalled_ = false;
    bool writing_ = false;  // a listener that logs must not recurse into the log
};

}  // namespace engine
