#include "framework/FrameworkModule.h"

#include "framework/core/AudioManager.h"
#include "framework/execution/Executors.h"
#include "framework/execution/MainThreadExecutor.h"
#include "framework/execution/Timer.h"
#include "framework/services/preferences/Encryptor.h"

namespace pulselane {

Module FrameworkModule() {
  return {
      .Name = "Framework",
      .Types =
          {
              // Execution
              &TypeOf<MainThreadExecutor>(),
              &TypeOf<TimerManager>(),

              // Core
              &TypeOf<AudioManager>(),
              &TypeOf<EncryptorConfig>(),
          },
      .Start = Executors::OnRuntimeCreate,
  };
}

}  // namespace pulselane
