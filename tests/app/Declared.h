#pragma once
// Scene paths of the declared screens, for tests: the path a screen's file declares for a node
// ("Window/Rate" in "Rating" is "/Popups/Rating/Window/Rate"), or a test failure that names
// the screen and the path when its file declares none, so a renamed node fails where it is
// used and not as a missing button later. DeclaredCopy does the same in a copy the game makes of
// a screen ("Start" in "Floor1" of "KitchenFloor").

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "app/ScreenFile.h"
#include "app/Screens.h"
#include "engine/Paths.h"

inline std::string Declared(std::string_view screen, std::string_view relative = {}) {
    std::string path = app::Screens::Shipped().Path(screen, relative);
    if (path.empty()) {
        ADD_FAILURE() << "screens/" << screen << ".json declares no \"" << relative << "\"";
    }
    return path;
}

inline std::string DeclaredCopy(std::string_view screen, std::string_view copy,
                                std::string_view relative = {}) {
    std::string path = app::Screens::Shipped().CopyPath(screen, copy, relative);
    if (path.empty()) {
        ADD_FAILURE() << "screens/" << screen << ".json declares no \"" << relative
                      << "\" for its copy \"" << copy << "\"";
    }
    return path;
}

// A shipped screen's file as read (its templates not laid in), to hold what is built against
// what the file declares; a test failure and an empty file when it cannot be read.
inline app::ScreenFile DeclaredFile(std::string_view screen) {
    const auto file =
        engine::Paths::FromEnvironment().ContentDir() / "screens" / (std::string(screen) + ".json");
    engine::Result<app::ScreenFile> read = app::ScreenFile::Read(file);
    if (!read) {
        ADD_FAILURE() << read.error;
        return {};
    }
    return std::move(*read.value);
}
