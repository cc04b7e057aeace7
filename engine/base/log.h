#pragma once
// The engine's log: five levels, a console sink on stderr, and hooks that
// receive every message from any thread.

#include <functional>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>

namespace engine {

class Object;

/// Severity of a log message, in the order the game's console filters them.
enum class LogLevel { Info, Warning, Error, Assert, Exception };

/// Name of a level as the console shows it ("Info", "Warning", ...).
std::string_view LogLevelName(LogLevel level);

/// Receives (text, stack trace, level) for each message, on the thread that logged it.
/// Hooks are called one at a time; a message logged from inside a hook goes to the
/// console sink only, so a hook can never recurse into itself.
using LogHook = std::function<void(const std::string& text, const std::string& stackTrace, LogLevel level)>;

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr,
                     std::source_location where = std::source_location::current());
    static void Warning(std::string_view text, const Object* context = nullptr,
                        std::source_location where = std::source_location::current());
    static void Error(std::string_view text, const Object* context = nullptr,
                      std::source_location where = std::source_location::current());
    static void Assert(std::string_view text, const Object* context = nullptr,
                       std::source_location where = std::source_location::current());
    /// Logs a caught exception with its what() text.
    static void Exception(const std::exception& error, const Object* context = nullptr,
                          std::source_location where = std::source_location::current());
    static void Exception(std::string_view text, const Object* context = nullptr,
                          std::source_location where = std::source_location::current());

    /// The one entry all of the above use. The stack trace is the caller's source
    /// location ("at file:line in function"); C++ has no portable run-time stack.
    static void Write(LogLevel level, std::string_view text, std::string_view stackTrace,
                      const Object* context = nullptr);

    /// Adds a hook; the returned token removes it. Safe from any thread.
    static int AddHook(LogHook hook);
    static void RemoveHook(int token);

    /// The stderr sink is on by default; tests that expect warnings may quiet it.
    static void SetConsoleSink(bool enabled);
    /// Messages below this level skip the stderr sink (hooks still get them).
    static void SetConsoleLevel(LogLevel minimum);

    /// Gives log lines a context name (the object's name); set by the object layer.
    static void SetContextNamer(std::function<std::string(const Object*)> namer);
};

}  // namespace engine
