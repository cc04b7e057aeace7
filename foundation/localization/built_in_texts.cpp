/*
 * Reads one language's JSON file and copies its texts into a new SlLanguage. A failure is logged
 * and the language is returned as far as it was filled, never null, so the caller still has one to
 * register.
 */
#include "foundation/localization/built_in_texts.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/assets.h"

std::unique_ptr<SlLanguage> BuiltInTexts::Load(const std::string& id, const std::string& fallbackName) {
    auto language = std::make_unique<SlLanguage>(id, fallbackName);
    const std::string file = "Localization/" + id + ".json";
    std::optional<std::string> text;
    try {
        text = engine::Assets::ReadText(file, MaxFileBytes);
    } catch (const std::exception& error) {
        engine::Log::Error("texts '" + file + "': " + error.what());
        return language;
    }
    if (!text) {
        engine::Log::Error("texts '" + file + "' are missing; keys will show as themselves");
        return language;
    }
    // Ordered, so GetKeys lists the keys in table order.
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(*text, nullptr, false);
    // The parse is told not to throw, so bad JSON arrives as a discarded value. The contains test
    // comes before data["texts"], because indexing a missing key would add it.
    if (data.is_discarded() || !data.is_object() || !data.contains("texts") || !data["texts"].is_object()) {
        engine::Log::Error("texts '" + file + "' are not a language file");
        return language;
    }
    // The name is optional: without a string here, fallbackName stays.
    if (data.contains("name") && data["name"].is_string()) language->SetName(data["name"].get<std::string>());
    for (const auto& [key, value] : data["texts"].items()) {
        // One bad entry is skipped; the rest still load.
        if (!value.is_string()) {
            engine::Log::Error("texts '" + file + "': the text of '" + key + "' is not a string");
            continue;
        }
        language->SetValue(key, value.get<std::string>());
    }
    return language;
}
