/*
 * Keeps the one settings object in a function-local static; the on/off readers go through it and
 * answer true while it is null.
 */
#include "foundation/preferences/device_data.h"

#include "engine/base/preferences.h"

bool DeviceData::SaveAll() const { return engine::Preferences::Save(); }

namespace {

std::unique_ptr<DeviceData>& Installed() {
    static std::unique_ptr<DeviceData> settings;
    return settings;
}

}  // namespace

DeviceData* DeviceData::Current() { return Installed().get(); }

// Destroys the previously installed object, so a pointer kept from an earlier Current() must not
// be used afterwards.
void DeviceData::Install(std::unique_ptr<DeviceData> settings) { Installed() = std::move(settings); }

bool DeviceData::SoundOn() {
    const DeviceData* device = Current();
    return device == nullptr || device->Sound.Value();
}

bool DeviceData::SlowMoOn() {
    const DeviceData* device = Current();
    return device == nullptr || device->SlowMo.Value();
}
