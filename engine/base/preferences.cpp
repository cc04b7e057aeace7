#include "engine/base/preferences.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/base/files.h"
#include "engine/base/json_nesting.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = std::variant<std::int32_t, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

// The file is {"format": 1, "entries": {key: {"int": n} | {"float": x} | {"text": "..."}}};
// floats that JSON cannot hold are written as "nan", "inf" and "-inf".
constexpr int FormatVersion = 1;
// A valid file nests three levels: the root, the entries and one entry.
constexpr int MaxDepth = 4;

// Where both mutexes are needed, saveMutex is taken first; the opposite order could deadlock with
// Save.
struct PreferencesState {
    std::mutex mutex;
    std::mutex saveMutex;  // one save at a time, so an older snapshot never lands last
    Store store;
    bool loaded = false;
    std::uint64_t changes = 0;  // counts modifications
    std::uint64_t saved = 0;    // `changes` as of the last load or successful save
    bool isFileHeld = false;    // the file could not be read at the last load: never replaced
};

PreferencesState& State() {
    static PreferencesState* state = new PreferencesState();  // never destroyed: saved at exit
    return *state;
}

struct ReadResult {
    Store store;
    std::string warning;  // logged by the caller, outside the lock: a log hook may read preferences
    bool isHeld = false;  // the file is there but could not be read: saves must not replace it
    bool isRewritten = false;  // entries were dropped (a copy is kept): the next save at quit writes the rest
};

// Accepts whole numbers as well, so {"float": 2} reads as 2.0. Other strings and other kinds of
// value give nothing, and the entry is then skipped.
std::optional<float> ReadFloat(const Json& value) {
    if (value.is_number()) return static_cast<float>(value.get<double>());
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<Value> ReadEntry(const Json& entry) {
    // The single key names the type, so an entry with none or two would be ambiguous.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    auto only = entry.begin();
    const std::string& kind = only.key();
    const Json& value = only.value();
    if (kind == "int") {
        if (value.is_number_integer()) {
            // Tested before the signed read, because a huge unsigned number would wrap there:
            // 18446744073709551615 would turn into -1 and pass the range check. Here 3000000000 is
            // refused too, being above 2147483647.
            if (value.is_number_unsigned()) {
                auto n = value.get<std::uint64_t>();
                if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return static_cast<std::int32_t>(n);
                return std::nullopt;
            }
            auto n = value.get<std::int64_t>();
            if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(n);
        }
        return std::nullopt;
    }
    if (kind == "float") {
        if (auto number = ReadFloat(value)) return *number;
        return std::nullopt;
    }
    if (kind == "text" && value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

ReadResult ReadStore() {
    ReadResult result;
    const std::string file(Preferences::FileName);
    std::string where;
    std::string text;
    std::string oversize;  // the store never writes a file this large: damage
    try {
        where = Files::Resolve(file).string();
        if (!Files::Exists(file)) return result;
        text = Files::ReadText(file, Preferences::MaxFileBytes);
    } catch (const FileTooLargeError& error) {
        oversize = error.what();
    } catch (const std::exception& error) {
        // Not damage: the file may be fine once it can be read again, so it is left
        // where it is and no save replaces it.
        result.isHeld = true;
        result.warning = "preferences file '" + where + "' cannot be read and is left untouched: " + error.what();
        return result;
    }
    try {
        if (!oversize.empty()) throw std::runtime_error(oversize);
        if (!JsonNestingWithin(text, MaxDepth)) throw std::runtime_error("nested deeper than the format allows");
        Json root = Json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the top level is not an object");
        auto format = root.find("format");
        if (format == root.end() || !format->is_number_integer() || format->get<std::int64_t>() != FormatVersion)
            throw std::runtime_error("unknown format");
        auto entries = root.find("entries");
        if (entries == root.end() || !entries->is_object()) throw std::runtime_error("no entries object");

        int skipped = 0;
        for (const auto& [key, entry] : entries->items()) {
            if (auto value = ReadEntry(entry)) {
                result.store.emplace_hint(result.store.end(), key, std::move(*value));
            } else {
                ++skipped;
            }
        }
        if (skipped > 0) {
            result.warning = "preferences file '" + where + "': skipped " + std::to_string(skipped) +
                             " damaged entr" + (skipped == 1 ? "y" : "ies");
            // The next save writes only the entries kept, so the file as it was is
            // copied aside first; the copy is made of the bytes read, and the file
            // itself stays until that save replaces it.
            try {
                const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
                result.warning += "; the file is kept as '" + Files::KeepCopyAside(file, bytes).string() + "'";
                result.isRewritten = true;
            } catch (const std::exception& copyError) {
                result.isHeld = true;
                result.warning += std::string("; it cannot be copied aside and is left untouched: ") + copyError.what();
            }
        }
    } catch (const std::exception& error) {
        result.store.clear();
        result.warning = "preferences file '" + where + "' is damaged and was read as empty: " + error.what();
        // Kept aside before anything can write over it, as a damaged save is.
        try {
            result.warning += "; it is kept as '" + Files::KeepAside(file).string() + "'";
        } catch (const std::exception& moveError) {
            result.isHeld = true;
            result.warning += std::string("; it cannot be moved aside and is left untouched: ") + moveError.what();
        }
    }
    return result;
}

Json ToJson(const Store& store) {
    Json entries = Json::object();
    for (const auto& [key, value] : store) {
        Json entry = Json::object();
        if (auto* n = std::get_if<std::int32_t>(&value)) {
            entry["int"] = *n;
        } else if (auto* f = std::get_if<float>(&value)) {
            // The library would write these values as null, which ReadFloat does not accept; the
            // strings match the ones it knows.
            if (std::isnan(*f)) {
                entry["float"] = "nan";
            } else if (std::isinf(*f)) {
                entry["float"] = *f > 0 ? "inf" : "-inf";
            } else {
                // Widening to double is exact, so narrowing it again on load gives the same float.
                // 0.1f appears in the file as 0.10000000149011612.
                entry["float"] = static_cast<double>(*f);
            }
        } else {
            entry["text"] = std::get<std::string>(value);
        }
        entries[key] = std::move(entry);
    }
    return Json{{"format", FormatVersion}, {"entries", std::move(entries)}};
}

void EnsureLoaded() {
    PreferencesState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.loaded) return;
    }
    ReadResult read = ReadStore();
    {
        std::lock_guard lock(state.mutex);
        if (state.loaded) return;  // another thread won; its store may already hold changes
        state.store = std::move(read.store);
        state.loaded = true;
        state.isFileHeld = read.isHeld;
        state.saved = state.changes;
        if (read.isRewritten) ++state.changes;
    }
    if (!read.warning.empty()) Log::Warning(read.warning);
}

// Types are not converted: a key set as the int 3 and asked for as a float gives the default, just
// like a missing key.
template <typename T>
T Get(std::string_view key, T defaultValue) {
    EnsureLoaded();
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.store.find(key);
    if (found == state.store.end()) return defaultValue;
    if (auto* value = std::get_if<T>(&found->second)) return *value;
    return defaultValue;
}

// Replaces the old value together with its type, so a key holds one value at a time.
void Set(std::string_view key, Value value) {
    EnsureLoaded();
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.store.find(key);
    if (found == state.store.end()) {
        state.store.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
    // Counted even when the new value equals the old one, so setting the same value again still
    // leads to a write.
    ++state.changes;
}

}  // namespace

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) { return Get(key, defaultValue); }

float Preferences::GetFloat(std::string_view key, float defaultValue) { return Get(key, defaultValue); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    // Turned into std::string because Get looks for exactly the type held in the variant, which
    // has no string_view.
    return Get(key, std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) {
    EnsureLoaded();
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    return state.store.find(key) != state.store.end();
}

void Preferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.store.find(key);
    // Nothing was removed, so the change is not counted and causes no write.
    if (found == state.store.end()) return;
    state.store.erase(found);
    ++state.changes;
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    // Only memory is emptied; the file keeps its entries until the next successful save.
    state.store.clear();
    ++state.changes;
}

// Turns the store into text under the lock, then writes with only saveMutex held, so other threads
// can go on reading and setting values meanwhile.
bool Preferences::Save() {
    EnsureLoaded();
    PreferencesState& state = State();
    std::lock_guard saving(state.saveMutex);
    std::string text;
    std::uint64_t changes = 0;
    {
        std::lock_guard lock(state.mutex);
        if (state.isFileHeld) {
            Log::Error("preferences are not saved: the file could not be read at start and is left untouched");
            return false;
        }
        // Invalid UTF-8 is replaced rather than refused, so a bad key cannot block the save.
        text = ToJson(state.store).dump(2, ' ', false, Json::error_handler_t::replace);
        text += '\n';
        // Remembers which state the text holds. If this is 5 and a Set during the write makes the
        // counter 6, 5 is recorded as saved and the next SaveIfChanged writes again.
        changes = state.changes;
    }
    try {
        Files::WriteText(std::string(FileName), text);
    } catch (const std::exception& error) {
        Log::Exception(error);
        // The saved counter stays as it was, so unsaved changes remain pending and a later
        // SaveIfChanged tries again.
        return false;
    }
    std::lock_guard lock(state.mutex);
    state.saved = changes;
    return true;
}

bool Preferences::SaveIfChanged() {
    PreferencesState& state = State();
    {
        std::lock_guard lock(state.mutex);
        // If nothing was loaded, nothing can have changed, so this succeeds without reading the
        // file.
        if (!state.loaded || state.saved == state.changes) return true;
    }
    return Save();
}

void Preferences::Load() {
    ReadResult read = ReadStore();
    PreferencesState& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.store = std::move(read.store);
        state.loaded = true;
        state.isFileHeld = read.isHeld;
        state.saved = state.changes;
        if (read.isRewritten) ++state.changes;
    }
    if (!read.warning.empty()) Log::Warning(read.warning);
}

// Forgets the values without writing them; the next access loads from the file again.
void Preferences::Reset() {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    state.store.clear();
    state.loaded = false;
    state.isFileHeld = false;
    // The counter itself is not set back; making the two equal is enough to show that nothing is
    // pending.
    state.saved = state.changes;
}

}  // namespace engine
