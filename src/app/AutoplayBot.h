#pragma once
// The autoplay player: looks at the running game a few times a second and plays it through the
// buttons a player taps. It starts idle stations that have no manager, buys what pays back
// fastest, seats managers, activates ready skills, collects offline earnings, and (when
// allowed) watches the rewarded videos the game offers. With more than one restaurant open it
// goes to a new one as it opens, and at the start of each session visits every open one,
// collecting and spending there, then plays on in the one whose best purchase pays back
// fastest. It never writes the save record.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoplayOffers.h"

namespace engine {
class Button;
class Node;
}  // namespace engine
namespace production {
class KitchenController;
}

namespace app {

class GameScene;

class AutoplayBot {
public:
    struct Options {
        bool videos = true;
        // Finishes a clearing barrier with diamonds when it has them.
        bool diamondsForBarriers = true;
        // Purchases in one turn at most, so one turn never runs away.
        int purchasesPerTurn = 25;
        // Seconds of play between two looks at the free diamonds.
        double freeDiamondsEvery = 60.0;
    };

    struct Counts {
        int64_t taps = 0;
        int64_t purchases = 0;
        int64_t skills = 0;
        int64_t videos = 0;
        int64_t offlineCollected = 0;
        int64_t switches = 0;  // to another restaurant
    };

    // `game` must be started and outlive the bot (or the next Attach).
    AutoplayBot(GameScene& game, Options options);
    // The game started again in place (another restaurant in view): play on in that one.
    void Attach(GameScene& game) { game_ = &game; }
    // A session of play begins after an absence: the next turns visit every open restaurant.
    void NewSession();

    // One look at the screen and the clicks it leads to; `playSeconds` is the time played so
    // far. Nothing while a full-screen ad covers the game.
    void Turn(double playSeconds);

    // The cheapest purchase on offer after the turn, and whether the cash covers it.
    double CheapestOffer() const { return cheapest_; }
    const Counts& Done() const { return counts_; }

    // Told of every purchase the bot made, with its game cost.
    std::function<void(const AutoplayOffers::Offer&)> onPurchase;
    // Told when the bot finished a clearing barrier with diamonds.
    std::function<void()> onBarrierBoughtOff;

private:
    bool AdOnScreen();
    void AnswerDialogs();
    void HandleBarrier(double playSeconds);
    void HandleFreeDiamonds(double playSeconds);
    void HandleBoost();
    void ActivateSkills();
    void TapIdleStations();
    void SeatWaitingManagers();
    void Buy();
    // Switching restaurants; true while the bot is on its way to another one.
    bool HandleRestaurants();
    bool GoToRestaurant(int index);
    double BestScore();
    bool Perform(const AutoplayOffers::Offer& offer);
    bool Upgrade(const AutoplayOffers::Offer& offer);
    bool Hire(const AutoplayOffers::Offer& offer);
    engine::Node* StationNode(economy::Location location, int32_t floor);
    production::KitchenController* Floor(int32_t floor);

    // Taps the button on `node` (or on its child at `path`), as a finger would: nothing when
    // it is hidden or switched off. Whether it ran.
    // A node of a declared screen, by its path in the screen's file; a path the file does not
    // declare is logged as the fault it is and reaches nothing.
    engine::Node* On(std::string_view screen, std::string_view path = {});
    bool Click(engine::Node* node, std::string_view path = {});
    bool Shown(engine::Node* node, std::string_view path = {});
    bool VideoReady();

    GameScene* game_;
    Options options_;
    AutoplayOffers offers_;
    Counts counts_;
    double cheapest_ = 0.0;
    int64_t turns_ = 0;
    int64_t nextLook_ = 0;
    double savingFor_ = 0.0;
    double nextFreeDiamonds_ = 0.0;
    double nextBarrierVideo_ = 0.0;
    double nextBoostVideo_ = 0.0;
    bool doubledOffline_ = false;
    bool expectingDialog_ = false;
    // Restaurants open at the last look; the tour of a session: those still to visit, the
    // turns left in the one visited, and the best payback seen with where it was.
    std::size_t openSeen_ = 1;
    std::vector<int> tour_;
    int tourTurnsLeft_ = 0;
    double tourBestScore_ = 0.0;
    int tourBest_ = -1;
};

}  // namespace app
