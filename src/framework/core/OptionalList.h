#pragma once
// A record's optional list read in place: the list, or an empty one when it is absent, without
// the copy that value_or makes of a present list.
#include <optional>
#include <vector>

namespace Ostrel::Core {

template <class T>
const std::vector<T>& ListOrEmpty(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> empty;
    return list ? *list : empty;
}

} // namespace Ostrel::Core
