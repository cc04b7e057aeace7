/*
 * Sends each message to stderr and to the registered hooks. The level methods add the caller's
 * source location and pass on to Write, which prints first and then calls the hooks in the order
 * they were added. One recursive mutex is held throughout, so messages from several threads are
 * handled one after another. A flag per thread marks that a hook or namer is running, and a
 * message logged then is only printed.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

// The token identifies the hook for removal, since std::function objects cannot be compared with
// each other.
struct HookEntry {
    int token;
    LogHook hook;
};

struct LogState {
    std::recursive_mutex mutex;  // recursive: a hook may add or remove hooks
    std::vector<HookEntry> hooks;
    int nextToken = 1;
    std::function<std::string(const Object*)> namer;
    // This and the level are atomic because Write reads them before taking the mutex and their
    // setters take no lock.
    std::atomic<bool> console{true};
    std::atomic<int> consoleLevel{0};
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log at exit
    return *state;
}

// Per thread, so only messages from the thread inside a hook are cut short; other threads wait at
// the mutex and their messages reach the hooks.
thread_local bool t_inHook = false;

std::string Where(const std::source_location& where) {
    std::string file = where.file_name();
    if (auto slash = file.find_last_of('/'); slash != std::string::npos) file = file.substr(slash + 1);
    return "at " + file + ":" + std::to_string(where.line()) + " in " + where.function_name();
}

}  // namespace

// Must return string literals: Write passes data() to a %s, which needs the terminating NUL that a
// string_view does not promise.
std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Assert: return "Assert";
        case LogLevel::Exception: return "Exception";
    }
    return "Unknown";
}

void Log::Info(std::string_view text, const Object* context, std::source_location where) {
    Write(LogLevel::Info, text, Where(where), context);
}
void Log::Warning(std::string_view text, const Object* context, std::source_location where) {
    Write(LogLevel::Warning, text, Where(where), context);
}
void Log::Error(std::string_view text, const Object* context, std::source_location where) {
    Write(LogLevel::Error, text, Where(where), context);
}
void Log::Assert(std::string_view text, const Object* context, std::source_location where) {
    Write(LogLevel::Assert, text, Where(where), context);
}
void Log::Exception(const std::exception& error, const Object* context, std::source_location where) {
    Write(LogLevel::Exception, error.what(), Where(where), context);
}
void Log::Exception(std::string_view text, const Object* context, std::source_location where) {
    Write(LogLevel::Exception, text, Where(where), context);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view stackTrace, const Object* context) {
    LogState& state = State();
    // Copied because the view may lack a terminating NUL, and hooks take std::string.
    std::string message(text);
    std::string trace(stackTrace);
    bool toConsole = state.console && static_cast<int>(level) >= state.consoleLevel;

    // Leaves before the hooks and the namer, so the line carries no context name.
    if (t_inHook) {
        if (toConsole) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), message.c_str());
        return;
    }

    // Held while the hooks run. A hook must therefore not wait for another thread that may log, as
    // that thread would be waiting here.
    std::lock_guard lock(state.mutex);
    // Set for the namer too: a namer or hook that logs must not recurse, and must
    // not leave the flag set when it throws.
    struct InHook {
        InHook() { t_inHook = true; }
        ~InHook() { t_inHook = false; }
    } inHook;

    if (toConsole) {
        std::string contextName;
        if (context && state.namer) {
            try {
                contextName = state.namer(context);
            } catch (...) {
                // A namer that throws costs only the name; the message is still printed and still
                // reaches the hooks.
                contextName = "?";
            }
        }
        if (contextName.empty()) {
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), message.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(level).data(), message.c_str(), contextName.c_str());
        }
    }
    // Hooks may add or remove hooks while we call them: the snapshot leaves out the
    // added ones, and a hook removed meanwhile is skipped.
    std::vector<HookEntry> snapshot = state.hooks;
    for (auto& entry : snapshot) {
        // Looks in the live list rather than the snapshot, so if the first hook removes the
        // second, the second is not called for this message.
        bool present = std::any_of(state.hooks.begin(), state.hooks.end(),
                                   [&](const HookEntry& e) { return e.token == entry.token; });
        if (!present) continue;
        try {
            entry.hook(message, trace, level);
        } catch (const std::exception& error) {
            // Printed directly, and the loop goes on, so one failing hook does not keep the
            // message from the others or throw into the code that logged.
            std::fprintf(stderr, "[Exception] log hook failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "[Exception] log hook failed\n");
        }
    }
}

int Log::AddHook(LogHook hook) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Tokens count up from 1 and are not handed out again on removal, so an old token cannot
    // remove a newer hook.
    int token = state.nextToken++;
    state.hooks.push_back({token, std::move(hook)});
    return token;
}

// Called from another thread, this waits for the message being handled, so the hook is no longer
// running when it returns. An unknown token does nothing.
void Log::RemoveHook(int token) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.hooks, [token](const HookEntry& e) { return e.token == token; });
}

void Log::SetConsoleSink(bool enabled) { State().console = enabled; }
void Log::SetConsoleLevel(LogLevel minimum) { State().consoleLevel = static_cast<int>(minimum); }

void Log::SetContextNamer(std::function<std::string(const Object*)> namer) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.namer = std::move(namer);
}

}  // namespace engine
