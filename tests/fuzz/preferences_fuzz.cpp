// The preference store reading an arbitrary file: whatever the bytes, loading
// ends with a store (empty when the file is damaged, the file kept aside), and
// what it then saves loads back the same.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        // Memory-backed when there is one: every save syncs its file.
        std::error_code error;
        const auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
        auto path = base / ("fling-prefs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Files::SetDataFolder(Folder());
    engine::Log::SetConsoleSink(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) std::filesystem::remove_all(entry.path());
    engine::Files::WriteAll(std::string(engine::Preferences::FileName), std::span(data, size));
    engine::Preferences::Reset();
    engine::Preferences::Load();
    const std::int32_t number = engine::Preferences::GetInt("a", 7);
    const float real = engine::Preferences::GetFloat("b", 1.5f);
    const std::string text = engine::Preferences::GetString("c", "d");
    (void)engine::Preferences::HasKey("");
    if (!engine::Preferences::Save()) return 0;
    engine::Preferences::Load();
    if (engine::Preferences::GetInt("a", 7) != number || engine::Preferences::GetString("c", "d") != text) {
        __builtin_trap();
    }
    const float again = engine::Preferences::GetFloat("b", 1.5f);
    if (!(again == real || (again != again && real != real))) __builtin_trap();
    return 0;
}
