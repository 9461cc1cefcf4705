/*
 * Builds object trees from scene and template JSON in two passes. BuildObject first creates the
 * objects and components and records their ids; ApplyFields then reads the component fields, when
 * every id can be resolved. Guarded wraps both passes and removes everything created if the data
 * is faulty. Build and BuildScene leave the result inactive as far as this code goes:
 * ActivateScene is a separate step that must follow a successful BuildScene.
 */
#include "engine/core/SceneFile.h"

#include <unordered_map>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"

namespace engine::detail {
// The scene builder's way into the world's object lists.
struct SceneBuildAccess {
    static GameObject* NewObject(World& w, std::string name, Transform* parent, Scene* scene) {
        return w.NewObject(std::move(name), parent, scene, true);
    }
    static void DestroyNow(World& w, GameObject& o) { w.DestroyNow(o); }
    static void Activate(World& w, GameObject& root) { w.Activate(root); }
};
}  // namespace engine::detail

namespace engine::SceneFile {
using nlohmann::json;
using Access = detail::SceneBuildAccess;

namespace {
// Children and templates count alike, so a template that contains itself ends in an error rather
// than endless recursion.
constexpr int kMaxDepth = 64;

// Ids of one file.
struct IdSpace {
    std::string file;
    std::unordered_map<std::string, GameObject*> objects;
    std::unordered_map<std::string, Component*> components;
};

// A component whose fields wait for the second pass, since they may refer to objects that come
// later in the file.
struct PendingFields {
    Component* component;
    const ComponentTypeInfo* info;
    // Points into the scene document or template data, which must stay alive until ApplyFields has
    // run.
    const json* fields;
    IdSpace* ids;
    std::string objectPath;
};

class Builder {
  public:
    explicit Builder(World& world) : world_(world) {}

    GameObject* BuildObject(const json& j, IdSpace& ids, Transform* parent, Scene* scene, int depth);
    void ApplyFields();

  private:
    // The look-up functions capture ids by reference, so a context must not outlive its id space.
    ReadContext Context(IdSpace& ids, const std::string& objectPath) {
        ReadContext ctx;
        ctx.world = &world_;
        ctx.file = ids.file;
        ctx.objectPath = objectPath;
        ctx.findObject = [&ids](std::string_view ref) -> GameObject* {
            // "door/Hinge/Pin" takes the object with id "door" and searches below it for
            // "Hinge/Pin". Without a slash the whole text is the id.
            const auto slash = ref.find('/');
            auto it = ids.objects.find(std::string(ref.substr(0, slash)));
            if (it == ids.objects.end()) return nullptr;
            if (slash == std::string_view::npos) return it->second;
            return it->second->Find(ref.substr(slash + 1));
        };
        ctx.findComponent = [&ids](std::string_view ref) -> Component* {
            auto it = ids.components.find(std::string(ref));
            return it == ids.components.end() ? nullptr : it->second;
        };
        return ctx;
    }
    void ApplyObjectKeys(const json& j, GameObject& o, ReadContext& ctx, bool isInstance);
    void AddComponents(const json& list, GameObject& o, IdSpace& ids, ReadContext& ctx, bool merge);

    World& world_;
    // Creation order, used for rollback. Its size is also the object count checked against the
    // load limit.
    std::vector<Ref<GameObject>> created_;
    // Held by pointer so that an id space keeps its address when the vector grows; pending entries
    // and contexts refer to it.
    std::vector<std::unique_ptr<IdSpace>> spaces_;
    std::vector<PendingFields> pending_;
    // Keeps template data alive for the pending entries that point into it.
    std::vector<TemplateRef> keepAlive_;

  public:
    // After a fault: removes everything this build made (none of it got a hook).
    void DropCreated() {
        // Parents are created before their children, so going backwards removes children first. An
        // object already gone gives null and is skipped.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (GameObject* o = it->Get()) Access::DestroyNow(world_, *o);
    }
    IdSpace& NewSpace(const std::string& file) {
        spaces_.push_back(std::make_unique<IdSpace>());
        spaces_.back()->file = file;
        return *spaces_.back();
    }
};

// The keys an object may have; others are an error, which catches misspellings. ApplyObjectKeys
// accepts "id", "components", "children" and "template" but leaves them to BuildObject.
const char* const kObjectKeys[] = {"name",     "id",    "active",     "layer",    "tag",     "position",
                                   "rotation", "scale", "components", "children", "template"};

// Only keys that are present change the object. On an instance the template's own keys were
// applied earlier, so these act as overrides.
void Builder::ApplyObjectKeys(const json& j, GameObject& o, ReadContext& ctx, bool isInstance) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys)
            known |= it.key() == k;
        if (!known) ctx.Fail("unknown key '" + it.key() + "'");
    }
    if (auto it = j.find("name"); it != j.end()) {
        std::string name;
        ctx.fields = {"name"};
        ReadValue(*it, name, ctx);
        o.SetName(name);
    }
    if (auto it = j.find("tag"); it != j.end()) {
        std::string tag;
        ctx.fields = {"tag"};
        ReadValue(*it, tag, ctx);
        o.SetTag(tag);
    }
    if (auto it = j.find("active"); it != j.end()) {
        bool active = true;
        ctx.fields = {"active"};
        ReadValue(*it, active, ctx);
        o.SetActive(active);
    }
    if (auto it = j.find("layer"); it != j.end()) {
        ctx.fields = {"layer"};
        int layer = 0;
        if (it->is_string()) {
            layer = world_.settings().NameToLayer(it->get<std::string>());
            if (layer < 0) ctx.Fail("unknown layer '" + it->get<std::string>() + "'");
        } else {
            ReadValue(*it, layer, ctx);
            if (layer < 0 || layer > 31) ctx.Fail("layer must be 0 to 31");
        }
        o.SetLayer(layer);
    }
    Transform& t = o.transform();
    if (auto it = j.find("position"); it != j.end()) {
        ctx.fields = {"position"};
        // An instance starts from the template's position, so any coordinate the read leaves
        // untouched keeps its value there.
        Vec3 p = isInstance ? t.localPosition() : Vec3(0);
        ReadValue(*it, p, ctx);
        t.SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        ctx.fields = {"rotation"};
        Quat q;
        ReadValue(*it, q, ctx);
        t.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        ctx.fields = {"scale"};
        Vec3 s(1);
        if (it->is_number()) {
            float uniform = 1;
            ReadValue(*it, uniform, ctx);
            s = Vec3(uniform);
        } else {
            ReadValue(*it, s, ctx);
            // Two numbers scale x and y only: [2, 3] gives (2, 3, 1), whereas a plain 2 gives (2,
            // 2, 2).
            if (it->is_array() && it->size() == 2) s.z = 1.f;
        }
        t.SetLocalScale(s);
    }
    ctx.fields.clear();
}

// Creates or finds the component for each entry, and queues its fields for ApplyFields. With merge
// set, an entry adjusts the component the template already made.
void Builder::AddComponents(const json& list, GameObject& o, IdSpace& ids, ReadContext& ctx, bool merge) {
    if (!list.is_array()) ctx.Fail("\"components\" must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        ctx.fields = {"components[" + std::to_string(i) + "]"};
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            ctx.Fail("a component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        const ComponentTypeInfo* info = Registry::FindComponentType(type);
        if (!info) ctx.Fail("unknown component type '" + type + "'");
        Component* target = nullptr;
        if (merge)
            for (auto& existing : o.components())
                if (Component& e = *existing; e.IsAlive() && std::type_index(typeid(e)) == info->type) {
                    target = existing.get();
                    break;
                }
        if (!target) {
            if (info->type == std::type_index(typeid(Transform)))
                ctx.Fail("an object has exactly one Transform");
            target = o.AttachComponent(info->create());
        }
        if (auto id = c.find("id"); id != c.end()) {
            if (!id->is_string()) ctx.Fail("\"id\" must be a string");
            // A repeated id is accepted if it names the same component, as when two merged entries
            // land on one target.
            if (!ids.components.emplace(id->get<std::string>(), target).second &&
                ids.components[id->get<std::string>()] != target)
                ctx.Fail("duplicate component id '" + id->get<std::string>() + "'");
        }
        if (auto en = c.find("enabled"); en != c.end()) {
            bool enabled = true;
            ReadValue(*en, enabled, ctx);
            target->SetEnabled(enabled);
        }
        // The entry's address is stored, not a copy. The enabled flag is already set by now; the
        // other fields wait.
        pending_.push_back({target, info, &c, &ids, o.Path()});
    }
    ctx.fields.clear();
}

// Creates one object with its whole subtree. The order matters: the object exists before its id is
// recorded, its keys are applied before its components, and children come last because they need
// its transform.
GameObject* Builder::BuildObject(const json& j, IdSpace& ids, Transform* parent, Scene* scene, int depth) {
    ReadContext ctx = Context(ids, parent ? parent->gameObject().Path() + "/?" : "/?");
    if (depth > kMaxDepth) ctx.Fail("objects or templates nest deeper than " + std::to_string(kMaxDepth));
    if (!j.is_object()) ctx.Fail("an object must be a JSON object");
    std::string name = "GameObject";
    // A name of the wrong type is passed over here; ApplyObjectKeys reads the key again.
    if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
    ctx.objectPath = (parent ? parent->gameObject().Path() : std::string()) + "/" + name;

    GameObject* o = nullptr;
    const bool isInstance = j.contains("template");
    if (isInstance) {
        ctx.fields = {"template"};
        TemplateRef tmpl;
        ReadValue(j["template"], tmpl, ctx);
        if (!tmpl) ctx.Fail("\"template\" is null");
        keepAlive_.push_back(tmpl);
        // The template's ids get a space of their own, so two instances of one template do not
        // clash. The instance's own id goes into the outer file's space.
        IdSpace& inner = NewSpace(tmpl->file);
        // The template's root becomes the object itself, not a child of it. The rest of this
        // function then applies the instance's keys on top.
        o = BuildObject(tmpl->root, inner, parent, scene, depth + 1);
        ctx.fields.clear();
    } else {
        // The depth limit does not bound breadth: templates that each hold ten of the next make a
        // million objects in six levels.
        if (created_.size() >= kMaxObjectsPerLoad)
            ctx.Fail("loading " + spaces_.front()->file + " would create more than " +
                     std::to_string(kMaxObjectsPerLoad) + " objects (templates multiplying?)");
        o = Access::NewObject(world_, name, parent, scene);
        created_.emplace_back(o);
    }
    if (auto id = j.find("id"); id != j.end()) {
        if (!id->is_string()) ctx.Fail("\"id\" must be a string");
        if (!ids.objects.emplace(id->get<std::string>(), o).second)
            ctx.Fail("duplicate object id '" + id->get<std::string>() + "'");
    }
    ApplyObjectKeys(j, *o, ctx, isInstance);
    // The keys may have renamed the object, so the path is taken again.
    ctx.objectPath = o->Path();
    if (auto it = j.find("components"); it != j.end()) AddComponents(*it, *o, ids, ctx, isInstance);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) ctx.Fail("\"children\" must be an array");
        // On an instance these are added to the children the template made, and their ids belong
        // to the outer file.
        for (const json& child : *it)
            BuildObject(child, ids, &o->transform(), scene, depth + 1);
    }
    return o;
}

// Entries run in the order queued, so a template's fields are read before the overrides of its
// instance. Each entry resolves references in the id space of the file it came from.
void Builder::ApplyFields() {
    for (auto& p : pending_) {
        ReadContext ctx = Context(*p.ids, p.objectPath);
        ctx.component = p.info->name;
        p.info->read(*p.component, *p.fields, ctx);
    }
}
}  // namespace

template <class F>
bool Guarded(World& world, Builder& builder, const std::string& file, F&& build) {
    try {
        build();
        // Inside the try block, so a bad field or reference also rolls back the objects already
        // built.
        builder.ApplyFields();
        return true;
    } catch (const DataError& e) {
        Log::Error(e.what());
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file + ": " + e.what());
    }
    builder.DropCreated();
    return false;
}

GameObject* Build(World& world, const TemplateData& tmpl, Transform* parent) {
    Builder builder(world);
    GameObject* root = nullptr;
    const bool ok = Guarded(world, builder, tmpl.file, [&] {
        root = builder.BuildObject(tmpl.root, builder.NewSpace(tmpl.file), parent, nullptr, 0);
    });
    // root may be set even on failure, when the fields were at fault, and then points to a
    // destroyed object. So ok decides.
    return ok ? root : nullptr;
}

bool BuildScene(World& world, Scene& scene, const nlohmann::json& doc, const std::string& file) {
    Builder builder(world);
    return Guarded(world, builder, file, [&] {
        // One id space serves all the root objects, so they can refer to each other by id in
        // either direction.
        IdSpace& ids = builder.NewSpace(file);
        ReadContext ctx;
        ctx.file = file;
        if (!doc.is_object()) ctx.Fail("a scene file is an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") ctx.Fail("unknown key '" + it.key() + "'");
        if (!doc.contains("objects") || !doc["objects"].is_array()) ctx.Fail("\"objects\" must be an array");
        for (const json& o : doc["objects"])
            builder.BuildObject(o, ids, nullptr, &scene, 0);
    });
}

void ActivateScene(World& world, Scene& scene) {
    // Activation can run hooks that destroy another root, so references are held and tested again
    // before use.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : scene.GetRootGameObjects())
        roots.emplace_back(r);
    // Every creation and enable hook of the scene runs before any first-frame hook: those are
    // queued and run in the next update phase.
    for (auto& r : roots)
        if (r) Access::Activate(world, *r);
}

}  // namespace engine::SceneFile
