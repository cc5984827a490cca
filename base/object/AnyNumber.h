#pragma once

#include "base/object/Any.h"

namespace pulselane {

/// Calls `visit` with a zero of each number type in turn, until it returns true. Tells whether it did.
template <class Visitor>
bool AnyNumberType(Visitor visit) {
  const auto tryEach = [&]<class... T>() { return (visit(T{}) || ...); };
  return tryEach.template operator()<int, float, double, long, unsigned, unsigned long, short, unsigned short,
                                     signed char, unsigned char, long long, unsigned long long>();
}

/// Calls `visit` with the number that a value holds, in its own type. False when it holds no number.
template <class Visitor>
bool VisitNumber(const Any& value, Visitor visit) {
  return AnyNumberType([&]<class T>(T) {
    const T* number = value.Find<T>();
    if (number) visit(*number);
    return number != nullptr;
  });
}

}  // namespace pulselane
