#pragma once
// Frames shown no faster than the display refreshes, whether or not the present call
// waits for the refresh itself (a software framebuffer never does).

#include <functional>

namespace engine {

/// Spaces the presents of a loop one refresh interval apart. The clock and the sleep
/// are handed in, so the pacing can be checked without a display.
class FramePacer {
public:
    /// Seconds on a steady clock.
    using Clock = std::function<double()>;
    /// Sleeps for the seconds given (at least; a real sleep may oversleep).
    using Sleep = std::function<void(double seconds)>;

    /// The refresh rate used when the display does not tell its own.
    static constexpr double DefaultRefreshHz = 60.0;

    /// `refreshHz` of 0 or less (unknown) means DefaultRefreshHz. With `vsync` the
    /// present call is trusted to wait for the refresh: the pacer then only stops a
    /// loop running far ahead (a vsync that does not work) and never holds a frame
    /// back into the refresh after the one it was meant for.
    FramePacer(double refreshHz, bool vsync, Clock clock, Sleep sleep);

    /// Waits until the next frame may be presented; call right before presenting.
    void WaitToPresent();

    /// Seconds between two presents at least.
    double Spacing() const { return _spacing; }

private:
    Clock _clock;
    Sleep _sleep;
    double _spacing = 0;
    double _last = 0;
    bool _started = false;
};

}  // namespace engine
