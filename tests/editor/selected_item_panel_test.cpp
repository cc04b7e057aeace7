// The gizmo's rules that need no screen: the snap of the snapping rotate handle.

#include <gtest/gtest.h>

#include "editor/scene/selected_item_panel.h"

namespace {

TEST(SelectedItemPanelTest, SnapGoesTowardZeroInWholeSteps) {
    struct Case {
        float angle;
        int step;
        float snapped;
    };
    for (const Case& c : {Case{37, 15, 30}, Case{44.9f, 15, 30}, Case{-7, 15, 0}, Case{-22, 15, -15},
                          Case{330, 15, 330}, Case{359.9f, 15, 345}, Case{37, 0, 37}})
        EXPECT_FLOAT_EQ(SelectedItemPanel::SnapAngle(c.angle, c.step), c.snapped) << c.angle << " by " << c.step;
}

}  // namespace
