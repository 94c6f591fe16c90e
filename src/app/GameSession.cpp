#include "app/GameSession.h"

namespace app {

bool GameSession::Launch() {
    // The old scene goes first: it holds the preference store the new one opens.
    game_.reset();
    auto game = std::make_unique<GameScene>(options_, clock_, audio_);
    if (!game->Start()) {
        error_ = game->Error();
        return false;
    }
    error_.clear();
    game_ = std::move(game);
    return true;
}

std::string GameSession::Restart() {
    if (game_) {
        game_->Quit();
    }
    return Launch() ? std::string() : error_;
}

}  // namespace app
