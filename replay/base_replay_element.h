#pragma once
// A component whose object's float properties are sampled into a replay.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "replay/replay_curve.h"

/// Base of the replay elements. PrepareToRecord declares the element's curves once
/// (AddCurve); the ReplayManager then samples them all at a fixed rate of game time.
class BaseReplayElement : public engine::Component {
public:
    /// Declares this element's curves with AddCurve; nothing in the base.
    virtual void PrepareToRecord() {}
    /// Appends `curve` (ignored when null).
    void AddCurve(std::shared_ptr<ReplayCurve> curve);
    /// Samples every curve at `time`, in order. A failing getter ends the call at that
    /// curve (the failure reaches the caller); keys already added stay.
    void AddKey(float time);
    /// The declared curves.
    const std::vector<std::shared_ptr<ReplayCurve>>& GetCurves() const { return _curves; }

protected:
    BaseReplayElement() = default;

private:
    std::vector<std::shared_ptr<ReplayCurve>> _curves;
};
