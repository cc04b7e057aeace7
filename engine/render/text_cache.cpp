#include "engine/render/text_cache.h"

#include <functional>

#include "engine/render/renderer.h"

namespace engine {

size_t TextCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<std::string>()(key.text);
    auto mix = [&hash](uint64_t value) { hash ^= std::hash<uint64_t>()(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    mix(key.fontId);
    mix(key.color);
    mix(uint64_t(uint32_t(key.wrapWidth)));
    mix(uint64_t(key.align));
    return hash;
}

TextCache::TextCache(Renderer& renderer, size_t maxEntries, size_t maxBytes)
    : _renderer(renderer), _maxEntries(maxEntries > 0 ? maxEntries : 1), _maxBytes(maxBytes) {}

std::shared_ptr<const Texture> TextCache::Get(const Font& font, std::string_view text, Color32 color, int wrapWidth,
                                              TextAlign align) {
    Key key{font.Id(), std::string(text),
            uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | uint32_t(color.a),
            wrapWidth > 0 ? wrapWidth : 0, align};
    auto found = _index.find(key);
    if (found != _index.end()) {
        _entries.splice(_entries.begin(), _entries, found->second);
        return found->second->texture;
    }

    ++_renders;
    Image image = font.Render(text, color, wrapWidth, align);
    std::shared_ptr<const Texture> texture;
    if (!image.Empty()) texture = std::make_shared<const Texture>(Texture::FromImage(_renderer, image));
    _entries.push_front({key, texture});
    _index.emplace(std::move(key), _entries.begin());
    if (texture) _bytes += texture->ByteSize();
    EvictOverBudget();
    return texture;
}

void TextCache::EvictOverBudget() {
    // The newest entry stays even when it alone is over the byte budget.
    while (_entries.size() > 1 && (_entries.size() > _maxEntries || _bytes > _maxBytes)) {
        Entry& oldest = _entries.back();
        if (oldest.texture) _bytes -= oldest.texture->ByteSize();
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
