#pragma once
// A label that shows the application's version in whatever scene it is placed.

#include <string>
#include <string_view>

#include "engine/core/component.h"

/// Writes the chosen parts of the version, joined by the separator, between a prefix
/// and a postfix, into the text of its object on creation.
class ApplicationVersionText : public engine::Component {
public:
    /// Put before the version.
    std::string _prefix;
    /// Put after the version.
    std::string _postfix;
    /// Put between the parts shown.
    std::string _separator = ".";
    /// Which of the version's first four parts are shown.
    bool _major = true;
    bool _minor = true;  ///< the second part
    bool _patch = true;  ///< the third part
    bool _build = true;  ///< the fourth part

    /// The label's text for `version` with these settings.
    std::string Format(std::string_view version) const;

protected:
    void OnCreate() override;
};
