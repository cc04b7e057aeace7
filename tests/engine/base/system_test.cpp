/*
 * Checks what the program learns from its surroundings and asks of them: language, version, local
 * time, web addresses, the quit flag and the device report. Language tests work on real
 * environment variables, which a helper clears on construction and restores on destruction. Other
 * results are compared with an independent source where there is one, such as the C library for
 * time or the device structure for the report text.
 */
#include "engine/base/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // An optional keeps "unset" apart from "set but empty", so that the destructor can restore
    // either. The value is copied before unsetenv, which may invalidate the pointer.
    LocaleEnvironment() {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            _saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void Set(const char* name, const char* value) { setenv(name, value, 1); }

    // The order is significant: the language test fills these names by index from each case's four
    // values.
    static constexpr const char* Names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(SystemTest, LanguageCodeFromLocaleName) {
    // The code is the leading run of letters in lower case, ended by an underscore, hyphen, dot or
    // the end. "C", "POSIX", an empty name, digits and a single letter all fall back to "en",
    // while three letters as in "fil" are accepted.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"ru_RU.UTF-8", "ru"}, {"uk_UA", "uk"}, {"be_BY@latin", "be"}, {"en_US.UTF-8", "en"}, {"DE_de", "de"},
        {"pt-BR", "pt"},       {"fil_PH", "fil"}, {"ru", "ru"},        {"C", "en"},           {"C.UTF-8", "en"},
        {"POSIX", "en"},       {"", "en"},        {"12_34", "en"},     {"r", "en"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(System::LanguageFromLocale(locale), code) << locale;
}

TEST(SystemTest, LanguageFollowsLocaleVariablesInOrder) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // LANGUAGE is a colon-separated list whose first non-empty entry wins, so ":be:en" gives "be".
    // An empty variable is passed over like an unset one: with LC_ALL empty, "fr_FR" from
    // LC_MESSAGES decides.
    const Case cases[] = {
        {"ru:en", "de_DE.UTF-8", "fr_FR", "es_ES", "ru"},
        {":be:en", nullptr, nullptr, "en_US", "be"},
        {"", "uk_UA.UTF-8", "fr_FR", "es_ES", "uk"},
        {nullptr, "", "fr_FR", "es_ES", "fr"},
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so variables set by one case cannot leak into the next.
        LocaleEnvironment environment;
        const char* values[] = {c.language, c.all, c.messages, c.lang};
        for (int i = 0; i < 4; ++i) {
            if (values[i]) environment.Set(LocaleEnvironment::Names[i], values[i]);
        }
        EXPECT_EQ(System::Language(), c.expected) << c.expected;
    }
    LocaleEnvironment environment;
    environment.Set("LANG", "uk_UA.UTF-8");
    // Without an argument the name follows the current language, here taken from LANG alone.
    EXPECT_EQ(System::LanguageName(), "Ukrainian");
}

TEST(SystemTest, EnglishLanguageNames) {
    EXPECT_EQ(System::LanguageName("ru"), "Russian");
    EXPECT_EQ(System::LanguageName("uk"), "Ukrainian");
    EXPECT_EQ(System::LanguageName("be"), "Belarusian");
    EXPECT_EQ(System::LanguageName("en"), "English");
    EXPECT_EQ(System::LanguageName("xx"), "Unknown");
}

TEST(SystemTest, VersionIsTheBuildVersion) { EXPECT_EQ(System::Version(), FLING_VERSION); }

TEST(SystemTest, NowIsTheLocalTime) {
    DateTime now = System::Now();
    std::tm local{};
    // The C structure counts years from 1900 and months from 0, so both are shifted back before
    // mktime.
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hour;
    local.tm_min = now.minute;
    local.tm_sec = now.second;
    // A negative value lets mktime work out whether daylight saving applies; a fixed 0 could put
    // the result an hour off.
    local.tm_isdst = -1;
    std::time_t back = mktime(&local);
    // mktime reads the fields as local time, so UTC fields would be off by the zone's offset. Five
    // seconds allow for the time between the two clock readings.
    EXPECT_LE(std::llabs(static_cast<long long>(back - std::time(nullptr))), 5);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

TEST(SystemTest, OnlyPlainWebAddressesAreOpened) {
    // The scheme is matched without regard to case, and non-ASCII host names and ports are
    // accepted.
    for (const char* url : {"https://example.com", "HTTP://example.com/path?q=1&r=2#top", "https://пример.рф/",
                            "http://127.0.0.1:1111"}) {
        EXPECT_TRUE(System::IsOpenableUrl(url)) << url;
    }
    // Refusals cover other schemes, a missing host, spaces and control characters, anything before
    // the scheme, a single slash, and excessive length.
    const std::vector<std::string> refused = {
        "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "mailto:a@example.com", "https://",
        "http:///etc/passwd", "https://a b",         "https://a\nb",      "https://a\x7f",         "",
        " https://a",         "-https://a",          "http:/a",           "https://" + std::string(3000, 'a'),
    };
    for (const std::string& url : refused) EXPECT_FALSE(System::IsOpenableUrl(url)) << url;

    Log::SetConsoleSink(false);
    int warnings = 0;
    int hook = Log::AddHook([&](const std::string&, const std::string&, LogLevel level) {
        warnings += level == LogLevel::Warning ? 1 : 0;
    });
    // The refusal has to return false and log exactly one warning. The hook refers to the local
    // counter, so it is removed before the counter goes out of scope.
    EXPECT_FALSE(System::OpenUrl("file:///etc/passwd"));
    Log::RemoveHook(hook);
    Log::SetConsoleSink(true);
    EXPECT_EQ(warnings, 1);
}

TEST(SystemTest, QuitRequestIsAFlag) {
    // The flag is shared by the whole process, so it is cleared first rather than assumed to be
    // unset.
    System::ClearQuitRequest();
    EXPECT_FALSE(System::QuitRequested());
    System::RequestQuit();
    EXPECT_TRUE(System::QuitRequested());
    System::ClearQuitRequest();
    EXPECT_FALSE(System::QuitRequested());
}

TEST(SystemTest, DeviceReportDescribesTheMachine) {
    DeviceInfo info = System::GetDeviceInfo();
    EXPECT_GT(info.processorCount, 0);
    EXPECT_GT(info.systemMemoryMb, 0);
    EXPECT_FALSE(info.operatingSystem.empty());
    EXPECT_FALSE(info.processorType.empty());

    std::string report = System::DeviceReport();
    std::vector<std::string> lines;
    // Only text ended by a newline counts as a line; an unfinished tail would be dropped, so the
    // last check requires the report to end with a newline.
    for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(report.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 5u) << report;
    EXPECT_EQ(lines[0].rfind("OS: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("CPU: ", 0), 0u);
    EXPECT_EQ(lines[2], "CPU Cores: " + std::to_string(info.processorCount));
    EXPECT_EQ(lines[3].rfind("CPU Frequency: ", 0), 0u);
    EXPECT_EQ(lines[4], "System Memory: " + std::to_string(info.systemMemoryMb) + " Mb");
    EXPECT_EQ(report.back(), '\n');
}

}  // namespace
}  // namespace engine
