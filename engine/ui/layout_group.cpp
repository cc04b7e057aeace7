/*
 * Lines up an object's active children in a row or column inside its padded rectangle. Axis()
 * gives the main direction, 0 for x and 1 for y, and indexes the size vectors. Fit derives the
 * object's own length from its children, while Arrange derives child sizes and places from the
 * object's rectangle, so Fit must run first for its result to count.
 */
#include "engine/ui/layout_group.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

std::vector<RectTransform*> LaidOut(const GameObject& owner) {
    std::vector<RectTransform*> children;
    for (const auto& child : owner.Children())
        if (child->ActiveSelf())
            if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    return children;
}

}  // namespace

void LayoutGroup::Fit() {
    const int axis = Axis();
    const bool shared = axis == 0 ? ControlChildWidth : ControlChildHeight;
    auto* own = Owner().GetComponent<RectTransform>();
    // When children share out the main axis their size comes from this object, so fitting it to
    // them would be circular.
    if (!FitToContent || shared || !own) return;
    const auto children = LaidOut(Owner());
    float length = axis == 0 ? Padding.x + Padding.y : Padding.z + Padding.w;
    // Children of 100 and 50 with spacing 10 and padding 5 + 5 give 170.
    for (size_t i = 0; i < children.size(); ++i) length += children[i]->Size()[axis] + (i > 0 ? Spacing : 0.0f);
    if (own->Size()[axis] != length) own->SetSizeAlongAxis(axis, length);
}

void LayoutGroup::Arrange() {
    auto* own = Owner().GetComponent<RectTransform>();
    if (!own) return;
    const auto children = LaidOut(Owner());
    // Also protects the division and the unsigned count - 1 below.
    if (children.empty()) return;
    const int axis = Axis(), cross = 1 - axis;
    const RectF rect = own->Rect();
    // The inner box, y up.
    const float left = rect.x + Padding.x, right = rect.x + rect.width - Padding.y;
    const float bottom = rect.y + Padding.w, top = rect.y + rect.height - Padding.z;
    const glm::vec2 inner{right - left, top - bottom};
    const bool controlMain = axis == 0 ? ControlChildWidth : ControlChildHeight;
    const bool controlCross = cross == 0 ? ControlChildWidth : ControlChildHeight;

    const float gaps = Spacing * float(children.size() - 1);
    // An inner width of 320 with three children and spacing 10 leaves (320 - 20) / 3 = 100 each.
    const float share = (inner[axis] - gaps) / float(children.size());
    std::vector<glm::vec2> sizes;
    float total = gaps;
    for (RectTransform* child : children) {
        glm::vec2 size = child->Size();
        if (controlMain) size[axis] = std::max(share, 0.0f);
        if (controlCross) size[cross] = std::max(inner[cross], 0.0f);
        sizes.push_back(size);
        total += size[axis];
    }

    // Where along each axis the run starts: 0 at the start, 0.5 centred, 1 at the end.
    const int column = int(ChildAlignment) % 3, row = int(ChildAlignment) / 3;
    const float alongX = float(column) * 0.5f, alongY = float(row) * 0.5f;  // rows count from the top
    const float mainPlace = axis == 0 ? alongX : alongY;
    const float crossPlace = cross == 0 ? alongX : alongY;
    // Negative when the children do not fit: 400 in 300, centred, starts at -50 and overhangs both
    // ends equally.
    float cursor = (inner[axis] - total) * mainPlace;  // from the start of the axis
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const glm::vec2 size = sizes[i];
        if (size.x != child->Size().x) child->SetSizeAlongAxis(0, size.x);
        if (size.y != child->Size().y) child->SetSizeAlongAxis(1, size.y);
        const float crossOffset = (inner[cross] - size[cross]) * crossPlace;
        // Offsets run left to right and top to bottom; the rectangle is y up.
        const float startX = axis == 0 ? cursor : crossOffset;
        const float startY = axis == 1 ? cursor : crossOffset;
        const glm::vec2 pivot = child->Pivot();
        // Converts the child's top-left corner to its pivot point; with pivot y 0.5 and height 40
        // that is 20 below its top edge.
        const glm::vec2 place{left + startX + pivot.x * size.x, top - startY - (1.0f - pivot.y) * size.y};
        child->SetPivotPosition(place);
        cursor += size[axis] + Spacing;
    }
}

}  // namespace engine
