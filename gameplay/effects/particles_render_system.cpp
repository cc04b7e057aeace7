/*
 * Mirrors registered scene elements into one particle buffer, slot i for element i, and rewrites
 * every used slot after each frame. Systems enter a shared table by object name in OnCreate;
 * elements look theirs up in OnStart, then join and leave as they are enabled and disabled. Add
 * only counts a pending emission, which OnAfterFrame performs before it reads, overwrites and
 * returns the buffer.
 */
#include "gameplay/effects/particles_render_system.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace {

std::map<std::string, engine::Handle<ParticlesRenderSystem>, std::less<>>& Systems() {
    static std::map<std::string, engine::Handle<ParticlesRenderSystem>, std::less<>> systems;
    return systems;
}

engine::Color32 ToColor32(const engine::Color& c) {
    using engine::Color;
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

}  // namespace

ParticlesRenderSystem* ParticlesRenderSystem::GetSystem(std::string_view name) {
    auto it = Systems().find(name);
    return it == Systems().end() ? nullptr : it->second.Get();
}

void ParticlesRenderSystem::OnCreate() {
    const std::string& name = Owner().Name();
    auto it = Systems().find(name);
    // A live entry keeps the name. The newcomer returns with _registered still false, which also
    // turns off its OnAfterFrame and OnDestroy; a dead entry is simply overwritten.
    if (it != Systems().end() && it->second) {
        engine::Log::Warning(name + " ParticlesRenderSystem is already exists!");
        return;
    }
    Systems()[name] = this;
    _registered = true;
    _particleSystem = Owner().GetComponent<engine::ParticleSystem>();
    if (_maxParticles > engine::ParticleSystem::HardParticleLimit)
        engine::Log::Warning(name + " ParticlesRenderSystem: " + std::to_string(_maxParticles) + " particles asked, " +
                             std::to_string(engine::ParticleSystem::HardParticleLimit) + " drawn at most");
    // The lower bound matters for the resize below: a negative count cast to size_t would become
    // enormous.
    _maxParticles = std::clamp(_maxParticles, 0, engine::ParticleSystem::HardParticleLimit);
    if (_particleSystem) {
        _particleSystem->MaxParticles = _maxParticles;
        _particleSystem->PlayOnStart = false;
    }
    _particles.resize(size_t(_maxParticles));
}

void ParticlesRenderSystem::OnDestroy() {
    if (!_registered) return;
    auto it = Systems().find(Owner().Name());
    // Erases the entry only if it is this system's own or already dead, so a live system under the
    // name stays.
    if (it != Systems().end() && (it->second.Get() == this || !it->second)) Systems().erase(it);
}

void ParticlesRenderSystem::Add(ParticlesRenderElement* element) {
    if (!element) return;
    // OnStart and OnEnable can both add the same element; a second entry would give it two
    // particles.
    if (std::any_of(_elements.begin(), _elements.end(), [&](const auto& e) { return e.Get() == element; })) return;
    _elements.emplace_back(element);
    ++_addAmount;
}

void ParticlesRenderSystem::Remove(ParticlesRenderElement* element) {
    std::erase_if(_elements, [&](const auto& e) { return e.Get() == element; });
}

void ParticlesRenderSystem::OnAfterFrame() {
    engine::ParticleSystem* system = _particleSystem.Get();
    if (!_registered || !system) return;
    if (_addAmount > 0) {
        system->Emit(_addAmount);
        _addAmount = 0;
    }
    const int live = system->GetParticles(_particles);
    size_t i = 0;
    while (i < _elements.size()) {
        ParticlesRenderElement* element = _elements[i].Get();
        // The index stays put after an erase because the next element has moved into this slot.
        if (!element || element->IsDestroying()) {
            _elements.erase(_elements.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (i >= _particles.size()) break;  // beyond the buffer: not drawn
        engine::Particle& p = _particles[i];
        // Slots past the live count may hold data from an earlier frame. With 3 live and 5
        // elements, slots 3 and 4 start from a default particle.
        if (int(i) >= live) p = engine::Particle{};
        const engine::Transform& t = element->GetTransform();
        p.Position = t.Position();
        p.Velocity = glm::vec3(0.0f);
        p.AngularVelocity = 0.0f;
        p.Rotation3D = t.EulerAngles();
        p.StartSize = t.LossyScale();
        p.StartColor = ToColor32(element->Color());
        p.StartLifetime = 0.1f;
        p.RemainingLifetime = 0.1f;
        ++i;
    }
    // With 1200 elements and a buffer of 1000, the count passed is 1000.
    system->SetParticles(_particles, int(std::min(_elements.size(), _particles.size())));
}

void ParticlesRenderElement::OnStart() {
    // OnEnable does nothing while _system is null, so the first registration happens here.
    _system = ParticlesRenderSystem::GetSystem(_systemName);
    if (_system) _system->Add(this);
}

void ParticlesRenderElement::OnEnable() {
    if (_system) _system->Add(this);
}

void ParticlesRenderElement::OnDisable() {
    if (_system) _system->Remove(this);
}
