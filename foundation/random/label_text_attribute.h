#pragma once
// An editor annotation that puts a label above a field.

#include <string>

#include "engine/render/font.h"

/// Field annotation read only by the editor: a label text, its alignment and alpha.
struct LabelTextAttribute {
    std::string Text;
    engine::TextAlign Aligment = engine::TextAlign::Left;
    float Alpha = 1.0f;

    /// A label with its text, alignment (left by default) and alpha (1 by default).
    explicit LabelTextAttribute(std::string text, engine::TextAlign aligment = engine::TextAlign::Left,
                                float alpha = 1.0f)
        : Text(std::move(text)), Aligment(aligment), Alpha(alpha) {}
};
