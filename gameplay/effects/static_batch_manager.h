#pragma once
// Static batching: the scene's static meshes merged by material, drawn one call each.

#include <map>
#include <tuple>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "gameplay/effects/static_batch_collection.h"

/// When the merge runs.
enum class StaticBatchCallType {
    OnCreation = 0,        ///< when the manager is created
    BeforeFirstFrame = 1,  ///< before the manager's first frame
};

/// Merges, once, every mesh and shape renderer on an active object marked with StaticObject,
/// grouped by material, into one StaticBatchCollection per material under the
/// manager's object. Meshes of one material drawn at different sorting layers or
/// orders form separate groups, so the merged scene draws in the same order. Members keep their objects, colliders, behaviours and children;
/// only their own drawing goes. Groups of one stay as they were.
class StaticBatchManager : public engine::Component {
public:
    /// When the merge runs (scene data).
    StaticBatchCallType _batchCall = StaticBatchCallType::OnCreation;

    /// Merges now (once; later calls do nothing).
    void Batch();
    /// Whether the merge has run.
    bool IsBatched() const { return _batched; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Add(engine::MeshRenderer& mesh);
    void Add(engine::ShapeRenderer& shape);
    StaticBatchCollection& CollectionFor(const std::shared_ptr<engine::Material>& material, const engine::Drawable& d);

    /// Material, sorting layer, sorting order.
    using GroupKey = std::tuple<const engine::Material*, int, int>;
    std::map<GroupKey, engine::Handle<StaticBatchCollection>> _collections;
    bool _batched = false;
};
