#pragma once
// Conversion of a bound callback's argument to a method's parameter type.

namespace engine::detail {

template <class Arg>
std::decay_t<Arg> FromCallArg(const CallArg& a) {
    using T = std::decay_t<Arg>;
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
        if (auto* v = std::get_if<bool>(&a)) return static_cast<T>(*v);
        if (auto* v = std::get_if<int>(&a)) return static_cast<T>(*v);
        if (auto* v = std::get_if<float>(&a)) return static_cast<T>(*v);
        return T{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* v = std::get_if<std::string>(&a)) return *v;
        return {};
    } else if constexpr (std::is_same_v<T, Vec2>) {
        if (auto* v = std::get_if<Vec2>(&a)) return *v;
        if (auto* v = std::get_if<Vec3>(&a)) return Vec2(*v);
        return {};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        if (auto* v = std::get_if<Vec3>(&a)) return *v;
        if (auto* v = std::get_if<Vec2>(&a)) return Vec3(*v, 0.f);
        return {};
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        if (auto* v = std::get_if<Ref<GameObject>>(&a)) return *v;
        return {};
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        if (auto* v = std::get_if<Ref<GameObject>>(&a)) return v->Get();
        return nullptr;
    } else if constexpr (std::is_pointer_v<T>) {
        if (auto* v = std::get_if<std::any>(&a)) {
            if (auto* p = std::any_cast<T>(v)) return *p;
            using Mutable = std::remove_const_t<std::remove_pointer_t<T>>*;
            if constexpr (!std::is_same_v<Mutable, T>) {
                // A const parameter accepts a payload passed as a mutable pointer.
                if (auto* p = std::any_cast<Mutable>(v)) return *p;
            }
        }
        return nullptr;
    } else {
        if (auto* v = std::get_if<std::any>(&a)) {
            if (auto* p = std::any_cast<T>(v)) return *p;
            if (auto* p = std::any_cast<const T*>(v)) return **p;
            if (auto* p = std::any_cast<T*>(v)) return **p;
        }
        return T{};
    }
}

}  // namespace engine::detail
