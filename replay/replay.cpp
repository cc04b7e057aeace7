/*
 * Holds the played level as a stored record and as a CustomLevel, rebuilt from the record on first
 * request when absent.
 */
#include "replay/replay.h"

#include "foundation/custom_level/custom_level.h"

Replay::Replay(const std::shared_ptr<const CustomLevel>& customLevel) {
    if (!customLevel) return;
    _customLevel = std::make_shared<CustomLevel>(*customLevel);
    // Clears the copy only; the caller's level keeps its image.
    _customLevel->Image.reset();
    _storedLevel = ReplayLevelRecord::From(_customLevel.get());
}

std::shared_ptr<CustomLevel> Replay::GetCustomLevel() const {
    if (!_customLevel && _storedLevel) _customLevel = _storedLevel->ToCustomLevel();
    return _customLevel;
}
