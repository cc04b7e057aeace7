#pragma once
// One recorded float property of one object of the run.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/codec.h"
#include "engine/nrbf/format.h"
#include "replay/replay_key.h"

/// The kind of component that owns a recorded property; playback binds by it.
enum class ReplayComponentKind {
    Transform,
    SpriteRenderer,
    Camera,
    ScoreReplayElement,
    Vehicle,
    VehicleWheel,
};

/// The type reference a replay file stores for a component kind.
engine::nrbf::TypeReference ToTypeReference(ReplayComponentKind kind);
/// The component kind of a stored type reference; throws std::runtime_error for an
/// unknown one (a damaged or foreign file).
ReplayComponentKind FromTypeReference(const engine::nrbf::TypeReference& type);

/// Samples of one property over time. While recording, a getter bound once reads the
/// live value; a loaded curve has no getter.
class ReplayCurve {
public:
    /// Reads the recorded property's current value.
    using Getter = std::function<float()>;

    /// An empty curve (the decoder fills it).
    ReplayCurve() = default;
    /// A curve of `propertyName` of the `type` component at `objectPath`, read by `getter`.
    ReplayCurve(std::string objectPath, ReplayComponentKind type, std::string propertyName, Getter getter);

    /// Appends a key of the getter's value at `time`. Throws std::logic_error without a
    /// getter; a throwing getter's failure reaches the caller and no key is added.
    void AddKey(float time);

    /// Path of the object below the recording root ("Doll/spine1").
    const std::string& GameObjectPath() const { return _gameObjectPath; }
    /// The component kind owning the property; throws std::runtime_error for a stored
    /// type this game does not record (a damaged or foreign file).
    ReplayComponentKind Type() const { return FromTypeReference(_typeReference); }
    /// The property's name as playback binds it ("localPosition.x").
    const std::string& PropertyName() const { return _propertyName; }
    /// The samples, in increasing time.
    const std::vector<ReplayKey>& Keys() const { return _keys; }
    /// Puts the keys in time order (a stable sort: keys at equal times keep theirs).
    void SortKeys();
    /// Whether a getter is bound (false for a loaded curve).
    bool HasGetter() const { return static_cast<bool>(_getter); }

    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayCurve";
    /// The four stored members, in file order (the getter is not stored).
    static void NrbfMap(auto&& self, auto& m) {
        m("GameObjectPath", self._gameObjectPath);
        m("Type", self._typeReference);
        m("PropertyName", self._propertyName);
        m("Keys", self._keys, engine::nrbf::AsList);
    }

private:
    Getter _getter;
    std::string _gameObjectPath;
    engine::nrbf::TypeReference _typeReference = ToTypeReference(ReplayComponentKind::Transform);
    std::string _propertyName;
    std::vector<ReplayKey> _keys;
};
