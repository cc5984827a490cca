#pragma once

#include <string>
#include <typeinfo>

namespace pulselane {

/// A compiled type's name as people read it: without the project's namespace, and with "." between scopes.
std::string ReadableName(const std::type_info& type);

}  // namespace pulselane
