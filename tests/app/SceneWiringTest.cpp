// Builds the whole game scene headless and walks it: every reference a component reads is
// wired into this scene, and every sprite, figure, clip and skin named anywhere is in content/.
// A fault is reported with the node's path and the field, all of them together.

#include <cxxabi.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Declared.h"
#include "TempFolder.h"
#include "app/GameScene.h"
#include "app/SystemNodes.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Panel.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLoader.h"
#include "localization/BarrierString.h"
#include "localization/BoostString.h"
#include "localization/ConfirmString.h"
#include "localization/ElevatorString.h"
#include "localization/InventoryString.h"
#include "localization/KitchenString.h"
#include "localization/LabelStrings.h"
#include "localization/MainScreenString.h"
#include "localization/ManagerString.h"
#include "localization/OfflineString.h"
#include "localization/OverviewString.h"
#include "localization/RestaurantString.h"
#include "localization/SellString.h"
#include "localization/SettingString.h"
#include "localization/ShopeeString.h"
#include "localization/WarningString.h"
#include "shell/Notification.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/DataManager.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;
using localization::LabelStrings;

// The audits of the real game read this folder; the tests on deliberately broken content pass a
// copy to WiringAudit instead.
const fs::path kContent = KT_DEFAULT_CONTENT_DIR;

// The effects the game asks SoundManager for by name.
constexpr std::array<std::string_view, 9> kEffects = {"Popup",    "Upgrade",   "Notification",
                                                      "Rewarded", "Purchased", "Collect",
                                                      "Cash",     "Boost",     "Paper"};

// Pictures that start without a sprite because their screen picks one when it opens.
const std::set<std::string, std::less<>> kFilledLater = {};

// References a scene may leave unwired until the screen that uses them is built; the second
// name is the caption component of that screen, whose presence makes the field required.
const std::vector<std::pair<std::string, std::string>> kWiredWithScreen = {
    {"MainScreenString.m_boostTitle", "BoostString"},
    {"GameManager.shopScreenCash", "ShopeeString"},
    {"GameManager.shopScreenDiamond", "ShopeeString"},
};

// Gives the readable name of a type for messages, or the mangled one when demangling fails and
// returns null.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : type.name();
    // The demangler allocates the buffer with malloc, so it is freed here, after the text has been
    // copied. Freeing null does nothing.
    std::free(name);
    return readable;
}

// ---- The caption components and their fields -------------------------------------------

struct CaptionField {
    std::string name;
    // Returns a reference to the pointer itself, so the audit can read the field and the table
    // test can assign to it.
    std::function<engine::Label*&(LabelStrings&)> field;
};

// Describes one caption component at run time, so the audit can go through its label fields
// without knowing the class.
struct CaptionClass {
    std::string name;
    // A pointer, because type_info cannot be copied; the object that typeid refers to lives as
    // long as the program.
    const std::type_info* type;
    // Makes a loose component without a node, which the table test fills with labels of its own.
    std::function<std::unique_ptr<LabelStrings>()> make;
    std::vector<CaptionField> fields;
};

// Turns a list of typed member pointers into accessors that take any LabelStrings. After this the
// table needs no templates, and one loop can serve every caption class.
template <class T>
CaptionClass Captions(std::string name,
                      std::vector<std::pair<std::string, engine::Label * T::*>> members) {
    CaptionClass captions{std::move(name), &typeid(T), [] { return std::make_unique<T>(); }, {}};
    for (const auto& [field, member] : members) {
        // The cast is valid only when the object really is a T. Callers keep to this by matching
        // the class through CaptionClassOf or by using an object from this entry's own make.
        captions.fields.push_back({field, [member](LabelStrings& c) -> engine::Label*& {
                                       return static_cast<T&>(c).*member;
                                   }});
    }
    return captions;
}

// Takes the name and the member from one token, so the two cannot drift apart.
// KT_FIELD(BarrierString, m_lockBarrier) becomes {"m_lockBarrier",
// &localization::BarrierString::m_lockBarrier}.
#define KT_FIELD(Class, field) \
    { #field, &localization::Class::field }

// The list of caption classes the audit knows. A component class missing here fails the audit as
// soon as the scene holds one, and a field missing here fails the table test, so both must follow
// any change to the components.
const std::vector<CaptionClass>& CaptionClasses() {
    using namespace localization;
    // Built on the first call and never changed, so the pointers CaptionClassOf hands out stay
    // valid.
    static const std::vector<CaptionClass> classes = {
        Captions<BarrierString>(
            "BarrierString",
            {KT_FIELD(BarrierString, m_unlockCoin), KT_FIELD(BarrierString, m_unlockDiamond),
             KT_FIELD(BarrierString, m_lockBarrier), KT_FIELD(BarrierString, m_unlockBarrier)}),
        Captions<BoostString>(
            "BoostString", {KT_FIELD(BoostString, m_x2AdBoost), KT_FIELD(BoostString, m_2xIncome),
                            KT_FIELD(BoostString, m_2xIncomeAdd), KT_FIELD(BoostString, m_watb),
                            KT_FIELD(BoostString, m_getBoost)}),
        Captions<ConfirmString>(
            "ConfirmString", {KT_FIELD(ConfirmString, m_confirm), KT_FIELD(ConfirmString, m_apply),
                              KT_FIELD(ConfirmString, m_cancel)}),
        Captions<ElevatorString>(
            "ElevatorString",
            {KT_FIELD(ElevatorString, m_tTransport), KT_FIELD(ElevatorString, m_load),
             KT_FIELD(ElevatorString, m_lSpeed), KT_FIELD(ElevatorString, m_mSpeed)}),
        Captions<InventoryString>(
            "InventoryString",
            {KT_FIELD(InventoryString, m_boost), KT_FIELD(InventoryString, m_noActive),
             KT_FIELD(InventoryString, m_inventory), KT_FIELD(InventoryString, m_shop),
             KT_FIELD(InventoryString, m_open)}),
        Captions<KitchenString>(
            "KitchenString",
            {KT_FIELD(KitchenString, m_tExtract), KT_FIELD(KitchenString, m_waiter),
             KT_FIELD(KitchenString, m_kSpeed), KT_FIELD(KitchenString, m_wSpeed),
             KT_FIELD(KitchenString, m_tCapacity)}),
        Captions<MainScreenString>("MainScreenString", {KT_FIELD(MainScreenString, m_cashTitle),
                                                        KT_FIELD(MainScreenString, m_diamondTitle),
                                                        KT_FIELD(MainScreenString, m_idlecashTitle),
                                                        KT_FIELD(MainScreenString, m_boostTitle)}),
        Captions<ManagerString>(
            "ManagerString",
            {KT_FIELD(ManagerString, m_manage), KT_FIELD(ManagerString, m_aManger),
             KT_FIELD(ManagerString, m_uManager), KT_FIELD(ManagerString, m_hManager),
             KT_FIELD(ManagerString, m_hSManager)}),
        Captions<OfflineString>(
            "OfflineString", {KT_FIELD(OfflineString, m_title), KT_FIELD(OfflineString, m_yEarn),
                              KT_FIELD(OfflineString, m_2xMora), KT_FIELD(OfflineString, m_wad)}),
        Captions<OverviewString>(
            "OverviewString",
            {KT_FIELD(OverviewString, m_overview), KT_FIELD(OverviewString, m_tExtraction),
             KT_FIELD(OverviewString, m_aAManager), KT_FIELD(OverviewString, m_activite)}),
        Captions<RestaurantString>(
            "RestaurantString",
            {KT_FIELD(RestaurantString, m_tTransport), KT_FIELD(RestaurantString, m_waiter),
             KT_FIELD(RestaurantString, m_lPWaiter), KT_FIELD(RestaurantString, m_lSpeed),
             KT_FIELD(RestaurantString, m_wSpeed)}),
        Captions<SellString>("SellString",
                             {KT_FIELD(SellString, m_sManager), KT_FIELD(SellString, m_yHT),
                              KT_FIELD(SellString, m_sf100), KT_FIELD(SellString, m_sf50)}),
        Captions<SettingString>(
            "SettingString", {KT_FIELD(SettingString, m_title), KT_FIELD(SettingString, m_language),
                              KT_FIELD(SettingString, m_numbers)}),
        Captions<ShopeeString>(
            "ShopeeString",
            {KT_FIELD(ShopeeString, m_barCash), KT_FIELD(ShopeeString, m_barDiamond),
             KT_FIELD(ShopeeString, m_diamond), KT_FIELD(ShopeeString, m_boost),
             KT_FIELD(ShopeeString, m_get), KT_FIELD(ShopeeString, m_free),
             KT_FIELD(ShopeeString, m_1Hour1), KT_FIELD(ShopeeString, m_1Hour2),
             KT_FIELD(ShopeeString, m_1Hour3), KT_FIELD(ShopeeString, m_12Hours1),
             KT_FIELD(ShopeeString, m_12Hours2), KT_FIELD(ShopeeString, m_12Hours3)}),
        Captions<WarningString>("WarningString", {KT_FIELD(WarningString, m_title)}),
    };
    return classes;
}

#undef KT_FIELD

// Button captions that sit on every card or row of a list: the list's template fills them as
// it makes each one (a manager card through a caption component of its own), so the screen's
// caption component has no single label to hold.
const std::set<std::string> kCaptionsOfTemplates = {
    "ManagerString.m_aManger", "ManagerString.m_uManager", "OverviewString.m_activite"};

// Finds the entry for the object's own class. The match is exact: a class derived from a listed
// one gets null, which CaptionFields reports as a failure.
const CaptionClass* CaptionClassOf(const LabelStrings& captions) {
    for (const CaptionClass& c : CaptionClasses()) {
        if (*c.type == typeid(captions)) {
            return &c;
        }
    }
    return nullptr;
}

// The labels a caption component fills, as the component itself lists them. Naming the
// member through a class derived from LabelStrings is what lets a test read it.
struct CaptionReader : LabelStrings {
    static Nolt::NOLTLocalization::LabelIds Of(const LabelStrings& captions) {
        // The expression has the type of a pointer to a member of LabelStrings, so it can be
        // applied to any caption component; no CaptionReader object is ever made.
        return (captions.*&CaptionReader::LabelIdsInOrder)();
    }
};

// ---- The audit ---------------------------------------------------------------------------

class WiringAudit {
public:
    // Takes the content folder as an argument so that a test can audit an altered copy. Results
    // pile up in the object, so each independent audit needs a new one.
    explicit WiringAudit(fs::path content) : content_(std::move(content)) {}

    // Every component of the scene, every reference it reads and every sprite it names.
    void Scene(engine::Scene& scene) {
        // The two collecting calls must come first. Wired looks its targets up in the sets they
        // fill, and ScreenThatNeeds asks which caption components exist; run later, they would
        // make good references look foreign. The order of the checks after them only decides the
        // order of the messages.
        Collect(scene.Root());
        CollectScreens(scene.Root());
        Pictures(scene.Root());
        Panels(scene.Root());
        Labels(scene.Root());
        Buttons(scene.Root());
        for (auto* popup : scene.Root().GetComponentsInChildren<shell::SettingPopup>()) {
            SettingPopup(*popup);
        }
        Systems(scene.Root());
        CaptionFields(scene.Root());
        Figures(scene.Root());
    }

    // The figure file loads, holds these clips and skins, and every part it draws exists.
    void Figure(const std::string& name, const std::vector<std::string>& clips,
                const std::vector<std::string>& skins) {
        // Marked before loading, so that a figure that fails to load is not reported a second time
        // by FigureFolder.
        checkedFigures_.insert(name);
        // Messages always say "content/", whatever folder is audited, so the expected texts do not
        // depend on where a test's copy lies.
        const std::string file = "content/animations/" + name + ".json";
        auto loaded = engine::SkeletonLoader::LoadFile(content_ / "animations" / (name + ".json"));
        if (!loaded.value) {
            failures_.push_back(file + ": does not load: " + loaded.error);
            return;
        }
        const engine::Skeleton& skeleton = *loaded.value;
        // Each missing clip gets its own message, and the skins and parts are still checked
        // afterwards.
        for (const std::string& clip : clips) {
            if (!skeleton.FindClip(clip)) {
                failures_.push_back(file + ": has no clip " + clip);
            }
        }
        for (const std::string& skin : skins) {
            if (!skeleton.FindSkin(skin)) {
                failures_.push_back(file + ": has no skin " + skin);
            }
        }
        Parts(file, skeleton);
    }

    // Every other figure file of the folder loads and draws only existing sprites.
    void FigureFolder() {
        // Run this after the Figure calls that name clips and skins. Figures already checked are
        // skipped here, whereas the reverse order would check them twice and repeat their faults.
        // The order of directory entries is unspecified, and so is the order of the messages.
        for (const auto& entry : fs::directory_iterator(content_ / "animations")) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() == ".json" && !checkedFigures_.contains(name)) {
                Figure(name, {}, {});
            }
        }
    }

    // The portraits and skill icons the balancing file names.
    void Balance() {
        const std::string file = "content/balance.json";
        auto loaded = economy::ConfigurationLoader::LoadFile(content_ / "balance.json");
        // Without a configuration there are no rows to look at, so the load error is the only
        // fault reported.
        if (!loaded.value) {
            failures_.push_back(file + ": does not load: " + loaded.error);
            return;
        }
        const economy::Configuration& configuration = *loaded.value;
        // The index goes into the field name, counted from 0: experienceRate[1].avatar is the
        // portrait of the second row.
        for (std::size_t i = 0; i < configuration.skillRate.size(); ++i) {
            const auto& row = configuration.skillRate[i];
            BalanceSprite(fmt::format("skillRate[{}].enableSprite", i), row.enableSprite);
            BalanceSprite(fmt::format("skillRate[{}].disableSprite", i), row.disableSprite);
        }
        for (std::size_t i = 0; i < configuration.experienceRate.size(); ++i) {
            BalanceSprite(fmt::format("experienceRate[{}].avatar", i),
                          configuration.experienceRate[i].avatar);
        }
    }

    // Refers to the audit's own list, so it is valid only while the audit lives.
    const std::vector<std::string>& Failures() const { return failures_; }
    // What is allowed to stay unwired for now, for the test's output.
    const std::vector<std::string>& Notes() const { return notes_; }

    // Puts all faults into one text under their count, for use as the message of a failed
    // expectation.
    std::string Report() const {
        std::string report = fmt::format("{} wiring fault(s):", failures_.size());
        for (const std::string& failure : failures_) {
            report += "\n  " + failure;
        }
        return report;
    }

private:
    // ---- what the scene holds

    void Collect(const engine::Node& node) {
        // Stores addresses, starting with the node passed in, so the root itself counts as part of
        // the scene.
        nodes_.insert(&node);
        for (int i = 0; i < node.ChildCount(); ++i) {
            Collect(*node.Child(i));
        }
    }

    // Notes every component's address, and by name the caption classes present. Those names decide
    // which entries of kWiredWithScreen have become required.
    void CollectScreens(const engine::Node& root) {
        for (auto* component : root.GetComponentsInChildren<engine::Component>()) {
            components_.insert(component);
        }
        for (auto* captions : root.GetComponentsInChildren<LabelStrings>()) {
            if (const CaptionClass* c = CaptionClassOf(*captions)) {
                screens_.insert(c->name);
            }
        }
    }

    // ---- what is drawn

    void Pictures(const engine::Node& root) {
        for (auto* picture : root.GetComponentsInChildren<engine::Picture>()) {
            // The size and the sprite are judged separately, so one picture can give two faults,
            // as the Icon of the hand-built scene does.
            Sized(*picture, "Picture");
            const std::string& sprite = picture->Sprite();
            if (!sprite.empty()) {
                Sprite(*picture, "sprite", sprite);
            } else if (kFilledLater.contains(picture->GetNode().Path())) {
                Note(*picture, "Picture has no sprite until its screen picks one");
            } else {
                Fail(*picture, "Picture has no sprite");
            }
        }
    }

    void Panels(const engine::Node& root) {
        for (auto* panel : root.GetComponentsInChildren<engine::Panel>()) {
            // Unlike a picture, a panel may go without a sprite, so an empty name is passed over.
            if (!panel->sprite.empty()) {
                Sprite(*panel, "Panel sprite", panel->sprite);
            }
        }
    }

    void Labels(const engine::Node& root) {
        for (auto* label : root.GetComponentsInChildren<engine::Label>()) {
            Sized(*label, "Label");
            // Written as a negated "greater than" so that NaN fails too; a test for "less than or
            // equal to zero" would let it through.
            if (!(label->fontSize > 0.0f)) {
                Fail(*label, fmt::format("Label.fontSize is {}", label->fontSize));
            }
        }
    }

    void Buttons(const engine::Node& root) {
        for (auto* button : root.GetComponentsInChildren<engine::Button>()) {
            Sized(*button, "Button");
            if (!button->onClick) {
                Fail(*button, "Button has no action");
            }
        }
    }

    void Figures(const engine::Node& root) {
        const auto figures = root.GetComponentsInChildren<engine::SkeletonAnimation>();
        // A scene without figures is noted but does not fail the audit.
        if (figures.empty()) {
            notes_.push_back("/: no figures in the scene yet");
        }
        for (auto* figure : figures) {
            const engine::Skeleton* skeleton = figure->GetSkeleton();
            if (!skeleton) {
                Fail(*figure, "SkeletonAnimation shows no figure");
                continue;
            }
            // A figure is tied to its file by the skeleton's name. When the file is missing, the
            // parts are still checked, because they come from the skeleton already in memory.
            const fs::path file = content_ / "animations" / (skeleton->name + ".json");
            if (!fs::is_regular_file(file)) {
                Fail(*figure, fmt::format("SkeletonAnimation figure {} has no "
                                          "content/animations/{}.json",
                                          skeleton->name, skeleton->name));
            }
            Parts(figure->GetNode().Path(), *skeleton);
        }
    }

    // ---- the screens' own references

    void SettingPopup(const shell::SettingPopup& popup) {
        // Only asked to be set, while the references below must also lead into this scene.
        if (!popup.text) {
            Fail(popup, "SettingPopup.text is empty");
        }
        // The type of the pointer picks the overload: popup is a node and is looked up among the
        // nodes, while a component is looked up among the components.
        Wired(popup, "SettingPopup.popup", popup.popup);
        Wired(popup, "SettingPopup.musicStatusLabel", popup.musicStatusLabel);
        Wired(popup, "SettingPopup.soundStatusLabel", popup.soundStatusLabel);
        Wired(popup, "SettingPopup.musicIconImage", popup.musicIconImage);
        Wired(popup, "SettingPopup.soundIconImage", popup.soundIconImage);
        Wired(popup, "SettingPopup.musicButtonImage", popup.musicButtonImage);
        Wired(popup, "SettingPopup.soundButtonImage", popup.soundButtonImage);
        SwitchSprite(popup, "SettingPopup.musicEnableSprite", popup.musicEnableSprite);
        SwitchSprite(popup, "SettingPopup.soundEnableSprite", popup.soundEnableSprite);
        SwitchSprite(popup, "SettingPopup.musicDisableSprite", popup.musicDisableSprite);
        SwitchSprite(popup, "SettingPopup.soundDisableSprite", popup.soundDisableSprite);
        SwitchSprite(popup, "SettingPopup.buttonEnableSprite", popup.buttonEnableSprite);
        SwitchSprite(popup, "SettingPopup.buttonDisableSprite", popup.buttonDisableSprite);
    }

    // Checks the name and the size independently. A sprite left at its defaults therefore gives
    // both "has no name" and "has size 0 x 0".
    void SwitchSprite(const engine::Component& owner, const std::string& field,
                      const shell::SettingPopup::Sprite& sprite) {
        if (sprite.name.empty()) {
            Fail(owner, field + " has no name");
        } else {
            Sprite(owner, field, sprite.name);
        }
        if (!(sprite.size.x > 0.0f && sprite.size.y > 0.0f)) {
            Fail(owner, fmt::format("{} has size {} x {}", field, sprite.size.x, sprite.size.y));
        }
    }

    void CaptionFields(const engine::Node& root) {
        for (auto* captions : root.GetComponentsInChildren<LabelStrings>()) {
            const CaptionClass* c = CaptionClassOf(*captions);
            // An unlisted caption class is a fault and not a skip; otherwise a new component would
            // go unchecked without anyone noticing.
            if (!c) {
                Fail(*captions,
                     TypeName(typeid(*captions)) + " is not in this test's list of caption fields");
                continue;
            }
            for (const CaptionField& field : c->fields) {
                const std::string name = c->name + "." + field.name;
                // These captions have no single label to point to, so null is their normal state.
                if (kCaptionsOfTemplates.contains(name)) {
                    continue;
                }
                Wired(*captions, name, field.field(*captions));
            }
        }
    }

    // ---- the systems every screen reaches

    void Systems(const engine::Node& root) {
        // One reports a missing system itself and returns null, so the field checks below are
        // simply left out for it. Tracking is only checked for being there once.
        auto* data = One<state::DataManager>(root, "state::DataManager");
        auto* game = One<state::GameManager>(root, "state::GameManager");
        auto* notification = One<shell::Notification>(root, "shell::Notification");
        auto* sound = One<shell::SoundManager>(root, "shell::SoundManager");
        One<shell::Tracking>(root, "shell::Tracking");
        if (data) {
            DataManager(*data);
        }
        if (game) {
            // The data manager may be null here; the comparisons with it are then skipped, while
            // the game manager's own fields are still checked.
            GameManager(*game, data);
        }
        if (notification) {
            Notification(*notification);
        }
        if (sound) {
            SoundManager(*sound, data);
        }
    }

    void DataManager(const state::DataManager& data) {
        Required(data, "DataManager.configuration", data.configuration);
        Required(data, "DataManager.preferences", data.preferences);
        Required(data, "DataManager.clock", data.clock);
    }

    void GameManager(const state::GameManager& game, const state::DataManager* data) {
        Required(game, "GameManager.configuration", game.configuration);
        Required(game, "GameManager.process", game.process);
        Required(game, "GameManager.database", game.database);
        // Compares identity, not content: both managers must use the same configuration object.
        // The test runs only when the pointer is set, so a null one is reported once, by Required.
        if (data && game.configuration && game.configuration != data->configuration) {
            Fail(game, "GameManager.configuration is not DataManager.configuration");
        }
        // The save record is a member of DataManager, so its address is what the game manager must
        // hold. A pointer to another record, even an equal one, is a fault.
        if (data && game.database && game.database != &data->database) {
            Fail(game, "GameManager.database is not DataManager.database");
        }
        Wired(game, "GameManager.kitchenContent", game.kitchenContent);
        Wired(game, "GameManager.idleCashText", game.idleCashText);
        Wired(game, "GameManager.mainScreenCash", game.mainScreenCash);
        Wired(game, "GameManager.mainScreenDiamond", game.mainScreenDiamond);
        Wired(game, "GameManager.shopScreenCash", game.shopScreenCash);
        Wired(game, "GameManager.shopScreenDiamond", game.shopScreenDiamond);
        // The stations come later; a scene without them runs, so they are checked once set.
        Station(game, "GameManager.elevator", game.elevator, game.elevator != nullptr);
        Station(game, "GameManager.restaurant", game.restaurant, game.restaurant != nullptr);
        // The static type here is not handled as a component directly, so the cast asks the object
        // at run time. It gives null both for an unset reference and for an object that is no
        // component, which is why the last argument passes on separately whether anything was set.
        Station(game, "GameManager.barrier", dynamic_cast<const engine::Component*>(game.barrier),
                game.barrier != nullptr);
        Station(game, "GameManager.boostManager",
                dynamic_cast<const engine::Component*>(game.boostManager),
                game.boostManager != nullptr);
        KitchenPrefab(game);
    }

    // A prefab has no instance to inspect, so one is built to see whether a KitchenStation comes
    // out of it.
    void KitchenPrefab(const state::GameManager& game) {
        if (!game.kitchenPrefab.HasBuilder()) {
            Note(game, "GameManager.kitchenPrefab is not set yet (no kitchen stations)");
            return;
        }
        // The trial view is built on a local node, outside the scene under audit.
        engine::Node probe("probe");
        engine::Node& view = game.kitchenPrefab.Instantiate(probe);
        if (!view.GetComponentInChildren<state::KitchenStation>()) {
            Fail(game, "GameManager.kitchenPrefab " + game.kitchenPrefab.Name() +
                           " builds no KitchenStation");
        }
    }

    void Notification(const shell::Notification& notification) {
        Wired(notification, "Notification.confirm", notification.confirm);
        Wired(notification, "Notification.warning", notification.warning);
        Wired(notification, "Notification.warningPopup", notification.warningPopup);
        Wired(notification, "Notification.confirmPopup", notification.confirmPopup);
    }

    void SoundManager(const shell::SoundManager& sound, const state::DataManager* data) {
        Required(sound, "SoundManager.audio", sound.audio);
        Wired(sound, "SoundManager.setting", sound.setting);
        Required(sound, "SoundManager.soundSetting", sound.soundSetting);
        // The sound switches must change the settings inside the save record, so this compares
        // addresses as GameManager does for its database.
        if (data && sound.soundSetting && sound.soundSetting != &data->database.soundSetting) {
            Fail(sound, "SoundManager.soundSetting is not the save record's");
        }
        // Null is tested first, because the samples can be looked at only through a clip that
        // exists.
        if (!sound.music) {
            Fail(sound, "SoundManager.music is null");
        } else if (sound.music->samples.empty()) {
            Fail(sound, "SoundManager.music has no samples");
        }
        for (std::string_view effect : kEffects) {
            Effect(sound, effect);
        }
    }

    // Looks an effect up by its clip's name, and the first match decides. A match without samples
    // or with a volume that is not above zero is reported as silent, and the search ends there.
    // Entries without a clip are passed over.
    void Effect(const shell::SoundManager& sound, std::string_view name) {
        for (const auto& entry : sound.soundtrack) {
            if (entry.clip && entry.clip->name == name) {
                if (entry.clip->samples.empty() || !(entry.volume > 0.0f)) {
                    Fail(sound, fmt::format("SoundManager.soundtrack clip {} is silent", name));
                }
                return;
            }
        }
        Fail(sound, fmt::format("SoundManager.soundtrack has no clip named {}", name));
    }

    // ---- single checks

    template <class T>
    T* One(const engine::Node& root, const std::string& name) {
        // Looks for a system that must exist exactly once. None at all gives a fault at the root
        // and null; extra ones are each reported at their own node, and the first is returned so
        // that its fields can still be checked.
        const auto found = root.GetComponentsInChildren<T>();
        if (found.empty()) {
            failures_.push_back("/: no " + name + " in the scene");
            return nullptr;
        }
        for (std::size_t i = 1; i < found.size(); ++i) {
            Fail(*found[i], "a second " + name);
        }
        return found.front();
    }

    // A pointer to something that is not part of the scene tree.
    template <class T>
    void Required(const engine::Component& owner, const std::string& field, const T* pointer) {
        if (!pointer) {
            Fail(owner, field + " is null");
        }
    }

    // A reference to a node or component: set, and into this very scene.
    void Wired(const engine::Component& owner, const std::string& field, const engine::Node* node) {
        // Membership is decided by address alone and the pointer is never followed, so a reference
        // to a node that has since been destroyed can be looked up and reported.
        Reference(owner, field, node, node && nodes_.contains(node));
    }
    void Wired(const engine::Component& owner, const std::string& field,
               const engine::Component* component) {
        // Callers pass pointers to many component classes; the conversion to engine::Component
        // gives the same kind of address that CollectScreens stored.
        Reference(owner, field, component, component && components_.contains(component));
    }

    // Judges a reference in two stages. Null is a fault, or just a note while the screen that
    // needs the field is absent; a pointer that is set must lead into the scene, with no exception
    // for unfinished screens.
    void Reference(const engine::Component& owner, const std::string& field, const void* pointer,
                   bool inScene) {
        if (!pointer) {
            if (const std::string* screen = ScreenThatNeeds(field); screen) {
                Note(owner, field + " is not wired yet (needed once there is a " + *screen + ")");
            } else {
                Fail(owner, field + " is null");
            }
        } else if (!inScene) {
            Fail(owner, field + " points outside the scene");
        }
    }

    // The screen whose arrival makes `field` required, while that screen is not built.
    const std::string* ScreenThatNeeds(const std::string& field) const {
        // Bound by reference on purpose: the function returns the address of the list's own
        // string, which would dangle if the pair were copied. For example, a null
        // GameManager.shopScreenCash is only noted while no ShopeeString is in the scene; once
        // there is one, this returns null and Reference reports a fault.
        for (const auto& [later, screen] : kWiredWithScreen) {
            if (later == field && !screens_.contains(screen)) {
                return &screen;
            }
        }
        return nullptr;
    }

    // `set` tells an unset reference from one set to something that is not a component.
    void Station(const engine::Component& owner, const std::string& field,
                 const engine::Component* station, bool set) {
        // Three outcomes: an unset station gives a note, a component from elsewhere gives a fault,
        // and an object that is no component gives neither, since it cannot be looked up among the
        // components.
        if (!set) {
            Note(owner, field + " is not set yet (optional until the station exists)");
        } else if (station && !components_.contains(station)) {
            Fail(owner, field + " points outside the scene");
        }
    }

    void Sized(const engine::Component& component, std::string_view kind) {
        const engine::Vec2 size = component.GetNode().size;
        // Both sides must be above zero, and the negated form also catches NaN. A label on a node
        // of 0 x 38 fails although it has a height.
        if (!(size.x > 0.0f && size.y > 0.0f)) {
            Fail(component, fmt::format("{} sits on a node of size {} x {}", kind, size.x, size.y));
        }
    }

    void Sprite(const engine::Component& owner, const std::string& field,
                const std::string& sprite) {
        if (auto missing = MissingSprite(sprite)) {
            Fail(owner, field + " " + *missing);
        }
    }

    void BalanceSprite(const std::string& field, const std::string& sprite) {
        if (auto missing = MissingSprite(sprite)) {
            failures_.push_back("content/balance.json: " + field + " " + *missing);
        }
    }

    // The caller chooses how the place is named: Figure passes the file, Figures the path of the
    // node that shows the skeleton.
    void Parts(const std::string& where, const engine::Skeleton& skeleton) {
        for (const engine::Attachment& part : skeleton.attachments) {
            if (auto missing = MissingSprite(part.sprite)) {
                failures_.push_back(where + ": part " + part.name + " sprite " + *missing);
            }
        }
    }

    // Nothing when `sprite` is an SVG in the art folder, else what is wrong with the name.
    std::optional<std::string> MissingSprite(const std::string& sprite) const {
        // Names that would leave the art folder are refused before the disk is asked. "../balance"
        // stops here, while "icons/cashh" passes and then fails for want of a file.
        const auto file = engine::Paths::Inside(content_ / "art", sprite + ".svg");
        if (!file) {
            return sprite + " is not a name inside content/art";
        }
        if (!fs::is_regular_file(*file)) {
            return fmt::format("{} has no content/art/{}.svg", sprite, sprite);
        }
        return std::nullopt;
    }

    // The node's path comes first in every message of a component, and the break test relies on
    // that form.
    void Fail(const engine::Component& owner, const std::string& what) {
        failures_.push_back(owner.GetNode().Path() + ": " + what);
    }
    void Note(const engine::Component& owner, const std::string& what) {
        notes_.push_back(owner.GetNode().Path() + ": " + what);
    }

    fs::path content_;
    // Addresses as they were when Scene ran, used for lookups only. They say nothing about nodes
    // added or removed later.
    std::unordered_set<const engine::Node*> nodes_;
    std::unordered_set<const engine::Component*> components_;
    std::set<std::string> screens_;
    // Names of the figures already looked at, shared between Figure and FigureFolder.
    std::set<std::string> checkedFigures_;
    std::vector<std::string> failures_;
    std::vector<std::string> notes_;
};

// ---- The scene under audit ---------------------------------------------------------------

// The real game scene on a data folder of its own, started the way the window program starts.
class BuiltScene {
public:
    BuiltScene()
        : game_(app::GameOptions{engine::Paths(kContent, folder_.Path()), "en"}, clock_, audio_) {
        // The result is kept so that a test can assert on it and print Error() when the scene did
        // not start.
        started_ = game_.Start();
    }

    bool Started() const { return started_; }
    const std::string& Error() const { return game_.Error(); }
    app::GameScene& Game() { return game_; }
    engine::Scene& Scene() { return game_.Scene(); }

    std::vector<std::string> Audit(std::vector<std::string>* notes = nullptr) {
        // A new audit for each call collects the tree as it stands now and starts without earlier
        // failures.
        WiringAudit audit(kContent);
        audit.Scene(Scene());
        if (notes) {
            *notes = audit.Notes();
        }
        return audit.Failures();
    }

    // The component on the node at `path`; a stand-in (and a test failure) when there is none.
    template <class T>
    T& At(std::string_view path) {
        // Find may give null for an unknown path; that case and a node without a T both end in the
        // failure below.
        engine::Node* node = Scene().Find(path);
        if (T* found = node ? node->GetComponent<T>() : nullptr) {
            return *found;
        }
        // This failure does not stop the test, so the function must still return something that
        // can be used.
        ADD_FAILURE() << path << " has no " << TypeName(typeid(T));
        // One object for each T, kept until the program ends, so the reference and any undo step
        // that captured it stay valid.
        static T standIn;
        return standIn;
    }

private:
    // The order of these members matters. The game is given the folder's path, the clock and the
    // audio when it is constructed, so they are declared before it; being destroyed in reverse
    // order, they also outlive it. The log comes before the run context for the same reason.
    engine::Log quiet_{engine::Log::Echo::Quiet};
    engine::RunContext run_{quiet_};
    TempFolder folder_{"kt-wiring"};
    engine::FakeClock clock_{std::chrono::system_clock::now()};
    engine::RecordingAudio audio_;
    app::GameScene game_;
    bool started_ = false;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

// Sets a field and gives back what puts the old value back.
template <class T>
std::function<void()> Set(T& field, std::type_identity_t<T> value) {
    // The parameter type std::type_identity_t keeps the value out of template deduction, so T
    // comes from the field alone. That is what lets nullptr or a string literal be passed for a
    // pointer, function or string field.
    T old = std::move(field);
    field = std::move(value);
    // The field is captured by reference and must outlive the returned function. The old value is
    // moved back out, which needs "mutable" and makes the function good for one call.
    return [&field, old = std::move(old)]() mutable { field = std::move(old); };
}

TEST(SceneWiringTest, EveryReferenceOfTheBuiltSceneIsWiredAndEverySpriteItNamesExists) {
    BuiltScene built;
    ASSERT_TRUE(built.Started()) << built.Error();

    std::vector<std::string> notes;
    // Collects the notes as well, so that the run prints what is still allowed to be unwired.
    const auto failures = built.Audit(&notes);
    EXPECT_THAT(failures, ::testing::IsEmpty()) << "as built:" << Joined(failures);
    std::cout << "Left unwired for now:" << Joined(notes) << "\n";

    // A few frames in, nothing points at a node the frames destroyed.
    built.Game().Loop().RunFixedFrames(5);
    // The second audit gathers the addresses again, so a reference to something the frames removed
    // now counts as outside the scene.
    const auto later = built.Audit();
    EXPECT_THAT(later, ::testing::IsEmpty()) << "after 5 frames:" << Joined(later);
}

// Breaks one thing at a time in a working scene and expects exactly one message for it, then
// repairs it before the next case.
TEST(SceneWiringTest, EachBreakInTheBuiltSceneIsReportedWithItsNodeAndField) {
    BuiltScene built;
    ASSERT_TRUE(built.Started()) << built.Error();
    // A real node that belongs to no scene. Like the record below, it is declared ahead of the
    // cases that capture it by reference.
    engine::Node stray("Stray");
    state::Database otherRecord;

    // Each fault is written out as the audit words it; the node it names is the declared one.
    struct Case {
        const char* what;
        std::string at;  // the node broken
        // Makes the change and returns the function that undoes it.
        std::function<std::function<void()>(BuiltScene&, const std::string& at)> breakIt;
        // The whole message, written out by hand so that a change in the audit's wording is
        // noticed.
        std::string expected;
    };
    // Builds a break that swaps only the picture's sprite name. The natural size is passed along
    // unchanged, both when breaking and when repairing.
    const auto sprite = [](std::string name) {
        return [name](BuiltScene& s, const std::string& at) {
            auto& icon = s.At<engine::Picture>(at);
            const std::string old = icon.Sprite();
            const engine::Vec2 size = icon.NaturalSize();
            icon.SetSprite(name, size);
            // Holds a reference to the picture; that works because no frames run between the break
            // and the undo.
            return std::function<void()>([&icon, old, size] { icon.SetSprite(old, size); });
        };
    };
    using app::SystemNodes;
    const Case cases[] = {
        {"a misspelt sprite", Declared("HUD", "Cash/Icon"), sprite("icons/cashh"),
         "/HUD/Cash/Icon: sprite icons/cashh has no content/art/icons/cashh.svg"},
        {"a picture without a sprite", Declared("BottomBar", "Settings/Icon"), sprite(""),
         "/BottomBar/Settings/Icon: Picture has no sprite"},
        {"a sprite name leaving the art folder", Declared("Confirm"),
         [](BuiltScene& s, const std::string& at) {
             // The balancing file does lie one level above the art folder, but the name must be
             // refused for leaving the folder, whatever lies there.
             return Set(s.At<engine::Panel>(at).sprite, "../balance");
         },
         "/Popups/Confirm: Panel sprite ../balance is not a name inside content/art"},
        {"a missing panel sprite", Declared("Settings"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<engine::Panel>(at).sprite, "ui/shade");
         },
         "/Popups/Settings: Panel sprite ui/shade has no content/art/ui/shade.svg"},
        {"an unwired settings picture", Declared("Settings"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<shell::SettingPopup>(at).musicIconImage, nullptr);
         },
         "/Popups/Settings: SettingPopup.musicIconImage is null"},
        {"a missing switch sprite", Declared("Settings"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<shell::SettingPopup>(at).buttonDisableSprite.name, "ui/switch_of");
         },
         "/Popups/Settings: SettingPopup.buttonDisableSprite ui/switch_of has no "
         "content/art/ui/switch_of.svg"},
        {"an unwired caption", Declared("HUD"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<localization::MainScreenString>(at).m_diamondTitle, nullptr);
         },
         "/HUD: MainScreenString.m_diamondTitle is null"},
        {"a caption of the dialog left out", Declared("Confirm", "Window"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<localization::ConfirmString>(at).m_cancel, nullptr);
         },
         "/Popups/Confirm/Window: ConfirmString.m_cancel is null"},
        {"a toast wired to a node of another tree", SystemNodes::Path(SystemNodes::kNotification),
         [&stray](BuiltScene& s, const std::string& at) {
             // The pointer is not null and the node is alive, so only the lookup in the scene's
             // own nodes can find this fault.
             return Set(s.At<shell::Notification>(at).warningPopup, &stray);
         },
         "/Systems/Notification: Notification.warningPopup points outside the scene"},
        {"an effect missing from the soundtrack", SystemNodes::Path(SystemNodes::kSoundManager),
         [](BuiltScene& s, const std::string& at) {
             auto& soundtrack = s.At<shell::SoundManager>(at).soundtrack;
             // A full copy is taken before the entry is erased, so the undo brings back the
             // entries in their old order as well.
             auto kept = soundtrack;
             std::erase_if(soundtrack,
                           [](const auto& entry) { return entry.clip->name == "Paper"; });
             return std::function<void()>([&soundtrack, kept] { soundtrack = kept; });
         },
         "/Systems/SoundManager: SoundManager.soundtrack has no clip named Paper"},
        {"no settings screen for the sound switches", SystemNodes::Path(SystemNodes::kSoundManager),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<shell::SoundManager>(at).setting, nullptr);
         },
         "/Systems/SoundManager: SoundManager.setting is null"},
        {"a game manager reading another record", SystemNodes::Path(SystemNodes::kGameManager),
         [&otherRecord](BuiltScene& s, const std::string& at) {
             // The other record is a valid one; the fault is only that it is not the data
             // manager's.
             return Set(s.At<state::GameManager>(at).database, &otherRecord);
         },
         "/Systems/GameManager: GameManager.database is not DataManager.database"},
        {"no floor container", SystemNodes::Path(SystemNodes::kGameManager),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<state::GameManager>(at).kitchenContent, nullptr);
         },
         "/Systems/GameManager: GameManager.kitchenContent is null"},
        {"a save without a clock", SystemNodes::Path(SystemNodes::kDataManager),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<state::DataManager>(at).clock, nullptr);
         },
         "/Systems/DataManager: DataManager.clock is null"},
        {"a button without an action", Declared("BottomBar", "Settings"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<engine::Button>(at).onClick, nullptr);
         },
         "/BottomBar/Settings: Button has no action"},
        {"a label without a font size", Declared("HUD", "Cash/Title"),
         [](BuiltScene& s, const std::string& at) {
             return Set(s.At<engine::Label>(at).fontSize, 0.0f);
         },
         "/HUD/Cash/Title: Label.fontSize is 0"},
        {"a label on a node without a width", Declared("HUD", "Cash/Value"),
         [](BuiltScene& s, const std::string& at) { return Set(s.Scene().Find(at)->size.x, 0.0f); },
         "/HUD/Cash/Value: Label sits on a node of size 0 x 38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks the table itself: the path spelled out in the message must be the node that the
        // case breaks.
        EXPECT_THAT(c.expected, ::testing::StartsWith(c.at + ": "));
        const std::function<void()> undo = c.breakIt(built, c.at);
        // Exactly one message is allowed, so a break that sets off a second fault elsewhere fails
        // the case too.
        EXPECT_THAT(built.Audit(), ::testing::ElementsAre(c.expected));
        // Must run before the next case, or this fault would show up in that audit as well.
        undo();
    }
    // Shows that the undo steps worked, so no case passed on a scene left damaged by an earlier
    // one.
    EXPECT_THAT(built.Audit(), ::testing::IsEmpty()) << "every break was put back";
}

// Shows that one audit goes on after the first fault and gathers faults of different kinds,
// including missing systems.
TEST(SceneWiringTest, BreaksAreCollectedTogetherOnAHandBuiltScene) {
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    engine::Scene scene;
    engine::Node& popup = scene.Root().AddChild("Settings");
    popup.size = {100, 100};
    auto& settings = popup.AddComponent<shell::SettingPopup>();
    // The one reference of this popup that is set, so that the last expectation can show a good
    // one staying out of the report.
    settings.popup = &popup;
    // The picture is given a natural size of 10 x 10, but its node keeps its own size of 0 x 0,
    // and it is the node that the audit measures.
    popup.AddChild("Icon").AddComponent<engine::Picture>("icons/nope", engine::Vec2{10, 10});

    WiringAudit audit(kContent);
    audit.Scene(scene);
    const auto& failures = audit.Failures();
    // Checked as a selection and not as the full list, because a scene this bare breaks many more
    // rules.
    for (const char* expected :
         {"/Settings/Icon: Picture sits on a node of size 0 x 0",
          "/Settings/Icon: sprite icons/nope has no content/art/icons/nope.svg",
          "/Settings: SettingPopup.text is empty",
          "/Settings: SettingPopup.soundStatusLabel is null",
          "/Settings: SettingPopup.musicEnableSprite has no name",
          "/Settings: SettingPopup.musicEnableSprite has size 0 x 0",
          "/: no state::GameManager in the scene", "/: no shell::SoundManager in the scene"}) {
        EXPECT_THAT(failures, ::testing::Contains(std::string(expected))) << audit.Report();
    }
    EXPECT_THAT(failures,
                ::testing::Not(::testing::Contains(::testing::HasSubstr("SettingPopup.popup"))))
        << "a wired reference is not reported";
}

// Compares the hand-written table with what each component says it fills, in both directions.
TEST(SceneWiringTest, TheCaptionTableListsEveryFieldEachCaptionComponentFills) {
    for (const CaptionClass& c : CaptionClasses()) {
        SCOPED_TRACE(c.name);
        auto captions = c.make();
        // Owns the labels; the component holds only raw pointers to them, so they must live until
        // the comparison is done.
        std::vector<std::unique_ptr<engine::Label>> labels;
        std::set<const engine::Label*> listed;
        // Every listed field gets a label of its own, so a label's address tells which field it
        // came from.
        for (const CaptionField& field : c.fields) {
            labels.push_back(std::make_unique<engine::Label>());
            field.field(*captions) = labels.back().get();
            listed.insert(labels.back().get());
        }
        std::set<const engine::Label*> filled;
        for (const auto& [label, id] : CaptionReader::Of(*captions)) {
            // A field the table leaves out was never given a label here, so the component reports
            // it with a null pointer.
            EXPECT_NE(label, nullptr) << "the field for id " << id << " is missing from the table";
            filled.insert(label);
        }
        // The null has already been reported above; leaving it in would fail the comparison below
        // for the same reason again.
        filled.erase(nullptr);
        // Catches the other direction: a field that is in the table but that the component does
        // not fill is listed without being filled.
        EXPECT_EQ(filled, listed);
    }
}

// ---- Content named outside the scene -----------------------------------------------------

struct FigureUse {
    std::string name;
    // Clips that must exist under exactly these names; further clips in the file are not reported.
    std::vector<std::string> clips;
    std::vector<std::string> skins;
};

// The names the figure files must keep. An empty skin list means that no particular skin is asked
// for, not that the file must have none.
const std::vector<FigureUse>& FiguresTheGameUses() {
    static const std::vector<FigureUse> figures = {
        {"cook",
         {"Run_01", "Run_02", "Idle_01", "Idle_02", "Making_01", "Making_02", "Making_03",
          "Making_04"},
         {}},
        {"waiter", {"Run_01", "Run_02", "Idle_01", "Idle_02"}, {}},
        {"manager", {"Idle_01"}, {"Manager01", "Manager02", "Manager03", "Manager04"}},
    };
    return figures;
}

TEST(ContentWiringTest, FiguresHoldTheClipsAndSkinsTheGameUsesAndDrawExistingParts) {
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    WiringAudit audit(kContent);
    for (const FigureUse& figure : FiguresTheGameUses()) {
        audit.Figure(figure.name, figure.clips, figure.skins);
    }
    // Comes after the named figures, so it only adds the files that the list above does not
    // mention.
    audit.FigureFolder();
    EXPECT_THAT(audit.Failures(), ::testing::IsEmpty()) << audit.Report();
}

// Looks up the skill icons and portraits of every row; a balancing file that does not load fails
// this test as well.
TEST(ContentWiringTest, EverySpriteTheBalancingFileNamesExists) {
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    WiringAudit audit(kContent);
    audit.Balance();
    EXPECT_THAT(audit.Failures(), ::testing::IsEmpty()) << audit.Report();
}

// A copy of the content folder's figures and balancing file, sharing the real art.
class BrokenContent : public ::testing::Test {
protected:
    BrokenContent() {
        // The art is a link to the real folder, so tests must not write below it. The figures and
        // the balancing file are true copies, which a test may overwrite.
        fs::create_directory_symlink(kContent / "art", folder / "art");
        fs::copy(kContent / "animations", folder / "animations");
        fs::copy_file(kContent / "balance.json", folder / "balance.json");
    }

    // Parsing throws on a missing or malformed file, which ends the test with an error instead of
    // going on with empty data.
    nlohmann::json Read(const fs::path& relative) {
        std::ifstream in(folder / relative);
        return nlohmann::json::parse(in);
    }
    void Write(const fs::path& relative, const nlohmann::json& json) {
        // The temporary stream closes with the statement, so an audit that follows reads the
        // complete file.
        std::ofstream(folder / relative) << json.dump(2);
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    // Set up before the constructor's body runs, so the folder is there when the content is copied
    // into it.
    TempFolder folder{"kt-broken-content"};
};

// Puts a different fault into each kind of content and expects each to be reported once, under the
// file it sits in.
TEST_F(BrokenContent, MissingClipsSkinsPartsAndPortraitsAreNamedWithTheirFile) {
    nlohmann::json waiter = Read("animations/waiter.json");
    waiter["slots"][0]["attachments"][0]["sprite"] = "figures/sleev";
    Write("animations/waiter.json", waiter);
    nlohmann::json balance = Read("balance.json");
    balance["experienceRate"][1]["avatar"] = "manager_seniour";
    Write("balance.json", balance);
    // A lone opening brace is not valid JSON, so this file exists but cannot be loaded.
    std::ofstream(folder / "animations" / "ghost.json") << "{";

    WiringAudit audit(folder.Path());
    // Run_01 is a clip the waiter has, so it must not be reported; Jump_01 and the skin Manager01
    // are asked for in vain.
    audit.Figure("waiter", {"Run_01", "Jump_01"}, {"Manager01"});
    // Skips the waiter, which is already checked, so its bad part is reported once. It picks up
    // ghost.json, and the other copied figures must pass.
    audit.FigureFolder();
    audit.Balance();
    // Read from the file, so the test does not depend on what the first part is called.
    const std::string waiterPart = waiter["slots"][0]["attachments"][0]["name"];
    // The match ignores order but is complete, so a further fault would fail it. For the broken
    // file only the start is compared, because the rest is the loader's own error text.
    EXPECT_THAT(audit.Failures(),
                ::testing::UnorderedElementsAre(
                    "content/animations/waiter.json: has no clip Jump_01",
                    "content/animations/waiter.json: has no skin Manager01",
                    "content/animations/waiter.json: part " + waiterPart +
                        " sprite figures/sleev has no content/art/figures/sleev.svg",
                    ::testing::StartsWith("content/animations/ghost.json: does not load: "),
                    "content/balance.json: experienceRate[1].avatar manager_seniour has no "
                    "content/art/manager_seniour.svg"));
}

}  // namespace
