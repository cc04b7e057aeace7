#include "engine/host/frame_pacer.h"

#include <utility>

namespace engine {

FramePacer::FramePacer(double refreshHz, bool vsync, Clock clock, Sleep sleep)
    : _clock(std::move(clock)), _sleep(std::move(sleep)) {
    const double interval = 1.0 / (refreshHz > 0 ? refreshHz : DefaultRefreshHz);
    // A working vsync already spaces the frames; waiting a whole interval on top of it
    // would land just past a refresh and halve the rate.
    _spacing = vsync ? interval * 0.75 : interval;
}

void FramePacer::WaitToPresent() {
    double now = _clock();
    if (_started) {
        // A sleep may end early (signals): wait again until the slot has come.
        for (int tries = 0; now < _last + _spacing && tries < 8; ++tries) {
            _sleep(_last + _spacing - now);
            now = _clock();
        }
    }
    _started = true;
    _last = now;
}

}  // namespace engine
