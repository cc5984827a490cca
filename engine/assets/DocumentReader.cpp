/*
 * Turns JSON files into documents in which constants are replaced and templates are expanded.
 * ReadMembers parses a file and resolves its constants; ReadTemplate and ReadScene build on it
 * with Expand, which starts from the used template and has Overlay lay the node over it. Templates
 * may use templates, so these methods call each other; keysBeingRead_ holds the chain to stop
 * cycles, and templates_ keeps what is finished. Nothing here is locked, so a reader belongs to
 * one thread at a time.
 */
#include "engine/assets/DocumentReader.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/text/Strings.h"
#include "engine/assets/AssetId.h"
#include "engine/assets/AssetSource.h"

namespace pulselane {
namespace {

constexpr char kSharedConstantsKey[] = "Constants";

/// Lays `top` over `base`: objects member by member, lists of children end to end, and anything else in its place.
void Merge(Json& base, const Json& top) {
  // A null in top replaces a value and does not delete it. Laying {"size": {"y": 5}} over {"size":
  // {"x": 1, "y": 2}} gives x 1 and y 5.
  if (!base.IsObject() || !top.IsObject()) {
    base = top;
    return;
  }
  for (const auto& [name, value] : top.AsObject()) {
    Json& slot = base.AsObject()[name];
    if (name == "children" && slot.IsArray() && value.IsArray()) {
      for (const Json& child : value.AsArray()) slot.Append(child);
    } else {
      Merge(slot, value);
    }
  }
}

std::string NameOf(const Json& node) {
  const Json* name = node.Find("name");
  return name && name->IsString() ? name->AsString() : "";
}

/// Puts the values of constants in place of their names, throughout one file.
class ConstantResolver {
 public:
  ConstantResolver(std::string key, const Json& shared, Json local)
      : key_(std::move(key)), shared_(shared), local_(std::move(local)) {}

  Json Resolve(const Json& value, const std::string& path) {
    if (value.IsString()) return ResolveText(value.AsString(), path);
    if (value.IsObject()) return ResolveObject(value, path);
    if (!value.IsArray()) return value;
    Json::Array elements;
    for (const Json& element : value.AsArray()) elements.push_back(Resolve(element, ChildPath(path, NameOf(element))));
    return elements;
  }

 private:
  Json ResolveText(const std::string& text, const std::string& path) {
    if (!text.starts_with('$')) return text;
    if (text.starts_with("$$")) return text.substr(1);
    // What follows a slash stays on the value, for the reader of colours.
    const std::size_t slash = std::min(text.find('/'), text.size());
    // In "$accent/0.5" the slash is at 7, so "accent" is looked up and "/0.5" is put back on its
    // value. Without a slash the value may be of any kind.
    Json value = Lookup(text.substr(1, slash - 1), path);
    if (slash == text.size()) return value;
    if (!value.IsString()) ThrowDocumentError(key_, path, fmt::format("{} needs a \"#rrggbb\" colour.", text));
    return value.AsString() + text.substr(slash);
  }

  Json Lookup(const std::string& name, const std::string& path) {
    const Json* definition = local_.Find(name) ? local_.Find(name) : shared_.Find(name);
    if (!definition) ThrowDocumentError(key_, path, fmt::format("There is no constant ${}.", name));
    // The list holds the chain of names now open, so with a defined as "$b" and b as "$a" the
    // second a fails.
    if (std::ranges::count(namesBeingResolved_, name) > 0) {
      ThrowDocumentError(key_, path, fmt::format("The constant ${} is defined by itself.", name));
    }
    namesBeingResolved_.push_back(name);
    // Resolved anew at each use, in this file's terms: a shared constant that refers to $accent
    // gets the file's own accent if it has one.
    Json value = Resolve(*definition, path);
    namesBeingResolved_.pop_back();
    return value;
  }

  // Resolves the members first, so a "use" that names a constant has become that constant's value
  // by the time it is looked at. Bases are merged in order and the object's own members last:
  // bases {"a": 1, "b": 1} and {"b": 2} under {"a": 3} give a 3 and b 2.
  Json ResolveObject(const Json& object, const std::string& path) {
    Json::Object own;
    for (const auto& [name, value] : object.AsObject()) own[name] = Resolve(value, path);

    // A "use" that is still a text names a template, which is not for us to follow.
    const auto use = own.find("use");
    if (use == own.end() || use->second.IsString()) return own;
    const Json::Array bases = use->second.IsArray() ? use->second.AsArray() : Json::Array(1, use->second);
    own.erase(use);
    Json merged = Json::Object();
    for (const Json& base : bases) {
      if (!base.IsObject()) ThrowDocumentError(key_, path, "\"use\" needs a template's key or constant objects.");
      Merge(merged, base);
    }
    Merge(merged, std::move(own));
    return merged;
  }

  const std::string key_;
  const Json& shared_;
  const Json local_;
  std::vector<std::string> namesBeingResolved_;
};

/// Where a descendant is: its parent's list of children and its place in it. No list means no such descendant.
struct ChildSlot {
  Json::Array* Siblings = nullptr;
  Json::Array::iterator Position;
};

// Takes one name of the path per step, and the first child of that name. The result points into
// the node's own lists and goes stale when they change.
ChildSlot FindDescendant(Json& node, std::string_view path) {
  ChildSlot slot;
  Json* parent = &node;
  for (const std::string& name : Split(path, '/')) {
    if (!parent->Find("children")) return {};
    slot.Siblings = &parent->AsObject().at("children").AsArray();
    slot.Position = std::ranges::find(*slot.Siblings, name, NameOf);
    if (slot.Position == slot.Siblings->end()) return {};
    parent = &*slot.Position;
  }
  return slot;
}

}  // namespace

void ThrowDocumentError(std::string_view key, std::string_view nodePath, std::string_view problem) {
  if (nodePath.empty()) throw FormatError(fmt::format("{}.json: {}", key, problem));
  throw FormatError(fmt::format("{}.json, node {}: {}", key, nodePath, problem));
}

// An unnamed child is shown by its parent's path: "Panel" and "" give "Panel".
std::string ChildPath(std::string_view parentPath, std::string_view name) {
  return fmt::format("{}{}{}", parentPath, parentPath.empty() || name.empty() ? "" : "/", name);
}

std::optional<Json> DocumentReader::ReadMembers(const std::string& key) {
  std::optional<Json> document = ParseFile(key);
  if (!document) return std::nullopt;
  // Taken out before resolving, so a constant that nothing uses is never resolved, and ReadScene
  // can ask for exactly one member.
  Json local = std::move(document->AsObject()["constants"]);
  document->AsObject().erase("constants");
  return ConstantResolver(key, SharedConstants(), std::move(local)).Resolve(*document, "");
}

std::optional<Json> DocumentReader::ReadTemplate(const std::string& key) {
  if (const auto known = templates_.find(key); known != templates_.end()) return known->second;
  // Keys in progress are not yet in templates_, so they are caught here: if A uses B and B uses A,
  // the message shows "A > B > A".
  if (std::ranges::count(keysBeingRead_, key) > 0) {
    ThrowDocumentError(key, "", fmt::format("It uses itself: {} > {}.", Join(keysBeingRead_, " > "), key));
  }
  std::optional<Json> root = ReadMembers(key);
  if (!root) return std::nullopt;
  // Set before expanding, so it overrides the name of the template that this one uses.
  if (!root->Find("name")) root->Set("name", AssetId{key}.Name());
  keysBeingRead_.push_back(key);
  Json expanded = Expand(*root, key, "");
  keysBeingRead_.pop_back();
  return templates_[key] = std::move(expanded);
}

std::optional<Json> DocumentReader::ReadScene(const std::string& key) {
  const std::optional<Json> scene = ReadMembers(key);
  if (!scene) return std::nullopt;
  const Json* objects = scene->Find("objects");
  if (!objects || scene->AsObject().size() != 1) ThrowDocumentError(key, "", "A scene is {\"objects\": [...]}.");
  // The objects become children of an unnamed root, so a scene expands just as a template does.
  return Expand(Json::Object{{"children", *objects}}, key, "");
}

std::optional<Json> DocumentReader::ParseFile(const std::string& key) const {
  const std::optional<std::string> text = source_.Read(key + ".json");
  if (!text) return std::nullopt;
  Json document;
  try {
    document = Json::Parse(*text, JsonComments::Allowed);
  } catch (const FormatError& error) {
    ThrowDocumentError(key, "", error.what());
  }
  if (!document.IsObject()) ThrowDocumentError(key, "", "The file must hold an object.");
  return document;
}

const Json& DocumentReader::SharedConstants() {
  // Without the file an empty value is stored, so the file is looked for only once.
  if (!sharedConstants_) sharedConstants_ = ParseFile(kSharedConstantsKey).value_or(Json());
  return *sharedConstants_;
}

Json DocumentReader::Expand(const Json& node, const std::string& key, const std::string& path) {
  Json expanded = Json::Object{{"name", ""}};
  if (const Json* use = node.Find("use")) {
    std::optional<Json> used = ReadTemplate(use->AsString());
    if (!used) ThrowDocumentError(key, path, fmt::format("There is no template \"{}\".", use->AsString()));
    expanded = std::move(*used);
  }
  Overlay(expanded, node, key, path);
  return expanded;
}

// Members are laid first and overrides applied after, so an override can reach both the template's
// children and those that the node adds. A patch is laid over its node by the same method, so it
// may add children or have overrides of its own.
void DocumentReader::Overlay(Json& target, const Json& node, const std::string& key, const std::string& path) {
  if (!node.IsObject()) ThrowDocumentError(key, path, fmt::format("{} is not a node.", node.Write()));
  for (const auto& [name, value] : node.AsObject()) {
    if (name == "children") {
      if (!value.IsArray()) ThrowDocumentError(key, path, "\"children\" must be a list.");
      for (const Json& child : value.AsArray()) {
        // Goes through Expand, so added children may use templates; they follow the template's
        // own.
        target.AsObject()[name].Append(Expand(child, key, ChildPath(path, NameOf(child))));
      }
    } else if (name == "name" && !value.IsString()) {
      ThrowDocumentError(key, path, "\"name\" must be a text.");
    } else if (name != "override") {
      Merge(target.AsObject()[name], value);
    }
  }

  const Json* overrides = node.Find("override");
  if (!overrides) return;
  if (!overrides->IsObject()) ThrowDocumentError(key, path, "\"override\" must be an object of paths.");
  for (const auto& [relativePath, patch] : overrides->AsObject()) {
    const std::string patchPath = ChildPath(path, relativePath);
    // Looked up anew for each path, since an earlier patch may have moved or removed nodes.
    const ChildSlot slot = FindDescendant(target, relativePath);
    if (!slot.Siblings) ThrowDocumentError(key, patchPath, "There is no such node to override.");
    if (patch.Find("use")) ThrowDocumentError(key, patchPath, "An override cannot use a template.");
    if (patch.IsNull()) {
      // A null patch removes the node, as in {"Panel/Title": null}.
      slot.Siblings->erase(slot.Position);
    } else {
      Overlay(*slot.Position, patch, key, patchPath);
    }
  }
}

}  // namespace pulselane
