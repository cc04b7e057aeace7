// The version label and the loading dots.
#include <gtest/gtest.h>

#include "app/animated_loading.h"
#include "app/application_version_text.h"
#include "game/game_types.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks which parts of a version string the label shows, and how the loading dots are laid out
// and enlarged. The label is formatted as a plain object without a running engine, while the dots
// need the engine fixture and the registered game types. Make builds each indicator from a type, a
// count and an optional template dot, and the tests then read the positions and scales of the
// resulting dots.
TEST(ApplicationVersionTextTest, ShowsTheChosenParts) {
    struct Case {
        bool major, minor, patch, build;
        const char* version;
        const char* shown;
    };
    // The flags pick parts by position, and the separator goes only between parts that are shown.
    // With major off, "1.4" leaves "4" with no leading dot; with every flag off only prefix and
    // postfix remain.
    const Case cases[] = {
        {true, true, true, true, "1.4.2", "v1.4.2 beta"},      // a fourth part that is not there adds nothing
        {false, true, true, true, "1.4", "v4 beta"},           // only the second part of two
        {true, true, false, false, "2.0.7.1234", "v2.0 beta"},
        {true, true, true, true, "1.2.3.4.5", "v1.2.3.4 beta"},  // never past the fourth
        {false, false, false, false, "1.2.3", "v beta"},
    };
    for (const Case& c : cases) {
        ApplicationVersionText label;
        label._prefix = "v";
        label._postfix = " beta";
        label._major = c.major;
        label._minor = c.minor;
        label._patch = c.patch;
        label._build = c.build;
        EXPECT_EQ(label.Format(c.version), c.shown) << c.version;
    }
    // The flags are left alone here, so this also fixes the defaults: major, minor and patch are
    // on, prefix and postfix are empty. The separator may be longer than one character.
    ApplicationVersionText dashes;
    dashes._separator = "--";
    EXPECT_EQ(dashes.Format("3.1.4"), "3--1--4");
}

class AnimatedLoadingTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameTypes();  // the dots are copied as scene data
    }
    AnimatedLoading* Make(AnimatedLoading::Type type, unsigned dots, bool withTemplate) {
        auto* root = engine::GameObject::Create("Indicator");
        root->AddComponent<engine::RectTransform>();
        // Switched off before the component is added, so that the indicator starts only at the
        // SetActive(true) below, when its type, count, size and template are set.
        root->SetActive(false);
        auto* indicator = root->AddComponent<AnimatedLoading>();
        indicator->_type = type;
        indicator->_dotsCount = dots;
        indicator->_size = 200;
        if (withTemplate) {
            auto* dot = engine::GameObject::Create("Dot", root);
            dot->AddComponent<engine::RectTransform>();
            indicator->_dotElement = dot->AddComponent<engine::UiImage>();
        }
        root->SetActive(true);
        return indicator;
    }
};

TEST_F(AnimatedLoadingTest, LaysOutARowOrARing) {
    AnimatedLoading* row = Make(AnimatedLoading::Type::Linear, 4, true);
    ASSERT_EQ(row->Dots().size(), 4u);
    for (const auto& dot : row->Dots()) ASSERT_TRUE(dot);
    // A size of 200 shared by 4 dots gives cells of 50. The first centre is at -100 + 25 = -75 and
    // the last at 100 - 25 = 75.
    EXPECT_FLOAT_EQ(row->Dots()[0]->GetTransform().LocalPosition().x, -75.0f);
    EXPECT_FLOAT_EQ(row->Dots()[3]->GetTransform().LocalPosition().x, 75.0f);
    AnimatedLoading* ring = Make(AnimatedLoading::Type::Radial, 4, true);
    // The ring's radius is half the size, 100, and 4 dots stand 90 degrees apart: dot 0 at (0,
    // 100), dot 1 at (100, 0).
    EXPECT_NEAR(ring->Dots()[0]->GetTransform().LocalPosition().y, 100.0f, 1e-4);  // the top
    EXPECT_NEAR(ring->Dots()[1]->GetTransform().LocalPosition().x, 100.0f, 1e-4);  // then clockwise
}

TEST_F(AnimatedLoadingTest, WaveEnlargesTheDotItPasses) {
    AnimatedLoading* row = Make(AnimatedLoading::Type::Linear, 4, true);
    Step(2, 0.25);  // a quarter of the 2 s cycle: the wave stands on dot 1
    // 0.5 s of 2 s is 0.25 of the cycle, and 0.25 x 4 dots = 1. Dot 3 is two places away and keeps
    // its scale of exactly 1.
    EXPECT_NEAR(row->Dots()[1]->GetTransform().LocalScale().x, 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(row->Dots()[3]->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(AnimatedLoadingTest, NothingToAnimateIsNoFailure) {
    EXPECT_TRUE(Make(AnimatedLoading::Type::Linear, 0, true)->Dots().empty());
    // Five dots are asked for but there is no template to copy, so the list stays empty. The steps
    // show that updating copes with that.
    AnimatedLoading* bare = Make(AnimatedLoading::Type::Radial, 5, false);
    Step(3);
    EXPECT_TRUE(bare->Dots().empty());
}

}  // namespace
