// The English texts file "Localization/en.json" as the game reads it at start, the
// registry built from it and the Russian file beside it: every key looked up in each
// text case and in its plural forms, then a switch of language and back. A damaged
// file leaves the keys showing as themselves, never a crash.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "foundation/localization/sl.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = FuzzFolder("language-file");
    return root;
}

constexpr SLTextCase Cases[] = {SLTextCase::Original, SLTextCase::UpperCase, SLTextCase::LowerCase,
                                SLTextCase::FirstUpCase};
constexpr int Numbers[] = {0, 1, 2, 5, 11, 12, 21, 22, 111, -1, -21, INT_MAX, INT_MIN};
// Enough keys to reach every kind of text an input can hold, few enough to stay fast.
constexpr std::size_t KeysLookedUp = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(Root() / "Localization");
    std::filesystem::copy_file(FLING_SOURCE_DIR "/assets/Localization/ru.json", Root() / "Localization/ru.json",
                               std::filesystem::copy_options::overwrite_existing);
    engine::Assets::SetRoot(Root().string());
    engine::Log::SetConsoleSink(false);  // every missing key warns
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFuzzFile(Root(), "Localization/en.json", FuzzText(data, size));
    engine::Assets::ClearCache();
    Sl::Reset();
    (void)Sl::GetValue("Play");
    SlLanguage* english = Sl::CurrentLanguage();
    if (!english || english->Id() != "en") __builtin_trap();
    const std::vector<std::string> keys = english->GetKeys();
    for (std::size_t i = 0; i < keys.size() && i < KeysLookedUp; ++i) {
        for (SLTextCase textCase : Cases) (void)Sl::GetValue(keys[i], textCase);
        for (int number : Numbers) (void)Sl::GetValue(keys[i], number, SLTextCase::FirstUpCase);
    }
    (void)english->Name();
    Sl::ChangeLanguage("ru");
    (void)Sl::GetValue("Play", 3);
    Sl::ChangeLanguage("en");
    Sl::Reset();
    return 0;
}
