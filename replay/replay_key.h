#pragma once
// One sample of a recorded curve.

#include <string_view>

/// A value at a time since the recording's origin. Written inline in replay files.
struct ReplayKey {
    /// Seconds since the recording's time origin.
    float Time = 0;
    /// The property's value at that time.
    float Value = 0;

    /// A key at time 0 of value 0.
    ReplayKey() = default;
    /// Sets both.
    ReplayKey(float time, float value) : Time(time), Value(value) {}

    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayKey";
    /// A value record: written inline.
    static constexpr bool NrbfValueType = true;
    /// The two members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("Time", self.Time);
        m("Value", self.Value);
    }
    /// Member-by-member equality.
    friend bool operator==(const ReplayKey&, const ReplayKey&) = default;
};
