#pragma once
// The interface's own art: boxes with rounded corners, an outline and a soft
// vertical shade, drawn anti-aliased into textures that are kept while they are used.

#include <cstdint>
#include <memory>

#include "engine/render/color32.h"
#include "engine/render/image.h"

namespace engine {

class Renderer;
class Texture;

/// One look of a box, all in pixels. Equal looks share one texture.
struct RoundedBoxStyle {
    int width = 0;    ///< pixels
    int height = 0;   ///< pixels
    float radius = 0; ///< of the corners
    /// Fill colour at the top and at the bottom (blended between); alpha is kept.
    Color32 top;
    Color32 bottom;          ///< fill colour at the bottom
    Color32 outline;         ///< outline colour
    float outlineWidth = 0;  ///< 0: no outline

    friend bool operator==(const RoundedBoxStyle&, const RoundedBoxStyle&) = default;
};

/// Pictures of rounded boxes, made on first use and kept (least recently used ones
/// go beyond a texture budget).
class RoundedBox {
public:
    /// Boxes larger than this per side are drawn at this size and stretched.
    static constexpr int MaxSide = 2048;

    /// The box drawn into an image: coverage from the distance to the rounded edge, so
    /// edges are smooth at any size.
    static Image Draw(const RoundedBoxStyle& style);
    /// The box's texture on `renderer` (null for an empty size).
    static std::shared_ptr<const Texture> Get(Renderer& renderer, const RoundedBoxStyle& style);
    /// Drops every kept texture (before their renderer closes).
    static void Clear();
};

}  // namespace engine
