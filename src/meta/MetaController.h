#pragma once

#include <memory>

#include "src/core/BasicEvent.h"
#include "src/core/SingletonPersistent.h"

namespace BoltfallGame {

// The player's coins. The balance lives in the preference store ("SAVE_MONEY", never negative),
// so it survives restarts; every change of it is announced on MoneyChangeEvent so that the coin
// counters animate. Credit n coins with Credit(n) (that is SetMoney(Money() + n), saturating at
// the largest 32-bit count); pay with TrySpend(price), which refuses a price above the balance
// and then raises OutofMoney instead.
class MetaController final : public Zandor::Utilities::SingletonPersistent<MetaController> {
  public:
    static constexpr const char* SAVE_MONEY = "SAVE_MONEY";
    static constexpr const char* ITEMUNLOCK = "ITEMUNLOCK";

    int MONEYWINLEVEL = 20;  // design data; the game's logic does not read it
    std::shared_ptr<Zandor::BasicEvent> MoneyChangeEvent;
    std::shared_ptr<Zandor::BasicEvent> OutofMoney;
    int stepPrice = 200;

    template <class V>
    void Reflect(V& v) {
        v("MONEYWINLEVEL", MONEYWINLEVEL);
        v("MoneyChangeEvent", MoneyChangeEvent);
        v("OutofMoney", OutofMoney);
        v("stepPrice", stepPrice);
    }

    // The stored balance (0 when there is none); refreshes the cache the write compares with.
    int Money();
    // Stores max(value, 0) and raises MoneyChangeEvent when value differs from the balance last
    // read. The cache is not updated here: callers read the balance first.
    void SetMoney(int value);
    // Money() + coins, saturating; a negative count takes coins away down to 0.
    void Credit(int coins);
    // Takes price coins when the balance holds them (true); otherwise changes nothing, raises
    // OutofMoney and answers false. A negative price is refused the same way.
    bool TrySpend(int price);
    void NotEnoughMoney();
    // 100 + stepPrice x max(currentPos, 0), saturating.
    int GetCurrentPrice(int currentPos) const;
    // Whether the balance reaches the price of the next item on the ladder ("ITEMUNLOCK" bought).
    bool IsEoughMoneyToUnlockNext();

  protected:
    void OnStart() override;

  private:
    engine::Routine AnnounceBalance();
    int _money = 0;
};

}  // namespace BoltfallGame
