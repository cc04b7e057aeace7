#pragma once
// What the player chose for the run.

#include <cstdint>
#include <string>
#include <vector>

/// The player's choices before a launch, kept for the process (not saved) so a restart
/// builds the same run again. One record per process (Current); Game's class-wide
/// names reach its fields.
struct RunChoices {
    /// Index of the chosen start pose.
    std::int32_t PoseIndex = 0;
    /// Prop per placeholder; empty until the first set-up on a level.
    std::vector<std::string> PropNames;
    /// Whether PropNames has been sized for a level (none until the first set-up).
    bool PropNamesSet = false;
    /// Chosen vehicle; empty means on foot.
    std::string VehicleName;
    /// Chosen doll.
    std::string DollName;
    /// Manual driving chosen.
    bool IsManualMode = false;

    /// Forgets pose, props, vehicle and manual mode; the doll stays. Called when the
    /// player leaves the run for the menu.
    void Clear();
    /// Forgets the props only (a level chosen by name starts with none).
    void ClearProps();
    /// Fits the prop list to a level with `placeholders` places: sized once with none
    /// chosen, then trimmed or grown (choices made on another level keep their places).
    /// False when a list made for another level had to be fitted.
    bool FitProps(size_t placeholders);

    /// The choices of this process.
    static RunChoices& Current();
};
