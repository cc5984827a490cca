#pragma once

#include <functional>
#include <string_view>

#include "base/Event.h"
#include "base/math/Math.h"
#include "engine/ui/Geometry.h"

/// Throw-away controls for debugging aids, drawn over everything. Call them from `Behaviour::OnImmediateUi`, in every
/// frame in which they are to show. Rectangles are screen pixels, measured from the top left.
namespace pulselane::ImmediateUi {

/// The way in for what is not a behaviour: calls `controls` in every pass, ahead of the behaviours.
Subscription Subscribe(std::function<void()> controls);

/// The colour and size of the text of the controls that follow. Each pass starts with white, at 16 pixels.
void SetColor(Color color);
void SetFontSize(float pixels);

void Label(const Rect& rect, std::string_view text, Alignment alignment = Alignment::TopLeft);
/// True in the frame in which a press on the button ends over it.
bool Button(const Rect& rect, std::string_view text);
/// A plain backdrop.
void Box(const Rect& rect, Color color);

}  // namespace pulselane::ImmediateUi
