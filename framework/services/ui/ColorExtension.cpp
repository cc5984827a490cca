/*
 * Swaps a known colour name for its hex code and then parses the result, so that names and codes
 * share one parser.
 */
#include "framework/services/ui/ColorExtension.h"

#include <utility>

#include "base/text/Strings.h"

namespace pulselane::ColorExtension {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"aqua", "#00ffff"},    {"black", "#000000"},  {"blue", "#0000ff"},   {"brown", "#a52a2a"}, {"cyan", "#00ffff"},
    {"fuchsia", "#ff00ff"}, {"gray", "#808080"},   {"green", "#008000"},  {"grey", "#808080"},  {"lime", "#00ff00"},
    {"magenta", "#ff00ff"}, {"maroon", "#800000"}, {"navy", "#000080"},   {"olive", "#808000"}, {"orange", "#ffa500"},
    {"purple", "#800080"},  {"red", "#ff0000"},    {"silver", "#c0c0c0"}, {"teal", "#008080"},  {"white", "#ffffff"},
    {"yellow", "#ffff00"}};

// "Red" gives "#ff0000", as case is ignored. A text that is no listed name comes back unchanged,
// still pointing into the caller's characters, for `FromHex` to accept or refuse.
std::string_view HexOf(std::string_view text) {
  for (const auto& [name, hex] : kNamedColors) {
    if (EqualsIgnoringCase(name, text)) return hex;
  }
  return text;
}

}  // namespace

Color HtmlStringToColor(std::string_view htmlString) {
  return Color::FromHex(HexOf(htmlString)).value_or(Color::Black());
}

}  // namespace pulselane::ColorExtension
