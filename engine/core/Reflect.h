#pragma once

// Reflection by declaration. A component or record lists its fields once, in declaration order,
// base class first:
//
//   struct Score {
//       int level = 7;
//       std::string name;
//       template <class V> void Reflect(V& v) { v("level", level); v("name", name); }
//   };
//
// A visitor is any object callable as v(const char* name, Member& member). The same declaration
// drives scene and template loading, JSON records, record files and the debug view.
//
// Enumerations read by name in data files declare their names next to the enum:
//   ENGINE_ENUM_NAMES(DROP_TYPE, {"WATER", DROP_TYPE::WATER}, {"LAVA", DROP_TYPE::LAVA})

#include <span>
#include <type_traits>

namespace engine {

template <class E>
struct EnumName {
    const char* name;
    E value;
};

#define ENGINE_ENUM_NAMES(E, ...)                                                 \
    [[maybe_unused]] inline std::span<const ::engine::EnumName<E>> EnumNames(E) { \
        static const ::engine::EnumName<E> names[] = {__VA_ARGS__};               \
        return names;                                                             \
    }

struct NullVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Reflected = requires(T& t, NullVisitor& v) {
    t.Reflect(v);
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNames(e);
};

}  // namespace engine
