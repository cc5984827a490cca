#include "framework/FrameworkModule.h"

namespace pulselane {

Module FrameworkModule() {
  return {
      .Name = "Framework",
      .Types =
          {
              // Core
          },
  };
}

}  // namespace pulselane
