#pragma once
// Checked reading of animation files (clips and state machine controllers): every
// entry is type-checked, numbers must be finite and every list has a cap, so a
// damaged file gives an AnimationDataError naming the file and entry, never a crash
// or a huge allocation.

#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"

namespace engine {

/// Reads entries of one animation file, naming it in every error.
class AnimationFileReader {
public:
    /// Animation files above this size are refused before parsing.
    static constexpr size_t MaxFileBytes = 4u << 20;

    explicit AnimationFileReader(std::string source) : _source(std::move(source)) {}

    /// The parsed resource file `path` + `extension`, or nullopt when it does not exist.
    static std::optional<Json> ReadResource(const std::string& path, std::string_view extension);

    /// Fails with "<source>: <where>: <problem>".
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const;

    /// The member `key` of object `j`, or null when absent; fails when `j` is no object.
    const Json* Member(const Json& j, const char* key, const std::string& where) const;
    /// `j` as a finite float.
    float Number(const Json& j, const std::string& where) const;
    /// `j` as a text, and as true or false.
    std::string Text(const Json& j, const std::string& where) const;
    bool Flag(const Json& j, const std::string& where) const;
    /// `j` as an array of at most `maxItems` entries.
    const Json& List(const Json& j, size_t maxItems, const std::string& where) const;

    const std::string& Source() const { return _source; }

private:
    std::string _source;
};

}  // namespace engine
