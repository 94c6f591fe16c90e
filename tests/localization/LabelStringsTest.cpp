/*
 * Checks that the localization components put the right text into the labels of their screens. A
 * test creates a NOLTTestContext, gives it table content where it needs some, builds a Screen for
 * one component type, wires labels into the component's fields and then calls Start. That order
 * matters, because Start is what reads the fields and looks up the ids. The tests then read the
 * text back from the labels or the messages from the context's log. The last two tests cover what
 * two components offer besides filling: the names of experience grades and the reaction to the
 * back key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "economy/Enumerations.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "localization/BarrierString.h"
#include "localization/BoostString.h"
#include "localization/ConfirmString.h"
#include "localization/ElevatorString.h"
#include "localization/InventoryString.h"
#include "localization/KitchenString.h"
#include "localization/MainScreenString.h"
#include "localization/ManagerString.h"
#include "localization/OfflineString.h"
#include "localization/OverviewString.h"
#include "localization/RestaurantString.h"
#include "localization/SellString.h"
#include "localization/SettingString.h"
#include "localization/ShopeeString.h"
#include "localization/WarningString.h"
#include "services/NOLTTestContext.h"

namespace {

using engine::Label;
using engine::Log;
using nolt_test::NOLTTestContext;
using testing::Contains;

// The table the tests fill by hand. A line reads id|English|Chinese, and the Chinese cell may be
// left out when a test expects English only.
constexpr const char* kGame = "localizations/string.txt";

// A screen node with one child label per wired field, as the scene builder makes them.
template <class T>
class Screen {
public:
    // The component is added before the node's visibility is set, so a screen built with false
    // already holds its component when it is hidden. Start is left to the test, since fields have
    // to be wired first.
    explicit Screen(bool shown = true) : component(root.AddComponent<T>()) { root.SetShown(shown); }

    // Stores the new label's address in the component and returns the same label, so a test can
    // read what the component wrote. The starting text "from the scene" differs from the texts
    // expected after filling, which makes a label that was left alone easy to tell from a filled
    // one.
    Label& Wire(Label* T::*field) {
        Label& label = root.AddChild("label").template AddComponent<Label>("from the scene");
        component.*field = &label;
        return label;
    }

    // Must stay declared above component: members are initialized in declaration order, and
    // component refers to an object that root creates.
    engine::Node root{"screen"};
    T& component;
};

// With no string table every label shows its id, and the lookups are logged in fill order.
template <class T>
void ExpectFieldsAndIds(const std::vector<std::pair<Label * T::*, std::string>>& fields,
                        const std::vector<std::string>& indented = {}) {
    // Created before the screen, because the lookups made by Start go to the current test context.
    // It gets no content, so a lookup misses, and a miss both shows the id and logs it.
    NOLTTestContext test;
    Screen<T> screen;
    std::vector<Label*> labels;
    for (const auto& field : fields) {
        // The label's position in this list equals the field's position in fields; the check by
        // index below relies on that.
        labels.push_back(&screen.Wire(field.first));
    }
    screen.component.Start();

    std::vector<std::string> lookups;
    // The log also holds other messages, such as those about the table files that could not be
    // read. Only lines with the missing-id prefix are kept, and cutting that prefix off leaves the
    // bare id: "... this id load" becomes "load".
    for (const auto& line : test.Lines()) {
        constexpr std::string_view kMissing =
            "NOLTMSG NOLTLocalization adver can not find this id ";
        if (line.text.starts_with(kMissing)) {
            lookups.push_back(line.text.substr(kMissing.size()));
        }
    }
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& id = fields[i].second;
        // Indentation is listed by id, not by field, so two fields sharing an indented id would
        // both be expected with the indent.
        const bool indent = std::find(indented.begin(), indented.end(), id) != indented.end();
        // With no table the text is the id itself, after three spaces if indented: "textraction"
        // is expected as "   textraction", while "overview" stays as it is.
        EXPECT_EQ(labels[i]->Text(), (indent ? "   " : "") + id) << "field " << i;
        ids.push_back(id);
    }
    // Compares the whole sequence, so a missing, additional or reordered lookup fails. The logged
    // ids carry no indent, which means the spaces have to be added after the lookup and not be
    // part of the id.
    EXPECT_EQ(lookups, ids);
}

// The lists below give fields in the order the component has to look them up; reordering a
// component's entries means reordering its list here. The assertions sit in a shared helper, so
// SCOPED_TRACE is what tells which component failed.
TEST(LabelStringsTest, EachComponentFillsItsFieldsWithTheirIdsInOrder) {
    using namespace localization;
    {
        SCOPED_TRACE("BarrierString");
        // Both unlock fields use the id "unlock", so it is expected twice in the log: one lookup
        // per field, not one per distinct id.
        ExpectFieldsAndIds<BarrierString>({{&BarrierString::m_unlockCoin, "unlock"},
                                           {&BarrierString::m_unlockDiamond, "unlock"},
                                           {&BarrierString::m_lockBarrier, "removebarrier"},
                                           {&BarrierString::m_unlockBarrier, "unlockcompleted"}});
    }
    {
        SCOPED_TRACE("BoostString");
        ExpectFieldsAndIds<BoostString>({{&BoostString::m_x2AdBoost, "x2adboost"},
                                         {&BoostString::m_2xIncome, "2xincome"},
                                         {&BoostString::m_2xIncomeAdd, "2xincomeadd"},
                                         {&BoostString::m_watb, "watb"},
                                         {&BoostString::m_getBoost, "getboost"}});
    }
    {
        SCOPED_TRACE("ConfirmString");
        ExpectFieldsAndIds<ConfirmString>({{&ConfirmString::m_confirm, "confirm"},
                                           {&ConfirmString::m_apply, "apply"},
                                           {&ConfirmString::m_cancel, "cancel"}});
    }
    {
        SCOPED_TRACE("ElevatorString");
        ExpectFieldsAndIds<ElevatorString>({{&ElevatorString::m_tTransport, "ttransport"},
                                            {&ElevatorString::m_load, "load"},
                                            {&ElevatorString::m_lSpeed, "lspeed"},
                                            {&ElevatorString::m_mSpeed, "mspeed"}});
    }
    {
        SCOPED_TRACE("InventoryString");
        ExpectFieldsAndIds<InventoryString>({{&InventoryString::m_boost, "boost"},
                                             {&InventoryString::m_noActive, "noactiveboost"},
                                             {&InventoryString::m_inventory, "inventory"},
                                             {&InventoryString::m_shop, "shop"},
                                             {&InventoryString::m_open, "open"}});
    }
    {
        SCOPED_TRACE("KitchenString");
        ExpectFieldsAndIds<KitchenString>({{&KitchenString::m_tExtract, "textract"},
                                           {&KitchenString::m_waiter, "waiter"},
                                           {&KitchenString::m_kSpeed, "kspeed"},
                                           {&KitchenString::m_wSpeed, "wspeed"},
                                           {&KitchenString::m_tCapacity, "tcapacity"}});
    }
    {
        SCOPED_TRACE("MainScreenString");
        ExpectFieldsAndIds<MainScreenString>({{&MainScreenString::m_cashTitle, "cash"},
                                              {&MainScreenString::m_diamondTitle, "diamond"},
                                              {&MainScreenString::m_idlecashTitle, "idlecash"},
                                              {&MainScreenString::m_boostTitle, "boost"}});
    }
    {
        SCOPED_TRACE("ManagerString");
        // The second argument names the two ids whose labels are indented, so "assignmanager" is
        // expected as "   assignmanager" and "manager" without spaces.
        ExpectFieldsAndIds<ManagerString>({{&ManagerString::m_manage, "manager"},
                                           {&ManagerString::m_aManger, "assignmanager"},
                                           {&ManagerString::m_uManager, "unassignmanager"},
                                           {&ManagerString::m_hManager, "hiremanager"},
                                           {&ManagerString::m_hSManager, "hiresorbm"}},
                                          {"assignmanager", "unassignmanager"});
    }
    {
        SCOPED_TRACE("OfflineString");
        // The ids are keys of the string table and do not have to match the field names: m_2xMora
        // takes "2xmore" and m_title takes "idlecoingain". Changing one of these strings breaks
        // the link to the table line.
        ExpectFieldsAndIds<OfflineString>({{&OfflineString::m_title, "idlecoingain"},
                                           {&OfflineString::m_yEarn, "youearn"},
                                           {&OfflineString::m_2xMora, "2xmore"},
                                           {&OfflineString::m_wad, "watchad"}});
    }
    {
        SCOPED_TRACE("OverviewString");
        ExpectFieldsAndIds<OverviewString>({{&OverviewString::m_overview, "overview"},
                                            {&OverviewString::m_tExtraction, "textraction"},
                                            {&OverviewString::m_aAManager, "aamanager"},
                                            {&OverviewString::m_activite, "activate"}},
                                           {"textraction"});
    }
    {
        SCOPED_TRACE("RestaurantString");
        ExpectFieldsAndIds<RestaurantString>({{&RestaurantString::m_tTransport, "ttransport"},
                                              {&RestaurantString::m_waiter, "waiter"},
                                              {&RestaurantString::m_lPWaiter, "loadperwaiter"},
                                              {&RestaurantString::m_lSpeed, "lspeed"},
                                              {&RestaurantString::m_wSpeed, "wspeed"}});
    }
    {
        SCOPED_TRACE("SellString");
        ExpectFieldsAndIds<SellString>({{&SellString::m_sManager, "sellmanager"},
                                        {&SellString::m_yHT, "yhtmanagerf"},
                                        {&SellString::m_sf100, "sf100"},
                                        {&SellString::m_sf50, "sf50"}});
    }
    {
        SCOPED_TRACE("SettingString");
        ExpectFieldsAndIds<SettingString>({{&SettingString::m_title, "setting"},
                                           {&SettingString::m_language, "language"},
                                           {&SettingString::m_numbers, "notation"}});
    }
    {
        SCOPED_TRACE("ShopeeString");
        // Twelve fields share seven distinct ids, and twelve lookups are expected. "diamond" comes
        // twice in a row, for the bar and for the shop's own title, and the two durations come
        // three times each.
        ExpectFieldsAndIds<ShopeeString>({{&ShopeeString::m_barCash, "cash"},
                                          {&ShopeeString::m_barDiamond, "diamond"},
                                          {&ShopeeString::m_diamond, "diamond"},
                                          {&ShopeeString::m_boost, "boost"},
                                          {&ShopeeString::m_get, "get"},
                                          {&ShopeeString::m_free, "free"},
                                          {&ShopeeString::m_1Hour1, "1hour"},
                                          {&ShopeeString::m_1Hour2, "1hour"},
                                          {&ShopeeString::m_1Hour3, "1hour"},
                                          {&ShopeeString::m_12Hours1, "12hour"},
                                          {&ShopeeString::m_12Hours2, "12hour"},
                                          {&ShopeeString::m_12Hours3, "12hour"}});
    }
    {
        SCOPED_TRACE("WarningString");
        ExpectFieldsAndIds<WarningString>({{&WarningString::m_title, "notenoughcoin"}});
    }
}

// Three labels per duration share one table line, so "1hour" has to give "1 hour" in three places.
// The expected texts are those of the first text cell, the English one.
TEST(LabelStringsTest, TheShopShowsOneTextForEachDuration) {
    NOLTTestContext test;
    test.Content(kGame,
                 "cash|Cash|现金\ndiamond|Diamonds|钻石\nboost|Boost|加速\nget|Get|获取\n"
                 "free|Free|免费\n1hour|1 hour|1小时\n12hour|12 hours|12小时\n");
    using localization::ShopeeString;
    Screen<ShopeeString> shop;
    Label& hour1 = shop.Wire(&ShopeeString::m_1Hour1);
    Label& hour2 = shop.Wire(&ShopeeString::m_1Hour2);
    Label& hour3 = shop.Wire(&ShopeeString::m_1Hour3);
    Label& hours1 = shop.Wire(&ShopeeString::m_12Hours1);
    Label& hours2 = shop.Wire(&ShopeeString::m_12Hours2);
    Label& hours3 = shop.Wire(&ShopeeString::m_12Hours3);
    // Wired last although the component looks it up early, which shows that the order of wiring
    // has no influence. The five fields left without a label are skipped.
    Label& barDiamond = shop.Wire(&ShopeeString::m_barDiamond);
    shop.component.Start();

    EXPECT_EQ(hour1.Text(), "1 hour");
    EXPECT_EQ(hour2.Text(), "1 hour");
    EXPECT_EQ(hour3.Text(), "1 hour");
    EXPECT_EQ(hours1.Text(), "12 hours");
    EXPECT_EQ(hours2.Text(), "12 hours");
    EXPECT_EQ(hours3.Text(), "12 hours");
    EXPECT_EQ(barDiamond.Text(), "Diamonds");
}

TEST(LabelStringsTest, AnIdMissingFromTheTableShowsItself) {
    NOLTTestContext test;
    // Fixes the language to English, so the texts come from the first cell after the id.
    test.environment = {{"LANG", "en_US.UTF-8"}};
    test.Content(kGame, "x2adboost|x2 boost\ngetboost|Get boost\n");
    using localization::BoostString;
    Screen<BoostString> boost;
    Label& watb = boost.Wire(&BoostString::m_watb);
    Label& getBoost = boost.Wire(&BoostString::m_getBoost);
    boost.component.Start();

    EXPECT_EQ(watb.Text(), "watb");
    EXPECT_EQ(getBoost.Text(), "Get boost");
    // Contains is used rather than an exact list, since the log also reports the framework table,
    // which this test does not provide.
    EXPECT_THAT(test.Lines(), Contains(Log::Line{Log::Level::Error,
                                                 "NOLTMSG NOLTLocalization adver can not find "
                                                 "this id watb"}));
}

// The table texts carry no leading spaces, so the three spaces expected for textraction,
// assignmanager and unassignmanager must come from the components. One context and one table serve
// the three screens in turn.
TEST(LabelStringsTest, IndentsComeAfterTheLocalizedText) {
    NOLTTestContext test;
    test.Content(kGame,
                 "textraction|Total extraction\noverview|Overview\nassignmanager|Assign\n"
                 "unassignmanager|Unassign\nmanager|Manager\n");
    using localization::ManagerString;
    using localization::OverviewString;

    Screen<OverviewString> overview;
    Label& extraction = overview.Wire(&OverviewString::m_tExtraction);
    Label& title = overview.Wire(&OverviewString::m_overview);
    overview.component.Start();
    EXPECT_EQ(extraction.Text(), "   Total extraction");
    EXPECT_EQ(title.Text(), "Overview");

    Screen<ManagerString> managers;
    Label& assign = managers.Wire(&ManagerString::m_aManger);
    Label& unassign = managers.Wire(&ManagerString::m_uManager);
    Label& manage = managers.Wire(&ManagerString::m_manage);
    managers.component.Start();
    EXPECT_EQ(assign.Text(), "   Assign");
    EXPECT_EQ(unassign.Text(), "   Unassign");
    EXPECT_EQ(manage.Text(), "Manager");

    // One label behind both buttons is indented once.
    Screen<ManagerString> shared;
    Label& both = shared.Wire(&ManagerString::m_aManger);
    // Set by hand because Wire would create a second label. The expected result is the text of the
    // first field with three spaces: the second field may neither replace it with "   Unassign"
    // nor indent it again to six spaces.
    shared.component.m_uManager = &both;
    shared.component.Start();
    EXPECT_EQ(both.Text(), "   Assign");
}

// Filling needs both Start and a visible screen, in either order, and happens once. The test goes
// through the states in turn: shown before Start, started while hidden, shown after Start, and
// then shown and started again.
TEST(LabelStringsTest, AHiddenScreenIsFilledWhenFirstShownAndOnlyOnce) {
    NOLTTestContext test;
    test.Content(kGame, "notenoughcoin|Not enough cash\n");
    using localization::WarningString;
    Screen<WarningString> warning(false);
    Label& title = warning.Wire(&WarningString::m_title);

    // Shows while the scene is built come before the wiring is complete.
    warning.root.Show();
    warning.root.Hide();
    EXPECT_EQ(title.Text(), "from the scene");

    // Start on a hidden screen only prepares the filling, so Filled stays false and the label
    // keeps its text.
    warning.component.Start();
    EXPECT_FALSE(warning.component.Filled());
    EXPECT_EQ(title.Text(), "from the scene");

    warning.root.Show();
    EXPECT_EQ(title.Text(), "Not enough cash");

    // Stands for a text the running game sets later. If showing or starting again repeated the
    // filling, "Not enough cash" would overwrite it.
    title.SetText("changed by the game");
    warning.root.Hide();
    warning.root.Show();
    warning.component.Start();
    EXPECT_EQ(title.Text(), "changed by the game");
}

// Only the last of the three fields gets a label. The two empty ones before it must not stop the
// filling, and the component still counts as filled afterwards.
TEST(LabelStringsTest, UnwiredFieldsAreSkipped) {
    NOLTTestContext test;
    test.Content(kGame, "confirm|OK\napply|Apply\ncancel|Cancel\n");
    using localization::ConfirmString;
    Screen<ConfirmString> dialog;
    Label& cancel = dialog.Wire(&ConfirmString::m_cancel);
    dialog.component.Start();
    EXPECT_EQ(cancel.Text(), "Cancel");
    EXPECT_TRUE(dialog.component.Filled());
}

TEST(LabelStringsTest, ExperienceGradesHaveTheirNames) {
    NOLTTestContext test;
    test.Content(kGame, "junior|Junior\nsenior|Senior\nexpert|Expert\nmaster|Master\n");
    using economy::Experience;
    using localization::ManagerString;
    EXPECT_EQ(ManagerString::getExperience(Experience::Junior), "Junior");
    EXPECT_EQ(ManagerString::getExperience(Experience::Senior), "Senior");
    EXPECT_EQ(ManagerString::getExperience(Experience::Expert), "Expert");
    EXPECT_EQ(ManagerString::getExperience(Experience::Master), "Master");
    // A value outside the four grades gets the name of the highest one, so the function returns a
    // usable text even for an unknown number.
    EXPECT_EQ(ManagerString::getExperience(static_cast<Experience>(9)), "Master");
}

// OnBackKey is called directly and Start is not called at all, so the key works independently of
// the label filling.
TEST(LabelStringsTest, TheBackKeyQuitsAtOnceWhileTheMainScreenIsShown) {
    NOLTTestContext test;
    using localization::MainScreenString;
    Screen<MainScreenString> main;
    int quits = 0;
    main.component.OnBackKey();  // nothing to call yet
    // The key press before this line is not remembered: the count after the next press is 1, not
    // 2.
    main.component.quit = [&quits] { ++quits; };

    main.component.OnBackKey();
    EXPECT_EQ(quits, 1);

    // A hidden main screen must leave the key alone, so the count stays at 1.
    main.root.Hide();
    main.component.OnBackKey();
    EXPECT_EQ(quits, 1);
}

}  // namespace
