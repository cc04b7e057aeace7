/*
 * Keeps a placed item's speed, overlap flag and tap in step with physics and pointer events.
 * Trigger events fill and empty _collidersEnter; OnFrame prunes it and sets the overlap flag and
 * warning sprite by whether anything is left. A press arms _canClick, too much travel disarms it,
 * and a click that finds it still set raises OnLevelItemClicked. Speeds go through
 * SetCurrentSpeed, which clamps them before driving the moving parts.
 */
#include "editor/items/level_item.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/host/host.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "gameplay/hazards/saw.h"
#include "gameplay/level/components_below.h"
#include "gameplay/motion/rotator.h"

std::string LevelItem::Name() const {
    std::string name = Owner().Name();
    static constexpr std::string_view clone = "(Clone)";
    // Searches from the start after each removal, so Saw(Clone)(Clone) becomes Saw.
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
    return name;
}

engine::Transform* LevelItem::Content() const { return _content ? &_content->GetTransform() : nullptr; }

void LevelItem::OnCreate() {
    _collider = Owner().GetComponent<engine::Collider>();
    SetCurrentSpeed(_defaultSpeed);
}

void LevelItem::OnStart() {
    // An item makes no sound in the editor: saws hum and fans whirr once the level is
    // played, where the run copies the template afresh. Muted now, after the sounds'
    // creation has set them by the Sound setting, so a saw's later idle stays silent.
    for (auto* source : Owner().GetComponentsInChildren<engine::AudioSource>(true)) source->SetMuted(true);
    if (!_isAllowParticles) StartRoutine(SilenceParticles());
}

engine::Routine LevelItem::SilenceParticles() {
    co_await engine::WaitEndOfFrame();
    for (auto* particles : Owner().GetComponentsInChildren<engine::ParticleSystem>(false))
        particles->Owner().SetActive(false);
}

void LevelItem::SetItem(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale, int speed) {
    GetTransform().SetPosition(position);
    GetTransform().SetEulerAngles(rotation);
    GetTransform().SetLocalScale(scale);
    SetCurrentSpeed(speed);
    SetIsIntersected(_isIntersected);
}

void LevelItem::SetCurrentSpeed(int speed) {
    // With _maxSpeed 5 and _speedMultiplier 30, a speed of -8 becomes -5 and drives -150.
    _currentSpeed = std::min(std::max(speed, -_maxSpeed), _maxSpeed);
    const float driven = _speedMultiplier * static_cast<float>(_currentSpeed);
    if (Saw* saw = ComponentBelow<Saw>(Owner())) saw->SetRotateSpeed(driven);
    if (AngularVelocity* spin = ComponentBelow<AngularVelocity>(Owner())) spin->SetVelocity(driven);
}

void LevelItem::OnTriggerEnter(engine::Collider& other) {
    // Only a collider whose own object has a LevelItem counts; one on a child part without it is
    // passed over.
    if (_isIntersectable || other.Owner().GetComponent<LevelItem>() == nullptr) return;
    // Listing a collider once keeps OverlapCount a count of colliders, not of enter events.
    for (const auto& listed : _collidersEnter)
        if (listed.Get() == &other) return;
    _collidersEnter.emplace_back(&other);
}

void LevelItem::OnTriggerExit(engine::Collider& other) {
    if (_isIntersectable) return;
    std::erase_if(_collidersEnter, [&](const engine::Handle<engine::Collider>& c) { return c.Get() == &other; });
}

void LevelItem::OnColliderPointerDown() {
    _canClick = true;
    _startMousePosition = engine::Host::CurrentInput().PointerPosition();
}

void LevelItem::OnColliderPointerClick() {
    if (_canClick && OnLevelItemClicked.Count() > 0) OnLevelItemClicked.Invoke(this);
    _canClick = false;
}

void LevelItem::OnFrame() {
    // Disarming lasts until the next press: moving 12 pixels away and back to 3 is still no tap.
    if (_canClick &&
        glm::distance(_startMousePosition, engine::Host::CurrentInput().PointerPosition()) > ClickTravel)
        _canClick = false;
    // A deleted item ends no overlap: its handle reads none (or it is on its way out).
    std::erase_if(_collidersEnter, [](const engine::Handle<engine::Collider>& c) {
        // The empty handle is tested first, as the other checks read through it. A disabled
        // collider counts as gone too.
        return !c || c->IsDestroying() || c->Owner().IsDestroying() || !c->Enabled();
    });
    SetIsIntersected(!_collidersEnter.empty());
}

void LevelItem::SetIsIntersected(bool value) {
    _isIntersected = value;
    // The flag is stored before this return, so it holds even for an item without a warning
    // sprite. The sprite is switched only when its state differs.
    if (_isIntersectable || !_intersectedSprite) return;
    if (_intersectedSprite->ActiveSelf() != value) _intersectedSprite->SetActive(value);
}
