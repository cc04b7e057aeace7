#include "engine/ui/rounded_box.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Signed distance from a point to a box of half size `half` with corners rounded by
// `radius`, both centred on the origin: negative inside.
float BoxDistance(float x, float y, float halfWidth, float halfHeight, float radius) {
    // Measured from the centre of the corner's circle. With half sizes 50 and radius 10, the point
    // (50, 0) gives qx 10 and qy -40, so the distance is 10 + 0 - 10 = 0; the box's centre gives 0
    // - 40 - 10 = -50.
    const float qx = std::abs(x) - (halfWidth - radius);
    const float qy = std::abs(y) - (halfHeight - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// t has to stay within 0..1, or the result could leave the range of a byte.
uint8_t Mix(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

Color32 Mix(Color32 a, Color32 b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)}; }

struct Entry {
    RoundedBoxStyle style;
    // Only compared as an address, never followed, so an entry may outlast its renderer.
    const Renderer* renderer;
    std::shared_ptr<const Texture> texture;
};

struct Cache {
    std::list<Entry> entries;  // most recently used first
    // The sum of the entries' ByteSize(); whatever adds or removes an entry must keep it in step.
    size_t bytes = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

constexpr size_t MaxBytes = 48u * 1024 * 1024;

// Draws the box into `pixels`: width x height RGBA8, all transparent to begin with.
void DrawInto(const RoundedBoxStyle& style, int width, int height, uint8_t* pixels) {
    const float halfWidth = float(width) * 0.5f, halfHeight = float(height) * 0.5f;
    const float radius = std::clamp(style.radius, 0.0f, std::min(halfWidth, halfHeight));
    const float line = std::clamp(style.outlineWidth, 0.0f, std::min(halfWidth, halfHeight));
    const float innerRadius = std::max(radius - line, 0.0f);
    // The colour of one pixel from its distances to the outer and the inner edge;
    // transparent pixels are left as the image was made.
    auto shade = [&](int x, float py, Color32 fill, uint8_t* row) {
        const float px = float(x) + 0.5f - halfWidth;
        const float outer = std::clamp(0.5f - BoxDistance(px, py, halfWidth, halfHeight, radius), 0.0f, 1.0f);
        if (outer <= 0) return;
        Color32 color = fill;
        if (line > 0) {
            const float inner = std::clamp(
                0.5f - BoxDistance(px, py, halfWidth - line, halfHeight - line, innerRadius), 0.0f, 1.0f);
            color = Mix(style.outline, fill, inner);
        }
        color.a = uint8_t(std::lround(float(color.a) * outer));
        uint8_t* p = row + size_t(x) * 4;
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
    };
    // Inside both edges by half a pixel or more the pixel is the plain fill. That
    // region is convex, so on each row it is one span: only the pixels before and
    // after it need their distances, which keeps large panels cheap to make.
    auto solid = [&](int x, float py) {
        const float px = float(x) + 0.5f - halfWidth;
        if (BoxDistance(px, py, halfWidth, halfHeight, radius) > -0.5f) return false;
        return line <= 0 || BoxDistance(px, py, halfWidth - line, halfHeight - line, innerRadius) <= -0.5f;
    };
    for (int y = 0; y < height; ++y) {
        const float py = float(y) + 0.5f - halfHeight;
        const Color32 fill = Mix(style.top, style.bottom, height > 1 ? float(y) / float(height - 1) : 0.0f);
        uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        int begin = 0;
        while (begin < width && !solid(begin, py)) shade(begin++, py, fill, row);
        int end = width;
        while (end > begin && !solid(end - 1, py)) shade(--end, py, fill, row);
        for (int x = begin; x < end; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            p[0] = fill.r, p[1] = fill.g, p[2] = fill.b, p[3] = fill.a;
        }
    }
}

int Side(int side) { return std::clamp(side, 0, RoundedBox::MaxSide); }

}  // namespace

Image RoundedBox::Draw(const RoundedBoxStyle& style) {
    const int width = Side(style.width), height = Side(style.height);
    if (width == 0 || height == 0) return Image();
    Image image(width, height);
    DrawInto(style, width, height, image.Pixels().data());
    return image;
}

std::shared_ptr<const Texture> RoundedBox::Get(Renderer& renderer, const RoundedBoxStyle& style) {
    if (style.width <= 0 || style.height <= 0) return nullptr;
    Cache& cache = TheCache();
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if (it->renderer != &renderer || !(it->style == style)) continue;
        if (!it->texture->Alive()) {  // its renderer closed since
            cache.bytes -= it->texture->ByteSize();
            cache.entries.erase(it);
            break;
        }
        cache.entries.splice(cache.entries.begin(), cache.entries, it);
        return cache.entries.front().texture;
    }
    const int width = Side(style.width), height = Side(style.height);
    auto texture = std::make_shared<const Texture>(Texture::Drawn(
        renderer, width, height, [&](std::span<uint8_t> rgba) { DrawInto(style, width, height, rgba.data()); }));
    cache.entries.push_front({style, &renderer, texture});
    cache.bytes += texture->ByteSize();
    while (cache.entries.size() > 1 && cache.bytes > MaxBytes) {
        cache.bytes -= cache.entries.back().texture->ByteSize();
        cache.entries.pop_back();
    }
    return texture;
}

void RoundedBox::Clear() {
    TheCache().entries.clear();
    TheCache().bytes = 0;
}

}  // namespace engine
