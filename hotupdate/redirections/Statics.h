#pragma once

/// Types that stand for namespaces of free functions, which scripts call as their static methods.
namespace pulselane::statics {

struct GameObjectExtension {};
struct JsonFormatter {};
struct JsonMapper {};
struct Log {};
struct MessageSerializer {};

}  // namespace pulselane::statics
