#pragma once
// The nodes of a waypoint graph that walkers wander over, and their settings.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class WayPoint;

/// The parent of one waypoint graph. A walker starts only when its start node lies
/// below a collection; the colours are for authoring views.
class WayPointCollection : public engine::Component {
public:
    WayPointCollection() = default;

    bool IsDrawGizmos() const { return _drawGizmos; }
    void SetIsDrawGizmos(bool draw) { _drawGizmos = draw; }
    const engine::Color& StartPointColor() const { return _startPointColor; }
    const engine::Color& PointColor() const { return _pointColor; }
    const engine::Color& LineColor() const { return _lineColor; }

    // Scene data.
    bool _drawGizmos = true;
    engine::Color _startPointColor = engine::Color(1.0f, 0.92f, 0.016f, 1.0f);
    engine::Color _pointColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    engine::Color _lineColor = engine::Color(0.0f, 1.0f, 1.0f, 1.0f);
};

/// A way out of a node: the target node and the out-states (boolean animation
/// parameters) of which one is switched on while a walker takes it.
struct WayPointPath {
    engine::Handle<WayPoint> _wayPoint;
    std::vector<std::string> _outStates;
    WayPoint* GetWayPoint() const { return _wayPoint.Get(); }
    const std::vector<std::string>& OutStates() const { return _outStates; }
};

/// A float animation parameter set when a walker arrives at a node.
struct WayPointParameter {
    std::string _name;
    float _value = 0.0f;
    const std::string& Name() const { return _name; }
    float Value() const { return _value; }
};

/// An animation trigger fired at random pauses while a walker dwells.
struct WayPointTrigger {
    std::string _name;
    float _minDelay = 0.0f;
    float _maxDelay = 0.0f;
    const std::string& Name() const { return _name; }
    float MinDelay() const { return _minDelay; }
    float MaxDelay() const { return _maxDelay; }
};

/// How a walker may dwell at a node: the in-state (a boolean animation parameter that is
/// on meanwhile), how long it settles and stays, and the triggers it fires.
struct WayPointBehavior {
    std::string _inState;
    float _transitionTime = 0.25f;
    float _minStateTime = 1.0f;
    float _maxStateTime = 10.0f;
    std::vector<WayPointTrigger> _triggers;
    /// Free text for derived walkers.
    std::string _additionalData;
    const std::string& InState() const { return _inState; }
    float TransitionTime() const { return _transitionTime; }
    float MinStateTime() const { return _minStateTime; }
    float MaxStateTime() const { return _maxStateTime; }
    const std::vector<WayPointTrigger>& Triggers() const { return _triggers; }
    const std::string& AdditionalData() const { return _additionalData; }
};

/// One node: its paths out, the behaviours a walker may take here, the animation
/// parameters set on arrival, the arrival zone and the angles a walker turns to.
class WayPoint : public engine::Component {
public:
    WayPoint() = default;

    const std::vector<WayPointPath>& PointPaths() const { return _pointPaths; }
    const std::vector<WayPointBehavior>& Behaviors() const { return _behaviors; }
    const std::vector<WayPointParameter>& Parameters() const { return _parameters; }
    /// The collection on this node or its nearest ancestor, taken on creation.
    WayPointCollection* GetWayPointCollection() const { return _collection.Get(); }
    const glm::vec3& Zone() const { return _zone; }
    bool SetRotationX() const { return _setRotationX; }
    bool SetRotationY() const { return _setRotationY; }
    bool SetRotationZ() const { return _setRotationZ; }
    float RotationX() const { return _rotationX; }
    float RotationY() const { return _rotationY; }
    float RotationZ() const { return _rotationZ; }

    /// Authoring marker: a walker starting here is selected.
    bool IsStartPoint = false;

    // Scene data.
    std::vector<WayPointPath> _pointPaths;
    std::vector<WayPointBehavior> _behaviors;
    std::vector<WayPointParameter> _parameters;
    glm::vec3 _zone{1.0f, 1.0f, 1.0f};
    bool _setRotationX = false;
    float _rotationX = 0.0f;
    bool _setRotationY = false;
    float _rotationY = 0.0f;
    bool _setRotationZ = false;
    float _rotationZ = 0.0f;

protected:
    void OnCreate() override;

private:
    engine::Handle<WayPointCollection> _collection;
};
