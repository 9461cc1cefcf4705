#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;
class World;

enum class LoadSceneMode { Single, Additive };

// A queued scene load or unload. Loads stop at progress 0.9 while allowSceneActivation is false;
// operations queued after a held-back one wait for it.
class SceneOperation : public AsyncOperation {
  public:
    bool allowSceneActivation = true;
    bool IsDone() const override { return done_; }
    float Progress() const override { return progress_; }
    bool failed() const { return failed_; }
    Scene* scene() const { return scene_; }

  private:
    friend class SceneManager;
    enum class Kind { Load, Unload } kind_ = Kind::Load;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    std::string path_;
    std::string name_;
    int buildIndex_ = -1;
    bool parsed_ = false;
    nlohmann::json doc_;
    Scene* scene_ = nullptr;
    int unloadHandle_ = 0;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0;
};

// Scenes by name or build index. Loads are read in the frame after the request and activated in
// phase 2 of a later frame; unloads take effect in phase 2 when they reach the head of the queue.
class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
    // Loads and activates at once (boot, tools, tests). nullptr (error logged) on a fault.
    Scene* LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);

    // An empty loaded scene outside the build list, for building objects into it directly
    // (tools, benchmarks, tests).
    Scene& CreateScene(std::string name);
    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int index) const;
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    int sceneCountInBuildSettings() const;

    void Update();  // called by the frame
    bool Busy() const { return !queue_.empty(); }

  private:
    bool Locate(std::string_view nameOrPath, SceneOperation& op);
    bool Parse(SceneOperation& op);
    Scene* Activate(SceneOperation& op);

    World& world_;
    std::deque<std::shared_ptr<SceneOperation>> queue_;
};

}  // namespace engine
