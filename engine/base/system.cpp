/*
 * Answers questions about the machine from environment variables, the system clock, uname,
 * /proc/cpuinfo and SDL, and passes web addresses on to SDL. Language lookups take the first
 * usable variable, cut it down to a code and map that to a name through a fixed table. Device
 * details are gathered afresh on each call and then formatted as text. The only state kept between
 * calls is the quit flag, which one caller raises and another polls.
 */
#include "engine/base/system.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <time.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "engine/base/log.h"

#ifndef FLING_VERSION
#define FLING_VERSION "0.0.0"
#endif

namespace engine {
namespace {

// Atomic, so that a request made on one thread can be seen by a loop polling on another without a
// lock.
std::atomic<bool> g_quitRequested{false};

constexpr std::size_t MaxUrlBytes = 2048;

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> LanguageNames{{
    {"ar", "Arabic"},   {"be", "Belarusian"}, {"cs", "Czech"},   {"de", "German"},  {"en", "English"},
    {"es", "Spanish"},  {"fi", "Finnish"},    {"fr", "French"},  {"it", "Italian"}, {"ja", "Japanese"},
    {"kk", "Kazakh"},   {"ko", "Korean"},     {"nl", "Dutch"},   {"pl", "Polish"},  {"pt", "Portuguese"},
    {"ru", "Russian"},  {"sv", "Swedish"},    {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"zh", "Chinese"},
}};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// Narrows the view without copying, so the result lives only as long as the text behind it.
// CpuInfoField needs this because names there are padded before the colon, as in "cpu MHz\t\t:
// 3400.123".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The value of "name : value" for the first line of /proc/cpuinfo with that name.
std::string CpuInfoField(std::string_view cpuInfo, std::string_view name) {
    std::size_t start = 0;
    while (start < cpuInfo.size()) {
        std::size_t end = cpuInfo.find('\n', start);
        if (end == std::string_view::npos) end = cpuInfo.size();
        std::string_view line = cpuInfo.substr(start, end - start);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == name) {
            return std::string(Trim(line.substr(colon + 1)));
        }
        // On a last line without a newline, end is the text's size, so start passes it and the
        // loop stops.
        start = end + 1;
    }
    return {};
}

std::string ReadCpuInfo() {
    // The first processor's block is at the start; 64 KiB holds it on any machine.
    std::ifstream file("/proc/cpuinfo", std::ios::binary);
    if (!file) return {};
    std::string text(64 * 1024, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full marks the read as failed, yet gcount still tells
    // how many bytes came. Cutting to that count drops the unused zero bytes.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

}  // namespace

// Letters are collected until the first separator, and the length is checked afterwards. "pt-BR"
// stops at the dash and gives "pt"; "e1" meets a digit and gives "en" at once. The code is not
// looked up in LanguageNames, so an unlisted one such as "da" is returned as it is.
std::string System::LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return "en";
        code += Lower(c);
    }
    if (code.size() < 2 || code.size() > 3) return "en";  // also "C"; "POSIX" has five letters
    return code;
}

std::string System::Language() {
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest = list;
        // Empty entries are skipped, so ":de:en" gives "de". The first non-empty entry decides
        // even when it is unreadable and becomes "en"; later entries are not tried. A list with
        // nothing but colons falls through to the variables below.
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            std::string_view first = rest.substr(0, colon);
            if (!first.empty()) return LanguageFromLocale(first);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so the next name gets its turn.
        if (value && *value) return LanguageFromLocale(value);
    }
    return "en";
}

std::string System::LanguageName() { return std::string(LanguageName(Language())); }

// The views returned point at string literals, so they stay valid for the whole run. The match is
// exact: codes must be in lower case, as LanguageFromLocale makes them.
std::string_view System::LanguageName(std::string_view code) {
    for (const auto& [known, name] : LanguageNames) {
        if (known == code) return name;
    }
    return "Unknown";
}

std::string_view System::Version() { return FLING_VERSION; }

DateTime System::Now() {
    using namespace std::chrono;
    system_clock::time_point now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share one buffer between
    // threads.
    localtime_r(&seconds, &local);
    auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // The remainder of a negative count is negative in C++, so a clock set before 1970 needs the
    // second step: -1 gives -1, then 999.
    int millisecond = static_cast<int>(((sinceEpoch % 1000) + 1000) % 1000);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     millisecond};
}

bool System::IsOpenableUrl(std::string_view url) {
    if (url.size() > MaxUrlBytes) return false;
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : rest) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below as
        // control characters. As unsigned values they pass, so UTF-8 letters are accepted.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool System::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open a web address that is not a plain http or https address");
        return false;
    }
    // SDL needs a terminated string, which a view does not promise. The check above has already
    // refused zero bytes, so the copy cannot be cut short.
    std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning(std::string("cannot open the web address: ") + SDL_GetError());
        return false;
    }
    return true;
}

void System::RequestQuit() { g_quitRequested = true; }

bool System::QuitRequested() { return g_quitRequested; }

void System::ClearQuitRequest() { g_quitRequested = false; }

DeviceInfo System::GetDeviceInfo() {
    DeviceInfo info;
    utsname names{};
    if (uname(&names) == 0) {
        info.operatingSystem = std::string(names.sysname) + " " + names.release;
    } else {
        info.operatingSystem = SDL_GetPlatform();
    }
    std::string cpuInfo = ReadCpuInfo();
    info.processorType = CpuInfoField(cpuInfo, "model name");
    if (info.processorType.empty()) info.processorType = "Unknown";
    std::string mhz = CpuInfoField(cpuInfo, "cpu MHz");
    double frequency = mhz.empty() ? 0.0 : std::strtod(mhz.c_str(), nullptr);
    // The bounds keep the conversion within int, since casting a double out of range is undefined;
    // NaN fails both comparisons. The fraction is dropped, so 3400.123 gives 3400, and text that
    // is not a number leaves the field at 0.
    if (frequency > 0.0 && frequency < 1e6) info.processorFrequencyMhz = static_cast<int>(frequency);
    info.processorCount = SDL_GetCPUCount();
    info.systemMemoryMb = SDL_GetSystemRAM();
    return info;
}

std::string System::DeviceReport() {
    DeviceInfo info = GetDeviceInfo();
    return "OS: " + info.operatingSystem + "\n" + "CPU: " + info.processorType + "\n" +
           "CPU Cores: " + std::to_string(info.processorCount) + "\n" + "CPU Frequency: " +
           std::to_string(info.processorFrequencyMhz) + " MHz\n" + "System Memory: " +
           std::to_string(info.systemMemoryMb) + " Mb\n";
}

}  // namespace engine
