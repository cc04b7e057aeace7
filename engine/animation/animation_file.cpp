/*
 * Reads animation JSON in guarded steps and turns each failure into an AnimationDataError.
 * ReadResource limits size, then nesting, and only then parses; the member functions afterwards
 * check single entries of the parsed tree. Their caller passes the entry's position as text, which
 * Fail joins with the source name.
 */
#include "engine/animation/animation_file.h"

#include <cmath>

#include "engine/core/assets.h"
#include "engine/core/template.h"

namespace engine {
namespace {

/// Animation files nest a few levels (controller, state, clip, curve, key); anything far
/// deeper is damage, refused before the parser builds it.
constexpr int MaxNesting = 32;

// Counts open brackets without matching their kinds, which is left to the parser. With a limit of
// 2, "[[[" fails at the third bracket, while brackets inside strings do not count.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json> AnimationFileReader::ReadResource(const std::string& path, std::string_view extension) {
    const std::string file = path + std::string(extension);
    std::optional<std::string> text;
    try {
        text = Assets::ReadText(file, MaxFileBytes);
    } catch (const SceneDataError& error) {
        // Converted so that callers such as Animation::OnCreate need to catch only one error type.
        throw AnimationDataError(error.what());
    }
    if (!text) return std::nullopt;
    if (!NestingWithin(*text, MaxNesting))
        throw AnimationDataError("animation file '" + file + "': nested deeper than " + std::to_string(MaxNesting));
    // The false turns parser exceptions off; bad text gives a discarded value instead, tested
    // next.
    Json data = Json::parse(*text, nullptr, false);
    if (data.is_discarded()) throw AnimationDataError("animation file '" + file + "': not valid JSON");
    return data;
}

void AnimationFileReader::Fail(const std::string& where, const std::string& problem) const {
    throw AnimationDataError("animation file '" + _source + "': " + (where.empty() ? "" : where + ": ") + problem);
}

const Json* AnimationFileReader::Member(const Json& j, const char* key, const std::string& where) const {
    if (!j.is_object()) Fail(where, "expected an object");
    auto it = j.find(key);
    // The pointer refers into `j` and is valid only while that value lives unchanged.
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

float AnimationFileReader::Number(const Json& j, const std::string& where) const {
    if (!j.is_number()) Fail(where, "expected a number");
    const double v = j.get<double>();
    // Checked as a double, before narrowing: 1e39 is finite here but does not fit a float. The
    // bound lies just below the float maximum of about 3.4e38.
    if (!std::isfinite(v) || std::abs(v) > 3.0e38) Fail(where, "number out of range");
    return float(v);
}

std::string AnimationFileReader::Text(const Json& j, const std::string& where) const {
    if (!j.is_string()) Fail(where, "expected a text");
    return j.get<std::string>();
}

bool AnimationFileReader::Flag(const Json& j, const std::string& where) const {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}

// Returns `j` itself, not a copy, so callers may use it for the check alone.
const Json& AnimationFileReader::List(const Json& j, size_t maxItems, const std::string& where) const {
    if (!j.is_array()) Fail(where, "expected a list");
    if (j.size() > maxItems) Fail(where, "more than " + std::to_string(maxItems) + " entries");
    return j;
}

}  // namespace engine
