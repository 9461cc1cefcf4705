/*
 * Spawns coins and moves each one along a path of two legs, frame by frame. Shower creates the
 * coins and computes one landing point for them all; FlyToPos places a coin and starts Fly, which
 * moves it outwards, then to the target, and destroys its object. isFlying is not cleared
 * afterwards, since a coin lives for one flight.
 */
#include "src/meta/MoneyAnimation.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MoneyAnimation, "MoneyAnimation");

engine::RectTransform* MoneyAnimation::Rect() {
    return tfRect ? tfRect.Get() : GetComponent<engine::RectTransform>();
}

void MoneyAnimation::FlyToPos(engine::Vec2 from, engine::Vec2 to) {
    if (isFlying || !gameObject().activeInHierarchy()) return;
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    isFlying = true;
    rect->anchoredPosition = from;
    StartRoutine(Fly(to));
}

int MoneyAnimation::Shower(engine::World& world, const engine::TemplateRef& coinTemplate,
                           engine::RectTransform* container, const engine::RectTransform* start,
                           const engine::RectTransform* to, int count) {
    if (!coinTemplate || !container || !start || !to) return 0;
    const engine::Rect box = container->rect();
    // With a container 1000 wide and an anchorMax.x of 1, an anchored x of -80 becomes 1000 * 0.5
    // - 80 = 420 from the middle.
    const engine::Vec2 target = to->anchoredPosition + engine::Vec2(box.width * (to->anchorMax.x - 0.5f),
                                                                    box.height * (to->anchorMax.y - 0.5f));
    int flying = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = world.Instantiate(*coinTemplate, &container->gameObject().transform());
        auto* fly = coin ? coin->GetComponent<MoneyAnimation>() : nullptr;
        if (!fly) {
            // An instance without this component could neither fly nor destroy itself, so it is
            // removed and not counted.
            if (coin) world.Destroy(coin);
            continue;
        }
        fly->FlyToPos(start->anchoredPosition, target);
        ++flying;
    }
    return flying;
}

engine::Routine MoneyAnimation::Fly(engine::Vec2 to) {
    // A timer of zero or less still ends: each leg then takes a single frame.
    const float burst = std::max(timer / 3.f, 1e-6f);
    // The remaining two thirds: a timer of 1 gives a burst of about 0.33 s and a flight of about
    // 0.67 s.
    const float flight = std::max(timer - timer / 3.f, 1e-6f);
    engine::Random& random = world().random();
    const float reach = std::max(randomDistance, 0.f);

    engine::Vec2 start = Rect()->anchoredPosition;
    const engine::Vec2 direction{random.Range(-reach, reach), random.Range(-reach, reach)};
    for (float t = 0; t < 1;) {
        co_await engine::WaitEndOfFrame();
        t = std::min(t + world().clock().deltaTime() / burst, 1.f);
        // u runs from -1 to 0, so u * u * u + 1 rises from 0 to 1, fastest at first: at t = 0.5
        // the coin has covered 0.875 of the burst.
        const float u = t - 1;
        if (auto* rect = Rect()) rect->anchoredPosition = start + direction * (u * u * u + 1);
    }
    // The second leg starts from where the rectangle is now, so the coin does not jump between the
    // legs.
    start = Rect() ? Rect()->anchoredPosition : start;
    for (float t = 0; t < 1;) {
        co_await engine::WaitEndOfFrame();
        t = std::min(t + world().clock().deltaTime() / flight, 1.f);
        // The cube starts slowly: at t = 0.5 only 0.125 of the way is covered.
        if (auto* rect = Rect()) rect->anchoredPosition = start + (to - start) * (t * t * t);
    }
    world().Destroy(&gameObject());
}

}  // namespace BoltfallGame
