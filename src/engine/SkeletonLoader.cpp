#include "engine/SkeletonLoader.h"

#include <cmath>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/JsonReader.h"

namespace engine {

namespace {

using json = JsonReader::Json;

// A figure is a few tens of kilobytes and nests a handful of levels.
constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kMaxDepth = 16;

// Walks the document once, filling the skeleton; the first fault stops it and is kept.
class Parser {
public:
    explicit Parser(Skeleton& skeleton) : skeleton_(skeleton) {}

    const std::string& Error() const { return in_.Error(); }

    bool Read(const json& root) {
        if (!root.is_object()) {
            return Fail("", "the document is not an object");
        }
        return ReadSize(root) && ReadBones(root) && ReadSlots(root) && ReadSkins(root) &&
               ReadClips(root);
    }

private:
    static std::string Join(const std::string& at, const char* key) {
        return at.empty() ? std::string(key) : at + "." + key;
    }

    bool Fail(const std::string& field, const std::string& why) { return in_.FailAt(field, why); }

    // An optional finite number; `fallback` when absent.
    bool Number(const json& object, const char* key, const std::string& at, float& out,
                float fallback) {
        const auto found = object.find(key);
        if (found == object.end()) {
            out = fallback;
            return true;
        }
        return FiniteNumber(*found, Join(at, key), out);
    }

    bool RequiredNumber(const json& object, const char* key, const std::string& at, float& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return Fail(Join(at, key), "missing");
        }
        return FiniteNumber(*found, Join(at, key), out);
    }

    bool FiniteNumber(const json& value, const std::string& field, float& out) {
        if (!value.is_number()) {
            return Fail(field, "not a number");
        }
        out = value.get<float>();
        if (!std::isfinite(out)) {
            return Fail(field, "not a finite number");
        }
        return true;
    }

    bool Text(const json& object, const char* key, const std::string& at, std::string& out) {
        const auto found = object.find(key);
        if (found == object.end()) {
            return Fail(Join(at, key), "missing");
        }
        if (!found->is_string() || found->get_ref<const std::string&>().empty()) {
            return Fail(Join(at, key), "not a non-empty text");
        }
        out = found->get<std::string>();
        return true;
    }

    // An optional list; empty when absent.
    bool List(const json& object, const char* key, const std::string& at, const json*& out) {
        static const json empty = json::array();
        const auto found = object.find(key);
        out = &empty;
        if (found == object.end()) {
            return true;
        }
        if (!found->is_array()) {
            return Fail(Join(at, key), "not a list");
        }
        out = &*found;
        return true;
    }

    bool Object(const json& value, const std::string& field) {
        return value.is_object() || Fail(field, "not an object");
    }

    // "#RRGGBB" or "#RRGGBBAA".
    bool ReadColor(const json& object, const char* key, const std::string& at, Color& out) {
        const std::string field = Join(at, key);
        const auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        const std::string text = found->is_string() ? found->get<std::string>() : "";
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == text.npos;
        if (!shaped) {
            return Fail(field, "not a colour of the form #RRGGBB or #RRGGBBAA");
        }
        const auto channel = [&text](std::size_t at) {
            return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return true;
    }

    bool ReadSize(const json& root) {
        const auto found = root.find("size");
        if (found == root.end()) {
            return true;
        }
        return Object(*found, "size") && Number(*found, "width", "size", skeleton_.size.x, 0.0f) &&
               Number(*found, "height", "size", skeleton_.size.y, 0.0f);
    }

    bool ReadBones(const json& root) {
        const json* bones = nullptr;
        if (!List(root, "bones", "", bones)) {
            return false;
        }
        if (bones->empty()) {
            return Fail("bones", "a figure needs at least one bone");
        }
        for (std::size_t i = 0; i < bones->size(); ++i) {
            const json& item = (*bones)[i];
            const std::string at = fmt::format("bones[{}]", i);
            Bone bone;
            if (!Object(item, at) || !Text(item, "name", at, bone.name)) {
                return false;
            }
            if (skeleton_.FindBone(bone.name) >= 0) {
                return Fail(at + ".name", fmt::format("bone \"{}\" is named twice", bone.name));
            }
            if (item.contains("parent")) {
                std::string parent;
                if (!Text(item, "parent", at, parent)) {
                    return false;
                }
                bone.parent = skeleton_.FindBone(parent);
                if (bone.parent < 0) {
                    return Fail(at + ".parent",
                                fmt::format("unknown bone \"{}\" (a parent comes before its "
                                            "children)",
                                            parent));
                }
            }
            BonePose& pose = bone.setup;
            if (!Number(item, "x", at, pose.x, 0.0f) || !Number(item, "y", at, pose.y, 0.0f) ||
                !Number(item, "rotation", at, pose.rotation, 0.0f) ||
                !Number(item, "scaleX", at, pose.scaleX, 1.0f) ||
                !Number(item, "scaleY", at, pose.scaleY, 1.0f)) {
                return false;
            }
            skeleton_.bones.push_back(std::move(bone));
        }
        return true;
    }

    // A part of `slot`, added to the skeleton's list.
    bool ReadAttachment(const json& item, const std::string& at, int& index) {
        Attachment part;
        if (!Object(item, at) || !Text(item, "name", at, part.name) ||
            !Text(item, "sprite", at, part.sprite) || !Number(item, "x", at, part.x, 0.0f) ||
            !Number(item, "y", at, part.y, 0.0f) ||
            !Number(item, "rotation", at, part.rotation, 0.0f) ||
            !RequiredNumber(item, "width", at, part.width) ||
            !RequiredNumber(item, "height", at, part.height)) {
            return false;
        }
        if (part.width <= 0.0f || part.height <= 0.0f) {
            return Fail(at, "width and height must be positive");
        }
        index = static_cast<int>(skeleton_.attachments.size());
        skeleton_.attachments.push_back(std::move(part));
        return true;
    }

    // Reads a list of parts; `names` maps each part's name to its index.
    bool ReadAttachments(const json& list, const std::string& at,
                         std::vector<std::pair<std::string, int>>& names) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string itemAt = fmt::format("{}[{}]", at, i);
            int index = -1;
            if (!ReadAttachment(list[i], itemAt, index)) {
                return false;
            }
            const std::string& name = skeleton_.attachments[static_cast<std::size_t>(index)].name;
            if (FindName(names, name) >= 0) {
                return Fail(itemAt + ".name", fmt::format("part \"{}\" is named twice", name));
            }
            names.emplace_back(name, index);
        }
        return true;
    }

    static int FindName(const std::vector<std::pair<std::string, int>>& names,
                        std::string_view name) {
        for (const auto& [known, index] : names) {
            if (known == name) {
                return index;
            }
        }
        return -1;
    }

    // A part name or null (nothing shown) under `key`; `parts` are the names allowed.
    bool PartName(const json& object, const char* key, const std::string& at,
                  const std::vector<std::pair<std::string, int>>& parts, int& out) {
        const json& value = object.at(key);
        const std::string field = Join(at, key);
        if (value.is_null()) {
            out = -1;
            return true;
        }
        if (!value.is_string()) {
            return Fail(field, "not a part name or null");
        }
        out = FindName(parts, value.get_ref<const std::string&>());
        if (out < 0) {
            return Fail(field,
                        fmt::format("unknown part \"{}\"", value.get_ref<const std::string&>()));
        }
        return true;
    }

    bool ReadSlots(const json& root) {
        const json* slots = nullptr;
        if (!List(root, "slots", "", slots)) {
            return false;
        }
        for (std::size_t i = 0; i < slots->size(); ++i) {
            const json& item = (*slots)[i];
            const std::string at = fmt::format("slots[{}]", i);
            Slot slot;
            std::string bone;
            if (!Object(item, at) || !Text(item, "name", at, slot.name) ||
                !Text(item, "bone", at, bone) || !ReadColor(item, "tint", at, slot.tint)) {
                return false;
            }
            if (skeleton_.FindSlot(slot.name) >= 0) {
                return Fail(at + ".name", fmt::format("slot \"{}\" is named twice", slot.name));
            }
            slot.bone = skeleton_.FindBone(bone);
            if (slot.bone < 0) {
                return Fail(at + ".bone", fmt::format("unknown bone \"{}\"", bone));
            }
            const json* parts = nullptr;
            std::vector<std::pair<std::string, int>> names;
            if (!List(item, "attachments", at, parts) ||
                !ReadAttachments(*parts, at + ".attachments", names)) {
                return false;
            }
            if (item.contains("attachment") &&
                !PartName(item, "attachment", at, names, slot.attachment)) {
                return false;
            }
            slotParts_.push_back(std::move(names));
            skeleton_.slots.push_back(std::move(slot));
        }
        return true;
    }

    bool ReadSkins(const json& root) {
        const json* skins = nullptr;
        if (!List(root, "skins", "", skins)) {
            return false;
        }
        for (std::size_t i = 0; i < skins->size(); ++i) {
            const json& item = (*skins)[i];
            const std::string at = fmt::format("skins[{}]", i);
            Skin skin;
            if (!Object(item, at) || !Text(item, "name", at, skin.name)) {
                return false;
            }
            if (skin.name == Skeleton::kDefaultSkin) {
                return Fail(at + ".name", "\"default\" is the figure without a skin");
            }
            if (skeleton_.FindSkin(skin.name) != nullptr) {
                return Fail(at + ".name", fmt::format("skin \"{}\" is named twice", skin.name));
            }
            const json* changes = nullptr;
            if (!List(item, "slots", at, changes)) {
                return false;
            }
            std::set<int> seen;
            for (std::size_t k = 0; k < changes->size(); ++k) {
                const std::string changeAt = fmt::format("{}.slots[{}]", at, k);
                if (!ReadSkinSlot((*changes)[k], changeAt, skin, seen)) {
                    return false;
                }
            }
            skeleton_.skins.push_back(std::move(skin));
        }
        return true;
    }

    // A skin's parts replace the slot's parts of the same name or come in addition.
    bool ReadSkinSlot(const json& item, const std::string& at, Skin& skin, std::set<int>& seen) {
        std::string slotName;
        SkinSlot change;
        if (!Object(item, at) || !Text(item, "slot", at, slotName)) {
            return false;
        }
        change.slot = skeleton_.FindSlot(slotName);
        if (change.slot < 0) {
            return Fail(at + ".slot", fmt::format("unknown slot \"{}\"", slotName));
        }
        if (!seen.insert(change.slot).second) {
            return Fail(at + ".slot", fmt::format("slot \"{}\" is changed twice", slotName));
        }
        change.hasTint = item.contains("tint");
        if (!ReadColor(item, "tint", at, change.tint)) {
            return false;
        }
        const json* parts = nullptr;
        std::vector<std::pair<std::string, int>> own;
        if (!List(item, "attachments", at, parts) ||
            !ReadAttachments(*parts, at + ".attachments", own)) {
            return false;
        }
        const auto& defaults = slotParts_[static_cast<std::size_t>(change.slot)];
        for (const auto& [name, index] : own) {
            if (const int replaced = FindName(defaults, name); replaced >= 0) {
                skin.replacements.emplace_back(replaced, index);
            }
        }
        if (item.contains("attachment")) {
            // The skin may show one of its own parts or one of the slot's.
            std::vector<std::pair<std::string, int>> allowed = defaults;
            allowed.insert(allowed.end(), own.begin(), own.end());
            change.hasAttachment = true;
            if (!PartName(item, "attachment", at, allowed, change.attachment)) {
                return false;
            }
        }
        skin.slots.push_back(change);
        return true;
    }

    bool ReadClips(const json& root) {
        const json* clips = nullptr;
        if (!List(root, "clips", "", clips)) {
            return false;
        }
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const json& item = (*clips)[i];
            std::string at = fmt::format("clips[{}]", i);
            AnimationClip clip;
            if (!Object(item, at) || !Text(item, "name", at, clip.name)) {
                return false;
            }
            at = fmt::format("clips[{}]", clip.name);
            if (skeleton_.FindClip(clip.name) != nullptr) {
                return Fail(at + ".name", fmt::format("clip \"{}\" is named twice", clip.name));
            }
            if (!RequiredNumber(item, "duration", at, clip.duration)) {
                return false;
            }
            if (clip.duration <= 0.0f) {
                return Fail(at + ".duration", "must be positive");
            }
            if (!ReadBoneTimelines(item, at, clip) || !ReadSlotTimelines(item, at, clip)) {
                return false;
            }
            skeleton_.clips.push_back(std::move(clip));
        }
        return true;
    }

    bool ReadBoneTimelines(const json& item, const std::string& at, AnimationClip& clip) {
        const json* timelines = nullptr;
        if (!List(item, "bones", at, timelines)) {
            return false;
        }
        std::set<int> seen;
        for (std::size_t k = 0; k < timelines->size(); ++k) {
            const json& entry = (*timelines)[k];
            std::string entryAt = fmt::format("{}.bones[{}]", at, k);
            std::string boneName;
            BoneTimeline timeline;
            if (!Object(entry, entryAt) || !Text(entry, "bone", entryAt, boneName)) {
                return false;
            }
            entryAt = fmt::format("{}.bones[{}]", at, boneName);
            timeline.bone = skeleton_.FindBone(boneName);
            if (timeline.bone < 0) {
                return Fail(entryAt + ".bone", fmt::format("unknown bone \"{}\"", boneName));
            }
            if (!seen.insert(timeline.bone).second) {
                return Fail(entryAt + ".bone",
                            fmt::format("bone \"{}\" has two timelines", boneName));
            }
            if (!ReadKeys(entry, "rotate", entryAt, clip.duration, timeline.rotate) ||
                !ReadKeys(entry, "translate", entryAt, clip.duration, timeline.translate) ||
                !ReadKeys(entry, "scale", entryAt, clip.duration, timeline.scale)) {
                return false;
            }
            clip.bones.push_back(std::move(timeline));
        }
        return true;
    }

    bool KeyTime(const json& key, const std::string& at, float duration, float previous, bool first,
                 float& time) {
        if (!RequiredNumber(key, "time", at, time)) {
            return false;
        }
        if (time < 0.0f || time > duration) {
            return Fail(at + ".time",
                        fmt::format("{} is outside the clip (0 to {})", time, duration));
        }
        if (!first && time <= previous) {
            return Fail(at + ".time",
                        fmt::format("keyframes out of order ({} after {})", time, previous));
        }
        return true;
    }

    bool ReadKeys(const json& entry, const char* kind, const std::string& at, float duration,
                  std::vector<Keyframe>& out) {
        const json* keys = nullptr;
        if (!List(entry, kind, at, keys)) {
            return false;
        }
        const bool rotate = std::string_view(kind) == "rotate";
        const float neutral = std::string_view(kind) == "scale" ? 1.0f : 0.0f;
        for (std::size_t n = 0; n < keys->size(); ++n) {
            const json& item = (*keys)[n];
            const std::string keyAt = fmt::format("{}.{}[{}]", at, kind, n);
            Keyframe key;
            if (!Object(item, keyAt) ||
                !KeyTime(item, keyAt, duration, out.empty() ? 0.0f : out.back().time, out.empty(),
                         key.time)) {
                return false;
            }
            const bool valuesRead = rotate ? RequiredNumber(item, "angle", keyAt, key.x)
                                           : Number(item, "x", keyAt, key.x, neutral) &&
                                                 Number(item, "y", keyAt, key.y, neutral);
            if (!valuesRead || !ReadCurve(item, keyAt, key.curve)) {
                return false;
            }
            out.push_back(key);
        }
        return true;
    }

    bool ReadCurve(const json& item, const std::string& at, Curve& out) {
        const auto found = item.find("curve");
        if (found == item.end()) {
            return true;
        }
        const std::string name = found->is_string() ? found->get<std::string>() : "";
        if (name == "linear") {
            out = Curve::Linear;
        } else if (name == "ease") {
            out = Curve::Ease;
        } else if (name == "stepped") {
            out = Curve::Stepped;
        } else {
            return Fail(at + ".curve", "not one of \"linear\", \"ease\", \"stepped\"");
        }
        return true;
    }

    bool ReadSlotTimelines(const json& item, const std::string& at, AnimationClip& clip) {
        const json* timelines = nullptr;
        if (!List(item, "slots", at, timelines)) {
            return false;
        }
        std::set<int> seen;
        for (std::size_t k = 0; k < timelines->size(); ++k) {
            const json& entry = (*timelines)[k];
            std::string entryAt = fmt::format("{}.slots[{}]", at, k);
            std::string slotName;
            AttachmentTimeline timeline;
            if (!Object(entry, entryAt) || !Text(entry, "slot", entryAt, slotName)) {
                return false;
            }
            entryAt = fmt::format("{}.slots[{}]", at, slotName);
            timeline.slot = skeleton_.FindSlot(slotName);
            if (timeline.slot < 0) {
                return Fail(entryAt + ".slot", fmt::format("unknown slot \"{}\"", slotName));
            }
            if (!seen.insert(timeline.slot).second) {
                return Fail(entryAt + ".slot",
                            fmt::format("slot \"{}\" has two timelines", slotName));
            }
            const json* keys = nullptr;
            if (!List(entry, "keys", entryAt, keys)) {
                return false;
            }
            const auto& parts = slotParts_[static_cast<std::size_t>(timeline.slot)];
            for (std::size_t n = 0; n < keys->size(); ++n) {
                const json& keyItem = (*keys)[n];
                const std::string keyAt = fmt::format("{}.keys[{}]", entryAt, n);
                AttachmentKey key;
                const bool first = timeline.keys.empty();
                if (!Object(keyItem, keyAt) ||
                    !KeyTime(keyItem, keyAt, clip.duration,
                             first ? 0.0f : timeline.keys.back().time, first, key.time)) {
                    return false;
                }
                if (!keyItem.contains("attachment")) {
                    return Fail(keyAt + ".attachment", "missing");
                }
                if (!PartName(keyItem, "attachment", keyAt, parts, key.attachment)) {
                    return false;
                }
                timeline.keys.push_back(key);
            }
            clip.slots.push_back(std::move(timeline));
        }
        return true;
    }

    Skeleton& skeleton_;
    JsonReader in_;
    // The default parts of every slot by name, for skins and clips to refer to.
    std::vector<std::vector<std::pair<std::string, int>>> slotParts_;
};

// `label` starts the message of a refused document.
SkeletonLoader::LoadResult Load(std::string_view text, std::string_view name,
                                std::string_view label) {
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
    return {std::move(skeleton), ""};
}

}  // namespace

SkeletonLoader::LoadResult SkeletonLoader::LoadFile(const std::filesystem::path& path) {
    Result<std::string> text = JsonReader::ReadFile(path, kMaxFileBytes);
    if (!text) {
        return LoadResult::Refused(std::move(text.error));
    }
    return Load(*text.value, path.stem().string(), path.string());
}

SkeletonLoader::LoadResult SkeletonLoader::LoadText(std::string_view text, std::string_view name) {
    return Load(text, name, name);
}

}  // namespace engine
