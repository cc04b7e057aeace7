#pragma once
// The recording of one run: float curves and named events.

#include <memory>
#include <string_view>
#include <vector>

#include "replay/replay_curve.h"
#include "replay/replay_event.h"
#include "replay/replay_level_record.h"

struct CustomLevel;

/// A recorded run. Curves in the order the recorder added them, events in the order
/// they happened; a copy of the custom level played, without its thumbnail.
class Replay {
public:
    /// An empty replay (the decoder fills it).
    Replay() = default;
    /// A new recording; `customLevel` (may be null) is copied without its image.
    explicit Replay(const std::shared_ptr<const CustomLevel>& customLevel);

    /// Every recorded curve.
    std::vector<std::shared_ptr<ReplayCurve>>& Curves() { return _curves; }
    /// Every recorded curve.
    const std::vector<std::shared_ptr<ReplayCurve>>& Curves() const { return _curves; }
    /// Every recorded event, in non-decreasing time.
    std::vector<std::shared_ptr<ReplayEvent>>& Events() { return _events; }
    /// Every recorded event, in non-decreasing time.
    const std::vector<std::shared_ptr<ReplayEvent>>& Events() const { return _events; }
    /// The custom level played; null for a built-in level.
    std::shared_ptr<CustomLevel> GetCustomLevel() const;

    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.Replay";
    /// The three members, in file order: the curves and events as lists, then the
    /// level (the null record for a built-in level).
    static void NrbfMap(auto&& self, auto& m) {
        m("Curves", self._curves, engine::nrbf::AsList);
        m("Events", self._events, engine::nrbf::AsList);
        m("CustomLevel", self._storedLevel);
    }

private:
    std::vector<std::shared_ptr<ReplayCurve>> _curves;
    std::vector<std::shared_ptr<ReplayEvent>> _events;
    std::shared_ptr<ReplayLevelRecord> _storedLevel;
    mutable std::shared_ptr<CustomLevel> _customLevel;
};
