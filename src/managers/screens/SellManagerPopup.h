#pragma once
// The sale dialog: shows the manager about to be sold and the price it was hired for, and
// sells it for half that price, or for the full price once a rewarded video has been watched
// to its end. The two refunds are actions the manager screen hands over.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Vec3.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace managers {

class SellManagerPopup : public engine::Component {
public:
    // `game` gives the formulas the manager is described with; it must outlive the dialog.
    explicit SellManagerPopup(state::GameManager& game);

    // Empty while no sale is pending.
    std::function<void()> onSellHalf;
    std::function<void()> onSellFull;

    // Display elements placed by the scene; any may be left unwired except `popup`.
    engine::Label* price = nullptr;
    engine::Label* duration = nullptr;
    engine::Label* effective = nullptr;
    engine::Label* experience = nullptr;
    engine::Picture* skillIamge = nullptr;
    engine::Picture* avatarImage = nullptr;
    engine::Node* popup = nullptr;
    // The full-price offer, which asks for a video: left out when the full price refunds
    // nothing (a manager hired through a video).
    engine::Node* sellFullButton = nullptr;
    // The half-price offer, placed by the scene beside the full-price one or, when that is
    // left out, alone in the middle.
    engine::Node* sellHalfButton = nullptr;
    engine::Vec3 sellHalfBeside;
    engine::Vec3 sellHalfAlone;

    void Show(state::ManagerProfile& profile, std::function<void()> sellHalf,
              std::function<void()> sellFull);
    // false: half the price now; true: the full price after a rewarded video. Without a video
    // ready the player is told so and the dialog stays.
    void Sell(bool value);
    void Cancel();

private:
    void ShowOffers(bool withFullPrice);
    void OnVideoPlayed(bool rewarded, uint64_t opening);

    state::GameManager& game_;
    // Counts the openings, so a video that ends after the dialog was closed, or opened again
    // for another manager, sells nobody.
    uint64_t opening_ = 0;
    // Lets a video's late answer tell whether the dialog is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace managers
