#pragma once
// Many simple scene objects drawn as one particle each by one particle system.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_system.h"

class ParticlesRenderElement;

/// Sits beside a ParticleSystem and, after every frame, gives each registered element
/// one particle at the element's world position, rotation, scale and colour, with 0.1 s
/// to live: a crowd of simple objects costs one batch instead of one renderer each.
/// Registered by its object's name; a second system of one name logs a warning and
/// stays idle. Elements beyond `_maxParticles` are not drawn.
class ParticlesRenderSystem : public engine::Component {
public:
    /// Most elements drawn (scene data).
    int _maxParticles = 1000;

    /// The system registered under exactly `name`, or null.
    static ParticlesRenderSystem* GetSystem(std::string_view name);

    /// Registers `element` (nothing for null or one already registered).
    void Add(ParticlesRenderElement* element);
    /// Unregisters `element`.
    void Remove(ParticlesRenderElement* element);
    /// Registered elements, in registration order.
    size_t ElementCount() const { return _elements.size(); }

protected:
    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::ParticleSystem> _particleSystem;
    std::vector<engine::Particle> _particles;
    std::vector<engine::Handle<ParticlesRenderElement>> _elements;
    int _addAmount = 0;
    bool _registered = false;
};

/// A scene object drawn by a ParticlesRenderSystem found by name before its first frame.
class ParticlesRenderElement : public engine::Component {
public:
    /// The name of the system's object (scene data).
    std::string _systemName;
    /// Its particle's colour.
    engine::Color _color = engine::Color::White();

    engine::Color Color() const { return _color; }
    void SetColor(const engine::Color& color) { _color = color; }
    /// The system it belongs to, or null.
    ParticlesRenderSystem* System() const { return _system.Get(); }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<ParticlesRenderSystem> _system;
};
