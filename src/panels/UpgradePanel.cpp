/*
 * Prices, draws and carries out upgrades for whichever station a derived popup answers for.
 * Choosing a step, upgrading and a change of cash all lead to Show, which works the texts, bars
 * and button out afresh from the saved level and the cash, so no price is kept between draws.
 * Upgrade goes through the same step and price helpers instead of reading back what was drawn. The
 * helpers reach into the station's record, so the entry points test HasStation before using them.
 */
#include "panels/UpgradePanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/GameProcess.h"
#include "economy/GameUtilities.h"
#include "economy/NumberText.h"
#include "economy/Rounding.h"
#include "localization/NOLTLocalization.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace panels {

namespace {

using economy::GameUtilities;

// The next bonus level reads as this value when none is left; BonusAround turns it into a flag so
// that it is never drawn as a level.
constexpr int32_t kNoBonusLeft = std::numeric_limits<int32_t>::max();

void SetFill(engine::Picture* bar, float amount) {
    if (bar) {
        bar->SetFillAmount(amount);
    }
}

}  // namespace

UpgradePanel::UpgradePanel(state::GameManager& game, Kind kind)
    : game_(game), kind_(kind), alive_(std::make_shared<UpgradePanel*>(this)) {
    // The listener holds only a weak pointer: a shared copy would keep the lock succeeding after
    // the panel is gone, and the address inside would dangle.
    game_.onCashChange.Add([weak = std::weak_ptr<UpgradePanel*>(alive_)](double cash) {
        if (const auto panel = weak.lock()) {
            (*panel)->OnCashChange(cash);
        }
    });
}

void UpgradePanel::Show() {
    if (!HasStation()) {
        return;
    }
    Render();
    // Opening is limited to a hidden popup, so redraws do not open it again. Rendering comes
    // first, so the labels are filled before it appears.
    if (popup && !popup->IsShown()) {
        shell::Popup::Open(popup, [this] { Close(); });
    }
}

void UpgradePanel::SelectUpgradeStep(int32_t value) {
    upgradeStep = value;
    // The index follows the order of the places, not the size of the step: 50 gives 2 and "max",
    // though its value is 0, gives 3. Another value, such as 7, puts the marker on the first
    // place.
    const std::size_t index = value == kMaxStep ? 3 : value == 10 ? 1 : value == 50 ? 2 : 0;
    if (handle && selection[index]) {
        handle->position = selection[index]->position;
    }
    if (!IsMaxLevel()) {
        Show();
    }
    shell::Tracking::Instance().UI_Interaction(kind_.panelName, "SelectUpgradeStep");
}

void UpgradePanel::Upgrade() {
    if (!HasStation() || IsMaxLevel()) {
        return;
    }
    // Level, step and price are fixed before anything changes. A "max" step depends on both cash
    // and level, so asking again after the level is raised could give another step and another
    // price.
    const int32_t level = SavedLevel();
    const int32_t step = EffectiveStep();
    const double price = Price(step);
    // The effective step is not shortened to the levels that remain: with a maximum of 100, level
    // 95 and step 10 make 105 and the upgrade is refused, while level 90 reaches exactly 100.
    if (level + step > MaxLevel()) {
        return;
    }
    if (Cash() < price) {
        shell::Notification::Instance().NotEnoughCash();
        return;
    }
    game_.SetDiamond(Process().GetDiamondBonus(level + step, level, kind_.location));
    // Written through the reference into the save record, and before UpgradeStation, which derives
    // the station's properties from the raised level.
    SavedLevel() = level + step;
    UpgradeStation();
    game_.SetCash(-price);
    game_.IdleCashCompute();
    shell::SoundManager::Instance().Play("Upgrade");
    Show();
    shell::Tracking::Instance().UI_Interaction(kind_.panelName, "Upgrade");
}

void UpgradePanel::Close() {
    Unbind();
    if (popup) {
        popup->Hide();
    }
    shell::Tracking::Instance().UI_Interaction(kind_.panelName, "ClosePopup");
}

bool UpgradePanel::IsMaxLevel() const {
    return HasStation() && SavedLevel() == MaxLevel();
}

// The open test matters because Show would otherwise bring a closed panel up whenever the cash
// changes.
void UpgradePanel::OnCashChange(double) {
    // The price is compared with the saved cash, which the notification has just announced.
    if (IsOpen() && HasStation() && !IsMaxLevel()) {
        Show();
    }
}

int32_t UpgradePanel::EffectiveStep() const {
    int32_t step = upgradeStep;
    if (step == kMaxStep) {
        step = Process().GetMaxUpgradeLevel(Cash(), CostReduction(), SavedLevel(), kind_.location,
                                            Floor());
    }
    // min before max: a kind whose maximum is level 1 still prices one level.
    return std::max(1, std::min(step, MaxLevel() - 1));
}

const economy::GameProcess& UpgradePanel::Process() const {
    return *game_.process;
}

void UpgradePanel::Render() {
    const int32_t level = SavedLevel();
    const Bonus bonus = BonusAround(level);
    // At the maximum the figures are asked for at the present level, since only their current side
    // is drawn; no step is worked out or priced.
    if (IsMaxLevel()) {
        const std::vector<Figure> figures = Figures(level);
        RenderCurrent(bonus, figures);
        RenderAtMaximum(figures);
        return;
    }
    const int32_t step = EffectiveStep();
    const std::vector<Figure> figures = Figures(level + step);
    RenderCurrent(bonus, figures);
    RenderStep(bonus, step, figures);
}

void UpgradePanel::RenderCurrent(const Bonus& bonus, const std::vector<Figure>& figures) {
    const int32_t level = SavedLevel();
    GameUtilities::String::ToText(
        title, Nolt::NOLTLocalization::getString(kind_.titleKey) + std::to_string(level));
    GameUtilities::String::ToText(
        currentLevel, Nolt::NOLTLocalization::getString("level") + " " + std::to_string(level));
    GameUtilities::String::ToText(
        nextLevel, bonus.exhausted ? Nolt::NOLTLocalization::getString("boostmaximum")
                                   : Nolt::NOLTLocalization::getString("nextboostatlevel") + " " +
                                         std::to_string(bonus.next));
    SetFill(currentLevelFill, Progress(level, bonus));
    for (const Figure& figure : figures) {
        GameUtilities::String::ToText(figure.current, Written(figure.form, figure.now));
    }
}

// The bar and the bonus of the last step stay as they were: there is no step left to show.
void UpgradePanel::RenderAtMaximum(const std::vector<Figure>& figures) {
    const std::string max = Nolt::NOLTLocalization::getString("max");
    for (const Figure& figure : figures) {
        GameUtilities::String::ToText(figure.next, max);
    }
    GameUtilities::String::ToText(levelNumber, max);
    GameUtilities::String::ToText(upgradePrice, "0");
    ShowButton(false);
}

void UpgradePanel::RenderStep(const Bonus& bonus, int32_t step,
                              const std::vector<Figure>& figures) {
    const int32_t level = SavedLevel();
    for (const Figure& figure : figures) {
        GameUtilities::String::ToText(figure.next, WrittenGain(figure));
    }
    const double price = Price(step);
    GameUtilities::String::ToText(
        levelNumber, Nolt::NOLTLocalization::getString("levelup") + " x" + std::to_string(step));
    GameUtilities::String::ToText(upgradePrice, GameUtilities::Currencies::Convert(price));
    // This only picks the button's picture. Upgrade repeats both tests itself, so a tap on the
    // disabled picture still changes nothing.
    ShowButton(Cash() >= price && level + step <= MaxLevel());
    // Measured against the bonus span of the present level, not that of the level reached, so both
    // bars share one scale.
    SetFill(nextLevelFill, Progress(level + step, bonus));

    const int32_t diamonds = Process().GetDiamondBonus(level + step, level, kind_.location);
    GameUtilities::String::ToText(bonusDiamond, "+" + std::to_string(diamonds));
    // Hidden when the step pays nothing, so "+0" is never on show.
    if (bonusDiamond) {
        bonusDiamond->GetNode().SetShown(diamonds > 0);
    }
}

void UpgradePanel::ShowButton(bool enabled) {
    if (upgradeButton) {
        const Sprite& sprite = enabled ? enableSprite : disableSprite;
        upgradeButton->SetSprite(sprite.name, sprite.size);
    }
}

UpgradePanel::Bonus UpgradePanel::BonusAround(int32_t level) const {
    Bonus bonus;
    bonus.last = Process().GetLastBonusAtLevel(level, kind_.location);
    bonus.next = Process().GetNextBonusAtLevel(level, kind_.location);
    bonus.exhausted = bonus.next == kNoBonusLeft;
    return bonus;
}

double UpgradePanel::Price(int32_t step) const {
    return Process().GetUpgradePrice(SavedLevel(), step, CostReduction(), kind_.location, Floor());
}

double UpgradePanel::Cash() const {
    return game_.database->cash;
}

int32_t UpgradePanel::MaxLevel() const {
    return Process().GetMaxLevel(kind_.location);
}

bool UpgradePanel::IsOpen() const {
    return popup && popup->IsShown();
}

std::string UpgradePanel::Written(Form form, double value) {
    switch (form) {
        case Form::Integer:
            // Through the general form: a count past what an integer holds, or not a number
            // at all, must not be cast.
            return economy::NumberText::General(std::trunc(value));
        case Form::Amount:
            return GameUtilities::Currencies::Convert(value);
        case Form::Rate:
            return GameUtilities::Currencies::Convert(value) + "/s";
        case Form::Speed:
            // Halves go to the even digit: 1.125 is written as 1.12 and 0.375 as 0.38.
            return economy::NumberText::General(economy::Rounding::RoundEven2(value));
    }
    return {};
}

std::string UpgradePanel::WrittenGain(const Figure& figure) {
    // Speeds are single precision in the properties, and so is their difference.
    const double gain =
        figure.form == Form::Speed
            ? static_cast<double>(static_cast<float>(figure.then) - static_cast<float>(figure.now))
            : figure.then - figure.now;
    // Only a gain above zero and under the threshold takes the small form; a zero gain is written
    // like other rates, with "/s" added by Written.
    if (figure.form == Form::Rate && gain > 0.0 && gain < economy::NumberText::kSmallRate) {
        return "+" + economy::NumberText::SmallRate(gain);
    }
    return "+" + Written(figure.form, gain);
}

// Single precision, as the bar takes it; a full bar when no bonus level is left.
float UpgradePanel::Progress(int32_t level, const Bonus& bonus) {
    // Must come before the division: with the sentinel as the next level the span would be about
    // two billion and the bar would look empty instead of full.
    if (bonus.exhausted) {
        return 1.0f;
    }
    // With bonuses at 10 and 25, level 15 fills 5/15, a third of the bar, and a step of 10 fills
    // 15/15. A longer step gives a value above 1.
    return static_cast<float>(level - bonus.last) / static_cast<float>(bonus.next - bonus.last);
}

}  // namespace panels
