// Recording a run into curves and events: paths, the curves each element kind
// declares, the sampling clock and the recorder's refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/custom_level/custom_level.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "replay/camera_replay_element.h"
#include "replay/replay.h"
#include "replay/replay_element.h"
#include "replay/replay_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;

// Each test starts with a "Game" object carrying the ReplayManager and hangs its elements below
// it. Most tests create the elements first, because StartRecord gathers what is in the hierarchy
// at that moment; an element that comes later has to be handed over with AddElement.
class ReplayRecordingTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Game");
        manager = root->AddComponent<ReplayManager>();
    }

    /// An object under `parent` carrying a 3D or side-view element.
    template <class Element = ReplayElement>
    Element* AddElementObject(const std::string& name, GameObject* parent, bool sprite = false) {
        // The renderer goes on before the element, so the element can find it whenever it looks.
        // That renderer is what adds the four m_Color curves.
        GameObject* object = GameObject::Create(name, parent);
        if (sprite) object->AddComponent<engine::SpriteRenderer>();
        return object->AddComponent<Element>();
    }

    // SetUp fills both pointers. A test that resets the engine has to call SetUp again before it
    // uses them, as the sampling test does in its loop.
    GameObject* root = nullptr;
    ReplayManager* manager = nullptr;
};

TEST_F(ReplayRecordingTest, PathDropsTheTopObjectOnly) {
    GameObject* doll = GameObject::Create("Doll", root);
    GameObject* spine = GameObject::Create("spine1", doll);
    // The path leaves out the topmost name, so "Game/Doll/spine1" becomes "Doll/spine1". The top
    // object itself would be left with nothing, so it answers with its own name.
    struct Case {
        const GameObject* object;
        const char* path;
    } cases[] = {{root, "Game"}, {doll, "Doll"}, {spine, "Doll/spine1"}};
    for (const auto& c : cases) EXPECT_EQ(ReplayManager::GetGameObjectPath(*c.object), c.path);
}

TEST_F(ReplayRecordingTest, EachElementKindDeclaresItsCurves) {
    GameObject* parent = GameObject::Create("Level", root);
    // The 3D element has 3 position, 4 rotation and 3 scale curves, 10 in all, and a sprite adds 4
    // colour channels for 14. The flat one has three curves ahead of its rotation, then z and w,
    // then two of scale: 7, or 11 with a sprite. The first and last names pin the order in which
    // the groups are declared.
    struct Case {
        BaseReplayElement* element;
        size_t curves;
        const char* first;
        const char* last;
    } cases[] = {
        {AddElementObject<ReplayElement>("plain", parent), 10, "localPosition.x", "localScale.z"},
        {AddElementObject<ReplayElement>("sprite", parent, true), 14, "localPosition.x", "m_Color.a"},
        {AddElementObject<ReplayElement2D>("flat", parent), 7, "localPosition.x", "localScale.y"},
        {AddElementObject<ReplayElement2D>("flatSprite", parent, true), 11, "localPosition.x", "m_Color.a"},
    };
    GameObject* cameraObject = GameObject::Create("Camera", root);
    cameraObject->AddComponent<engine::Camera>();
    auto* camera = cameraObject->AddComponent<CameraReplayElement>();

    // The arguments are the custom level (none here), the samples per second and the time of the
    // first key. The curves are read after this call.
    manager->StartRecord(nullptr, 15, 0);
    for (const auto& c : cases) {
        const auto& curves = c.element->GetCurves();
        ASSERT_EQ(curves.size(), c.curves) << c.element->ObjectName();
        EXPECT_EQ(curves.front()->PropertyName(), c.first);
        EXPECT_EQ(curves.back()->PropertyName(), c.last);
        EXPECT_EQ(curves.front()->GameObjectPath(), "Level/" + c.element->ObjectName());
    }
    const auto& flat = cases[2].element->GetCurves();
    // A turn in the plane leaves a quaternion's x and y at zero, so z and w are enough to restore
    // it.
    EXPECT_EQ(flat[3]->PropertyName(), "localRotation.z");
    EXPECT_EQ(flat[4]->PropertyName(), "localRotation.w");
    // The two kinds of curve sit on one element: indexes 0 to 2 belong to the Transform, and index
    // 3 to the Camera component.
    ASSERT_EQ(camera->GetCurves().size(), 4u) << "where the camera stands, then its size";
    EXPECT_EQ(camera->GetCurves()[0]->PropertyName(), "localPosition.x");
    EXPECT_EQ(camera->GetCurves()[0]->Type(), ReplayComponentKind::Transform);
    EXPECT_EQ(camera->GetCurves()[3]->PropertyName(), "orthographic size");
    EXPECT_EQ(camera->GetCurves()[3]->Type(), ReplayComponentKind::Camera);
    // The replay lists the curves in the hierarchy's depth-first order.
    EXPECT_EQ(manager->RecordingReplay()->Curves().size(), 10u + 14 + 7 + 11 + 4);
    // This compares shared pointers, so the replay must hold the very curve objects the elements
    // sample into, not copies. "Level" was created before "Camera", which puts its first child's
    // curves in front.
    EXPECT_EQ(manager->RecordingReplay()->Curves().front(), cases[0].element->GetCurves().front());
}

TEST_F(ReplayRecordingTest, SwitchedOffPartsAreNotRecorded) {
    auto* element = AddElementObject<ReplayElement>("prop0", root, true);
    // The switches are set before StartRecord so that they are in force when the recording begins.
    element->_recordPosition = false;
    element->_recordSpriteColor = false;
    manager->StartRecord(nullptr, 15, 0);
    // Of the sprite element's 14 curves, 3 for position and 4 for colour fall away. The 7 left
    // begin with the rotation, since the remaining groups keep their order.
    ASSERT_EQ(element->GetCurves().size(), 7u);
    EXPECT_EQ(element->GetCurves().front()->PropertyName(), "localRotation.x");
}

TEST_F(ReplayRecordingTest, InactiveObjectsAreRecordedToo) {
    GameObject* hidden = GameObject::Create("hidden", root);
    // Only the parent is switched off; the part is inactive through it.
    hidden->SetActive(false);
    auto* element = AddElementObject<ReplayElement2D>("part", hidden);
    manager->StartRecord(nullptr, 15, 0);
    EXPECT_EQ(element->GetCurves().size(), 7u);
    EXPECT_EQ(element->GetCurves()[0]->Keys().size(), 1u);
}

TEST_F(ReplayRecordingTest, SamplesFifteenTimesPerSecondOfGameTime) {
    struct Case {
        float timeScale;
        float startTime;
    } cases[] = {{1.0f, 0.0f}, {0.2f, 0.0f}, {1.0f, 2.0f}};
    for (const auto& c : cases) {
        // Each case needs a fresh engine, or the clock and time scale of the case before would
        // leak into it. SetUp then builds a new root and manager in place of those from before the
        // reset.
        ResetEngine();
        SetUp();
        auto* element = AddElementObject<ReplayElement2D>("Doll", root);
        element->Owner().GetTransform().SetLocalPosition({3, 4, 0});
        engine::Time::SetTimeScale(c.timeScale);
        manager->StartRecord(nullptr, 15, c.startTime);
        // This is a reference to the curve's own list, so it grows while the game steps and the
        // checks below see the new keys without fetching them again.
        const auto& keys = element->GetCurves()[0]->Keys();
        ASSERT_EQ(keys.size(), 1u) << "the first keys are taken at once";
        EXPECT_FLOAT_EQ(keys[0].Time, c.startTime);
        EXPECT_FLOAT_EQ(keys[0].Value, 3.0f);

        Step(180);  // three real seconds
        const double gameSeconds = 3.0 * c.timeScale;
        // At scale 1 three seconds give 1 + 45 = 46 keys; at 0.2 only 0.6 game seconds pass, which
        // gives 1 + 9 = 10. The margin of 1.5 covers where the last sample falls against the
        // frames.
        EXPECT_NEAR(static_cast<double>(keys.size()), 1 + gameSeconds * 15, 1.5)
            << "time scale " << c.timeScale << ": frames of 1/60 s sample every fourth frame";
        // Only the lower bound is checked: a sample waits for a frame, so a gap can be longer than
        // 1/15 s but not shorter. The 1e-4 absorbs float rounding.
        for (size_t i = 1; i < keys.size(); ++i) EXPECT_GE(keys[i].Time - keys[i - 1].Time, 1.0f / 15 - 1e-4f);
        // Key times count from the start time: a start at 2 ends near 5. The last key may lag the
        // end by up to one interval, about 0.067 s, hence the 0.1.
        EXPECT_NEAR(keys.back().Time, c.startTime + gameSeconds, 0.1);
        // Every curve of a step shares its time.
        EXPECT_EQ(element->GetCurves().back()->Keys().back().Time, keys.back().Time);
    }
}

TEST_F(ReplayRecordingTest, PausedGameTakesNoKeys) {
    auto* element = AddElementObject<ReplayElement>("Doll", root);
    manager->StartRecord(nullptr, 15, 0);
    engine::Time::SetTimeScale(0);
    // Two seconds of frames pass, but game time stands still, so the key taken by StartRecord
    // stays the only one.
    Step(120);
    EXPECT_EQ(element->GetCurves()[0]->Keys().size(), 1u);
}

TEST_F(ReplayRecordingTest, RecorderRefusesWhatItCannotDo) {
    enginetest::LogCapture log;
    EXPECT_EQ(manager->StopRecord(), nullptr);
    manager->AddEvent("Doll", "Scream", 1.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Cant add Doll method Scream. Record is not started"), 1);

    auto* early = AddElementObject<ReplayElement>("early", root);
    GameObject* late = GameObject::Create("late", root);
    // An element offered while nothing is recorded is not kept for later, so the list stays empty.
    // StartRecord still finds "early" by itself, as its key below shows.
    manager->AddElement(late->AddComponent<ReplayElement>());  // before any recording: no replay to join
    EXPECT_TRUE(manager->ReplayElements().empty());

    manager->StartRecord(nullptr, 15, 0);
    // Holding the replay here lets the test tell that the refused second start neither replaces it
    // nor adds the curves twice.
    auto first = manager->RecordingReplay();
    const size_t curves = first->Curves().size();
    manager->StartRecord(nullptr, 15, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Record is already started"), 1);
    EXPECT_EQ(manager->RecordingReplay(), first);
    EXPECT_EQ(first->Curves().size(), curves);
    EXPECT_EQ(early->GetCurves()[0]->Keys().size(), 1u) << "no second sampling routine";

    auto stopped = manager->StopRecord();
    EXPECT_EQ(stopped, first);
    EXPECT_FALSE(manager->IsRecording());
    // Half a second would bring about seven more samples if the sampling outlived StopRecord.
    Step(30);
    EXPECT_EQ(early->GetCurves()[0]->Keys().size(), 1u) << "sampling stops with the recording";
    // One line of each kind means that the refused start and the StopRecord without a recording
    // logged neither message.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "START RECORD"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "STOP RECORD"), 1);
}

TEST_F(ReplayRecordingTest, EventsCarryRecordTimeAndParameter) {
    manager->StartRecord(nullptr, 15, 0);
    manager->AddEvent("Doll", "SlowMo");
    Step(60);
    manager->AddEvent("Doll/head", "ShowDamage", std::string("3_0;1;0"));
    // No frame runs between reading RecordTime and stamping the event, so the parameter and the
    // event's own time must agree almost exactly.
    manager->AddEvent("Level/saw", "PlayActive", manager->RecordTime());
    const auto& events = manager->RecordingReplay()->Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(events[0]->Time(), 0.0f);
    // An event added without a parameter holds the empty alternative. The std::get calls below
    // throw if a parameter was stored as another type.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(events[0]->MethodParameter()));
    EXPECT_NEAR(events[1]->Time(), 1.0, 0.02);
    EXPECT_EQ(events[1]->GameObjectPath(), "Doll/head");
    EXPECT_EQ(std::get<std::string>(events[1]->MethodParameter()), "3_0;1;0");
    EXPECT_NEAR(std::get<float>(events[2]->MethodParameter()), events[2]->Time(), 1e-6);
}

TEST_F(ReplayRecordingTest, SpawnedElementJoinsWithItsOwnFirstKey) {
    auto* doll = AddElementObject<ReplayElement2D>("Doll", root);
    manager->StartRecord(nullptr, 15, 0);
    Step(120);
    GameObject* spawned = GameObject::Create("spawned", root);
    auto* element = spawned->AddComponent<ReplayElement2D>();
    manager->AddElement(element);
    // Both flat elements have 7 curves, so joining brings the replay from 7 to 14 at once, before
    // the newcomer has a key.
    EXPECT_EQ(manager->RecordingReplay()->Curves().size(), 14u);
    EXPECT_TRUE(element->GetCurves()[0]->Keys().empty()) << "keys come from the next sampling step";
    // At 15 samples a second a step falls due every fourth frame or so, and ten frames are sure to
    // contain one.
    Step(10);
    ASSERT_FALSE(element->GetCurves()[0]->Keys().empty());
    // The newcomer's keys are stamped with the recording's time, not with its own age: spawned
    // after 120 frames, it starts near 2.0 and not at 0.
    EXPECT_NEAR(element->GetCurves()[0]->Keys().front().Time, 2.0, 0.1);
    EXPECT_GT(doll->GetCurves()[0]->Keys().size(), element->GetCurves()[0]->Keys().size());
}

TEST_F(ReplayRecordingTest, DestroyedObjectStopsSilentlyOthersGoOn) {
    auto* keep = AddElementObject<ReplayElement2D>("Doll", root, true);
    auto* gone = AddElementObject<ReplayElement2D>("armLU", root, true);
    // A curve reading another object that goes away mid-run fails in its getter.
    GameObject* other = GameObject::Create("other", root);
    engine::Handle<GameObject> otherHandle(other);
    // The getter captures a handle, which turns false once the object is destroyed; a raw pointer
    // could not tell. Added before StartRecord, the probe comes ahead of the curves the element
    // declares.
    gone->AddCurve(std::make_shared<ReplayCurve>("armLU", ReplayComponentKind::Transform, "probe", [otherHandle] {
        if (!otherHandle) throw std::runtime_error("gone");
        return 1.0f;
    }));
    enginetest::LogCapture log;
    manager->StartRecord(nullptr, 15, 0);
    // Index 0 is the probe and index 1 the first declared curve. In each step the probe throws
    // before the placement is reached, so both stay at the single key from StartRecord, taken
    // while "other" still existed.
    const std::shared_ptr<ReplayCurve> probe = gone->GetCurves()[0];
    const std::shared_ptr<ReplayCurve> placement = gone->GetCurves()[1];
    engine::World::Get().Destroy(other);
    Step(30);
    EXPECT_EQ(probe->Keys().size(), 1u);
    EXPECT_EQ(placement->Keys().size(), 1u) << "a failing getter ends its element's step";
    const size_t kept = keep->GetCurves()[0]->Keys().size();
    // Half a second adds about seven keys to the first one, so more than five shows that the
    // failing neighbour did not hold this element up.
    EXPECT_GT(kept, 5u);
    // Now the element itself goes while the recording runs, and the sampling has to carry on with
    // the one that is left.
    engine::World::Get().Destroy(&gone->Owner());
    Step(30);
    EXPECT_GT(keep->GetCurves()[0]->Keys().size(), kept);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, ""), 0);
}

TEST(ReplayModelTest, LoadedCurveCannotSampleAndLevelCopyDropsItsImage) {
    // A default-built curve has no getter, the state a curve read from a file is in. AddKey throws
    // before it stores anything, so the list stays empty.
    ReplayCurve loaded;
    EXPECT_THROW(loaded.AddKey(0), std::logic_error);
    EXPECT_TRUE(loaded.Keys().empty());

    auto level = std::make_shared<CustomLevel>("Ramp Party");
    level->Image = std::vector<std::uint8_t>{1, 2, 3};
    Replay replay(level);
    ASSERT_NE(replay.GetCustomLevel(), nullptr);
    // The replay keeps its own copy of the level, which is why dropping the image there leaves the
    // caller's level with its picture.
    EXPECT_NE(replay.GetCustomLevel(), level);
    EXPECT_EQ(replay.GetCustomLevel()->Name, "Ramp Party");
    EXPECT_FALSE(replay.GetCustomLevel()->Image.has_value());
    EXPECT_TRUE(level->Image.has_value());
    EXPECT_EQ(Replay(nullptr).GetCustomLevel(), nullptr);
}

}  // namespace
