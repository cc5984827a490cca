#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/object/Any.h"

namespace pulselane {

class ApplicationContext;

/// A bag of shared objects, each under a name or under its class's simple name. With `cascade`, a lookup that misses
/// goes on in the parent; changes are always local. The static operations keep the application's table of contexts.
/// Main thread only.
class Context : public Object {
 public:
  /// How an entry of type `T` is handed out: entities by handle, other classes shared, the rest by value.
  template <class T>
  using Entry = std::conditional_t<std::is_base_of_v<Entity, T>, Handle<T>,
                                   std::conditional_t<std::is_polymorphic_v<T>, std::shared_ptr<T>, T>>;

  static void Describe(TypeBuilder<Context>& type);

  explicit Context(std::shared_ptr<Context> contextBase = nullptr) : contextBase_(std::move(contextBase)) {}

  virtual bool Contains(const std::string& name, bool cascade = true);
  virtual Any Get(const std::string& name, bool cascade = true);
  virtual void Set(const std::string& name, Any value);
  /// Gives what was there.
  virtual Any Remove(const std::string& name);

  // The typed forms give the type's default for a missing entry, and throw `InvalidCastError` for one of another type.
  // Kept on purpose: they are templates over the named forms, as a template cannot be virtual; a context changes them
  // by overriding the named ones. A lookup cascades unless told otherwise.
  template <class T>
  bool Contains(bool cascade = true) {
    return Contains(TypeOf<T>().Name(), cascade);
  }
  template <class T>
  Entry<T> Get(const std::string& name, bool cascade = true) {
    return Unwrap<T>(Lookup(name, cascade));
  }
  template <class T, std::same_as<bool> Flag = bool>  // a text literal must not pass for the flag
  Entry<T> Get(Flag cascade = true) {
    return Get<T>(TypeOf<T>().Name(), cascade);
  }
  template <class T>
  void Set(T value) {
    Set(TypeOf<T>().Name(), std::move(value));
  }
  template <class T>
  Entry<T> Remove(const std::string& name = TypeOf<T>().Name()) {
    return Unwrap<T>(Context::Remove(name));
  }

  /// A key that is taken is an `ArgumentError`.
  static void AddContext(const std::string& key, std::shared_ptr<Context> context);
  /// Under the simple name of the object's own class.
  static void AddContext(const std::shared_ptr<Context>& context);

  /// Null when there is none.
  static std::shared_ptr<Context> GetContext(const std::string& key);
  template <std::derived_from<Context> T>
  static std::shared_ptr<T> GetContext(const std::string& key = TypeOf<T>().Name()) {
    return Any(GetContext(key)).As<std::shared_ptr<T>>();
  }

  static void RemoveContext(const std::string& key);
  template <class T>
  static void RemoveContext() {
    RemoveContext(TypeOf<T>().Name());
  }

  static std::shared_ptr<ApplicationContext> GetApplicationContext();
  static void SetApplicationContext(std::shared_ptr<ApplicationContext> context);

 private:
  template <class T>
  static Entry<T> Unwrap(const Any& value) {
    return value.HasValue() ? value.As<Entry<T>>() : Entry<T>();
  }

  Any Lookup(const std::string& name, bool cascade) const;

  std::shared_ptr<Context> contextBase_;
  std::map<std::string, Any> entries_;
};

/// The context of one signed-in player.
class PlayerContext : public Context {
 public:
  explicit PlayerContext(std::string username) : username_(std::move(username)) {}

  const std::string& Username() const { return username_; }

 private:
  std::string username_;
};

}  // namespace pulselane
