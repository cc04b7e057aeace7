/*
 * Looks up a finished texture by everything that shapes the text's look, and draws and stores one
 * on a miss. Both getters build a key and a drawing callback and hand them to Find, which keeps a
 * recency list and a hash index of iterators into it in step. Trimming the list and clearing it
 * must therefore change both together, along with the byte total.
 */
#include "engine/render/text_cache.h"

#include <bit>
#include <functional>

#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"

namespace engine {

size_t TextCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<std::string>()(key.text);
    auto mix = [&hash](uint64_t value) { hash ^= std::hash<uint64_t>()(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    mix(key.fontId);
    mix(key.color);
    mix(uint64_t(uint32_t(key.wrapWidth)));
    mix(uint64_t(key.align));
    mix(uint64_t(key.rich));
    // Hashes the float's bits, so 1.0 and 1.25 stay apart where a cast to an integer would make
    // both 1.
    mix(uint64_t(std::bit_cast<uint32_t>(key.sizeScale)));
    return hash;
}

TextCache::TextCache(Renderer& renderer, size_t maxEntries, size_t maxBytes)
    : _renderer(renderer), _maxEntries(maxEntries > 0 ? maxEntries : 1), _maxBytes(maxBytes) {}

namespace {

uint32_t ColorKey(Color32 color) {
    return uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | uint32_t(color.a);
}

}  // namespace

template <class Draw>
std::shared_ptr<const Texture> TextCache::Find(Key key, Draw&& draw) {
    auto found = _index.find(key);
    if (found != _index.end()) {
        // Splicing relinks the node to the front without copying, so the iterator stored in the
        // index stays valid.
        _entries.splice(_entries.begin(), _entries, found->second);
        return found->second->texture;
    }

    ++_renders;
    Image image = draw();
    std::shared_ptr<const Texture> texture;
    if (!image.Empty()) texture = std::make_shared<const Texture>(Texture::FromImage(_renderer, image));
    // A null texture is stored too, so text that draws nothing is not rendered again; it counts as
    // an entry but adds no bytes.
    _entries.push_front({key, texture});
    _index.emplace(std::move(key), _entries.begin());
    if (texture) _bytes += texture->ByteSize();
    EvictOverBudget();
    return texture;
}

std::shared_ptr<const Texture> TextCache::Get(const Font& font, std::string_view text, Color32 color, int wrapWidth,
                                              TextAlign align) {
    // Zero and negative wrap widths share one key: -5 is stored as 0.
    Key key{font.Id(), std::string(text), ColorKey(color), wrapWidth > 0 ? wrapWidth : 0, align, false, 1.0f};
    return Find(std::move(key), [&] { return font.Render(text, color, wrapWidth, align); });
}

std::shared_ptr<const Texture> TextCache::GetRich(FontFace& face, int baseSize, std::string_view text, Color32 color,
                                                  int wrapWidth, TextAlign align, float sizeScale) {
    Key key{face.AtSize(baseSize).Id(), std::string(text), ColorKey(color), wrapWidth > 0 ? wrapWidth : 0, align,
            true, sizeScale};
    return Find(std::move(key), [&] {
        const std::vector<TextRun> runs = ParseRichText(text, color, baseSize, sizeScale);
        return RenderRichText(face, runs, wrapWidth, align);
    });
}

void TextCache::EvictOverBudget() {
    // The newest entry stays even when it alone is over the byte budget.
    while (_entries.size() > 1 && (_entries.size() > _maxEntries || _bytes > _maxBytes)) {
        Entry& oldest = _entries.back();
        if (oldest.texture) _bytes -= oldest.texture->ByteSize();
        // The index entry goes first, because the key it is looked up by lives in the list node
        // that pop_back destroys.
        _index.erase(oldest.key);
        _entries.pop_back();
    }
}

void TextCache::Clear() {
    _index.clear();
    _entries.clear();
    _bytes = 0;
}

}  // namespace engine
