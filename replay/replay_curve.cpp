/*
 * Translates component kinds to stored type references and back through one table, and fills and
 * orders a curve's keys.
 */
#include "replay/replay_curve.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace {

// One row per kind. Both lookups scan the rows, so a new kind needs a row here, or its curves can
// be neither constructed nor read back.
struct KindName {
    ReplayComponentKind kind;
    const char* typeName;
    const char* assembly;
};

// The engine's components are stored under the engine's library, the game's own
// recorded components under the game's.
constexpr std::array<KindName, 6> kKindNames = {{
    {ReplayComponentKind::Transform, "Engine.Transform", "Engine"},
    {ReplayComponentKind::SpriteRenderer, "Engine.SpriteRenderer", "Engine"},
    {ReplayComponentKind::Camera, "Engine.Camera", "Engine"},
    {ReplayComponentKind::ScoreReplayElement, "ReplaySystem.ScoreReplayElement", "Flingdoll"},
    {ReplayComponentKind::Vehicle, "Vehicle", "Flingdoll"},
    {ReplayComponentKind::VehicleWheel, "VehicleWheel", "Flingdoll"},
}};

}  // namespace

engine::nrbf::TypeReference ToTypeReference(ReplayComponentKind kind) {
    for (const auto& entry : kKindNames)
        if (entry.kind == kind) return {entry.typeName, entry.assembly};
    throw std::logic_error("unknown replay component kind");
}

ReplayComponentKind FromTypeReference(const engine::nrbf::TypeReference& type) {
    // Only the type name is compared; the assembly stored beside it plays no part in the match.
    for (const auto& entry : kKindNames)
        if (type.TypeName == entry.typeName) return entry.kind;
    throw std::runtime_error("replay curve of unknown component type '" + type.TypeName + "'");
}

ReplayCurve::ReplayCurve(std::string objectPath, ReplayComponentKind type, std::string propertyName, Getter getter)
    : _getter(std::move(getter)),
      _gameObjectPath(std::move(objectPath)),
      _typeReference(ToTypeReference(type)),
      _propertyName(std::move(propertyName)) {}

void ReplayCurve::AddKey(float time) {
    if (!_getter) throw std::logic_error("replay curve '" + _gameObjectPath + "' " + _propertyName + " has no getter");
    // The getter runs before the vector is touched, so when it throws the keys stay as they were.
    const float value = _getter();
    // The time is appended without comparing it to the last key; CheckReplay is what restores time
    // order before playback.
    _keys.emplace_back(time, value);
}

void ReplayCurve::SortKeys() {
    std::stable_sort(_keys.begin(), _keys.end(), [](const ReplayKey& a, const ReplayKey& b) { return a.Time < b.Time; });
}
