#pragma once
// What the autoplay bot could buy right now and how well each purchase pays: upgrades of every
// station by 1, 10, 50 or as many levels as the cash affords, the next floor, the barrier in
// front of it and the managers for empty seats. A purchase's score is the time it takes to
// pay for itself plus the time it takes to save for it: cost / income gained + cost / income.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "economy/Enumerations.h"

namespace state {
class GameManager;
}

namespace app {

class AutoplayOffers {
public:
    enum class Kind { Upgrade, Floor, Barrier, Manager };

    struct Offer {
        Kind kind = Kind::Upgrade;
        economy::Location location = economy::Location::Kitchen;
        int32_t floor = 0;   // the kitchen floor, for upgrades and managers of a floor
        int32_t step = 1;    // levels; 0 for the panel's "max"
        int32_t levels = 1;  // levels the step buys
        double cost = 0.0;
        double gain = 0.0;  // estimated income per second gained
        // What the score is worked out on: the purchase itself, or for a floor (and the
        // barrier before it) the floor with its first upgrades, which is what makes it pay.
        double planCost = 0.0;
        double planGain = 0.0;
        double score = std::numeric_limits<double>::infinity();
        std::string Describe() const;
    };

    // An unmanaged station counts with this share of its output: the player taps it now and
    // then, a manager runs it all the time.
    explicit AutoplayOffers(double tapShare = 0.5) : tapShare_(tapShare) {}

    // Every offer of the running game with its score. Offers that gain nothing are listed
    // too, with an infinite score: they still count as something the player can afford.
    std::vector<Offer> List(const state::GameManager& game) const;

    // The estimated income per second of the chain as it stands.
    double Income(const state::GameManager& game) const;

    // The chain's throughput from its three stages: a smooth minimum, so the stage that holds
    // the others back counts most but every stage's growth shows.
    static double Throughput(double kitchens, double elevator, double restaurant);

private:
    struct Chain {
        double kitchens = 0.0;
        double elevator = 0.0;
        double restaurant = 0.0;
        // Floors the cabin goes down to, and the share it runs at.
        std::size_t depth = 0;
        double elevatorShare = 1.0;
        double Income() const { return Throughput(kitchens, elevator, restaurant); }
    };

    Chain Measure(const state::GameManager& game) const;
    double Share(bool managed) const { return managed ? 1.0 : tapShare_; }
    void AddUpgrades(const state::GameManager& game, const Chain& chain,
                     std::vector<Offer>& offers) const;
    void AddFloor(const state::GameManager& game, const Chain& chain,
                  std::vector<Offer>& offers) const;
    void AddManagers(const state::GameManager& game, const Chain& chain,
                     std::vector<Offer>& offers) const;
    static void Score(Offer& offer, double income);

    double tapShare_;
};

}  // namespace app
