#include "hotupdate/adaptors/FrameworkAdapters.h"

namespace pulselane {
namespace {

constexpr Hook<void()> kStart("Start");
constexpr Hook<void()> kUpdate("Update");
constexpr Hook<void()> kOnShow("OnShow");
constexpr Hook<void()> kOnHide("OnHide");
constexpr Hook<void()> kOnVmChange("OnVmChange");
constexpr Hook<UILevel()> kUILevel("get_UILevel");
constexpr Hook<bool()> kIsSingle("get_IsSingle");

constexpr Hook<void()> kOnViewDestroy("OnViewDestroy");

constexpr Hook<bool(std::string, bool)> kContains("Contains");
constexpr Hook<Any(std::string, bool)> kGet("Get");
constexpr Hook<void(std::string, Any)> kSet("Set");
constexpr Hook<Any(std::string)> kRemove("Remove");

constexpr Hook<int()> kName("get_Name");
constexpr Hook<void(int)> kSetName("set_Name");
constexpr Hook<bool()> kIsLoad("get_IsLoad");
constexpr Hook<void(Any)> kBeginEnter("BeginEnter");
constexpr Hook<void()> kBeginExit("BeginExit");

}  // namespace

void ScriptedView::Start() { kStart.ShouldRunBase(*this) ? View::Start() : kStart.Invoke(*this); }

void ScriptedView::Update() { kUpdate.ShouldRunBase(*this) ? View::Update() : kUpdate.Invoke(*this); }

void ScriptedView::OnShow() { kOnShow.ShouldRunBase(*this) ? View::OnShow() : kOnShow.Invoke(*this); }

void ScriptedView::OnHide() { kOnHide.ShouldRunBase(*this) ? View::OnHide() : kOnHide.Invoke(*this); }

void ScriptedView::OnVmChange() { kOnVmChange.Invoke(*this); }

UILevel ScriptedView::GetUILevel() const {
  return kUILevel.ShouldRunBase(*this) ? View::GetUILevel() : kUILevel.Invoke(*this);
}

bool ScriptedView::IsSingle() const {
  return kIsSingle.ShouldRunBase(*this) ? View::IsSingle() : kIsSingle.Invoke(*this);
}

void ScriptedViewModel::OnViewDestroy() {
  kOnViewDestroy.ShouldRunBase(*this) ? ViewModel::OnViewDestroy() : kOnViewDestroy.Invoke(*this);
}

bool ScriptedContext::Contains(const std::string& name, bool cascade) {
  return kContains.ShouldRunBase(*this) ? Context::Contains(name, cascade) : kContains.Invoke(*this, name, cascade);
}

Any ScriptedContext::Get(const std::string& name, bool cascade) {
  return kGet.ShouldRunBase(*this) ? Context::Get(name, cascade) : kGet.Invoke(*this, name, cascade);
}

void ScriptedContext::Set(const std::string& name, Any value) {
  kSet.ShouldRunBase(*this) ? Context::Set(name, std::move(value)) : kSet.Invoke(*this, name, value);
}

Any ScriptedContext::Remove(const std::string& name) {
  return kRemove.ShouldRunBase(*this) ? Context::Remove(name) : kRemove.Invoke(*this, name);
}

int ScriptedDomain::Name() const { return kName.Invoke(*this); }

void ScriptedDomain::SetName(int name) { kSetName.Invoke(*this, name); }

bool ScriptedDomain::IsLoad() const { return kIsLoad.Invoke(*this); }

void ScriptedDomain::BeginEnter(Any data) { kBeginEnter.Invoke(*this, data); }

void ScriptedDomain::BeginExit() { kBeginExit.Invoke(*this); }

}  // namespace pulselane
