/*
 * Vets a replay in one pass over its curves and one over its events, repairing what can be
 * repaired and refusing the rest with a text. Null entries go first, then the totals are compared,
 * then names, keys and times are looked at. Repairs happen in place, so a refused replay may
 * already have lost its null entries and had some curves sorted.
 */
#include "replay/replay_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "replay/replay.h"

namespace {

std::string Describe(std::size_t index, const ReplayCurve& curve) {
    return "curve " + std::to_string(index) + " '" + curve.GameObjectPath() + "' " + curve.PropertyName();
}

std::string ToText(float value) {
    // NaN is tested first because it compares false with 0 and would otherwise read as "-inf".
    // Callers pass non-finite values only.
    if (std::isnan(value)) return "nan";
    return value > 0 ? "inf" : "-inf";
}

}  // namespace

std::string CheckReplay(Replay& replay) {
    auto& curves = replay.Curves();
    auto& events = replay.Events();
    // The loops below dereference without a null test, and the indexes in their messages count the
    // entries left after this step.
    std::erase(curves, nullptr);
    std::erase(events, nullptr);
    if (curves.size() > ReplayLimits::MaxCurves)
        return std::to_string(curves.size()) + " curves, over the limit of " + std::to_string(ReplayLimits::MaxCurves);
    if (events.size() > ReplayLimits::MaxEvents)
        return std::to_string(events.size()) + " events, over the limit of " + std::to_string(ReplayLimits::MaxEvents);

    std::size_t keys = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        ReplayCurve& curve = *curves[i];
        if (curve.GameObjectPath().size() > ReplayLimits::MaxNameBytes ||
            curve.PropertyName().size() > ReplayLimits::MaxNameBytes)
            return "curve " + std::to_string(i) + " has a name over " + std::to_string(ReplayLimits::MaxNameBytes) +
                   " bytes";
        // A running total over the curves: 16384 curves of 512 keys make exactly 8388608 and pass,
        // one key more is refused.
        keys += curve.Keys().size();
        if (keys > ReplayLimits::MaxKeys)
            return "more than " + std::to_string(ReplayLimits::MaxKeys) + " keys";
        const auto& list = curve.Keys();
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (!std::isfinite(list[k].Time))
                return Describe(i, curve) + ": key " + std::to_string(k) + " has the time " + ToText(list[k].Time);
            if (!std::isfinite(list[k].Value))
                return Describe(i, curve) + ": key " + std::to_string(k) + " has the value " + ToText(list[k].Value);
        }
        auto byTime = [](const ReplayKey& a, const ReplayKey& b) { return a.Time < b.Time; };
        // Reached only when the curve's times are all finite; a NaN would break the ordering that
        // both the test and the sort rely on.
        if (!std::is_sorted(list.begin(), list.end(), byTime)) curve.SortKeys();
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ReplayEvent& event = *events[i];
        if (!std::isfinite(event.Time()))
            return "event " + std::to_string(i) + " " + event.MethodName() + " has the time " + ToText(event.Time());
        if (event.GameObjectPath().size() > ReplayLimits::MaxNameBytes ||
            event.MethodName().size() > ReplayLimits::MaxNameBytes)
            return "event " + std::to_string(i) + " has a name over " + std::to_string(ReplayLimits::MaxNameBytes) +
                   " bytes";
    }
    auto byTime = [](const auto& a, const auto& b) { return a->Time() < b->Time(); };
    if (!std::is_sorted(events.begin(), events.end(), byTime)) std::stable_sort(events.begin(), events.end(), byTime);
    return {};
}
