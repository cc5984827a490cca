#pragma once

#include "hotupdate/interpreter/CrossBindingAdaptor.h"

namespace pulselane {

/// The adaptor that makes a `Counterpart` for the interpreted classes that stand on `Compiled`.
///
/// Kept on purpose: the ten adaptors share this one template, so the instance class is a class of its own beside it
/// (`ScriptedView` for `ViewAdapter`), reached as `ViewAdapter::Adapter` and, in either spelling, `::Adaptor`.
template <class Counterpart, class... Compiled>
class AdaptorOf final : public CrossBindingAdaptor {
 public:
  // The counterpart's class, in either spelling.
  using Adapter = Counterpart;
  using Adaptor = Counterpart;

  std::vector<const Type*> Bases() const override { return {&TypeOf<Compiled>()...}; }
  const Type& InstanceType() const override { return TypeOf<Counterpart>(); }
};

}  // namespace pulselane
