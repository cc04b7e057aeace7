/*
 * Draws an interface image in one of three ways: a sprite if there is one, else a plain colour
 * fill, else a rounded box texture with outline and shading. DrawUi first cuts the rectangle and
 * the texture coordinates together for a Filled image, so the later branches stretch nothing. The
 * box texture is kept between frames and requested again only when its style changes or it is no
 * longer alive.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The part of `rect` (and of the picture, as texture coordinates with v down) that a
// Filled image shows.
void FilledPart(const UiImage& image, RectF& rect, RectF& uv) {
    // With FillAmount 0.25 on a width of 200, filling from the end moves x by 150, leaves a width
    // of 50 and shows the picture from u 0.75 to 1.
    const float amount = std::clamp(image.FillAmount, 0.0f, 1.0f);
    const bool fromEnd = image.FillOrigin != 0;
    if (image.Fill == FillMethod::Horizontal) {
        if (fromEnd) {
            rect.x += rect.width * (1 - amount);
            uv.x = 1 - amount;
        }
        rect.width *= amount;
        uv.width = amount;
    } else {
        // Rectangles are y up, pictures v down: the bottom of the rectangle is the
        // end of the picture.
        if (fromEnd) {
            rect.y += rect.height * (1 - amount);
        } else {
            // Filling from the bottom with amount 0.25 shows the picture from v 0.75 to 1, its
            // lowest quarter.
            uv.y = 1 - amount;
        }
        rect.height *= amount;
        uv.height = amount;
    }
}

void DrawPicture(const UiDrawContext& context, const Texture& texture, const Quad& quad, Color32 tint, const RectF& uv) {
    if (auto upright = UiDrawContext::UprightRect(quad)) {
        // Shown at (nearly) its own size: put texels on whole pixels, so it stays crisp.
        const float texelsX = float(texture.Width()) * uv.width, texelsY = float(texture.Height()) * uv.height;
        // The texel counts allow for the cut, so a half-filled picture 100 texels wide is compared
        // with 50 pixels.
        if (std::abs(upright->width - texelsX) < 1.0f && std::abs(upright->height - texelsY) < 1.0f)
            *upright = {std::round(upright->x), std::round(upright->y), texelsX, texelsY};
        context.renderer.DrawTexture(texture, *upright, tint, BlendMode::Alpha, uv);
    } else {
        context.renderer.DrawTexture(texture, quad, tint, BlendMode::Alpha, uv);
    }
}

}  // namespace

void UiImage::DrawUi(const UiDrawContext& context) {
    const RectTransform* rectTransform = GetRectTransform();
    if (!rectTransform) return;
    const Color color = DrawColor();
    if (color.a * context.alpha <= 0) return;
    RectF rect = rectTransform->Rect();
    RectF uv{0, 0, 1, 1};
    if (Type == ImageType::Filled) {
        FilledPart(*this, rect, uv);
        // An empty fill leaves nothing to draw.
        if (rect.width <= 0 || rect.height <= 0) return;
    }
    const Transform& transform = GetTransform();

    // A sprite takes precedence: CornerRadius, OutlineWidth and Shade count only without one.
    if (SpriteImage) {
        const Texture* texture = SpriteImage->GetTexture(context.renderer);
        if (!texture) return;
        // Fits the picture inside the rectangle, centred. A square texture in 200 by 100 is drawn
        // 100 wide, moved 50 to the right. The height checks guard the divisions.
        if (PreserveAspect && Type == ImageType::Simple && texture->Height() > 0 && rect.height > 0) {
            const float aspect = float(texture->Width()) / float(texture->Height());
            if (rect.width / rect.height > aspect) {
                const float width = rect.height * aspect;
                rect.x += (rect.width - width) * 0.5f;
                rect.width = width;
            } else {
                const float height = rect.width / aspect;
                rect.y += (rect.height - height) * 0.5f;
                rect.height = height;
            }
        }
        DrawPicture(context, *texture, context.ScreenQuad(transform, rect), context.Final(color), uv);
        return;
    }

    const bool plain = CornerRadius <= 0 && OutlineWidth <= 0 && Shade <= 0;
    if (plain) {
        const Quad quad = context.ScreenQuad(transform, rect);
        if (auto upright = UiDrawContext::UprightRect(quad))
            context.renderer.FillRect(*upright, context.Final(color));
        else
            context.renderer.FillQuad(quad, context.Final(color));
        return;
    }

    // The box is drawn whole at the canvas's pixel size; a filled one shows part of it.
    const RectF whole = rectTransform->Rect();
    RoundedBoxStyle style;
    // Taken from the uncut rectangle, so a changing FillAmount keeps the same box and its corners
    // are not squeezed.
    style.width = int(std::lround(whole.width * context.scale));
    style.height = int(std::lround(whole.height * context.scale));
    style.radius = CornerRadius * context.scale;
    const Color opaque{color.r, color.g, color.b, 1.0f};
    const float shade = 1.0f - std::clamp(Shade, 0.0f, 1.0f);
    style.top = context.Final(opaque);
    // The body is made opaque and its alpha is applied through the fade tint below, so fading does
    // not change the style and the box is reused.
    style.top.a = 255;
    // Shade darkens the bottom colour: 0.25 leaves three quarters of each channel, 0 leaves it as
    // it was.
    style.bottom = {Color::ToByte(color.r * shade), Color::ToByte(color.g * shade), Color::ToByte(color.b * shade), 255};
    style.outline = {Color::ToByte(OutlineColor.r), Color::ToByte(OutlineColor.g), Color::ToByte(OutlineColor.b),
                     Color::ToByte(OutlineColor.a)};
    style.outlineWidth = OutlineWidth * context.scale;
    if (!_box || !(_boxStyle == style) || !_box->Alive()) {
        _boxStyle = style;
        _box = RoundedBox::Get(context.renderer, style);
    }
    if (!_box) return;
    const Color32 fade{255, 255, 255, Color::ToByte(color.a * context.alpha)};
    DrawPicture(context, *_box, context.ScreenQuad(transform, rect), fade, uv);
}

}  // namespace engine
