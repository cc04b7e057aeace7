#pragma once
// The per-device settings, kept plain in the preference store.

#include <memory>

#include "foundation/preferences/player_pref_bool.h"
#include "foundation/preferences/player_pref_int.h"

/// Sound, slow motion and the three customisation numbers of this device. Start-up
/// installs the one instance of the process (reached as Current(), or App::GetDeviceData).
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

    /// The settings of this device; null until start-up installs them.
    static DeviceData* Current();
    /// Makes `settings` the device's settings (null forgets them).
    static void Install(std::unique_ptr<DeviceData> settings);
    /// Sound is on, or no settings are installed yet (the default).
    static bool SoundOn();
    /// Slow-motion moments are allowed, or no settings are installed yet (the default).
    static bool SlowMoOn();
};
