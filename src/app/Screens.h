#pragma once
// The declared screens of one content folder (content/screens/<Name>.json): reads each file
// once, builds and binds screens through ScreenBuilder, and keeps the first fault so the game
// can refuse to start with it. With watching on, it polls the files and lays a changed file's
// new looks over the screens already built, and over those made with its templates; a changed
// structure only says a restart is due.
// Every picture it makes, and every copy made of its templates, is drawn in the restaurant's
// look (LookArt) once one is set.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BuiltRoots.h"
#include "app/LookArt.h"
#include "app/ScreenBindings.h"
#include "app/ScreenFile.h"
#include "engine/Node.h"
#include "engine/Template.h"

namespace app {

class Screens {
public:
    explicit Screens(std::filesystem::path folder);
    // The screens a builder is given, or the shipped ones when it is given none; a fault of
    // the shipped ones is logged once the builder is done.
    class OrShipped;

    // The screens of the content folder the environment names.
    static Screens Shipped();

    // Reads the screen's file unless it is read already; false, with Error(), when it cannot.
    bool Read(std::string_view name);
    // Reads every file of the folder, in the order of their names; false, with Error(), at the
    // first that cannot be read.
    bool ReadAll();
    // The screen's root under `parent` before `index` (negative: last). A screen whose file
    // cannot be read leaves its fault in Error() and gives a bare node of that name.
    engine::Node& Build(std::string_view name, engine::Node& parent, int index = -1);
    // What the game adds to each copy of a template, and the copy's binding table.
    using Instance = std::function<ScreenBindings(engine::Node& root)>;
    // The template `part` of screen `name` as a recipe the game makes copies of (a list's
    // rows); each copy is bound through `instance`. A file that declares no templates and whose
    // root is a plain node is a template itself, its copies named `part`. One copy is made and
    // bound now: a template that is missing, or whose copy does not bind, leaves its fault in
    // Error() and gives an empty recipe. Copies keep the looks they were made with.
    engine::Template Template(std::string_view name, std::string_view part, Instance instance);
    // Ties a built screen (its root is named after it) to its table; false, with Error(),
    // when the two sides disagree.
    bool Bind(engine::Node& root, const ScreenBindings& table);
    // Makes the screen in a node of its name its owner placed already (ScreenBuilder::Dress):
    // a room of the tower. False, with Error(), when its file cannot be read.
    bool Dress(std::string_view name, engine::Node& node);

    // The look the world is drawn in: `built`, the tree the screens were built in so far, is
    // dressed in it at once, and everything built or copied later as it is made.
    void SetLook(LookArt look, engine::Node& built);
    const LookArt& Look() const { return *look_; }

    // The first fault; empty while there is none.
    const std::string& Error() const { return error_; }
    // Writes the fault to the log, for builds that have no start to refuse.
    void LogFault() const;

    // The scene path of a node the screen declares, "Window/Rate" in "Rating" giving
    // "/Popups/Rating/Window/Rate"; empty when the file declares no such node.
    std::string Path(std::string_view name, std::string_view relative = {});
    // The scene path of a node in the copy `copy` the game makes of screen `name` (a kitchen
    // floor per floor bought): "Start" in "Floor1" of "KitchenFloor" giving
    // "/World/Stack/Tower/Kitchens/Floor1/Start"; empty when the file declares no such node or
    // `copy` is no name.
    std::string CopyPath(std::string_view name, std::string_view copy,
                         std::string_view relative = {});

    // Looks at every file read once its time has come (`seconds` since the last look add up
    // to `kPollSeconds`); what changed is laid over the built screens or logged.
    void Watch(double seconds);
    // Looks now.
    void Poll();
    static constexpr double kPollSeconds = 1.0;

private:
    struct Entry {
        ScreenFile file;
        std::string text;  // as last looked at
        std::filesystem::file_time_type changed;
        std::uintmax_t bytes = 0;
        BuiltRoots built;               // the screens made from it that still exist
        std::vector<std::string> uses;  // the other files whose templates it is made with
    };

    Entry* Find(std::string_view name);
    // The screen's file when it declares `relative`, else null.
    const ScreenFile* Declaring(std::string_view name, std::string_view relative);
    // "parent/root/relative", the scene's root "/" adding no slash of its own.
    static std::string Under(std::string_view parent, std::string_view root,
                             std::string_view relative);
    // Replaces the file's `use` nodes by their templates, noting the other files they come
    // from in `uses`; the fault, or empty.
    std::string Expand(ScreenFile& file, std::vector<std::string>& uses);
    void Fail(std::string error);
    void Look(Entry& entry);
    // Lays the entry's text over what is built from it, then over the screens that use its
    // templates (`depth` keeps files that use each other from going round).
    void Relayout(Entry& entry, int depth = 0);
    static constexpr int kMaxRelayoutDepth = 4;

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::string error_;
    double sinceLook_ = 0.0;
    // Shared with the templates' recipes, which make copies for as long as the game runs.
    std::shared_ptr<LookArt> look_ = std::make_shared<LookArt>();
};

class Screens::OrShipped {
public:
    explicit OrShipped(Screens* given) : screens_(given ? given : &shipped_.emplace(Shipped())) {}
    ~OrShipped() {
        if (shipped_) {
            shipped_->LogFault();
        }
    }
    OrShipped(const OrShipped&) = delete;
    OrShipped& operator=(const OrShipped&) = delete;
    Screens& operator*() const { return *screens_; }

private:
    std::optional<Screens> shipped_;
    Screens* screens_;
};

}  // namespace app
