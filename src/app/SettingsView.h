#pragma once
// The settings window of screens/Settings.json wired to its popup: the music and sound
// switches, each with its volume steps, the language and number notation choices, and the
// save rows (when the game last saved, copy, paste and undo the paste), and the buttons that
// open the about panel and share the game.

#include <functional>
#include <string>

#include "app/SaveTransferView.h"
#include "app/Screens.h"
#include "engine/Node.h"

namespace shell {
class PlayerSettings;
class SettingPopup;
class SoundManager;
}  // namespace shell
namespace state {
class DataManager;
}

namespace app {

class SettingsView {
public:
    struct Hooks {
        SaveTransferView::Hooks save;  // its `text` reads the string table for the popup too
        std::function<void(const std::string&)> switchLanguage;
        std::function<void()> textsChanged;  // the notation changed: every amount again
        std::function<void()> openAbout;     // the about panel, which may be built later
    };

    // Layer "Settings" at the end of `popups`; the sound manager shows its state there.
    // `sound`, `data` and `settings` must outlive the layer. The string table must be
    // readable: the share texts are set now.
    static shell::SettingPopup& Build(Screens& screens, engine::Node& popups,
                                      shell::SoundManager& sound, state::DataManager& data,
                                      shell::PlayerSettings& settings, Hooks hooks);
};

}  // namespace app
