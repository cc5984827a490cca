/*
 * Answers questions about the device by passing them to the engine and adding small rules of its
 * own. The network questions all go through GetNetworkStatus and ask anew on each call, whereas
 * IsPad keeps its first answer. GetDeviceInfo gathers the system and graphics values into one
 * text.
 */
#include "framework/services/device/CommonHelper.h"

#include <chrono>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/object/Any.h"
#include "base/text/Strings.h"
#include "engine/assets/Resources.h"
#include "engine/device/Heap.h"
#include "engine/render/Renderer.h"
#include "framework/core/FApplication.h"

namespace pulselane::CommonHelper {
namespace {

// Turns a missing graphics device into placeholder names, so that GetDeviceInfo can still report
// the rest; other exceptions pass through.
GraphicsInfo GraphicsDevice() {
  try {
    return Renderer::Get().DeviceInfo();
  } catch (const NotSupportedError&) {
    return {.Name = "None", .Interface = "None"};
  }
}

}  // namespace

void ClearMemory() {
  // Assets go first, so that the memory they release can be part of what the trim gives back.
  Resources::UnloadUnusedAssets();
  Heap::Trim();
}

NetworkReachability GetNetworkStatus() { return SystemInfo::Reachability(); }

bool NetAvailable() { return GetNetworkStatus() != NetworkReachability::NotReachable; }

bool IsWifi() { return GetNetworkStatus() == NetworkReachability::LocalNetwork; }

bool IsPad() {
  static const bool isPad = IsPadModel(SystemInfo::DeviceModel());
  return isPad;
}

// Case does not matter: "iPad8,1" becomes "ipad8,1" and passes, while "iPhone12,1" fails at its
// third letter.
bool IsPadModel(std::string_view model) { return ToLower(Trim(model)).starts_with("ipa"); }

float GetBatteryLevel() { return FApplication::IsMobile() ? SystemInfo::BatteryLevel() : 1; }

BatteryStatus GetBatteryStatus() { return SystemInfo::GetBatteryStatus(); }

std::int64_t CurrentMillTime() {
  using namespace std::chrono;
  // Rounds to the nearest millisecond rather than cutting off: 1.6 ms counts as 2.
  return round<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string GetDeviceInfo() {
  const GraphicsInfo graphics = GraphicsDevice();
  // Any lets values of different types share one table and one loop. The battery level is read
  // straight from SystemInfo here, without the fixed 1 that GetBatteryLevel gives off mobile.
  const std::pair<std::string_view, Any> lines[] = {
      {"DeviceModel", SystemInfo::DeviceModel()},
      {"DeviceName", SystemInfo::DeviceName()},
      {"DeviceType", SystemInfo::GetDeviceType()},
      {"BatteryLevel", SystemInfo::BatteryLevel()},
      {"DeviceUniqueIdentifier", SystemInfo::DeviceUniqueIdentifier()},
      {"SystemMemorySize", SystemInfo::SystemMemorySize()},
      {"OperatingSystem", SystemInfo::OperatingSystem()},
      {"GraphicsDeviceID", graphics.DeviceId},
      {"GraphicsDeviceName", graphics.Name},
      {"GraphicsDeviceType", graphics.Interface},
      {"GraphicsDeviceVendor", graphics.Vendor},
      {"GraphicsDeviceVendorID", graphics.VendorId},
      {"GraphicsDeviceVersion", graphics.Version},
      {"GraphicsMemorySize", graphics.MemorySize},
      {"GraphicsMultiThreaded", false},  // The main thread does all the drawing.
      {"SupportedRenderTargetCount", graphics.RenderTargetCount},
  };
  std::string report = "Device And Sysinfo:\r\n";
  for (const auto& [name, value] : lines) report += fmt::format("{}: {} \r\n", name, value.ToString());
  return report;
}

}  // namespace pulselane::CommonHelper
