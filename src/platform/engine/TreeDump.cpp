/*
 * Walks the object tree depth first and appends one line per object to a single string, parents
 * before their children. Both entry points start at depth 0; the engine-wide one also leaves out
 * the hidden roots.
 */
#include "platform/engine/TreeDump.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"

namespace Platform::TreeDump {
namespace {

std::string Geometry(const GameObject& object) {
    const auto& t = object.Transform();
    Vec2 pos = t.WorldPosition();
    Rect r = t.WorldRect();
    char buf[96];
    // Adding 0.0 turns a negative zero into a plain one: -0.3 rounds to -0.0, which would print as
    // "-0". Sizes go through fabs, so a mirrored rectangle still shows a positive width and
    // height.
    std::snprintf(buf, sizeof buf, " @%.0f,%.0f %.0fx%.0f", std::round(pos.x) + 0.0, std::round(pos.y) + 0.0,
                  std::round(std::fabs(r.width)) + 0.0, std::round(std::fabs(r.height)) + 0.0);
    return buf;
}

void Dump(const GameObject& object, int depth, const Options& options, std::string& out) {
    if (object.IsDestroying()) return;
    if (!object.ActiveInHierarchy()) {
        // Only an object switched off itself gets a line. A starting object that is inactive
        // merely through its parent yields no text.
        if (options.inactive && object.ActiveSelf() == false) {
            out.append(static_cast<size_t>(depth) * 2, ' ');
            out += object.Path() + " (inactive)\n";
        }
        return;
    }
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += object.Path();
    if (options.geometry) out += Geometry(object);
    std::string details;
    for (auto& c : object.Components()) {
        if (c->IsDestroying()) continue;
        std::string text = c->Describe();
        // A component with nothing to say is left out even when it is off.
        if (text.empty()) continue;
        if (!c->Enabled()) text += " (off)";
        if (!details.empty()) details += "; ";
        details += text;
    }
    if (!details.empty()) out += " [" + details + "]";
    out += '\n';
    for (auto* child : object.Children()) Dump(*child, depth + 1, options, out);
}

// Hosts of the platform layers that no player sees.
bool Hidden(const GameObject& root) { return root.Name() == "RoutineHost" || root.Name() == "UIRuntime"; }

} // namespace

std::string Visible(const GameObject& root, const Options& options) {
    std::string out;
    Dump(root, 0, options, out);
    return out;
}

std::string Visible(const Engine& engine, const Options& options) {
    std::string out;
    for (auto* root : engine.Roots())
        if (!Hidden(*root)) Dump(*root, 0, options, out);
    return out;
}

} // namespace Platform::TreeDump
