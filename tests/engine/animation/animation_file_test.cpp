/*
 * Feeds JSON to the clip and controller readers, first from strings and then from files under a
 * temporary asset root. Sound data is checked by sampling the curves and inspecting the events.
 * Damaged data must end in an AnimationDataError whose text holds both the source name passed to
 * FromJson and the place of the fault, so that an author can find it. The file tests add how names
 * become paths, and the difference between a clip that is absent, which gives null, and one that
 * is damaged, which throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "tests/engine/animation/animation_fixture.h"

using namespace engine;

namespace {

using animationtest::AnimationTest;

TEST(AnimationFileTest, AClipReadsItsCurvesEventsAndWrapMode) {
    AnimationClip clip = AnimationClip::FromJson(Json::parse(R"({
        "name": "Swing", "wrap": "loop",
        "curves": [ { "path": "arm", "component": "Transform", "property": "localEulerAngles.z",
                      "keys": [[0, 0], [0.5, 30, "step"], [1, 0]] } ],
        "events": [ { "time": 0.5, "method": "Creak", "arg": 2 }, { "time": 0.25, "method": "Say", "arg": "hi" } ] })"),
        "swing.anim.json");
    EXPECT_EQ(clip.Name, "Swing");
    EXPECT_EQ(clip.Wrap, WrapMode::Loop);
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(clip.Curves().size(), 1u);
    EXPECT_EQ(clip.Curves()[0].Binding, (CurveBinding{"arm", "Transform", "localEulerAngles.z"}));
    // The key at 0.5 is marked "step", so its 30 holds until the key at 1. A linear key would give
    // 15 at 0.75.
    EXPECT_FLOAT_EQ(clip.Curves()[0].Curve.Evaluate(0.75f), 30.0f);
    ASSERT_EQ(clip.Events().size(), 2u);
    // The file lists the event at 0.5 first, so finding "Say" from 0.25 in front shows that the
    // reader sorts.
    EXPECT_EQ(clip.Events()[0].Method, "Say");  // sorted by time
    EXPECT_EQ(std::get<std::string>(clip.Events()[0].Arg.value), "hi");
    // The argument is written as the integer 2 but stored as a float. std::get throws if the
    // variant holds another type, so this line checks the type as well as the value.
    EXPECT_FLOAT_EQ(std::get<float>(clip.Events()[1].Arg.value), 2.0f);
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

// Each text is valid JSON with a single fault in its content, paired with a fragment the message
// must contain. Indices in these fragments count from 0: in [[0, 1], [1]] the second key lacks its
// value, hence "curves[0].keys[1]". The number 1e39 fits a double but exceeds the largest float,
// about 3.4e38, so it passes the parser and has to be caught when the key is read.
TEST(AnimationFileTest, DamagedClipsNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* where;
    };
    const Case cases[] = {
        {R"([1, 2])", "a clip is an object"},
        {R"({ "wrap": "bounce" })", "wrap"},
        {R"({ "curves": [ { "component": "Transform", "keys": [] } ] })", "curves[0]"},
        {R"({ "curves": [ { "component": "Transform", "property": "localPosition.x", "keys": [[0, 1], [1]] } ] })",
         "curves[0].keys[1]"},
        {R"({ "curves": [ { "component": "Transform", "property": "p", "keys": [[0, "x"]] } ] })", "curves[0].keys[0]"},
        {R"({ "curves": [ { "component": "Transform", "property": "p", "keys": [[0, 1e39]] } ] })", "out of range"},
        {R"({ "curves": [ { "component": "Transform", "property": "p", "keys": [[0, 1, "cubic"]] } ] })", "cubic"},
        {R"({ "events": [ { "time": 1 } ] })", "events[0]"},
        {R"({ "events": [ { "time": 1, "method": "M", "arg": [1] } ] })", "events[0].arg"},
    };
    for (const Case& c : cases) {
        try {
            AnimationClip::FromJson(Json::parse(c.json), "bad.anim.json");
            // Reached if nothing was thrown. Without it an accepted clip would pass unnoticed;
            // being non-fatal, it lets the remaining cases run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AnimationDataError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("bad.anim.json"), std::string::npos) << text;
            EXPECT_NE(text.find(c.where), std::string::npos) << text;
        }
    }
}

// Beyond the shape of each entry, these cases test references between entries: the default state,
// a transition's target and a condition's parameter must all name something the controller
// declares. A clip written inside a state is reported under the controller's name with the state's
// index. In the parameter type case the state list is empty, yet the message must still point at
// the parameter.
TEST(AnimationFileTest, DamagedControllersNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* where;
    };
    const Case cases[] = {
        {R"({ })", "needs states"},
        {R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "appears twice"},
        {R"({ "states": [ { "name": "A" } ], "default": "B" })", "no state 'B'"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "to": "C" } ] })", "transitions[0].to"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "to": "A",
             "conditions": [ { "parameter": "Go", "mode": "if" } ] } ] })", "no parameter 'Go'"},
        {R"({ "parameters": [ { "name": "Go", "type": "int" } ], "states": [] })", "parameters[0].type"},
        {R"({ "parameters": [ { "name": "Go", "type": "bool" } ], "states": [ { "name": "A" } ],
             "transitions": [ { "to": "A", "conditions": [ { "parameter": "Go", "mode": "maybe" } ] } ] })",
         "conditions[0].mode"},
        {R"({ "states": [ { "name": "A", "clip": { "wrap": 3 } } ] })", "states[0].clip"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::FromJson(Json::parse(c.json), "bad.controller.json");
            // Covers a controller that is read without complaint, which the catch block would
            // never see.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AnimationDataError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("bad.controller.json"), std::string::npos) << text;
            EXPECT_NE(text.find(c.where), std::string::npos) << text;
        }
    }
}

TEST_F(AnimationTest, AnimationFilesAreReadFromTheAssetsWithTheirLimits) {
    enginetest::TempFolder assets;
    assets.Write("Animations/Idle.anim.json", R"({ "curves": [] })");
    // The state gives its clip as a path without extension, while the other controller cases leave
    // the clip out or write it in place. Loading the controller thus has to load a second file.
    assets.Write("Animations/Walker.controller.json",
                 R"({ "states": [ { "name": "Idle", "clip": "Animations/Idle" } ], "default": "Idle" })");
    assets.Write("Animations/Broken.anim.json", R"({ "curves": [ )");
    // A hundred balanced brackets are well-formed JSON, so the refusal expected below comes from
    // the nesting limit or the wrong shape, not from a syntax error.
    assets.Write("Animations/Deep.anim.json", std::string(100, '[') + std::string(100, ']'));
    Assets::SetRoot(assets.Str());

    // Load adds the ending that fits the type: ".controller.json" here, ".anim.json" for clips.
    auto controller = AnimatorController::Load("Animations/Walker");
    ASSERT_TRUE(controller);
    // Checked before the name is read, since the clip is reached through a pointer.
    ASSERT_TRUE(controller->States[0].Clip);
    EXPECT_EQ(controller->States[0].Clip->Name, "Idle");  // named after its file
    // An absent clip is an ordinary outcome and gives null, so callers have to test for it. The
    // two files below exist but cannot be used, and those throw.
    EXPECT_EQ(AnimationClip::Load("Animations/Missing"), nullptr);
    EXPECT_THROW(AnimationClip::Load("Animations/Broken"), AnimationDataError);
    EXPECT_THROW(AnimationClip::Load("Animations/Deep"), AnimationDataError);
    EXPECT_EQ(AnimationClip::Load("../outside"), nullptr);  // outside the assets: never read
}

}  // namespace
