#pragma once
// A text dump of the visible object tree, one line per object, indented by depth: the object's
// path (what `tap PATH` takes), its screen position and size, and what its components say of
// themselves (text, sprite, button state). An inactive object gets one line marked "(inactive)"
// and its subtree is left out. Serves tests, the demo transcript and debugging.
#include <string>

namespace Platform {

class Engine;
class GameObject;

namespace TreeDump {
struct Options {
    bool geometry = true;
    bool inactive = true;
};
std::string Visible(const Engine& engine, const Options& options = {});
std::string Visible(const GameObject& root, const Options& options = {});
} // namespace TreeDump

} // namespace Platform
