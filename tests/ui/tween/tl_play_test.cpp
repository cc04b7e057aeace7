/*
 * Plays tween presets and inline elements through TL on small object hierarchies and checks the
 * objects, the returned handles and the log. A test hands its entries to UsePresets as JSON,
 * builds its targets, calls a Play function and then moves time forward with Run. What a start
 * does at once is checked before the first Run, and what completion does after a Run that outlasts
 * the tween. Table-driven tests call ResetEngine ahead of building a case's objects, so that
 * tweens and objects of one case do not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "tests/ui/tween/tl_fixture.h"

using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Tween;
using tltest::Group;
using tltest::Image;
using tltest::Sprite;

namespace {

// Empty on purpose: it gives these tests a suite name of their own, while Run, UsePresets,
// ResetEngine, Logged and logs come from the base.
class TLPlayTest : public tltest::TLTest {};

// Compares axis by axis within 0.001, so rounding in interpolated values or angles does not fail a
// test and a failure names the axis that is off.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Brings angles into -180 to 180 by taking away the nearest multiple of 360, so equal directions
// compare equal: 350 becomes -10 and 720 becomes 0. Half turns keep two spellings, because a tie
// goes to the even multiple: 180 stays 180 but 540 becomes -180.
glm::vec3 Wrapped(glm::vec3 degrees) {
    for (int i = 0; i < 3; ++i) degrees[i] = std::remainder(degrees[i], 360.0f);
    return degrees;
}

// Runs a table of presets through one script: set up, play, check at once, run past the end, check
// again. The position of a check in the script matters, since a jump must show before any time has
// passed.
TEST_F(TLPlayTest, PresetsSetUpTheirTargetAsTheirDirectionSays) {
    struct Case {
        const char* name;
        const char* preset;  // the entry's settings besides name, isGeneric and time
        // May be null, as may atOnce, and is then skipped. afterCompletion is called without a
        // test, so a case has to supply it.
        std::function<void(GameObject*)> setUp;
        std::function<void(GameObject*, const Tween&)> atOnce;
        std::function<void(GameObject*)> afterCompletion;
    };
    // The relative from-to case shows how offsets add up: x starts at 1, jumps by 10 to 11, and
    // the second offset counts from there, giving 16 and not 6. The two whole-rotation cases
    // compare wrapped angles, so 720 must look like 0, and 350 reached from 10 must look like -10.
    // Cases with resetOnComplete expect the value from before the tween, such as 0.8 after a fade
    // to 0 or 1.5 after a scale from 0 to 2.
    const std::vector<Case> cases = {
        {"from, relative: jumps up and comes back",
         R"("actionType": "Position", "tweenType": "From", "fromVector": [0, 100, 0], "isRelative": true)",
         [](GameObject* o) { o->GetTransform().SetPosition({2, 3, 0}); },
         [](GameObject* o, const Tween& t) {
             // The offset is added to the current place, 3 + 100 = 103 on y, and the tween then
             // runs back to 3.
             ExpectVec(o->GetTransform().Position(), {2, 103, 0});
             // The offset was used up by the jump, so the handle itself is not marked relative
             // although the preset is.
             EXPECT_FALSE(t.IsRelative());
         },
         [](GameObject* o) { ExpectVec(o->GetTransform().Position(), {2, 3, 0}); }},
        {"to, relative, one axis",
         R"("actionType": "ScaleX", "tweenType": "To", "toFloat": 2, "isRelative": true)", nullptr,
         [](GameObject* o, const Tween& t) {
             // A To preset leaves its target untouched until time passes; the 2 is added later, so
             // x ends at 1 + 2 = 3 while y and z stay at 1.
             ExpectVec(o->GetTransform().LocalScale(), {1, 1, 1});
             // Unlike the From case above, the offset still lies ahead here, and the handle stays
             // relative.
             EXPECT_TRUE(t.IsRelative());
         },
         [](GameObject* o) { ExpectVec(o->GetTransform().LocalScale(), {3, 1, 1}); }},
        {"from-to jumps to the from value",
         R"("actionType": "LocalPositionY", "tweenType": "FromTo", "fromFloat": 50, "toFloat": 80)",
         [](GameObject* o) { o->GetTransform().SetLocalPosition({7, 0, 1}); },
         [](GameObject* o, const Tween&) { ExpectVec(o->GetTransform().LocalPosition(), {7, 50, 1}); },
         [](GameObject* o) { ExpectVec(o->GetTransform().LocalPosition(), {7, 80, 1}); }},
        {"from-to, relative: both offsets",
         R"("actionType": "PositionX", "tweenType": "FromTo", "fromFloat": 10, "toFloat": 5, "isRelative": true)",
         [](GameObject* o) { o->GetTransform().SetPosition({1, 0, 0}); },
         [](GameObject* o, const Tween&) { EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 11.0f); },
         [](GameObject* o) { EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 16.0f); }},
        {"one world angle, the others kept",
         R"("actionType": "RotationZ", "tweenType": "To", "toFloat": 90)",
         [](GameObject* o) { o->GetTransform().SetEulerAngles({10, 20, 30}); }, nullptr,
         [](GameObject* o) { ExpectVec(o->GetTransform().EulerAngles(), {10, 20, 90}); }},
        {"one local angle, relative: only that angle turns",
         R"("actionType": "LocalRotationZ", "tweenType": "To", "toFloat": 45, "isRelative": true)",
         [](GameObject* o) { o->GetTransform().SetLocalEulerAngles({5, 0, 10}); }, nullptr,
         [](GameObject* o) { ExpectVec(o->GetTransform().LocalEulerAngles(), {5, 0, 55}); }},
        {"whole local rotation beyond 360 degrees",
         R"("actionType": "LocalRotation", "tweenType": "To", "toVector": [0, 0, 720], "ease": "InOutQuad")", nullptr,
         [](GameObject* o, const Tween& t) {
             // The ease named in the preset must reach the tween, and a preset without isRelative
             // must give an absolute one.
             EXPECT_EQ(t.Target(), o);
             EXPECT_EQ(t.GetEase(), engine::Ease::InOutQuad);
             EXPECT_FALSE(t.IsRelative());
         },
         [](GameObject* o) { ExpectVec(Wrapped(o->GetTransform().LocalEulerAngles()), {0, 0, 0}); }},
        {"world rotation the short way",
         R"("actionType": "Rotation", "tweenType": "To", "toVector": [0, 0, 350])",
         [](GameObject* o) { o->GetTransform().SetEulerAngles({0, 0, 10}); }, nullptr,
         [](GameObject* o) { ExpectVec(Wrapped(o->GetTransform().EulerAngles()), {0, 0, -10}); }},
        {"fade from 0 on a screen, reset on completion",
         R"("actionType": "Fade", "tweenType": "From", "fromFloat": 0, "resetOnComplete": true)",
         [](GameObject* o) { o->AddComponent<Group>(); },
         [](GameObject* o, const Tween&) { EXPECT_FLOAT_EQ(o->GetComponent<Group>()->alpha, 0.0f); },
         [](GameObject* o) { EXPECT_FLOAT_EQ(o->GetComponent<Group>()->alpha, 1.0f); }},
        {"fade to 0 with reset: back to the old alpha",
         R"("actionType": "Fade", "tweenType": "To", "toFloat": 0, "resetOnComplete": true)",
         [](GameObject* o) { o->AddComponent<Image>()->color.a = 0.8f; }, nullptr,
         [](GameObject* o) { EXPECT_FLOAT_EQ(o->GetComponent<Image>()->color.a, 0.8f); }},
        {"fade keeps the colour",
         R"("actionType": "Fade", "tweenType": "To", "toFloat": 0.25)",
         [](GameObject* o) { o->AddComponent<Sprite>()->color = Color{0.2f, 0.4f, 0.6f, 1.0f}; }, nullptr,
         [](GameObject* o) { EXPECT_EQ(o->GetComponent<Sprite>()->color, (Color{0.2f, 0.4f, 0.6f, 0.25f})); }},
        {"colour, relative: adds all four channels",
         R"("actionType": "Color", "tweenType": "To", "toColor": [0, 0, 0.5, -0.5], "isRelative": true)",
         [](GameObject* o) { o->AddComponent<Image>()->color = Color{0.5f, 0.5f, 0.25f, 1.0f}; }, nullptr,
         [](GameObject* o) { EXPECT_EQ(o->GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.75f, 0.5f})); }},
        {"colour from, relative: jumps by the offset",
         R"("actionType": "Color", "tweenType": "From", "fromColor": [0.5, 0, 0, 0], "isRelative": true)",
         [](GameObject* o) { o->AddComponent<Sprite>()->color = Color{0.25f, 0.5f, 0.5f, 1.0f}; },
         [](GameObject* o, const Tween&) {
             // Red jumps from 0.25 to 0.25 + 0.5 = 0.75. The other channels have an offset of 0,
             // alpha included, so they keep their values.
             EXPECT_EQ(o->GetComponent<Sprite>()->color, (Color{0.75f, 0.5f, 0.5f, 1.0f}));
         },
         [](GameObject* o) { EXPECT_EQ(o->GetComponent<Sprite>()->color, (Color{0.25f, 0.5f, 0.5f, 1.0f})); }},
        {"scale with reset after a jump: the value from before the jump",
         R"("actionType": "Scale", "tweenType": "FromTo", "fromVector": [0, 0, 1], "toVector": [2, 2, 2], "resetOnComplete": true)",
         [](GameObject* o) { o->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f}); },
         [](GameObject* o, const Tween&) { ExpectVec(o->GetTransform().LocalScale(), {0, 0, 1}); },
         [](GameObject* o) { ExpectVec(o->GetTransform().LocalScale(), {1.5f, 1.5f, 1.5f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before UsePresets and Create, so that the preset and the target both belong to the
        // fresh state.
        ResetEngine();
        // The case text is pasted in after a trailing comma and before the closing brace, so it
        // must be a list of settings with no comma at its end.
        UsePresets(std::string(R"({"name": "P", "isGeneric": false, "time": 0.5, )") + c.preset + "}");
        GameObject* o = GameObject::Create("target");
        if (c.setUp) c.setUp(o);
        Tween t = TL::Play("P", o);
        // An assertion rather than an expectation: the checks below make no sense without a live
        // tween, so a failure here also ends the remaining cases.
        ASSERT_TRUE(t.IsAlive());
        EXPECT_EQ(t.Target(), o);
        // The entries name no update mode, delay or loop count, so this and the next two checks
        // pin what a plain preset starts with.
        EXPECT_EQ(t.Update(), engine::TweenUpdate::GameTime);
        EXPECT_FLOAT_EQ(t.Delay(), 0.0f);
        EXPECT_EQ(t.Loops(), 1);
        if (c.atOnce) c.atOnce(o, t);
        // The presets last 0.5 s, which leaves a margin of 0.1 s for stepping.
        Run(0.6);
        EXPECT_FALSE(t.IsAlive());
        c.afterCompletion(o);
    }
}

// Covers the order at the end of a looping preset: last loop, then reset, then the action added by
// the caller.
TEST_F(TLPlayTest, ResetComesAfterTheLastLoopAndBeforeTheCallersActions) {
    UsePresets(R"({"name": "Out", "isGeneric": false, "actionType": "Fade", "toFloat": 0, "time": 0.5, "resetOnComplete": true})");
    GameObject* o = GameObject::Create("box");
    auto* image = o->AddComponent<Image>();
    // Lies outside the range of an alpha, so it can't be mistaken for a value the action has read.
    float seenByCaller = -1.0f;
    Tween t = TL::OnComplete(TL::Play("Out", o).SetLoops(2, engine::LoopType::Restart),
                             [&] { seenByCaller = image->color.a; });
    // Two loops of 0.5 s end at 1.0 s, so this stops 0.45 s into the second one. With a linear
    // ease alpha would be about 0.1 here.
    Run(0.95);
    EXPECT_LT(image->color.a, 0.2f);  // near the end of the second loop: no reset yet
    EXPECT_FLOAT_EQ(seenByCaller, -1.0f);
    // Takes the total to 1.05 s, just past the end of both loops.
    Run(0.1);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // Reading 1 proves that the reset ran first; an action called before it would have seen the
    // faded value, 0.
    EXPECT_FLOAT_EQ(seenByCaller, 1.0f);
}

// The delay holds back the motion but not the jump: the object waits at its from value instead of
// showing at its old place for a second.
TEST_F(TLPlayTest, AFromPresetJumpsAtOnceBeforeItsDelay) {
    UsePresets(R"({"name": "Drop", "isGeneric": false, "actionType": "LocalPositionY", "tweenType": "From", "fromFloat": 300, "time": 0.5})");
    GameObject* o = GameObject::Create("box");
    Tween t = TL::Play("Drop", o).SetDelay(1.0f);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().y, 300.0f);
    Run(0.9);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().y, 300.0f);
    // Brings the time to 1.6 s, past the 1 s delay plus the 0.5 s move, so the object is back at
    // 0, where it stood before the jump.
    Run(0.7);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().y, 0.0f);
}

// The kind of component counts before its distance from the target: for a fade, a canvas group
// anywhere in the active hierarchy beats an image, and an image beats a sprite. Within one kind
// the first in depth-first order wins.
TEST_F(TLPlayTest, FadeAndColourFindTheirComponentInOrder) {
    // Declared once before the loop, which works because presets stay in use across ResetEngine.
    UsePresets(R"({"name": "Fade", "isGeneric": false, "actionType": "Fade", "toFloat": 0, "time": 0.1},
                  {"name": "Tint", "isGeneric": false, "actionType": "Color", "toColor": "#000000", "time": 0.1})");
    struct Case {
        const char* name;
        const char* preset;
        // Builds the hierarchy under "root"; returns the component that must change.
        std::function<engine::Component*(GameObject* root)> build;
    };
    const std::vector<Case> cases = {
        {"a canvas group on an active child before an image on the object", "Fade",
         [](GameObject* root) {
             // A decoy: it sits closer to the target than the group, yet must keep its alpha.
             root->AddComponent<Image>();
             return GameObject::Create("child", root)->AddComponent<Group>();
         }},
        {"an image on a child before a sprite on the object", "Fade",
         [](GameObject* root) {
             // A decoy again, as the sprite is on the object itself but ranks below the image on
             // the child.
             root->AddComponent<Sprite>();
             return GameObject::Create("child", root)->AddComponent<Image>();
         }},
        {"depth first: the first child's grandchild before the second child", "Fade",
         [](GameObject* root) {
             // Holds no component itself. Since second is created and given its image before the
             // grandchild exists, neither creation order nor a level-by-level search would pick
             // the expected one.
             GameObject* first = GameObject::Create("first", root);
             GameObject* second = GameObject::Create("second", root);
             second->AddComponent<Image>();
             return GameObject::Create("grandchild", first)->AddComponent<Image>();
         }},
        {"inactive objects are passed over", "Fade",
         [](GameObject* root) {
             // This group would win by kind and by position if its object were active, so the case
             // fails as soon as activity is ignored.
             GameObject* off = GameObject::Create("off", root);
             off->AddComponent<Group>();
             off->SetActive(false);
             return GameObject::Create("on", root)->AddComponent<Sprite>();
         }},
        {"colour skips canvas groups", "Tint",
         [](GameObject* root) {
             // A fade would choose this group, so the case shows that a colour preset searches by
             // other kinds than a fade does.
             root->AddComponent<Group>();
             return GameObject::Create("child", root)->AddComponent<Sprite>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        GameObject* root = GameObject::Create("root");
        engine::Component* expected = c.build(root);
        Tween t = TL::Play(c.preset, root);
        ASSERT_TRUE(t.IsAlive());
        // The tween belongs to the object passed to Play even when the changed component sits on a
        // child, so killing by target has to name that object.
        EXPECT_EQ(t.Target(), root);
        Run(0.2);
        auto* changed = dynamic_cast<engine::Fadeable*>(expected);
        // A fade ends at 0. The tint must leave alpha at 1, as "#000000" has no alpha digits and
        // is read as opaque black.
        EXPECT_FLOAT_EQ(changed->GetAlpha(), std::string(c.preset) == "Fade" ? 0.0f : 1.0f);
        if (std::string(c.preset) == "Tint") {
            EXPECT_EQ(dynamic_cast<engine::Colorable*>(expected)->GetColor(), Color::Black());
        }
        // Nothing else changed.
        root->VisitDepthFirst(true, [&](const GameObject& o) {
            for (auto& comp : o.Components()) {
                auto* other = dynamic_cast<engine::Fadeable*>(comp.get());
                // Compares addresses, not types, so a second component of the same kind is checked
                // as well. The 1 is the alpha these components start with.
                if (other && comp.get() != expected) EXPECT_FLOAT_EQ(other->GetAlpha(), 1.0f);
            }
            return true;
        });
    }
}

// A preset that can't be played gives back an empty tween and one of the listed messages. Nothing
// may have moved or been started by then.
TEST_F(TLPlayTest, FailuresAreLoggedAndLeaveTheTargetAlone) {
    // The first entry leaves out isGeneric and is therefore generic, which is what makes it
    // unplayable by name.
    UsePresets(R"({"name": "Generic", "actionType": "Scale", "toVector": [2, 2, 2]},
                  {"name": "Fade", "isGeneric": false, "actionType": "Fade", "fromFloat": 0, "tweenType": "From"},
                  {"name": "Tint", "isGeneric": false, "actionType": "Color", "toColor": "#FF0000"})");
    struct Case {
        const char* preset;
        std::function<void(GameObject*)> setUp;
        LogLevel level;
        std::string text;
    };
    // The severities differ on purpose: an unknown name is logged as an exception, while a preset
    // that is found but can't be applied is an error.
    const std::vector<Case> cases = {
        {"Generic", nullptr, LogLevel::Error, "TweensLibrary: can't play generic element Panel"},
        {"Missing", nullptr, LogLevel::Exception, "TweensLibrary: element Missing is not found"},
        {"Fade",
         [](GameObject* o) {
             // The one component that could fade is on an inactive child, so the search finds
             // nothing.
             GameObject* child = GameObject::Create("sprite", o);
             child->AddComponent<Sprite>();
             child->SetActive(false);
         },
         LogLevel::Error, "TweensLibrary: can't fade Panel"},
        {"Tint", [](GameObject* o) { o->AddComponent<Group>(); }, LogLevel::Error, "TweensLibrary: can't color Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        ResetEngine();
        // Without this a message left by an earlier case could satisfy Logged.
        logs.clear();
        GameObject* o = GameObject::Create("Panel");
        if (c.setUp) c.setUp(o);
        bool ran = false;
        // OnComplete must accept the empty tween and hand it on, so callers can chain it without
        // testing the result of Play.
        Tween t = TL::OnComplete(TL::Play(c.preset, o), [&] { ran = true; });
        EXPECT_FALSE(t);
        EXPECT_TRUE(Logged(c.level, c.text)) << (logs.empty() ? "nothing logged" : logs.back().second);
        // Gives a tween started by mistake the time to move the target or call the action before
        // the checks below.
        Run(1.0);
        EXPECT_FALSE(ran);  // appended to no tween: dropped
        EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1.0f));
        EXPECT_EQ(engine::Tweens::AliveCount(), 0);
    }

    // An action type outside the enumeration plays nothing and says nothing.
    logs.clear();
    // Built in code, so it is not generic and gets past that check; the unknown action type is
    // then the reason that nothing plays.
    TLElement odd(static_cast<TLElementActionType>(150), TLElementTweenType::To, 1.0f, 1.0f, 1, engine::Ease::Linear,
                  false, false);
    EXPECT_FALSE(TL::Play(odd, GameObject::Create("x")));
    EXPECT_TRUE(logs.empty());
}

// Without an asset TL keeps answering with empty results instead of throwing, and logs the missing
// file again on a later use.
TEST_F(TLPlayTest, AMissingAssetIsReportedOnEveryUse) {
    TL::UseResource(nullptr);
    GameObject* o = GameObject::Create("box");
    EXPECT_FALSE(TL::Play("ScreenShow", o));
    EXPECT_TRUE(Logged(LogLevel::Error, "TweensLibrary: resource file is not found!"));
    EXPECT_TRUE(Logged(LogLevel::Exception, "TweensLibrary: element ScreenShow is not found"));
    // Clearing here shows that the second report is a new one and not the first still in the log.
    logs.clear();
    // Carries all its values itself, yet is refused too: playing needs the asset even when no
    // entry is looked up.
    TLElement inline_(TLElementActionType::Scale, TLElementTweenType::To, std::nullopt, glm::vec3(2.0f), 1,
                      engine::Ease::Linear, false, false);
    EXPECT_FALSE(TL::Play(inline_, o));
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_TRUE(Logged(LogLevel::Error, "TweensLibrary: resource file is not found!"));
    EXPECT_EQ(TL::GetAll(), nullptr);
    // The engine's scale is set to 3 to tell the two apart: without an asset TL reports 1 and its
    // setter changes nothing.
    engine::Tweens::SetTimeScale(3.0f);
    EXPECT_FLOAT_EQ(TL::TweensTimeScale(), 1.0f);
    TL::SetTweensTimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine::Tweens::TimeScale(), 3.0f);
    EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// Values passed by the caller replace those of the preset, but must be of the kind its action type
// works on. An absent value counts as the wrong kind.
TEST_F(TLPlayTest, CallerValuesMustBeOfThePresetsKind) {
    UsePresets(R"({"name": "Fade", "isGeneric": false, "actionType": "Fade", "toFloat": 0},
                  {"name": "Move", "isGeneric": false, "actionType": "LocalPosition", "toVector": [1, 1, 1], "ease": "OutBack"})");
    GameObject* o = GameObject::Create("box");
    o->AddComponent<Group>();
    EXPECT_THROW(TL::PlayFrom("Fade", o, glm::vec3(0.0f), false, false), std::invalid_argument);
    EXPECT_THROW(TL::PlayTo("Move", o, 2.0f, false, false), std::invalid_argument);
    EXPECT_THROW(TL::PlayFromTo("Move", o, glm::vec3(1.0f), std::nullopt, false, false), std::invalid_argument);
    // The throw has to come before any jump or tween, so a rejected call leaves no trace.
    EXPECT_FLOAT_EQ(o->GetComponent<Group>()->alpha, 1.0f);
    EXPECT_EQ(engine::Tweens::AliveCount(), 0);

    // The caller's values and flags with the preset's ease.
    Tween t = TL::PlayFromTo("Move", o, glm::vec3(0, 10, 0), glm::vec3(5, 0, 0), true, true);
    EXPECT_EQ(t.GetEase(), engine::Ease::OutBack);
    ExpectVec(o->GetTransform().LocalPosition(), {0, 10, 0});
    // These presets give no time, so the test relies on the default duration being no longer than
    // 0.6 s.
    Run(0.6);
    ExpectVec(o->GetTransform().LocalPosition(), {0, 0, 0});  // reset to where it was before the jump
    // The method decides the direction and the argument the end value, so alpha stops at 0.5 and
    // not at the preset's 0.
    TL::PlayTo("Fade", o, 0.5f, false, false);
    Run(0.6);
    EXPECT_FLOAT_EQ(o->GetComponent<Group>()->alpha, 0.5f);
    TL::PlayFrom("Fade", o, 0.25f, true, false);  // relative: from 0.5 + 0.25 back to 0.5
    EXPECT_FLOAT_EQ(o->GetComponent<Group>()->alpha, 0.75f);
}

// Actions run in the order they were added. A true third argument discards the earlier ones, and a
// tween that is finished, killed or empty ignores new ones.
TEST_F(TLPlayTest, CompletionActionsAppendReplaceOrDrop) {
    UsePresets(R"({"name": "Grow", "isGeneric": false, "actionType": "Scale", "toVector": [2, 2, 2], "time": 0.2})");
    GameObject* o = GameObject::Create("box");
    std::vector<int> ran;
    Tween t = TL::Play("Grow", o);
    // The same handle comes back, which is what lets the calls nest.
    EXPECT_EQ(TL::OnComplete(TL::OnComplete(t, [&] { ran.push_back(1); }), [&] { ran.push_back(2); }), t);
    Run(0.3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    TL::OnComplete(t, [&] { ran.push_back(3); });  // completed: dropped
    Run(0.3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    ran.clear();
    // The box is already at scale 2, so nothing visibly changes, but the tween still runs its 0.2
    // s and completes.
    Tween u = TL::Play("Grow", o);
    TL::OnComplete(u, [&] { ran.push_back(1); });
    TL::OnComplete(u, [&] { ran.push_back(2); });
    TL::OnComplete(u, [&] { ran.push_back(3); }, true);
    Run(0.3);
    EXPECT_EQ(ran, std::vector<int>{3});

    ran.clear();
    Tween killed = TL::Play("Grow", o);
    engine::Tweens::Kill(o);  // killing the object's tweens stops a preset too
    TL::OnComplete(killed, [&] { ran.push_back(4); });
    // A default-built handle refers to no tween, and this must be as harmless as using the killed
    // one.
    TL::OnComplete(Tween(), [&] { ran.push_back(5); });
    Run(0.3);
    EXPECT_TRUE(ran.empty());
}

// Ranks by a product and not by playing time: three loops of 1 s play for 3 s but rank as 9, ahead
// of the single 5 s tween. Run is never called here, so all handles stay alive while they are
// compared.
TEST_F(TLPlayTest, TheLongestTweenRanksByDelayPlusDurationTimesLoops) {
    UsePresets(R"({"name": "One", "isGeneric": false, "actionType": "ScaleX", "toFloat": 2, "time": 1},
                  {"name": "Five", "isGeneric": false, "actionType": "ScaleY", "toFloat": 2, "time": 5})");
    GameObject* o = GameObject::Create("box");
    Tween a = TL::Play("One", o).SetLoops(3);  // (0 + 3) x 3 = 9
    Tween b = TL::Play("Five", o);              // (0 + 5) x 1 = 5
    EXPECT_EQ(TL::GetLongest({a, b}), a);
    EXPECT_EQ(TL::GetLongest({b, a}), a);
    Tween c = TL::Play("One", o).SetDelay(4.0f);  // (4 + 1) x 1 = 5: ties with b, the later wins
    // Both rank as 5, and swapping the list swaps the winner, so callers must not rely on which of
    // two equal tweens they get.
    EXPECT_EQ(TL::GetLongest({b, c}), c);
    EXPECT_EQ(TL::GetLongest({c, b}), b);
    // A loop count of -1 turns the product negative, so an endless tween loses to b in either
    // order.
    Tween endless = TL::Play("Five", o).SetLoops(-1);
    EXPECT_EQ(TL::GetLongest({endless, b}), b);
    EXPECT_EQ(TL::GetLongest({b, endless}), b);
    // An empty list gives an empty handle.
    EXPECT_FALSE(TL::GetLongest({}));
}

TEST_F(TLPlayTest, HelpersCopyWithOneValueReplaced) {
    EXPECT_EQ(TL::SetX({1, 2, 3}, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(TL::SetY({1, 2, 3}, 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(TL::SetZ({1, 2, 3}, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(TL::SetAlpha(Color::Red(), 0.5f), (Color{1, 0, 0, 0.5f}));
    // One axis of a rotation takes a single number, while the whole rotation takes a vector.
    EXPECT_EQ(TL::GetValueType(TLElementActionType::LocalRotationZ), TLElementValueType::Float);
    EXPECT_EQ(TL::GetValueType(TLElementActionType::LocalRotation), TLElementValueType::Vector);
    EXPECT_EQ(TL::GetValueType(TLElementActionType::Color), TLElementValueType::Color);
    // The time scale calls below work because an asset is loaded; without one they would have no
    // effect on the engine.
    UsePresets(R"({"name": "A"})");
    TL::SetTweensTimeScale(2.0f);
    EXPECT_FLOAT_EQ(engine::Tweens::TimeScale(), 2.0f);
    EXPECT_FLOAT_EQ(TL::TweensTimeScale(), 2.0f);
    EXPECT_EQ(TL::GetAll()->size(), 1u);
    // Get points into the array that GetAll exposes, not at a copy.
    EXPECT_EQ(TL::Get("A"), &TL::GetAll()->front());
}

}  // namespace
