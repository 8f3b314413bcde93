/*
 * Keeps the scene tree consistent: links between parent and children, activity handed down the
 * tree, and destruction in two steps. Destroy only marks a subtree, stops its routines and flags
 * the engine, so pointers stay usable until the engine frees the objects. SetActive and SetParent
 * both end in RefreshActiveInHierarchy, which works out a subtree's activity from the state of its
 * parent.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace Platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), life_(std::make_shared<const bool>(true)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // A given parent decides the engine; the current one matters only for a root.
    Engine* engine = parent ? &parent->Owner() : Engine::Current();
    if (!engine) throw std::logic_error("No engine is running");
    return engine->NewObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    object->MarkDestroying();
    object->engine_.destroyPending_ = true;
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->StopAllRoutines();
    component->destroying_ = true;
    component->Object().engine_.destroyPending_ = true;
}

void GameObject::MarkDestroying() {
    destroying_ = true;
    for (auto& c : components_) c->StopAllRoutines();
    for (auto* child : children_) child->MarkDestroying();
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here, since the children take only this value from their
    // parent.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Routines end with their object's deactivation, before any hook can start new ones.
    if (!now)
        for (auto& c : components_) c->StopAllRoutines();
    // Hooks may add components or children while these loops run, so both walk copies; the copied
    // pointers stay good because Destroy only marks.
    auto components = std::vector<Component*>();
    for (auto& c : components_) components.push_back(c.get());
    for (auto* c : components) c->RefreshEnabledState();
    auto children = children_;
    for (auto* child : children) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::DontDestroyOnLoad() {
    if (parent_) SetParent(nullptr);
    persistent_ = true;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    // Checked before any link changes, so a refused parent leaves the tree as it was.
    for (auto* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("An object cannot become a child of itself");
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        persistent_ = false;
    }
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Taken out first, so the index counts places among the other siblings: A set to 2 in A, B, C
    // gives B, C, A. SetAsLastSibling passes the full count and relies on the clamp.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Follows the first live child of each name and does not backtrack: with two children called
// Panel, "Panel/Button" is looked for only in the first. An empty path gives the object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* child : at->children_)
            if (child->name_ == part && !child->destroying_) {
                next = child;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (destroying_) throw std::logic_error("Cannot add a component to a destroyed object: " + name_);
    Component* raw = component.get();
    // Set before Register, so the engine is handed a component that already knows its object.
    raw->object_ = this;
    components_.push_back(std::move(component));
    engine_.Register(raw);
    return raw;
}

} // namespace Platform
