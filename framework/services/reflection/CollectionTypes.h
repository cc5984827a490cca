#pragma once

#include "base/object/Any.h"

namespace pulselane {

/// The generic definition of arrays: the lists whose type was named with "[]".
template <class Element>
struct ArrayOf;

/// Collection types whose arguments are known only at run time. Their instances are filled and walked through the
/// type. The same arguments give the same type until the application ends.
namespace CollectionTypes {

const Type& List(const Type& element);
/// A rank above 1 names the type "Element[,]", with a comma for each further dimension. Its elements lie in one row.
const Type& Array(const Type& element, int rank = 1);
/// The number of dimensions of such an array.
int Rank(const Type& array);
const Type& Dictionary(const Type& key, const Type& value);

}  // namespace CollectionTypes
}  // namespace pulselane
