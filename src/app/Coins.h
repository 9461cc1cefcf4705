#pragma once

namespace BoltfallGame::Coins {

// The player's coin balance and the one way views credit coins to it.
int Balance();
void Credit(int coins);

}  // namespace BoltfallGame::Coins
