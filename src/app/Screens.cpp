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

Stamp StampOf(const std::filesystem::path& file) {
    std::error_code ignored;
    return {std::filesystem::last_write_time(file, ignored),
            std::filesystem::file_size(file, ignored)};
}

}  // namespace

Screens::Screens(std::filesystem::path folder) : folder_(std::move(folder)) {}

Screens Screens::Shipped() {
    return Screens(engine::Paths::FromEnvironment().ContentDir() / "screens");
}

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
    const Stamp stamp = StampOf(file);
    entries_.emplace(
        std::string(name),
        Entry{std::move(*read.value), std::move(*text.value), stamp.changed, stamp.bytes, {}});
    return true;
}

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
    entry.built.push_back(&root);
    return root;
}

bool Screens::Dress(std::string_view name, engine::Node& node) {
    if (!Read(name)) {
        return false;
    }
    Entry& entry = *Find(name);
    ScreenBuilder::Dress(entry.file, node);
    if (std::find(entry.built.begin(), entry.built.end(), &node) == entry.built.end()) {
        entry.built.push_back(&node);
    }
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

engine::Template Screens::Template(std::string_view name, std::string copyName, CopyBindings bind) {
    if (!Read(name)) {
        return {};
    }
    auto file = std::make_shared<const ScreenFile>(Find(name)->file);
    if (file->root.kind != ScreenFile::Kind::Node) {
        Fail(fmt::format("screens/{}.json: root.kind: a template's root is a \"node\"", name));
        return {};
    }
    engine::Node trial(copyName);
    ScreenBuilder::Dress(*file, trial);
    if (std::string error = ScreenBuilder::Bind(*file, trial, bind(trial)); !error.empty()) {
        Fail(std::move(error));
        return {};
    }
    return engine::Template(
        std::move(copyName), [file, bind = std::move(bind)](engine::Node& copy) {
            ScreenBuilder::Dress(*file, copy);
            const std::string error = ScreenBuilder::Bind(*file, copy, bind(copy));
            if (!error.empty()) {
                engine::Log::Current().Error(error);
            }
        });
}

std::string Screens::Path(std::string_view name, std::string_view relative) {
    if (!Read(name)) {
        return {};
    }
    const ScreenFile& file = Find(name)->file;
    if (!file.Declares(relative)) {
        return {};
    }
    std::string path = file.parent == "/" ? "" : file.parent;
    path += "/" + file.name;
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
    engine::Result<ScreenFile> read = ScreenFile::Parse(entry.text, entry.file.file);
    if (!read) {
        log.Warning(read.error + "; the screen stays as it is");
        return;
    }
    if (!ScreenFile::SameStructure(read.value->root, entry.file.root) ||
        read.value->parent != entry.file.parent) {
        log.Warning(where + ": its nodes or bindings changed; restart the game to see them");
        return;
    }
    entry.file = std::move(*read.value);
    for (engine::Node* root : entry.built) {
        ScreenBuilder::Restyle(entry.file, *root);
    }
    log.Info(where + ": new layout applied");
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

void Screens::Fail(std::string error) {
    if (error_.empty()) {
        error_ = std::move(error);
    }
}

}  // namespace app
