#pragma once
// The name of one server configuration group.
#include <string>

namespace Ostrel::Core {

struct ConfigGroupNames {
    explicit ConfigGroupNames(std::string groupName) : name(std::move(groupName)) {}
    const std::string& ToString() const { return name; }
    operator const std::string&() const { return name; }

    std::string name;
};

} // namespace Ostrel::Core
