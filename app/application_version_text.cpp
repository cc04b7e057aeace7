/*
 * Cuts the system's version string at its dots, keeps the chosen parts and writes the result once
 * into a text target on the same object, if there is one.
 */
#include "app/application_version_text.h"

#include <vector>

#include "engine/base/system.h"
#include "engine/core/game_object.h"
#include "engine/ui/text_target.h"

std::string ApplicationVersionText::Format(std::string_view version) const {
    std::vector<std::string> parts;
    std::string part;
    for (char c : version) {
        if (c == '.') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // No dot follows the last part, so it is added here; an empty version therefore gives one
    // empty part.
    parts.push_back(part);
    const bool shown[4] = {_major, _minor, _patch, _build};
    std::string s;
    bool any = false;
    for (std::size_t i = 0; i < 4 && i < parts.size(); ++i) {
        if (!shown[i]) continue;
        if (any) s += _separator;
        s += parts[i];
        any = true;
    }
    return _prefix + s + _postfix;
}

void ApplicationVersionText::OnCreate() {
    if (auto* text = Owner().GetComponent<engine::TextTarget>()) text->SetText(Format(engine::System::Version()));
}
