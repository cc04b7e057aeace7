#pragma once
// The per-device settings, kept plain in the preference store.

#include "foundation/preferences/player_pref_bool.h"
#include "foundation/preferences/player_pref_int.h"

/// Sound, slow motion and the three customisation numbers of this device. App::Init
/// makes the one instance of the process (App::DeviceData).
class DeviceData {
public:
    /// Sound and music on ("Sound", default true).
    PlayerPrefBool Sound{"Sound", true};
    /// Slow-motion moments allowed ("SlowMo", default true).
    PlayerPrefBool SlowMo{"SlowMo", true};
    /// Index into App's background colours ("BackGroundColor", default 0).
    PlayerPrefInt BackGroundColor{"BackGroundColor", 0};
    /// Index into App's ground colours ("GroundColor", default 0).
    PlayerPrefInt GroundColor{"GroundColor", 0};
    /// Number of the parallax decoration ("ParallaxElement", default 0).
    PlayerPrefInt ParallaxElement{"ParallaxElement", 0};

    /// Flushes the preference store to disk; false (logged) when it could not be written.
    bool SaveAll() const;
};
