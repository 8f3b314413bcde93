#include "platform/engine/TreeDump.h"

#include "platform/engine/Engine.h"

namespace Platform::TreeDump {
namespace {

void Dump(const GameObject& object, int depth, std::string& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += object.Name();
    std::string details;
    for (auto& c : object.Components()) {
        if (c->IsDestroying() || !c->Enabled()) continue;
        std::string text = c->Describe();
        if (text.empty()) continue;
        if (!details.empty()) details += "; ";
        details += text;
    }
    if (!details.empty()) out += " [" + details + "]";
    out += '\n';
    for (auto* child : object.Children()) Dump(*child, depth + 1, out);
}

} // namespace

std::string Visible(const GameObject& root) {
    std::string out;
    Dump(root, 0, out);
    return out;
}

std::string Visible(const Engine& engine) {
    std::string out;
    for (auto* root : engine.Roots())
        if (root->Name() != "RoutineHost") Dump(*root, 0, out);
    return out;
}

} // namespace Platform::TreeDump
