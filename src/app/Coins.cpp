/*
 * Keeps the coin balance in the offline data under one key, reading a negative value as 0.
 */
#include "src/app/Coins.h"

#include <algorithm>
#include <limits>

#include "src/core/OfflineData.h"

namespace BoltfallGame::Coins {

namespace {
constexpr const char* kKey = "SAVE_MONEY";
}

int Balance() {
    return std::max(0, Zandor::OfflineData::GetInt(kKey, 0));
}

void Credit(int coins) {
    // Summed in long long so that a balance of 2147483647 plus 1 stays at that maximum instead of
    // overflowing int; a negative sum ends at 0.
    const long long next = static_cast<long long>(Balance()) + coins;
    Zandor::OfflineData::SetInt(
        kKey, static_cast<int>(std::clamp<long long>(next, 0, std::numeric_limits<int>::max())));
}

}  // namespace BoltfallGame::Coins
