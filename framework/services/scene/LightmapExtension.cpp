/*
 * Turns a colour text into a colour and stores it as the renderer's ambient light, replacing the
 * previous one.
 */
#include "framework/services/scene/LightmapExtension.h"

#include "engine/render/Renderer.h"
#include "framework/services/ui/ColorExtension.h"

namespace pulselane {

void LightmapExtension::SetAmbientLightHTMLStringColor(std::string_view htmlStringColor) {
  Renderer::Get().AmbientLight = ColorExtension::HtmlStringToColor(htmlStringColor);
}

}  // namespace pulselane
