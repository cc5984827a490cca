#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "hotupdate/HotfixHelper.h"
#include "hotupdate/adaptors/ComponentAdapter.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/adaptors/HotfixAdapterHelper.h"
#include "hotupdate/adaptors/LanguageAdapters.h"
#include "hotupdate/redirections/ScriptLibrary.h"
#include "tests/support/Ui.h"

namespace pulselane {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// What the protocol-buffer compiler made of messages/catalogue.txt.
inline std::string CatalogueBytes() { return ReadFile(ExecutableFolder().parent_path() / "tests/catalogue.bin"); }

/// Lists the ten adaptors, as a start-up whose module uses them all would.
inline void AddEveryAdaptor() {
  for (const Type* type :
       {&TypeOf<ViewAdapter>(), &TypeOf<ViewModelAdapter>(), &TypeOf<ContextAdapter>(), &TypeOf<IDomainAdapter>(),
        &TypeOf<IAsyncStateMachineAdaptor>(), &TypeOf<IEquatableInstanceAdapter>(), &TypeOf<ComponentAdapter>(),
        &TypeOf<CoroutineAdapter>(), &TypeOf<ExceptionAdapter>(), &TypeOf<IEnumerableAdapter>()}) {
    HotfixAdapterHelper::AddAdaptor(*type);
  }
}

/// A test with an initialised domain that has no module. Its scripts may `note(...)` what happens.
class ScriptTest : public testing::Test {
 protected:
  ScriptTest() {
    AddEveryAdaptor();
    HotfixHelper::InitializeHotfix(*domain);
    Run("notes = {} function note(text) notes[#notes + 1] = tostring(text) end");
  }

  Any Run(std::string_view script) { return domain->Evaluate(script); }
  template <class T>
  std::shared_ptr<T> Make(std::string_view script) {
    return Run(script).As<std::shared_ptr<T>>();
  }
  /// The value of an expression as the script shows it.
  std::string Show(const std::string& expression) { return Run("return tostring(" + expression + ")").ToString(); }
  /// The notes since the last call, with spaces between them.
  std::string Notes() { return Run("local text = table.concat(notes, ' ') notes = {} return text").ToString(); }

  /// The message of the script's failure; empty when it has none.
  std::string FailureOf(std::string_view script) {
    try {
      Run(script);
    } catch (const ScriptError& failure) {
      return failure.what();
    }
    return {};
  }

  void SetGlobal(const std::string& name, const Any& value) {
    Make<ScriptValue>("return function(value) " + name + " = value end")->Call({&value, 1});
  }

  HeadlessApp app;
  std::shared_ptr<ScriptDomain> domain = ScriptLibrary::NewDomain();
};

}  // namespace pulselane
