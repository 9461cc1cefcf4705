#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiConfetti.h"
#include "src/app/UIView.h"
#include "src/core/SingletonPersistent.h"

namespace BoltfallGame {

// Owns the three view stacks (one per UILayer; the last element is the top) and runs every push
// and pop with its show or hide animation.
//
// States:
//   ready        no transition, empty queue: a request runs at once, inside the call
//   busy         a push or pop routine is running: requests are queued
//   draining     no transition, queued requests: the oldest one runs in the next update
// At most one queued request starts per frame, and one that starts a transition blocks the rest
// until it ends, so requests always run one at a time in the order they were made.
class UIManager : public Zandor::Utilities::SingletonPersistent<UIManager> {
  public:
    using ViewCallback = std::function<void(UIView*)>;
    using DoneCallback = std::function<void()>;

    // A request that arrived while the manager was busy.
    class MenuCommand {
      public:
        virtual ~MenuCommand() = default;
        virtual void Run(UIManager& manager) = 0;
    };
    class PushMenuCommand : public MenuCommand {
      public:
        PushMenuCommand(std::string p, UILayer l, ViewCallback c)
            : path(std::move(p)), layer(l), callback(std::move(c)) {}
        void Run(UIManager& manager) override { manager.PushInternal(path, layer, callback); }
        std::string path;
        UILayer layer;
        ViewCallback callback;
    };
    class PopMenuCommand : public MenuCommand {
      public:
        PopMenuCommand(UILayer l, DoneCallback c) : layer(l), callback(std::move(c)) {}
        void Run(UIManager& manager) override { manager.PopInternal(layer, callback); }
        UILayer layer;
        DoneCallback callback;
    };
    class GetTopMenuCommand : public MenuCommand {
      public:
        GetTopMenuCommand(UILayer l, ViewCallback c) : layer(l), callback(std::move(c)) {}
        void Run(UIManager& manager) override { manager.GetTopInternal(layer, callback); }
        UILayer layer;
        ViewCallback callback;
    };

    static constexpr int LAYER_COUNT = static_cast<int>(UILayer::COUNT);

    // Parents of the views of each layer. Layers the scene data leaves unset get a canvas of
    // their own under the manager, sorted by layer.
    std::vector<engine::Ref<engine::Transform>> LayerTransforms;
    // Drawn over every layer; the scene data may set its own, else the manager makes one.
    engine::Ref<engine::UiConfetti> pConfetti;

    template <class V>
    void Reflect(V& v) {
        v("LayerTransforms", LayerTransforms);
        v("pConfetti", pConfetti);
    }

    void PushView(const std::string& path, UILayer layer, ViewCallback callback = nullptr);
    void PopView(UILayer layer, DoneCallback callback = nullptr);
    // Pops the top view of the given view's layer (the view itself only when it is on top).
    void PopView(const UIView& view, DoneCallback callback = nullptr);
    void GetTopView(UILayer layer, ViewCallback callback);

    // The first view of type T in the layer's stack, from the bottom up; answers at once.
    template <class T>
    T* GetActiveView(UILayer layer) const {
        for (const auto& view : Stack(layer))
            if (T* found = dynamic_cast<T*>(view.Get())) return found;
        return nullptr;
    }

    bool IsLayerEmpty(UILayer layer) const;
    bool IsInTransition() const { return isInTransition; }
    bool IsReady() const { return !isInTransition && queueCommands.empty(); }
    // Finishes in the first frame in which IsReady() holds (at once when it already does).
    engine::Routine WaitForReady();
    // The template at a resource path, loaded once; a path without one is remembered as absent.
    engine::TemplateRef GetTemplate(const std::string& path);
    void TriggerConfetti();

    // The views of a layer, bottom first (for inspection).
    const std::vector<engine::Ref<UIView>>& Stack(UILayer layer) const {
        return viewStacks[static_cast<std::size_t>(layer)];
    }

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    void PushInternal(const std::string& path, UILayer layer, const ViewCallback& callback);
    void PopInternal(UILayer layer, const DoneCallback& callback);
    void GetTopInternal(UILayer layer, const ViewCallback& callback);
    engine::Routine PushRoutine(engine::TemplateRef tmpl, std::string path, UILayer layer,
                                ViewCallback callback);
    engine::Routine PopRoutine(UILayer layer, DoneCallback callback);
    std::vector<engine::Ref<UIView>>& StackOf(UILayer layer) {
        return viewStacks[static_cast<std::size_t>(layer)];
    }
    void EnsureLayerTransforms();

    std::map<std::string, engine::TemplateRef, std::less<>> templateCache;
    std::array<std::vector<engine::Ref<UIView>>, LAYER_COUNT> viewStacks;
    std::deque<std::unique_ptr<MenuCommand>> queueCommands;
    bool isInTransition = false;
};

}  // namespace BoltfallGame
