/*
 * Turns the JSON text of a figure into a Skeleton, or refuses it with the first fault found.
 * LoadFile and LoadText both end in Load, which parses the text under size and depth limits and
 * hands the root to a Parser. The parser reads bones, slots, skins and clips in that order,
 * because names are turned into indexes as they are read and may only refer to what is already
 * there. The skeleton is built in a local and leaves Load only when the whole document was
 * accepted.
 */
#include "engine/SkeletonLoader.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/JsonReader.h"

namespace engine {

namespace {

using json = JsonReader::Json;
using Parts = std::vector<std::pair<std::string, int>>;  // part names and their indices
// A key wrapped in this may be missing from its record; a bare key must be there.
constexpr auto Optional = JsonReader::Optional;

// A figure is a few tens of kilobytes and nests a handful of levels.
constexpr std::size_t kMaxFileBytes = 4u << 20;
// The deepest path the parser follows has seven levels: root, clips, one clip, its bones, one
// entry, its rotate list, one key. The rest is room for members it passes over.
constexpr std::size_t kMaxDepth = 16;

constexpr JsonReader::Names<Curve, 3> kCurveNames{{
    {"linear", Curve::Linear},
    {"ease", Curve::Ease},
    {"stepped", Curve::Stepped},
}};

// Gives the index stored with the name, which points into Skeleton::attachments, not the position
// in this list. The first match wins, which matters where two lists are joined.
int FindName(const Parts& names, std::string_view name) {
    for (const auto& [known, index] : names) {
        if (known == name) {
            return index;
        }
    }
    return -1;
}

// Walks the document once, filling the skeleton; the first fault stops it and is kept.
// Members nobody asks for are left alone, and every number left out keeps its neutral value.
class Parser {
public:
    explicit Parser(Skeleton& skeleton) : skeleton_(skeleton) {}

    const std::string& Error() const { return in_.Error(); }

    bool Read(const json& root) {
        const auto size = [&](const json& s) {
            return in_.Float(s, Optional("width"), skeleton_.size.x) &&
                   in_.Float(s, Optional("height"), skeleton_.size.y);
        };
        return in_.Record(
            root,
            [&](const json& r) {
                // The && chain stops at the first part that fails. The bones check stands before
                // the slots, so a figure without bones is told so instead of hearing that a slot's
                // bone is unknown. Slots, skins and clips may be missing.
                return in_.Object(r, Optional("size"), size, kIgnore) &&
                       Records(r, "bones", [&](const json& item) { return ReadBone(item); }) &&
                       (!skeleton_.bones.empty() ||
                        in_.FailAt("bones", "a figure needs at least one bone")) &&
                       Records(r, "slots", [&](const json& item) { return ReadSlot(item); }) &&
                       Records(r, "skins", [&](const json& item) { return ReadSkin(item); }) &&
                       Records(r, "clips", [&](const json& item) { return ReadClip(item); });
            },
            kIgnore);
    }

private:
    static constexpr auto kIgnore = JsonReader::Unknown::Ignore;

    // Refuses the member `key` of the record being read.
    bool Refuse(std::string_view key, const std::string& why) {
        // For checks made once a member has been read, which is why the key is named again here;
        // checks inside a Field callback call Fail.
        return in_.FailAt(in_.Path(key), why);
    }

    // Each element of the optional list under `key`, an object read by `read(object)`.
    template <class ReadItem>
    bool Records(const json& object, std::string_view key, ReadItem read) {
        return in_.Records(
            object, Optional(key), [&](const json& item, std::size_t) { return read(item); },
            kIgnore);
    }

    bool NonEmpty(const json& value, std::string& out) {
        return in_.AsText(value, out) && (!out.empty() || in_.Fail("must not be empty"));
    }

    // The callers pass bare keys, so a name is required as well as non-empty.
    bool Name(const json& object, JsonReader::Key key, std::string& out) {
        return in_.Field(object, key, [&](const json& value) { return NonEmpty(value, out); });
    }

    // A part name of `parts`, or null for nothing shown.
    bool AsPart(const json& value, const Parts& parts, int& out) {
        // Null is handled before the lookup because FindName also answers -1 for a miss. The two
        // would otherwise look alike, and "show nothing" would be refused as an unknown part.
        if (value.is_null()) {
            out = -1;
            return true;
        }
        if (!value.is_string()) {
            return in_.Fail("not a part name or null");
        }
        out = FindName(parts, value.get_ref<const std::string&>());
        return out >= 0 ||
               in_.Fail(fmt::format("unknown part \"{}\"", value.get_ref<const std::string&>()));
    }

    // "#RRGGBB" or "#RRGGBBAA" under "tint"; `given` tells whether there was one.
    bool ReadTint(const json& object, Color& out, bool& given) {
        // Without a "tint" the callback does not run, so `out` keeps the colour it came with and
        // `given` stays as the caller set it.
        return in_.Field(object, Optional("tint"), [&](const json& value) {
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                                text.find_first_not_of("0123456789abcdefABCDEF", 1) == text.npos;
            // The shape is checked before any digit is converted, since std::stoi throws on text
            // that is not a number.
            if (!shaped) {
                return in_.Fail("not a colour of the form #RRGGBB or #RRGGBBAA");
            }
            // Two hex digits become 0 to 1. "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and
            // 0, and with only seven characters the alpha is 1.
            const auto channel = [&text](std::size_t at) {
                return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
            given = true;
            return true;
        });
    }

    bool ReadBone(const json& item) {
        Bone bone;
        if (!Name(item, "name", bone.name)) {
            return false;
        }
        if (skeleton_.FindBone(bone.name) >= 0) {
            return Refuse("name", fmt::format("bone \"{}\" is named twice", bone.name));
        }
        const auto parent = [&](const json& value) {
            std::string name;
            if (!NonEmpty(value, name)) {
                return false;
            }
            // Searches only the bones read so far, and this one is not among them yet. A bone can
            // therefore be neither its own parent nor part of a loop: the bone at index 3 can only
            // hang on 0, 1 or 2. Without a "parent" it stays at -1, and a figure may have several
            // such roots.
            bone.parent = skeleton_.FindBone(name);
            return bone.parent >= 0 ||
                   in_.Fail(fmt::format("unknown bone \"{}\" (a parent comes before its children)",
                                        name));
        };
        BonePose& pose = bone.setup;
        if (!in_.Field(item, Optional("parent"), parent) ||
            !in_.Float(item, Optional("x"), pose.x) || !in_.Float(item, Optional("y"), pose.y) ||
            !in_.Float(item, Optional("rotation"), pose.rotation) ||
            !in_.Float(item, Optional("scaleX"), pose.scaleX) ||
            !in_.Float(item, Optional("scaleY"), pose.scaleY)) {
            return false;
        }
        skeleton_.bones.push_back(std::move(bone));
        return true;
    }

    // A part added to the skeleton's list; `names` are the names of its list so far.
    bool ReadAttachment(const json& item, Parts& names) {
        Attachment part;
        if (!Name(item, "name", part.name) || !Name(item, "sprite", part.sprite) ||
            !in_.Float(item, Optional("x"), part.x) || !in_.Float(item, Optional("y"), part.y) ||
            !in_.Float(item, Optional("rotation"), part.rotation) ||
            !in_.Float(item, "width", part.width) || !in_.Float(item, "height", part.height)) {
            return false;
        }
        if (part.width <= 0.0f || part.height <= 0.0f) {
            return in_.Fail("width and height must be positive");
        }
        // Names need to be unique only within one list. Two slots, or a slot and a skin, may both
        // have a part called "hat", each with its own index.
        if (FindName(names, part.name) >= 0) {
            return Refuse("name", fmt::format("part \"{}\" is named twice", part.name));
        }
        // Must come before the push below: the current size is the index the part is about to get.
        // With five parts stored, the new one is 5.
        names.emplace_back(part.name, static_cast<int>(skeleton_.attachments.size()));
        skeleton_.attachments.push_back(std::move(part));
        return true;
    }

    bool ReadAttachments(const json& item, Parts& names) {
        return Records(item, "attachments",
                       [&](const json& part) { return ReadAttachment(part, names); });
    }

    bool ReadSlot(const json& item) {
        Slot slot;
        std::string bone;
        bool tinted = false;
        if (!Name(item, "name", slot.name) || !Name(item, "bone", bone) ||
            !ReadTint(item, slot.tint, tinted)) {
            return false;
        }
        if (skeleton_.FindSlot(slot.name) >= 0) {
            return Refuse("name", fmt::format("slot \"{}\" is named twice", slot.name));
        }
        slot.bone = skeleton_.FindBone(bone);
        if (slot.bone < 0) {
            return Refuse("bone", fmt::format("unknown bone \"{}\"", bone));
        }
        Parts names;
        const auto shown = [&](const json& value) { return AsPart(value, names, slot.attachment); };
        // The parts are read first, wherever they stand in the file, because "attachment" is
        // looked up among their names. Without that member the slot shows nothing in the setup
        // pose.
        if (!ReadAttachments(item, names) || !in_.Field(item, Optional("attachment"), shown)) {
            return false;
        }
        // Pushed together with the slot, so slotParts_[i] always belongs to slots[i]. ReadSkinSlot
        // and ReadSlotTimeline index it by slot and rely on this.
        slotParts_.push_back(std::move(names));
        skeleton_.slots.push_back(std::move(slot));
        return true;
    }

    bool ReadSkin(const json& item) {
        Skin skin;
        if (!Name(item, "name", skin.name)) {
            return false;
        }
        if (skin.name == Skeleton::kDefaultSkin) {
            return Refuse("name", "\"default\" is the figure without a skin");
        }
        if (skeleton_.FindSkin(skin.name) != nullptr) {
            return Refuse("name", fmt::format("skin \"{}\" is named twice", skin.name));
        }
        // One set for each skin: a skin changes a slot at most once, but several skins may change
        // the same slot.
        std::set<int> seen;
        if (!Records(item, "slots",
                     [&](const json& change) { return ReadSkinSlot(change, skin, seen); })) {
            return false;
        }
        skeleton_.skins.push_back(std::move(skin));
        return true;
    }

    // A skin's parts replace the slot's parts of the same name or come in addition.
    bool ReadSkinSlot(const json& item, Skin& skin, std::set<int>& seen) {
        std::string slotName;
        SkinSlot change;
        if (!Name(item, "slot", slotName)) {
            return false;
        }
        change.slot = skeleton_.FindSlot(slotName);
        if (change.slot < 0) {
            return Refuse("slot", fmt::format("unknown slot \"{}\"", slotName));
        }
        if (!seen.insert(change.slot).second) {
            return Refuse("slot", fmt::format("slot \"{}\" is changed twice", slotName));
        }
        // These parts join the shared attachments list but not slotParts_, so a clip cannot name a
        // part that only a skin has.
        Parts own;
        if (!ReadTint(item, change.tint, change.hasTint) || !ReadAttachments(item, own)) {
            return false;
        }
        const Parts& defaults = slotParts_[static_cast<std::size_t>(change.slot)];
        // If the slot's "hat" is part 3 and the skin's own "hat" is part 7, the pair (3, 7) is
        // stored. An own part with a new name makes no pair and is only there for "attachment"
        // below to choose.
        for (const auto& [name, index] : own) {
            if (const int replaced = FindName(defaults, name); replaced >= 0) {
                skin.replacements.emplace_back(replaced, index);
            }
        }
        // The skin may show one of its own parts or one of the slot's.
        const auto shown = [&](const json& value) {
            // The defaults come first, so a name in both lists gives the default part's index:
            // "hat" is 3 here, and the pair (3, 7) leads on to the skin's part.
            Parts allowed = defaults;
            allowed.insert(allowed.end(), own.begin(), own.end());
            // Set whenever the member is present, even as null. This keeps "show nothing" (true
            // with -1) apart from "no change" (false with -1).
            change.hasAttachment = true;
            return AsPart(value, allowed, change.attachment);
        };
        if (!in_.Field(item, Optional("attachment"), shown)) {
            return false;
        }
        skin.slots.push_back(change);
        return true;
    }

    bool ReadClip(const json& item) {
        AnimationClip clip;
        if (!Name(item, "name", clip.name)) {
            return false;
        }
        if (skeleton_.FindClip(clip.name) != nullptr) {
            return Refuse("name", fmt::format("clip \"{}\" is named twice", clip.name));
        }
        // Read and checked before the timelines, since each key's time is measured against it.
        if (!in_.Float(item, "duration", clip.duration)) {
            return false;
        }
        if (clip.duration <= 0.0f) {
            return Refuse("duration", "must be positive");
        }
        // Bones and slots are numbered separately, so each needs its own set: bone 2 and slot 2
        // may both have a timeline in one clip.
        std::set<int> bones;
        std::set<int> slots;
        if (!Records(item, "bones",
                     [&](const json& entry) { return ReadBoneTimeline(entry, clip, bones); }) ||
            !Records(item, "slots",
                     [&](const json& entry) { return ReadSlotTimeline(entry, clip, slots); })) {
            return false;
        }
        skeleton_.clips.push_back(std::move(clip));
        return true;
    }

    bool ReadBoneTimeline(const json& entry, AnimationClip& clip, std::set<int>& seen) {
        std::string boneName;
        BoneTimeline timeline;
        if (!Name(entry, "bone", boneName)) {
            return false;
        }
        timeline.bone = skeleton_.FindBone(boneName);
        if (timeline.bone < 0) {
            return Refuse("bone", fmt::format("unknown bone \"{}\"", boneName));
        }
        if (!seen.insert(timeline.bone).second) {
            return Refuse("bone", fmt::format("bone \"{}\" has two timelines", boneName));
        }
        // Each list may be missing. A timeline without keys is still stored, and a second entry
        // for the same bone is still refused.
        if (!ReadKeys(entry, "rotate", clip.duration, timeline.rotate) ||
            !ReadKeys(entry, "translate", clip.duration, timeline.translate) ||
            !ReadKeys(entry, "scale", clip.duration, timeline.scale)) {
            return false;
        }
        clip.bones.push_back(std::move(timeline));
        return true;
    }

    // A key's time, inside the clip and after the key before it (`previous`, null for the first).
    bool KeyTime(const json& key, float duration, const float* previous, float& time) {
        if (!in_.Float(key, "time", time)) {
            return false;
        }
        // Both ends belong to the clip: with a duration of 2, keys at 0 and 2 pass and one at 2.5
        // is refused. The first key need not be at 0.
        if (time < 0.0f || time > duration) {
            return Refuse("time", fmt::format("{} is outside the clip (0 to {})", time, duration));
        }
        // Equal times are refused too, so neighbouring keys always have some time between them.
        if (previous && time <= *previous) {
            return Refuse("time",
                          fmt::format("keyframes out of order ({} after {})", time, *previous));
        }
        return true;
    }

    bool ReadKeys(const json& entry, std::string_view kind, float duration,
                  std::vector<Keyframe>& out) {
        // `kind` is both the member's name in the file and the switch for what a key holds, so the
        // strings here and in ReadBoneTimeline must agree.
        const bool rotate = kind == "rotate";
        const float neutral = kind == "scale" ? 1.0f : 0.0f;
        return Records(entry, kind, [&](const json& item) {
            Keyframe key;
            // Coordinates left out change nothing: a translate key with only y = 5 becomes (0, 5),
            // and a scale key with only x = 2 becomes (2, 1).
            key.x = key.y = neutral;
            // The pointer into `out` is used only during this call; the push_back further down may
            // move the keys.
            if (!KeyTime(item, duration, out.empty() ? nullptr : &out.back().time, key.time)) {
                return false;
            }
            // A rotate key keeps its angle in x and leaves y at 0. The angle is required, while x
            // and y of the other kinds are optional.
            const bool valuesRead = rotate ? in_.Float(item, "angle", key.x)
                                           : in_.Float(item, Optional("x"), key.x) &&
                                                 in_.Float(item, Optional("y"), key.y);
            if (!valuesRead || !in_.Name(item, Optional("curve"), kCurveNames, key.curve)) {
                return false;
            }
            out.push_back(key);
            return true;
        });
    }

    bool ReadSlotTimeline(const json& entry, AnimationClip& clip, std::set<int>& seen) {
        std::string slotName;
        AttachmentTimeline timeline;
        if (!Name(entry, "slot", slotName)) {
            return false;
        }
        timeline.slot = skeleton_.FindSlot(slotName);
        if (timeline.slot < 0) {
            return Refuse("slot", fmt::format("unknown slot \"{}\"", slotName));
        }
        if (!seen.insert(timeline.slot).second) {
            return Refuse("slot", fmt::format("slot \"{}\" has two timelines", slotName));
        }
        const Parts& parts = slotParts_[static_cast<std::size_t>(timeline.slot)];
        const auto readKey = [&](const json& item) {
            AttachmentKey key;
            const float* previous = timeline.keys.empty() ? nullptr : &timeline.keys.back().time;
            const auto shown = [&](const json& value) {
                return AsPart(value, parts, key.attachment);
            };
            // Unlike in a slot or a skin, "attachment" is required here, since a key without it
            // would say nothing. Null is allowed and empties the slot from that key.
            if (!KeyTime(item, clip.duration, previous, key.time) ||
                !in_.Field(item, "attachment", shown)) {
                return false;
            }
            timeline.keys.push_back(key);
            return true;
        };
        if (!Records(entry, "keys", readKey)) {
            return false;
        }
        clip.slots.push_back(std::move(timeline));
        return true;
    }

    // Lookups by name run on this skeleton while it is still being filled, so they see only what
    // was read before. It must outlive the parser.
    Skeleton& skeleton_;
    JsonReader in_;
    // The default parts of every slot by name, for skins and clips to refer to.
    std::vector<Parts> slotParts_;
};

// `label` starts the message of a refused document.
SkeletonLoader::LoadResult Load(std::string_view text, std::string_view name,
                                std::string_view label) {
    // The size limit is given here as well because text passed to LoadText has not been through
    // ReadFile.
    Result<json> root = JsonReader::Parse(text, {kMaxFileBytes, kMaxDepth, false});
    if (!root) {
        return SkeletonLoader::LoadResult::Refused(fmt::format("{}: {}", label, root.error));
    }
    Skeleton skeleton;
    skeleton.name = name;
    Parser parser(skeleton);
    if (!parser.Read(*root.value)) {
        return SkeletonLoader::LoadResult::Refused(fmt::format("{}: {}", label, parser.Error()));
    }
    // The parser still refers to this skeleton, so nothing may be read through it after the move.
    return {std::move(skeleton), ""};
}

}  // namespace

SkeletonLoader::LoadResult SkeletonLoader::LoadFile(const std::filesystem::path& path) {
    Result<std::string> text = JsonReader::ReadFile(path, kMaxFileBytes);
    if (!text) {
        return LoadResult::Refused(std::move(text.error));
    }
    // A file "animations/cook.json" gives a skeleton named "cook", while a refusal of its contents
    // starts with the whole path.
    return Load(*text.value, path.stem().string(), path.string());
}

SkeletonLoader::LoadResult SkeletonLoader::LoadText(std::string_view text, std::string_view name) {
    // With no path to show, the name also serves as the label in messages.
    return Load(text, name, name);
}

}  // namespace engine
