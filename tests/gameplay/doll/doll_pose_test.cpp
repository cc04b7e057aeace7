// Start poses: applying, recording, and reading pose files.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/gameplay/doll/doll_fixture.h"
#include "tests/support/log_capture.h"

namespace dolltest {
namespace {

// Takes start poses round their full path: from JSON into a DollPose, from there onto a doll's
// transforms with Set(), and back again with Save() and ToJson(). A pose keeps its entries in
// three parallel lists, _names, _positions and _angles, where one index stands for one object, so
// they must grow and shrink together. Both the shipped poses and deliberately damaged ones are
// read.
class DollPoseTest : public DollTest {};

TEST_F(DollPoseTest, PosesOnFootAreSortedAndCompleteForEveryPart) {
    auto poses = DollPose::LoadFolder("Poses/NoVehicle/");
    ASSERT_GE(poses.size(), 3u);
    EXPECT_EQ(poses[0]->Name, "1 Standing");
    EXPECT_EQ(poses[1]->Name, "2 Crouching");
    EXPECT_EQ(poses[2]->Name, "3 Diving");
    for (const auto& pose : poses) {
        // The arrow plus the doll's 14 parts. The arrow comes first, which
        // PoseWithoutArrowHidesItAndTheLaunchPushesNothing relies on when it erases entry 0.
        ASSERT_EQ(pose->_names.size(), 15u) << pose->Name;
        EXPECT_EQ(pose->_names[0], "arrow") << pose->Name;
    }
}

TEST_F(DollPoseTest, SaveThenSetReproducesTheArrangement) {
    Doll* doll = MakeDoll("Simple", "2 Crouching");
    DollPose saved;
    saved.Save(*doll);
    saved.Save(*doll);
    EXPECT_EQ(saved._names.size(), 15u) << "saving twice keeps one entry per name";

    // Another pose is applied in between so that the second Set() has real work to do; without it,
    // a Set() that did nothing would pass.
    DollPose::Load("Poses/NoVehicle/3 Diving").Set(*doll);
    EXPECT_NE(doll->Part(Doll::Head)->GetTransform().Position().x, saved._positions[4].x);
    saved.Set(*doll);
    DollPose again;
    again.Save(*doll);
    ASSERT_EQ(again._names, saved._names);
    for (size_t i = 0; i < saved._names.size(); ++i) {
        EXPECT_NEAR(again._positions[i].x, saved._positions[i].x, 1e-4f) << saved._names[i];
        EXPECT_NEAR(again._positions[i].y, saved._positions[i].y, 1e-4f) << saved._names[i];
        EXPECT_NEAR(again._angles[i], saved._angles[i], 1e-3f) << saved._names[i];
    }
}

TEST_F(DollPoseTest, SetKeepsEachPartsDepth) {
    Doll* doll = MakeDoll("Simple", "");
    engine::Transform& arm = doll->Part(Doll::ArmRU)->GetTransform();
    // Pose files give two coordinates for each part, so the depth has to come from the part
    // itself. The unusual -0.3 shows whether Set() overwrites it.
    arm.SetPosition({arm.Position().x, arm.Position().y, -0.3f});
    DollPose::Load("Poses/NoVehicle/3 Diving").Set(*doll);
    EXPECT_FLOAT_EQ(arm.Position().z, -0.3f);
}

TEST_F(DollPoseTest, PoseWithoutArrowHidesItAndTheLaunchPushesNothing) {
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll();
    DollPose pose = DollPose::Load("Poses/NoVehicle/1 Standing");
    // Entry 0 is the arrow. It goes from all three lists, or every later name would be paired with
    // its neighbour's position and angle.
    pose._names.erase(pose._names.begin());
    pose._positions.erase(pose._positions.begin());
    pose._angles.erase(pose._angles.begin());
    pose.Set(*doll);
    EXPECT_FALSE(doll->ArrowEnd->ActiveSelf());
    Step(1);
    doll->StartSimulate(1.0f);
    // Full power was asked for, yet without the arrow there is no push. The speed is read before
    // another physics step, as one step of gravity alone would add about 0.2 m/s.
    EXPECT_LT(glm::length(Body(*doll, "spine1")->Velocity()), 0.01f);
}

TEST_F(DollPoseTest, JsonRoundTrip) {
    DollPose pose = DollPose::Load("Poses/NoVehicle/2 Crouching");
    DollPose copy = DollPose::FromJson(pose.ToJson(), "copy");
    // Compared exactly, without a tolerance: writing and reading must not lose a digit. The name
    // is not part of the JSON comparison, being passed in separately.
    EXPECT_EQ(copy._names, pose._names);
    EXPECT_EQ(copy._positions, pose._positions);
    EXPECT_EQ(copy._angles, pose._angles);
    EXPECT_EQ(copy._position, pose._position);
}

TEST_F(DollPoseTest, DamagedPoseFilesAreRefusedWithTheirName) {
    nlohmann::json tooMany = {{"position", {0, 0}}, {"angle", 0}, {"parts", nlohmann::json::array()}};
    for (int i = 0; i < 65; ++i) tooMany["parts"].push_back({{"name", "p"}, {"position", {0, 0}}, {"angle", 0}});
    // Each row spoils one thing and leaves the rest valid, so a refusal can be put down to that
    // fault. 1e300 is proper JSON and fits a double, but not a float. The long list has 65 entries
    // where a full pose has 15.
    struct Case {
        const char* what;
        nlohmann::json data;
    } cases[] = {
        {"not an object", nlohmann::json::array()},
        {"no position", {{"angle", 0}, {"parts", nlohmann::json::array()}}},
        {"position of one number", {{"position", {1}}, {"angle", 0}, {"parts", nlohmann::json::array()}}},
        {"angle as text", {{"position", {0, 0}}, {"angle", "90"}, {"parts", nlohmann::json::array()}}},
        {"parts not a list", {{"position", {0, 0}}, {"angle", 0}, {"parts", 3}}},
        {"part without name", {{"position", {0, 0}}, {"angle", 0}, {"parts", {{{"position", {0, 0}}, {"angle", 0}}}}}},
        {"huge number", {{"position", {1e300, 0}}, {"angle", 0}, {"parts", nlohmann::json::array()}}},
        {"too many parts", tooMany},
    };
    for (const Case& c : cases) {
        // Just DollPoseError is caught, so any other exception type still fails the test.
        // ADD_FAILURE lets the loop go on to the remaining rows.
        try {
            DollPose::FromJson(c.data, "Poses/Test/Bad");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DollPoseError& error) {
            EXPECT_NE(std::string(error.what()).find("Poses/Test/Bad"), std::string::npos) << c.what;
        }
    }
}

TEST_F(DollPoseTest, FolderSkipsUnreadableFiles) {
    enginetest::TempFolder assets;
    // Written as b before a, so the order checked below has to come from sorting by name.
    assets.Write("Poses/Cart/b.pose.json", R"({"position":[0,1],"angle":5,"parts":[]})");
    assets.Write("Poses/Cart/a.pose.json", R"({"position":[0,2],"angle":0,"parts":[]})");
    assets.Write("Poses/Cart/broken.pose.json", "{ not json");
    assets.Write("Poses/Cart/notes.txt", "not a pose");
    const std::string root = engine::Assets::Root();
    engine::Assets::SetRoot(assets.Str());
    std::vector<std::shared_ptr<DollPose>> poses;
    {
        enginetest::LogCapture log;
        poses = DollPose::LoadFolder("Poses/Cart");
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "broken"), 1);
    }
    EXPECT_TRUE(DollPose::LoadFolder("Poses/Nothing/").empty());
    // Put back before the ASSERT, which leaves the test at once when it fails; the temporary root
    // would otherwise stay in force for later tests.
    engine::Assets::SetRoot(root);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[0]->Name, "a");
    EXPECT_EQ(poses[1]->Name, "b");
    EXPECT_FLOAT_EQ(poses[1]->_angle, 5.0f);
}

}  // namespace
}  // namespace dolltest
