/*
 * Turns Database records into JSON text and back, checking that a good record survives the trip
 * and that a damaged text is refused with a message naming the place. Several tests take
 * FullRecord, write it with ToText or ToJson, change the text or the tree at one spot, and pass it
 * to Read, which hands it to the reader together with a fresh record. A test then looks at the
 * result's value or at its error. The fixture's run context gathers log lines in log_, which shows
 * whether the writer had to replace a number.
 */
#include "engine/RunContext.h"
#include "state/DatabaseJson.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/TimeText.h"

namespace state {
namespace {

using economy::BarrierState;
using economy::Experience;
using economy::Location;
using economy::ManagerSkill;
using economy::ManagerState;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Noon in UTC, so the local date is still 10 March in a zone from 12 hours behind to just under 12
// hours ahead. The new save test checks that date in the local time text.
const engine::WallTime kNow = std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + 12h;

// Three of these values reappear in the text the new save test expects: start cash 50 as 50.0,
// start diamonds 5, and barrier step 5 as nextBarrierFloor. Changing one here means changing that
// text.
economy::Configuration SmallConfiguration() {
    economy::Configuration configuration;
    configuration.general.dataName = "save";
    configuration.general.startCash = 50;
    configuration.general.startDiamond = 5;
    configuration.kitchen.barrierStep = 5;
    return configuration;
}

// Every field away from its default, the largest enumeration values, and doubles that a
// careless number format would not bring back.
Database FullRecord() {
    Database d;
    // As a double the sum is 0.30000000000000004, not 0.3, so a format with fewer than 17
    // significant digits would lose its last bits.
    d.cash = 0.1 + 0.2;
    // The largest value the reader takes. One more, 2147483648, is among the texts that must be
    // refused.
    d.diamond = std::numeric_limits<int32_t>::max();
    // Index of the second restaurant, valid because two are pushed below.
    d.targetRestaurant = 1;
    d.item = {{300, 2, 4}, {600, 3, 1}};
    d.nonConsume = {"onlinepack", "offlinepack"};
    d.freeCashData = {false, 3, "2024-03-09 08:00:01", "2024-03-08 23:59:59"};
    d.soundSetting = {true, true};
    d.tutorialCompleted = {1, 2, 3, 6};

    // Apart from its time this restaurant keeps its defaults. It takes index 0 and the filled one
    // index 1, and the JSON pointers in the tests below count on that order.
    Restaurant unused;
    unused.dateTime = "2020-01-01 00:00:00";
    d.restaurant.push_back(unused);

    Restaurant r;
    r.idleCash = 1e300;
    r.dateTime = "2024-03-10 11:59:58";
    r.boost.boostRemaining = 86400;
    r.boost.boosts = {{300, 2, 120}, {600, 5, 599}};
    r.barrier = {BarrierState::Unlocked, 17, 10};
    // 5e-324 gives the smallest positive double, which would become zero if tiny values were
    // flushed on the way.
    r.elevator = {7, 5e-324};
    r.restaurant.level = 12;
    // The second number is the floor and has to equal the position in the list, here 0, 1, 2, or
    // the reader refuses the record. The stocks are negative zero, one third and the largest
    // double.
    r.kitchen = {{3, 0, -0.0}, {400, 1, 1.0 / 3.0}, {2, 2, std::numeric_limits<double>::max()}};
    r.profile.push_back({true, 1234567.891, 2, 55, "2024-03-10 11:00:00", Location::Restaurant,
                         ManagerSkill::LoadExpansion, ManagerState::Cooldown, Experience::Master});
    r.profile.push_back({false, 0.0, 0, 0, "", Location::Kitchen, ManagerSkill::UpgradeCost,
                         ManagerState::Ready, Experience::Junior});
    // The price 2.5e-310 lies below the smallest normal double, about 2.2e-308, so it is held with
    // reduced precision.
    r.profile.push_back({true, 2.5e-310, 1, 3, "2024-03-10 11:30:00", Location::Kitchen,
                         ManagerSkill::CookingSpeed, ManagerState::Boosting, Experience::Senior});
    r.kitchenRecruitment = 9;
    r.elevatorRecruitment = 1;
    r.restaurantRecruitment = 2;
    // Comes out as 2.0999999999999996, which a short format would round to 2.1.
    r.cash = 0.7 * 3.0;
    d.restaurant.push_back(r);
    return d;
}

// Collects the raw bits of the doubles in a fixed walk: the top cash, then for each restaurant its
// idle income, elevator cash, own cash, floor stocks and manager prices. Comparing bits is
// stricter than ==, which takes 0.0 and -0.0 as equal. A new double field has to be added here to
// get the same check.
std::vector<uint64_t> DoubleBits(const Database& d) {
    std::vector<uint64_t> bits{std::bit_cast<uint64_t>(d.cash)};
    for (const Restaurant& r : d.restaurant) {
        bits.push_back(std::bit_cast<uint64_t>(r.idleCash));
        bits.push_back(std::bit_cast<uint64_t>(r.elevator.cash));
        bits.push_back(std::bit_cast<uint64_t>(r.cash));
        for (const KitchenData& k : r.kitchen) {
            bits.push_back(std::bit_cast<uint64_t>(k.cash));
        }
        for (const ManagerProfile& p : r.profile) {
            bits.push_back(std::bit_cast<uint64_t>(p.price));
        }
    }
    return bits;
}

// Members are built in the order they are declared. Since fresh_ is made from configuration_ and
// run_ from log_, neither pair may change places.
class DatabaseJsonTest : public testing::Test {
protected:
    DatabaseJson::ReadResult Read(const std::string& text) {
        return DatabaseJson::FromText(text, fresh_);
    }

    economy::Configuration configuration_ = SmallConfiguration();
    Database fresh_ = NewDatabase(configuration_, kNow);
    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
};

TEST_F(DatabaseJsonTest, ANewSaveIsStoredInFieldOrderWithEnumerationsAsNumbers) {
    const std::string t = engine::TimeText::Format(kNow);
    // The whole text is compared, so field order, the lack of spaces, the .0 on whole doubles and
    // the empty lists all count. The same time text stands in three places: both free cash times
    // and the restaurant's own.
    const std::string expected =
        R"({"cash":50.0,"diamond":5,"targetRestaurant":0,"item":[],"nonConsume":[],)"
        R"("freeCashData":{"free":true,"watchAds":0,"lastTimeWatchAd":")" +
        t + R"(","lastTimeGetFree":")" + t +
        R"("},"soundSetting":{"sound":false,"music":false},)"
        R"("restaurant":[{"idleCash":0.0,"dateTime":")" +
        t +
        R"(","boost":{"boostRemaining":0,"boosts":[]},)"
        R"("barrier":{"state":0,"unlockRemaining":0,"nextBarrierFloor":5},)"
        R"("elevator":{"level":1,"cash":0.0},"restaurant":{"level":1},"kitchen":[],)"
        R"("profile":[],"kitchenRecruitment":0,"elevatorRecruitment":0,)"
        R"("restaurantRecruitment":0,"cash":0.0}],"tutorialCompleted":[]})";
    EXPECT_EQ(DatabaseJson::ToText(fresh_), expected);
    // The first 11 characters are the date and a space. The rest is copied from t itself because
    // the hour depends on the local time zone, so this checks the date alone.
    EXPECT_EQ(t, "2024-03-10 " + t.substr(11)) << "the time text is the local form of now";
}

TEST_F(DatabaseJsonTest, EveryFieldReadsBackEqualWithDoublesBitForBit) {
    const Database full = FullRecord();
    const std::string text = DatabaseJson::ToText(full);
    DatabaseJson::ReadResult read = Read(text);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(*read.value, full);
    EXPECT_EQ(DoubleBits(*read.value), DoubleBits(full)) << "-0.0 and 5e-324 included";
    // Names the sign of zero directly, since the comparison of whole records would pass even if
    // -0.0 came back as 0.0.
    EXPECT_TRUE(std::signbit(read.value->restaurant[1].kitchen[0].cash));
    EXPECT_EQ(DatabaseJson::ToText(*read.value), text);
    // The writer logs a line when it replaces a non-finite number. This record has none, so the
    // log must stay empty.
    EXPECT_TRUE(log_.Recent().empty());
}

// Every save the game writes has every field, so a text that lacks one, or holds a key the
// game never writes, is not a save of this game (one changed byte in a key is enough).
TEST_F(DatabaseJsonTest, ATextWithAFieldMissingOrAKeyTheGameNeverWritesIsRefused) {
    const std::string good = DatabaseJson::ToText(FullRecord());
    // Changes the first match only. The bracket in "restaurant":[ picks the list and not the
    // object of the same name inside a restaurant, and the first "profile":[ belongs to restaurant
    // 0, as the expected message says. If nothing matches, the check fails and the text is
    // returned as it was.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Adds the key with the value 1 to the object at the pointer. An empty pointer means the whole
    // tree, which is how the top-level case works.
    auto with = [&](const char* pointer, const char* key) {
        Json tree = Json::parse(good);
        tree[Json::json_pointer(pointer)][key] = 1;
        return tree.dump();
    };
    auto without = [&](const char* parent, const char* key) {
        Json tree = Json::parse(good);
        tree[Json::json_pointer(parent)].erase(key);
        return tree.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // A misspelt key leaves one field missing and adds one unknown key; the message has to report
    // the missing field. With cash alone, the field named is diamond, the next one in written
    // order.
    const std::vector<Case> cases = {
        {"empty object", "{}", "the field \"cash\" is missing"},
        {"cash alone", R"({"cash":5})", "the field \"diamond\" is missing"},
        {"restaurant misspelt", replaced("\"restaurant\":[", "\"restaurabt\":["),
         "the field \"restaurant\" is missing"},
        {"profile misspelt", replaced("\"profile\":[", "\"profilx\":["),
         "restaurant[0]: the field \"profile\" is missing"},
        {"a floor without its stock", without("/restaurant/1/kitchen/1", "cash"),
         "restaurant[1].kitchen[1]: the field \"cash\" is missing"},
        {"a manager without its state", without("/restaurant/1/profile/0", "state"),
         "restaurant[1].profile[0]: the field \"state\" is missing"},
        {"no kitchen list", without("/restaurant/1", "kitchen"),
         "the field \"kitchen\" is missing"},
        {"no sound settings", without("", "soundSetting"), "the field \"soundSetting\" is missing"},
        {"an unknown key at the top", with("", "cahs"), "unknown key \"cahs\""},
        {"an unknown key in a record", with("/soundSetting", "volume"),
         "soundSetting: unknown key \"volume\""},
        {"an unknown key in a list's element", with("/restaurant/1/boost/boosts/0", "bonus"),
         "restaurant[1].boost.boosts[0]: unknown key \"bonus\""},
    };
    // The checks do not stop the test, so one failing case still lets the others run, and the
    // trace tells which case it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseJson::ReadResult read = Read(c.text);
        EXPECT_FALSE(read.value);
        EXPECT_THAT(read.error, HasSubstr(c.message));
    }
}

// Saves from before a restaurant kept its own cash read unchanged, each restaurant's parked
// cash none.
TEST_F(DatabaseJsonTest, ASaveWrittenBeforeRestaurantsHeldCashReadsUnchanged) {
    Json tree = DatabaseJson::ToJson(FullRecord());
    for (Json& restaurant : tree["restaurant"]) {
        restaurant.erase("cash");
    }
    // Goes through FromJson, so the changed tree is read directly without being turned into text
    // first.
    DatabaseJson::ReadResult read = DatabaseJson::FromJson(tree, fresh_);
    ASSERT_TRUE(read.value) << read.error;
    Database expected = FullRecord();
    // FullRecord sets a restaurant's own cash just for the second one, so no other entry needs
    // resetting before the comparison.
    expected.restaurant[1].cash = 0.0;
    EXPECT_EQ(*read.value, expected);
}

// What the game cannot play but can mend without guessing reads as it is: SaveRepair mends it.
TEST_F(DatabaseJsonTest, ValuesOutOfPlayStillRead) {
    Json tree = DatabaseJson::ToJson(FullRecord());
    // Negative money and odd levels load, while the next test shows that negative counts and boost
    // times are refused. Moving a field from one group to the other changes which saves a player
    // can open.
    tree["cash"] = -1.0;
    Json& r = tree["restaurant"][1];
    r["idleCash"] = -3.0;
    r["elevator"]["level"] = 0;
    r["elevator"]["cash"] = -2.0;
    r["restaurant"]["level"] = -4;
    r["kitchen"][1]["cash"] = -0.5;
    r["profile"][2]["kitchenFloor"] = 7;  // seated on a floor the save lacks
    DatabaseJson::ReadResult read = Read(tree.dump());
    ASSERT_TRUE(read.value) << read.error;
    const Restaurant& read1 = read.value->restaurant[1];
    EXPECT_EQ(read.value->cash, -1.0);
    EXPECT_EQ(read1.idleCash, -3.0);
    EXPECT_EQ(read1.elevator.level, 0);
    EXPECT_EQ(read1.elevator.cash, -2.0);
    EXPECT_EQ(read1.restaurant.level, -4);
    EXPECT_EQ(read1.kitchen[1].cash, -0.5);
    EXPECT_EQ(read1.profile[2].kitchenFloor, 7);
}

// Texts that must not load, each with the part of the message that says where or what.
TEST_F(DatabaseJsonTest, DamagedOrInvalidTextsAreRefusedWithTheField) {
    const std::string good = DatabaseJson::ToText(FullRecord());
    // Replaces the value at the pointer and leaves the rest of a good save alone, so the refusal
    // can come from that one value.
    auto patched = [&](const char* pointer, Json value) {
        Json tree = Json::parse(good);
        tree[Json::json_pointer(pointer)] = std::move(value);
        return tree.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The numbers sit just past a limit: 2147483648 is one above the 32-bit maximum, target 2 is
    // one past the restaurants 0 and 1, and the last text is one byte over kMaxTextBytes. 1e400 is
    // beyond the largest double, about 1.8e308. In the UTF-8 case, 0xC3 needs a continuation byte
    // but 0x28 follows. Counting from 1, the opening part up to "online" takes 22 columns and 0xC3
    // is column 23, so the error is reported at 24.
    const std::vector<Case> cases = {
        {"empty", "", "unexpected end of input"},
        {"truncated", good.substr(0, good.size() / 2), "restaurant[1]"},
        {"zero bytes", std::string(20 * 1024, '\0'), "a zero byte at 0"},
        {"zero byte after a whole save", good + std::string(1, '\0') + "{", "a zero byte at"},
        {"not an object", "[1,2]", "expected an object, found array"},
        {"trailing bytes", good + "x", "expected end of input"},
        {"text for a number", patched("/cash", "a lot"), "cash: expected a number, found string"},
        {"null for a number", patched("/diamond", nullptr),
         "diamond: expected a whole number, "
         "found null"},
        {"fraction for a count", patched("/restaurant/1/kitchen/0/level", 2.5),
         "restaurant[1].kitchen[0].level: expected a whole number, found 2.5"},
        {"number overflow", R"({"restaurant":[{"idleCash":1e400}]})",
         "restaurant[0].idleCash: number overflow parsing '1e400'"},
        {"diamonds beyond 32 bits", patched("/diamond", 2147483648LL),
         "diamond: 2147483648 "
         "does not fit 32 bits"},
        {"diamonds below 32 bits", patched("/diamond", -2147483649LL), "does not fit 32 bits"},
        {"negative count", patched("/item/1/itemCount", -1), "item[1].itemCount"},
        {"negative boost time", patched("/restaurant/1/boost/boostRemaining", -1),
         "restaurant[1].boost.boostRemaining: -1 is below the least allowed 0"},
        {"floor out of place", patched("/restaurant/1/kitchen/2/floor", 1),
         "restaurant[1].kitchen[2].floor: floor 1 stands at position 2"},
        {"enumeration out of range", patched("/restaurant/1/profile/0/experience", 4),
         "restaurant[1].profile[0].experience: 4 is not one of 0 to 3"},
        {"negative enumeration", patched("/restaurant/1/barrier/state", -1),
         "restaurant[1].barrier.state"},
        {"no such restaurant", patched("/targetRestaurant", 2),
         "targetRestaurant: 2 is not a restaurant; there are 2"},
        {"no restaurant at all", patched("/restaurant", Json::array()), "targetRestaurant"},
        {"object for a list", patched("/restaurant/1/kitchen", Json::object()),
         "restaurant[1].kitchen: expected a list, found object"},
        {"list for an object", patched("/soundSetting", Json::array()),
         "soundSetting: expected an object"},
        {"number for a flag", patched("/soundSetting/music", 1), "soundSetting.music"},
        {"number for a text", patched("/nonConsume/1", 7), "nonConsume[1]: expected a text"},
        {"key twice", R"({"cash":1.0,"cash":2.0})", "cash: the key appears twice"},
        {"deep nesting", std::string(1'000'000, '['), "nested deeper than 32 levels"},
        {"deep nesting in a field", R"({"item":)" + std::string(40, '['), "item"},
        {"invalid UTF-8", R"({"nonConsume":["online)" + std::string("\xC3\x28") + R"("]})",
         "nonConsume[0]: parse error at line 1, column 24: syntax error while "
         "parsing value - invalid string: ill-formed UTF-8 byte"},
        {"too long", std::string(DatabaseJson::kMaxTextBytes + 1, ' '), "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseJson::ReadResult read = Read(c.text);
        EXPECT_FALSE(read.value);
        EXPECT_THAT(read.error, HasSubstr(c.message));
    }
}

TEST_F(DatabaseJsonTest, MessagesNeverCarryTheTextsBrokenBytes) {
    DatabaseJson::ReadResult read = Read("{\"cash\":\xFF}");
    ASSERT_FALSE(read.value);
    // Looks for four visible characters, a backslash and xFF, which stand in the message for the
    // raw byte. The next check makes sure the byte itself is absent.
    EXPECT_THAT(read.error, HasSubstr("\\xFF"));
    EXPECT_EQ(read.error.find('\xFF'), std::string::npos);
}

TEST_F(DatabaseJsonTest, NonFiniteNumbersAreWrittenAsFiniteOnesThatLoadAgain) {
    // JSON has no form for these numbers, and a null in their place would be refused on reading.
    // The writer therefore puts 0 for nan, the largest double for inf and the lowest for -inf.
    Database d = FullRecord();
    d.cash = std::nan("");
    d.restaurant[1].idleCash = std::numeric_limits<double>::infinity();
    d.restaurant[1].profile[2].price = -std::numeric_limits<double>::infinity();

    const Json tree = DatabaseJson::ToJson(d);
    EXPECT_EQ(tree["cash"].get<double>(), 0.0);
    EXPECT_EQ(tree["restaurant"][1]["idleCash"].get<double>(), std::numeric_limits<double>::max());
    EXPECT_EQ(tree["restaurant"][1]["profile"][2]["price"].get<double>(),
              std::numeric_limits<double>::lowest());
    const std::vector<engine::Log::Line> lines = log_.Recent();
    // Stops the test on a wrong count, because the lines below index into the list. There is one
    // line for each replaced number, in the order the fields are written.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0].text, HasSubstr("cash is nan"));
    EXPECT_THAT(lines[1].text, HasSubstr("restaurant[1].idleCash is inf"));
    EXPECT_THAT(lines[2].text, HasSubstr("restaurant[1].profile[2].price is -inf"));

    // Prices are never negative, so the clamped price itself is refused on reading (the save
    // checks the whole record for that reason); the clamped cash and income load.
    d.restaurant[1].profile[2].price = 1.0;
    // The nan and the infinite income are still in d, so this text holds their replacements and
    // shows that those load.
    DatabaseJson::ReadResult read = Read(DatabaseJson::ToText(d));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->cash, 0.0);
    EXPECT_EQ(read.value->restaurant[1].idleCash, std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace state
