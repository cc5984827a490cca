#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/reflection/Type.h"

namespace pulselane {

/// A named list of types in a fixed order: one layer of the program, or the classes of a loaded script.
struct Module {
  std::string Name;
  std::vector<const Type*> Types;

  /// Called once the application stands, before its first scene is loaded.
  std::function<void()> Start;

  /// The type with this full name, or null.
  const Type* Find(std::string_view fullName) const;
};

/// The modules of the running application, in the order in which they were added. Any thread may use it.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  const Module& Add(Module module);
  const Module* FindModule(std::string_view name) const;

  /// The type with this full name in the first module that has one, or null.
  const Type* Find(std::string_view fullName) const;

  /// Keeps a type that was made at run time until the application ends.
  const Type& Adopt(std::unique_ptr<Type> type);

 private:
  mutable std::mutex mutex_;
  std::deque<Module> modules_;
  std::vector<std::unique_ptr<Type>> adopted_;
};

}  // namespace pulselane
