#include "src/app/UIManager.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "src/core/Logger.h"

using Zandor::Logger;

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(UIManager, "UIManager");

namespace {
const char* const kLayerNames[UIManager::LAYER_COUNT] = {"Background", "Foreground", "Overlay"};
}

void UIManager::OnCreate() {
    SingletonPersistent<UIManager>::OnCreate();
    if (IsDuplicate()) return;
    isInTransition = false;
    EnsureLayerTransforms();
}

void UIManager::EnsureLayerTransforms() {
    LayerTransforms.resize(LAYER_COUNT);
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (LayerTransforms[static_cast<std::size_t>(i)]) continue;
        // A canvas per layer: views are nested canvases of it, so a later view draws above an
        // earlier one of the same layer and every view of a higher layer above both.
        engine::GameObject* layerObject = world().CreateObject(kLayerNames[i], &transform());
        layerObject->AddComponent<engine::Canvas>()->sortingOrder = 1000 * (i + 1);
        LayerTransforms[static_cast<std::size_t>(i)] =
            engine::Ref<engine::Transform>(&layerObject->transform());
    }
    if (!pConfetti) {
        engine::GameObject* confetti = world().CreateObject("Confetti", &transform());
        confetti->AddComponent<engine::Canvas>()->sortingOrder = 1000 * (LAYER_COUNT + 1);
        pConfetti = engine::Ref<engine::UiConfetti>(confetti->AddComponent<engine::UiConfetti>());
    }
}

void UIManager::OnUpdate() {
    if (isInTransition || queueCommands.empty()) return;
    std::unique_ptr<MenuCommand> command = std::move(queueCommands.front());
    queueCommands.pop_front();
    command->Run(*this);
}

void UIManager::PushView(const std::string& path, UILayer layer, ViewCallback callback) {
    if (IsReady())
        PushInternal(path, layer, callback);
    else
        queueCommands.push_back(std::make_unique<PushMenuCommand>(path, layer, std::move(callback)));
}

void UIManager::PopView(UILayer layer, DoneCallback callback) {
    if (IsReady())
        PopInternal(layer, callback);
    else
        queueCommands.push_back(std::make_unique<PopMenuCommand>(layer, std::move(callback)));
}

void UIManager::PopView(const UIView& view, DoneCallback callback) {
    PopView(view.GetLayer(), std::move(callback));
}

void UIManager::GetTopView(UILayer layer, ViewCallback callback) {
    if (IsReady())
        GetTopInternal(layer, callback);
    else
        queueCommands.push_back(std::make_unique<GetTopMenuCommand>(layer, std::move(callback)));
}

bool UIManager::IsLayerEmpty(UILayer layer) const {
    return Stack(layer).empty();
}

engine::Routine UIManager::WaitForReady() {
    while (!IsReady())
        co_await engine::NextFrame{};
}

engine::TemplateRef UIManager::GetTemplate(const std::string& path) {
    if (auto it = templateCache.find(path); it != templateCache.end()) return it->second;
    std::string error;
    engine::TemplateRef tmpl = world().assets().LoadTemplate(path, &error);
    if (!tmpl) Logger::Error("No view template at " + path + ": " + error, Logger::TAG);
    templateCache.emplace(path, tmpl);
    return tmpl;
}

void UIManager::TriggerConfetti() {
    if (pConfetti) pConfetti->Play();
}

void UIManager::GetTopInternal(UILayer layer, const ViewCallback& callback) {
    if (!callback) return;
    const auto& stack = Stack(layer);
    callback(stack.empty() ? nullptr : stack.back().Get());
}

void UIManager::PushInternal(const std::string& path, UILayer layer, const ViewCallback& callback) {
    isInTransition = true;
    StartRoutine(PushRoutine(GetTemplate(path), path, layer, callback));
}

void UIManager::PopInternal(UILayer layer, const DoneCallback& callback) {
    if (StackOf(layer).empty()) return;  // nothing to close; the callback is dropped too
    isInTransition = true;
    StartRoutine(PopRoutine(layer, callback));
}

engine::Routine UIManager::PushRoutine(engine::TemplateRef tmpl, std::string path, UILayer layer,
                                       ViewCallback callback) {
    isInTransition = true;
    auto& stack = StackOf(layer);
    engine::GameObject* object =
        tmpl ? world().Instantiate(*tmpl, LayerTransforms[static_cast<std::size_t>(layer)].Get()) : nullptr;
    UIView* created = object ? object->GetComponent<UIView>() : nullptr;
    if (!created) {
        // The views the game opens all exist; a missing one is a build fault. Logging it and
        // going on keeps the queue moving instead of leaving the interface frozen.
        Logger::Error("Cannot push view " + path + ": no template with a view component", Logger::TAG);
        if (object) world().Destroy(object);
        isInTransition = false;
        co_return;
    }
    engine::Ref<UIView> view(created);
    view->SetLayer(layer);
    view->OnLoaded();
    if (view) view->PlayShowAnimation();
    while (view && view->IsInAnimation())
        co_await engine::NextFrame{};
    if (!view) {
        Logger::Error("View " + path + " was destroyed while it was being shown", Logger::TAG);
        isInTransition = false;
        co_return;
    }

    view->OnActivated();
    if (!stack.empty() && stack.back()) stack.back()->OnDeactivated();
    if (view->isFullscreen) {
        // What a full-screen view covers is hidden down to (and including) the first view that
        // is full screen itself; everything below that one is hidden already.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (!*it) continue;
            (*it)->SetActive(false);
            if ((*it)->isFullscreen) break;
        }
    }
    stack.push_back(view);
    isInTransition = false;
    if (callback) callback(view.Get());
}

engine::Routine UIManager::PopRoutine(UILayer layer, DoneCallback callback) {
    auto& stack = StackOf(layer);
    engine::Ref<UIView> view = stack.back();
    stack.pop_back();
    if (!stack.empty() && stack.back()) stack.back()->OnActivated();
    if (view) view->OnDeactivated();
    if (view && view->isFullscreen) {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (!*it) continue;
            (*it)->SetActive(true);
            if ((*it)->isFullscreen) break;
        }
    }
    if (view) view->PlayHideAnimation();
    while (view && view->IsInAnimation())
        co_await engine::NextFrame{};
    if (view) {
        view->OnUnloaded();
        // Destroyed at the end of the frame: a pop may be requested from inside one of the
        // view's own handlers, which must not lose their object under them.
        view->SetActive(false);
        view->Destroy();
    }
    isInTransition = false;
    if (callback) callback();
}

}  // namespace BoltfallGame
