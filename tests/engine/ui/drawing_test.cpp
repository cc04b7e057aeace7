/*
 * Checks UI drawing by rendering frames and reading pixels back. A test places elements, calls
 * Frame(), then compares At() with a colour worked out by hand, so a change has to be followed by
 * another Frame() before it can be checked. The plain sky behind everything makes clipped,
 * unfilled and faded areas easy to tell apart. The camera canvas is read from a texture instead of
 * the window, and the label test counts text renders rather than looking at pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "foundation/i_text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

constexpr Color32 Sky{0, 0, 200, 255};

// Blending often ends on a half such as 127.5, which may round either way, so every channel, alpha
// included, may be off by the tolerance.
bool Near(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class UiDrawingTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _host->GetWindow().GetRenderer().SetFrameCapture(true);
        auto* cameraObject = GameObject::Create("camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        _camera = cameraObject->AddComponent<Camera>();
        _camera->Size = 3.6f;  // 100 pixels per unit
        _camera->BackgroundColor = Color::FromBytes(Sky.r, Sky.g, Sky.b);
    }
    // The last frame's pixel at a point `center` pixels from the window's centre (y up).
    Color32 At(glm::vec2 center) const {
        const glm::vec2 p = Screen(center);
        return _host->GetWindow().GetRenderer().LastFrame().GetPixel(int(p.x), int(p.y));
    }
    UiImage* Box(const char* name, glm::vec2 center, glm::vec2 size, Color color, GameObject* parent = nullptr) {
        // The pointer is used unchecked, so this relies on Element() having put a UiImage on the
        // object.
        auto* image = Element(name, center, size, parent)->GetComponent<UiImage>();
        image->Tint = color;
        return image;
    }
    Camera* _camera = nullptr;
};

TEST_F(UiDrawingTest, CanvasIsDrawnOverTheWorldAndFadedByItsGroups) {
    // At 100 pixels per unit the square covers -100 to 100 on both axes. The green box covers 0 to
    // 100, so x = -50 shows the world alone and x = 70 the overlap.
    auto* shape = GameObject::Create("world square")->AddComponent<ShapeRenderer>();
    shape->Size = {2, 2};
    shape->FillColor = shape->ShadeColor = Color::Red();
    shape->OutlineWidth = 0;
    Box("green", {50, 0}, {100, 100}, Color::Green());
    UiImage* half = Box("faded", {-300, 0}, {100, 100}, Color::White());
    half->Owner().AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Frame();
    EXPECT_TRUE(Near(At({-50, 0}), Color32{255, 0, 0, 255}));   // the world
    EXPECT_TRUE(Near(At({70, 0}), Color32{0, 255, 0, 255}));    // the canvas over it
    EXPECT_TRUE(Near(At({300, 0}), Sky));
    EXPECT_TRUE(Near(At({-300, 0}), Color32{128, 128, 228, 255}));  // half white over the sky
    // The new group sits above the faded element's own: 0.5 * 0.5 = 0.25, so red becomes 0.25 *
    // 255 = 64 and blue 64 + 0.75 * 200 = 214.
    _canvasObject->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Frame();
    EXPECT_TRUE(Near(At({-300, 0}), Color32{64, 64, 214, 255}));  // the groups multiply
}

TEST_F(UiDrawingTest, MasksClipTheirChildrenAndFilledImagesShowTheirPart) {
    UiImage* frame = Box("mask", {0, 0}, {200, 200}, Color::White());
    frame->Owner().AddComponent<RectMask>();
    Box("wide child", {0, 0}, {600, 50}, Color::Red(), &frame->Owner());
    UiImage* bar = Box("bar", {0, -250}, {400, 40}, Color::Green());
    bar->Type = ImageType::Filled;
    // A quarter of 400 is 100 pixels. From the default origin that fills -200 to -100, so the
    // probes at -110 and -90 sit just either side of the edge.
    bar->FillAmount = 0.25f;
    Frame();
    EXPECT_TRUE(Near(At({90, 0}), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(Near(At({150, 0}), Sky));  // clipped
    EXPECT_TRUE(Near(At({-190, -250}), Color32{0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({-110, -250}), Color32{0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({-90, -250}), Sky));  // past a quarter
    bar->FillOrigin = 1;
    Frame();
    EXPECT_TRUE(Near(At({190, -250}), Color32{0, 255, 0, 255}));
    EXPECT_TRUE(Near(At({-190, -250}), Sky));
}

TEST_F(UiDrawingTest, RoundedBoxesHaveSoftCornersAndAnOutline) {
    UiImage* box = Box("box", {0, 0}, {200, 100}, Color::FromBytes(255, 160, 60));
    box->CornerRadius = 30;
    box->OutlineWidth = 4;
    box->OutlineColor = Color::Black();
    Frame();
    EXPECT_TRUE(Near(At({0, 0}), Color32{255, 160, 60, 255}));
    EXPECT_TRUE(Near(At({0, 48}), Color32{0, 0, 0, 255}));  // on the outline
    // The corner's circle is centred at (-70, 20). The probe is 29 away from it on both axes,
    // about 41 in a straight line, and so outside the radius of 30.
    EXPECT_TRUE(Near(At({-99, 49}), Sky));                  // cut off by the rounded corner
    // Only the window's pixels changed from the box's look: a fade does not draw it anew.
    box->Tint.a = 0.5f;
    Frame();
    EXPECT_TRUE(Near(At({0, 0}), Color32{128, 80, 130, 255}, 3));
}

TEST_F(UiDrawingTest, CameraCanvasIsDrawnIntoTheCamerasTarget) {
    auto target = std::make_shared<Texture>(Texture::CreateTarget(_host->GetWindow().GetRenderer(), 160, 90));
    _camera->TargetTexture = target;
    _canvas->RenderMode = CanvasRenderMode::Camera;
    _canvas->WorldCamera = _camera;
    auto* image = Box("corner", {0, 0}, {40, 30}, Color::Green());
    auto* rect = image->GetRectTransform();
    // With anchors and pivot in the top-left corner the image covers 40 pixels across and 30 down
    // from there. The probes count from the top of the texture, so x = 45 and y = 35 just miss it.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({0, 0});
    UiSystem::UpdateLayout();
    EXPECT_EQ(_canvasObject->GetComponent<RectTransform>()->Size(), glm::vec2(160, 90));
    _camera->RenderOnce();
    Renderer& renderer = _host->GetWindow().GetRenderer();
    // ReadPixels() works on the current target, so the texture is bound for the read and unbound
    // straight after.
    renderer.SetTarget(target.get());
    const Image pixels = renderer.ReadPixels();
    renderer.SetTarget(nullptr);
    EXPECT_TRUE(Near(pixels.GetPixel(5, 5), Color32{0, 255, 0, 255}));
    EXPECT_TRUE(Near(pixels.GetPixel(45, 5), Sky));
    EXPECT_TRUE(Near(pixels.GetPixel(5, 35), Sky));
    // Not on the window's pointer: it draws into a texture.
    EXPECT_TRUE(UiSystem::RaycastAll({5, 5}).empty());
}

TEST_F(UiDrawingTest, LabelsAreRenderedOnlyWhenTheirTextOrLookChanges) {
    auto* label = Element("label", {0, 0}, {600, 100})->AddComponent<TextLabel>();
    label->Text = "Score: 100 · Счёт: 100";
    Frame();
    TextCache* cache = RenderSystem::Text();
    ASSERT_NE(cache, nullptr);
    // Taken after the first frame, so the label's initial render is already counted and only later
    // ones show up as a difference.
    const uint64_t first = cache->Renders();
    Frame(5);
    label->Tint.a = 0.3f;  // fades are drawn, not rendered
    Frame(5);
    EXPECT_EQ(cache->Renders(), first);
    label->Text = "Score: 200 · Счёт: 200";
    Frame();
    EXPECT_EQ(cache->Renders(), first + 1);

    // The localisation reaches it as its text label and switches its font.
    ITextLabel* asLabel = label->Owner().GetComponent<ITextLabel>();
    ASSERT_EQ(asLabel, label);
    asLabel->SetText("Жирный");
    Frame();
    auto width = [&] { return label->CaretAt(label->Text.size())->bottom.x - label->CaretAt(0)->bottom.x; };
    const float regular = width();
    asLabel->SetFont("fonts/DejaVuSans-Bold");
    Frame();
    EXPECT_GT(width(), regular);
    // Three renders since the first count: the new score, the new word and the bold font.
    EXPECT_EQ(cache->Renders(), first + 3);
}

}  // namespace
}  // namespace engine
