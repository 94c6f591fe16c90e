/*
 * Lists what can be bought in the restaurant in view and scores each purchase in seconds, lower
 * being better. The income is modelled as a chain of three stages, kitchens, elevator and counter,
 * measured from the live stations. Each kind of offer copies that chain, changes the stage it
 * would improve and takes the difference in income as its gain. Scoring comes last, because it
 * needs every offer to be weighed against the same current income. Nothing here changes the game;
 * the lists are computed afresh from the state passed in.
 */
#include "app/AutoplayOffers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "barrier/BarrierController.h"
#include "economy/GameProcess.h"
#include "engine/Movement.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "state/GameManager.h"

namespace app {

namespace {

using economy::Location;

// The steps of the upgrade panels; 0 is "max".
constexpr int32_t kSteps[] = {1, 10, 50, 0};
// Below this the chain counts as earning nothing yet; saving times are measured against it.
constexpr double kLeastIncome = 0.1;
// The upgrades a new floor is judged with: none, or this many levels after buying it.
constexpr int32_t kFloorPlanLevels[] = {0, 9, 24, 49, 99, 149};

const state::Restaurant& Current(const state::GameManager& game) {
    return game.database->restaurant[static_cast<std::size_t>(game.database->targetRestaurant)];
}

bool Managed(const managers::ManagerController* slot) {
    return slot && slot->hasManager;
}

// Output of a floor at a level it may not have yet, using its real distance and number.
// AddUpgrades subtracts the present output from this to get the gain of an upgrade.
double KitchenOutput(const economy::GameProcess& process,
                     const production::KitchenController& floor, int32_t level) {
    const economy::KitchenProperties properties =
        process.GetKitchenProperties(floor.distance, floor.kitchenData->floor, level, 1.0f);
    return properties.transporter * properties.totalExtraction;
}

// An empty tower counts as one floor deep, so the travel is not zero: 0 and 1 floors both give one
// floorDistance, 3 floors give three.
float ElevatorTravel(std::size_t floors) {
    return state::GameManager::floorDistance * static_cast<float>(std::max<std::size_t>(floors, 1));
}

double ElevatorOutput(const economy::GameProcess& process, std::size_t floors, int32_t level) {
    return process.GetElevatorProperties(ElevatorTravel(floors), level).transportation;
}

float RestaurantDistance(const production::RestaurantController& counter) {
    const engine::Node* from = counter.gatheringPoint;
    const engine::Node* to = counter.exploitedPoint;
    if (!from || !to || !from->Parent()) {
        return 0.0f;
    }
    // The position of the first point is relative to its parent, so the second is converted from
    // world space into that same parent's space before measuring. Without the conversion the two
    // would be in different coordinates.
    return engine::Movement::Distance(from->position,
                                      from->Parent()->PointToLocal(to->WorldPosition()));
}

// Takes the distance as an argument so that the caller can measure it once and reuse it for every
// step it tries.
double RestaurantOutput(const economy::GameProcess& process, float distance, int32_t level) {
    const economy::RestaurantProperties properties =
        process.GetRestaurantProperties(distance, level);
    return properties.waiter * properties.transportation;
}

// The levels a step buys from `level` with `cash`, as the panel counts them; 0 when none.
int32_t StepLevels(const economy::GameProcess& process, int32_t step, double cash, int32_t reduce,
                   int32_t level, Location location, int32_t floor) {
    const int32_t room = process.GetMaxLevel(location) - level;
    if (room <= 0) {
        return 0;
    }
    if (step != 0) {
        // A fixed step is offered only if it fits whole. With a maximum of 100 and a level of 95
        // the room is 5, so a step of 1 is kept and a step of 10 gives 0.
        return step <= room ? step : 0;
    }
    const int32_t affordable = process.GetMaxUpgradeLevel(cash, reduce, level, location, floor);
    // Max gives at least one level even when cash covers none, so the offer still exists as
    // something to save for. With room for 5, affording 0 gives 1 and affording 8 gives 5.
    return std::clamp(affordable, 1, room);
}

}  // namespace

// Floors are numbered from 0 in the offers and from 1 in the text, so floor 4 reads as floor 5.
std::string AutoplayOffers::Offer::Describe() const {
    const char* where = location == Location::Kitchen    ? "kitchen"
                        : location == Location::Elevator ? "elevator"
                                                         : "restaurant";
    switch (kind) {
        case Kind::Upgrade:
            return location == Location::Kitchen
                       ? fmt::format("upgrade floor {} by {}", floor + 1, levels)
                       : fmt::format("upgrade {} by {}", where, levels);
        case Kind::Floor:
            return fmt::format("floor {}", floor + 1);
        case Kind::Barrier:
            return fmt::format("barrier before floor {}", floor + 1);
        case Kind::Manager:
            return location == Location::Kitchen ? fmt::format("manager for floor {}", floor + 1)
                                                 : fmt::format("manager for the {}", where);
    }
    return "offer";
}

// A smooth minimum of the three stages. Equal stages of 10, 10 and 10 give about 8.7, while 10,
// 1000 and 1000 give practically 10. A plain minimum would show no gain from raising one of
// several equal stages, and the bot could then see no reason to upgrade any of them.
double AutoplayOffers::Throughput(double kitchens, double elevator, double restaurant) {
    // A stage that yields nothing stops the whole chain, and returning here also keeps the
    // divisions below away from zero.
    if (kitchens <= 0.0 || elevator <= 0.0 || restaurant <= 0.0) {
        return 0.0;
    }
    // The 8-norm of the stages' inverses, scaled by the smallest stage so the powers stay in
    // range at any size; squared three times rather than pow, which the bot calls a lot.
    const double least = std::min({kitchens, elevator, restaurant});
    double sum = 0.0;
    for (double stage : {kitchens, elevator, restaurant}) {
        // The ratio is at most 1, and exactly 1 for the smallest stage, so the sum lies between 1
        // and 3. Two squarings here and one in the sum make the eighth power, which the three
        // square roots then undo.
        double x = least / stage;
        x *= x;
        x *= x;
        sum += x * x;
    }
    return least / std::sqrt(std::sqrt(std::sqrt(sum)));
}

// Takes the live figures of every station and weights each by whether it has a manager. Stations
// that are absent or have no data leave their stage without output.
AutoplayOffers::Chain AutoplayOffers::Measure(const state::GameManager& game) const {
    Chain chain;
    std::vector<double> outputs;
    for (state::KitchenStation* station : game.kitchenController) {
        const auto* floor = dynamic_cast<const production::KitchenController*>(station);
        const double output = floor && floor->kitchenData
                                  ? Share(Managed(floor->managerController)) *
                                        floor->kitchenProperties.transporter *
                                        floor->kitchenProperties.totalExtraction
                                  : 0.0;
        // A station that yields nothing still gets an entry, so that the position in this list
        // stays the floor's depth for the elevator below.
        outputs.push_back(output);
        chain.kitchens += output;
    }
    if (const auto* elevator = dynamic_cast<const production::ElevatorController*>(game.elevator);
        elevator && elevator->elevatorData) {
        // Starts from the full depth and stops at the first floor where the output collected so
        // far covers what the elevator can carry from there. With floors of 5, 5 and 5 and
        // elevator outputs of 12, 8 and 6 by depth, 5 is below 12 but 10 covers 8, so the depth is
        // 2 and the elevator counts as 8 before its share.
        const int32_t level = elevator->elevatorData->level;
        // The cabin turns back once it is full, so it goes only as deep as the floors it needs
        // to fill up; the deepest floors, new and small, often add no travel at all.
        chain.depth = outputs.size();
        double above = 0.0;
        for (std::size_t depth = 1; depth <= outputs.size(); ++depth) {
            above += outputs[depth - 1];
            if (above >= ElevatorOutput(*game.process, depth, level)) {
                chain.depth = depth;
                break;
            }
        }
        // The share is kept apart from the output so that AddFloor can recompute the elevator for
        // another depth with the same weight.
        chain.elevatorShare = Share(Managed(elevator->managerController));
        chain.elevator = chain.elevatorShare * ElevatorOutput(*game.process, chain.depth, level);
    }
    if (const auto* counter =
            dynamic_cast<const production::RestaurantController*>(game.restaurant)) {
        chain.restaurant = Share(Managed(counter->managerController)) *
                           counter->restaurantProperties.waiter *
                           counter->restaurantProperties.transportation;
    }
    return chain;
}

double AutoplayOffers::Income(const state::GameManager& game) const {
    return Measure(game).Income();
}

// Builds the offers in the order upgrades, next floor, managers. The list is empty if the database
// or the process is not there yet.
std::vector<AutoplayOffers::Offer> AutoplayOffers::List(const state::GameManager& game) const {
    std::vector<Offer> offers;
    if (!game.database || !game.process) {
        return offers;
    }
    const Chain chain = Measure(game);
    AddUpgrades(game, chain, offers);
    AddFloor(game, chain, offers);
    AddManagers(game, chain, offers);
    // The floor keeps a restaurant that earns nothing from dividing by zero. Saving for an offer
    // then looks very long but stays finite, so offers can still be ranked.
    const double income = std::max(chain.Income(), kLeastIncome);
    for (Offer& offer : offers) {
        Score(offer, income);
    }
    return offers;
}

// Adds the time to earn the cost back from the gain to the time to save it up from current income.
// A cost of 100 with a gain of 2 at an income of 10 scores 50 + 10 = 60 seconds. The second part
// favours small purchases that can be made soon.
void AutoplayOffers::Score(Offer& offer, double income) {
    // Offers without a plan of their own are judged by their plain cost and gain. AddFloor fills
    // in a plan, and then the score rests on that while offer.cost remains the price to pay now.
    if (offer.planCost <= 0.0) {
        offer.planCost = offer.cost;
        offer.planGain = offer.gain;
    }
    if (offer.planGain <= 0.0 || !std::isfinite(offer.planGain)) {
        offer.score = std::numeric_limits<double>::infinity();
        return;
    }
    offer.score = offer.planCost / offer.planGain + offer.planCost / income;
}

// Makes up to four offers per station, one for each step that fits. They compete with each other,
// so the bot may choose ten levels at once where a single one would pay back more slowly.
void AutoplayOffers::AddUpgrades(const state::GameManager& game, const Chain& chain,
                                 std::vector<Offer>& offers) const {
    const economy::GameProcess& process = *game.process;
    const double cash = game.database->cash;
    const double before = chain.Income();
    // The callback receives the target level and returns the chain as it would be then. Price and
    // gain both cover the whole step: from level 12 a step of 10 is priced for ten levels and
    // measured at level 22.
    auto add = [&](Location location, int32_t floor, int32_t level, int32_t reduce,
                   const auto& gainedChain) {
        for (int32_t step : kSteps) {
            const int32_t levels = StepLevels(process, step, cash, reduce, level, location, floor);
            if (levels == 0) {
                continue;
            }
            Offer offer;
            offer.kind = Kind::Upgrade;
            offer.location = location;
            offer.floor = floor;
            offer.step = step;
            offer.levels = levels;
            offer.cost = process.GetUpgradePrice(level, levels, reduce, location, floor);
            offer.gain = gainedChain(level + levels).Income() - before;
            offers.push_back(offer);
        }
    };

    for (state::KitchenStation* station : game.kitchenController) {
        const auto* floor = dynamic_cast<const production::KitchenController*>(station);
        if (!floor || !floor->kitchenData) {
            continue;
        }
        const int32_t level = floor->kitchenData->level;
        const double share = Share(Managed(floor->managerController));
        const double now =
            floor->kitchenProperties.transporter * floor->kitchenProperties.totalExtraction;
        add(Location::Kitchen, floor->kitchenData->floor, level,
            floor->boostController.upgradeCostReduced, [&](int32_t to) {
                Chain after = chain;
                // The kitchens stage is a sum over all floors, so just this floor's change is
                // added, weighted by its share. The elevator and the counter are single stations,
                // and their stages are replaced outright.
                after.kitchens += share * (KitchenOutput(process, *floor, to) - now);
                return after;
            });
    }
    if (const auto* elevator = dynamic_cast<const production::ElevatorController*>(game.elevator);
        elevator && elevator->elevatorData) {
        const double share = Share(Managed(elevator->managerController));
        add(Location::Elevator, 0, elevator->elevatorData->level,
            elevator->boostController.upgradeCostReduced, [&](int32_t to) {
                Chain after = chain;
                // The depth found by Measure is kept, so the gain shows the effect of the level
                // alone.
                after.elevator = share * ElevatorOutput(process, chain.depth, to);
                return after;
            });
    }
    if (const auto* counter =
            dynamic_cast<const production::RestaurantController*>(game.restaurant);
        counter && counter->restaurantData) {
        const double share = Share(Managed(counter->managerController));
        // Measured once outside the callback, since the distance does not depend on the level.
        const float distance = RestaurantDistance(*counter);
        add(Location::Restaurant, 0, counter->restaurantData->level,
            counter->boostController.upgradeCostReduced, [&](int32_t to) {
                Chain after = chain;
                after.restaurant = share * RestaurantOutput(process, distance, to);
                return after;
            });
    }
}

// The next floor, or the barrier in front of it: the barrier pays with the floor behind it.
void AutoplayOffers::AddFloor(const state::GameManager& game, const Chain& chain,
                              std::vector<Offer>& offers) const {
    const auto* barrier = dynamic_cast<const barrier::BarrierController*>(game.barrier);
    const int32_t floors = static_cast<int32_t>(game.kitchenController.size());
    // There is nothing to offer without barrier data or once the tower has reached its full
    // height.
    if (!barrier || !barrier->barrierData || floors >= game.configuration->kitchen.maxFloor) {
        return;
    }
    const state::BarrierData& data = *barrier->barrierData;
    if (data.state != economy::BarrierState::Locked) {
        return;  // clearing, or cleared and waiting for the player
    }
    const economy::GameProcess& process = *game.process;
    Offer offer;
    // The current count is also the index of the next floor, as they are numbered from 0: with 4
    // floors built, the next one is 4.
    offer.floor = floors;
    offer.cost = process.GetFloorPrice(floors);
    // At a barrier the offer is for the barrier itself, and its cost is the barrier's price alone,
    // because that is what has to be in cash for the purchase.
    if (floors == data.nextBarrierFloor) {
        offer.kind = Kind::Barrier;
        offer.cost = barrier->BarrierCashPrice();
    } else {
        offer.kind = Kind::Floor;
    }
    // A new floor starts at level 1: the distance its cooks walk is the first floor's, and the
    // elevator's shaft grows by a floor.
    const auto* first =
        game.kitchenController.empty()
            ? nullptr
            : dynamic_cast<const production::KitchenController*>(game.kitchenController.front());
    const float distance = first ? first->distance : 0.0f;
    // The first floor also makes the shaft one floor deep; deeper floors are reached only
    // when the cabin needs them.
    Chain longer = chain;
    if (floors == 0 && game.elevator) {
        const auto* elevator = dynamic_cast<const production::ElevatorController*>(game.elevator);
        if (elevator && elevator->elevatorData) {
            longer.depth = 1;
            longer.elevator =
                chain.elevatorShare * ElevatorOutput(process, 1, elevator->elevatorData->level);
        }
    }
    const double before = chain.Income();
    // Level 1 alone earns little next to floors upgraded for a while; the floor pays through
    // the cheap levels it opens, so it is judged with the best of its first upgrades.
    const double entry =
        offer.cost + (offer.kind == Kind::Barrier ? process.GetFloorPrice(floors) : 0.0);
    const double income = std::max(before, kLeastIncome);
    double best = std::numeric_limits<double>::infinity();
    for (int32_t levels : kFloorPlanLevels) {
        // The plan counts levels bought on top of the first, so 0 stands for level 1 and 9 for
        // level 10. The plans are in ascending order, so the first one above the maximum ends the
        // loop.
        const int32_t level = 1 + levels;
        if (level > process.GetMaxLevel(Location::Kitchen)) {
            break;
        }
        const economy::KitchenProperties added =
            process.GetKitchenProperties(distance, floors, level, 1.0f);
        Chain after = longer;
        // A new floor has no manager yet, so its output counts at the tapped share.
        after.kitchens += tapShare_ * added.transporter * added.totalExtraction;
        const double gain = after.Income() - before;
        const double cost =
            entry +
            (levels > 0 ? process.GetUpgradePrice(1, levels, 0, Location::Kitchen, floors) : 0.0);
        if (levels == 0) {
            // The offer's own gain is that of the bare floor at level 1, while the gain of the
            // best plan goes into planGain.
            offer.gain = gain;
        }
        // The same sum as in Score, with the same lower limit on income, so the plan chosen here
        // is the one that gives the offer its lowest score.
        const double score =
            gain > 0.0 ? cost / gain + cost / income : std::numeric_limits<double>::infinity();
        // If no plan gains anything, the plan fields stay untouched and Score falls back on the
        // cost and gain of the bare floor.
        if (score < best) {
            best = score;
            offer.planCost = cost;
            offer.planGain = gain;
        }
    }
    offers.push_back(offer);
}

// A manager adds no capacity; it lifts a station from the tapped share to its full output. The
// price depends on how many were already hired for that kind of station, so all unmanaged floors
// cost the same and the one with the largest gain scores best.
void AutoplayOffers::AddManagers(const state::GameManager& game, const Chain& chain,
                                 std::vector<Offer>& offers) const {
    const economy::GameProcess& process = *game.process;
    const state::Restaurant& current = Current(game);
    const double before = chain.Income();
    // The part of a floor's output that is lost without a manager. With a tapShare_ of 0.5, a
    // floor that could yield 10 adds 5 to the kitchens stage.
    const double raise = 1.0 - tapShare_;
    auto add = [&](Location location, int32_t floor, int32_t hired, Chain after) {
        Offer offer;
        offer.kind = Kind::Manager;
        offer.location = location;
        offer.floor = floor;
        offer.cost = process.GetManagerPrice(hired, location);
        offer.gain = after.Income() - before;
        offers.push_back(offer);
    };
    for (state::KitchenStation* station : game.kitchenController) {
        const auto* floor = dynamic_cast<const production::KitchenController*>(station);
        if (floor && floor->kitchenData && !Managed(floor->managerController)) {
            Chain after = chain;
            after.kitchens += raise * floor->kitchenProperties.transporter *
                              floor->kitchenProperties.totalExtraction;
            add(Location::Kitchen, floor->kitchenData->floor, current.kitchenRecruitment, after);
        }
    }
    // The elevator and the counter get no manager offer until there is a floor, since nothing
    // would reach them.
    if (const auto* elevator = dynamic_cast<const production::ElevatorController*>(game.elevator);
        elevator && !Managed(elevator->managerController) && !game.kitchenController.empty()) {
        Chain after = chain;
        // The measured value already contains the tapped share, and dividing by it restores the
        // full output at the same depth: 4 at a share of 0.5 becomes 8. The share must be above
        // zero for this.
        after.elevator = chain.elevator / tapShare_;
        add(Location::Elevator, 0, current.elevatorRecruitment, after);
    }
    if (const auto* counter =
            dynamic_cast<const production::RestaurantController*>(game.restaurant);
        counter && !Managed(counter->managerController) && !game.kitchenController.empty()) {
        Chain after = chain;
        // Computed from the live figures without any share, which is the counter's output once it
        // has a manager.
        after.restaurant =
            counter->restaurantProperties.waiter * counter->restaurantProperties.transportation;
        add(Location::Restaurant, 0, current.restaurantRecruitment, after);
    }
}

}  // namespace app
