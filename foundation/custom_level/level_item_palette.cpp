/*
 * Decides whether an item name is acceptable, first by its form and then by the installed lookup.
 */
#include "foundation/custom_level/level_item_palette.h"

#include <utility>

LevelItemPalette::Lookup& LevelItemPalette::Installed() {
    // Built on first use, so Install works even during static initialisation.
    static Lookup lookup;
    return lookup;
}

void LevelItemPalette::Install(Lookup lookup) { Installed() = std::move(lookup); }

bool LevelItemPalette::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    }
    // Also refuses dots inside a name, such as "a..b".
    return name.find("..") == std::string_view::npos;
}

bool LevelItemPalette::Has(std::string_view name) {
    if (!IsPlainName(name)) return false;
    const Lookup& lookup = Installed();
    return !lookup || lookup(name);
}
