/*
 * Saving covers the whole preference store, not only these settings.
 */
#include "foundation/preferences/device_data.h"

#include "engine/base/preferences.h"

bool DeviceData::SaveAll() const { return engine::Preferences::Save(); }
