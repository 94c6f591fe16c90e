#pragma once
// What the three upgrade popups share: the chosen step, the level, bonus and price texts, the
// two progress bars, the upgrade that pays for a step and the live refresh on cash changes.
// Each popup is a component that also derives from this class and answers for its station:
// its level, its price arguments, its figures and its own re-derivation after an upgrade.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Enumerations.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Vec2.h"

namespace economy {
class GameProcess;
}
namespace state {
class GameManager;
}

namespace panels {

class UpgradePanel {
public:
    // A picture the upgrade button can show, as the art folder names it.
    struct Sprite {
        std::string name;
        engine::Vec2 size;
    };

    // The step value of the "max" choice: as many levels as the cash affords.
    static constexpr int32_t kMaxStep = 0;

    UpgradePanel(const UpgradePanel&) = delete;
    UpgradePanel& operator=(const UpgradePanel&) = delete;
    virtual ~UpgradePanel() = default;

    // Draws the bound station and brings the panel up (with the "Popup" sound) if it is
    // hidden; a panel already up is only redrawn. Does nothing without a station.
    void Show();
    // The step buttons pass 1, 10, 50 or kMaxStep; the value is kept as it is.
    void SelectUpgradeStep(int32_t value);
    // Pays for the effective step and raises the station; refused silently when the cash
    // does not cover the exact price or the step would pass the maximum level.
    void Upgrade();
    void Close();
    // The station's level equals its kind's maximum (equality on purpose: a save above the
    // maximum is not "max" and stays refused by the level check).
    bool IsMaxLevel() const;
    // Follows the cash while the panel is up, so price, button and "max" step stay live.
    void OnCashChange(double cash);

    // The step the panel prices right now: the chosen one, "max" turned into the levels the
    // cash affords, held within 1 and one below the maximum level.
    int32_t EffectiveStep() const;

    int32_t upgradeStep = 1;

    // Display elements wired by the scene; any may be left unwired except `popup`.
    engine::Node* popup = nullptr;
    engine::Label* title = nullptr;
    engine::Label* currentLevel = nullptr;
    engine::Label* nextLevel = nullptr;
    engine::Label* currentTotal = nullptr;
    engine::Label* nextTotal = nullptr;
    engine::Label* bonusDiamond = nullptr;
    engine::Label* levelNumber = nullptr;
    engine::Label* upgradePrice = nullptr;
    engine::Picture* currentLevelFill = nullptr;
    engine::Picture* nextLevelFill = nullptr;
    engine::Picture* upgradeButton = nullptr;
    Sprite enableSprite;
    Sprite disableSprite;
    // The selection marker and its four places: step 1, 10, 50 and "max".
    engine::Node* handle = nullptr;
    std::array<engine::Node*, 4> selection{};

protected:
    // How a figure is written.
    enum class Form {
        Integer,  // plain decimal
        Amount,   // Currencies::Convert
        Rate,     // an amount followed by "/s"
        Speed,    // two decimals, halves to even
    };
    // Never "inf" or "nan": NaN reads 0 and an infinity the largest finite amount.
    static std::string Written(Form form, double value);

    // One current/next label pair: the station's value now and at the priced level.
    struct Figure {
        engine::Label* current = nullptr;
        engine::Label* next = nullptr;
        Form form = Form::Amount;
        double now = 0.0;
        double then = 0.0;
    };

    // What tells the twins apart. `titleKey` is the id of the title's text, `panelName` the
    // name the interaction hooks report.
    struct Kind {
        economy::Location location;
        std::string_view titleKey;
        std::string_view panelName;
    };

    // Joins the game manager's cash notification right away; the game manager must be the
    // scene's, and a panel that goes first leaves a listener that does nothing.
    UpgradePanel(state::GameManager& game, Kind kind);

    // The station side, asked only while HasStation() is true.
    virtual bool HasStation() const = 0;
    // The level in the station's save record.
    virtual int32_t& SavedLevel() const = 0;
    // The floor argument of the price formulas (0 but for a kitchen floor).
    virtual int32_t Floor() const { return 0; }
    // The station's upgrade-cost reduction in whole percent.
    virtual int32_t CostReduction() const = 0;
    // The station's figures, `now` from the properties it holds and `then` worked out at
    // `level`, in the order they are drawn.
    virtual std::vector<Figure> Figures(int32_t level) const = 0;
    // Lets the station re-derive its properties from the raised level.
    virtual void UpgradeStation() = 0;
    // Called by Close before the panel hides.
    virtual void Unbind() {}

    const economy::GameProcess& Process() const;

private:
    struct Bonus {
        int32_t last = 0;
        int32_t next = 0;
        bool exhausted = false;  // no bonus level left above the station's level
    };

    void Render();
    void RenderCurrent(const Bonus& bonus, const std::vector<Figure>& figures);
    void RenderAtMaximum(const std::vector<Figure>& figures);
    void RenderStep(const Bonus& bonus, int32_t step, const std::vector<Figure>& figures);
    void ShowButton(bool enabled);
    Bonus BonusAround(int32_t level) const;
    double Price(int32_t step) const;
    double Cash() const;
    int32_t MaxLevel() const;
    bool IsOpen() const;

    static std::string WrittenGain(const Figure& figure);
    static float Progress(int32_t level, const Bonus& bonus);

    state::GameManager& game_;
    const Kind kind_;
    // Lives as long as the panel: the cash listener checks it, so it is never removed.
    std::shared_ptr<UpgradePanel*> alive_;
};

}  // namespace panels
