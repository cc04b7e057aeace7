#pragma once
// Services of the machine the game runs on: language, version, clock, web
// addresses, the quit request and a description of the device.

#include <string>
#include <string_view>

namespace engine {

/// A local calendar date and wall-clock time.
struct DateTime {
    int year = 0;
    int month = 0;   ///< 1 to 12
    int day = 0;     ///< 1 to 31
    int hour = 0;    ///< 0 to 23
    int minute = 0;  ///< 0 to 59
    int second = 0;  ///< 0 to 60 (a leap second)
    int millisecond = 0;  ///< 0 to 999
};

/// What the device report shows of the machine.
struct DeviceInfo {
    std::string operatingSystem;   ///< e.g. "Linux 6.1.0-13-amd64"
    std::string processorType;     ///< the CPU's model name; "Unknown" when the system hides it
    int processorCount = 0;        ///< logical cores
    int processorFrequencyMhz = 0; ///< 0 when the system does not tell
    int systemMemoryMb = 0;        ///< installed memory in MiB
};

/// Static facade over the system services. Safe from any thread.
class System {
public:
    /// The user's language as a lower-case ISO 639 code ("ru", "en"), from the first
    /// set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG; "en" when none
    /// is set or the locale is "C"/"POSIX".
    static std::string Language();
    /// The language code of a locale name: "ru_RU.UTF-8" and "ru" give "ru",
    /// "C", "POSIX" and unreadable names give "en".
    static std::string LanguageFromLocale(std::string_view locale);
    /// The English name of the system language ("Russian", "Ukrainian", "English").
    static std::string LanguageName();
    /// The English name of a language code; "Unknown" for codes not in the table.
    static std::string_view LanguageName(std::string_view code);

    /// The application's version as the build sets it ("0.1.0").
    static std::string_view Version();

    /// The local date and time now, to the millisecond.
    static DateTime Now();

    /// True for the addresses OpenUrl accepts: "http://" or "https://" (any letter
    /// case) followed by a host, no blanks or control characters, at most 2048 bytes.
    static bool IsOpenableUrl(std::string_view url);
    /// Opens the address in the user's browser, without a shell. Other addresses are
    /// refused with a warning; false when refused or when the system cannot open it.
    static bool OpenUrl(std::string_view url);

    /// Asks the frame loop to end after the current frame.
    static void RequestQuit();
    /// True once RequestQuit was called (until ClearQuitRequest).
    static bool QuitRequested();
    /// Withdraws the request (the loop at start, tests).
    static void ClearQuitRequest();

    /// The processor, memory and operating system of this machine.
    static DeviceInfo GetDeviceInfo();
    /// GetDeviceInfo as lines of text for a device report, each ended by "\n":
    /// "OS: ...", "CPU: ...", "CPU Cores: N", "CPU Frequency: N MHz", "System Memory: N Mb".
    static std::string DeviceReport();
};

}  // namespace engine
