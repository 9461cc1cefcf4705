/*
 * Keeps the coin balance in the preference store and announces its changes by event. Credit and
 * TrySpend read the balance through Money() first, which refreshes _money, and then pass the new
 * total to SetMoney, which compares it with that cached value. OnStart announces the balance once,
 * unless this instance is a duplicate.
 */
#include "src/meta/MetaController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/FieldIO.h"
#include "src/core/OfflineData.h"

namespace BoltfallGame {

ENGINE_REGISTER_COMPONENT(MetaController, "MetaController");

namespace {
// Sums are formed in 64 bits and clamped here: a balance of 2147483647 credited with 20 stays
// 2147483647 and does not wrap to a negative number.
int Saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int MetaController::Money() {
    _money = Zandor::OfflineData::GetInt(SAVE_MONEY, 0);
    return _money;
}

void MetaController::SetMoney(int value) {
    if (value == _money) return;
    Zandor::OfflineData::SetInt(SAVE_MONEY, std::max(value, 0));
    if (MoneyChangeEvent) MoneyChangeEvent->Raise();
}

void MetaController::Credit(int coins) {
    SetMoney(Saturate(static_cast<std::int64_t>(Money()) + coins));
}

bool MetaController::TrySpend(int price) {
    if (price < 0 || Money() < price) {
        NotEnoughMoney();
        return false;
    }
    // _money is fresh because Money() ran in the condition above. A price of 0 gets here too, but
    // changes nothing and raises no event.
    SetMoney(_money - price);
    return true;
}

void MetaController::NotEnoughMoney() {
    if (OutofMoney) OutofMoney->Raise();
}

int MetaController::GetCurrentPrice(int currentPos) const {
    // With a stepPrice of 200, position 0 costs 100 and position 3 costs 100 + 600 = 700.
    return Saturate(100 + static_cast<std::int64_t>(stepPrice) * std::max(currentPos, 0));
}

bool MetaController::IsEoughMoneyToUnlockNext() {
    return Money() >= GetCurrentPrice(Zandor::OfflineData::GetInt(ITEMUNLOCK, 0));
}

void MetaController::OnStart() {
    if (IsDuplicate()) return;
    StartRoutine(AnnounceBalance());
}

engine::Routine MetaController::AnnounceBalance() {
    _money = Money();
    // One frame later every counter of the first scene is awake to hear it.
    co_await engine::NextFrame();
    if (MoneyChangeEvent) MoneyChangeEvent->Raise();
}

}  // namespace BoltfallGame
