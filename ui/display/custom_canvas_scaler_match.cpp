#include "ui/display/custom_canvas_scaler_match.h"

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

std::optional<float> CustomCanvasScalerMatch::MatchFor(float aspect) const {
    if (_standartWidth <= 0 || _standartHeight <= 0) return std::nullopt;
    // The ratio is relative to the design: 2340 x 1080 gives about 1.22 and takes the wide match,
    // 1024 x 768 gives 0.75 and takes the narrow one.
    const float q = aspect / (float(_standartWidth) / float(_standartHeight));
    if (q > 1.01f) return _overStandartMatch;
    if (q < 0.99f) return _lessStandartMatch;
    return std::nullopt;
}

void CustomCanvasScalerMatch::OnCreate() {
    auto* scaler = Owner().GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    // The canvas's own camera even while it is still off (a scene switches its objects on
    // in order): matched to another camera, the design would spill outside its view.
    engine::Camera* camera = nullptr;
    if (auto* canvas = Owner().GetComponent<engine::Canvas>(); canvas && canvas->RenderMode == engine::CanvasRenderMode::Camera)
        camera = canvas->WorldCamera.Get();
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return;
    if (auto match = MatchFor(camera->Aspect())) scaler->MatchWidthOrHeight = *match;
}
