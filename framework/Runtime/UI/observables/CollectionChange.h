#pragma once

namespace pulselane {

/// The kind of one change of a collection. The observable collections never raise `Move`.
enum class CollectionChange { Add, Remove, Replace, Move, Reset };

}  // namespace pulselane
