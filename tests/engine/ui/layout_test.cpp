/*
 * Checks where layout puts rectangles, comparing sizes and world corners with numbers worked out
 * by hand. Tests change anchors, transforms, the window or layout group settings, call
 * UiSystem::UpdateLayout() and then read the results; the screen-point test goes on turning and
 * scaling without another layout pass. The figures rest on a 1280 x 720 canvas centred on (640,
 * 360), y up. The scale formula is also tested alone, without a canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using enginetest::UiTest;

::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

class RectTransformTest : public UiTest {
protected:
    // A 400 x 200 parent centred on the canvas, so the child's world placement is
    // easy to read: the parent's lower-left corner is at (440, 260) in window pixels, y up.
    void SetUp() override {
        UiTest::SetUp();
        _parent = Element("parent", {0, 0}, {400, 200});
    }
    GameObject* _parent = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        glm::vec2 size, worldLowerLeft;
    };
    // Size is the anchor span plus sizeDelta, and the pivot lands on the anchor point plus the
    // anchored offset. First case: (640, 360) + (10, 20) = (650, 380), less half of 50 x 40, gives
    // (625, 360). Fourth case: 400 - 40 = 360 wide.
    const Case cases[] = {
        {"pinned to the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40}, {50, 40}, {625, 360}},
        {"pinned to the top-left corner, pivot there too", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 40}, {50, 40},
         {445, 415}},
        {"stretched over the whole parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {440, 260}},
        {"stretched, 20 in from each side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {360, 160}, {460, 280}},
        {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {400, 30}, {440, 270}},
        {"pivot at the upper-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {100, 50}, {100, 50}, {540, 310}},
    };
    for (const Case& c : cases) {
        auto* object = GameObject::Create(c.what, _parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchored);
        UiSystem::UpdateLayout();
        EXPECT_TRUE(Near(rect->Size(), c.size)) << c.what;
        EXPECT_TRUE(Near(glm::vec2(rect->WorldCorners()[0]), c.worldLowerLeft)) << c.what;
        // Reading the offset back shows that placing the rectangle did not alter it.
        EXPECT_TRUE(Near(rect->AnchoredPosition(), c.anchored)) << c.what;
    }
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    auto* child = Element("child", {0, 0}, {0, 0}, _parent)->GetComponent<RectTransform>();
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-20, -20});
    _parent->GetComponent<RectTransform>()->SetSizeDelta({600, 100});
    UiSystem::UpdateLayout();
    // The child spans the parent less 20 both ways. The parent's corner is now (640 - 300, 360 -
    // 50) = (340, 310), and the centred child starts 10 further in on both axes.
    EXPECT_TRUE(Near(child->Size(), {580, 80}));
    EXPECT_TRUE(Near(glm::vec2(child->WorldCorners()[0]), {350, 320}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* rect = Element("moved", {0, 0}, {20, 20}, _parent)->GetComponent<RectTransform>();
    rect->GetTransform().Translate({30, -10, 0});  // what a move tween does
    UiSystem::UpdateLayout();
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {30, -10}));
    // Pinned to the parent's lower-left corner, the moved element follows that corner
    // when the parent grows, still 30 right and 10 down of it.
    rect->SetAnchors({0, 0}, {0, 0});
    _parent->GetComponent<RectTransform>()->SetSizeDelta({800, 400});
    UiSystem::UpdateLayout();
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {30, -10}));
    // The grown parent's corner is (240, 160). The last 10 on each axis is half of the 20 x 20
    // element, the way from its pivot to its corner.
    EXPECT_TRUE(Near(glm::vec2(rect->WorldCorners()[0]), {240 + 30 - 10, 160 - 10 - 10}));
}

TEST_F(RectTransformTest, ContainsScreenPointFollowsTurnsAndScale) {
    auto* rect = _parent->GetComponent<RectTransform>();
    UiSystem::UpdateLayout();
    EXPECT_TRUE(rect->ContainsScreenPoint(Screen({190, 90})));
    EXPECT_FALSE(rect->ContainsScreenPoint(Screen({210, 0})));
    // After a quarter turn the 400 x 200 parent reaches 100 sideways and 200 upwards, so x = 190
    // is outside and y = 190 inside. Halving the scale then leaves 50 and 100.
    rect->GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(rect->ContainsScreenPoint(Screen({190, 0})));
    EXPECT_TRUE(rect->ContainsScreenPoint(Screen({0, 190})));
    rect->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(rect->ContainsScreenPoint(Screen({0, 190})));
    EXPECT_TRUE(rect->ContainsScreenPoint(Screen({0, 90})));
}

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightFits) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // The width and height ratios blend by multiplication: 960 x 2160 gives 0.5 and 2, and an even
    // match makes sqrt(0.5 * 2) = 1, where a plain average would make 1.25. Match 7 counts as 1,
    // leaving 1080 / 1080 = 1.
    const Case cases[] = {
        {{1920, 1080}, 0, 1},       {{1920, 1080}, 1, 1},     {{1280, 720}, 0.3f, 2.0f / 3.0f},
        {{3840, 2160}, 0.5f, 2},    {{2340, 1080}, 1, 1},     {{2340, 1080}, 0, 2340.0f / 1920.0f},
        {{1440, 1080}, 0, 0.75f},   {{1440, 1080}, 1, 1},     {{960, 2160}, 0.5f, 1},  // 0.5 wide, 2 high
        {{1920, 1080}, -3, 1},      {{2340, 1080}, 7, 1},  // matches outside 0..1 are clamped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::MatchScale(c.screen, {1920, 1080}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // The width ratio here is 0, but the expected scale is a neutral 1, which can still be divided
    // by.
    EXPECT_EQ(CanvasScaler::MatchScale({0, 1080}, {1920, 1080}, 0), 1.0f);
}

TEST_F(UiTest, CanvasScalerSizesTheCanvasInDesignUnits) {
    auto* scaler = _canvasObject->AddComponent<CanvasScaler>();
    scaler->MatchWidthOrHeight = 1;
    _host->GetWindow().SetSize(2340 / 2, 1080 / 2);  // a wide phone, halved
    UiSystem::UpdateLayout();
    // Matching height gives 540 / 1080 = 0.5, and the canvas is the window divided by that: 1170 /
    // 0.5 = 2340 wide. Matching width further down gives 1170 / 1920, so the width becomes 1920
    // and the height about 886.
    EXPECT_NEAR(_canvas->ScaleFactor, 0.5f, 1e-4f);
    EXPECT_TRUE(Near(_canvasObject->GetComponent<RectTransform>()->Size(), {2340, 1080}, 0.01f));
    scaler->MatchWidthOrHeight = 0;
    UiSystem::UpdateLayout();
    EXPECT_TRUE(Near(_canvasObject->GetComponent<RectTransform>()->Size(), {1920, 1080 * 1920.0f / 2340.0f}, 0.01f));
}

TEST_F(UiTest, LayoutGroupsStackChildrenAndFitTheirContent) {
    auto* column = Element("column", {0, 0}, {300, 10});
    auto* rect = column->GetComponent<RectTransform>();
    // With the pivot on the top edge, the column grows downwards when it fits its rows and its top
    // stays put.
    rect->SetPivot({0.5f, 1});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->Padding = {10, 10, 20, 5};
    layout->Spacing = 4;
    layout->ControlChildWidth = true;
    layout->FitToContent = true;
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = Element("row", {0, 0}, {50, 30.0f + 10.0f * float(i)}, column);
    auto* row = rows[1]->GetComponent<RectTransform>();
    Element("hidden", {0, 0}, {50, 500}, column)->SetActive(false);
    UiSystem::UpdateLayout();

    // Top padding, three rows with two gaps, then bottom padding: 153. The inactive child adds
    // neither its 500 nor another gap.
    EXPECT_NEAR(rect->Size().y, 20 + 30 + 4 + 40 + 4 + 50 + 5, 1e-3f);
    const float top = rect->WorldCorners()[1].y;
    // 300 less 10 of padding on both sides; the rows' own width of 50 is overridden.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rows[i]->GetComponent<RectTransform>()->Size().x, 280, 1e-3f);
    EXPECT_NEAR(row->WorldCorners()[1].y, top - 20 - 30 - 4, 1e-3f);
    EXPECT_NEAR(row->WorldCorners()[0].x, rect->WorldCorners()[0].x + 10, 1e-3f);

    auto* line = Element("line", {0, -200}, {400, 60});
    auto* across = line->AddComponent<HorizontalLayoutGroup>();
    across->ChildAlignment = TextAnchor::MiddleCenter;
    across->Spacing = 10;
    auto* a = Element("a", {0, 0}, {100, 20}, line)->GetComponent<RectTransform>();
    auto* b = Element("b", {0, 0}, {50, 40}, line)->GetComponent<RectTransform>();
    UiSystem::UpdateLayout();
    // 160 wide in 400: 120 either side; each centred across the row.
    EXPECT_TRUE(Near(glm::vec2(a->WorldCorners()[0]), {440 + 120, 160 - 10}));
    // The second child starts after the first and the gap: 120 + 100 + 10 = 230. The row's centre
    // is at y = 360 - 200 = 160, so half of the 40 height is taken off.
    EXPECT_TRUE(Near(glm::vec2(b->WorldCorners()[0]), {440 + 230, 160 - 20}));
}

}  // namespace
}  // namespace engine
