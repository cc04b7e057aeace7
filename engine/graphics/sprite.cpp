/*
 * Turns PNG files or bytes into images with a world scale and a pivot, and makes a texture only
 * when something draws them. Load serves named resources from one cache shared by the whole
 * program, so scene fields that name the same path and scale get the same object, while FromPng
 * builds unnamed ones outside the cache. The field codec goes through Load and Name, so scene data
 * refers to pictures by path and does not hold pixels.
 */
#include "engine/graphics/sprite.h"

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/field_numbers.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

Sprite::Sprite(Image image, float pixelsPerUnit, glm::vec2 pivot, std::string name)
    : _image(std::move(image)), _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f), _pivot(pivot),
      _name(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float pixelsPerUnit) {
    // The scale is part of the key: the same path at 100 and at 64 gives two entries, each with
    // its own image. Failures are not stored, so a later call looks for the file again.
    static std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>> cache;
    auto key = std::make_pair(path, pixelsPerUnit);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string file = path + ".png";
    if (!Assets::Exists(file)) {
        Log::Error("Sprite '" + path + "' not found");
        return nullptr;
    }
    try {
        auto sprite = std::make_shared<Sprite>(Image::LoadPng(Assets::FullPath(file)), pixelsPerUnit,
                                               glm::vec2(0.5f, 0.5f), path);
        cache[key] = sprite;
        return sprite;
    } catch (const std::exception& error) {
        Log::Error("Sprite '" + path + "' cannot be read: " + error.what());
        return nullptr;
    }
}

std::shared_ptr<Sprite> Sprite::FromPng(std::span<const uint8_t> bytes, float pixelsPerUnit, glm::vec2 pivot) {
    return std::make_shared<Sprite>(Image::DecodePng(bytes, "sprite"), pixelsPerUnit, pivot);
}

glm::vec2 Sprite::WorldSize() const {
    return {_image.Width() / _pixelsPerUnit, _image.Height() / _pixelsPerUnit};
}

const Texture* Sprite::GetTexture(Renderer& renderer) const {
    if (_image.Width() == 0 || _image.Height() == 0) return nullptr;
    // Only the texture of the last renderer is kept. Another renderer, or a texture that is no
    // longer alive, causes a new upload, and that can end the life of a pointer returned earlier.
    if (!_texture || _textureOwner != &renderer || !_texture->Alive()) {
        _texture = std::make_shared<Texture>(Texture::FromImage(renderer, _image));
        _textureOwner = &renderer;
    }
    return _texture.get();
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& v, const RefResolver&) {
    if (j.is_null()) {
        v = nullptr;
    } else if (j.is_string()) {
        v = Sprite::Load(j.get<std::string>());
    } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        float ppu = j.contains("ppu") ? ReadFloatField(j["ppu"]) : 100.0f;
        v = Sprite::Load(j["path"].get<std::string>(), ppu);
    } else {
        throw std::runtime_error("a sprite is a resource path or {\"path\": ..., \"ppu\": ...}");
    }
}

Json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v, RefWriter&) {
    // Without a name there is no path to load the picture from again, so it is written as null.
    if (!v || v->Name().empty()) return nullptr;
    return Json{{"path", v->Name()}, {"ppu", v->PixelsPerUnit()}};
}

}  // namespace engine
