#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace pulselane {

/// The contents of a ".json" or ".txt" file, as they are.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}

  static void Describe(TypeBuilder<TextAsset>& type);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace pulselane
