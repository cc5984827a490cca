#pragma once

#include <memory>
#include <vector>

#include "base/math/Math.h"

struct SDL_Surface;

namespace pulselane {

/// Owns a picture that one of SDL's libraries has made.
class Surface {
 public:
  /// Null stands for a failed call, and throws FormatError with SDL's reason.
  explicit Surface(SDL_Surface* surface);

  int Width() const;
  int Height() const;
  /// Row by row from the bottom, as a Texture takes them.
  std::vector<Color32> Pixels() const;

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

}  // namespace pulselane
