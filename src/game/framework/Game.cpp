/*
 * Runs a level: it collects the characters and pins, counts reached targets towards the win,
 * passes pin events on, cuts ropes along the pointer's path and lends out pooled effects, figures
 * and projectiles. BeginGame must come first, as it fills the lists and the target count that the
 * relays and CheckTarget use. A pooled object is taken, placed, given a callback and activated;
 * when it is done, the callback brings it back to its pool. Figures and projectiles also enter the
 * item registry, which updates them each frame.
 */
#include "src/game/framework/Game.h"

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/TrailRenderer.h"
#include "src/game/characters/Character.h"
#include "src/game/characters/SubChar.h"
#include "src/game/framework/ParticleSystemLifeCheck.h"
#include "src/game/mechanics/HandTutorialPath.h"
#include "src/game/mechanics/Pin.h"
#include "src/game/mechanics/RopeItem.h"
#include "src/game/projectiles/Booger.h"
#include "src/game/projectiles/Football.h"
#include "src/game/projectiles/PoisonBottle.h"
#include "src/game/projectiles/SandWich.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(Game, "Game");
ENGINE_REGISTER_METHOD(Game, TriggerPinRunning);
ENGINE_REGISTER_METHOD(Game, TriggerPinAction);
ENGINE_REGISTER_METHOD(Game, TriggerUnlockedPins);
ENGINE_REGISTER_METHOD(Game, TriggerLockedPins);
ENGINE_REGISTER_METHOD(Game, DismissTutorial);
ENGINE_REGISTER_METHOD(Game, CheckTarget);
ENGINE_REGISTER_METHOD(Game, OnPointerDown);
ENGINE_REGISTER_METHOD(Game, OnDrag);
ENGINE_REGISTER_METHOD(Game, OnPointerUp);

// Ties a pool to its template and its name for log messages. It points at the controller's
// members, so filling a slot fills the member itself.
struct Game::PoolSlot {
    std::unique_ptr<SceneObjectPool>* pool;
    const engine::TemplateRef* tmpl;
    const char* name;
};

Game::Game() = default;
Game::~Game() = default;

Game::PoolSlot Game::Slot(PoolId id) {
    switch (id) {
        case PoolId::DUCK:
            return {&duckPool, &duckTemplate, "duck"};
        case PoolId::FAT_GUY:
            return {&fatGuyPool, &fatGuyTemplate, "fat guy"};
        case PoolId::HIT_FX:
            return {&hitFXPool, &hitFXTemplate, "hit effect"};
        case PoolId::POISON:
            return {&poisonPool, &poisonTemplate, "poison bottle"};
        case PoolId::SANDWICH:
            return {&sandwichPool, &sandwichTemplate, "sandwich"};
        case PoolId::FOOTBALL:
            return {&footballPool, &footballTemplate, "football"};
        case PoolId::BOOGER:
            return {&boogerPool, &boogerTemplate, "booger"};
        case PoolId::EXPLOSION:
            return {&explosionPool, &explosionFXTemplate, "explosion effect"};
        case PoolId::SMOKE_FX:
            return {&smokeFXPool, &smokeFXTemplate, "smoke effect"};
    }
    // Reached by a value the switch does not name; callers still get valid pointers and need no
    // null test.
    return {&duckPool, &duckTemplate, "duck"};
}

const SceneObjectPool* Game::GetPool(PoolId id) const {
    // The cast lets this reader share the one table in Slot; nothing is changed. The result is
    // null until the pool has been set up.
    return const_cast<Game*>(this)->Slot(id).pool->get();
}

void Game::OnCreate() {
    Base::OnCreate();
    characterLayer = engine::LayerMask::NameToLayer("Character");
}

void Game::OnDestroy() {
    Base::OnDestroy();
    characters.clear();
    pins.clear();
}

void Game::BeginGame(bool isRefresh) {
    // Every item found in the scene has run its own BeginGame before the steps below; items must
    // not rely on the character and pin lists or the target count from inside it.
    Base::BeginGame(isRefresh);
    // A restart of the same scene keeps the pools it already has (their objects are children of
    // this node and would otherwise be orphaned).
    InitializePool(PoolId::SMOKE_FX);
    InitializePool(PoolId::HIT_FX);

    // Emptied first because the loops below append; a restart would otherwise list everyone twice
    // and relay each pin event twice.
    characters.clear();
    pins.clear();
    if (charactersParent) {
        for (Character* c : charactersParent->gameObject().GetComponentsInChildren<Character>())
            characters.emplace_back(c);
    } else {
        // With no characters the target maximum stays 0, so the first target reached wins the
        // level.
        engine::Log::Error("Game on '" + gameObject().Path() + "': no characters parent");
    }
    if (pinsParent) {
        for (Pin* p : pinsParent->gameObject().GetComponentsInChildren<Pin>())
            pins.emplace_back(p);
    }

    // Counted afresh, so that a restart neither counts the girls twice nor keeps the targets
    // reached in the run before.
    maxTarget = 0;
    target = 0;
    for (const auto& c : characters)
        if (c && c->GetRole() == ROLE::GIRL) ++maxTarget;

    // Last, so that the tutorial starts with the lists and counts ready.
    if (tutorial) tutorial->TriggerTutorial();
}

void Game::EndGame(bool isRefresh) {
    Base::EndGame(isRefresh);
}

// ---- targets and characters ----------------------------------------------------------------------

void Game::CheckTarget() {
    // Any caller advances the count, whatever was reached: the hero reports end points and picked
    // items here too, while the maximum comes from the girls alone.
    ++target;
    // A level without girls is won by its first target; outside a run SetWin changes nothing.
    if (target >= maxTarget) SetWin();
}

void Game::SetCharacterParent(engine::Transform* node) {
    // Only moves the node. The characters list was filled in BeginGame and is not extended here,
    // so a node added later gets no pin relays through it.
    if (!node || !charactersParent) return;
    if (node->parent() != charactersParent.Get()) node->SetParent(charactersParent.Get(), true);
}

// ---- pin relays ------------------------------------------------------------------------------------

void Game::TriggerPinRunning() {
    // Goes by index and reads the size each turn, so the list may grow during a call; an entry
    // whose character has been destroyed tests null and is skipped.
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (Character* c = characters[i].Get()) c->TriggerPinRunning();
}

void Game::TriggerUnlockedPins() {
    // Characters hear that the pin has finished before any pin is unlocked.
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (Character* c = characters[i].Get()) c->TriggerPinFinish();
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (Pin* p = pins[i].Get()) p->TriggerUnlocked();
}

void Game::TriggerPinAction() {
    // The finish must reach the characters before they look around again, so the unlocking comes
    // first.
    TriggerUnlockedPins();
    // The map has changed: every character looks both ways again.
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (Character* c = characters[i].Get()) c->ForceRayCastBothSide();
}

void Game::TriggerLockedPins() {
    DismissTutorial();
}

void Game::DismissTutorial() {
    if (tutorial) tutorial->Dismiss();
}

// ---- ropes and the cutter -------------------------------------------------------------------------

void Game::AddRopeItem(RopeItem* rope) {
    if (!rope) return;
    // A rope listed twice would be tested twice by every drag.
    bool present = false;
    for (const auto& r : ropesItem)
        present = present || r.Get() == rope;
    if (!present) ropesItem.emplace_back(rope);
    // The first rope brings the cutter into being, so a level without ropes has none and its
    // pointer events end at their first test. If creation failed, the next rope tries again.
    if (!cutterObject_) CreateCutter();
}

void Game::CreateCutter() {
    if (!cutterObj) {
        engine::Log::Error("Game on '" + gameObject().Path() + "': a rope needs the cutter template");
        return;
    }
    engine::GameObject* o = world().Instantiate(*cutterObj, &transform(), false);
    if (!o) return;  // the instantiation logged why
    cutterObject_ = o;
    cutter = o->GetComponentInChildren<engine::TrailRenderer>(true);
    // Only logged: the cutter object is kept and still cuts, since the drag uses its position and
    // not its trail.
    if (!cutter)
        engine::Log::Error("Game: the cutter template '" + cutterObj->path + "' has no trail renderer");
    // Hidden until the first press places it.
    o->SetActive(false);
}

void Game::MoveCutter(const engine::Vec3& to) {
    if (engine::GameObject* o = cutterObject_.Get()) o->transform().SetPosition(to);
}

void Game::OnPointerDown(engine::PointerEventData* data) {
    // The press starts from where the pointer went down, while a drag follows its current
    // position.
    if (data) PointerDown(data->pointerId, data->pressHit.worldPosition);
}
void Game::OnDrag(engine::PointerEventData* data) {
    if (data) PointerDrag(data->pointerId, data->currentHit.worldPosition);
}
void Game::OnPointerUp(engine::PointerEventData* data) {
    if (data) PointerUp(data->pointerId);
}

void Game::PointerDown(int pointerId, const engine::Vec3& worldPosition) {
    // Only the first touch (id 0) and the mouse (negative ids) cut.
    if (!cutterObject_ || pointerId > 0) return;
    // Drags count only between a press and its release.
    isTouchDown = true;
    // Placed before the ribbons are cleared, so that they restart from the new spot. Depth is
    // fixed at 0 here and in the drag, which keeps the cutter in one plane.
    MoveCutter({worldPosition.x, worldPosition.y, 0});
    // Every ribbon of the cutter (the template may layer a glow under the blade) starts afresh,
    // so that a new cut does not streak from where the last one ended.
    for (engine::TrailRenderer* trail : cutterObject_->GetComponentsInChildren<engine::TrailRenderer>(true))
        trail->Clear();
    if (!cutterObject_->activeSelf()) cutterObject_->SetActive(true);
}

void Game::PointerDrag(int pointerId, const engine::Vec3& worldPosition) {
    if (!cutterObject_ || pointerId > 0 || !isTouchDown) return;
    // The cutter's own position is the end of the last step. If it stands at x = 1 and the pointer
    // is now at x = 3, ropes are tested against the stretch from 1 to 3, and the next drag begins
    // at 3. A fast swipe therefore leaves no gaps.
    const engine::Vec3 from = cutterObject_->transform().position();
    const engine::Vec3 to{worldPosition.x, worldPosition.y, 0};
    // Count read once: a rope registering during the checks waits for the next drag.
    const std::size_t count = ropesItem.size();
    // The second bound covers a list that became shorter during a check.
    for (std::size_t i = 0; i < count && i < ropesItem.size(); ++i)
        if (RopeItem* r = ropesItem[i].Get()) r->CheckCut(from, to);
    // Only after all checks, as this position becomes the start of the next stretch.
    MoveCutter(to);
}

void Game::PointerUp(int pointerId) {
    // The cutter stays active; its trail fades by itself.
    if (!cutterObject_ || pointerId > 0) return;
    isTouchDown = false;
}

// ---- pools -----------------------------------------------------------------------------------------

void Game::InitializePool(PoolId id) {
    PoolSlot s = Slot(id);
    // Makes repeated set-up harmless: several throwers may each ask for the same pool and will
    // share the first one.
    if (*s.pool) return;
    // A missing template does not stop the pool from being made, so the error is logged once per
    // pool rather than at each use. Users of the pool therefore test the object they get.
    if (!*s.tmpl) engine::Log::Error("Game on '" + gameObject().Path() + "': no " + s.name + " template");
    *s.pool = std::make_unique<SceneObjectPool>(*s.tmpl, 1, &transform());
}

SceneObjectPool* Game::EnsurePool(PoolId id) {
    PoolSlot s = Slot(id);
    if (!*s.pool) {
        // Items that use a pool set it up from their BeginGame; one that did not still gets its
        // effect, and the slip is reported.
        engine::Log::Warning("Game on '" + gameObject().Path() + "': the " + s.name +
                             " pool was used before it was set up; creating it now");
        InitializePool(id);
    }
    // The slot points at the member, so this reads the pool just created without looking it up
    // again.
    return s.pool->get();
}

// This and the following set-up methods are called by items as they begin, so a level makes only
// the pools its items ask for, besides the two made in BeginGame.
void Game::InitializeDuckPool() {
    InitializePool(PoolId::DUCK);
}
void Game::InitializeFatGuyPool() {
    InitializePool(PoolId::FAT_GUY);
}
void Game::InitializePoisonPool() {
    InitializePool(PoolId::POISON);
}
void Game::InitializeSandwichPool() {
    InitializePool(PoolId::SANDWICH);
}
void Game::InitializeFootballPool() {
    InitializePool(PoolId::FOOTBALL);
}
void Game::InitializeBoogerPool() {
    InitializePool(PoolId::BOOGER);
}
void Game::InitializeExplosionPool() {
    InitializePool(PoolId::EXPLOSION);
}

std::function<void(engine::GameObject&)> Game::Bind(Callback onEnd) {
    // Pooled objects are children of this node, but a handle keeps a late call harmless anyway.
    return [self = engine::Ref<Game>(this), onEnd](engine::GameObject& o) {
        if (Game* g = self.Get()) (g->*onEnd)(o);
    };
}

void Game::ReturnTo(PoolId id, engine::GameObject& object) {
    // Looks the pool up without creating it, so a return to a pool that does not exist is ignored.
    // The registry entry of a figure or projectile is not removed here; AddObject finds it again
    // at the next use and does not add a second.
    if (SceneObjectPool* pool = Slot(id).pool->get()) pool->Deactive(&object);
}

// ---- effects ---------------------------------------------------------------------------------------

void Game::PlayEffect(PoolId id, const engine::Vec3& position, Callback onEnd) {
    SceneObjectPool* pool = EnsurePool(id);
    // Effects are not passed to AddObject, unlike figures and projectiles; they report their own
    // end through the callback.
    ParticleSystemLifeCheck* fx = pool ? pool->Get<ParticleSystemLifeCheck>() : nullptr;
    if (!fx) return;
    // Moved while not yet activated here, so it does not first appear where it was last used.
    fx->transform().SetPosition(position);
    fx->gameObject().SetActive(true);
    // Set before Play, so that even an effect that stops at once finds its way back to the pool.
    fx->ItemStoppedCallback = Bind(onEnd);
    fx->Play();
}

void Game::GenerateHitFXAt(const engine::Vec3& position) {
    PlayEffect(PoolId::HIT_FX, position, &Game::OnHitFXStopped);
}
void Game::GenerateSmokeFXAt(const engine::Vec3& position) {
    PlayEffect(PoolId::SMOKE_FX, position, &Game::OnSmokeFXStopped);
}
void Game::GenerateExplosionFXAt(const engine::Vec3& position) {
    PlayEffect(PoolId::EXPLOSION, position, &Game::OnExplosionStopped);
}

// ---- spawns and throws -----------------------------------------------------------------------------

void Game::SpawnSubChar(PoolId id, const engine::Vec3& position, const engine::Quat& rotation, bool lose,
                        Callback onEnd) {
    SceneObjectPool* pool = EnsurePool(id);
    SubChar* figure = pool ? pool->Get<SubChar>() : nullptr;
    if (!figure) return;
    figure->transform().SetPosition(position);
    // Turns only the display part to match the replaced character; the figure's root keeps its
    // rotation.
    if (figure->display) figure->display->SetRotation(rotation);
    if (lose) shouldLose = true;  // never cleared: the level is lost once the figure is done
    // Set on every spawn, before the figure begins, because reaching its last state calls it just
    // once.
    figure->subCharDisableEvent = Bind(onEnd);
    // Begins the figure on every spawn. A reused one was left in DISABLE and would stay there
    // without this restart.
    AddObject(figure);
    figure->gameObject().SetActive(true);
    if (figure->emoji) figure->emoji->TriggerEmoji(EmojiHandler::EMOJI::SAD);
}

void Game::SpawnDuckAt(const engine::Vec3& position, const engine::Quat& rotation, bool lose) {
    SpawnSubChar(PoolId::DUCK, position, rotation, lose, &Game::OnDuckDisabled);
}
void Game::SpawnFatGuyAt(const engine::Vec3& position, const engine::Quat& rotation, bool lose) {
    SpawnSubChar(PoolId::FAT_GUY, position, rotation, lose, &Game::OnFatGuyDisabled);
}

void Game::OnDuckDisabled(engine::GameObject& o) {
    // The figure goes back first, then the outcome is decided. A duck spawned with `lose` set ends
    // the level about 1.0 + 0.5 = 1.5 seconds after it appears.
    ReturnTo(PoolId::DUCK, o);
    if (shouldLose) SetLose();
}
void Game::OnFatGuyDisabled(engine::GameObject& o) {
    ReturnTo(PoolId::FAT_GUY, o);
    // The flag is shared by ducks and fat men, so once it is set the next figure of either kind to
    // finish loses the level. An outcome already decided stands.
    if (shouldLose) SetLose();
}

template <class B>
void Game::Throw(PoolId id, const engine::Vec3& position, const engine::Vec3& direction,
                 engine::GameObject* thrower, Callback onEnd) {
    // Common path of all throws; B is the projectile's component type, looked up on the pooled
    // object. If none can be had, the throw is silently dropped.
    SceneObjectPool* pool = EnsurePool(id);
    B* projectile = pool ? pool->Get<B>() : nullptr;
    if (!projectile) return;
    // Position, direction and owner are replaced before activation, so a reused projectile does
    // not fly on with the values of its last throw.
    projectile->transform().SetPosition(position);
    projectile->SetDirection(direction);
    projectile->SetOwner(thrower);
    projectile->StartFlying();
    // The way back to the pool, in place before the projectile is registered and can be updated.
    projectile->deactiveObj = Bind(onEnd);
    // Registers a new projectile and begins a reused one anew. During an update pass a newly
    // registered one gets its first update in the next frame.
    AddObject(projectile);
    projectile->gameObject().SetActive(true);
}

void Game::ThrowFootball(const engine::Vec3& position, const engine::Vec3& direction,
                         engine::GameObject* thrower) {
    // The type, pool and return handler must belong together in each of these throws; a mismatch
    // would find no component or send the object back to the wrong pool.
    Throw<Football>(PoolId::FOOTBALL, position, direction, thrower, &Game::OnFootballDeactive);
}
void Game::ThrowBooger(const engine::Vec3& position, const engine::Vec3& direction,
                       engine::GameObject* thrower) {
    Throw<Booger>(PoolId::BOOGER, position, direction, thrower, &Game::OnBoogerDeactive);
}
void Game::ThrowPoison(const engine::Vec3& position, const engine::Vec3& direction,
                       engine::GameObject* thrower) {
    Throw<PoisonBottle>(PoolId::POISON, position, direction, thrower, &Game::OnPoisonDeactive);
}
void Game::ThrowSandwich(const engine::Vec3& position, const engine::Vec3& direction,
                         engine::GameObject* thrower) {
    Throw<SandWich>(PoolId::SANDWICH, position, direction, thrower, &Game::OnSandwichDeactive);
}

}  // namespace BoltfallGame
