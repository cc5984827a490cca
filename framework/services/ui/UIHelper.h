#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/object/Handle.h"

namespace pulselane {

class Sprite;
class TextGraphic;
class Texture;

/// Small effects and questions of the user interface.
namespace UIHelper {

/// Shows one more character of `content` every `delta` milliseconds, and calls `onComplete` with the last. It ends
/// silently when the label goes first, and does nothing without a label or a text.
void TextTyperEffect(const Handle<TextGraphic>& textComponent, std::string content, std::int64_t delta,
                     std::function<void()> onComplete = nullptr);

/// A rectangle that reaches beyond the texture is cut to it, with a warning. Null without a texture.
std::shared_ptr<Sprite> SliceTextureToSprite(const std::shared_ptr<Texture>& texture, float x, float y, float width,
                                             float height);

/// Whether the pointer is over something of the user interface that catches it.
bool TouchInUI();

}  // namespace UIHelper
}  // namespace pulselane
