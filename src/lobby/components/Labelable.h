#pragma once
// A text label by which code picks one object among several (the store's pack art by name).
#include <string>

#include "platform/engine/Component.h"

class Labelable : public Platform::Component {
public:
    std::string label;
};
