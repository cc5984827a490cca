#pragma once

#include <string_view>

/// The light of the scene.
namespace pulselane::LightmapExtension {

/// A text that is no colour gives black.
void SetAmbientLightHTMLStringColor(std::string_view htmlStringColor);

void Example();

}  // namespace pulselane::LightmapExtension
