// The preference store reading an arbitrary file: whatever the bytes, loading
// ends with a store (empty when the file is damaged, the file kept aside), and
// what it then saves loads back the same.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = FuzzFolder("prefs");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Files::SetDataFolder(Folder());
    engine::Log::SetConsoleSink(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EmptyFuzzFolder(Folder());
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
