/*
 * Gives the run counters no storage of their own: each name is an alias for a field of the current
 * progress.
 */
#include "runstate/RunTally.h"

#include "state/Progress.h"

namespace Trevik::Kelvor {

// Bound once to the field itself, not to a copy: adding one here changes the progress directly,
// and new values assigned to that field show up here.
std::int32_t& RunTally::livesLost = MyGame::Progress::current.tallies.livesLost;
std::int32_t& RunTally::nearMissNice = MyGame::Progress::current.tallies.nearMissNice;
std::int32_t& RunTally::nearMissExcellent = MyGame::Progress::current.tallies.nearMissExcellent;
std::int32_t& RunTally::smashed = MyGame::Progress::current.tallies.smashed;
std::int32_t& RunTally::pickedCoin = MyGame::Progress::current.tallies.pickedCoin;
std::int32_t& RunTally::pickedStar = MyGame::Progress::current.tallies.pickedStar;
std::int32_t& RunTally::pickedSpeed = MyGame::Progress::current.tallies.pickedSpeed;
std::int32_t& RunTally::pickedSwitch = MyGame::Progress::current.tallies.pickedSwitch;
std::int32_t& RunTally::stationsReached = MyGame::Progress::current.tallies.stationsReached;
float& RunTally::secondsRunning = MyGame::Progress::current.tallies.secondsRunning;

}  // namespace Trevik::Kelvor
