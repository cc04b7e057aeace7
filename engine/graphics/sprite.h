#pragma once
// Pictures for sprite renderers: an image with its size in world units and pivot.

#include <map>
#include <memory>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/type_info.h"
#include "engine/render/image.h"

namespace engine {

class Renderer;
class Texture;

/// An image shown in the world: `PixelsPerUnit` pixels make one world unit, and
/// the pivot (0..1 from the bottom-left corner) sits on the object's position.
class Sprite {
public:
    Sprite(Image image, float pixelsPerUnit = 100.0f, glm::vec2 pivot = {0.5f, 0.5f}, std::string name = {});

    /// A sprite from a PNG resource ("Art/saw" is assets/Art/saw.png), cached by path;
    /// null (with an error in the log) when missing or damaged.
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f);
    /// A sprite from PNG bytes (thumbnails); throws ImageError on bad bytes.
    static std::shared_ptr<Sprite> FromPng(std::span<const uint8_t> bytes, float pixelsPerUnit = 100.0f,
                                           glm::vec2 pivot = {0.5f, 0.5f});

    const Image& GetImage() const { return _image; }
    const std::string& Name() const { return _name; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    glm::vec2 Pivot() const { return _pivot; }
    /// Size in world units.
    glm::vec2 WorldSize() const;
    /// The texture on `renderer`, uploaded on first use.
    const Texture* GetTexture(Renderer& renderer) const;

private:
    Image _image;
    float _pixelsPerUnit;
    glm::vec2 _pivot;
    std::string _name;
    mutable std::shared_ptr<Texture> _texture;
    mutable const Renderer* _textureOwner = nullptr;
};

/// Scene data names a sprite by resource path: "Art/saw" or {"path": "Art/saw", "ppu": 64}.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(const Json& j, std::shared_ptr<Sprite>& v, const RefResolver&);
    static Json Write(const std::shared_ptr<Sprite>& v, RefWriter&);
};

}  // namespace engine
