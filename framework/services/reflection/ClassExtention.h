#pragma once

/// Null tests for every kind of reference.
namespace pulselane::ClassExtention {

/// Whether a pointer, handle, optional, function or `Any` refers to nothing. The handle of a destroyed object is not
/// null, and neither is anything that cannot be.
template <class T>
bool IsNull(const T& reference) {
  if constexpr (requires { reference.WasSet(); }) {
    return !reference.WasSet();
  } else if constexpr (requires { reference.HasValue(); }) {
    return !reference.HasValue();
  } else if constexpr (requires { reference.has_value(); }) {
    return !reference.has_value();
  } else if constexpr (requires(T other) {
                         other = nullptr;
                         static_cast<bool>(other);
                       }) {
    return !reference;
  } else {
    return false;
  }
}

template <class T>
bool IsNotNull(const T& reference) {
  return !IsNull(reference);
}

void Example();

}  // namespace pulselane::ClassExtention
