// Maybe<T>: the result of a lookup that can find nothing. Pointers are their own "absent" (null);
// every other value is wrapped in std::optional.
#pragma once

#include <memory>
#include <optional>

namespace cascade {

template <typename T>
struct MaybeOf {
    using type = std::optional<T>;
};
template <typename T>
struct MaybeOf<T*> {
    using type = T*;
};
template <typename T>
struct MaybeOf<std::shared_ptr<T>> {
    using type = std::shared_ptr<T>;
};

template <typename T>
using Maybe = typename MaybeOf<T>::type;

}  // namespace cascade
