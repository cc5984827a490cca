#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/device/SystemInfo.h"

/// Questions about the device and its network.
namespace pulselane::CommonHelper {

/// Unloads the assets that nothing uses, and gives free memory back to the system.
void ClearMemory();

NetworkReachability GetNetworkStatus();
bool NetAvailable();
bool IsWifi();

/// Whether the device is a tablet, going by its model name. It is asked only once.
bool IsPad();
/// Kept on purpose: the test of `IsPad` on a model name of the caller's, so that it can be checked without a device.
bool IsPadModel(std::string_view model);

/// From 0 to 1; always 1 on a platform that is not mobile.
float GetBatteryLevel();
BatteryStatus GetBatteryStatus();

/// Milliseconds since the start of 1970, UTC.
std::int64_t CurrentMillTime();

/// A report of the machine and its graphics device, one value a line.
std::string GetDeviceInfo();

}  // namespace pulselane::CommonHelper
