/*
 * Puts templates on a canvas and plays the part of a user's pointer. Every gesture comes down to
 * feeding a position and a button state to the input and then stepping one frame, so the
 * application sees each change in a frame of its own. Presses on a target go through a hit test
 * first, and a release reads the position back from the input.
 */
#include "tests/support/Ui.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventSystem.h"

namespace pulselane {

Handle<Transform> CreateCanvas(std::string name) {
  return CreateUiObject(std::move(name), nullptr)->Owner().AddComponent<Canvas>()->GetTransform();
}

Handle<SceneObject> ShowUi(HeadlessApp& app, std::string_view json) {
  // The key comes from the text's hash, so different layouts get files of their own and the same
  // text reuses its file.
  const std::string key = fmt::format("Ui{:x}", std::hash<std::string_view>()(json));
  app.WriteResource(key + ".json", json);
  const auto layout = Resources::Load<Template>(key);
  if (!layout) throw FormatError("The template does not load.");
  const auto root = layout->Instantiate(CreateCanvas());
  app.Step();
  return root;
}

Vector2 UiTarget::Center() const { return ScreenRect(*Box).Center(); }

void PointAt(HeadlessApp& app, Vector2 position, bool down) {
  Input::Get().FeedPointer(position, down);
  app.Step();
}

void TapAt(HeadlessApp& app, Vector2 position) {
  PointAt(app, position, true);
  Release(app);
}

void Press(HeadlessApp& app, const UiTarget& target) {
  // Tested before any input is fed, so a target that cannot be reached throws without leaving the
  // pointer down.
  if (!EventSystem::Get().Reaches(target.Center(), target.Box->Owner())) {
    throw InvalidOperationError("The pointer cannot reach '" + target.Box->Name() + "'.");
  }
  PointAt(app, target.Center(), true);
}

void Release(HeadlessApp& app) { PointAt(app, Input::Get().PrimaryPointer().Position, false); }

void Tap(HeadlessApp& app, const UiTarget& target) {
  Press(app, target);
  Release(app);
}

void MovePointer(HeadlessApp& app, Vector2 offset, int frames) {
  const Vector2 from = Input::Get().PrimaryPointer().Position;
  for (int frame = 1; frame <= frames; ++frame) {
    // Each position is worked out from the start, so rounding does not add up: 100 pixels in 10
    // frames go 10, 20 and so on to 100. The button is fed as down throughout.
    PointAt(app, from + offset * static_cast<float>(frame) / static_cast<float>(frames), true);
  }
}

void Drag(HeadlessApp& app, const UiTarget& target, Vector2 offset, int frames) {
  Press(app, target);
  MovePointer(app, offset, frames);
  Release(app);
}

}  // namespace pulselane
