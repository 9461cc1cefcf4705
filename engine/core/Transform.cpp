/*
 * Keeps an object's local placement and its position in the hierarchy. Only local values are
 * stored; each world value is computed by walking up the parents, and world setters convert into
 * the parent's space and then call the local setters. Every object is owned by exactly one list,
 * its parent's children or its scene's roots, and reparenting or reordering moves that ownership.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    // Counts this transform's own changes only: when a parent moves, its children's versions stay
    // the same although their world placement changes.
    ++version_;
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    ++version_;
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    ++version_;
}

Mat4 Transform::localToWorld() const {
    // Applied right to left: a point is scaled, then rotated, then moved, and only then taken
    // through the parents.
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.f)) : localPosition_;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.f)) : p);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
    // Multiplied per axis, ignoring rotations between the levels, so it cannot express the skew of
    // a rotated child under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * Vec4(p, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocal() * Vec4(p, 1.f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}

std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : gameObject().scene_->roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make the walks up the parents endless. Starting at newParent itself also
    // catches parenting to self.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) {
            Log::Error("Cannot parent '" + gameObject().Path() + "' under its own descendant");
            return;
        }
    GameObject& self = gameObject();
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    // Looked up while parent_ is still the old one, since SiblingList depends on it.
    auto& siblings = SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == &self; });
    if (it == siblings.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);

    Scene* scene = newParent ? newParent->gameObject().scene_ : self.scene_;
    if (!scene) scene = &self.world().activeScene();
    parent_ = newParent;
    (newParent ? newParent->children_ : scene->roots_).push_back(std::move(owned));
    // Descendants carry their own scene pointer, so the whole subtree is updated, inactive objects
    // included.
    if (scene != self.scene_)
        self.VisitSubtree(true, [&](const GameObject& o) {
            const_cast<GameObject&>(o).scene_ = scene;
            return true;
        });

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.f);
        // Undoes the new parent's scale per axis: world 6 under parent -2 gives 6 / 2 * -1 = -3.
        // The lower bound avoids division by zero.
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale));
    }
    ++version_;
    // An object under construction gets no hooks yet; World::Activate delivers them later.
    if (!self.constructing_)
        self.world().SetActiveRecursiveFromParent(
            self, newParent ? newParent->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index]->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const {
    auto& siblings = const_cast<Transform*>(this)->SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &gameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    int current = GetSiblingIndex();
    if (current < 0) return;
    // The index counts positions after the removal below: in A B C, moving A to 2 gives B C A. The
    // huge index of SetAsLastSibling is clamped to the end here.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    std::unique_ptr<GameObject> owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(owned));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // Descends one name per round, taking the first living child that matches; "a/b" looks for a,
    // then b inside it. An empty path returns this transform.
    while (!path.empty() && t) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : t->children_)
            if (c->IsAlive() && c->name() == part) {
                next = c->transform_;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

}  // namespace engine
