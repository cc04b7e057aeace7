/*
 * Scrambles preference text by encoding, reversing and encoding again, undoes it in the opposite
 * order, and logs the warning shared by the entry types.
 */
#include "foundation/preferences/base_player_pref.h"

#include <algorithm>
#include <vector>

#include "engine/base/log.h"
#include "engine/nrbf/format.h"
#include "foundation/text/base64.h"

std::string PlayerPrefScrambler::Encrypt(std::string_view text) {
    std::string inner = Base64::Encode(text);
    // "abc" encodes to "YWJj", becomes "jJWY" here and ends as "akpXWQ==".
    std::reverse(inner.begin(), inner.end());
    return Base64::Encode(inner);
}

std::optional<std::string> PlayerPrefScrambler::Decrypt(std::string_view text) {
    auto outer = Base64::Decode(text);
    if (!outer) return std::nullopt;
    std::reverse(outer->begin(), outer->end());
    std::string innerText(outer->begin(), outer->end());
    auto inner = Base64::Decode(innerText);  // Base64 text is ASCII, so no further UTF-8 check is needed
    if (!inner) return std::nullopt;
    std::string plain(inner->begin(), inner->end());
    // Valid Base64 can still decode to arbitrary bytes, so those that are not text are turned away
    // here.
    if (!engine::nrbf::IsValidUtf8(plain)) return std::nullopt;
    return plain;
}

void WarnDamagedPlayerPref(const std::string& name) {
    engine::Log::Warning("preference entry '" + name + "' holds a damaged value; its default is used");
}
