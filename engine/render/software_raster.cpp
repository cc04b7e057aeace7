#include "engine/render/software_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/renderer.h"

namespace engine {
namespace {

// a * b / 255, rounded, for a and b in 0..255.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The four blend modes as SDL defines them for straight alpha:
//   None      dst = src
//   Alpha     dstRGB = srcRGB * srcA + dstRGB * (1 - srcA), dstA = srcA + dstA * (1 - srcA)
//   Additive  dstRGB = dstRGB + srcRGB * srcA (saturated), dstA kept
//   Modulate  dstRGB = srcRGB * dstRGB, dstA kept
struct BlendNone {
    static uint32_t Apply(uint32_t, uint32_t s) { return s; }
};

struct BlendAlpha {
    static uint32_t Apply(uint32_t d, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 255) return s;
        if (a == 0) return d;
        const uint32_t ia = 255 - a;
        // Red and blue side by side in one word: each lane stays below 65536.
        uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
        rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        const uint32_t outA = a + Mul255(d >> 24, ia);
        return outA << 24 | rb | g << 8;
    }
};

struct BlendAdditive {
    static uint32_t Apply(uint32_t d, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 0) return d;
        const uint32_t r = std::min(255u, ((d >> 16) & 0xFFu) + Mul255((s >> 16) & 0xFFu, a));
        const uint32_t g = std::min(255u, ((d >> 8) & 0xFFu) + Mul255((s >> 8) & 0xFFu, a));
        const uint32_t b = std::min(255u, (d & 0xFFu) + Mul255(s & 0xFFu, a));
        return (d & 0xFF000000u) | r << 16 | g << 8 | b;
    }
};

struct BlendModulate {
    static uint32_t Apply(uint32_t d, uint32_t s) {
        const uint32_t r = Mul255((s >> 16) & 0xFFu, (d >> 16) & 0xFFu);
        const uint32_t g = Mul255((s >> 8) & 0xFFu, (d >> 8) & 0xFFu);
        const uint32_t b = Mul255(s & 0xFFu, d & 0xFFu);
        return (d & 0xFF000000u) | r << 16 | g << 8 | b;
    }
};

// Calls `body` with the blend type of `mode`, so that loops are compiled per mode.
template <class F>
void WithBlend(BlendMode mode, F&& body) {
    switch (mode) {
        case BlendMode::None: body(BlendNone{}); return;
        case BlendMode::Alpha: body(BlendAlpha{}); return;
        case BlendMode::Additive: body(BlendAdditive{}); return;
        case BlendMode::Modulate: body(BlendModulate{}); return;
    }
}

// A texel times a tint. Kinds: none (white), alpha only (fades), any colour.
enum class TintKind { None, AlphaOnly, Full };

TintKind KindOf(Color32 tint) {
    if (tint.r == 255 && tint.g == 255 && tint.b == 255) return tint.a == 255 ? TintKind::None : TintKind::AlphaOnly;
    return TintKind::Full;
}

template <TintKind K>
inline uint32_t Tinted(uint32_t s, Color32 tint) {
    if constexpr (K == TintKind::None) {
        return s;
    } else if constexpr (K == TintKind::AlphaOnly) {
        return (s & 0xFFFFFFu) | Mul255(s >> 24, tint.a) << 24;
    } else {
        return Mul255(s >> 24, tint.a) << 24 | Mul255((s >> 16) & 0xFFu, tint.r) << 16 |
               Mul255((s >> 8) & 0xFFu, tint.g) << 8 | Mul255(s & 0xFFu, tint.b);
    }
}

template <class F>
void WithTint(TintKind kind, F&& body) {
    switch (kind) {
        case TintKind::None: body(std::integral_constant<TintKind, TintKind::None>{}); return;
        case TintKind::AlphaOnly: body(std::integral_constant<TintKind, TintKind::AlphaOnly>{}); return;
        case TintKind::Full: body(std::integral_constant<TintKind, TintKind::Full>{}); return;
    }
}

#if defined(__SSE2__)
// Four pixels at once, in 16-bit lanes: (x + 128) * 257 >> 16 is x / 255 rounded,
// exactly as Mul255.
inline __m128i Div255(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

inline __m128i BroadcastAlpha(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Source over destination for four straight-alpha pixels (the Alpha formula).
inline __m128i Over4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // With the source's alpha lane at 255, the alpha lane works out to a + da * (1 - a).
    const __m128i sOne = _mm_or_si128(s, _mm_set1_epi32(int(0xFF000000u)));
    __m128i aLo = BroadcastAlpha(_mm_unpacklo_epi8(s, zero));
    __m128i aHi = BroadcastAlpha(_mm_unpackhi_epi8(s, zero));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sOne, zero), aLo),
                               _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLo)));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sOne, zero), aHi),
                               _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHi)));
    return _mm_packus_epi16(Div255(lo), Div255(hi));
}

// One colour over many destination pixels: the source's share of every pixel is the
// same, so it is worked out once (in 16-bit lanes, its alpha lane as 255 x a, which
// makes the alpha come out as a + da x (1 - a), as Over4 does).
struct ConstantOver {
    __m128i share;    // s x a + 128 per lane
    __m128i inverse;  // 255 - a per lane

    explicit ConstantOver(uint32_t s) {
        const uint32_t a = s >> 24;
        const __m128i wide = _mm_unpacklo_epi8(_mm_set1_epi32(int(s | 0xFF000000u)), _mm_setzero_si128());
        share = _mm_add_epi16(_mm_mullo_epi16(wide, _mm_set1_epi16(short(a))), _mm_set1_epi16(128));
        inverse = _mm_set1_epi16(short(255 - a));
    }
    __m128i Over(__m128i d) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k = _mm_set1_epi16(257);
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), share);
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), share);
        return _mm_packus_epi16(_mm_mulhi_epu16(lo, k), _mm_mulhi_epu16(hi, k));
    }
};

// Four pixels times a tint given as 16-bit lanes (b, g, r, a, b, g, r, a).
inline __m128i Tint4(__m128i s, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint));
    __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint));
    return _mm_packus_epi16(lo, hi);
}
#endif

// One colour for every pixel (flat fills).
struct ConstantRun {
    uint32_t pixel;
    uint32_t operator()() const { return pixel; }
#if defined(__SSE2__)
    __m128i Load4() const { return _mm_set1_epi32(int(pixel)); }
#endif
};

// Blends `count` source pixels onto `out`, pixel i being `fetch()` at its i-th call.
// Alpha blending takes four at a time: four clear ones leave the destination alone,
// four opaque ones are stored, anything else is blended in 16-bit lanes.
template <class B, TintKind K, class Fetch>
inline void BlendSpan(uint32_t* out, int count, Color32 tint, Fetch&& fetch) {
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<B, BlendAlpha> && K == TintKind::None &&
                  std::is_same_v<std::decay_t<Fetch>, ConstantRun>) {
        const uint32_t s = fetch.pixel;
        if ((s >> 24) == 0) return;
        if ((s >> 24) == 255) {
            std::fill(out, out + count, s);
            return;
        }
        const ConstantOver over(s);
        for (; i + 4 <= count; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(out + i);
            _mm_storeu_si128(at, over.Over(_mm_loadu_si128(at)));
        }
    } else if constexpr (std::is_same_v<B, BlendAlpha>) {
        const __m128i tintLanes = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        for (; i + 4 <= count; i += 4) {
            __m128i s;
            if constexpr (requires { fetch.Load4(); }) {
                s = fetch.Load4();
            } else {
                const uint32_t s0 = fetch(), s1 = fetch(), s2 = fetch(), s3 = fetch();
                s = _mm_set_epi32(int(s3), int(s2), int(s1), int(s0));
            }
            if constexpr (K != TintKind::None) s = Tint4(s, tintLanes);
            const __m128i alpha = _mm_and_si128(s, alphaMask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;
            __m128i* at = reinterpret_cast<__m128i*>(out + i);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
                _mm_storeu_si128(at, s);
                continue;
            }
            _mm_storeu_si128(at, Over4(_mm_loadu_si128(at), s));
        }
    }
    if constexpr (std::is_same_v<B, BlendNone> && K == TintKind::None && requires { fetch.Load4(); }) {
        for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), fetch.Load4());
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = Tinted<K>(fetch(), tint);
        if constexpr (std::is_same_v<B, BlendAlpha> || std::is_same_v<B, BlendAdditive>)
            if ((s >> 24) == 0) continue;
        out[i] = B::Apply(out[i], s);
    }
}

// Texels read one after another along a row.
struct TexelRun {
    const uint32_t* next;
    uint32_t operator()() { return *next++; }
#if defined(__SSE2__)
    __m128i Load4() {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
        next += 4;
        return four;
    }
#endif
};

#if defined(__SSE2__)
// Colours interpolated along a row, four pixels at a time: each channel in 16.16 fixed
// point in its own 32-bit lane (blue, green, red, alpha, as the pixel's bytes lie), so
// that one add steps all four and saturating packs do the clamping to 0..255. The
// results equal the 64-bit scalar stepping as long as every value stays within
// +-2^15 (GradientRun::Fits).
struct GradientRun {
    __m128i value;  // this pixel's channels
    __m128i step;   // per pixel
    __m128i step4;  // per four pixels

    GradientRun(const int64_t ch[4], const int64_t dch[4])
        : value(_mm_set_epi32(int32_t(ch[3]), int32_t(ch[0]), int32_t(ch[1]), int32_t(ch[2]))),
          step(_mm_set_epi32(int32_t(dch[3]), int32_t(dch[0]), int32_t(dch[1]), int32_t(dch[2]))),
          step4(_mm_slli_epi32(step, 2)) {}

    /// Whether `n` pixels starting at `ch` and stepping by `dch` stay within 32-bit lanes.
    static bool Fits(const int64_t ch[4], const int64_t dch[4], int n) {
        constexpr int64_t limit = int64_t(1) << 30;
        for (int k = 0; k < 4; ++k) {
            const int64_t last = ch[k] + dch[k] * int64_t(n + 3);
            if (ch[k] <= -limit || ch[k] >= limit || last <= -limit || last >= limit) return false;
        }
        return true;
    }

    static uint32_t Pack(__m128i channels) {
        const __m128i words = _mm_packs_epi32(_mm_srai_epi32(channels, 16), _mm_setzero_si128());
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
    uint32_t operator()() {
        const uint32_t pixel = Pack(value);
        value = _mm_add_epi32(value, step);
        return pixel;
    }
    __m128i Load4() {
        const __m128i p0 = _mm_srai_epi32(value, 16);
        const __m128i p1 = _mm_srai_epi32(_mm_add_epi32(value, step), 16);
        const __m128i p2 = _mm_srai_epi32(_mm_add_epi32(value, _mm_add_epi32(step, step)), 16);
        const __m128i p3 = _mm_srai_epi32(_mm_sub_epi32(_mm_add_epi32(value, step4), step), 16);
        value = _mm_add_epi32(value, step4);
        return _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
    }
};
#endif

// First pixel whose centre is at or right of `edge`: pixels [Cover(a), Cover(b))
// have their centres in [a, b). Far-off or invalid coordinates are pinned well
// outside any buffer first.
inline int Cover(float edge) {
    float e = edge - 0.5f;
    if (!(e > -1.0e9f)) e = -1.0e9f;
    if (!(e < 1.0e9f)) e = 1.0e9f;
    const int cut = int(e);  // toward zero; no library call
    return cut + (float(cut) < e ? 1 : 0);
}

// An edge of a polygon, ends in one fixed order (top first, then left), so that two
// polygons sharing an edge compute the very same x on every row and no pixel along
// it is drawn twice or missed.
struct Edge {
    float top = 0, bottom = 0;  // rows with centres in [top, bottom) cross it
    float x = 0, slope = 0;     // x at `top`, and its change per unit of y

    Edge(glm::vec2 a, glm::vec2 b) {
        if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
        top = a.y;
        bottom = b.y;
        x = a.x;
        slope = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0f;
    }
    Edge() = default;
    bool Crosses(float y) const { return top <= y && y < bottom; }
    float At(float y) const { return x + (y - top) * slope; }
};

// A value interpolated linearly over a triangle: value(x, y) = c + dx * x + dy * y.
inline uint8_t Channel(Color32 color, int k) { return k == 0 ? color.r : k == 1 ? color.g : k == 2 ? color.b : color.a; }

struct Plane {
    float dx = 0, dy = 0, c = 0;
    float At(float x, float y) const { return c + dx * x + dy * y; }
};

Plane PlaneThrough(const glm::vec2 p[3], const float f[3], float area) {
    Plane plane;
    plane.dx = ((f[1] - f[0]) * (p[2].y - p[0].y) - (f[2] - f[0]) * (p[1].y - p[0].y)) / area;
    plane.dy = ((f[2] - f[0]) * (p[1].x - p[0].x) - (f[1] - f[0]) * (p[2].x - p[0].x)) / area;
    plane.c = f[0] - plane.dx * p[0].x - plane.dy * p[0].y;
    return plane;
}

// 16.16 fixed point in 64 bits, so that steep planes stepped along long rows cannot overflow.
inline int64_t ToFixed(float v) {
    double fixed = double(v) * 65536.0;
    if (!(fixed > -1.0e12)) fixed = -1.0e12;
    if (!(fixed < 1.0e12)) fixed = 1.0e12;
    return int64_t(fixed >= 0 ? fixed + 0.5 : fixed - 0.5);
}

inline uint8_t FixedChannel(int64_t value) { return uint8_t(std::clamp<int64_t>(value >> 16, 0, 255)); }

inline Color32 FixedColor(const int64_t ch[4]) {
    return Color32{FixedChannel(ch[0]), FixedChannel(ch[1]), FixedChannel(ch[2]), FixedChannel(ch[3])};
}

// Colours that change from row to row but not along a row: a shape's shade from top to
// bottom, the usual gradient (corners' colours are whole levels, so the plane through
// them tilts by a hair along x). When no channel drifts by a quarter of a level over the
// `n` pixels, the row takes the colour of its middle, at most one level off the stepped
// one, and fills as a flat span does, with no colour stepped per pixel.
inline bool AlongRowsOnly(int64_t ch[4], const int64_t dch[4], int n) {
    for (int k = 0; k < 4; ++k)
        if (std::abs(dch[k]) * int64_t(n) >= (int64_t(1) << 14)) return false;
    for (int k = 0; k < 4; ++k) ch[k] += dch[k] * int64_t(n / 2);
    return true;
}

}  // namespace

namespace {

// Corners that turn the same way at every corner and go round once (their sides go
// up, then down, each once): a convex polygon with no three in a row, whose fan from
// any corner covers exactly the polygon.
bool IsConvexLoop(std::span<const Vertex> corners) {
    const size_t n = corners.size();
    int sign = 0, reversals = 0;
    float lastDy = 0;
    for (size_t i = 0; i < n + 1; ++i) {
        const glm::vec2 a = corners[i % n].position, b = corners[(i + 1) % n].position;
        const glm::vec2 c = corners[(i + 2) % n].position;
        const glm::vec2 u = b - a, v = c - b;
        if (i < n) {
            const float cross = u.x * v.y - u.y * v.x;
            if (!(std::abs(cross) > 1e-6f)) return false;
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        if (u.y != 0) {
            if (lastDy != 0 && (u.y > 0) != (lastDy > 0)) ++reversals;
            lastDy = u.y;
        }
    }
    return reversals <= 2;
}

}  // namespace

void PixelBuffer::Resize(int newWidth, int newHeight) {
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    pixels.resize(size_t(width) * size_t(height));
    visibleFrom.clear();
    visibleTo.clear();
}

void PixelBuffer::FindVisibleTexels() {
    visibleFrom.assign(size_t(height), 0);
    visibleTo.assign(size_t(height), 0);
    opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
        int from = 0, to = width;
        while (from < width && (row[from] >> 24) == 0) ++from;
        while (to > from && (row[to - 1] >> 24) == 0) --to;
        visibleFrom[size_t(y)] = from;
        visibleTo[size_t(y)] = to;
        for (int x = 0; x < width && opaque; ++x) opaque = (row[x] >> 24) == 255;
    }
}

SoftwareRaster::SoftwareRaster(PixelView target, PixelClip clip) : _target(target) {
    _clip.x0 = std::max(clip.x0, 0);
    _clip.y0 = std::max(clip.y0, 0);
    _clip.x1 = std::min(clip.x1, target.width);
    _clip.y1 = std::min(clip.y1, target.height);
    if (!target.pixels) _clip = {};
}

void SoftwareRaster::Clear(Color32 color) {
    if (_clip.Empty()) return;
    const uint32_t value = PackArgb(color);
    for (int y = _clip.y0; y < _clip.y1; ++y) std::fill(Row(y) + _clip.x0, Row(y) + _clip.x1, value);
}

void SoftwareRaster::FillRect(const RectF& rect, Color32 color, BlendMode blend) {
    const int x0 = std::max(Cover(rect.x), _clip.x0), x1 = std::min(Cover(rect.x + rect.width), _clip.x1);
    const int y0 = std::max(Cover(rect.y), _clip.y0), y1 = std::min(Cover(rect.y + rect.height), _clip.y1);
    if (x0 >= x1 || y0 >= y1) return;
    if (blend == BlendMode::Alpha && color.a == 0) return;
    if (blend == BlendMode::Alpha && color.a == 255) blend = BlendMode::None;
    const uint32_t s = PackArgb(color);
    if (blend == BlendMode::None) {
        for (int y = y0; y < y1; ++y) std::fill(Row(y) + x0, Row(y) + x1, s);
        return;
    }
    if (blend == BlendMode::Alpha) {
        // The source's share of each pixel is the same everywhere: work it out once.
        const uint32_t a = color.a, ia = 255 - a;
        const uint32_t srcRb = (s & 0xFF00FFu) * a + 0x800080u;
        const uint32_t srcG = ((s >> 8) & 0xFFu) * a + 0x80u;
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = Row(y);
            int x = x0;
#if defined(__SSE2__)
            const ConstantOver over(s);
            for (; x + 4 <= x1; x += 4) {
                __m128i* at = reinterpret_cast<__m128i*>(row + x);
                _mm_storeu_si128(at, over.Over(_mm_loadu_si128(at)));
            }
#endif
            for (; x < x1; ++x) {
                const uint32_t d = row[x];
                uint32_t rb = srcRb + (d & 0xFF00FFu) * ia;
                rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
                uint32_t g = srcG + ((d >> 8) & 0xFFu) * ia;
                g = ((g + (g >> 8)) >> 8) & 0xFFu;
                row[x] = (a + Mul255(d >> 24, ia)) << 24 | rb | g << 8;
            }
        }
        return;
    }
    WithBlend(blend, [&](auto mode) {
        using B = decltype(mode);
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = Row(y);
            for (int x = x0; x < x1; ++x) row[x] = B::Apply(row[x], s);
        }
    });
}

namespace {

// The texel a stretch of a texture row repeats when every texel from column `a` to `b`
// (either order) is the same, else null. Only short stretches are looked at: a few
// texels stretched over a whole side of the screen (a gradient strip, a bar) then fill
// as one colour instead of being fetched pixel by pixel.
const uint32_t* OneTexel(const uint32_t* row, int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    if (b - a >= 8) return nullptr;
    for (int32_t x = a + 1; x <= b; ++x)
        if (row[x] != row[a]) return nullptr;
    return row + a;
}

}  // namespace

void SoftwareRaster::CopyRect(const PixelBuffer& source, const RectF& texels, const RectF& dest, bool mirrorX,
                              bool mirrorY, Color32 tint, BlendMode blend) {
    if (source.width <= 0 || source.height <= 0 || !(dest.width > 0) || !(dest.height > 0)) return;
    if (!(texels.width > 0) || !(texels.height > 0)) return;
    const int x0 = std::max(Cover(dest.x), _clip.x0), x1 = std::min(Cover(dest.x + dest.width), _clip.x1);
    const int y0 = std::max(Cover(dest.y), _clip.y0), y1 = std::min(Cover(dest.y + dest.height), _clip.y1);
    if (x0 >= x1 || y0 >= y1) return;
    if (blend == BlendMode::Alpha && tint.a == 0) return;

    // Texel columns and rows that may be read: the part asked for, within the texture.
    // v rounded down, within [low, high] (no library call: this runs for every
    // column and row of every sprite).
    auto texel = [](double v, int low, int high) {
        if (!(v > double(low))) return low;
        if (!(v < double(high))) return high;
        return int(v);  // positive here, so cutting is rounding down
    };
    const int minU = texel(std::floor(texels.x), 0, source.width - 1);
    const int maxU = texel(std::ceil(double(texels.x) + texels.width) - 1, minU, source.width - 1);
    const int minV = texel(std::floor(texels.y), 0, source.height - 1);
    const int maxV = texel(std::ceil(double(texels.y) + texels.height) - 1, minV, source.height - 1);

    // Nearest texel of each destination column, sampled at pixel centres; worked out
    // once for all rows.
    static thread_local std::vector<int32_t> columns;
    columns.resize(size_t(x1 - x0));
    const double scaleX = double(texels.width) / double(dest.width);
    for (int x = x0; x < x1; ++x) {
        const double along = (double(x) + 0.5 - double(dest.x)) * scaleX;
        const double u = mirrorX ? double(texels.x) + double(texels.width) - along : double(texels.x) + along;
        columns[size_t(x - x0)] = texel(u, minU, maxU);
    }
    const double scaleY = double(texels.height) / double(dest.height);
    // Texels one for one (text, boxes at their own size): read straight along the row.
    const bool contiguous = columns.back() - columns.front() == x1 - x0 - 1 &&
                            std::adjacent_find(columns.begin(), columns.end(),
                                               [](int32_t a, int32_t b) { return b != a + 1; }) == columns.end();

    // Opaque texels drawn untinted over anything are a plain copy.
    const TintKind kind = KindOf(tint);
    if (blend == BlendMode::Alpha && source.opaque && kind == TintKind::None) blend = BlendMode::None;
    const bool skipClear = (blend == BlendMode::Alpha || blend == BlendMode::Additive) &&
                           source.visibleFrom.size() == size_t(source.height) &&
                           source.visibleTo.size() == size_t(source.height);

    // A texture stretched taller than its texels (the vignette's side strips) reads each
    // texel row for many pixel rows: the row is gathered through the columns once and
    // then read straight along, four texels at a time.
    static thread_local std::vector<uint32_t> gathered;
    const bool gather = !contiguous && scaleY < 1.0;
    int gatheredRow = -1;
    if (gather) gathered.resize(columns.size());

    WithBlend(blend, [&](auto mode) {
        using B = decltype(mode);
        WithTint(kind, [&](auto tintKind) {
            constexpr TintKind K = decltype(tintKind)::value;
            for (int y = y0; y < y1; ++y) {
                const double along = (double(y) + 0.5 - double(dest.y)) * scaleY;
                const double v = mirrorY ? double(texels.y) + double(texels.height) - along : double(texels.y) + along;
                const int row = texel(v, minV, maxV);
                const uint32_t* src = source.pixels.data() + size_t(row) * size_t(source.width);
                // Clear texels change nothing here: only the columns that read the
                // row's visible stretch are drawn.
                int first = 0, last = x1 - x0;
                if (skipClear) {
                    const int32_t low = source.visibleFrom[size_t(row)], high = source.visibleTo[size_t(row)];
                    if (low >= high) continue;
                    if (low <= std::min(columns.front(), columns.back()) &&
                        high > std::max(columns.front(), columns.back())) {
                        // every column read is within the visible stretch
                    } else if (!mirrorX) {
                        first = int(std::lower_bound(columns.begin(), columns.end(), low) - columns.begin());
                        last = int(std::lower_bound(columns.begin(), columns.end(), high) - columns.begin());
                    } else {
                        // Columns run down from the right: the first that reads below
                        // `high`, and the first that reads below `low`.
                        auto descending = [](int32_t a, int32_t b) { return a > b; };
                        first = int(std::lower_bound(columns.begin(), columns.end(), high - 1, descending) -
                                    columns.begin());
                        last = int(std::lower_bound(columns.begin(), columns.end(), low - 1, descending) -
                                   columns.begin());
                    }
                    if (first >= last) continue;
                }
                uint32_t* out = Row(y) + x0 + first;
                if (contiguous) {
                    BlendSpan<B, K>(out, last - first, tint, TexelRun{src + columns[size_t(first)]});
                } else if (const uint32_t* same = OneTexel(src, columns[size_t(first)], columns[size_t(last - 1)])) {
                    BlendSpan<B, K>(out, last - first, tint, ConstantRun{*same});
                } else if (gather) {
                    if (row != gatheredRow) {
                        for (size_t i = 0; i < columns.size(); ++i) gathered[i] = src[columns[i]];
                        gatheredRow = row;
                    }
                    BlendSpan<B, K>(out, last - first, tint, TexelRun{gathered.data() + first});
                } else {
                    const int32_t* column = columns.data() + first;
                    BlendSpan<B, K>(out, last - first, tint, [&] { return src[*column++]; });
                }
            }
        });
    });
}

void SoftwareRaster::DrawTriangles(const PixelBuffer* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
    if (_clip.Empty()) return;
    if (texture && (texture->width <= 0 || texture->height <= 0)) return;
    if (indices.empty()) {
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) Polygon(texture, &vertices[i], 3, blend);
        return;
    }
    static thread_local std::vector<Vertex> fan;
    for (size_t i = 0; i + 2 < indices.size();) {
        // Triangles (a, b, c), (a, c, d), ... are a fan; one over a convex polygon is
        // drawn as that polygon, so a shape baked into a mesh fills as the shape does.
        size_t end = i + 3;
        if (!texture)
            while (end + 2 < indices.size() && indices[end] == indices[i] && indices[end + 1] == indices[end - 1])
                end += 3;
        if (end > i + 3) {
            fan.clear();
            fan.push_back(vertices[size_t(indices[i])]);
            fan.push_back(vertices[size_t(indices[i + 1])]);
            for (size_t t = i; t < end; t += 3) fan.push_back(vertices[size_t(indices[t + 2])]);
            if (IsConvexLoop(fan) && Convex(fan, false, blend)) {
                i = end;
                continue;
            }
        }
        for (; i < end; i += 3) {
            const Vertex corners[3] = {vertices[size_t(indices[i])], vertices[size_t(indices[i + 1])],
                                       vertices[size_t(indices[i + 2])]};
            Polygon(texture, corners, 3, blend);
        }
    }
}

void SoftwareRaster::DrawParallelogram(const PixelBuffer* texture, std::span<const Vertex, 4> corners,
                                       BlendMode blend) {
    if (_clip.Empty()) return;
    if (texture && (texture->width <= 0 || texture->height <= 0)) return;
    Polygon(texture, corners.data(), 4, blend);
}

void SoftwareRaster::DrawPolygon(std::span<const Vertex> corners, BlendMode blend) {
    if (_clip.Empty() || corners.size() < 3) return;
    bool flat = true;
    for (const Vertex& v : corners) flat = flat && v.color == corners[0].color;
    if (corners.size() > 3 && IsConvexLoop(corners) && Convex(corners, flat, blend)) {
        return;
    } else if (corners.size() == 3) {
        Polygon(nullptr, corners.data(), 3, blend);
    } else {
        for (size_t i = 1; i + 1 < corners.size(); ++i) {
            const Vertex fan[3] = {corners[0], corners[i], corners[i + 1]};
            Polygon(nullptr, fan, 3, blend);
        }
    }
}

// A convex polygon in one pass: each edge marks, on the rows whose centres it crosses,
// where it stands; a row's span runs from the leftmost to the rightmost mark. The marks
// come from the same Edge as the fan's triangles use, so the pixels are the fan's
// exactly. Colours are flat, or an affine function of position (a shape's gradient),
// which the planes through three well-spread corners give everywhere; corners whose
// colours do not lie on those planes are left to the fan (false, nothing drawn).
bool SoftwareRaster::Convex(std::span<const Vertex> corners, bool flat, BlendMode blend) {
    const int count = int(corners.size());
    float top = 0, bottom = 0, area = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p = corners[size_t(i)].position, q = corners[size_t((i + 1) % count)].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
        top = i == 0 ? p.y : std::min(top, p.y);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
        area += p.x * q.y - q.x * p.y;
    }
    if (!(std::abs(area) >= 1e-6f)) return true;
    const Color32 color = corners[0].color;
    Plane channel[4];  // red, green, blue, alpha in 0..255
    if (!flat) {
        const Vertex* picked[3] = {&corners[0], &corners[size_t(count / 3)], &corners[size_t(2 * count / 3)]};
        const glm::vec2 p[3] = {picked[0]->position, picked[1]->position, picked[2]->position};
        const float spread = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (!(std::abs(spread) >= 1e-3f)) return false;
        bool opaque = true;
        for (int k = 0; k < 4; ++k) {
            const float f[3] = {float(Channel(picked[0]->color, k)), float(Channel(picked[1]->color, k)),
                                float(Channel(picked[2]->color, k))};
            channel[k] = PlaneThrough(p, f, spread);
            for (const Vertex& v : corners)
                if (std::abs(channel[k].At(v.position.x, v.position.y) - float(Channel(v.color, k))) > 1.5f)
                    return false;
        }
        for (const Vertex& v : corners) opaque = opaque && v.color.a == 255;
        if (blend == BlendMode::Alpha && opaque) blend = BlendMode::None;
    } else {
        if (blend == BlendMode::Alpha && color.a == 0) return true;
        if (blend == BlendMode::Alpha && color.a == 255) blend = BlendMode::None;
    }
    const int rowBegin = std::max(Cover(top), _clip.y0);
    const int rowEnd = std::min(Cover(bottom), _clip.y1);
    if (rowBegin >= rowEnd) return true;

    static thread_local std::vector<float> lefts, rights;
    const size_t rows = size_t(rowEnd - rowBegin);
    lefts.assign(rows, std::numeric_limits<float>::infinity());
    rights.assign(rows, -std::numeric_limits<float>::infinity());
    for (int i = 0; i < count; ++i) {
        const Edge edge(corners[size_t(i)].position, corners[size_t((i + 1) % count)].position);
        if (!(edge.bottom > edge.top)) continue;
        // One row of slack either way, then the exact test the triangles make.
        const int from = std::max(Cover(edge.top) - 1, rowBegin);
        const int to = std::min(Cover(edge.bottom) + 1, rowEnd);
        for (int y = from; y < to; ++y) {
            const float yc = float(y) + 0.5f;
            if (!edge.Crosses(yc)) continue;
            const float x = edge.At(yc);
            float& left = lefts[size_t(y - rowBegin)];
            float& right = rights[size_t(y - rowBegin)];
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    int64_t dch[4] = {0, 0, 0, 0};
    if (!flat)
        for (int k = 0; k < 4; ++k) dch[k] = ToFixed(channel[k].dx);
    const ConstantRun run{PackArgb(color)};
    WithBlend(blend, [&](auto mode) {
        using B = decltype(mode);
        for (int y = rowBegin; y < rowEnd; ++y) {
            const float left = lefts[size_t(y - rowBegin)], right = rights[size_t(y - rowBegin)];
            if (!(left <= right)) continue;
            const int x0 = std::max(Cover(left), _clip.x0);
            const int x1 = std::min(Cover(right), _clip.x1);
            if (x0 >= x1) continue;
            uint32_t* out = Row(y) + x0;
            const int n = x1 - x0;
            if (flat) {
                BlendSpan<B, TintKind::None>(out, n, color, run);
                continue;
            }
            const float xc = float(x0) + 0.5f, yc = float(y) + 0.5f;
            int64_t ch[4];
            for (int k = 0; k < 4; ++k) ch[k] = ToFixed(channel[k].At(xc, yc) + 0.5f);  // rounded, not cut
            if (AlongRowsOnly(ch, dch, n)) {
                const Color32 here = FixedColor(ch);
                BlendSpan<B, TintKind::None>(out, n, here, ConstantRun{PackArgb(here)});
                continue;
            }
#if defined(__SSE2__)
            if (GradientRun::Fits(ch, dch, n)) {
                BlendSpan<B, TintKind::None>(out, n, color, GradientRun(ch, dch));
                continue;
            }
#endif
            BlendSpan<B, TintKind::None>(out, n, color, [&] {
                const Color32 here{FixedChannel(ch[0]), FixedChannel(ch[1]), FixedChannel(ch[2]), FixedChannel(ch[3])};
                for (int k = 0; k < 4; ++k) ch[k] += dch[k];
                return PackArgb(here);
            });
        }
    });
    return true;
}

// Rows of a convex polygon of 3 or 4 corners whose colours and texture coordinates
// are an affine function of position (true of any triangle and of a parallelogram
// mapped from a rectangle): the planes through the first three corners hold for all.
void SoftwareRaster::Polygon(const PixelBuffer* texture, const Vertex* corners, int count, BlendMode blend) {
    glm::vec2 p[4];
    float top = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        p[i] = corners[i].position;
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
        top = i == 0 ? p[i].y : std::min(top, p[i].y);
        bottom = i == 0 ? p[i].y : std::max(bottom, p[i].y);
    }
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (!(std::abs(area) >= 1e-6f)) return;
    const int rowBegin = std::max(Cover(top), _clip.y0);
    const int rowEnd = std::min(Cover(bottom), _clip.y1);
    if (rowBegin >= rowEnd) return;

    Edge edges[4];
    for (int i = 0; i < count; ++i) edges[i] = Edge(p[i], p[(i + 1) % count]);

    const Color32 tint = corners[0].color;
    bool flat = true;
    for (int i = 1; i < count; ++i) flat = flat && corners[i].color == tint;
    Plane channel[4];  // red, green, blue, alpha in 0..255
    if (!flat) {
        for (int k = 0; k < 4; ++k) {
            const float f[3] = {float(Channel(corners[0].color, k)), float(Channel(corners[1].color, k)),
                                float(Channel(corners[2].color, k))};
            channel[k] = PlaneThrough(p, f, area);
        }
    }
    Plane planeU, planeV;  // in texels
    if (texture) {
        const float w = float(texture->width), h = float(texture->height);
        const float fu[3] = {corners[0].uv.x * w, corners[1].uv.x * w, corners[2].uv.x * w};
        const float fv[3] = {corners[0].uv.y * h, corners[1].uv.y * h, corners[2].uv.y * h};
        planeU = PlaneThrough(p, fu, area);
        planeV = PlaneThrough(p, fv, area);
    }

    if (flat && blend == BlendMode::Alpha && tint.a == 0) return;
    if (!texture && flat && blend == BlendMode::Alpha && tint.a == 255) blend = BlendMode::None;
    // Colours that vary but are opaque at every corner are opaque everywhere between.
    if (!texture && !flat && blend == BlendMode::Alpha) {
        bool opaque = true;
        for (int i = 0; i < count; ++i) opaque = opaque && corners[i].color.a == 255;
        if (opaque) blend = BlendMode::None;
    }
    // A varying colour is worked into each texel by the fetch; the span adds no tint then.
    const TintKind kind = flat && texture ? KindOf(tint) : TintKind::None;
    const int64_t maxU = texture ? int64_t(texture->width) << 16 : 0;
    const int64_t maxV = texture ? int64_t(texture->height) << 16 : 0;
    // Steps along a row are the same on every row.
    const int64_t du = texture ? ToFixed(planeU.dx) : 0, dv = texture ? ToFixed(planeV.dx) : 0;
    int64_t dch[4] = {0, 0, 0, 0};
    if (!flat)
        for (int k = 0; k < 4; ++k) dch[k] = ToFixed(channel[k].dx);

    WithBlend(blend, [&](auto mode) {
        using B = decltype(mode);
        WithTint(kind, [&](auto tintKind) {
            constexpr TintKind K = decltype(tintKind)::value;
            for (int y = rowBegin; y < rowEnd; ++y) {
                // The row's span: where the edges that straddle its centre cross it.
                const float yc = float(y) + 0.5f;
                float left = 0, right = 0;
                bool any = false;
                for (int i = 0; i < count; ++i) {
                    if (!edges[i].Crosses(yc)) continue;
                    const float x = edges[i].At(yc);
                    left = any ? std::min(left, x) : x;
                    right = any ? std::max(right, x) : x;
                    any = true;
                }
                if (!any) continue;
                const int x0 = std::max(Cover(left), _clip.x0);
                const int x1 = std::min(Cover(right), _clip.x1);
                if (x0 >= x1) continue;
                uint32_t* out = Row(y) + x0;
                const int n = x1 - x0;
                const float xc = float(x0) + 0.5f;

                if (!texture && flat) {
                    BlendSpan<B, TintKind::None>(out, n, tint, ConstantRun{PackArgb(tint)});
                    continue;
                }
                // Texture coordinates in 16.16 fixed point, stepped along the row. The
                // map is affine, so when both ends are inside the texture every texel
                // between is too and needs no clamping.
                int64_t u = 0, v = 0;
                bool inside = true;
                if (texture) {
                    u = ToFixed(planeU.At(xc, yc));
                    v = ToFixed(planeV.At(xc, yc));
                    const int64_t lastU = u + du * (n - 1), lastV = v + dv * (n - 1);
                    inside = std::min(u, lastU) >= 0 && std::max(u, lastU) < maxU && std::min(v, lastV) >= 0 &&
                             std::max(v, lastV) < maxV;
                }
                const uint32_t* texels = texture ? texture->pixels.data() : nullptr;
                const size_t texWidth = texture ? size_t(texture->width) : 0;
                auto clamped = [&] {
                    const int64_t tu = std::clamp<int64_t>(u >> 16, 0, (maxU >> 16) - 1);
                    const int64_t tv = std::clamp<int64_t>(v >> 16, 0, (maxV >> 16) - 1);
                    u += du;
                    v += dv;
                    return texels[size_t(tv) * texWidth + size_t(tu)];
                };
                if (flat) {
                    if (inside) {
                        // Fits in 32 bits: coordinates are below Image::MaxSide texels.
                        int32_t u32 = int32_t(u), v32 = int32_t(v);
                        const int32_t du32 = int32_t(du), dv32 = int32_t(dv);
                        BlendSpan<B, K>(out, n, tint, [&] {
                            const uint32_t s = texels[size_t(v32 >> 16) * texWidth + size_t(u32 >> 16)];
                            u32 += du32;
                            v32 += dv32;
                            return s;
                        });
                    } else {
                        BlendSpan<B, K>(out, n, tint, clamped);
                    }
                    continue;
                }
                int64_t ch[4];
                for (int k = 0; k < 4; ++k) ch[k] = ToFixed(channel[k].At(xc, yc) + 0.5f);  // rounded, not cut
                if (!texture && AlongRowsOnly(ch, dch, n)) {
                    const Color32 here = FixedColor(ch);
                    BlendSpan<B, TintKind::None>(out, n, here, ConstantRun{PackArgb(here)});
                    continue;
                }
#if defined(__SSE2__)
                if (!texture && GradientRun::Fits(ch, dch, n)) {
                    BlendSpan<B, TintKind::None>(out, n, tint, GradientRun(ch, dch));
                    continue;
                }
#endif
                BlendSpan<B, TintKind::None>(out, n, tint, [&] {
                    const Color32 here{FixedChannel(ch[0]), FixedChannel(ch[1]), FixedChannel(ch[2]),
                                       FixedChannel(ch[3])};
                    for (int k = 0; k < 4; ++k) ch[k] += dch[k];
                    return texture ? Tinted<TintKind::Full>(clamped(), here) : PackArgb(here);
                });
            }
        });
    });
}

}  // namespace engine
