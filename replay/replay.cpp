#include "replay/replay.h"

#include "editor/model/custom_level.h"

Replay::Replay(const std::shared_ptr<const CustomLevel>& customLevel) {
    if (!customLevel) return;
    _customLevel = std::make_shared<CustomLevel>(*customLevel);
    _customLevel->Image.reset();
}
