#pragma once

// Reading reflected fields from scene, template and data-asset files.
//
// Values in data files:
//   bool, numbers, strings; enums by name or number; Vec2/Vec3 as [x, y(, z)] or {"x":..};
//   Quat as an angle about z in degrees, [x, y, z] Euler degrees, or {"quat": [x, y, z, w]};
//   Color as "#RRGGBB(AA)", [r, g, b(, a)] in 0..1 or {"r":..}; Rect as [x, y, w, h];
//   lists as arrays; nested records as objects;
//   references to objects, transforms or components of the same file by id, "id/Child/Path",
//   or a component's own id; templates and data assets by path relative to the assets folder;
//   bound callback lists as [{"target": id, "component": type, "method": name, "value": v?}].
// Any fault throws DataError naming the file, the object path and the field.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registry.h"

namespace engine {

class World;
struct TemplateData;
using TemplateRef = std::shared_ptr<const TemplateData>;

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ReadContext {
    World* world = nullptr;
    std::string file;
    std::string objectPath;
    std::string component;
    std::vector<std::string> fields;  // field path being read, for messages
    std::function<GameObject*(std::string_view)> findObject;
    std::function<Component*(std::string_view)> findComponent;

    [[noreturn]] void Fail(const std::string& message) const;
    // Fail naming one field of the object being read (a limit checked after the fields were read).
    [[noreturn]] void FailAt(const std::string& field, const std::string& message);
    std::shared_ptr<DataAsset> LoadAsset(const std::string& path) const;
    TemplateRef LoadTemplate(const std::string& path) const;
};

// ---- scalars -----------------------------------------------------------------------------------
void ReadValue(const nlohmann::json& j, bool& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, int& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, unsigned& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, LayerSet& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, std::int64_t& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, float& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, double& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, std::string& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Vec2& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Vec3& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Vec4& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Quat& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Color& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Rect& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Ref<GameObject>& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, Ref<Transform>& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, CallbackList& out, ReadContext& ctx);
void ReadValue(const nlohmann::json& j, CallArg& out, ReadContext& ctx);

Component* ResolveComponent(const nlohmann::json& j, ReadContext& ctx,
                            const std::function<bool(Component*)>& fits, const char* typeName);

template <class T>
requires std::is_base_of_v<Component, T> &&
    (!std::is_same_v<T, Transform>)void ReadValue(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    Component* c = ResolveComponent(
        j, ctx, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, typeid(T).name());
    out = Ref<T>(dynamic_cast<T*>(c));
}

template <class T>
requires std::is_base_of_v<DataAsset, T>
void ReadValue(const nlohmann::json& j, std::shared_ptr<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a data asset");
    auto asset = ctx.LoadAsset(j.get<std::string>());
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) ctx.Fail("'" + j.get<std::string>() + "' is not a data asset of the expected type");
    out = std::move(typed);
}

template <class E>
requires std::is_enum_v<E>
void ReadValue(const nlohmann::json& j, E& out, ReadContext& ctx) {
    if (j.is_number()) {
        std::underlying_type_t<E> v{};
        if (const NumberFault fault = JsonToInteger(j, v); fault != NumberFault::None)
            ctx.Fail(NumberFaultText(fault));
        out = static_cast<E>(v);
        return;
    }
    if constexpr (NamedEnum<E>) {
        if (j.is_string()) {
            const auto name = j.get<std::string>();
            for (const auto& n : EnumNames(E{}))
                if (name == n.name) {
                    out = n.value;
                    return;
                }
            ctx.Fail("unknown value '" + name + "'");
        }
    }
    ctx.Fail("expected an enumeration value");
}

template <class T>
void ReadValue(const nlohmann::json& j, std::optional<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    T v{};
    ReadValue(j, v, ctx);
    out = std::move(v);
}

template <class T>
void ReadValue(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx);

template <class T>
requires Reflected<T> &&
    (!std::is_base_of_v<Component, T>)void ReadValue(const nlohmann::json& j, T& out, ReadContext& ctx);

template <class T>
void ReadValue(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array");
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.fields.push_back("[" + std::to_string(i) + "]");
        ReadValue(j[i], out[i], ctx);
        ctx.fields.pop_back();
    }
}

// Fields of a reflected object from a JSON object. Keys in `skip` belong to the caller (such as
// "type" and "id"); every other key must name a declared field.
class FieldReader {
  public:
    FieldReader(const nlohmann::json& j, ReadContext& ctx, std::initializer_list<const char*> skip = {})
        : j_(j), ctx_(ctx) {}
    template <class T>
    void operator()(const char* name, T& member) {
        auto it = j_.find(name);
        if (it == j_.end()) return;
        ctx_.fields.emplace_back(name);
        ReadValue(*it, member, ctx_);
        ctx_.fields.pop_back();
    }

  private:
    const nlohmann::json& j_;
    ReadContext& ctx_;
};

void CheckUnknownFields(const nlohmann::json& j, ReadContext& ctx, const std::vector<std::string>& known,
                        std::initializer_list<const char*> skip);

struct FieldNameCollector {
    std::vector<std::string> names;
    template <class T>
    void operator()(const char* name, T&) {
        names.emplace_back(name);
    }
};

template <class T>
void ReadFields(const nlohmann::json& j, T& object, ReadContext& ctx,
                std::initializer_list<const char*> skip) {
    if (!j.is_object()) ctx.Fail("expected an object");
    FieldReader reader(j, ctx, skip);
    object.Reflect(reader);
    FieldNameCollector names;
    object.Reflect(names);
    CheckUnknownFields(j, ctx, names.names, skip);
    // Types with resource caps check the values they were given (ctx.FailAt names the field).
    if constexpr (requires { object.CheckLimits(ctx); }) object.CheckLimits(ctx);
}

template <class T>
requires Reflected<T> &&
    (!std::is_base_of_v<Component, T>)void ReadValue(const nlohmann::json& j, T& out, ReadContext& ctx) {
    ReadFields(j, out, ctx, {});
}

// ---- registration ------------------------------------------------------------------------------
namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        Registry::AddComponentType({name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
                                    [](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                                        if constexpr (Reflected<T>)
                                            ReadFields(j, static_cast<T&>(c), ctx, {"type", "id", "enabled"});
                                        else
                                            CheckUnknownFields(j, ctx, {}, {"type", "id", "enabled"});
                                    }});
    }
};

template <class T>
struct AssetRegistrar {
    explicit AssetRegistrar(const char* name) {
        Registry::AddAssetType({name, typeid(T), [] { return std::unique_ptr<DataAsset>(new T()); },
                                [](DataAsset& a, const nlohmann::json& j, ReadContext& ctx) {
                                    if constexpr (Reflected<T>)
                                        ReadFields(j, static_cast<T&>(a), ctx, {"type"});
                                    else
                                        CheckUnknownFields(j, ctx, {}, {"type"});
                                }});
    }
};

template <class Arg>
std::decay_t<Arg> FromCallArg(const CallArg& a);

template <class M>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    static void Call(C& c, R (C::*m)(), const CallArg&) { (c.*m)(); }
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    static void Call(C& c, R (C::*m)(A), const CallArg& a) { (c.*m)(FromCallArg<A>(a)); }
};

template <auto M>
struct MethodRegistrar {
    explicit MethodRegistrar(const char* name) {
        using Traits = MethodTraits<decltype(M)>;
        using C = typename Traits::Class;
        Registry::AddMethod(
            {name, [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
             [](Component& c, const CallArg& a) { Traits::Call(dynamic_cast<C&>(c), M, a); }});
    }
};
}  // namespace detail

#define ENGINE_CAT_(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT_(a, b)
// In a .cpp file at namespace scope: the type as data files name it.
#define ENGINE_REGISTER_COMPONENT(Type, Name) \
    static const ::engine::detail::ComponentRegistrar<Type> ENGINE_CAT(engine_component_, __LINE__)(Name)
#define ENGINE_REGISTER_ASSET(Type, Name) \
    static const ::engine::detail::AssetRegistrar<Type> ENGINE_CAT(engine_asset_, __LINE__)(Name)
// A method that bound callbacks and animation events may call by name (no argument or one).
#define ENGINE_REGISTER_METHOD(Type, Method)                                                 \
    static const ::engine::detail::MethodRegistrar<&Type::Method> ENGINE_CAT(engine_method_, \
                                                                             __LINE__)(#Method)

}  // namespace engine

#include "engine/core/CallArg.inl"
