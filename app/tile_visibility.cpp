/*
 * Works out a tile's horizontal span from its pivot and toggles its content only when visibility
 * changes.
 */
#include "app/tile_visibility.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

bool IsTileOnScreen(float x, float width, float pivotX, float screenWidth) {
    const float left = x - pivotX * width;
    // Touching an edge is not enough: width 100, pivot 0.5 and x -50 span -100 to 0, which is off
    // screen.
    return left + width > 0.0f && left < screenWidth;
}

void ShowTileContentInView(const engine::Transform& tile, float layoutWidth, float pivotX, engine::GameObject& content) {
    const engine::Canvas* canvas = tile.Object().GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor : 1.0f;
    const float screenWidth = canvas ? canvas->OutputSize().x : 1920.0f;
    const bool onScreen = IsTileOnScreen(tile.Position().x, layoutWidth * scale, pivotX, screenWidth);
    if (content.ActiveSelf() != onScreen) content.SetActive(onScreen);
}
