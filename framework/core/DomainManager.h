#pragma once

#include <memory>
#include <type_traits>

#include "framework/core/ManagerBase.h"

namespace pulselane {

/// One top-level state of the application. Its class is an `Object` that carries a `DomainAttribute`; if it describes
/// a writable property "Name", the manager sets that to its tag.
class IDomain {
 public:
  static void Describe(TypeBuilder<IDomain>& type);

  virtual ~IDomain() = default;

  virtual int Name() const = 0;
  /// Whether the work that `BeginEnter` began has finished.
  virtual bool IsLoad() const = 0;
  virtual void BeginEnter(Any data) = 0;
  virtual void BeginExit() = 0;
};

/// A domain's tag: an int, or a value of the application's own enumeration.
struct DomainTag {
  DomainTag(int value) : Value(value) {}
  template <class Enum>
  requires std::is_enum_v<Enum> DomainTag(Enum value) : Value(static_cast<int>(value)) {}

  int Value;
};

/// Registers a domain class under its tag.
class DomainAttribute : public ManagerAttribute {
 public:
  static void Describe(TypeBuilder<DomainAttribute>& type);

  explicit DomainAttribute(DomainTag tag) : ManagerAttribute(tag.Value) {}
};

/// Holds one instance of each domain, and switches between them.
class DomainManager : public ManagerBase<DomainManager, DomainAttribute, int> {
 public:
  static void Describe(TypeBuilder<DomainManager>& type);

  void Init() override;

  /// The first domain, in the order of registration, whose `Name` is the tag; null when none has it.
  std::shared_ptr<IDomain> GetDomain(DomainTag name) const;

  /// Null before the first navigation.
  const std::shared_ptr<IDomain>& CurrentDomain() const { return current_; }

  /// Enters the new domain, then leaves the old one, and only then makes the new one current. Navigating to the
  /// current domain is an error that is logged; an unknown tag is ignored. Kept on purpose: without data the domain
  /// is entered with none, as most navigations carry nothing.
  void BeginNavTo(DomainTag name, Any data = {});

 private:
  void RegisterScreen(std::shared_ptr<IDomain> domain);

  OrderedMap<int, std::shared_ptr<IDomain>> domains_;
  std::shared_ptr<IDomain> current_;
};

}  // namespace pulselane
