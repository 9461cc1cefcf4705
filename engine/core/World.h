#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace engine {

class Assets;
class ProjectSettings;
class Routine;
class SceneManager;
struct TemplateData;
namespace detail {
struct SceneBuildAccess;
}

// The running game: every scene and object, the clock, the systems and the routine scheduler.
// One world is current at a time (the one most recently constructed and not yet destroyed).
class World {
  public:
    struct Options {
        std::string assetsDir;  // empty: no files are read
        std::uint64_t seed = 1;
        bool loadSettings = true;  // read ProjectSettings.json from the assets folder
    };
    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    Assets& assets() { return *assets_; }
    ProjectSettings& settings() { return *settings_; }
    SceneManager& scenes() { return *scenes_; }

    // Runs one frame of realDelta seconds of wall time (see World.cpp for the phases).
    void Frame(double realDelta, bool render = false);
    // Headless stepping: n frames of the fixed headless interval.
    void Step(int frames = 1, bool render = false);
    static constexpr double kHeadlessInterval = 1.0 / 60.0;
    // Fixed steps one frame may run (a frame of the largest interval at time scale 3 with the
    // default fixed interval needs 50).
    static constexpr int kMaxFixedStepsPerFrame = 64;

    // --- objects ---
    // A new active object, a root of the active scene or a child of parent; hooks of components
    // added later run as they are added.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destruction after the after-frame phase (or `delay` seconds of scaled time later).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    // Destruction now, hooks inside the call.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Keeps a root object (and its children) across single scene loads.
    void MakePersistent(GameObject* object);
    Scene& persistentScene() { return *persistent_; }

    // Instantiates a template under parent (nullptr: a root of the active scene); its hooks run
    // before the call returns. Returns nullptr (error logged) when the template cannot be built.
    GameObject* Instantiate(const TemplateData& tmpl, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const TemplateData& tmpl, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // By resource path relative to the assets folder, without ".json" ("UI/Views/GameView").
    GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);

    // Every component of type T in the loaded scenes (active in hierarchy only, unless asked).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    GameObject* FindObject(std::string_view name) const;
    template <class F>
    void ForEachObject(bool includeInactive, F&& f) const;

    // --- systems ---
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& GetOrAddSystem(Args&&... args) {
        if (T* t = GetSystem<T>()) return *t;
        systems_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T&>(*systems_.back());
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // --- application state (delivered between frames) ---
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // Background: focus(false) then pause(true); foreground: pause(false) then focus(true).
    void NotifyBackground(bool background);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Drops the templates, data assets and textures that neither a loaded scene nor a persistent
    // object holds any more (Assets::ReleaseUnused, then each system's caches); what is held keeps
    // its run-time state. Runs by itself at the end of a frame in which a scene was unloaded.
    void ReleaseUnusedAssets();
    // Quit notification to every component, then every object is destroyed.
    void Shutdown();

    // --- diagnostics ---
    std::size_t liveComponentCount() const;
    std::size_t routineCount() const { return routines_.size(); }

  private:
    // The object model (objects, components, transforms, routines, scene loading) works on the
    // world's lists through the operations below; game code goes through the public ones above.
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class Routine;
    friend class SceneManager;
    friend struct detail::SceneBuildAccess;

    void OnComponentCreated(Component& c);
    void QueueStart(Component& c);
    void StartRoutineOn(Component& owner, std::shared_ptr<RoutineState> state);
    void StopRoutinesOf(Component& owner);
    void ResumeRoutine(std::shared_ptr<RoutineState> state);
    void Activate(GameObject& root);  // runs hooks for a freshly built subtree
    void SetActiveRecursiveFromParent(GameObject& o, bool parentActive);
    void BringComponent(Component& c);  // creation and enable hooks as due on an active object
    void NotifyLayerChanged(GameObject& o);
    Scene& activeScene();
    Scene& AddScene(std::string name, std::string path, int buildIndex);
    void RemoveScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_list_; }
    GameObject* NewObject(std::string name, Transform* parent, Scene* scene, bool constructing);
    void DestroyNow(GameObject& object);
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }

    // The systems of one phase, in the order of the table beside Frame (World.cpp).
    void RunSystems(FramePhase phase);
    void RunPendingStarts();
    template <class Hook>
    void RunHook(Hook hook);
    void ResumeWaiting(WaitKind kind);
    void ResumeFramePhase();
    void ProcessDestroyQueue();
    void DestroyComponentNow(Component& c);
    void Deliver(GameObject& o, bool nowActive);
    void CompactHookList();
    void FreeGraveyard();
    void DeliverAppNotifications();

    Options options_;
    Clock clock_;
    Random random_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<ProjectSettings> settings_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Scene>> scenes_list_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Component*> hookList_;  // created components in creation order; nullptr = removed
    std::size_t hookHoles_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<std::shared_ptr<RoutineState>> routines_;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    std::vector<std::unique_ptr<System>> systems_;

    enum class AppNote { Pause, Resume, FocusLost, FocusGained };
    std::vector<AppNote> appNotes_;
    bool quitRequested_ = false;
    bool reportedStepCap_ = false;
    bool sceneRemoved_ = false;  // release unused assets once the frame's dead objects are freed
    bool shutDown_ = false;
    World* previousCurrent_ = nullptr;
};

template <class F>
void World::ForEachObject(bool includeInactive, F&& f) const {
    auto visitScene = [&](const Scene& s) {
        for (const auto& root : s.roots_)
            root->VisitSubtree(includeInactive, [&](const GameObject& o) {
                f(const_cast<GameObject&>(o));
                return true;
            });
    };
    for (const auto& s : scenes_list_)
        visitScene(*s);
    visitScene(*persistent_);
}

}  // namespace engine
