#pragma once
// Rendered text kept as textures, so labels whose text did not change cost one
// lookup a frame instead of a new rendering.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/color32.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

class Renderer;

/// Textures of rendered text keyed by (font and size, text, colour, wrap width,
/// alignment), bounded in entries and in texture bytes; the least recently used
/// entries go first. A texture handed out stays valid for as long as the caller
/// holds it, even after its entry is evicted.
class TextCache {
public:
    /// The cache draws with `renderer`, which must outlive it.
    explicit TextCache(Renderer& renderer, size_t maxEntries = 512, size_t maxBytes = 64u * 1024 * 1024);

    /// The text's texture, rendered on a miss; null when the text has no visible
    /// width (empty or only line breaks).
    std::shared_ptr<const Texture> Get(const Font& font, std::string_view text, Color32 color, int wrapWidth = 0,
                                       TextAlign align = TextAlign::Left);
    /// The same for rich text (rich_text.h): `baseSize` and `color` style what no tag
    /// changes, size tags are multiplied by `sizeScale`; sizes come from `face`.
    std::shared_ptr<const Texture> GetRich(FontFace& face, int baseSize, std::string_view text, Color32 color,
                                           int wrapWidth = 0, TextAlign align = TextAlign::Left,
                                           float sizeScale = 1.0f);

    /// Number of entries kept now.
    size_t Count() const { return _entries.size(); }
    /// Texture bytes kept now.
    size_t Bytes() const { return _bytes; }
    /// How many times Get had to render (misses), since creation.
    uint64_t Renders() const { return _renders; }
    /// Drops every entry (e.g. after the fonts were switched).
    void Clear();

private:
    struct Key {
        uint64_t fontId;
        std::string text;
        uint32_t color;
        int wrapWidth;
        TextAlign align;
        bool rich;
        float sizeScale;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const Texture> texture;
    };

    void EvictOverBudget();
    template <class Draw>
    std::shared_ptr<const Texture> Find(Key key, Draw&& draw);

    Renderer& _renderer;
    size_t _maxEntries;
    size_t _maxBytes;
    size_t _bytes = 0;
    uint64_t _renders = 0;
    std::list<Entry> _entries;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> _index;
};

}  // namespace engine
