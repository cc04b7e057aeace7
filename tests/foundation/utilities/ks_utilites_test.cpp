/*
 * Covers a set of free-standing helpers: rounding, text building, a system report, hierarchy
 * search, transform and color setters, delayed actions and logging. The rounding, text and logging
 * tests run without a world, while the KSUtilitesTest cases need the engine fixture for objects
 * and stepped time. Many checks target edges where plain C++ would be undefined or would crash,
 * such as NaN conversion, integer overflow and null arguments. Delayed actions run during Step, so
 * those tests advance time by hand.
 */
#include "foundation/utilities/ks_utilites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"
#include "tests/foundation/log_capture.h"
#include "tests/support/engine_fixture.h"

namespace {

class KSUtilitesTest : public enginetest::EngineTest {};

// An empty component that serves as something to search for by type and as the owner of delayed
// actions.
struct Holder : engine::Component {};

TEST(KSUtilitesRounding, RoundTo) {
    struct Row {
        std::int32_t value, round, expected;
    };
    // Rounds toward zero to a multiple of the step: 17 / 5 is 3, giving 15, and -17 gives -15. The
    // sign of the step does not matter and a step of 0 returns the value. INT32_MIN with -1 needs
    // its own care, because that division overflows in C++.
    const Row rows[] = {{17, 5, 15}, {-17, 5, -15}, {15, 5, 15}, {17, -5, 15}, {7, 0, 7},
                        {INT32_MIN, -1, INT32_MIN}, {INT32_MIN, 1, INT32_MIN}, {INT32_MAX, 10, 2147483640}};
    for (const auto& row : rows) EXPECT_EQ(KSUtilites::RoundTo(row.value, row.round), row.expected) << row.value;
    EXPECT_EQ(KSUtilites::RoundTo(17.9f, 5), 15);
    EXPECT_EQ(KSUtilites::RoundTo(-0.5f, 5), 0);
    EXPECT_EQ(KSUtilites::RoundTo(std::numeric_limits<float>::quiet_NaN(), 5), 0);
    // Out-of-range floats are clamped to the int limits before stepping: 2147483647 becomes
    // 2147483640, and the negative end likewise.
    EXPECT_EQ(KSUtilites::RoundTo(1e20f, 10), 2147483640);
    EXPECT_EQ(KSUtilites::RoundTo(-1e20f, 10), -2147483640);
    EXPECT_EQ(KSUtilites::RoundTo(std::uint32_t{17}, std::uint32_t{5}), 15);
    EXPECT_EQ(KSUtilites::RoundTo(std::uint32_t{4294967294u}, 5), 0);  // taken as signed: -2, toward zero 0
    EXPECT_EQ(KSUtilites::RoundTo(std::uint32_t{4294967290u}, 3), -6);  // -6
}

TEST(KSUtilitesRounding, RoundToInt) {
    // By default halves go away from zero. ToEven picks the even neighbor, so 2.5 gives 2 but 3.5
    // gives 4.
    EXPECT_EQ(KSUtilites::RoundToInt(2.5f), 3);
    EXPECT_EQ(KSUtilites::RoundToInt(-2.5f), -3);
    EXPECT_EQ(KSUtilites::RoundToInt(2.5f, MidpointRounding::ToEven), 2);
    EXPECT_EQ(KSUtilites::RoundToInt(-2.5f, MidpointRounding::ToEven), -2);
    EXPECT_EQ(KSUtilites::RoundToInt(3.5f, MidpointRounding::ToEven), 4);
    EXPECT_EQ(KSUtilites::RoundToInt(2.4f), 2);
    // Casting NaN or an out-of-range float to int is undefined in C++, so NaN is mapped to 0 and
    // the rest to the nearest int limit.
    EXPECT_EQ(KSUtilites::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(KSUtilites::RoundToInt(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(KSUtilites::RoundToInt(-3e9f, MidpointRounding::ToEven), INT32_MIN);
}

TEST(KSUtilitesTexts, FormatAndJoin) {
    EXPECT_EQ(KSUtilites::ToFormat("Played time: {0} min, Coins: {1}", 1, 250), "Played time: 1 min, Coins: 250");
    EXPECT_EQ(KSUtilites::ToFormat("{1}{0}{1}", "a", 2.5f), "2.5a2.5");
    // Doubled braces become single ones. An index without an argument, a name in braces and a lone
    // brace are copied as they stand instead of raising an error.
    EXPECT_EQ(KSUtilites::ToFormat("{{0}} {2} {x} {", 1), "{0} {2} {x} {");
    EXPECT_EQ(KSUtilites::ToFormat("{0} {1}", true, std::string("s")), "True s");
    const std::vector<int> three{1, 2, 3};
    EXPECT_EQ(KSUtilites::JoinToString(three, ", "), "1, 2, 3");
    EXPECT_EQ(KSUtilites::JoinToString(std::vector<int>{}, ", "), "");
    const std::vector<int>* none = nullptr;
    EXPECT_EQ(KSUtilites::JoinToString(none, ","), "");
    const std::vector<const char*> withNull{"a", nullptr, "b"};
    // A null element becomes empty text but keeps its place, so both separators remain.
    EXPECT_EQ(KSUtilites::JoinToString(withNull, "|"), "a||b");
    EXPECT_EQ(KSUtilites::JoinToString(three, [](int v) { return v * 2; }, "-"), "2-4-6");
    std::vector<std::string> seen;
    KSUtilites::ForEach(three, [&](std::size_t i, int v) { seen.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"0:1", "1:2", "2:3"}));
    KSUtilites::ForEach(three, std::function<void(int)>());  // a null action does nothing
}

TEST(KSUtilitesTexts, ColorTag) {
    // Channels are scaled by 255 and written as two hex digits: 0.8 gives 204, which is CC, and
    // 0.666667 gives 170, which is AA.
    EXPECT_EQ(KSUtilites::ToColor("x", engine::Color{0.8f, 0.666667f, 0.0f, 1.0f}), "<color=#CCAA00FF>x</color>");
    // Values are clamped to 0..1 first, so 2 gives FF and -1 gives 00. NaN also gives 00, and 0.5
    // gives 127.5, rounded up to 80 in hex.
    EXPECT_EQ(KSUtilites::ToColor("", engine::Color{2.0f, -1.0f, std::nanf(""), 0.5f}), "<color=#FF000080></color>");
}

TEST(KSUtilitesTexts, DeviceReportLines) {
    KSUtilites::SystemReport r;
    r.version = "0.1.0";
    // The 7 extra bytes show that memory is cut to whole megabytes. Further down, 2265 MHz prints
    // as 2.265 GHz and shader level 45 as 4.5.
    r.allocatedBytes = 5 * 1048576 + 7;
    r.systemMemoryMb = 16000;
    r.processorType = "Test CPU";
    r.processorCount = 8;
    r.processorFrequencyMhz = 2265;
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    r.graphicsDeviceName = "dummy";
    r.graphicsMemoryMb = 512;
    r.graphicsShaderLevel = 45;
    EXPECT_EQ(KSUtilites::FormatSystemInfo(r),
              "Build Version: 0.1.0\n\nSystem Memory: 5/16000 Mb\n\nCPU: Test CPU\nCPU Cores x Frequency: 8 x 2.265 GHz\n\n"
              "Resolution: 1920x1080\nVideo: dummy\nVideo Memory: 512 Mb\nShader Model: 4.5\nGraphics MultiThreaded: No\n");
    const std::string live = KSUtilites::GetSystemInfo();
    // Live values depend on the machine, so just the shape is compared: the report above also has
    // 12 line breaks.
    EXPECT_EQ(std::count(live.begin(), live.end(), '\n'), 12);
}

TEST_F(KSUtilitesTest, ChildrenDepthFirst) {
    auto* root = engine::GameObject::Create("root");
    auto* a = engine::GameObject::Create("A", root);
    auto* a1 = engine::GameObject::Create("A1", a);
    auto* b = engine::GameObject::Create("B", root);
    // An inactive object is still listed, both as a plain child and when searching by component.
    b->SetActive(false);
    a1->AddComponent<Holder>();
    b->AddComponent<Holder>();
    EXPECT_EQ(KSUtilites::GetChildren(*root), (std::vector<engine::GameObject*>{a, b}));
    // The deep search visits a whole branch before the next sibling, so A1 comes ahead of B.
    EXPECT_EQ(KSUtilites::GetChildren(*root, true), (std::vector<engine::GameObject*>{a, a1, b}));
    auto owners = KSUtilites::GetChildren<Holder>(*root, true);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(&owners[0]->Owner(), a1);
    // Without the deep flag A1 is out of reach, which leaves the Holder on B.
    EXPECT_TRUE(KSUtilites::GetChildren<Holder>(*root).size() == 1u);
}

TEST_F(KSUtilitesTest, PlacementAndColourSetters) {
    auto* parent = engine::GameObject::Create("parent");
    auto* object = engine::GameObject::Create("child", parent);
    // A second child makes a change of sibling order visible.
    auto* other = engine::GameObject::Create("other", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    auto& t = object->GetTransform();
    KSUtilites::SetPosition(t, 1, 2, 3);
    // The two-argument form keeps z, so 3 survives from the call before.
    KSUtilites::SetPosition(t, 4, 5);
    EXPECT_EQ(t.Position(), glm::vec3(4, 5, 3));
    KSUtilites::SetLocalPositionY(t, 9);
    // The parent stands at x = 10, so world x = 4 is local -6; y is replaced and z stays.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(-6, 9, 3));
    KSUtilites::SetLocalRotationZ(t, 90);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3);
    KSUtilites::SetLocalScale(t, 2);
    KSUtilites::SetLocalScaleX(t, 3);
    EXPECT_EQ(t.LocalScale(), glm::vec3(3, 2, 2));
    KSUtilites::SetScaleY(t, 5);
    EXPECT_EQ(t.LocalScale(), glm::vec3(3, 5, 2));
    EXPECT_EQ(t.Parent(), &parent->GetTransform());
    // SetScaleY moves the object from index 0 to index 1, behind its sibling, so code that relies
    // on child order must allow for that.
    EXPECT_EQ(parent->GetTransform().GetChild(1), &t);  // back as the last child
    (void)other;

    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    KSUtilites::SetColor(*sprite, 1, 0.5f, 0, 1);
    KSUtilites::SetColorA(*sprite, 0.25f);
    EXPECT_EQ(sprite->Tint.r, 1.0f);
    EXPECT_EQ(sprite->Tint.g, 0.5f);
    EXPECT_EQ(sprite->Tint.b, 0.0f);
    EXPECT_EQ(sprite->Tint.a, 0.25f);

    // This type offers GetColor and SetColor where the sprite has a Tint member, so the color
    // setters have to work with both shapes.
    struct Graphic {
        engine::Color c{1, 1, 1, 1};
        engine::Color GetColor() const { return c; }
        void SetColor(const engine::Color& value) { c = value; }
    } graphic;
    KSUtilites::SetColorG(graphic, 0.5f);
    EXPECT_EQ(graphic.c.g, 0.5f);
    EXPECT_EQ(graphic.c.r, 1.0f);
}

TEST_F(KSUtilitesTest, VisibilitySwitches) {
    auto* parent = engine::GameObject::Create("parent");
    auto* child = engine::GameObject::Create("child", parent);
    auto* owner = child->AddComponent<Holder>();
    parent->SetActive(false);
    // By default the object's own flag is read, so a switched-off parent goes unnoticed; passing
    // true takes the parents into account.
    EXPECT_TRUE(KSUtilites::IsActive(owner));
    EXPECT_FALSE(KSUtilites::IsActive(owner, true));
    KSUtilites::SetActive(owner, false);
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_FALSE(KSUtilites::IsActive(nullptr));
    // A null owner is ignored here and counts as inactive in IsActive.
    KSUtilites::SetActive(nullptr, true);
}

TEST_F(KSUtilitesTest, DelayWaitsForGameTimeAndRealtimeIgnoresTheScale) {
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Holder>();
    int game = 0, real = 0, zero = 0;
    KSUtilites::Delay(owner, 0.5f, [&] { ++game; });
    KSUtilites::DelayRealtime(owner, 0.5f, [&] { ++real; });
    KSUtilites::Delay(owner, 0.0f, [&] { ++zero; });
    KSUtilites::Delay(owner, 0.1f, nullptr);
    KSUtilites::Delay(nullptr, 0.1f, [&] { ++game; });
    EXPECT_EQ(zero, 0);  // never inside the call
    // With game time frozen, 60 steps of 1/60 give one real second. That is enough for the
    // realtime delay and for the zero delay, while the 0.5 game-time delay makes no progress.
    engine::Time::SetTimeScale(0.0f);
    Step(60, 1.0 / 60.0);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    engine::Time::SetTimeScale(1.0f);
    // Now 40 steps give about 0.67 seconds of game time, past the 0.5 needed. A count of 1 also
    // shows that the call with a null owner did not run its action.
    Step(40, 1.0 / 60.0);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(KSUtilitesTest, DelayStopsWithItsOwner) {
    auto* object = engine::GameObject::Create("owner");
    auto* owner = object->AddComponent<Holder>();
    int ran = 0;
    KSUtilites::Delay(owner, 0.1f, [&] { ++ran; });
    // Switching the owner off before the 0.1 seconds pass cancels the action for good; switching
    // it on again does not resume the wait.
    object->SetActive(false);
    Step(30, 1.0 / 60.0);
    object->SetActive(true);
    Step(30, 1.0 / 60.0);
    EXPECT_EQ(ran, 0);
}

TEST(KSUtilitesLog, PassthroughsReturnTheirArgument) {
    foundationtest::LogCapture log;
    EXPECT_EQ(KSUtilites::Log(42, "value: "), 42);
    EXPECT_EQ(KSUtilites::LogWarning(std::string("w")), "w");
    EXPECT_EQ(KSUtilites::LogError(1.5f, "e"), 1.5f);
    EXPECT_EQ(KSUtilites::LogAssertion(7, "nothing"), 7);
    std::runtime_error error("boom");
    // Comparing addresses shows that the same exception object is returned, not a copy.
    EXPECT_EQ(&KSUtilites::LogException(error), &error);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "value: 42"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "w"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "e1.5"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "boom"), 1);
    // LogAssertion still returns its argument, but leaves no Info entry with this text.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "nothing"), 0);
}

}  // namespace
