// The vehicles of the shop: every template loads with its poses, icon and price, and
// every vehicle launched at full power with the Simple doll grips the doll, crashes on a
// flat level with a wall and comes to rest without a NaN or a part leaving the level.
//
// With FLING_VEHICLE_SHEET set to a PNG path, the ride test also draws each vehicle
// before the launch and after the crash into one contact sheet; with FLING_VEHICLE_ICONS
// set to a folder, the icon pass draws each vehicle's shop icon there (128 x 128, its
// transparency taken from one drawing over black and one over white).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/assets.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/text_renderer.h"
#include "engine/physics/collider.h"
#include "engine/render/image.h"
#include "engine/render/window.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/physics/migration_coefficients.h"
#include "replay/replay.h"
#include "replay/replay_curve.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/vehicle/vehicle_fixture.h"

using namespace vehicletest;

namespace {

// The shop's vehicles in catalogue order ("None" first: riding no vehicle).
const char* const kVehicles[] = {"None",     "Shop Cart", "Chair",    "Scooter", "Bed",   "Skate",
                                 "Big Skate", "Moped",    "Bike",     "Fitball", "Jeep",  "Sportbike",
                                 "Sportcar", "Truck",     "Rocket",   "Rocketcar", "Rocketbike"};

TEST_F(VehicleTest, TheCatalogueHoldsSeventeenVehiclesAtRisingPricesWithPosesAndIcons) {
    auto all = engine::Assets::LoadAllTemplates("Vehicles/");
    ASSERT_EQ(all.size(), std::size(kVehicles));
    // Below any real price, so that None at 0 passes the strict comparison; from there on two
    // vehicles at the same price fail as well.
    int lastPrice = -1;
    for (const char* name : kVehicles) {
        SCOPED_TRACE(name);
        auto tmpl = engine::Assets::LoadTemplate(std::string("Vehicles/") + name);
        ASSERT_TRUE(tmpl);
        engine::GameObject* root = engine::Instantiate(*tmpl);
        Vehicle* vehicle = root->GetComponent<Vehicle>();
        ASSERT_TRUE(vehicle);
        EXPECT_GT(vehicle->Price(), lastPrice) << "prices rise along the catalogue";
        lastPrice = vehicle->Price();
        if (std::string(name) == "None") {
            EXPECT_EQ(vehicle->Price(), 0);
            EXPECT_TRUE(vehicle->Parts().empty());
        } else {
            EXPECT_FALSE(vehicle->Poses().empty()) << "at least one pose for the doll";
            EXPECT_GE(vehicle->Parts().size(), 3u);
            EXPECT_TRUE(engine::Assets::Exists(std::string("VehicleIcons/") + name + ".png"));
        }
        engine::World::Destroy(root);
        Step(1);
    }
}

/// One vehicle's ride on the flat level, as the run controller launches it.
struct Ride {
    bool gripped = false;       // holders joined the doll to the vehicle at the launch
    bool heldAfterLaunch = false;  // still held a third of a second later
    double restTime = -1;       // game seconds until doll and vehicle lay still
    bool finite = true;
    bool inside = true;
    int brokenParts = 0;
    int points = 0;
    // Taken from the last of the vehicle's bodies in the list, not from the doll or from the
    // vehicle as a whole.
    float topSpeed = 0;
    float heldUntil = 0;  // game seconds the doll held on
    float letGo = -1;     // game seconds when BreakHolders fired
};

class VehicleRideTest : public VehicleTest {
protected:
    // The far wall stands here, the near one at -15; the floor is twice this plus 40, 160 long.
    static constexpr float LevelEnd = 60.0f;

    void SetUp() override {
        VehicleTest::SetUp();
        // Pictures are made only on request: without the variable there is no window, and Capture
        // returns at once.
        if (const char* sheet = std::getenv("FLING_VEHICLE_SHEET")) {
            _sheetPath = sheet;
            engine::WindowDef def;
            def.headless = true;
            def.width = CellW;
            def.height = CellH;
            _window = std::make_unique<engine::Window>(def);
            // 4 x 8 = 32 cells, just enough for the 16 ridden vehicles with two pictures each. A
            // longer catalogue needs more rows, as Capture drops the pixels that fall outside.
            _sheet = engine::Image(CellW * 4, CellH * 8, engine::Color32{255, 255, 255, 255});
        }
    }
    void TearDown() override {
        if (_window) {
            // Order matters: the world is emptied and the render system gives up what it holds for
            // the window while the window still exists; then the window goes, and the base class
            // cleans up last.
            _sheet.SavePng(_sheetPath);
            engine::World::Get().Reset();
            engine::RenderSystem::ReleaseWindowResources();
            _window.reset();
        }
        VehicleTest::TearDown();
    }

    static engine::Rigidbody* BodyOf(engine::GameObject& go) { return go.GetComponent<engine::Rigidbody>(); }

    // Builds the level afresh, seats the doll in the vehicle's first pose, launches both and then
    // steps the physics one at a time, writing what it sees into the Ride. It ends at rest, after
    // 60 s, or at the first body that is lost or not finite. `index` is the vehicle's place in
    // kVehicles and only chooses the cells of the sheet.
    Ride Launch(const std::string& name, int index) {
        engine::World::Get().Reset();
        engine::PhysicsWorld::Get().Reset();
        ScorePanel* panel = Run();
        // The flat test level: a long floor between two walls.
        for (engine::GameObject* ground : {Floor(LevelEnd * 2 + 40), Wall(LevelEnd, 30), Wall(-15, 30)}) {
            auto* shape = ground->AddComponent<engine::ShapeRenderer>();
            shape->Size = ground->GetComponent<engine::BoxCollider>()->Size();
            shape->FillColor = engine::Color::FromBytes(120, 190, 90);
            shape->ShadeColor = engine::Color::FromBytes(80, 140, 60);
        }
        engine::GameObject* dollObject = engine::Instantiate(*engine::Assets::LoadTemplate("Dolls/Simple"));
        engine::GameObject* vehicleObject = engine::Instantiate(*engine::Assets::LoadTemplate("Vehicles/" + name));
        Doll* doll = dollObject->GetComponent<Doll>();
        Vehicle* vehicle = vehicleObject->GetComponent<Vehicle>();
        game->SetVehicle(vehicle);  // the rider's springs read its pose strength there
        doll->SetPose(*vehicle->Poses().front());
        Physics(1);
        Capture(name, index, 0, {0.3f, 1.0f}, 1.9f);

        // The holders bear the doll's own force plus the vehicle's share. The sum is made before
        // StartSimulate, after which the grip is read.
        doll->HoldersBreakForce += vehicle->AddDollHoldersBreakForce();
        doll->StartSimulate(1.0f);
        vehicle->StartSimulate(1.0f, false);
        Ride ride;
        ride.gripped = doll->IsHoldVehicle();
        // Declared ahead of the loop because the callback below reads it by reference: a release
        // in step 50 is noted as 50 x 0.02 = 1.0 s.
        int step = 0;
        engine::Subscription letGo = doll->BreakHolders.Add([&] { ride.letGo = step * 0.02f; });

        // At rest as the run controller sees it ("spine1" slower than the doll's rest speed),
        // with every piece of the vehicle lying still too, for a whole second.
        engine::Rigidbody* spine = doll->Part("spine1")->Body();
        // RestSpeed is in the run's scaled speed unit; dividing by SPEED brings it to the unit of
        // Velocity(), which it is compared with.
        const float restSpeed = Doll::RestSpeed / MigrationCoefficients::SPEED;
        std::vector<engine::Rigidbody*> bodies;
        for (auto* body : dollObject->GetComponentsInChildren<engine::Rigidbody>()) bodies.push_back(body);
        // Doll bodies come first, the vehicle's from this index on. The loop uses the split: every
        // body is checked for place and NaN, but of the doll only the spine decides about rest, so
        // a twitching limb does not hold it up.
        const size_t firstVehicleBody = bodies.size();
        for (auto* body : vehicleObject->GetComponentsInChildren<engine::Rigidbody>()) bodies.push_back(body);
        int still = 0;
        const int steps = static_cast<int>(60.0 / engine::Time::FixedDeltaTime);
        for (step = 1; step <= steps && ride.restTime < 0; ++step) {
            Physics(1);
            // Optional film of one named vehicle: a picture every 12 steps, 0.24 s apart, up to
            // step 192, which makes 16. The time cut to four characters gives captions such as
            // 0.24 or 3.84.
            if (const char* film = std::getenv("FLING_VEHICLE_FILM"); film && name == film && step % 12 == 0 && step <= 12 * 16) {
                glm::vec2 c = doll->Part("spine1")->Body()->Position();
                engine::Image frame = CaptureAt(c, 2.5f, name + " " + std::to_string(step * 0.02).substr(0, 4));
                frame.SavePng("/tmp/film_" + std::to_string(step / 12) + ".png");
            }
            if (step == 17) ride.heldAfterLaunch = doll->IsHoldVehicle();
            if (doll->IsHoldVehicle()) ride.heldUntil = static_cast<float>(step * engine::Time::FixedDeltaTime);
            ride.topSpeed = std::max(ride.topSpeed, glm::length(bodies.back()->Velocity()));
            bool moving = glm::length(spine->Velocity()) >= restSpeed;
            for (size_t b = 0; b < bodies.size(); ++b) {
                engine::Rigidbody* body = bodies[b];
                const glm::vec2 p = body->Position();
                // Checked apart from the bounds below, since comparisons with NaN are false and a
                // NaN position would count as inside.
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(body->Rotation())) ride.finite = false;
                // The walls stand at -15 and 60, so the limits of -20 and 80 leave 5 and 20 of
                // slack for a body pushed into one. Only the first body to leave is printed.
                if (p.x < -20 || p.x > LevelEnd + 20 || p.y < -2 || p.y > 200) {
                    if (ride.inside) std::printf("%s: %s left the level at %.1f, %.1f\n", name.c_str(), body->Owner().Name().c_str(), p.x, p.y);
                    ride.inside = false;
                }
                if (b >= firstVehicleBody && glm::length(body->Velocity()) > 0.5f) moving = true;
            }
            // Any movement starts the count again. 50 quiet steps are one second, and restTime
            // includes it: quiet from step 201 on is reported at step 250 as 5.0 s.
            still = moving ? 0 : still + 1;
            if (still >= 50) ride.restTime = step * engine::Time::FixedDeltaTime;
            if (!ride.finite || !ride.inside) break;
        }
        if (ride.restTime < 0)
            for (auto* body : bodies)
                if (glm::length(body->Velocity()) > 0.5f)
                    std::printf("%s: %s still moves at %.2f\n", name.c_str(), body->Owner().Name().c_str(),
                                glm::length(body->Velocity()));
        ride.brokenParts = vehicle->GetBrokenPartsCount();
        // Points for broken parts alone; other kinds the ride earned are left out, so the test can
        // divide by the part count.
        ride.points = panel->Scores().at(ScoreType::VehicleBreak);

        glm::vec2 centre = doll->Part("spine1")->Body()->Position();
        Capture(name, index, 1, centre + glm::vec2(0, 1), 3.5f);
        return ride;
    }

    /// Draws the scene around `centre` into the sheet's cell (row by index, before or after).
    void Capture(const std::string& name, int index, int column, glm::vec2 centre, float size) {
        if (!_window) return;
        engine::Image picture = CaptureAt(centre, size, name + (column == 0 ? "" : "  (after the crash)"));
        // Each vehicle has two neighbouring cells, two vehicles to a row. The index starts at 1
        // because None has no ride; index 3 after the crash is cell (3 - 1) * 2 + 1 = 5, column 1
        // of row 1, at pixel 480, 270.
        const int cell = (index - 1) * 2 + column;
        const int x0 = (cell % 4) * CellW, y0 = (cell / 4) * CellH;
        for (int y = 0; y < std::min(CellH, picture.Height()); ++y)
            for (int x = 0; x < std::min(CellW, picture.Width()); ++x)
                if (x0 + x < _sheet.Width() && y0 + y < _sheet.Height()) _sheet.SetPixel(x0 + x, y0 + y, picture.GetPixel(x, y));
    }

    /// The scene around `centre`, `size` world units above and below it, captioned.
    engine::Image CaptureAt(glm::vec2 centre, float size, const std::string& caption) {
        // Camera and caption live for this one picture and are destroyed before the return, so the
        // ride goes on without them and later pictures do not show an old label.
        auto* cameraObject = engine::GameObject::Create("camera");
        cameraObject->GetTransform().SetPosition({centre, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->Size = size;
        camera->BackgroundColor = engine::Color::FromBytes(170, 205, 235);
        auto* labelObject = engine::GameObject::Create("label");
        // Size is half the view's height, so 0.82 of it puts the caption just under the upper
        // edge; the high sorting order keeps it over the scene.
        labelObject->GetTransform().SetPosition({centre.x, centre.y + size * 0.82f, 0});
        auto* label = labelObject->AddComponent<engine::TextRenderer>();
        label->Text = caption;
        label->FontSize = size * 0.12f;
        label->Tint = engine::Color::FromBytes(20, 24, 32);
        label->SortingOrder = 100;
        engine::Image picture = engine::CaptureScreen(1);
        engine::World::Destroy(cameraObject);
        engine::World::Destroy(labelObject);
        return picture;
    }

    static constexpr int CellW = 480, CellH = 270;
    std::string _sheetPath;
    std::unique_ptr<engine::Window> _window;
    engine::Image _sheet;
};

TEST_F(VehicleRideTest, EveryVehicleGripsTheDollCrashesAndComesToRest) {
    for (int i = 1; i < static_cast<int>(std::size(kVehicles)); ++i) {
        const std::string name = kVehicles[i];
        SCOPED_TRACE(name);
        const Ride ride = Launch(name, i);
        EXPECT_TRUE(ride.gripped) << "the pose's holder points grip the vehicle";
        EXPECT_TRUE(ride.heldAfterLaunch) << "the doll stays on through the launch";
        EXPECT_TRUE(ride.finite);
        EXPECT_TRUE(ride.inside) << "nothing leaves the level";
        EXPECT_GE(ride.restTime, 0.0) << "at rest within 60 s";
        EXPECT_GT(ride.brokenParts, 0) << "the wall breaks it";
        // EXPECT does not end the test, so the division needs its own guard against zero parts. It
        // is a whole-number average: 700 points for 3 parts count as 233.
        if (ride.brokenParts > 0) {
            const int perPart = ride.points / ride.brokenParts;
            EXPECT_GE(perPart, 100) << "hundreds of points per broken part";
            EXPECT_LE(perPart, 5000) << "at most a few thousand per broken part";
        }
        std::printf("%-11s rest %5.1f s  broken %2d  points %6d  top speed %5.1f  held %4.2f s  let go %5.2f s\n", name.c_str(),
                    ride.restTime, ride.brokenParts, ride.points, ride.topSpeed, ride.heldUntil, ride.letGo);
    }
}

/// A vehicle from the shop with the Simple doll on its first pose, launched at full power
/// on a floor with a wall of `wallHeight` at `wallAt`.
struct Mounted {
    Doll* doll = nullptr;
    Vehicle* vehicle = nullptr;
};

class VehicleRiderTest : public VehicleTest {
protected:
    /// With `holders` the doll's holder break force is set to it instead of the
    /// template's sum, so a test does not hang on the tuning of the doll and the vehicle.
    Mounted Mount(const std::string& name, float wallAt, float wallHeight, std::optional<int> holders = {}) {
        // Follows the same order as the ride: vehicle known to the game, doll posed, one physics
        // step, holder force settled, then doll and vehicle started.
        Run();
        Floor();
        Wall(wallAt, wallHeight);
        Mounted m;
        m.doll = engine::Instantiate(*engine::Assets::LoadTemplate("Dolls/Simple"))->GetComponent<Doll>();
        m.vehicle = engine::Instantiate(*engine::Assets::LoadTemplate("Vehicles/" + name))->GetComponent<Vehicle>();
        game->SetVehicle(m.vehicle);
        m.doll->SetPose(*m.vehicle->Poses().front());
        Physics(1);
        m.doll->HoldersBreakForce += m.vehicle->AddDollHoldersBreakForce();
        // Replaces the sum just made, so it has to come after it and before StartSimulate. An
        // empty optional leaves the sum; 0 would be taken as a force of 0.
        if (holders) m.doll->HoldersBreakForce = *holders;
        m.doll->StartSimulate(1.0f);
        m.vehicle->StartSimulate(1.0f, false);
        return m;
    }
};

TEST_F(VehicleRiderTest, ASoftLandingWithTheRiderBreaksNothing) {
    for (int i = 1; i < static_cast<int>(std::size(kVehicles)); ++i) {
        SCOPED_TRACE(kVehicles[i]);
        engine::World::Get().Reset();
        engine::PhysicsWorld::Get().Reset();
        Run();
        Floor();
        Doll* doll = engine::Instantiate(*engine::Assets::LoadTemplate("Dolls/Simple"))->GetComponent<Doll>();
        engine::GameObject* root = engine::Instantiate(*engine::Assets::LoadTemplate(std::string("Vehicles/") + kVehicles[i]));
        Vehicle* vehicle = root->GetComponent<Vehicle>();
        game->SetVehicle(vehicle);
        // Vehicle and rider 30 cm above the floor, launched at no power.
        const float drop = 0.3f;  // metres: a hop's landing
        // A copy, so that the pose held by the vehicle is not changed. Its own position and each
        // entry of _positions rise by the same 0.3 as the vehicle, which keeps the rider in the
        // same place on the seat.
        DollPose pose = *vehicle->Poses().front();
        pose._position.y += drop;
        for (auto& p : pose._positions) p.y += drop;
        root->GetTransform().SetPosition({0, drop, 0});
        doll->SetPose(pose);
        Physics(1);
        doll->HoldersBreakForce += vehicle->AddDollHoldersBreakForce();
        // Power 0 for both, so there is no launch to add to the drop; the 60 steps below give 1.2
        // s for the fall and the landing.
        doll->StartSimulate(0.0f);
        vehicle->StartSimulate(0.0f, false);
        Physics(60);
        EXPECT_EQ(vehicle->GetBrokenPartsCount(), 0);
        EXPECT_TRUE(doll->IsHoldVehicle()) << "the rider stays on";
    }
}

TEST_F(VehicleRiderTest, ACurbStopsTheMopedAndThrowsTheRiderOffBreakingTheHolders) {
    // Holders a third of the doll's own strength: the curb, not the launch, breaks them.
    const Mounted m = Mount("Moped", 25.0f, 0.35f, 25);
    int letGo = 0;
    engine::Subscription heard = m.doll->BreakHolders.Add([&] { ++letGo; });
    ASSERT_TRUE(m.doll->IsHoldVehicle());
    Physics(100);
    EXPECT_TRUE(m.doll->IsHoldVehicle()) << "held on the way to the curb";
    EXPECT_EQ(letGo, 0);
    // One step at a time, for at most 8 s, so that the loop stops in the very step of the release
    // and the spine's position is read there.
    for (int i = 0; i < 400 && letGo == 0; ++i) Physics(1);
    EXPECT_EQ(letGo, 1) << "thrown clear of the wreck";
    EXPECT_FALSE(m.doll->IsHoldVehicle());
    EXPECT_GT(m.doll->Part("spine1")->Body()->Position().x, 25.0f) << "over the curb";
    Physics(200);
    EXPECT_EQ(letGo, 1) << "once";
}

// Eject, pressed twice on a launched ride: the rider lets go once, its holders are gone
// at once, it is flung upwards and the vehicle drives on without it.
TEST_F(VehicleRiderTest, EjectThrowsTheRiderOffOnceWhateverItRides) {
    for (const char* name : {"Moped", "Shop Cart", "Skate"}) {
        SCOPED_TRACE(name);
        engine::World::Get().Reset();
        engine::PhysicsWorld::Get().Reset();
        // The wall is 200 ahead, out of the way for the less than 3 s each ride lasts, so Eject
        // alone ends the grip.
        const Mounted m = Mount(name, 200.0f, 1.0f);
        int letGo = 0;
        engine::Subscription heard = m.doll->BreakHolders.Add([&] { ++letGo; });
        Physics(30);
        ASSERT_TRUE(m.doll->IsHoldVehicle());
        ASSERT_TRUE(m.doll->CheckHolders());
        const float seatY = m.doll->Part("spine1")->Body()->Position().y;
        // Both presses come without a step between them; the second must not fire the event again.
        m.doll->Eject();
        m.doll->Eject();
        EXPECT_EQ(letGo, 1);
        Step(1);
        EXPECT_FALSE(m.doll->CheckHolders()) << "no holder joint is left";
        Physics(2);
        EXPECT_FALSE(m.doll->IsHoldVehicle());
        EXPECT_GT(m.doll->Part("spine1")->Body()->Velocity().y, 1.0f) << "flung upwards";
        Physics(10);
        EXPECT_GT(m.doll->Part("spine1")->Body()->Position().y, seatY + 0.3f);
        Physics(90);
        EXPECT_EQ(letGo, 1);
        EXPECT_TRUE(m.vehicle->Wheels().front()->Hinge() && m.vehicle->Wheels().front()->Hinge()->UseMotor())
            << "the vehicle drives on without its rider";
    }
}

TEST_F(VehicleTest, ARecordedRideSamplesTheEngineSoundTheWheelsAndEveryPart) {
    Run();
    Floor();
    auto* recorder = game->Owner().AddComponent<ReplayManager>();
    game->_replayManager = recorder;
    // The vehicle is made below the game's object, which carries the recorder, so its curves get
    // paths that start at the vehicle, such as Jeep(Clone).
    engine::GameObject* jeep = engine::Instantiate(*engine::Assets::LoadTemplate("Vehicles/Jeep"), &game->Owner());
    Vehicle* vehicle = jeep->GetComponent<Vehicle>();
    Physics(1);
    recorder->StartRecord(nullptr, 15, 0.0f);
    vehicle->StartSimulate(1.0f, false);
    Physics(50);
    // Sets of object paths: several curves of one object count once, so the sizes below compare
    // objects and not curves.
    std::set<std::string> engineCurves, spinCurves, placed;
    for (const auto& curve : recorder->StopRecord()->Curves()) {
        if (curve->PropertyName() == "_engineAudioValue") engineCurves.insert(curve->GameObjectPath());
        if (curve->PropertyName() == "_angularSpeed") spinCurves.insert(curve->GameObjectPath());
        placed.insert(curve->GameObjectPath());
    }
    EXPECT_EQ(engineCurves, std::set<std::string>{"Jeep(Clone)"});
    EXPECT_EQ(spinCurves.size(), vehicle->Wheels().size());
    for (auto& part : vehicle->Parts())
        EXPECT_TRUE(placed.count(ReplayManager::GetGameObjectPath(part->Owner()))) << part->Owner().Name();
}

TEST_F(VehicleTest, IconsOfTheShop) {
    const char* folder = std::getenv("FLING_VEHICLE_ICONS");
    if (!folder) GTEST_SKIP() << "draws the shop icons when FLING_VEHICLE_ICONS names a folder";
    // Drawn three times too large and averaged 3 x 3 down: 384 / 3 = 128 pixels a side.
    constexpr int Side = 384, Down = 3;
    engine::WindowDef def;
    def.headless = true;
    def.width = Side;
    def.height = Side;
    auto window = std::make_unique<engine::Window>(def);
    for (int i = 1; i < static_cast<int>(std::size(kVehicles)); ++i) {
        engine::World::Get().Reset();
        engine::GameObject* root = engine::Instantiate(*engine::Assets::LoadTemplate(std::string("Vehicles/") + kVehicles[i]));
        // Starts inside out, the minimum far above the maximum, so the first collider replaces
        // both corners. The frame follows the colliders, not what is drawn.
        engine::Bounds2D box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (auto* collider : root->GetComponentsInChildren<engine::Collider>()) {
            box.Min = glm::min(box.Min, collider->Bounds().Min);
            box.Max = glm::max(box.Max, collider->Bounds().Max);
        }
        auto* cameraObject = engine::GameObject::Create("camera");
        cameraObject->GetTransform().SetPosition({box.Center(), -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        // Size is half the height and the window is square, so half the longer side fits the
        // vehicle, plus 12 percent of margin: 2 wide and 1 high gives 1.12, a view of 2.24.
        camera->Size = std::max(box.Size().x, box.Size().y) * 0.5f * 1.12f;
        camera->BackgroundColor = engine::Color::Black();
        const engine::Image overBlack = engine::CaptureScreen(1);
        camera->BackgroundColor = engine::Color::White();
        const engine::Image overWhite = engine::CaptureScreen(1);
        engine::Image icon(Side / Down, Side / Down);
        for (int y = 0; y < icon.Height(); ++y)
            for (int x = 0; x < icon.Width(); ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < Down; ++dy)
                    for (int dx = 0; dx < Down; ++dx) {
                        const engine::Color32 b = overBlack.GetPixel(x * Down + dx, y * Down + dy);
                        const engine::Color32 w = overWhite.GetPixel(x * Down + dx, y * Down + dy);
                        // A pixel of coverage a and colour c shows a * c over black and a * c + (1
                        // - a) * 255 over white, so the difference is (1 - a) * 255. Equal values
                        // mean opaque, 0 against 255 means clear. One channel is enough, as both
                        // backdrops are neutral.
                        const float alpha = 1.0f - (static_cast<float>(w.g) - static_cast<float>(b.g)) / 255.0f;
                        // The picture over black is already multiplied by alpha, so its colours
                        // can be summed and divided once at the end; clear pixels then add no
                        // colour of their own to an edge.
                        sum[0] += b.r;
                        sum[1] += b.g;
                        sum[2] += b.b;
                        sum[3] += std::clamp(alpha, 0.0f, 1.0f);
                    }
                const float alpha = sum[3] / (Down * Down);
                auto channel = [&](float total) {
                    // Divides the alpha back out: an average of 64 at alpha 0.5 is stored as 128.
                    // Where alpha is 0 the colour is 0, which avoids dividing by it; adding 0.5
                    // rounds instead of cutting off.
                    const float premultiplied = total / (Down * Down) / 255.0f;
                    return static_cast<uint8_t>(std::clamp(alpha > 0 ? premultiplied / alpha : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                icon.SetPixel(x, y, {channel(sum[0]), channel(sum[1]), channel(sum[2]),
                                     static_cast<uint8_t>(alpha * 255.0f + 0.5f)});
            }
        // The file name is the one the catalogue test looks for below VehicleIcons/.
        icon.SavePng(std::filesystem::path(folder) / (std::string(kVehicles[i]) + ".png"));
    }
    engine::World::Get().Reset();
    engine::RenderSystem::ReleaseWindowResources();
}

}  // namespace
