#pragma once
// What a component offers so that tweens can fade, colour, resize or turn it down.
// Renderers, interface widgets and sound sources implement these next to Component,
// so tweens (and the preset library's search) find them with GetComponent<Fadeable>().

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace engine {

/// What kind of visual a fadeable or colourable component is. Preset fades look for a
/// canvas group first, then an interface graphic, then a sprite.
enum class VisualKind {
    CanvasGroup,  ///< fades a whole widget tree
    Graphic,      ///< an interface image, text or the like
    Sprite,       ///< a renderer in the world
};

/// Something with an opacity. SetAlpha changes only the opacity (a colour keeps its
/// red, green and blue).
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual VisualKind GetVisualKind() const = 0;
};

/// Something with a colour, alpha included.
class Colorable {
public:
    virtual ~Colorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual VisualKind GetVisualKind() const = 0;
};

/// An interface rectangle whose size can change.
class Resizable {
public:
    virtual ~Resizable() = default;
    virtual glm::vec2 GetSize() const = 0;
    virtual void SetSize(const glm::vec2& size) = 0;
};

/// A sound source or mixer whose volume can change.
class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
};

}  // namespace engine
