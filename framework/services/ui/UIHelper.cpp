#include "framework/services/ui/UIHelper.h"

#include "base/text/Utf8.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Label.h"
#include "framework/execution/TimerExecutor.h"
#include "framework/services/log/Log.h"

namespace pulselane::UIHelper {
namespace {

/// The progress of one typewriter effect. Its timer task owns it.
struct Typewriter {
  void Tick() {
    // Kept on purpose: a label destroyed meanwhile ends the effect quietly, where setting its text would throw at every
    // tick.
    if (!Target) return Stop();
    const std::string_view shown = FirstCharacters(Content, ++ShownCount);
    Target->SetText(shown);
    if (shown.size() < Content.size()) return;
    Stop();
    if (OnComplete) OnComplete();
  }

  /// Should the task not be known yet, its next tick finds no target and stops it then.
  void Stop() {
    Target = nullptr;
    if (const auto task = Ticking.lock()) task->Cancel();
  }

  Handle<TextGraphic> Target;
  std::string Content;
  std::function<void()> OnComplete;
  std::size_t ShownCount = 0;
  std::weak_ptr<IAsyncResult<>> Ticking;
};

}  // namespace

void TextTyperEffect(const Handle<TextGraphic>& textComponent, std::string content, std::int64_t delta,
                     std::function<void()> onComplete) {
  if (!textComponent || content.empty()) return;
  textComponent->SetText("");
  const auto typewriter =
      std::make_shared<Typewriter>(Typewriter{textComponent, std::move(content), std::move(onComplete)});

  // The executor outlives this scope for as long as it has the task, and no longer.
  CoroutineTimerExecutor executor;
  executor.Start();
  typewriter->Ticking =
      executor.FixedRateAtDuration([typewriter](std::int64_t) { typewriter->Tick(); }, nullptr, {}, delta);
}

std::shared_ptr<Sprite> SliceTextureToSprite(const std::shared_ptr<Texture>& texture, float x, float y, float width,
                                             float height) {
  if (!texture) {
    Log::Warning("Texture2D 不能为空！");
    return nullptr;
  }
  const Vector2 size = texture->Size();
  if (x + width > size.x) {
    Log::Warning("the width is larger then texture2D width!");
    width = size.x - x;
  }
  if (y + height > size.y) {
    Log::Warning("the height is larger then texture2D height!");
    height = size.y - y;
  }
  return std::make_shared<Sprite>(texture, Rect{x, y, width, height});
}

bool TouchInUI() { return EventSystem::Get().IsPointerOverUi(); }

}  // namespace pulselane::UIHelper
