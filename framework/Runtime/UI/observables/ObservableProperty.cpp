/*
 * Instantiates the property template for the types its header declares extern, which need these
 * definitions to link.
 */
#include "framework/Runtime/UI/observables/ObservableProperty.h"

namespace pulselane {

template class ObservableProperty<bool>;
template class ObservableProperty<int>;
template class ObservableProperty<float>;
template class ObservableProperty<std::string>;

}  // namespace pulselane
