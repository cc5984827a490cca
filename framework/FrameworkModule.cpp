#include "framework/FrameworkModule.h"

#include "framework/execution/Executors.h"
#include "framework/execution/MainThreadExecutor.h"
#include "framework/execution/Timer.h"

namespace pulselane {

Module FrameworkModule() {
  return {
      .Name = "Framework",
      .Types =
          {
              // Execution
              &TypeOf<MainThreadExecutor>(), &TypeOf<TimerManager>(),

              // Core
          },
      .Start = Executors::OnRuntimeCreate,
  };
}

}  // namespace pulselane
