/*
 * Builds list, array and dictionary types at run time and keeps one `Type` object for each
 * combination. The public functions compose a name and hand it to `TypeFor`, which finds or makes
 * the type in a global cache under a lock. Each type carries callbacks that create a `Collection`,
 * add to it and walk it.
 */
#include "framework/services/reflection/CollectionTypes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/Global.h"

namespace pulselane::CollectionTypes {
namespace {

/// An instance of any of these types. A list's keys are its indices.
class Collection : public Object {
 public:
  explicit Collection(const Type& type) : type_(type) {}

  const Type& GetType() const override { return type_; }

  void Add(const Any& key, const Any& value) {
    if (type_.Kind() == TypeKind::List) {
      // The given key is ignored: two adds to an empty list get the keys 0 and 1.
      entries_.emplace_back(static_cast<int>(entries_.size()), value);
      return;
    }
    // Keys are compared with `==` alone, one by one, so each add to a dictionary walks the entries
    // already there.
    const auto hasKey = [&](const auto& entry) { return entry.first == key; };
    if (std::ranges::any_of(entries_, hasKey)) detail::ThrowDuplicateKey(key);
    entries_.emplace_back(key, value);
  }

  void ForEach(const std::function<void(const Any&, const Any&)>& visit) const {
    for (const auto& [key, value] : entries_) visit(key, value);
  }

 private:
  const Type& type_;
  std::vector<std::pair<Any, Any>> entries_;
};

class CollectionType : public Type {
 public:
  explicit CollectionType(TypeDefinition definition) : Type({}) {
    MethodInfo& constructor = definition.Constructors.emplace_back();
    constructor.Accepts = [](Arguments arguments) { return arguments.empty(); };
    // Captures `this`, so a type must stay at the address where it was built.
    constructor.Body = [this](Any&, Arguments) { return std::make_shared<Collection>(*this); };
    definition.AddEntry = [](Any& self, const Any& key, const Any& value) { self.Ref<Collection>().Add(key, value); };
    definition.ForEachEntry = [](const Any& self, const auto& visit) { self.Ref<Collection>().ForEach(visit); };
    Define(std::move(definition));
  }
};

/// By definition, arguments and an array's rank. Types of one name from two script domains are two types.
struct Cache {
  std::mutex Mutex;
  // Map nodes do not move on insertion, so the references handed out stay valid after the lock is
  // released.
  std::map<std::tuple<const Type*, std::vector<const Type*>, int>, CollectionType> Types;
};

const Type& TypeFor(std::string fullName, const Type& generic, const std::vector<const Type*>& arguments,
                    int rank = 0) {
  TypeDefinition definition{.FullName = std::move(fullName),
                            .Kind = arguments.size() == 1 ? TypeKind::List : TypeKind::Dictionary,
                            .GenericDefinition = &generic,
                            .GenericArguments = arguments};
  Cache& cache = Global<Cache>::Get();
  const std::scoped_lock lock(cache.Mutex);
  // Builds the type in its node, and only for a new key. Lists have rank 0 and arrays 1 or more.
  return cache.Types.try_emplace({&generic, arguments, rank}, std::move(definition)).first->second;
}

}  // namespace

const Type& List(const Type& element) {
  return TypeFor(fmt::format("List<{}>", element.FullName()), TypeOf<Open<ListOf>>(), {&element});
}

const Type& Array(const Type& element, int rank) {
  // Must come before the name is built, as `rank - 1` is used there as a string length.
  if (rank < 1) throw ArgumentOutOfRangeError(fmt::format("An array has no rank {}.", rank));
  return TypeFor(fmt::format("{}[{}]", element.FullName(), std::string(rank - 1, ',')), TypeOf<Open<ArrayOf>>(),
                 {&element}, rank);
}

int Rank(const Type& array) {
  const std::string_view name = array.FullName();
  // For "T[,]" this is 4 - 1 - 1 = 2. The last bracket counts, so "T[][,]" also gives 2, the rank
  // of the outer array.
  return static_cast<int>(name.size() - name.find_last_of('[')) - 1;
}

const Type& Dictionary(const Type& key, const Type& value) {
  return TypeFor(fmt::format("Dictionary<{}, {}>", key.FullName(), value.FullName()), TypeOf<Open<DictionaryOf>>(),
                 {&key, &value});
}

}  // namespace pulselane::CollectionTypes
