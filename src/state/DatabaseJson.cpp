/*
 * Converts the save record to JSON and back. Writer walks the record and builds an ordered tree,
 * which Dump turns into text. Reader goes the other way: it fills a copy of the given defaults
 * field by field, stops at the first thing that does not fit and hands back either a whole record
 * or an error, never a half-read one. The two sides must name the same keys, so a field added to
 * one needs its counterpart in the other. DataManager relies on this when it reads each tree back
 * before storing it.
 */
#include "state/DatabaseJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace state {

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Writing

// One JSON object, member after member in field order. The keys of a record are distinct, so
// no member is looked up on the way.
class Members {
public:
    // The count only reserves room. A wrong one costs memory or a reallocation but loses no
    // member, though it is best kept in step with the Add calls.
    explicit Members(std::size_t count) : json_(Json::object()) { Object().reserve(count); }
    template <class V>
    Members& Add(std::string_view key, V&& value) {
        // Appends straight to the vector beneath the ordered object, without the search that the
        // usual insertion makes. A key added twice would therefore stand in the text twice.
        Object().emplace_back(std::string(key), Json(std::forward<V>(value)));
        return *this;
    }
    // Moves the object out, so it must be the last call on a Members.
    Json Done() { return std::move(json_); }

private:
    Json::object_t& Object() { return json_.get_ref<Json::object_t&>(); }
    Json json_;
};

// Holds the path of the list entry being written, used only to name a number in the log. One
// Writer serves one tree.
class Writer {
public:
    Json Write(const Database& d) {
        return Members(9)
            .Add("cash", Number(d.cash, "cash"))
            .Add("diamond", d.diamond)
            .Add("targetRestaurant", d.targetRestaurant)
            .Add("item", List(d.item, "item",
                              [](const Item& item) {
                                  return Members(3)
                                      .Add("duration", item.duration)
                                      .Add("effective", item.effective)
                                      .Add("itemCount", item.itemCount)
                                      .Done();
                              }))
            .Add("nonConsume", d.nonConsume)
            .Add("freeCashData", Members(4)
                                     .Add("free", d.freeCashData.free)
                                     .Add("watchAds", d.freeCashData.watchAds)
                                     .Add("lastTimeWatchAd", d.freeCashData.lastTimeWatchAd)
                                     .Add("lastTimeGetFree", d.freeCashData.lastTimeGetFree)
                                     .Done())
            .Add("soundSetting", Members(2)
                                     .Add("sound", d.soundSetting.sound)
                                     .Add("music", d.soundSetting.music)
                                     .Done())
            .Add("restaurant",
                 List(d.restaurant, "restaurant", [this](const Restaurant& r) { return Write(r); }))
            .Add("tutorialCompleted", d.tutorialCompleted)
            .Done();
    }

private:
    // The keys here must match ReadRestaurant one for one, since the reader refuses a key it does
    // not know. The order is that of the fields in Restaurant.
    Json Write(const Restaurant& r) {
        return Members(12)
            .Add("idleCash", Number(r.idleCash, "idleCash"))
            .Add("dateTime", r.dateTime)
            .Add("boost", Members(2)
                              .Add("boostRemaining", r.boost.boostRemaining)
                              .Add("boosts", List(r.boost.boosts, "boost.boosts",
                                                  [](const Boost& b) {
                                                      return Members(3)
                                                          .Add("duration", b.duration)
                                                          .Add("effective", b.effective)
                                                          .Add("remaining", b.remaining)
                                                          .Done();
                                                  }))
                              .Done())
            .Add("barrier", Members(3)
                                .Add("state", static_cast<int32_t>(r.barrier.state))
                                .Add("unlockRemaining", r.barrier.unlockRemaining)
                                .Add("nextBarrierFloor", r.barrier.nextBarrierFloor)
                                .Done())
            .Add("elevator", Members(2)
                                 .Add("level", r.elevator.level)
                                 .Add("cash", Number(r.elevator.cash, "elevator.cash"))
                                 .Done())
            .Add("restaurant", Members(1).Add("level", r.restaurant.level).Done())
            .Add("kitchen", List(r.kitchen, "kitchen",
                                 [this](const KitchenData& k) {
                                     return Members(3)
                                         .Add("level", k.level)
                                         .Add("floor", k.floor)
                                         .Add("cash", Number(k.cash, "cash"))
                                         .Done();
                                 }))
            .Add("profile",
                 List(r.profile, "profile", [this](const ManagerProfile& p) { return Write(p); }))
            .Add("kitchenRecruitment", r.kitchenRecruitment)
            .Add("elevatorRecruitment", r.elevatorRecruitment)
            .Add("restaurantRecruitment", r.restaurantRecruitment)
            .Add("cash", Number(r.cash, "cash"))
            .Done();
    }

    // The enumerations are stored as their numbers. Reordering the enumerators or inserting one in
    // the middle would give existing saves another meaning without any error; a new one belongs at
    // the end, with the reader's upper limit raised to it.
    Json Write(const ManagerProfile& p) {
        return Members(9)
            .Add("assign", p.assign)
            .Add("price", Number(p.price, "price"))
            .Add("kitchenFloor", p.kitchenFloor)
            .Add("remainingTime", p.remainingTime)
            .Add("lastActive", p.lastActive)
            .Add("location", static_cast<int32_t>(p.location))
            .Add("skill", static_cast<int32_t>(p.skill))
            .Add("state", static_cast<int32_t>(p.state))
            .Add("experience", static_cast<int32_t>(p.experience))
            .Done();
    }

    template <class T, class WriteOne>
    Json List(const RecordList<T>& list, std::string_view key, WriteOne writeOne) {
        // Only the length is remembered: Member extends the path at its end, so cutting it back
        // restores the outer path. Inside restaurant[1] the kitchen list gives
        // restaurant[1].kitchen, its first entry restaurant[1].kitchen[0], and the two cuts undo
        // this step by step.
        const std::size_t outside = path_.size();
        path_ = Member(key);
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(list.size());
        std::size_t index = 0;
        for (const T& record : list) {
            const std::size_t inList = path_.size();
            path_ += fmt::format("[{}]", index++);
            // The callback may write lists of its own, which leave the path as they found it, so
            // the cut after it removes just this entry's index.
            array.push_back(writeOne(record));
            path_.resize(inList);
        }
        path_.resize(outside);
        return array;
    }

    std::string Member(std::string_view key) const {
        // At the top level the path is empty and the key stands alone, without a leading dot.
        return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    }

    // A stored number must read back, and JSON has no NaN or infinity.
    double Number(double value, std::string_view key) {
        // Every finite value passes unchanged, negative ones too; judging amounts is not the
        // writer's task.
        if (std::isfinite(value)) {
            return value;
        }
        // NaN becomes 0, positive infinity the largest double and negative infinity the lowest.
        // The library would write each of them as null, which does not read back as a number, and
        // one such value would then keep the whole save from being stored.
        const double written = std::isnan(value) ? 0.0
                               : value > 0       ? std::numeric_limits<double>::max()
                                                 : std::numeric_limits<double>::lowest();
        engine::Log::Current().Warning(
            fmt::format("Save: {} is {}; written as {}", Member(key), value, written));
        return written;
    }

    std::string path_;  // where the writer is, as "restaurant[1].kitchen"
};

// ---------------------------------------------------------------------------------------------
// Reading: every field the writer writes must be there, of its type and in its range, and an
// object may hold no key the writer does not write. A field that a later version adds is
// declared with Added(): a save written before it lacks the key and the field keeps the
// new-save default. Values that read but are out of what the game plays (a level past the
// top, a negative stock) are left to the mend that follows the read.

using Key = engine::JsonReader::Key;

// A field that saves from before its version lack: in_.Int(j, Added("newField"), ...).
constexpr Key Added(std::string_view name) {
    // Fits only fields whose new-save default is also right for an old save. A key read without it
    // is required, so adding a plain one would make every earlier save unreadable.
    return engine::JsonReader::Optional(name);
}

// Keeps a reference to the defaults, not a copy, so they must outlive the reader. The JsonReader
// member carries the error from the check that failed up to Error().
class Reader {
public:
    explicit Reader(const Database& defaults) : defaults_(defaults) {}

    std::optional<Database> Read(const Json& tree) {
        // Starting from the defaults is what gives a missing optional key its value. The caller's
        // record is never touched, and on failure this partly filled copy is dropped.
        Database database = defaults_;
        if (!ReadDatabase(tree, database)) {
            return std::nullopt;
        }
        return database;
    }

    const std::string& Error() const { return in_.Error(); }

private:
    bool ReadDatabase(const Json& j, Database& d) {
        // The checks are chained with &&, so reading ends at the first failure and its message is
        // the one reported. The target is checked after the record because its upper limit depends
        // on the restaurant list, which is read later than the target itself.
        return in_.Record(j, [&](const Json& j) {
            return in_.Number(j, "cash", d.cash) && in_.Int(j, "diamond", d.diamond) &&
                   in_.Int(j, "targetRestaurant", d.targetRestaurant, 0) &&
                   List(j, "item", d.item,
                        [this](const Json& e, Item& item, std::size_t) {
                            return in_.Record(e, [&](const Json& e) {
                                // These have a lower limit of 0, so a negative count refuses the
                                // whole save, unlike diamond above, which is read with no limit.
                                return in_.Int(e, "duration", item.duration, 0) &&
                                       in_.Int(e, "effective", item.effective, 0) &&
                                       in_.Int(e, "itemCount", item.itemCount, 0);
                            });
                        }) &&
                   Strings(j, "nonConsume", d.nonConsume) &&
                   in_.Object(j, "freeCashData",
                              [&](const Json& e) {
                                  FreeCoinData& f = d.freeCashData;
                                  return in_.Bool(e, "free", f.free) &&
                                         in_.Int(e, "watchAds", f.watchAds, 0) &&
                                         in_.Text(e, "lastTimeWatchAd", f.lastTimeWatchAd) &&
                                         in_.Text(e, "lastTimeGetFree", f.lastTimeGetFree);
                              }) &&
                   in_.Object(j, "soundSetting",
                              [&](const Json& e) {
                                  return in_.Bool(e, "sound", d.soundSetting.sound) &&
                                         in_.Bool(e, "music", d.soundSetting.music);
                              }) &&
                   List(j, "restaurant", d.restaurant,
                        [this](const Json& e, Restaurant& r, std::size_t) {
                            // A new list entry starts with the plain defaults of the struct.
                            // Putting the template in first lets an optional key that is absent
                            // take the value of a new save's restaurant.
                            r = RestaurantTemplate();
                            return ReadRestaurant(e, r);
                        }) &&
                   Ints(j, "tutorialCompleted", d.tutorialCompleted);
        }) && CheckTarget(d);
    }

    // Levels and stocks are read as any number: one out of what the game plays is mended after
    // the read, not refused.
    bool ReadRestaurant(const Json& j, Restaurant& r) {
        // The restaurant's own cash is the one optional key here: a save without it reads, and the
        // amount stays at the template's value.
        return in_.Record(j, [&](const Json& j) {
            return in_.Number(j, "idleCash", r.idleCash) && in_.Text(j, "dateTime", r.dateTime) &&
                   in_.Object(j, "boost",
                              [&](const Json& e) {
                                  return in_.Int(e, "boostRemaining", r.boost.boostRemaining, 0) &&
                                         List(e, "boosts", r.boost.boosts,
                                              [this](const Json& b, Boost& boost, std::size_t) {
                                                  return ReadBoost(b, boost);
                                              });
                              }) &&
                   in_.Object(
                       j, "barrier",
                       [&](const Json& e) {
                           // The last enumerator is passed as the upper limit, so a state added
                           // behind it must be named here or saves holding it are refused.
                           return Enum(e, "state", r.barrier.state,
                                       economy::BarrierState::Unlocked) &&
                                  in_.Int(e, "unlockRemaining", r.barrier.unlockRemaining, 0) &&
                                  in_.Int(e, "nextBarrierFloor", r.barrier.nextBarrierFloor, 0);
                       }) &&
                   in_.Object(j, "elevator",
                              [&](const Json& e) {
                                  return in_.Int(e, "level", r.elevator.level) &&
                                         in_.Number(e, "cash", r.elevator.cash);
                              }) &&
                   in_.Object(
                       j, "restaurant",
                       [&](const Json& e) { return in_.Int(e, "level", r.restaurant.level); }) &&
                   List(j, "kitchen", r.kitchen,
                        [this](const Json& e, KitchenData& k, std::size_t index) {
                            return ReadKitchen(e, k, index);
                        }) &&
                   List(j, "profile", r.profile,
                        [this](const Json& e, ManagerProfile& p, std::size_t) {
                            return ReadProfile(e, p);
                        }) &&
                   in_.Int(j, "kitchenRecruitment", r.kitchenRecruitment, 0) &&
                   in_.Int(j, "elevatorRecruitment", r.elevatorRecruitment, 0) &&
                   in_.Int(j, "restaurantRecruitment", r.restaurantRecruitment, 0) &&
                   in_.Number(j, Added("cash"), r.cash);
        });
    }

    bool ReadBoost(const Json& j, Boost& boost) {
        return in_.Record(j, [&](const Json& j) {
            return in_.Int(j, "duration", boost.duration, 0) &&
                   in_.Int(j, "effective", boost.effective, 0) &&
                   in_.Int(j, "remaining", boost.remaining, 0);
        });
    }

    bool ReadKitchen(const Json& j, KitchenData& k, std::size_t index) {
        // The floor is compared with the position as soon as it is read. Its lower limit of 0
        // comes first, which keeps the cast to an unsigned type in CheckFloor meaningful.
        return in_.Record(j, [&](const Json& j) {
            return in_.Int(j, "level", k.level) && in_.Int(j, "floor", k.floor, 0) &&
                   CheckFloor(k, index) && in_.Number(j, "cash", k.cash);
        });
    }

    bool ReadProfile(const Json& j, ManagerProfile& p) {
        using namespace economy;
        return in_.Record(j, [&](const Json& j) {
            // A negative price, floor or remaining time refuses the save here and is not left to
            // the mend.
            return in_.Bool(j, "assign", p.assign) && in_.Number(j, "price", p.price, 0.0) &&
                   in_.Int(j, "kitchenFloor", p.kitchenFloor, 0) &&
                   in_.Int(j, "remainingTime", p.remainingTime, 0) &&
                   in_.Text(j, "lastActive", p.lastActive) &&
                   Enum(j, "location", p.location, Location::Restaurant) &&
                   Enum(j, "skill", p.skill, ManagerSkill::LoadExpansion) &&
                   Enum(j, "state", p.state, ManagerState::Cooldown) &&
                   Enum(j, "experience", p.experience, Experience::Master);
        });
    }

    Restaurant RestaurantTemplate() const {
        // The first restaurant of the defaults serves as the model for each one read. Defaults
        // without restaurants, as in the check DataManager makes before storing, fall back to the
        // struct's own values.
        return defaults_.restaurant.empty() ? Restaurant{} : defaults_.restaurant.front();
    }

    // ----- checks across fields

    bool CheckFloor(const KitchenData& k, std::size_t index) {
        // Floors must run 0, 1, 2 without gaps or repeats. A list with floors 0 and 2 fails at its
        // second entry, where floor 2 stands at position 1.
        if (static_cast<std::size_t>(k.floor) == index) {
            return true;
        }
        return in_.FailAt(in_.Path("floor"),
                          fmt::format("floor {} stands at position {}", k.floor, index));
    }

    bool CheckTarget(const Database& d) {
        // A negative target was refused when it was read, so the cast is exact. With two
        // restaurants 0 and 1 pass; with none even 0 fails, so a record that reads has at least
        // one restaurant.
        if (static_cast<std::size_t>(d.targetRestaurant) < d.restaurant.size()) {
            return true;
        }
        return in_.FailAt("targetRestaurant", fmt::format("{} is not a restaurant; there are {}",
                                                          d.targetRestaurant, d.restaurant.size()));
    }

    // ----- field readers the save needs beyond the plain ones

    template <class E>
    bool Enum(const Json& object, Key key, E& out, E last) {
        // Takes whole numbers from 0 to that of the last enumerator and sets the output only after
        // both limits hold. With a last value of 2, a stored 3 is refused as not one of 0 to 2.
        // Gaps between enumerators would go unnoticed.
        return in_.Field(object, key, [&](const Json& v) {
            int32_t number = 0;
            if (!in_.AsInt(v, number, 0)) {
                return false;
            }
            if (number > static_cast<int32_t>(last)) {
                return in_.Fail(
                    fmt::format("{} is not one of 0 to {}", number, static_cast<int32_t>(last)));
            }
            out = static_cast<E>(number);
            return true;
        });
    }

    // The list under key, element by element with `readOne(element, out, index)`. The list is
    // replaced only when the text has one and all of it reads.
    template <class Sequence, class ReadOne>
    bool List(const Json& object, Key key, Sequence& out, ReadOne readOne) {
        return in_.Field(object, key, [&](const Json& v) {
            // Collects into a list of its own, so a failure halfway leaves the target as it was.
            Sequence read;
            // The size is used only for an array, because an object has a size too. Anything else
            // reserves nothing and is left to Elements to judge.
            read.reserve(v.is_array() ? v.size() : 0);
            if (!in_.Elements(v, [&](const Json& e, std::size_t i) {
                    // The entry is added first and then filled in place through the reference, so
                    // a refused element is already in the local list, which is then thrown away as
                    // a whole.
                    return readOne(e, read.emplace_back(), i);
                })) {
                return false;
            }
            out = std::move(read);
            return true;
        });
    }

    bool Strings(const Json& object, Key key, std::vector<std::string>& out) {
        return List(object, key, out, [this](const Json& e, std::string& text, std::size_t) {
            return in_.AsText(e, text);
        });
    }

    bool Ints(const Json& object, Key key, std::vector<int32_t>& out) {
        // No lower limit is given, so negative numbers read as well.
        return List(object, key, out, [this](const Json& e, int32_t& number, std::size_t) {
            return in_.AsInt(e, number);
        });
    }

    const Database& defaults_;
    engine::JsonReader in_;
};

}  // namespace

Json DatabaseJson::ToJson(const Database& database) {
    return Writer().Write(database);
}

// The indent of -1 puts everything on one line, and leaving ASCII escaping off keeps other
// characters as UTF-8. Without the replace handler, broken UTF-8 would make the dump throw.
std::string DatabaseJson::Dump(const Json& tree) {
    // Texts come from the game itself; should one ever hold broken UTF-8 it is written with
    // replacement characters rather than lost.
    return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DatabaseJson::ToText(const Database& database) {
    return Dump(ToJson(database));
}

DatabaseJson::ReadResult DatabaseJson::FromText(std::string_view text, const Database& defaults) {
    // Size and nesting are limited while parsing, before any field is looked at. Text that is not
    // JSON ends here with the parser's error, and a tree of the wrong shape fails in FromJson.
    engine::Result<Json> tree = engine::JsonReader::Parse(text, {kMaxTextBytes, kMaxDepth});
    if (!tree) {
        return ReadResult::Refused(std::move(tree.error));
    }
    return FromJson(*tree.value, defaults);
}

// Also called directly on a tree that was just built, which checks a record without parsing its
// text again.
DatabaseJson::ReadResult DatabaseJson::FromJson(const Json& tree, const Database& defaults) {
    Reader reader(defaults);
    std::optional<Database> database = reader.Read(tree);
    if (!database) {
        // The error is copied into the result, as the reader that owns it ends with this call.
        return {std::nullopt, reader.Error()};
    }
    return {std::move(database), {}};
}

}  // namespace state
