/*
 * Runs one sale at a time from the two actions given to Show. Sell runs the half-price action at
 * once, or plays a rewarded video whose answer reaches OnVideoPlayed and may run the full-price
 * one. Cancel ends the pending sale by emptying both actions, so a video answer arriving later
 * finds nothing to run. A new Show replaces the actions and raises opening_, which marks such an
 * answer as belonging to an earlier sale.
 */
#include "managers/screens/SellManagerPopup.h"

#include <cmath>
#include <utility>

#include "advertisement/AdsControl.h"
#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "managers/screens/ManagerDescription.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/Tracking.h"

namespace managers {

SellManagerPopup::SellManagerPopup(state::GameManager& game) : game_(game) {}

void SellManagerPopup::Show(state::ManagerProfile& profile, std::function<void()> sellHalf,
                            std::function<void()> sellFull) {
    onSellHalf = std::move(sellHalf);
    onSellFull = std::move(sellFull);
    ++opening_;
    if (game_.process) {
        // The dialog always shows the skill's bright icon: it is about the manager, not its
        // skill's phase.
        ManagerDescription::Describe(*game_.process, profile, true,
                                     ManagerDescription::Form::SaleDialog,
                                     {avatarImage, skillIamge, experience, duration, effective});
    }
    if (price) {
        economy::GameUtilities::String::ToText(
            *price, economy::GameUtilities::Currencies::Convert(profile.price));
    }
    // Tests the rounded price: 0.4 rounds to 0 and hides the full-price offer, while 1 shows it.
    ShowOffers(std::nearbyint(profile.price) > 0.0);
    shell::Popup::Open(popup, [this] { Cancel(); });
}

void SellManagerPopup::ShowOffers(bool withFullPrice) {
    engine::Node::SetShownIfPresent(sellFullButton, withFullPrice);
    if (sellHalfButton) {
        sellHalfButton->position = withFullPrice ? sellHalfBeside : sellHalfAlone;
    }
}

void SellManagerPopup::Sell(bool value) {
    if (!value) {
        if (onSellHalf) {
            onSellHalf();
        }
        Cancel();
        return;
    }
    advertisement::AdsControl* ads = advertisement::AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        shell::Notification::Instance().WarningWithSound(
            Nolt::NOLTLocalization::getString("noavatm"));
        return;
    }
    // Built before the call: the answer may come after the dialog has gone.
    std::function<void(bool)> played = [this, alive = std::weak_ptr<bool>(alive_),
                                        opening = opening_](bool rewarded) {
        // The weak pointer expires with the dialog, so `this` is used only while the dialog still
        // exists.
        if (!alive.expired()) {
            OnVideoPlayed(rewarded, opening);
        }
    };
    ads->PlayDelegateRewardVideo(std::move(played));
}

void SellManagerPopup::OnVideoPlayed(bool rewarded, uint64_t opening) {
    // A video closed early or failed pays nothing more; the dialog stays for another choice.
    if (!rewarded || !onSellFull || opening != opening_) {
        // For example, the answer to a video started at opening 1 is ignored once the dialog is at
        // opening 2.
        return;
    }
    // A copy, so the action stays whole while it runs even if the member is cleared or replaced.
    const std::function<void()> sell = onSellFull;
    sell();
    Cancel();
    shell::Tracking::Instance().Ads_Impress("reward", "SellManager");
}

void SellManagerPopup::Cancel() {
    onSellHalf = nullptr;
    onSellFull = nullptr;
    if (popup) {
        popup->Hide();
    }
}

}  // namespace managers
