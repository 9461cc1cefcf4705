/*
 * Turns parsed JSON into engine values, with one ReadValue overload per field type and a
 * ReadContext that carries the world, the lookups by id and the position for error messages. A
 * mismatch ends in ReadContext::Fail, which throws DataError, so code after a check can count on
 * what was checked. Larger readers build on smaller ones: a vector goes through ReadFloats to Num
 * and JsonToFloat. Several readers start from what out already holds, which lets an object give
 * just some of its keys.
 */
#include "engine/core/FieldIO.h"

#include <cmath>
#include <limits>

#include "engine/core/Assets.h"
#include "engine/core/JsonInput.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

// Joins the parts that are known. File "Pin.json", object "Root/Ball", component "Mover" and
// fields "path", "[2]", "x" give "Pin.json: Root/Ball: Mover.path[2].x: " and the message; an
// index gets no dot before it.
void ReadContext::Fail(const std::string& message) const {
    std::string where = file.empty() ? "<data>" : file;
    if (!objectPath.empty()) where += ": " + objectPath;
    std::string field;
    if (!component.empty()) field = component;
    for (const auto& f : fields) {
        if (!field.empty() && f[0] != '[') field += '.';
        field += f;
    }
    if (!field.empty()) where += ": " + field;
    throw DataError(where + ": " + message);
}

void ReadContext::FailAt(const std::string& field, const std::string& message) {
    fields.push_back(field);
    Fail(message);
}

std::shared_ptr<DataAsset> ReadContext::LoadAsset(const std::string& path) const {
    // A context without a world can still read plain values, but nothing that has to come from the
    // assets folder.
    if (!world) Fail("data assets cannot be loaded here");
    std::string error;
    auto asset = world->assets().LoadAsset(path, &error);
    // The loader's own error text becomes the message, so the reader sees both why the load failed
    // and which field asked for it.
    if (!asset) Fail(error);
    return asset;
}

TemplateRef ReadContext::LoadTemplate(const std::string& path) const {
    if (!world) Fail("templates cannot be loaded here");
    std::string error;
    auto t = world->assets().LoadTemplate(path, &error);
    if (!t) Fail(error);
    return t;
}

namespace {
const char* KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}
// Never returns, which lets callers test for the wrong kind and go on without an else.
[[noreturn]] void Expect(const json& j, ReadContext& ctx, const char* what) {
    ctx.Fail(std::string("expected ") + what + ", got " + KindName(j));
}
float Num(const json& j, ReadContext& ctx) {
    if (!j.is_number()) Expect(j, ctx, "a number");
    float f = 0;
    if (const NumberFault fault = JsonToFloat(j, f); fault != NumberFault::None)
        ctx.Fail(NumberFaultText(fault));
    return f;
}
// [a, b, ...] or {"x": a, ...}: n components.
template <int N>
void ReadFloats(const json& j, float (&out)[N], int minCount, const char* const (&keys)[N],
                ReadContext& ctx) {
    // An array fills components from the front and leaves the others as the caller set them: with
    // N 3 and minCount 2, [1, 2] keeps the caller's third value.
    if (j.is_array()) {
        if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
            ctx.Fail("expected " + std::to_string(minCount) + " to " + std::to_string(N) + " numbers");
        for (std::size_t i = 0; i < j.size(); ++i)
            out[i] = Num(j[i], ctx);
        return;
    }
    // An object may give any subset of the keys, in any order; minCount applies to arrays only. A
    // key outside the list fails, so a misspelt one is not silently dropped.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            int k = -1;
            for (int i = 0; i < N; ++i)
                if (it.key() == keys[i]) k = i;
            if (k < 0) ctx.Fail("unknown key '" + it.key() + "'");
            out[k] = Num(*it, ctx);
        }
        return;
    }
    Expect(j, ctx, "an array of numbers");
}
template <class I>
void ReadInteger(const json& j, I& out, ReadContext& ctx) {
    if (!j.is_number()) Expect(j, ctx, "an integer");
    if (const NumberFault fault = JsonToInteger(j, out); fault != NumberFault::None)
        ctx.Fail(NumberFaultText(fault));
}
}  // namespace

void ReadValue(const json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) Expect(j, ctx, "true or false");
    out = j.get<bool>();
}

void ReadValue(const json& j, int& out, ReadContext& ctx) {
    ReadInteger(j, out, ctx);
}

void ReadValue(const json& j, unsigned& out, ReadContext& ctx) {
    ReadInteger(j, out, ctx);
}

void ReadValue(const json& j, LayerSet& out, ReadContext& ctx) {
    // A bare number is the whole mask, while numbers in an array are layer indices: 5 means layers
    // 0 and 2, but [5] means layer 5 alone, which is mask 32.
    if (!j.is_array()) {
        std::uint32_t bits = 0;
        ReadInteger(j, bits, ctx);
        out = bits;
        return;
    }
    std::uint32_t bits = 0;
    for (const json& item : j) {
        int layer = -1;
        if (item.is_string()) {
            const std::string name = item.get<std::string>();
            // Names need the world's settings, so without a world every name is reported as
            // unknown while numbers still work.
            layer = ctx.world ? ctx.world->settings().NameToLayer(name) : -1;
            if (layer < 0) ctx.Fail("unknown layer '" + name + "'");
        } else if (item.is_number()) {
            ReadInteger(item, layer, ctx);
            // The mask has 32 bits, and shifting by a negative amount or by 32 and more would be
            // undefined.
            if (layer < 0 || layer > 31) ctx.Fail("layer must be 0 to 31");
        } else {
            Expect(item, ctx, "a layer name or number");
        }
        // Repeats do no harm: [0, 3, 3] gives 1 | 8 = 9. An empty array gives an empty mask.
        bits |= 1u << layer;
    }
    out = bits;
}

void ReadValue(const json& j, std::int64_t& out, ReadContext& ctx) {
    ReadInteger(j, out, ctx);
}

void ReadValue(const json& j, float& out, ReadContext& ctx) {
    out = Num(j, ctx);
}

void ReadValue(const json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) Expect(j, ctx, "a number");
    if (const NumberFault fault = JsonToFloat(j, out); fault != NumberFault::None)
        ctx.Fail(NumberFaultText(fault));
}

void ReadValue(const json& j, std::string& out, ReadContext& ctx) {
    // Null is accepted as the empty string, so a file can clear a text that has a default.
    if (j.is_null()) {
        out.clear();
        return;
    }
    if (!j.is_string()) Expect(j, ctx, "a string");
    out = j.get<std::string>();
}

void ReadValue(const json& j, Vec2& out, ReadContext& ctx) {
    float v[2] = {out.x, out.y};
    static const char* const keys[2] = {"x", "y"};
    ReadFloats<2>(j, v, 2, keys, ctx);
    out = Vec2(v[0], v[1]);
}

void ReadValue(const json& j, Vec3& out, ReadContext& ctx) {
    // Unlike x and y, z starts from 0 and not from the current value: {"x": 4} read over (1, 2, 3)
    // gives (4, 2, 0).
    float v[3] = {out.x, out.y, 0};
    static const char* const keys[3] = {"x", "y", "z"};
    ReadFloats<3>(j, v, 2, keys, ctx);
    out = Vec3(v[0], v[1], v[2]);
}

void ReadValue(const json& j, Vec4& out, ReadContext& ctx) {
    float v[4] = {out.x, out.y, out.z, out.w};
    static const char* const keys[4] = {"x", "y", "z", "w"};
    ReadFloats<4>(j, v, 4, keys, ctx);
    out = Vec4(v[0], v[1], v[2], v[3]);
}

void ReadValue(const json& j, Quat& out, ReadContext& ctx) {
    // Three forms are accepted: a number is an angle in the plane, {"quat": ...} holds the raw
    // components, and anything else is read as Euler angles in degrees.
    if (j.is_number()) {
        out = QuatFromAngleZ(Num(j, ctx));
        return;
    }
    if (j.is_object() && j.contains("quat")) {
        if (j.size() != 1) ctx.Fail("a quaternion object holds only \"quat\"");
        // Starts from the identity, so components left out of an object form do not depend on the
        // old rotation.
        float v[4] = {0, 0, 0, 1};
        static const char* const keys[4] = {"x", "y", "z", "w"};
        ReadFloats<4>(j["quat"], v, 4, keys, ctx);
        // The constructor takes w first, whereas the file has it last. Normalising makes up for
        // components rounded in the text, which would otherwise scale what they rotate.
        out = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
        return;
    }
    // Angles start from 0, not from the rotation in out: [30, 45] means x 30, y 45, z 0.
    Vec3 e(0);
    ReadValue(j, e, ctx);
    out = QuatFromEulerDegrees(e);
}

void ReadValue(const json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The two lengths allowed leave three or four whole digit pairs after the '#', so i / 2
        // below stays within v.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Alpha is preset for the short form: "#FF8000" gives 255, 128, 0 and keeps 255, which
        // becomes about (1, 0.5, 0, 1).
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const std::string byte = s.substr(i + 1, 2);
            char* end = nullptr;
            const unsigned long b = std::strtoul(byte.c_str(), &end, 16);
            // strtoul stops at the first character that is no hex digit, so a pair such as "1G"
            // leaves end before the terminator.
            if (!end || *end) ctx.Fail("bad colour '" + s + "'");
            v[i / 2] = static_cast<unsigned>(b);
        }
        out = Color(v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f);
        return;
    }
    // Alpha starts at 1, so three numbers give an opaque colour even when out was translucent
    // before.
    float v[4] = {out.r, out.g, out.b, 1.f};
    static const char* const keys[4] = {"r", "g", "b", "a"};
    ReadFloats<4>(j, v, 3, keys, ctx);
    out = Color(v[0], v[1], v[2], v[3]);
}

void ReadValue(const json& j, Rect& out, ReadContext& ctx) {
    float v[4] = {out.x, out.y, out.width, out.height};
    static const char* const keys[4] = {"x", "y", "width", "height"};
    // An array has to give all four numbers; an object may set just "width" and keep the rest.
    ReadFloats<4>(j, v, 4, keys, ctx);
    out = Rect{v[0], v[1], v[2], v[3]};
}

namespace {
// Never returns null: an unknown id and a context without a lookup both fail, so the Transform
// reader can dereference the result.
GameObject* FindObjectRef(const json& j, ReadContext& ctx) {
    if (!j.is_string()) Expect(j, ctx, "the id of an object in this file");
    const std::string id = j.get<std::string>();
    GameObject* o = ctx.findObject ? ctx.findObject(id) : nullptr;
    if (!o) ctx.Fail("no object '" + id + "' in this file");
    return o;
}
}  // namespace

void ReadValue(const json& j, Ref<GameObject>& out, ReadContext& ctx) {
    out = j.is_null() ? nullptr : FindObjectRef(j, ctx);
}

void ReadValue(const json& j, Ref<Transform>& out, ReadContext& ctx) {
    out = j.is_null() ? nullptr : &FindObjectRef(j, ctx)->transform();
}

// Tries the id as a component's first and as an object's second. fits carries the type test, so
// one function serves every component type.
Component* ResolveComponent(const json& j, ReadContext& ctx, const std::function<bool(Component*)>& fits,
                            const char* typeName) {
    if (!j.is_string()) Expect(j, ctx, "the id of a component or object in this file");
    const std::string id = j.get<std::string>();
    if (ctx.findComponent)
        if (Component* c = ctx.findComponent(id)) {
            // A component id of the wrong type is an error at once; the search does not go on to
            // an object with the same id.
            if (!fits(c)) ctx.Fail("component '" + id + "' is not of the expected type");
            return c;
        }
    GameObject* o = ctx.findObject ? ctx.findObject(id) : nullptr;
    if (!o) ctx.Fail("no object or component '" + id + "' in this file");
    // For an object id the first fitting component wins, so a second one of the same type has to
    // be named by its own id.
    for (auto& c : o->components())
        if (fits(c.get())) return c.get();
    ctx.Fail("object '" + id + "' has no component of the expected type");
    (void)typeName;
}

void ReadValue(const json& j, TemplateRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) Expect(j, ctx, "the path of a template");
    out = ctx.LoadTemplate(j.get<std::string>());
}

void ReadValue(const json& j, CallArg& out, ReadContext& ctx) {
    // The kind of JSON value picks the variant's alternative. Integers are tested before numbers
    // in general, as is_number holds for both: 3 becomes an int and 3.0 a float. Null matches no
    // branch and fails.
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer()) {
        int v = 0;
        ReadInteger(j, v, ctx);
        out = v;
    } else if (j.is_number())
        out = Num(j, ctx);
    else if (j.is_string())
        out = j.get<std::string>();
    else if (j.is_array() && j.size() == 2) {
        Vec2 v{0, 0};  // the reader starts from the value it is given
        ReadValue(j, v, ctx);
        out = v;
    } else if (j.is_array() && j.size() == 3) {
        Vec3 v{0, 0, 0};
        ReadValue(j, v, ctx);
        out = v;
    } else if (j.is_object() && j.size() == 1 && j.contains("object")) {
        Ref<GameObject> o;
        ReadValue(j["object"], o, ctx);
        out = o;
    } else
        ctx.Fail("unsupported constant argument");
}

void ReadValue(const json& j, CallbackList& out, ReadContext& ctx) {
    // Null keeps the entries already there, while an empty array clears them. Listeners added in
    // code are untouched either way.
    if (j.is_null()) return;
    if (!j.is_array()) Expect(j, ctx, "an array of callbacks");
    out.entries.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Puts the index into the error position, as in "[1]" for the second callback; the
        // matching pop follows once the entry is stored.
        ctx.fields.push_back("[" + std::to_string(i) + "]");
        const json& e = j[i];
        if (!e.is_object()) Expect(e, ctx, "a callback object");
        CallbackEntry entry;
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                it.key() != "value")
                ctx.Fail("unknown key '" + it.key() + "' in a callback");
        if (!e.contains("target") || !e.contains("component") || !e.contains("method"))
            ctx.Fail("a callback needs \"target\", \"component\" and \"method\"");
        // A null target is accepted here, and Invoke then passes over the entry.
        ReadValue(e["target"], entry.target, ctx);
        ReadValue(e["component"], entry.component, ctx);
        ReadValue(e["method"], entry.method, ctx);
        // "GameObject" is exempt from the registry checks because Invoke handles that name itself.
        if (entry.component != "GameObject") {
            if (!Registry::FindComponentType(entry.component))
                ctx.Fail("unknown component type '" + entry.component + "'");
            // Only the method's name is checked here, so one registered for another type passes
            // too; Invoke looks it up on the actual component.
            if (!Registry::HasMethodNamed(entry.method))
                ctx.Fail("no method '" + entry.method + "' is registered");
        }
        if (e.contains("value")) {
            // A separate flag is needed because a constant may be false or 0 and must still
            // replace the caller's argument.
            entry.hasConstant = true;
            ReadValue(e["value"], entry.constant, ctx);
        }
        out.entries.push_back(std::move(entry));
        ctx.fields.pop_back();
    }
}

// Catches misspelt keys: known lists the fields of the type and skip the keys that the caller
// handles itself. j must be an object, since key() throws on array elements. The first unknown key
// ends the check.
void CheckUnknownFields(const json& j, ReadContext& ctx, const std::vector<std::string>& known,
                        std::initializer_list<const char*> skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* s : skip)
            if (it.key() == s) ok = true;
        for (const auto& k : known)
            if (it.key() == k) ok = true;
        if (!ok) ctx.Fail("unknown field '" + it.key() + "'");
    }
}

}  // namespace engine
