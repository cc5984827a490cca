#include "base/reflection/TypeName.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include <cxxabi.h>

namespace pulselane {

std::string ReadableName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  std::string name = demangled ? demangled.get() : type.name();

  static constexpr std::pair<std::string_view, std::string_view> kRewrites[] = {
      {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string"},
      {"pulselane::", ""},
      {"(anonymous namespace)::", ""},
      {"::", "."}};
  for (const auto& [from, to] : kRewrites) {
    for (auto at = name.find(from); at != std::string::npos; at = name.find(from, at)) {
      name.replace(at, from.size(), to);
    }
  }
  return name;
}

}  // namespace pulselane
