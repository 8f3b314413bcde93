#pragma once
// A text dump of the visible object tree: one line per active object, indented by depth, with
// what its components say of themselves. Serves tests, the demo transcript and debugging.
#include <string>

namespace Platform {

class Engine;
class GameObject;

namespace TreeDump {
std::string Visible(const Engine& engine);
std::string Visible(const GameObject& root);
} // namespace TreeDump

} // namespace Platform
