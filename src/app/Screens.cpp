/*
 * Holds the screens read so far, each under its name, and builds, binds and reloads them. Read
 * parses a file, expands its templates through the entries of other files and stores the result in
 * `entries_`; Build, Dress, Template and the path methods go through it, so a file is read on
 * first use. Bind only looks the entry up and so comes after them. The first fault is kept in
 * `error_`. Watch polls the files and lays a changed layout over the nodes recorded in `built`.
 */
#include "app/Screens.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "app/ScreenBuilder.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace app {

namespace {

struct Stamp {
    std::filesystem::file_time_type changed;
    std::uintmax_t bytes = 0;
};

// Errors are not reported: a missing file yields the smallest time and the largest size, which is
// a stamp of its own. A deleted file therefore counts as changed once, and its return counts
// again.
Stamp StampOf(const std::filesystem::path& file) {
    std::error_code ignored;
    return {std::filesystem::last_write_time(file, ignored),
            std::filesystem::file_size(file, ignored)};
}

// The same place, tree and templates: a change that only moves, resizes, restyles or
// recaptions nodes.
bool SameStructure(const ScreenFile& a, const ScreenFile& b) {
    if (a.parent != b.parent || a.templates.size() != b.templates.size() ||
        !ScreenFile::SameStructure(a.root, b.root)) {
        return false;
    }
    for (std::size_t i = 0; i < a.templates.size(); ++i) {
        if (!ScreenFile::SameStructure(a.templates[i], b.templates[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

Screens::Screens(std::filesystem::path folder) : folder_(std::move(folder)) {}

Screens Screens::Shipped() {
    return Screens(engine::Paths::FromEnvironment().ContentDir() / "screens");
}

// A screen enters `entries_` only when it is read, parsed and expanded. A failed read is not
// remembered and is tried anew at the next call. The raw text is kept beside the tree because
// Relayout parses it again when a file this one uses has changed.
bool Screens::Read(std::string_view name) {
    if (Find(name)) {
        return true;
    }
    const std::filesystem::path file = folder_ / (std::string(name) + ".json");
    engine::Result<std::string> text = engine::JsonReader::ReadFile(file, ScreenFile::kMaxBytes);
    if (!text) {
        Fail(fmt::format("screens/{}.json: {}", name, text.error));
        return false;
    }
    engine::Result<ScreenFile> read = ScreenFile::Parse(*text.value, file);
    if (!read) {
        Fail(std::move(read.error));
        return false;
    }
    std::vector<std::string> uses;
    if (std::string error = Expand(*read.value, uses); !error.empty()) {
        Fail(std::move(error));
        return false;
    }
    const Stamp stamp = StampOf(file);
    entries_.emplace(std::string(name), Entry{std::move(*read.value),
                                              std::move(*text.value),
                                              stamp.changed,
                                              stamp.bytes,
                                              {},
                                              std::move(uses)});
    return true;
}

bool Screens::ReadAll() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    if (error) {
        Fail(fmt::format("{}: {}", folder_.string(), error.message()));
        return false;
    }
    // The listing has no fixed order; once sorted, the first fault, where all_of stops, does not
    // depend on it.
    std::sort(names.begin(), names.end());
    return std::all_of(names.begin(), names.end(),
                       [this](const std::string& name) { return Read(name); });
}

std::string Screens::Expand(ScreenFile& file, std::vector<std::string>& uses) {
    const ScreenFile::TemplateLookup find = [&](std::string_view use) -> const ScreenFile::Node* {
        const std::size_t slash = use.find('/');
        if (slash == std::string_view::npos) {
            return file.FindTemplate(use);
        }
        const std::string_view other = use.substr(0, slash);
        // A file is not in `entries_` while Read expands it, so asking for its own name here would
        // start the same read again. Its own templates are named without a slash.
        if (other == file.name || !Read(other)) {
            return nullptr;
        }
        // Only the file named directly is noted. Its templates are expanded already, so what they
        // took from a third file is not seen here; Relayout reaches that by going from user to
        // user.
        if (std::find(uses.begin(), uses.end(), other) == uses.end()) {
            uses.emplace_back(other);
        }
        return Find(other)->file.FindTemplate(use.substr(slash + 1));
    };
    std::string error;
    // Templates go first, so that the root copies parts that are already expanded.
    for (ScreenFile::Node& part : file.templates) {
        if (error.empty()) {
            error = ScreenFile::Expand(part, find);
        }
    }
    if (error.empty() && !file.root.name.empty()) {
        error = ScreenFile::Expand(file.root, find);
    }
    return error.empty() ? error
                         : fmt::format("screens/{}: {}", file.file.filename().string(), error);
}

engine::Template Screens::Template(std::string_view name, std::string_view part,
                                   Instance instance) {
    if (!Read(name)) {
        return {};
    }
    const ScreenFile& file = Find(name)->file;
    const ScreenFile::Node* declared = file.FindTemplate(part);
    std::string where = fmt::format("screens/{}.json: template {}", name, part);
    const std::string copyName(part);
    // A file with no template of that name whose root is a plain node is the template itself,
    // its copies named `part`.
    if (!declared && file.templates.empty() && file.root.kind == ScreenFile::Kind::Node) {
        declared = &file.root;
        where = fmt::format("screens/{}.json", name);
    }
    if (!declared) {
        Fail(where + ": no such template");
        return {};
    }
    // One made now, on a tree of its own, so a disagreement stops the start.
    engine::Node scratch(copyName);
    if (std::string error = ScreenBuilder::Instantiate(*declared, where, scratch, instance);
        !error.empty()) {
        Fail(std::move(error));
        return {};
    }
    // The function holds its own copy of the declaration, so it does not depend on the entry.
    // `look` points to the same object as `look_`, so copies made after SetLook are dressed in the
    // new look. A fault at this stage goes to the log and not to `error_`.
    return engine::Template(copyName, [made = *declared, where, instance = std::move(instance),
                                       look = look_](engine::Node& root) {
        if (std::string error = ScreenBuilder::Instantiate(made, where, root, instance);
            !error.empty()) {
            engine::Log::Current().Error(error);
        }
        look->Dress(root);
    });
}

// Returns a node in either case, as the caller gets a reference: without a readable file it is a
// bare one of the screen's name, and the fault is kept in `error_`.
engine::Node& Screens::Build(std::string_view name, engine::Node& parent, int index) {
    if (!Read(name)) {
        engine::Node& bare = parent.AddChild(std::string(name));
        if (index >= 0) {
            bare.SetIndex(index);
        }
        return bare;
    }
    Entry& entry = *Find(name);
    engine::Node& root = ScreenBuilder::Build(entry.file, parent, index);
    look_->Dress(root);
    entry.built.Add(root);
    return root;
}

bool Screens::Dress(std::string_view name, engine::Node& node) {
    if (!Read(name)) {
        return false;
    }
    Entry& entry = *Find(name);
    ScreenBuilder::Dress(entry.file, node);
    look_->Dress(node);
    entry.built.Add(node);
    return true;
}

bool Screens::Bind(engine::Node& root, const ScreenBindings& table) {
    const Entry* entry = Find(root.Name());
    if (!entry) {
        return false;  // its file could not be read, which Error() says already
    }
    std::string error = ScreenBuilder::Bind(entry->file, root, table);
    if (!error.empty()) {
        Fail(std::move(error));
        return false;
    }
    return true;
}

std::string Screens::Path(std::string_view name, std::string_view relative) {
    const ScreenFile* file = Declaring(name, relative);
    return file ? Under(file->parent, file->name, relative) : std::string();
}

std::string Screens::CopyPath(std::string_view name, std::string_view copy,
                              std::string_view relative) {
    if (copy.empty() || copy.find('/') != std::string_view::npos) {
        return {};
    }
    const ScreenFile* file = Declaring(name, relative);
    return file ? Under(file->parent, copy, relative) : std::string();
}

const ScreenFile* Screens::Declaring(std::string_view name, std::string_view relative) {
    if (!Read(name)) {
        return nullptr;
    }
    const ScreenFile& file = Find(name)->file;
    return file.Declares(relative) ? &file : nullptr;
}

// Parent "/Popups", root "Rating" and relative "Window/Rate" give "/Popups/Rating/Window/Rate".
// The parent "/" is turned into nothing first, or the path would start with two slashes. An empty
// relative path names the root itself.
std::string Screens::Under(std::string_view parent, std::string_view root,
                           std::string_view relative) {
    std::string path = parent == "/" ? "" : std::string(parent);
    path += "/" + std::string(root);
    if (!relative.empty()) {
        path += "/" + std::string(relative);
    }
    return path;
}

void Screens::Watch(double seconds) {
    sinceLook_ += seconds;
    if (sinceLook_ >= kPollSeconds) {
        sinceLook_ = 0.0;
        Poll();
    }
}

void Screens::Poll() {
    for (auto& [name, entry] : entries_) {
        Look(entry);
    }
}

// The stamp is the cheap first test and the text the real one, so a file saved again unchanged is
// dropped after the comparison. The stamp is stored before the file is read: an unreadable file is
// warned about once per change and not at each poll, and a write during the read shows as a new
// stamp next time.
void Screens::Look(Entry& entry) {
    const Stamp stamp = StampOf(entry.file.file);
    if (stamp.changed == entry.changed && stamp.bytes == entry.bytes) {
        return;
    }
    entry.changed = stamp.changed;
    entry.bytes = stamp.bytes;
    engine::Result<std::string> text =
        engine::JsonReader::ReadFile(entry.file.file, ScreenFile::kMaxBytes);
    if (text && *text.value == entry.text) {
        return;
    }
    auto& log = engine::Log::Current();
    const std::string where = "screens/" + entry.file.file.filename().string();
    if (!text) {
        log.Warning(fmt::format("{}: {}; the screen stays as it is", where, text.error));
        return;
    }
    entry.text = *text.value;
    Relayout(entry);
}

// What can be refused is tried on `fresh`, so a faulty text leaves the entry's tree and the live
// nodes untouched. The text comes from the entry, not from the disk, so the same steps serve a
// screen whose own file did not change but whose templates did.
void Screens::Relayout(Entry& entry, int depth) {
    auto& log = engine::Log::Current();
    const std::string where = "screens/" + entry.file.file.filename().string();
    engine::Result<ScreenFile> read = ScreenFile::Parse(entry.text, entry.file.file);
    if (!read) {
        log.Warning(read.error + "; the screen stays as it is");
        return;
    }
    ScreenFile& fresh = *read.value;
    std::vector<std::string> uses;
    if (std::string error = Expand(fresh, uses); !error.empty()) {
        log.Warning(error + "; the screen stays as it is");
        return;
    }
    // Restyle needs a live tree of the same structure, and the live nodes were made and bound by
    // the old one.
    if (!SameStructure(fresh, entry.file)) {
        log.Warning(where + ": its nodes or bindings changed; restart the game to see them");
        return;
    }
    // Stored before the users are relaid, since their Expand copies templates out of this entry.
    entry.file = std::move(fresh);
    entry.uses = std::move(uses);
    for (engine::Node* root : entry.built.Live()) {
        ScreenBuilder::Restyle(entry.file, *root);
        look_->Dress(*root);
    }
    log.Info(where + ": new layout applied");
    if (depth >= kMaxRelayoutDepth) {
        return;
    }
    // If A uses B and B uses C, a change in C relays B at depth 1 and A at depth 2. A has only B
    // in its `uses`, hence the recursion.
    for (auto& [name, other] : entries_) {
        const std::vector<std::string>& used = other.uses;
        if (std::find(used.begin(), used.end(), entry.file.name) != used.end()) {
            Relayout(other, depth + 1);
        }
    }
}

// Assigns into the object `look_` points to and keeps the pointer, because templates handed out
// earlier hold the same one. Only `built` is dressed again here.
void Screens::SetLook(LookArt look, engine::Node& built) {
    *look_ = std::move(look);
    look_->Dress(built);
}

void Screens::LogFault() const {
    if (!error_.empty()) {
        engine::Log::Current().Error(error_);
    }
}

Screens::Entry* Screens::Find(std::string_view name) {
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

// Later faults often follow from the first: when "B/Row" is used and B cannot be read, the message
// that no file declares "B/Row" comes second and is dropped, so the cause remains.
void Screens::Fail(std::string error) {
    if (error_.empty()) {
        error_ = std::move(error);
    }
}

}  // namespace app
