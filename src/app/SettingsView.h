#pragma once
// The settings window of screens/Settings.json wired to its popup: the music and sound
// switches, each with its volume steps, and the save rows (when the game last saved, copy,
// paste and undo the paste). The about and share buttons come with the about panel.

#include "app/SaveTransferView.h"
#include "app/Screens.h"
#include "engine/Node.h"

namespace shell {
class SettingPopup;
class SoundManager;
}  // namespace shell
namespace state {
class DataManager;
}

namespace app {

class SettingsView {
public:
    // Layer "Settings" at the end of `popups`; the sound manager shows its state there.
    // `text` reads the string table. `data` and `sound` must outlive the layer.
    static shell::SettingPopup& Build(Screens& screens, engine::Node& popups,
                                      shell::SoundManager& sound, state::DataManager& data,
                                      SaveTransferView::Hooks saveHooks);
};

}  // namespace app
