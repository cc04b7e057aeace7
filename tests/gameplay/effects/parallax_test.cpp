// The parallax backdrop: elements drift with the camera in proportion to their strength.

#include "gameplay/effects/parallax.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "engine/base/random.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/effects/effects_types.h"
#include "gameplay/effects/parallax_back_generator.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::GameObject;

// Checks each axis with its own non-fatal expectation, so one failing call can report all three.
// The tolerance is an absolute 1e-4, which suits the single-digit values used here.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Supplies one camera in a known pose. Tests that move it must put it back themselves between
// cases, because SetUp runs once per test.
class ParallaxTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterGraphicsTypes();
        RegisterEffectsTypes();
        // Templates are loaded by relative path, so the root must be set before the generator or a
        // test loads one.
        engine::Assets::SetRoot(std::string(FLING_SOURCE_DIR) + "/assets");
        GameObject* object = GameObject::Create("Main Camera");
        object->GetTransform().SetPosition({1, 2, -10});
        _camera = object->AddComponent<engine::Camera>();
        _camera->Size = 5;
    }

    engine::Camera* _camera = nullptr;
};

// Position is start + strength * camera move, with the offset from the camera multiplied by 1 +
// strength * (zoom - 1), and z pushed back by strength * 10. At half strength and zoom 2 the
// factor is 1.5, so the offset (3, 1) becomes (4.5, 1.5) and x, y end at 5.5, 3.5.
TEST_F(ParallaxTest, ElementsMoveAndScaleWithTheCameraByTheirStrength) {
    const struct {
        const char* what;
        float strength;
        glm::vec3 cameraMove;
        float zoom;  // orthographic size ratio
        glm::vec3 position;
        float scale;
    } cases[] = {
        {"unmoved camera", 0.7f, {0, 0, 0}, 1.0f, {4, 3, 7}, 1.0f},  // pushed back by 0.7 x 10
        {"half strength follows half the move", 0.5f, {10, 0, 0}, 1.0f, {9, 3, 5}, 1.0f},
        {"full strength keeps its place on screen", 1.0f, {-2, 6, 0}, 1.0f, {2, 9, 10}, 1.0f},
        {"no strength stays in the world", 0.0f, {10, 4, 0}, 3.0f, {4, 3, 0}, 1.0f},
        {"negative strength moves against the camera", -0.5f, {10, 0, 0}, 1.0f, {-1, 3, -5}, 1.0f},
        // Offset from the camera (3, 1) doubles with the zoom; so does the scale.
        {"zoom out at full strength", 1.0f, {0, 0, 0}, 2.0f, {7, 4, 10}, 2.0f},
        {"zoom out at half strength", 0.5f, {0, 0, 0}, 2.0f, {5.5f, 3.5f, 5}, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the camera moved and zoomed, and the references must be taken
        // from the same start pose each time.
        _camera->GetTransform().SetPosition({1, 2, -10});
        _camera->Size = 5;
        GameObject* element = GameObject::Create("element");
        element->GetTransform().SetPosition({4, 3, 0});
        element->GetTransform().SetLocalScale({2, 2, 1});
        auto* parallax = element->AddComponent<Parallax>();
        parallax->SetStrength(c.strength);
        parallax->SetZCoeff(10);
        // This step must come before the camera changes, or the move and zoom would become part of
        // the reference and nothing would shift.
        Step();  // fixes the references

        _camera->GetTransform().SetPosition(glm::vec3(1, 2, -10) + c.cameraMove);
        _camera->Size = 5 * c.zoom;
        Step();
        ExpectNear(element->GetTransform().Position(), c.position, "position");
        // The factor applies to the starting scale (2, 2, 1) on all three axes, z included.
        ExpectNear(element->GetTransform().LocalScale(), {2 * c.scale, 2 * c.scale, 1 * c.scale}, "scale");
        engine::World::DestroyImmediate(element);
    }
}

// The limit is applied in the setter, so the stored value is readable without a step: 3 becomes 1
// and -2 becomes -1, while values in range pass unchanged.
TEST_F(ParallaxTest, StrengthIsKeptWithinOneEitherWay) {
    const struct {
        float set, stored;
    } cases[] = {{3, 1}, {-2, -1}, {0.3f, 0.3f}, {1, 1}, {-1, -1}};
    Parallax* parallax = GameObject::Create("element")->AddComponent<Parallax>();
    for (const auto& c : cases) {
        parallax->SetStrength(c.set);
        EXPECT_FLOAT_EQ(parallax->Strength(), c.stored) << c.set;
    }
}

TEST_F(ParallaxTest, GeneratorScattersElementsByDepth) {
    App::Reset();
    // A fixed seed makes the scatter repeatable, so a failure can be reproduced.
    engine::Random::InitState(7);
    GameObject* object = GameObject::Create("backdrop");
    // The object stays inactive while the component is added; switching it on is what creates the
    // children.
    object->SetActive(false);
    auto* generator = object->AddComponent<ParallaxBackGenerator>();
    object->SetActive(true);
    ASSERT_EQ(object->Children().size(), 100u);

    const engine::Color bg = App::BackGroundColors()[0];
    const float templateScale = engine::Assets::LoadTemplate(generator->_paralaxElementTemplate)->roots[0].scale.x;
    for (const auto& child : object->Children()) {
        const float s = child->GetComponent<Parallax>()->Strength();
        ASSERT_GE(s, generator->_min);
        ASSERT_LE(s, generator->_max);
        EXPECT_FLOAT_EQ(child->GetComponent<Parallax>()->ZCoeff(), 10.0f);
        // Far elements are packed into a smaller zone and drawn smaller.
        const glm::vec3 at = child->GetTransform().LocalPosition();
        // Runs from 10 at strength 0 to 2 at strength 1; strength 0.5 gives 6.
        const float zone = 10.0f * (1.0f + (0.2f - 1.0f) * s);
        EXPECT_LE(at.x, zone + 1e-4f);
        EXPECT_LE(at.y, zone + 1e-4f);
        // The multiplier falls from 4 to 0.1 as strength goes from 0 to 1, so 0.5 gives 2.05 times
        // the template's own scale.
        EXPECT_NEAR(child->GetTransform().LocalScale().x, templateScale * (4.0f + (0.1f - 4.0f) * s), 1e-4f);
        // And nearer to the background colour, opaque.
        const auto* sprite = child->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // Strength 0 gives half the background's brightness and strength 1 the full colour; 0.5
        // gives 0.75 of it.
        EXPECT_NEAR(sprite->Tint.r, bg.r * (0.5f + 0.5f * s), 1e-4f);
        EXPECT_NEAR(sprite->Tint.b, bg.b * (0.5f + 0.5f * s), 1e-4f);
        EXPECT_FLOAT_EQ(sprite->Tint.a, 1.0f);
        ASSERT_TRUE(sprite->SpriteImage);
    }
}

// Zero and negative counts quietly make no children, while an excessive one is cut to MaxCount and
// logs a warning.
TEST_F(ParallaxTest, GeneratorCountsAreKeptSane) {
    const struct {
        int asked;
        size_t made;
        bool warned;
    } cases[] = {{0, 0, false}, {-5, 0, false}, {1000000000, size_t(ParallaxBackGenerator::MaxCount), true}};
    for (const auto& c : cases) {
        enginetest::LogCapture log;
        GameObject* object = GameObject::Create("backdrop");
        object->SetActive(false);
        // The count must be set before activation, which is when it is read.
        object->AddComponent<ParallaxBackGenerator>()->_count = c.asked;
        object->SetActive(true);
        EXPECT_EQ(object->Children().size(), c.made) << c.asked;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ParallaxBackGenerator") > 0, c.warned) << c.asked;
        engine::World::DestroyImmediate(object);
    }
}

}  // namespace
