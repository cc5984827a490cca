#pragma once

namespace pulselane {

/// Progress that can be summed over several results, such as the bytes of downloads.
class IMulProgress {
 public:
  virtual ~IMulProgress() = default;

  virtual float Current() const = 0;
  virtual float Total() const = 0;
};

}  // namespace pulselane
