// Painted scenery takes its colour from the player's chosen sky or ground colour.

#include "gameplay/effects/backdrop_tint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/shape_renderer.h"
#include "foundation/preferences/device_data.h"
#include "gameplay/effects/effects_types.h"
#include "gameplay/effects/static_batch_manager.h"
#include "gameplay/level/level_colors.h"
#include "tests/foundation/data_folder_fixture.h"

namespace {

// The colour settings the cases write stay in a preference store of the test's own,
// which the tear-down forgets: later tests read the defaults again.
class BackdropTintTest : public foundationtest::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::RegisterGraphicsTypes();
        RegisterEffectsTypes();
        DeviceData::Install(std::make_unique<DeviceData>());
    }
    void TearDown() override {
        DeviceData::Install(nullptr);
        DataFolderTest::TearDown();
    }

    // A scenery shape whose authored face falls from white to 80% grey, then the tint.
    static engine::ShapeRenderer* Piece(BackdropTintSource source, float shade, float light) {
        // Made inactive so the tint's fields are set before it paints on creation.
        auto* object = engine::GameObject::Create("hills");
        object->SetActive(false);
        auto* shape = object->AddComponent<engine::ShapeRenderer>();
        shape->FillColor = engine::Color::White();
        shape->ShadeColor = engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
        auto* tint = object->AddComponent<BackdropTint>();
        tint->_source = source;
        tint->_shade = shade;
        tint->_light = light;
        object->SetActive(true);
        return shape;
    }
};

TEST_F(BackdropTintTest, PaintsFromTheChosenColourOfEachSetting) {
    const struct {
        BackdropTintSource source;
        int setting;
        float shade, light;
    } cases[] = {
        {BackdropTintSource::Background, 0, 0.8f, 0.0f},
        {BackdropTintSource::Background, 2, 1.0f, 0.5f},
        {BackdropTintSource::Background, 8, 0.75f, 0.0f},
        {BackdropTintSource::Ground, 5, 1.15f, 0.06f},
        {BackdropTintSource::Ground, 42, 1.0f, 0.38f},  // damaged preferences: kept in the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        DeviceData::Current()->BackGroundColor.SetValue(c.setting);
        DeviceData::Current()->GroundColor.SetValue(c.setting);
        const auto& table = c.source == BackdropTintSource::Ground ? LevelColors::GroundColors()
                                                                    : LevelColors::BackGroundColors();
        const engine::Color base = table[size_t(LevelColors::Index(c.setting))];
        engine::ShapeRenderer* shape = Piece(c.source, c.shade, c.light);
        const float expected[] = {base.r * c.shade * (1 - c.light) + c.light,
                                  base.g * c.shade * (1 - c.light) + c.light,
                                  base.b * c.shade * (1 - c.light) + c.light};
        EXPECT_NEAR(shape->FillColor.r, expected[0], 1e-5f);
        EXPECT_NEAR(shape->FillColor.g, expected[1], 1e-5f);
        EXPECT_NEAR(shape->FillColor.b, expected[2], 1e-5f);
        EXPECT_FLOAT_EQ(shape->FillColor.a, 1.0f);
        // The authored fall from top to bottom is kept.
        EXPECT_NEAR(shape->ShadeColor.g, expected[1] * 0.8f, 1e-5f);
    }
}

TEST_F(BackdropTintTest, ABrightShadeStaysAColour) {
    DeviceData::Current()->BackGroundColor.SetValue(0);
    engine::ShapeRenderer* shape = Piece(BackdropTintSource::Background, 3.0f, 0.0f);
    EXPECT_FLOAT_EQ(shape->FillColor.r, 1.0f);
    EXPECT_FLOAT_EQ(shape->FillColor.b, 1.0f);
}

// The painted backdrop is still: it merges with the rest of the scenery.
TEST_F(BackdropTintTest, TintedSceneryMergesIntoOneDrawing) {
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 3; ++i) pieces.push_back(&Piece(BackdropTintSource::Background, 0.8f, 0.0f)->Owner());
    engine::GameObject::Create("Static batching")->AddComponent<StaticBatchManager>()->Batch();
    for (engine::GameObject* piece : pieces) EXPECT_EQ(piece->GetComponent<engine::ShapeRenderer>(), nullptr);
}

}  // namespace
