#pragma once
// A text label stand-in: remembers what it was told to show.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "foundation/i_text_label.h"

namespace foundationtest {

class FakeLabel : public engine::Component, public ITextLabel {
public:
    void SetText(std::string_view text) override {
        Text = std::string(text);
        ++SetCount;
    }
    void SetFont(const std::string& fontPath) override { Font = fontPath; }

    std::string Text;
    std::string Font = "default";
    int SetCount = 0;
};

}  // namespace foundationtest
