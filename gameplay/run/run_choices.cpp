/*
 * Resets the choices of a run and keeps the prop list as long as the level's placeholders.
 */
#include "gameplay/run/run_choices.h"

void RunChoices::Clear() {
    PoseIndex = 0;
    ClearProps();
    VehicleName.clear();
    IsManualMode = false;
}

void RunChoices::ClearProps() {
    PropNames.clear();
    PropNamesSet = false;
}

bool RunChoices::FitProps(size_t placeholders) {
    if (!PropNamesSet) {
        PropNames.assign(placeholders, std::string());
        PropNamesSet = true;
        return true;
    }
    if (PropNames.size() == placeholders) return true;
    // From 2 names to 4 placeholders, two empty names are added; from 6, the last two are dropped.
    PropNames.resize(placeholders);
    return false;
}

RunChoices& RunChoices::Current() {
    static RunChoices choices;
    return choices;
}
