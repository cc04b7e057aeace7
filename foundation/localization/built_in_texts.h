#pragma once
// The game's built-in English and Russian texts, kept as data files in the
// resource folder "Localization/" (one per language, keys in table order).

#include <memory>
#include <string>

#include "foundation/localization/sl_language.h"

/// Reads one language of the built-in table.
class BuiltInTexts {
public:
    /// Text files larger than this are refused.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;

    /// The language read from "Localization/<id>.json": { "id", "name", "texts": { key: text } }.
    /// A missing or damaged file logs an error and gives the language with `fallbackName`
    /// and no texts, so every lookup shows its key.
    static std::unique_ptr<SlLanguage> Load(const std::string& id, const std::string& fallbackName);
};
