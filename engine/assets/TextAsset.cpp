/*
 * Registers TextAsset for .json and .txt files; decoding copies the bytes into a string and parses
 * nothing, even for JSON.
 */
#include "engine/assets/TextAsset.h"

namespace pulselane {

void TextAsset::Describe(TypeBuilder<TextAsset>& type) {
  const auto decode = [](ByteSpan content) -> std::shared_ptr<Asset> {
    return std::make_shared<TextAsset>(std::string(AsText(content)));
  };
  type.Base<Asset>().Attribute(AssetFormat({".json", ".txt"}, decode)).Property("Text", &TextAsset::Text);
}

}  // namespace pulselane
