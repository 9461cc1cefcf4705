#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The axes a move is measured along.
enum class Space { Self, World };

// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// ordered list of children, which it owns. World values are computed from the parent chain.
class Transform final : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return EulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerDegrees(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }
    Vec3 lossyScale() const;

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    // Moves by delta along the object's own axes (Space::Self: rotated with it, not scaled), or
    // along the world axes.
    void Translate(const Vec3& delta, Space relativeTo = Space::Self) {
        SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
    }

    Transform* parent() const { return parent_; }
    // Moves this object under newParent (nullptr: a root of its scene). With worldPositionStays the
    // world placement is kept, otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform* root();

    // Increases on every change of this transform's local values; consumers compare it to notice moves.
    std::uint64_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class World;
    friend class Scene;

    std::vector<std::unique_ptr<GameObject>>& SiblingList();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::uint64_t version_ = 0;
};

template <class F>
bool GameObject::VisitSubtree(bool includeInactive, F&& visit) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return true;
    if (!visit(*this)) return false;
    for (std::size_t i = 0; i < transform_->childCount(); ++i)
        if (!transform_->GetChild(i)->gameObject().VisitSubtree(includeInactive, visit)) return false;
    return true;
}

}  // namespace engine
