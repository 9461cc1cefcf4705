/*
 * Runs typed command lines and keeps a bounded log of them, their output and the engine's log
 * lines. Execute splits a line, finds the command, checks the argument count and calls the
 * handler; its echo and errors go through Write, as do the lines caught by the log sink. Write
 * trims the log and then calls Changed, which tells the listeners. While they run, writing_ makes
 * Write discard new entries, which stops a listener that logs from calling itself through the
 * sink.
 */
#include "engine/console/DebugConsole.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(DebugConsole, "DebugConsole");

namespace {
bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal assumes the second range is at
    // least as long. The casts matter since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// For example, 0 and -1 give "0 or more arguments", 1 and 1 give "1 argument", and 1 and 3 give "1
// to 3 arguments".
std::string ArgCount(int minArgs, int maxArgs) {
    if (maxArgs < 0) return std::to_string(minArgs) + " or more arguments";
    if (minArgs == maxArgs) return minArgs == 1 ? "1 argument" : std::to_string(minArgs) + " arguments";
    return std::to_string(minArgs) + " to " + std::to_string(maxArgs) + " arguments";
}
}  // namespace

void DebugConsole::OnCreate() {
    RegisterCommand(
        "help", [this](const std::vector<std::string>&) { ShowHelp(); }, 0, 0, "List the commands");
    // The earlier sink gets the line first and regardless of writing_, so lines logged by
    // listeners still reach it though the console drops them.
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        if (previousSink_) previousSink_(level, line);
        Write(level == LogLevel::Error     ? EntryType::Error
              : level == LogLevel::Warning ? EntryType::Warning
                                           : EntryType::Log,
              std::string(line));
    });
    sinkInstalled_ = true;
}

void DebugConsole::OnDestroy() {
    // The installed sink captures this, so it has to be replaced before the console goes away. The
    // flag keeps a console that installed no sink from overwriting the current one.
    if (sinkInstalled_) Log::SetSink(std::move(previousSink_));
    sinkInstalled_ = false;
    listeners_.clear();
}

bool DebugConsole::RegisterCommand(std::string name, Handler handler, int minArgs, int maxArgs,
                                   std::string help) {
    const bool blank = std::any_of(name.begin(), name.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    // A negative maxArgs means no upper limit, so it is compared with minArgs only when it is zero
    // or more.
    if (name.empty() || blank || !handler || minArgs < 0 || (maxArgs >= 0 && maxArgs < minArgs)) {
        Log::Error("DebugConsole: the command '" + name +
                   "' cannot be registered (bad name, handler or counts)");
        return false;
    }
    // The lookup ignores case, so "Help" is refused once "help" exists.
    if (Find(name)) {
        Log::Error("DebugConsole: the command '" + name + "' is registered already");
        return false;
    }
    commands_.push_back(Command{std::move(name), std::move(handler), minArgs, maxArgs, std::move(help)});
    return true;
}

bool DebugConsole::HasCommand(std::string_view name) const {
    return Find(name) != nullptr;
}

const DebugConsole::Command* DebugConsole::Find(std::string_view name) const {
    for (const Command& c : commands_)
        if (SameName(c.name, name)) return &c;
    return nullptr;
}

std::vector<std::string> DebugConsole::Split(std::string_view line) {
    std::vector<std::string> out;
    std::string piece;
    bool inPiece = false, quoted = false;
    for (char c : line) {
        // Quotes are dropped but mark a piece as begun, so "" yields an empty argument. The line
        // give "iron sword" 3 splits into give, iron sword and 3. Quotes inside a word join its
        // parts, and an unclosed one runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            inPiece = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inPiece) out.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // piece.
            piece.clear();
            inPiece = false;
        } else {
            piece += c;
            inPiece = true;
        }
    }
    if (inPiece) out.push_back(std::move(piece));
    return out;
}

bool DebugConsole::Execute(std::string_view line) {
    if (line.size() > MAX_LINE) {
        Write(EntryType::Error, "Command line too long (" + std::to_string(line.size()) + " characters)");
        return false;
    }
    std::vector<std::string> args = Split(line);
    // A blank line leaves no entry in the log.
    if (args.empty()) return false;
    Write(EntryType::Command, "> " + std::string(line));
    const Command* command = Find(args.front());
    if (!command) {
        Write(EntryType::Error, "Unknown command '" + args.front() + "'; type help for the list");
        return false;
    }
    // The handler gets the arguments without the command's name, and the limits count them the
    // same way.
    args.erase(args.begin());
    const int n = static_cast<int>(args.size());
    if (n < command->minArgs || (command->maxArgs >= 0 && n > command->maxArgs)) {
        Write(EntryType::Error, command->name + " takes " + ArgCount(command->minArgs, command->maxArgs) +
                                    ", got " + std::to_string(n));
        return false;
    }
    // A copy: a handler may register commands, which moves the list.
    const Handler handler = command->handler;
    handler(args);
    return true;
}

void DebugConsole::ShowHelp() {
    for (const Command& c : commands_)
        Print(c.name + " (" + ArgCount(c.minArgs, c.maxArgs) + "): " + c.help);
}

void DebugConsole::Write(EntryType type, std::string message) {
    if (writing_) return;
    if (message.size() > MAX_LINE) message.resize(MAX_LINE);
    entries_.push_back(Entry{type, std::move(message)});
    while (entries_.size() > MAX_ENTRIES)
        entries_.pop_front();
    Changed();
}

void DebugConsole::Clear() {
    entries_.clear();
    Changed();
}

void DebugConsole::Changed() {
    writing_ = true;
    // Listeners may add or remove listeners while being called, so the loop walks a copy. One
    // removed during the round may still be called in it.
    const std::vector<Listener> copy = listeners_;
    for (const Listener& l : copy)
        if (l.call) l.call();
    writing_ = false;
}

std::string DebugConsole::ColourOf(EntryType type) {
    switch (type) {
        case EntryType::Log:
            return "E9ECEF";
        case EntryType::Warning:
            return "FFD43B";
        case EntryType::Error:
            return "FF6B6B";
        case EntryType::Command:
            return "74C0FC";
        case EntryType::Output:
            return "8CE99A";
    }
    return "FFFFFF";
}

int DebugConsole::AddChangeListener(std::function<void()> listener) {
    listeners_.push_back(Listener{nextListener_, std::move(listener)});
    return nextListener_++;
}

void DebugConsole::RemoveChangeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine
