#include "app/tile_visibility.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

void ShowTileContentInView(const engine::Transform& tile, float layoutWidth, engine::GameObject& content) {
    const engine::Canvas* canvas = tile.Object().GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor : 1.0f;
    const float screenWidth = canvas ? canvas->OutputSize().x : 1920.0f;
    const float x = tile.Position().x;
    const float w = layoutWidth * scale;
    const bool onScreen = x > -0.6f * w && x <= screenWidth + 0.6f * w;
    if (content.ActiveSelf() != onScreen) content.SetActive(onScreen);
}
