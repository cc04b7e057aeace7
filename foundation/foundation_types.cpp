/*
 * Makes SlText and Mark known to the reflection registry; the SlItem members are bound on SlText
 * itself, not through a registered base.
 */
#include "foundation/foundation_types.h"

#include "engine/core/reflection.h"
#include "foundation/localization/sl_text.h"
#include "foundation/marks/mark.h"

void RegisterFoundationTypes() {
    // Set before registering, so that a repeated call leaves at once and registers neither type
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::Types::Register<SlText>("SlText")
        .Field("_key", &SlItem::_key)
        .Field("_autoSetKeyValue", &SlItem::_autoSetKeyValue)
        .Field("_textCase", &SlItem::_textCase)
        .Field("_text", &SlText::_text)
        .Field("_useDifferentFonts", &SlText::_useDifferentFonts)
        .Field("_fonts", &SlText::_fonts);
    engine::Types::Register<Mark>("Mark")
        .Field("_name", &Mark::_name)
        .Field("_mark", &Mark::_mark)
        .Field("_markCount", &Mark::_markCount);
}
