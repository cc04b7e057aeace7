#pragma once
// The root of a level: its name, its prop placeholders and spawners, the camera place
// for props mode, and the launch of its spawners.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/object.h"
#include "gameplay/shop/base_shop_element.h"

class PropPlaceholder;
class Spawner;

/// One array of template indices per spawner of a level, in spawner order.
using SpawnIdList = std::vector<std::vector<std::int32_t>>;

/// The component at the root of every level template (and of a loaded custom level).
/// Its creation step runs as soon as it is live on its object: it takes the name and
/// finds the placeholders and spawners below it at that moment, so a level made on an
/// empty object (a custom level) has none of either.
class Level : public BaseShopElement {
public:
    /// Template indices the spawners drew at the last launch, shared by all levels and
    /// kept after the scene ends; a run record copies it. Spawn replaces it with a new
    /// list, so copies taken earlier keep their own ids.
    static inline SpawnIdList SpawnIds;

    /// Scene data "_cameraPropsPosition": the camera's place in props mode.
    glm::vec2 _cameraPropsPosition{0.0f};
    /// Scene data "_cameraPropsOrtho": the camera's orthographic half-height in props mode.
    float _cameraPropsOrtho = 5.0f;

    /// Raised by PerformPropPlaceholderClick with the tapped placeholder.
    engine::Event<PropPlaceholder*> PropPlaceholderClick;

    /// The object's name without "(Clone)"; the key of the player's level records.
    std::string Name;
    /// The placeholders in depth-first order; a placeholder's index is its place here.
    std::vector<engine::Handle<PropPlaceholder>> PropPlaceholders;
    /// The spawners in depth-first order (the order of SpawnIds).
    std::vector<engine::Handle<Spawner>> Spawners;

    Level() = default;

    /// Where the run controller puts the camera while the player places props.
    glm::vec2 CameraPropsPosition() const { return _cameraPropsPosition; }
    /// The camera's orthographic half-height while the player places props.
    float CameraPropsOrtho() const { return _cameraPropsOrtho; }

    /// Shows (true) or hides (false) every placeholder, in order.
    void SetPropPlaceholdersVisibility(bool isVisible);
    /// Raises PropPlaceholderClick with `propPlaceholder` when anyone listens.
    void PerformPropPlaceholderClick(PropPlaceholder* propPlaceholder);
    /// Launches every spawner (once per run) and records what each drew in SpawnIds.
    void Spawn();
    /// Places the objects a recorded run spawned, without physics of their own. Nothing
    /// for absent ids. Entries missing for a spawner, or naming a template the spawner
    /// lacks, are skipped with a warning: a replay may come from another version of the
    /// level.
    void SpawnForReplay(const std::optional<SpawnIdList>& spawnIds);

protected:
    void OnCreate() override;
};
