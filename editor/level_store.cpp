#include "editor/level_store.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/base/log.h"
#include "foundation/custom_level/custom_level.h"

namespace {

std::string KeepLettersDigitsBlanks(const std::string& name) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const int32_t length = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) continue;  // a broken sequence is not a letter
        if (c == U' ' || u_isalnum(c)) out.append(name, static_cast<size_t>(start), static_cast<size_t>(i - start));
    }
    return out;
}

LevelStore Defaults() {
    LevelStore store;
    store.SaveLevel = [](const CustomLevel& level) {
        engine::Log::Warning("level '" + level.Name.value_or("") + "' is not saved: the level files are not available");
        return false;
    };
    store.CheckLevelExist = [](const std::string&) { return false; };
    store.DeleteLevel = [](const std::string&) {};
    store.CorrectName = KeepLettersDigitsBlanks;
    return store;
}

LevelStore& Store() {
    static LevelStore store = Defaults();
    return store;
}

}  // namespace

const LevelStore& LevelStore::Current() { return Store(); }

void LevelStore::Install(LevelStore store) {
    LevelStore defaults = Defaults();
    Store().SaveLevel = store.SaveLevel ? std::move(store.SaveLevel) : std::move(defaults.SaveLevel);
    Store().CheckLevelExist = store.CheckLevelExist ? std::move(store.CheckLevelExist) : std::move(defaults.CheckLevelExist);
    Store().DeleteLevel = store.DeleteLevel ? std::move(store.DeleteLevel) : std::move(defaults.DeleteLevel);
    Store().CorrectName = store.CorrectName ? std::move(store.CorrectName) : std::move(defaults.CorrectName);
}

void LevelStore::Reset() { Store() = Defaults(); }
