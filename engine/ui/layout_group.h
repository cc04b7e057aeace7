#pragma once
// Rows and columns: children placed one after another.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/text_label.h"

namespace engine {

/// Places the active children that have a RectTransform one after another along an
/// axis, in child order, within the own rectangle less Padding, Spacing apart. The
/// run of children as a whole sits where ChildAlignment says. The interface system
/// arranges every frame, after fitting (children first) and before placing children.
class LayoutGroup : public Component {
public:
    /// Left, right, top, bottom, in canvas units.
    glm::vec4 Padding{0, 0, 0, 0};
    /// Gap between neighbouring children, in canvas units.
    float Spacing = 0;
    /// Where the run of children sits in the inner box.
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;
    /// Children take the inner width (across a column; shared along a row).
    bool ControlChildWidth = false;
    /// Children take the inner height (across a row; shared along a column).
    bool ControlChildHeight = false;
    /// The own rectangle grows or shrinks along the axis to hold the children (the
    /// content of a scroll view).
    bool FitToContent = false;

    /// Sets the own size along the axis to the children's, when FitToContent.
    void Fit();
    /// Places and sizes the children.
    void Arrange();

protected:
    /// 0 for a row (x), 1 for a column (y).
    virtual int Axis() const = 0;
};

/// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
protected:
    int Axis() const override { return 1; }
};

/// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
protected:
    int Axis() const override { return 0; }
};

}  // namespace engine
