/*
 * Keeps one language's texts in a hash map beside a vector that remembers the order of first
 * insertion, and turns lookups into cased strings. Both GetValue overloads go through Find and
 * pass what it returns to ProcessTextCase; the plural overload first cuts one form out of the
 * text. SetValue and RemoveKey change the map and the vector together, so both hold the same keys.
 */
#include "foundation/localization/sl_language.h"

#include <algorithm>
#include <cstdlib>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "engine/base/log.h"

namespace {

// Case rules of the root locale: the same for every user, Cyrillic included.
std::string Upper(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string Lower(std::string_view text) {
    std::string out;
    // Case mapping can change the byte length, so the result is built in a new string and never
    // written over the input.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Byte length of the first UTF-8 character (1 for a stray byte, which ICU then replaces).
std::size_t FirstCharLength(std::string_view text) {
    auto lead = static_cast<unsigned char>(text[0]);
    // The high bits of the lead byte give the length: 0xD0, which starts a Cyrillic letter,
    // shifted right by 5 is 6, so 2 bytes.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

SlLanguage::SlLanguage(std::string id, std::string name) : _id(std::move(id)), _name(std::move(name)) {}

const std::string* SlLanguage::Find(std::string_view key) const {
    auto found = _data.find(std::string(key));
    if (found != _data.end()) return &found->second;
    // emplace reports true only on the first insertion, which limits the log to one line per key.
    // Nothing takes a key out of _warned, so one that is added later and removed again stays
    // silent.
    if (_warned.emplace(key).second) engine::Log::Warning("Language " + _id + " doesn't contain key " + std::string(key));
    return nullptr;
}

std::string SlLanguage::GetValue(std::string_view key, SLTextCase textCase) const {
    const std::string* text = Find(key);
    if (!text) return std::string(key);
    return ProcessTextCase(*text, textCase);
}

std::string SlLanguage::GetValue(std::string_view key, int number, SLTextCase textCase) const {
    const std::string* text = Find(key);
    if (!text) return std::string(key);

    std::vector<std::string_view> forms;
    std::string_view rest = *text;
    for (;;) {
        std::size_t comma = rest.find(',');
        // Runs at least once, so forms[0] exists even for an empty text. Spaces around commas stay
        // in the form. The views point into the stored text, which this method doesn't change.
        forms.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }

    std::string_view chosen = forms[0];
    if (forms.size() > 1) {
        // Truncating remainders keep the sign; their absolute values are those of |number|.
        const int h = std::abs(number % 100);
        const int d = std::abs((number % 100) % 10);
        // The teens are tested before the last digit: 11 and 112 give forms[0], while 21 gives
        // forms[1] and 22 gives forms[2]. With only two forms, 22 stays on forms[0].
        if (d == 0 || (h >= 5 && h <= 20)) {
            chosen = forms[0];
        } else if (d == 1) {
            chosen = forms[1];
        } else if (d >= 2 && d <= 4 && forms.size() >= 3) {
            chosen = forms[2];
        }
    }
    return ProcessTextCase(chosen, textCase);
}

void SlLanguage::SetValue(std::string key, std::string value) {
    // The key is passed as an lvalue and copied, so it can still be moved into _order below.
    // Replacing a text keeps the key's old position.
    auto [entry, added] = _data.insert_or_assign(key, std::move(value));
    if (added) _order.push_back(std::move(key));
}

std::vector<std::string> SlLanguage::GetKeys() const { return _order; }

void SlLanguage::RemoveKey(std::string_view key) {
    auto found = _data.find(std::string(key));
    if (found == _data.end()) return;
    _data.erase(found);
    _order.erase(std::find(_order.begin(), _order.end(), key));
}

std::string SlLanguage::ProcessTextCase(std::string_view text, SLTextCase textCase) {
    // FirstCharLength reads text[0], so empty text has to leave here.
    if (text.empty()) return std::string(text);
    switch (textCase) {
        case SLTextCase::UpperCase:
            return Upper(text);
        case SLTextCase::LowerCase:
            return Lower(text);
        case SLTextCase::FirstUpCase: {
            const std::size_t first = FirstCharLength(text);
            // Cutting on a character boundary keeps a multi-byte letter whole for Upper; "hELLO"
            // becomes "H" plus "ello".
            return Upper(text.substr(0, first)) + Lower(text.substr(first));
        }
        case SLTextCase::Original:
        default:
            return std::string(text);
    }
}
