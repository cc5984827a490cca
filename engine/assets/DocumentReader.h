#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/Json.h"

namespace pulselane {

class AssetSource;

/// Reads the hand-written JSON files of docs/templates.md and spells out their shorthands: constants, reuse and
/// overrides. It knows nothing of types or scenes, so any thread may have one.
///
/// Each function gives nothing when the key has no file, and throws `FormatError` naming the file and the node.
class DocumentReader {
 public:
  explicit DocumentReader(const AssetSource& source) : source_(source) {}

  /// An object of members.
  std::optional<Json> ReadMembers(const std::string& key);
  /// A node in which every node has a "name", and "use" is left only to say where a node came from.
  std::optional<Json> ReadTemplate(const std::string& key);
  /// A nameless node whose children are the scene's root objects.
  std::optional<Json> ReadScene(const std::string& key);

 private:
  std::optional<Json> ParseFile(const std::string& key) const;
  const Json& SharedConstants();

  Json Expand(const Json& node, const std::string& key, const std::string& path);
  void Overlay(Json& target, const Json& node, const std::string& key, const std::string& path);

  const AssetSource& source_;
  std::optional<Json> sharedConstants_;
  std::map<std::string, Json> templates_;
  std::vector<std::string> keysBeingRead_;
};

/// Throws the `FormatError` for a problem at a node of the file with this key. The root's path is empty.
[[noreturn]] void ThrowDocumentError(std::string_view key, std::string_view nodePath, std::string_view problem);

/// The path of a child of the node at `parentPath`.
std::string ChildPath(std::string_view parentPath, std::string_view name);

}  // namespace pulselane
