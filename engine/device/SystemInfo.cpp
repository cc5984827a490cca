#include "engine/device/SystemInfo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include "base/Error.h"
#include "base/System.h"
#include "base/crypto/Crypto.h"
#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "engine/host/Application.h"

namespace pulselane::SystemInfo {
namespace {

/// The language, then any script and region, in lower case: "zh_TW.UTF-8" gives {"zh", "tw"}.
std::vector<std::string> LocaleParts() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string_view text = EnvironmentVariable(name);
    const std::string_view locale = text.substr(0, text.find_first_of(":.@"));
    if (!locale.empty()) return Split(ToLower(Replace(locale, "-", "_")), '_');
  }
  return {"c"};
}

SystemLanguage KindOfChinese(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return SystemLanguage::Chinese;
  const bool traditional = parts[1] == "hant" || parts[1] == "tw" || parts[1] == "hk" || parts[1] == "mo";
  return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
}

/// A one-line file of the system, which not every machine has.
std::string ReadSetting(const std::filesystem::path& file, std::string fallback) {
  try {
    const std::string text(Trim(ReadFile(file)));
    return text.empty() ? fallback : text;
  } catch (const IoError&) {
    return fallback;
  }
}

utsname Kernel() {
  utsname kernel{};
  uname(&kernel);
  return kernel;
}

bool LeadsOutside(const ifaddrs& interface) {
  const int family = interface.ifa_addr ? interface.ifa_addr->sa_family : AF_UNSPEC;
  return (family == AF_INET || family == AF_INET6) && (interface.ifa_flags & IFF_RUNNING) &&
         !(interface.ifa_flags & IFF_LOOPBACK);
}

}  // namespace

SystemLanguage Language() {
  using enum SystemLanguage;
  static constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
      {"c", English},   {"posix", English}, {"en", English},    {"fr", French},  {"de", German},
      {"ja", Japanese}, {"ko", Korean},     {"pt", Portuguese}, {"ru", Russian}, {"es", Spanish}};
  const auto parts = LocaleParts();
  if (parts[0] == "zh") return KindOfChinese(parts);
  for (const auto& [code, language] : kCodes) {
    if (code == parts[0]) return language;
  }
  return Unknown;
}

std::string Region() {
  const auto parts = LocaleParts();
  return parts.size() > 1 && parts.back().size() == 2 ? ToUpper(parts.back()) : "";
}

std::string DeviceModel() {
  return ReadSetting("/sys/devices/virtual/dmi/id/product_name", fmt::format("{} computer", Kernel().machine));
}

std::string DeviceName() { return Kernel().nodename; }

DeviceType GetDeviceType() {
  const Platform platform = Application::Get().GetPlatform();
  return platform == Platform::Android || platform == Platform::Ios ? DeviceType::Handheld : DeviceType::Desktop;
}

std::string DeviceUniqueIdentifier() {
  return ToHex(Sha256(AsBytes("pulselane:" + ReadSetting("/etc/machine-id", DeviceName())))).substr(0, 32);
}

std::string OperatingSystem() {
  const utsname kernel = Kernel();
  return fmt::format("{} {} {}", kernel.sysname, kernel.release, kernel.machine);
}

int SystemMemorySize() { return SDL_GetSystemRAM(); }

float BatteryLevel() {
  int percent = -1;
  SDL_GetPowerInfo(nullptr, &percent);
  return percent < 0 ? -1 : static_cast<float>(percent) / 100;
}

BatteryStatus GetBatteryStatus() {
  switch (SDL_GetPowerInfo(nullptr, nullptr)) {
    case SDL_POWERSTATE_ON_BATTERY: return BatteryStatus::Discharging;
    case SDL_POWERSTATE_CHARGING: return BatteryStatus::Charging;
    case SDL_POWERSTATE_CHARGED: return BatteryStatus::Full;
    default: return BatteryStatus::Unknown;
  }
}

NetworkReachability Reachability() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return NetworkReachability::NotReachable;
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> interfaces(first, &freeifaddrs);

  auto best = NetworkReachability::NotReachable;
  for (const ifaddrs* interface = first; interface; interface = interface->ifa_next) {
    if (!LeadsOutside(*interface)) continue;
    const bool isModem = std::string_view(interface->ifa_name).starts_with("ww");
    best = std::max(best, isModem ? NetworkReachability::Carrier : NetworkReachability::LocalNetwork);
  }
  return best;
}

}  // namespace pulselane::SystemInfo
