#pragma once

#include <string>

namespace pulselane {

/// The languages that can be told apart. `Chinese` is Chinese of no stated script or region.
enum class SystemLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  French,
  German,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish
};

/// The kind of machine.
enum class DeviceType { Unknown, Handheld, Desktop };

/// What the battery is doing; `Unknown` also where there is none.
enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

/// The way to the network, if there is one.
enum class NetworkReachability { NotReachable, Carrier, LocalNetwork };

/// What the operating system says about the machine and its user. Nothing is cached.
namespace SystemInfo {

/// From LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order.
SystemLanguage Language();
/// The two-letter region of the same locale ("DE"), or empty.
std::string Region();

std::string DeviceModel();
std::string DeviceName();
DeviceType GetDeviceType();
/// The same in every run on one machine, and of no use for recognising it in another program.
std::string DeviceUniqueIdentifier();
std::string OperatingSystem();
/// In megabytes.
int SystemMemorySize();

/// 0 to 1, or -1 without a battery.
float BatteryLevel();
BatteryStatus GetBatteryStatus();
NetworkReachability Reachability();

}  // namespace SystemInfo
}  // namespace pulselane
