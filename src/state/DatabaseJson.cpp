#include "state/DatabaseJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"

namespace state {

namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// Where in the record a field sits, as "restaurant[0].kitchen[3].level". Keys are views of
// literals or of strings that outlive their segment.
class FieldPath {
public:
    void PushKey(std::string_view key) { segments_.push_back({key, kNoIndex}); }
    void PushIndex(std::size_t index) { segments_.push_back({{}, index}); }
    void Pop() { segments_.pop_back(); }

    std::string Text(std::string_view last = {}) const {
        std::string text;
        for (const Segment& segment : segments_) {
            Append(text, segment);
        }
        if (!last.empty()) {
            Append(text, {last, kNoIndex});
        }
        return text;
    }

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    struct Segment {
        std::string_view key;
        std::size_t index;
    };

    static void Append(std::string& text, const Segment& segment) {
        if (segment.index != kNoIndex) {
            text += fmt::format("[{}]", segment.index);
            return;
        }
        if (!text.empty()) {
            text += '.';
        }
        text += segment.key;
    }

    std::vector<Segment> segments_;
};

// Pops what it pushed when the scope ends.
class Enter {
public:
    Enter(FieldPath& path, std::string_view key) : path_(path) { path_.PushKey(key); }
    Enter(FieldPath& path, std::size_t index) : path_(path) { path_.PushIndex(index); }
    ~Enter() { path_.Pop(); }
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;

private:
    FieldPath& path_;
};

// Bytes of a message that came from the text: anything but printable ASCII is shown as \xNN,
// so a log line never carries broken UTF-8 or control characters.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += fmt::format("\\x{:02X}", byte);
        }
    }
    return out;
}

std::string WithPath(const std::string& path, std::string_view what) {
    return path.empty() ? std::string(what) : path + ": " + std::string(what);
}

// ---------------------------------------------------------------------------------------------
// Writing

// One JSON object, member after member in field order. The keys of a record are distinct, so
// no member is looked up on the way.
class Members {
public:
    explicit Members(std::size_t count) : json_(Json::object()) { Object().reserve(count); }
    template <class V>
    Members& Add(std::string_view key, V&& value) {
        Object().emplace_back(std::string(key), Json(std::forward<V>(value)));
        return *this;
    }
    Json Done() { return std::move(json_); }

private:
    Json::object_t& Object() { return json_.get_ref<Json::object_t&>(); }
    Json json_;
};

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
    Json Write(const Restaurant& r) {
        return Members(11)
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
            .Done();
    }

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
        Enter inList(path_, key);
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(list.size());
        std::size_t index = 0;
        for (const T& record : list) {
            Enter atIndex(path_, index++);
            array.push_back(writeOne(record));
        }
        return array;
    }

    // A stored number must read back, and JSON has no NaN or infinity.
    double Number(double value, std::string_view key) {
        if (std::isfinite(value)) {
            return value;
        }
        const double written = std::isnan(value) ? 0.0
                               : value > 0       ? std::numeric_limits<double>::max()
                                                 : std::numeric_limits<double>::lowest();
        engine::Log::Current().Warning(
            fmt::format("Save: {} is {}; written as {}", path_.Text(key), value, written));
        return written;
    }

    FieldPath path_;
};

// ---------------------------------------------------------------------------------------------
// Parsing: builds the tree through SAX events so that the depth is capped before anything
// nests, duplicate keys are refused, and every fault can name the field it happened in.

class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;

    bool null() override { return Place(Json(nullptr)) != nullptr; }
    bool boolean(bool value) override { return Place(Json(value)) != nullptr; }
    bool number_integer(number_integer_t value) override { return Place(Json(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Place(Json(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override {
        return Place(Json(value)) != nullptr;
    }
    bool string(string_t& value) override { return Place(Json(std::move(value))) != nullptr; }
    bool binary(binary_t&) override { return Fail("binary data is not JSON text"); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Frame& top = frames_.back();
        top.key = std::move(name);
        if (top.node->contains(top.key)) {
            return Fail("the key appears twice");
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::json::exception& fault) override {
        std::string_view what = fault.what();
        // Drop the "[json.exception.parse_error.101] " prefix; the rest says what is wrong.
        if (const auto end = what.find("] "); what.starts_with("[json.") && end != what.npos) {
            what.remove_prefix(end + 2);
        }
        return Fail(Printable(what));
    }

private:
    struct Frame {
        Json* node;
        std::string key;  // in an object: the member being read
    };

    Json* Place(Json&& value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        Json& member = (*top.node)[top.key];
        member = std::move(value);
        return &member;
    }

    bool Open(Json&& container) {
        if (frames_.size() >= DatabaseJson::kMaxDepth) {
            return Fail(fmt::format("nested deeper than {} levels", DatabaseJson::kMaxDepth));
        }
        Json* placed = Place(std::move(container));
        frames_.push_back({placed, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    bool Fail(std::string_view what) {
        if (error.empty()) {
            error = WithPath(PathText(), what);
        }
        return false;
    }

    // Every open container but the innermost holds the next one as its last element; the
    // innermost is about to receive the value the fault is in.
    std::string PathText() const {
        FieldPath path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.node->is_array()) {
                const std::size_t size = frame.node->size();
                const bool innermost = i + 1 == frames_.size();
                path.PushIndex(innermost ? size : size - 1);
            } else if (!frame.key.empty()) {
                path.PushKey(frame.key);
            }
        }
        return Printable(path.Text());
    }

    std::vector<Frame> frames_;
};

// ---------------------------------------------------------------------------------------------
// Reading: every field the writer writes must be there, of its type and in its range, and an
// object may hold no key the writer does not write. A field that a later version adds is
// declared with Added(): a save written before it lacks the key and the field keeps the
// new-save default. Values that read but are out of what the game plays (a level past the
// top, a negative stock) are left to the mend that follows the read.

// The name of a field as the reader asks for it.
struct Key {
    constexpr Key(const char* name) : name(name) {}  // NOLINT: every plain key is required
    constexpr Key(std::string_view name, bool optional) : name(name), optional(optional) {}
    std::string_view name;
    bool optional = false;
};

// A field that saves from before its version lack: Int(j, Added("newField"), ...).
[[maybe_unused]] constexpr Key Added(std::string_view name) {
    return Key(name, true);
}

class Reader {
public:
    explicit Reader(const Database& defaults) : defaults_(defaults) {}

    std::optional<Database> Read(const Json& tree) {
        Database database = defaults_;
        if (!ReadDatabase(tree, database)) {
            return std::nullopt;
        }
        return database;
    }

    const std::string& Error() const { return error_; }

private:
    bool ReadDatabase(const Json& j, Database& d) {
        return Record(j,
                      [&](const Json& j) {
                          return Double(j, "cash", d.cash) && Int(j, "diamond", d.diamond) &&
                                 Int(j, "targetRestaurant", d.targetRestaurant, 0) &&
                                 List(j, "item", d.item,
                                      [this](const Json& e, Item& item, std::size_t) {
                                          return Record(e, [&](const Json& e) {
                                              return Int(e, "duration", item.duration, 0) &&
                                                     Int(e, "effective", item.effective, 0) &&
                                                     Int(e, "itemCount", item.itemCount, 0);
                                          });
                                      }) &&
                                 Strings(j, "nonConsume", d.nonConsume) &&
                                 Object(j, "freeCashData",
                                        [&](const Json& e) {
                                            FreeCoinData& f = d.freeCashData;
                                            return Bool(e, "free", f.free) &&
                                                   Int(e, "watchAds", f.watchAds, 0) &&
                                                   String(e, "lastTimeWatchAd",
                                                          f.lastTimeWatchAd) &&
                                                   String(e, "lastTimeGetFree", f.lastTimeGetFree);
                                        }) &&
                                 Object(j, "soundSetting",
                                        [&](const Json& e) {
                                            return Bool(e, "sound", d.soundSetting.sound) &&
                                                   Bool(e, "music", d.soundSetting.music);
                                        }) &&
                                 List(j, "restaurant", d.restaurant,
                                      [this](const Json& e, Restaurant& r, std::size_t) {
                                          r = RestaurantTemplate();
                                          return ReadRestaurant(e, r);
                                      }) &&
                                 Ints(j, "tutorialCompleted", d.tutorialCompleted);
                      }) &&
               CheckTarget(d);
    }

    // Levels and stocks are read as any number: one out of what the game plays is mended after
    // the read, not refused.
    bool ReadRestaurant(const Json& j, Restaurant& r) {
        return Record(j, [&](const Json& j) {
            return Double(j, "idleCash", r.idleCash) && String(j, "dateTime", r.dateTime) &&
                   Object(j, "boost",
                          [&](const Json& e) {
                              return Int(e, "boostRemaining", r.boost.boostRemaining, 0) &&
                                     List(e, "boosts", r.boost.boosts,
                                          [this](const Json& b, Boost& boost, std::size_t) {
                                              return ReadBoost(b, boost);
                                          });
                          }) &&
                   Object(j, "barrier",
                          [&](const Json& e) {
                              return Enum(e, "state", r.barrier.state,
                                          economy::BarrierState::Unlocked) &&
                                     Int(e, "unlockRemaining", r.barrier.unlockRemaining, 0) &&
                                     Int(e, "nextBarrierFloor", r.barrier.nextBarrierFloor, 0);
                          }) &&
                   Object(j, "elevator",
                          [&](const Json& e) {
                              return Int(e, "level", r.elevator.level) &&
                                     Double(e, "cash", r.elevator.cash);
                          }) &&
                   Object(j, "restaurant",
                          [&](const Json& e) { return Int(e, "level", r.restaurant.level); }) &&
                   List(j, "kitchen", r.kitchen,
                        [this](const Json& e, KitchenData& k, std::size_t index) {
                            return ReadKitchen(e, k, index);
                        }) &&
                   List(j, "profile", r.profile,
                        [this](const Json& e, ManagerProfile& p, std::size_t) {
                            return ReadProfile(e, p);
                        }) &&
                   Int(j, "kitchenRecruitment", r.kitchenRecruitment, 0) &&
                   Int(j, "elevatorRecruitment", r.elevatorRecruitment, 0) &&
                   Int(j, "restaurantRecruitment", r.restaurantRecruitment, 0);
        });
    }

    bool ReadBoost(const Json& j, Boost& boost) {
        return Record(j, [&](const Json& j) {
            return Int(j, "duration", boost.duration, 0) &&
                   Int(j, "effective", boost.effective, 0) &&
                   Int(j, "remaining", boost.remaining, 0);
        });
    }

    bool ReadKitchen(const Json& j, KitchenData& k, std::size_t index) {
        return Record(j, [&](const Json& j) {
            return Int(j, "level", k.level) && Int(j, "floor", k.floor, 0) &&
                   CheckFloor(k, index) && Double(j, "cash", k.cash);
        });
    }

    bool ReadProfile(const Json& j, ManagerProfile& p) {
        using namespace economy;
        return Record(j, [&](const Json& j) {
            return Bool(j, "assign", p.assign) && Double(j, "price", p.price, 0.0) &&
                   Int(j, "kitchenFloor", p.kitchenFloor, 0) &&
                   Int(j, "remainingTime", p.remainingTime, 0) &&
                   String(j, "lastActive", p.lastActive) &&
                   Enum(j, "location", p.location, Location::Restaurant) &&
                   Enum(j, "skill", p.skill, ManagerSkill::LoadExpansion) &&
                   Enum(j, "state", p.state, ManagerState::Cooldown) &&
                   Enum(j, "experience", p.experience, Experience::Master);
        });
    }

    Restaurant RestaurantTemplate() const {
        return defaults_.restaurant.empty() ? Restaurant{} : defaults_.restaurant.front();
    }

    // ----- checks across fields

    bool CheckFloor(const KitchenData& k, std::size_t index) {
        if (static_cast<std::size_t>(k.floor) == index) {
            return true;
        }
        Enter at(path_, "floor");
        return Fail(fmt::format("floor {} stands at position {}", k.floor, index));
    }

    bool CheckTarget(const Database& d) {
        if (static_cast<std::size_t>(d.targetRestaurant) < d.restaurant.size()) {
            return true;
        }
        Enter field(path_, "targetRestaurant");
        return Fail(fmt::format("{} is not a restaurant; there are {}", d.targetRestaurant,
                                d.restaurant.size()));
    }

    // ----- field readers

    bool IsObject(const Json& j) {
        return j.is_object() || Fail(fmt::format("expected an object, found {}", j.type_name()));
    }

    const Json* Member(const Json& object, std::string_view key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // Reads one record's object: `read` asks for its fields, and a key it did not ask for is
    // one the game never writes, so the text is not a save of this game.
    template <class ReadFields>
    bool Record(const Json& j, ReadFields read) {
        if (!IsObject(j)) {
            return false;
        }
        known_.emplace_back();
        const bool fieldsRead = read(j);
        std::vector<std::string_view> known = std::move(known_.back());
        known_.pop_back();
        if (!fieldsRead) {
            return false;
        }
        for (const auto& member : j.items()) {
            if (std::find(known.begin(), known.end(), member.key()) == known.end()) {
                return Fail(fmt::format("unknown key \"{}\"", Printable(member.key())));
            }
        }
        return true;
    }

    template <class ReadValue>
    bool Field(const Json& object, Key key, ReadValue read) {
        if (!known_.empty()) {
            known_.back().push_back(key.name);
        }
        const Json* value = Member(object, key.name);
        if (!value) {
            return key.optional || Fail(fmt::format("the field \"{}\" is missing", key.name));
        }
        Enter field(path_, key.name);
        return read(*value);
    }

    bool Int(const Json& object, Key key, int32_t& out, int64_t min = kIntMin) {
        return Field(object, key, [&](const Json& v) { return ReadInt(v, out, min); });
    }

    bool ReadInt(const Json& v, int32_t& out, int64_t min) {
        if (!v.is_number_integer()) {
            return Fail(fmt::format("expected a whole number, found {}", Describe(v)));
        }
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(kIntMax)) {
            return Fail(fmt::format("{} does not fit 32 bits", v.get<uint64_t>()));
        }
        const int64_t number = v.get<int64_t>();
        if (number < kIntMin || number > kIntMax) {
            return Fail(fmt::format("{} does not fit 32 bits", number));
        }
        if (number < min) {
            return Fail(fmt::format("{} is below the least allowed {}", number, min));
        }
        out = static_cast<int32_t>(number);
        return true;
    }

    template <class E>
    bool Enum(const Json& object, Key key, E& out, E last) {
        return Field(object, key, [&](const Json& v) {
            int32_t number = 0;
            if (!ReadInt(v, number, 0)) {
                return false;
            }
            if (number > static_cast<int32_t>(last)) {
                return Fail(
                    fmt::format("{} is not one of 0 to {}", number, static_cast<int32_t>(last)));
            }
            out = static_cast<E>(number);
            return true;
        });
    }

    bool Double(const Json& object, Key key, double& out,
                double min = std::numeric_limits<double>::lowest()) {
        return Field(object, key, [&](const Json& v) {
            if (!v.is_number()) {
                return Fail(fmt::format("expected a number, found {}", Describe(v)));
            }
            const double number = v.get<double>();
            if (!std::isfinite(number)) {
                return Fail(fmt::format("{} is not a finite number", number));
            }
            if (number < min) {
                return Fail(fmt::format("{} is below the least allowed {}", number, min));
            }
            out = number;
            return true;
        });
    }

    bool Bool(const Json& object, Key key, bool& out) {
        return Field(object, key, [&](const Json& v) {
            if (!v.is_boolean()) {
                return Fail(fmt::format("expected true or false, found {}", Describe(v)));
            }
            out = v.get<bool>();
            return true;
        });
    }

    bool String(const Json& object, Key key, std::string& out) {
        return Field(object, key, [&](const Json& v) { return ReadString(v, out); });
    }

    bool ReadString(const Json& v, std::string& out) {
        if (!v.is_string()) {
            return Fail(fmt::format("expected a text, found {}", Describe(v)));
        }
        out = v.get_ref<const std::string&>();
        return true;
    }

    template <class ReadObject>
    bool Object(const Json& object, Key key, ReadObject read) {
        return Field(object, key, [&](const Json& v) { return Record(v, read); });
    }

    // Walks the array under key, element by element, each with its index on the path. The
    // list is replaced only when the text has one and all of it reads.
    template <class ReadElement>
    bool Elements(const Json& v, ReadElement read) {
        if (!v.is_array()) {
            return Fail(fmt::format("expected a list, found {}", v.type_name()));
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            Enter at(path_, i);
            if (!read(v[i], i)) {
                return false;
            }
        }
        return true;
    }

    template <class T, class ReadOne>
    bool List(const Json& object, Key key, RecordList<T>& out, ReadOne readOne) {
        return Field(object, key, [&](const Json& v) {
            RecordList<T> read;
            read.reserve(v.is_array() ? v.size() : 0);
            if (!Elements(v, [&](const Json& e, std::size_t i) {
                    return readOne(e, read.emplace_back(), i);
                })) {
                return false;
            }
            out = std::move(read);
            return true;
        });
    }

    template <class T, class ReadOne>
    bool Values(const Json& object, Key key, std::vector<T>& out, ReadOne readOne) {
        return Field(object, key, [&](const Json& v) {
            std::vector<T> read;
            read.reserve(v.is_array() ? v.size() : 0);
            if (!Elements(v, [&](const Json& e, std::size_t) {
                    return readOne(e, read.emplace_back());
                })) {
                return false;
            }
            out = std::move(read);
            return true;
        });
    }

    bool Strings(const Json& object, Key key, std::vector<std::string>& out) {
        return Values(object, key, out,
                      [this](const Json& e, std::string& text) { return ReadString(e, text); });
    }

    bool Ints(const Json& object, Key key, std::vector<int32_t>& out) {
        return Values(object, key, out, [this](const Json& e, int32_t& number) {
            return ReadInt(e, number, kIntMin);
        });
    }

    static std::string Describe(const Json& v) {
        if (v.is_number() || v.is_boolean()) {
            return v.dump();
        }
        return v.type_name();
    }

    bool Fail(std::string_view what) {
        if (error_.empty()) {
            error_ = WithPath(Printable(path_.Text()), what);
        }
        return false;
    }

    const Database& defaults_;
    FieldPath path_;
    // Per object being read, innermost last: the keys its reader has asked for.
    std::vector<std::vector<std::string_view>> known_;
    std::string error_;
};

}  // namespace

Json DatabaseJson::ToJson(const Database& database) {
    return Writer().Write(database);
}

std::string DatabaseJson::Dump(const Json& tree) {
    // Texts come from the game itself; should one ever hold broken UTF-8 it is written with
    // replacement characters rather than lost.
    return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DatabaseJson::ToText(const Database& database) {
    return Dump(ToJson(database));
}

DatabaseJson::ReadResult DatabaseJson::FromText(std::string_view text, const Database& defaults) {
    if (text.size() > kMaxTextBytes) {
        return {std::nullopt, fmt::format("the text is {} bytes long, more than the {} a save "
                                          "can be",
                                          text.size(), kMaxTextBytes)};
    }
    // The parser takes a zero byte for the end of the text and would ignore what follows.
    if (const std::size_t zero = text.find('\0'); zero != text.npos) {
        return {std::nullopt, fmt::format("the text holds a zero byte at {}", zero)};
    }
    TreeBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& fault) {
        return {std::nullopt, fmt::format("cannot be parsed: {}", Printable(fault.what()))};
    }
    if (!parsed) {
        return {std::nullopt, builder.error.empty() ? "cannot be parsed" : builder.error};
    }
    return FromJson(builder.root, defaults);
}

DatabaseJson::ReadResult DatabaseJson::FromJson(const Json& tree, const Database& defaults) {
    Reader reader(defaults);
    std::optional<Database> database = reader.Read(tree);
    if (!database) {
        return {std::nullopt, reader.Error()};
    }
    return {std::move(database), {}};
}

}  // namespace state
