#pragma once

#include <memory>

#include "framework/Runtime/UI/observables/ObservableList.h"

namespace pulselane {

class ScriptDomain;
class ScriptedViewModel;

/// What scripts know as `ObservableList`: the items of a bound list.
using ScriptModelList = ObservableList<std::shared_ptr<ScriptedViewModel>>;

/// The part of the scripts' library that view models and views are made of: observables, and the binds of values.
namespace BindingLibrary {
void Register(ScriptDomain& domain);
}  // namespace BindingLibrary

}  // namespace pulselane
