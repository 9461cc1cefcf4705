/*
 * Turns scene requests into changes to the world's list of scenes. Asynchronous requests become
 * SceneOperation objects in one queue, which Update works through from the front; the caller
 * shares the object and reads the outcome from it. A load is resolved to a path when requested,
 * later parsed to JSON, then built and activated. LoadScene runs the same steps at once, past the
 * queue. The lookups read the world's list directly.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace engine {

// Uses the build list's path when BuildIndexOf finds an entry, else the argument itself: an
// unlisted "Levels/A.json" becomes "Levels/A". A missing file shows up only in Parse.
bool SceneManager::Locate(std::string_view nameOrPath, SceneOperation& op) {
    const auto& build = world_.settings().buildScenes;
    const int index = world_.settings().BuildIndexOf(nameOrPath);
    std::string path = index >= 0 ? build[index] : std::string(nameOrPath);
    if (path.ends_with(".json")) path.resize(path.size() - 5);
    op.path_ = path;
    op.name_ = ProjectSettings::SceneNameOf(path);
    op.buildIndex_ = index;
    return true;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->mode_ = mode;
    Locate(nameOrPath, *op);
    queue_.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const auto& build = world_.settings().buildScenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size())) {
        Log::Error("No scene with build index " + std::to_string(buildIndex));
        auto op = std::make_shared<SceneOperation>();
        // Already finished and never queued, so a caller waiting on the operation does not hang.
        op->done_ = op->failed_ = true;
        return op;
    }
    return LoadSceneAsync(build[buildIndex], mode);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<SceneOperation>();
    op->kind_ = SceneOperation::Kind::Unload;
    if (!scene || !scene->isLoaded()) {
        Log::Error("Unloading a scene that is not loaded");
        op->done_ = op->failed_ = true;
        return op;
    }
    // The handle is kept, not the pointer, because the scene may be gone by the time its turn
    // comes; Update then finds no match and still marks the operation done.
    op->unloadHandle_ = scene->handle();
    op->name_ = scene->name();
    queue_.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // An unknown name arrives there as nullptr and yields a failed operation.
    return UnloadSceneAsync(GetSceneByName(name));
}

bool SceneManager::Parse(SceneOperation& op) {
    std::string error;
    auto doc = world_.assets().LoadJson(op.path_, &error);
    if (!doc) {
        Log::Error("Cannot load scene '" + op.name_ + "': " + error);
        return false;
    }
    op.doc_ = std::move(*doc);
    op.parsed_ = true;
    op.progress_ = 0.9f;
    return true;
}

Scene* SceneManager::Activate(SceneOperation& op) {
    // Built before the old scenes go, so that a faulty file leaves the running game as it was.
    std::vector<Scene*> old;
    // Collected before AddScene, so the new scene is not among those removed below. Additive loads
    // leave the list empty.
    if (op.mode_ == LoadSceneMode::Single)
        for (auto& s : world_.loadedScenes())
            old.push_back(s.get());
    Scene& scene = world_.AddScene(op.name_, op.path_, op.buildIndex_);
    const std::string file = world_.assets().Resolve(op.path_);
    if (!SceneFile::BuildScene(world_, scene, op.doc_, file)) {
        world_.RemoveScene(scene);
        return nullptr;
    }
    for (Scene* s : old)
        world_.RemoveScene(*s);
    // Must precede ActivateScene: objects that hooks create without a parent go into the active
    // scene.
    if (op.mode_ == LoadSceneMode::Single || !world_.scenes().GetActiveScene()) world_.SetActiveScene(scene);
    SceneFile::ActivateScene(world_, scene);
    // The caller may hold the operation for long, so the parsed document is released here.
    op.doc_ = nullptr;
    return &scene;
}

Scene* SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    SceneOperation op;
    op.mode_ = mode;
    Locate(nameOrPath, op);
    if (!Parse(op)) return nullptr;
    return Activate(op);
}

// Unloads and failed reads let the loop go on in the same frame; a successful read or an
// activation attempt ends it. Two queued loads A and B thus take four calls: read A, activate A,
// read B, activate B.
void SceneManager::Update() {
    while (!queue_.empty()) {
        // A copy of the pointer, which keeps the operation alive past pop_front.
        auto op = queue_.front();
        if (op->kind_ == SceneOperation::Kind::Unload) {
            for (auto& s : world_.loadedScenes())
                if (s->handle() == op->unloadHandle_) {
                    world_.RemoveScene(*s);
                    // RemoveScene takes the scene out of the world's list, so the iteration cannot
                    // continue.
                    break;
                }
            op->progress_ = 1;
            op->done_ = true;
            queue_.pop_front();
            continue;
        }
        if (!op->parsed_) {
            // Read in this frame, activated in a later one at the earliest.
            if (!Parse(*op)) {
                op->done_ = op->failed_ = true;
                op->progress_ = 1;
                queue_.pop_front();
                continue;
            }
            return;
        }
        if (!op->allowSceneActivation) return;  // held at 0.9; everything behind waits
        op->scene_ = Activate(*op);
        op->failed_ = op->scene_ == nullptr;
        op->progress_ = 1;
        op->done_ = true;
        queue_.pop_front();
        return;
    }
}

Scene& SceneManager::CreateScene(std::string name) {
    std::string path = name;
    return world_.AddScene(std::move(name), std::move(path), -1);
}

Scene* SceneManager::GetActiveScene() const {
    auto& list = world_.loadedScenes();
    // Without this check activeScene() would create an "Untitled" scene just to answer the
    // question.
    if (list.empty()) return nullptr;
    return &world_.activeScene();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    world_.SetActiveScene(*scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    // With several scenes of one name, the first in the list wins.
    for (auto& s : world_.loadedScenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) const {
    for (auto& s : world_.loadedScenes())
        if (s->buildIndex() == index) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(world_.loadedScenes().size());
}

Scene* SceneManager::GetSceneAt(int index) const {
    auto& list = world_.loadedScenes();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

int SceneManager::sceneCountInBuildSettings() const {
    return static_cast<int>(world_.settings().buildScenes.size());
}

}  // namespace engine
