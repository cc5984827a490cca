#pragma once

#include <string>

namespace pulselane {

/// What the graphics device says about itself. The numbers of a card are 0 where the system does not tell them.
struct GraphicsInfo {
  std::string Name;
  std::string Interface;
  std::string Vendor;
  std::string Version;
  int DeviceId = 0;
  int VendorId = 0;
  int MemorySize = 0;  ///< In megabytes.
  int RenderTargetCount = 0;
};

}  // namespace pulselane
