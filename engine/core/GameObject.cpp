/*
 * Keeps a node's own state and hands its wider effects to the World, which acts on layer changes,
 * activation and newly attached components. Questions about the tree go through the transform, so
 * transform_ must be set before the parent, a path or a child is asked for.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first: their components may still look at this object's transform while dying.
    transform_->children_.clear();
    // The transform is itself one of these components, so transform_ dangles from here on.
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == layer_) return;
    layer_ = layer;
    world_->NotifyLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    // Until loading ends, or once destruction has begun, only the flag changes.
    if (constructing_ || destroying_) return;
    Transform* parent = transform_->parent();
    // A root object counts as having an active parent.
    world_->SetActiveRecursiveFromParent(*this, parent ? parent->gameObject().activeInHierarchy() : true);
}

bool GameObject::IsPersistent() const {
    return scene_ == &world_->persistentScene();
}

std::string GameObject::Path() const {
    std::string path;
    // The walk goes upward, so names are put in front: "/Pin 2" becomes "/Pins/Pin 2".
    for (const GameObject* o = this; o; o = o->Parent())
        path.insert(0, "/" + o->name_);
    return path;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    if (!constructing_ && activeInHierarchy_) world_->BringComponent(*c);
    return c;
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform_->Find(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace engine
