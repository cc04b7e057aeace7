#pragma once
// A depth check of JSON text before it is parsed.

#include <string_view>

namespace engine {

/// Whether the JSON text nests no deeper than `limit` arrays and objects. Run before
/// parsing outside files: the parser's own depth hook rescans each object as it
/// closes (quadratic in its entries), and deep trees cost stack wherever they are
/// later copied or printed. Text that is not JSON may pass; the parser refuses it.
inline bool JsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace engine
