#pragma once
// The names of the placeable items this build has. Levels come from files and from
// other players' uploads; their item names are checked here before a level is kept.

#include <functional>
#include <string>
#include <string_view>

/// Static lookup of item names. The editor's palette installs the lookup (it knows
/// the items of "LevelEditorItems/"); until then every plain name counts as known and
/// the run's loader refuses names without a template on its own.
class LevelItemPalette {
public:
    /// Whether a name is one of the palette's items.
    using Lookup = std::function<bool(std::string_view name)>;

    /// Installs the palette's lookup; an empty one removes it.
    static void Install(Lookup lookup);
    /// Whether the name is a plain item name (no folder part, not empty, not too long)
    /// that the installed lookup knows.
    static bool Has(std::string_view name);
    /// Whether the name could name a file in the item folder and nothing outside it.
    static bool IsPlainName(std::string_view name);

    /// Longest item name taken, in bytes.
    static constexpr std::size_t MaxNameBytes = 128;

private:
    static Lookup& Installed();
};
