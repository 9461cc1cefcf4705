#include "engine/core/World.h"

#include <algorithm>
#include <array>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
World* g_current = nullptr;
// Scheduled times are float seconds added to double clocks: compare with a margin far below a frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World* World::Current() {
    return g_current;
}

World::World() : World(Options{}) {}

World::World(Options options)
    : options_(std::move(options)),
      random_(options_.seed),
      assets_(std::make_unique<Assets>(options_.assetsDir)),
      settings_(std::make_unique<ProjectSettings>()),
      persistent_(std::make_unique<Scene>()) {
    previousCurrent_ = g_current;
    g_current = this;
    assets_->SetWorld(this);
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->handle_ = -1;
    persistent_->loaded_ = true;
    if (options_.loadSettings && !options_.assetsDir.empty()) settings_->Load(options_.assetsDir);
    clock_.fixedDeltaTime = settings_->fixedTimestep;
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    Shutdown();
    systems_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

// ---------------------------------------------------------------------------------------------
// The frame. Each phase sits where game code expects it:
//  1 time and input first, so every hook of the frame sees the same interval and input;
//  2 finished scene activations, so a scene activated this frame takes part in all of it;
//  3 fixed steps catch up on scaled time, each followed by physics and its contact callbacks;
//  4 pointer events, then per-frame hooks, so handlers run before the logic that reads them;
//  5 routines, after the per-frame hooks (so "next frame" means after this frame's updates);
//  6 animation, so clips override what the updates set, and their events see this frame's state;
//  7 after-frame hooks, which follow animated poses (cameras, trails);
//  8 deferred destruction, once nothing of this frame iterates objects any more;
//  9 rendering of what survived; 10 end-of-frame routines after the picture;
// 11 application notifications between frames, and freeing of destroyed objects' memory.
// ---------------------------------------------------------------------------------------------
namespace {
// The systems of each phase, in the order they run there: one table instead of an order that
// depends on which module happened to create its system first. Pointer events are routed (UI
// first, then the world) before the UI looks at the frame's presses for its focused field. Systems
// of a kind not listed for a phase (game and test systems) follow the listed ones in creation
// order; a system added while a phase runs takes its place at once.
struct PhaseSystems {
    FramePhase phase;
    void (System::*hook)(World&);
    std::array<SystemKind, 2> kinds;  // SystemKind::Other: an empty place
};
constexpr PhaseSystems kPhaseSystems[] = {
    {FramePhase::BeginFrame, &System::BeginFrame, {SystemKind::Input, SystemKind::Audio}},
    {FramePhase::FixedStep, &System::FixedStep, {SystemKind::Physics}},
    {FramePhase::BeforeUpdate, &System::BeforeUpdate, {SystemKind::Input, SystemKind::Ui}},
    {FramePhase::Poll, &System::Poll, {SystemKind::Network}},
    {FramePhase::Animate, &System::Animate, {SystemKind::Animation}},
    {FramePhase::Render, &System::Render, {SystemKind::Render}},
    {FramePhase::EndFrame, &System::EndFrame, {SystemKind::Audio}},
};

constexpr bool RowsInPhaseOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kPhaseSystems)); ++i)
        if (static_cast<int>(kPhaseSystems[i].phase) != i) return false;
    return true;
}
static_assert(RowsInPhaseOrder(), "one row per phase, in the order of FramePhase");
}  // namespace

void World::Frame(double realDelta, bool render) {
    World* outer = g_current;
    g_current = this;

    // 1
    const double capped = std::clamp(realDelta, 0.0, static_cast<double>(clock_.maximumDeltaTime));
    clock_.unscaledDelta = static_cast<float>(capped);
    clock_.scaledDelta = static_cast<float>(capped * clock_.timeScale);
    clock_.time += capped * clock_.timeScale;
    clock_.unscaledTime += capped;
    clock_.realtimeSinceStartup += std::max(realDelta, 0.0);
    ++clock_.frameCount;
    RunSystems(FramePhase::BeginFrame);

    // 2
    scenes_->Update();

    // 3
    const double fixedDt = clock_.fixedDeltaTime;
    if (clock_.timeScale > 0 && fixedDt > 0) {
        int steps = 0;
        while (clock_.fixedTime + fixedDt <= clock_.time + kTimeEpsilon) {
            if (++steps > kMaxFixedStepsPerFrame) {
                // A tiny fixed interval (or a huge time scale) would never catch up: the rest of
                // the backlog is dropped, so simulated time falls behind instead of the frame hanging.
                if (!reportedStepCap_)
                    Log::Error("time: more than " + std::to_string(kMaxFixedStepsPerFrame) +
                               " fixed steps in one frame (fixed interval " + std::to_string(fixedDt) +
                               " s); the rest of the frame's fixed time is dropped");
                reportedStepCap_ = true;
                clock_.fixedTime = clock_.time;
                break;
            }
            clock_.fixedTime += fixedDt;
            ++clock_.fixedStepCount;
            clock_.inFixedStep = true;
            RunPendingStarts();
            RunHook([](Component& c) { c.OnFixedUpdate(); });
            RunSystems(FramePhase::FixedStep);
            ResumeWaiting(WaitKind::FixedStep);
            clock_.inFixedStep = false;
        }
    } else {
        clock_.fixedTime = clock_.time;
    }

    // 4
    RunSystems(FramePhase::BeforeUpdate);
    RunPendingStarts();
    RunHook([](Component& c) { c.OnUpdate(); });

    // 5
    RunSystems(FramePhase::Poll);
    ResumeFramePhase();

    // 6
    RunSystems(FramePhase::Animate);

    // 7
    RunPendingStarts();
    RunHook([](Component& c) { c.OnLateUpdate(); });

    // 8
    ProcessDestroyQueue();
    CompactHookList();

    // 9
    if (render) RunSystems(FramePhase::Render);

    // 10
    ResumeWaiting(WaitKind::EndOfFrame);
    RunSystems(FramePhase::EndFrame);

    // 11
    DeliverAppNotifications();
    FreeGraveyard();
    g_current = outer;
}

void World::RunSystems(FramePhase phase) {
    const PhaseSystems& row = kPhaseSystems[static_cast<int>(phase)];
    // By index throughout: a system may add another (GetOrAddSystem) while it runs.
    for (SystemKind kind : row.kinds) {
        if (kind == SystemKind::Other) continue;
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (systems_[i]->systemKind() == kind) (systems_[i].get()->*row.hook)(*this);
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        const SystemKind kind = systems_[i]->systemKind();
        if (std::find(row.kinds.begin(), row.kinds.end(), kind) == row.kinds.end() ||
            kind == SystemKind::Other)
            (systems_[i].get()->*row.hook)(*this);
    }
}

void World::Step(int frames, bool render) {
    for (int i = 0; i < frames; ++i)
        Frame(kHeadlessInterval, render && i == frames - 1);
}

template <class Hook>
void World::RunHook(Hook hook) {
    // Components created during the pass sit beyond n and wait for the next pass; removed ones
    // leave a null slot (their memory lives until the end of the frame).
    const std::size_t n = hookList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = hookList_[i];
        if (c && c->enableOpen_ && c->started_ && c->IsAlive()) hook(*c);
    }
}

void World::RunPendingStarts() {
    // A first-frame hook may create objects whose own first-frame hooks are due in the same pass.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        for (Component* c : queue) {
            if (!c->IsAlive()) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enableOpen_) continue;
            c->started_ = true;
            c->OnStart();
        }
    }
}

void World::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::OnComponentCreated(Component& c) {
    c.slot_ = static_cast<int>(hookList_.size());
    hookList_.push_back(&c);
}

void World::CompactHookList() {
    if (hookHoles_ == 0 || hookHoles_ * 4 < hookList_.size()) return;
    std::size_t w = 0;
    for (Component* c : hookList_) {
        if (!c) continue;
        c->slot_ = static_cast<int>(w);
        hookList_[w++] = c;
    }
    hookList_.resize(w);
    hookHoles_ = 0;
}

std::size_t World::liveComponentCount() const {
    return hookList_.size() - hookHoles_;
}

// --------------------------------------------------------------------------------------------
// Activation
// --------------------------------------------------------------------------------------------
void World::SetActiveRecursiveFromParent(GameObject& o, bool parentActive) {
    if (!o.IsAlive() || o.destroying_) return;
    const bool now = parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    Deliver(o, now);
    std::vector<Ref<GameObject>> children;
    children.reserve(o.transform_->children_.size());
    for (auto& child : o.transform_->children_)
        children.emplace_back(child.get());
    for (auto& child : children)
        if (GameObject* c = child.Get(); c && c->transform().parent() == o.transform_)
            SetActiveRecursiveFromParent(*c, o.activeInHierarchy_);
}

void World::Deliver(GameObject& o, bool nowActive) {
    std::vector<Component*> snapshot;
    snapshot.reserve(o.components_.size());
    for (auto& c : o.components_)
        snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (!c->IsAlive()) continue;
        if (nowActive) {
            if (!o.activeInHierarchy_) return;  // a hook deactivated the object again
            BringComponent(*c);
        } else {
            if (c->enableOpen_) {
                c->enableOpen_ = false;
                c->OnDisable();
            }
            StopRoutinesOf(*c);
        }
    }
}

void World::BringComponent(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        if (dynamic_cast<Transform*>(&c)) return;  // transforms have no hooks
        OnComponentCreated(c);
        c.OnCreate();
    }
    if (c.IsAlive() && c.enabled_ && !c.enableOpen_ && c.gameObject().activeInHierarchy_) {
        c.enableOpen_ = true;
        c.OnEnable();
        if (!c.started_ && c.IsAlive()) QueueStart(c);
    }
}

void World::Activate(GameObject& root) {
    root.VisitSubtree(true, [](const GameObject& o) {
        const_cast<GameObject&>(o).constructing_ = false;
        return true;
    });
    Transform* parent = root.transform().parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    root.activeInHierarchy_ = false;
    SetActiveRecursiveFromParent(root, parentActive);
}

// --------------------------------------------------------------------------------------------
// Objects
// --------------------------------------------------------------------------------------------
Scene& World::activeScene() {
    if (!activeScene_) {
        if (scenes_list_.empty()) AddScene("Untitled", "", -1);
        activeScene_ = scenes_list_.front().get();
    }
    return *activeScene_;
}

Scene& World::AddScene(std::string name, std::string path, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->path_ = std::move(path);
    scene->buildIndex_ = buildIndex;
    scene->handle_ = nextSceneHandle_++;
    scene->loaded_ = true;
    scenes_list_.push_back(std::move(scene));
    return *scenes_list_.back();
}

void World::RemoveScene(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (auto& r : scene.roots_)
        roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) DestroyNow(*r);
    scene.loaded_ = false;
    sceneRemoved_ = true;
    auto it =
        std::find_if(scenes_list_.begin(), scenes_list_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == scenes_list_.end()) return;
    if (activeScene_ == &scene) activeScene_ = nullptr;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_list_.erase(it);
    if (!activeScene_ && !scenes_list_.empty()) activeScene_ = scenes_list_.front().get();
    // Objects of the scene sit in the graveyard and no longer point at it.
    for (auto& g : graveyard_)
        g->VisitSubtree(true, [&](const GameObject& o) {
            if (o.scene_ == owned.get()) const_cast<GameObject&>(o).scene_ = nullptr;
            return true;
        });
}

GameObject* World::NewObject(std::string name, Transform* parent, Scene* scene, bool constructing) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject* o = owned.get();
    auto transform = std::make_unique<Transform>();
    transform->object_ = o;
    o->transform_ = transform.get();
    o->components_.push_back(std::move(transform));
    o->constructing_ = constructing || (parent && parent->gameObject().constructing_);
    if (parent) {
        o->scene_ = parent->gameObject().scene_;
        o->transform_->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& s = scene ? *scene : activeScene();
        o->scene_ = &s;
        s.roots_.push_back(std::move(owned));
    }
    if (!o->constructing_) {
        const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
        SetActiveRecursiveFromParent(*o, parentActive);
    }
    return o;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, nullptr, false);
}

GameObject* World::FindObject(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    destroyQueue_.push_back({Ref<GameObject>(object), {}, clock_.time + std::max(delay, 0.f)});
}

void World::Destroy(Component* component, float delay) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a transform is not allowed; destroy its object instead");
        return;
    }
    destroyQueue_.push_back({{}, Ref<Component>(component), clock_.time + std::max(delay, 0.f)});
}

void World::DestroyImmediate(GameObject* object) {
    if (object && object->IsAlive()) DestroyNow(*object);
}

void World::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a transform is not allowed; destroy its object instead");
        return;
    }
    DestroyComponentNow(*component);
    GameObject& o = component->gameObject();
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](auto& c) { return c.get() == component; });
    if (it != o.components_.end()) {
        componentGraveyard_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

void World::ProcessDestroyQueue() {
    // Hooks run here may ask for more destruction; due requests are handled in the same phase.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_)
            (p.at <= clock_.time + kTimeEpsilon ? due : later).push_back(std::move(p));
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) {
            if (GameObject* o = p.object.Get()) DestroyNow(*o);
            if (Component* c = p.component.Get()) DestroyImmediate(c);
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.enableOpen_) {
        c.enableOpen_ = false;
        c.OnDisable();
    }
    if (c.created_ && !dynamic_cast<Transform*>(&c)) c.OnDestroy();
    StopRoutinesOf(c);
    if (c.slot_ >= 0 && static_cast<std::size_t>(c.slot_) < hookList_.size() && hookList_[c.slot_] == &c) {
        hookList_[c.slot_] = nullptr;
        ++hookHoles_;
    }
    c.slot_ = -1;
    if (c.startQueued_) {
        std::erase(startQueue_, &c);
        c.startQueued_ = false;
    }
    c.MarkDead();
}

void World::DestroyNow(GameObject& object) {
    if (!object.IsAlive() || object.destroying_) return;
    object.destroying_ = true;
    // Children first, so a parent's hooks still find its own components whole.
    std::vector<Ref<GameObject>> children;
    for (auto& child : object.transform_->children_)
        children.emplace_back(child.get());
    for (auto& child : children)
        if (child) DestroyNow(*child);
    std::vector<Component*> snapshot;
    for (auto& c : object.components_)
        snapshot.push_back(c.get());
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        DestroyComponentNow(**it);
    object.activeInHierarchy_ = false;
    object.MarkDead();

    // Detach from the parent or the scene and keep the memory until the end of the frame.
    std::vector<std::unique_ptr<GameObject>>& siblings = object.transform_->SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == &object; });
    if (it != siblings.end()) {
        graveyard_.push_back(std::move(*it));
        siblings.erase(it);
    }
}

void World::FreeGraveyard() {
    graveyard_.clear();
    componentGraveyard_.clear();
    // Only now are the unloaded scene's components gone, and their hold on shared assets with them.
    if (sceneRemoved_) {
        sceneRemoved_ = false;
        ReleaseUnusedAssets();
    }
}

void World::ReleaseUnusedAssets() {
    assets_->ReleaseUnused();
    for (auto& s : systems_)
        s->ReleaseUnusedAssets();
}

void World::MakePersistent(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    if (object->transform().parent()) {
        Log::Warning("MakePersistent only works for root objects: '" + object->Path() + "' is ignored");
        return;
    }
    if (object->scene_ == persistent_.get()) return;
    auto& roots = object->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == object; });
    if (it == roots.end()) return;
    persistent_->roots_.push_back(std::move(*it));
    roots.erase(it);
    object->VisitSubtree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o).scene_ = persistent_.get();
        return true;
    });
}

GameObject* World::Instantiate(const TemplateData& tmpl, Transform* parent, bool worldPositionStays) {
    GameObject* o = SceneFile::Build(*this, tmpl, parent);
    if (!o) return nullptr;
    if (parent && worldPositionStays) {
        // The template's values are world values: convert them into the parent's space.
        const Vec3 p = o->transform().localPosition();
        const Quat r = o->transform().localRotation();
        o->transform().SetPosition(p);
        o->transform().SetRotation(r);
    }
    Activate(*o);
    return o->IsAlive() ? o : nullptr;
}

GameObject* World::Instantiate(const TemplateData& tmpl, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    GameObject* o = SceneFile::Build(*this, tmpl, parent);
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    Activate(*o);
    return o->IsAlive() ? o : nullptr;
}

GameObject* World::Instantiate(const std::string& templatePath, Transform* parent) {
    auto tmpl = assets_->LoadTemplate(templatePath);
    if (!tmpl) return nullptr;
    return Instantiate(*tmpl, parent, false);
}

void World::NotifyLayerChanged(GameObject& o) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnLayerChanged(o);
}

// --------------------------------------------------------------------------------------------
// Routines
// --------------------------------------------------------------------------------------------
void World::StartRoutineOn(Component& owner, std::shared_ptr<RoutineState> state) {
    if (!state || !state->handle) return;
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Log::Error("Cannot start a routine on '" + owner.gameObject().Path() + "' (" + owner.TypeName() +
                   "): the object is inactive");
        state->stopped = true;
        auto h = state->handle;
        state->handle = nullptr;
        h.destroy();
        return;
    }
    state->owner = &owner;
    owner.hadRoutines_ = true;
    routines_.push_back(state);
    ResumeRoutine(state);
}

void World::ResumeRoutine(std::shared_ptr<RoutineState> keep) {
    // `keep` holds the state while the coroutine runs: the frame's own reference dies with it.
    RoutineState& state = *keep;
    if (state.Finished() || !state.handle) return;
    state.wait = WaitKind::None;
    state.predicate = nullptr;
    state.operation.reset();
    state.child.reset();
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.Finished() && state.handle) {
        auto h = state.handle;
        state.handle = nullptr;
        h.destroy();
    }
    // The routine waiting on this one goes on now rather than a frame later, unless it began
    // waiting in this very frame (the nested routine finished without ever suspending).
    if (state.Finished()) {
        std::shared_ptr<RoutineState> parent = state.parent.lock();
        state.parent.reset();
        if (parent && !parent->Finished() && !parent->running && parent->wait == WaitKind::Child &&
            parent->child == keep && parent->suspendFrame < clock_.frameCount)
            ResumeRoutine(std::move(parent));
    }
}

void World::StopRoutinesOf(Component& owner) {
    if (!owner.hadRoutines_) return;
    for (auto& s : routines_) {
        if (s->owner != &owner || s->Finished()) continue;
        s->stopped = true;
        if (!s->running && s->handle) {
            auto h = s->handle;
            s->handle = nullptr;
            h.destroy();
        }
    }
    std::erase_if(routines_, [](auto& s) { return s->Finished() && !s->running; });
}

void World::ResumeWaiting(WaitKind kind) {
    const auto frame = clock_.frameCount;
    std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
    for (auto& s : snapshot) {
        if (s->Finished() || s->wait != kind || s->suspendFrame >= frame) continue;
        if (kind == WaitKind::FixedStep && s->suspendFixedStep >= clock_.fixedStepCount) continue;
        ResumeRoutine(s);
    }
    std::erase_if(routines_, [](auto& s) { return s->Finished() && !s->running; });
}

void World::ResumeFramePhase() {
    const auto frame = clock_.frameCount;
    std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
    for (auto& s : snapshot) {
        if (s->Finished() || s->suspendFrame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = clock_.time + kTimeEpsilon >= s->wakeTime;
                break;
            case WaitKind::Realtime:
                ready = clock_.realtimeSinceStartup + kTimeEpsilon >= s->wakeTime;
                break;
            case WaitKind::Until:
                ready = !s->predicate || s->predicate();
                break;
            case WaitKind::While:
                ready = !s->predicate || !s->predicate();
                break;
            case WaitKind::Child:
                ready = !s->child || s->child->Finished();
                break;
            case WaitKind::Async:
                ready = !s->operation || s->operation->IsDone();
                break;
            default:
                break;
        }
        if (ready && !s->Finished()) ResumeRoutine(s);
    }
    std::erase_if(routines_, [](auto& s) { return s->Finished() && !s->running; });
}

// --------------------------------------------------------------------------------------------
// Application notifications
// --------------------------------------------------------------------------------------------
void World::NotifyPause(bool paused) {
    appNotes_.push_back(paused ? AppNote::Pause : AppNote::Resume);
}
void World::NotifyFocus(bool focused) {
    appNotes_.push_back(focused ? AppNote::FocusGained : AppNote::FocusLost);
}
void World::NotifyBackground(bool background) {
    if (background) {
        NotifyFocus(false);
        NotifyPause(true);
    } else {
        NotifyPause(false);
        NotifyFocus(true);
    }
}

void World::DeliverAppNotifications() {
    std::vector<AppNote> notes;
    notes.swap(appNotes_);
    for (AppNote note : notes) {
        const std::size_t n = hookList_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = hookList_[i];
            if (!c || !c->IsAlive()) continue;
            switch (note) {
                case AppNote::Pause:
                    c->OnApplicationPause(true);
                    break;
                case AppNote::Resume:
                    c->OnApplicationPause(false);
                    break;
                case AppNote::FocusLost:
                    c->OnApplicationFocus(false);
                    break;
                case AppNote::FocusGained:
                    c->OnApplicationFocus(true);
                    break;
            }
        }
    }
}

void World::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    World* outer = g_current;
    g_current = this;
    const std::size_t n = hookList_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = hookList_[i]; c && c->IsAlive()) c->OnApplicationQuit();
    auto destroyAll = [&](Scene& s) {
        std::vector<Ref<GameObject>> roots;
        for (auto& r : s.roots_)
            roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) DestroyNow(*r);
    };
    destroyAll(*persistent_);
    for (auto& s : scenes_list_)
        destroyAll(*s);
    FreeGraveyard();
    routines_.clear();
    g_current = outer;
}

}  // namespace engine
