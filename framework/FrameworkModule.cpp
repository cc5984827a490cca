#include "framework/FrameworkModule.h"

#include "framework/Runtime/UI/messages/AlertDialog.h"
#include "framework/Runtime/UI/messages/Toast.h"
#include "framework/Runtime/UI/scroll/LoopScrollList.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/Runtime/UI/widgets/Markers.h"
#include "framework/Runtime/UI/widgets/ScrollRects.h"
#include "framework/core/AudioManager.h"
#include "framework/core/ConfigManager.h"
#include "framework/core/DomainManager.h"
#include "framework/core/FrameworkRuntimeConfig.h"
#include "framework/core/GameLoop.h"
#include "framework/core/StartAttributes.h"
#include "framework/execution/Executors.h"
#include "framework/execution/MainThreadExecutor.h"
#include "framework/execution/Timer.h"
#include "framework/services/contexts/ApplicationContext.h"
#include "framework/services/device/FPSHelper.h"
#include "framework/services/messages/Message.h"
#include "framework/services/preferences/Encryptor.h"
#include "framework/services/ui/EventTriggerListener.h"

namespace pulselane {

Module FrameworkModule() {
  return {
      .Name = "Framework",
      .Types =
          {
              // Execution
              &TypeOf<Executors::MainThreadExecutor>(),
              &TypeOf<TimerManager>(),

              // Scroll lists
              &TypeOf<LoopScrollList>(),
              &TypeOf<LoopVerticalScrollList>(),
              &TypeOf<LoopHorizontalScrollList>(),

              // Core
              &TypeOf<FrameworkRuntimeConfig>(),
              &TypeOf<ConfigManager>(),
              &TypeOf<DomainManager>(),
              &TypeOf<DomainAttribute>(),
              &TypeOf<IDomain>(),
              &TypeOf<GameStartAttribute>(),
              &TypeOf<GameLoop>(),
              &TypeOf<Context>(),
              &TypeOf<ApplicationContext>(),
              &TypeOf<Message>(),
              &TypeOf<SubscriberAttribute>(),
              &TypeOf<AudioManager>(),
              &TypeOf<EncryptorConfig>(),

              // UI
              &TypeOf<UIManager>(),
              &TypeOf<View>(),
              &TypeOf<ViewModel>(),
              &TypeOf<AlertDialogView>(),
              &TypeOf<ToastView>(),
              &TypeOf<CustomButton>(),
              &TypeOf<RefreshScrollRect>(),
              &TypeOf<SynergeticScrollRect>(),
              &TypeOf<Empty4Raycast>(),
              &TypeOf<UIMark>(),
              // Utilities
              &TypeOf<FPSHelper>(),
              &TypeOf<EventTriggerListener>(),
          },
      .Start = Executors::OnRuntimeCreate,
  };
}

}  // namespace pulselane
