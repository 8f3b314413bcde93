#pragma once
// A material as a content bundle carries it: its name and its description, kept as given (the
// headless renderer draws nothing with it). Plain value, any thread.
#include <memory>
#include <string>

namespace Platform::UI {

struct Material {
    std::string name;
    std::string description;
};

using MaterialPtr = std::shared_ptr<const Material>;

} // namespace Platform::UI
