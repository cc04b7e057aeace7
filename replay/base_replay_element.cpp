/*
 * Collects an element's curves and passes one sampling time to them in turn.
 */
#include "replay/base_replay_element.h"

#include <utility>

void BaseReplayElement::AddCurve(std::shared_ptr<ReplayCurve> curve) {
    if (curve) _curves.push_back(std::move(curve));
}

void BaseReplayElement::AddKey(float time) {
    for (auto& curve : _curves) curve->AddKey(time);
}
