#pragma once
// One language of the localisation registry: an id, a display name and its texts.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/localization/sl_text_case.h"

/// The texts of one language by key. Keys compare exactly (case-sensitive).
class SlLanguage {
public:
    /// A language with no texts yet.
    explicit SlLanguage(std::string id, std::string name = {});

    /// The key's text with the text case applied. A missing key logs the warning
    /// "Language <id> doesn't contain key <key>" (once per key: a damaged language file
    /// would otherwise repeat it at every lookup) and gives the key itself, uncased;
    /// there is no fallback to another language.
    std::string GetValue(std::string_view key, SLTextCase textCase = SLTextCase::Original) const;
    /// The plural form of the key's text for `number`: the text holds up to three
    /// comma-separated forms (many/zero, ends in 1, ends in 2 to 4), chosen by the
    /// last one and two digits of the number. A missing key is handled as above.
    std::string GetValue(std::string_view key, int number, SLTextCase textCase = SLTextCase::Original) const;
    /// Adds the pair, or replaces the text of an existing key.
    void SetValue(std::string key, std::string value);
    /// Every key, in the order they were first set.
    std::vector<std::string> GetKeys() const;
    /// Removes the key if present.
    void RemoveKey(std::string_view key);

    /// Applies a text case with the Unicode case rules (Latin, Cyrillic and the rest
    /// alike). Empty text stays empty; FirstUpCase upper-cases the first character and
    /// lower-cases the rest. Bytes that are not UTF-8 become U+FFFD when a case is applied.
    static std::string ProcessTextCase(std::string_view text, SLTextCase textCase);

    /// The language id ("en", "ru").
    const std::string& Id() const { return _id; }
    /// Changes the id (the registry keeps languages under the id they had when added).
    void SetId(std::string id) { _id = std::move(id); }
    /// The display name ("English", "Русский").
    const std::string& Name() const { return _name; }
    /// Changes the display name.
    void SetName(std::string name) { _name = std::move(name); }

private:
    /// The text of the key, or null after logging the missing-key warning the first
    /// time the key is missed.
    const std::string* Find(std::string_view key) const;

    std::string _id;
    std::string _name;
    std::unordered_map<std::string, std::string> _data;
    std::vector<std::string> _order;
    mutable std::unordered_set<std::string> _warned;  // missing keys already logged
};
