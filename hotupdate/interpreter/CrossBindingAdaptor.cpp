#include "hotupdate/interpreter/CrossBindingAdaptor.h"

#include "hotupdate/interpreter/Stack.h"

namespace pulselane {

std::shared_ptr<Object> CrossBindingAdaptor::CreateInstance(const std::shared_ptr<ScriptDomain>& domain,
                                                            std::shared_ptr<ScriptInstance> instance) const {
  Any counterpart = InstanceType().Create();
  counterpart.Ref<AdaptorInstance>().SetAppDomain(domain);
  counterpart.Ref<AdaptorInstance>().SetInstance(std::move(instance));
  return counterpart.As<std::shared_ptr<Object>>();
}

bool MemberHook::ShouldRunBase(const AdaptorInstance& self) const {
  return !self.Instance() || self.Instance()->IsRunning(name_) || !self.Instance()->Defines(name_);
}

Any MemberHook::Run(const AdaptorInstance& self, Arguments arguments, const Type* result) const {
  if (!self.Instance()) return {};
  const ScriptInstance::RunningMark mark(*self.Instance(), name_);
  return self.Instance()->Invoke(name_, arguments, result);
}

Any CachedMethod::Invoke(const AdaptorInstance& self, std::string_view name, Arguments arguments,
                         std::string_view alternative) {
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): keeps the instance alive through its own call
  const auto instance = self.Instance();
  if (!instance) return {};
  if (!method_) {
    method_ = instance->FindMethod(name);
    if (!*method_ && !alternative.empty()) method_ = instance->FindMethod(alternative);
  }
  if (*method_) return instance->Invoke(**method_, arguments);
  const bool isAccessor = name.starts_with(script::kGetter) || name.starts_with(script::kSetter);
  return isAccessor ? instance->Invoke(name, arguments) : Any();
}

}  // namespace pulselane
