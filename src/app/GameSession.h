#pragma once
// One run of the program: the game scene that is playing now, started on the options' data
// folder and started again in place when a scenario asks for a restart. The window program
// and the headless one both drive a session; only how a frame is made differs. The session
// holds the data folder for the whole run, so a second copy on the same folder cannot start.

#include <memory>
#include <string>

#include "app/GameScene.h"
#include "engine/DataFolderLock.h"

namespace app {

class GameSession {
public:
    // `clock` and `audio` must outlive the session.
    GameSession(GameOptions options, const engine::Clock& clock, engine::AudioOutput& audio)
        : options_(std::move(options)), clock_(clock), audio_(audio) {}

    // Builds and starts a new game. False, with Error() saying why, when it cannot run; the
    // save is not touched when another copy of the game has the data folder (FolderInUse).
    bool Launch();
    bool FolderInUse() const { return folderInUse_; }
    // Quits the running game with a save and launches a new one on the same folder. Empty
    // when that worked, else why not.
    std::string Restart();

    GameScene& Game() { return *game_; }
    bool Running() const { return static_cast<bool>(game_); }
    const std::string& Error() const { return error_; }
    // Some game of this run could not write its quit save.
    bool QuitSaveFailed() const { return quitSaveFailed_ || (game_ && game_->QuitSaveFailed()); }

private:
    bool HoldDataFolder();

    GameOptions options_;
    const engine::Clock& clock_;
    engine::AudioOutput& audio_;
    std::unique_ptr<engine::DataFolderLock> folderLock_;
    std::unique_ptr<GameScene> game_;
    std::string error_;
    bool folderInUse_ = false;
    bool quitSaveFailed_ = false;
};

}  // namespace app
