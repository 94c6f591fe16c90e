#pragma once
// A returning player's save near the top of the game: every floor built at a high level, the
// elevator and the restaurant likewise, a manager in every seat and more waiting for one. The
// benchmarks load it through the game's own save path, as the player's next start does.

#include <cstdint>
#include <filesystem>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "state/Database.h"

namespace bench {

class FullTowerSave {
public:
    struct Shape {
        int32_t floors = 30;
        // Kitchen managers hired but not seated, each a card on a floor's manager screen.
        int32_t waitingManagers = 0;
    };

    // Levels ten short of each station's top, past the last bonus cook and waiter; managers
    // drawn and priced by the game's formulas; every tutorial step done; saved at `now`, so
    // the start finds no time away.
    static state::Database Make(const economy::Configuration& configuration, engine::WallTime now,
                                Shape shape);

    // Writes `database` into the data folder's preference store under the save key, as the
    // game stores it. False when the store cannot be opened or written.
    static bool Store(const std::filesystem::path& dataDir,
                      const economy::Configuration& configuration, const state::Database& database);
};

}  // namespace bench
