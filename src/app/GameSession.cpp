/*
 * Keeps one game playing on a data folder. Each launch first makes sure the folder's lock is held,
 * then drops the old scene and starts a new one; a restart quits the running game and goes through
 * the same launch. The reason for a failed launch is left in error_, which the next successful
 * launch clears.
 */
#include "app/GameSession.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace app {

namespace {
constexpr const char* kLockFile = "kitchen-tower.lock";
}  // namespace

bool GameSession::Launch() {
    if (!HoldDataFolder()) {
        return false;
    }
    // The old scene goes first: it holds the preference store the new one opens.
    game_.reset();
    auto game = std::make_unique<GameScene>(options_, clock_, audio_);
    // The new game becomes game_ only once it has started. On failure its error is copied out
    // before it is destroyed, and no game is left running.
    if (!game->Start()) {
        error_ = game->Error();
        return false;
    }
    error_.clear();
    game_ = std::move(game);
    return true;
}

std::string GameSession::Restart() {
    // A switch of restaurant goes on in the same run: the next game passes over to it.
    options_.arrivingAt = game_ ? game_->SwitchingTo() : std::nullopt;
    if (game_) {
        game_->Quit();
        // Read before Launch destroys the scene that knows it; one failed save stays recorded for
        // the whole run.
        quitSaveFailed_ = quitSaveFailed_ || game_->QuitSaveFailed();
    }
    return Launch() ? std::string() : error_;
}

bool GameSession::HoldDataFolder() {
    // Set only when the lock was taken, so a restart does not try to take it twice.
    if (folderLock_) {
        return true;
    }
    const auto file = options_.paths.DataFile(kLockFile);
    if (!file) {
        error_ =
            fmt::format("the data folder {} cannot be used", options_.paths.DataDir().string());
        return false;
    }
    engine::DataFolderLock::Taken taken = engine::DataFolderLock::Take(*file);
    if (!taken.lock) {
        folderInUse_ = taken.inUse;
        const std::string holder =
            taken.holder > 0 ? fmt::format(" (process {})", taken.holder) : std::string();
        error_ = taken.inUse ? fmt::format(
                                   "the data folder {} is in use by another copy of the "
                                   "game{}; close that one first",
                                   options_.paths.DataDir().string(), holder)
                             : fmt::format("the data folder {} cannot be locked: {}",
                                           options_.paths.DataDir().string(), taken.error);
        engine::Log::Current().Error("GameSession: " + error_);
        return false;
    }
    folderLock_ = std::move(taken.lock);
    return true;
}

}  // namespace app
