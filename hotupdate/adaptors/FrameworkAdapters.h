#pragma once

#include "framework/Runtime/UI/views/View.h"
#include "framework/core/DomainManager.h"
#include "framework/services/contexts/Context.h"
#include "hotupdate/adaptors/AdaptorOf.h"

namespace pulselane {

/// Stands for an interpreted view. Kept on purpose: its members are public, where the view's own are protected, so that
/// the script library can make a script's base calls through them.
class ScriptedView final : public Adapted<View> {
 public:
  void Start() override;
  void Update() override;
  void OnShow() override;
  void OnHide() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override;
  bool IsSingle() const override;
};
using ViewAdapter = AdaptorOf<ScriptedView, View>;

/// Stands for an interpreted view model.
class ScriptedViewModel final : public Adapted<ViewModel> {
 public:
  void OnViewDestroy() override;
};
using ViewModelAdapter = AdaptorOf<ScriptedViewModel, ViewModel>;

/// Stands for an interpreted context, which has no parent.
class ScriptedContext final : public Adapted<Context> {
 public:
  bool Contains(const std::string& name, bool cascade) override;
  Any Get(const std::string& name, bool cascade) override;
  void Set(const std::string& name, Any value) override;
  Any Remove(const std::string& name) override;
};
using ContextAdapter = AdaptorOf<ScriptedContext, Context>;

/// Stands for an interpreted domain.
class ScriptedDomain final : public Adapted<Object>, public IDomain {
 public:
  int Name() const override;
  void SetName(int name);
  bool IsLoad() const override;
  void BeginEnter(Any data) override;
  void BeginExit() override;
};
using IDomainAdapter = AdaptorOf<ScriptedDomain, IDomain>;

}  // namespace pulselane
