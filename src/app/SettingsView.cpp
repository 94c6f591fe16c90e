/*
 * Builds the settings layer, adds a popup component to it, and ties both to the screen file
 * through one binding table. The table fills the popup's labels and pictures, while the buttons
 * call the popup or the sound manager. Sprites, language and most callbacks are set before the
 * table is bound, so code run by the binding finds them ready. The callbacks keep references to
 * the popup, sound manager and game data, which therefore have to outlive the layer.
 */
#include "app/SettingsView.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "app/AboutView.h"
#include "app/Layout.h"
#include "app/Widgets.h"
#include "economy/AmountNotation.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "localization/SettingString.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"

namespace app {

using engine::Node;
using Style = economy::AmountNotation::Style;

namespace {

// Takes the bound nodes' pictures, or labels, into `into` in the file's order.
template <std::size_t N>
std::function<void(Node&)> Faces(std::array<engine::Picture*, N>& into) {
    // The count lives in the returned function, so each call moves on by one: with three slots,
    // three nodes fill 0, 1 and 2, and a fourth is ignored. `into` is held by reference and must
    // outlive the function.
    return [&into, next = std::size_t{0}](Node& node) mutable {
        if (next < N) {
            into[next++] = node.GetComponent<engine::Picture>();
        }
    };
}

template <std::size_t N>
std::function<void(Node&)> Labels(std::array<engine::Label*, N>& into) {
    return [&into, next = std::size_t{0}](Node& node) mutable {
        if (next < N) {
            into[next++] = node.GetComponent<engine::Label>();
        }
    };
}

}  // namespace

shell::SettingPopup& SettingsView::Build(Screens& screens, Node& popups, shell::SoundManager& sound,
                                         state::DataManager& data, shell::PlayerSettings& settings,
                                         Hooks hooks) {
    Node& layer = screens.Build("Settings", popups);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::SettingString>();
    // Reads `hooks.save.text` before `hooks.save` is moved into the save rows' callback further
    // down; the order of the two must stay.
    auto& popup = layer.AddComponent<shell::SettingPopup>(hooks.save.text);
    popup.popup = &layer;
    popup.musicEnableSprite = {"icons/music_on", {56, 56}};
    popup.musicDisableSprite = {"icons/music_off", {56, 56}};
    popup.soundEnableSprite = {"icons/sound_on", {56, 56}};
    popup.soundDisableSprite = {"icons/sound_off", {56, 56}};
    popup.buttonEnableSprite = {"ui/switch_on", Layout::kSwitch};
    popup.buttonDisableSprite = {"ui/switch_off", Layout::kSwitch};
    popup.enableOutlineColor = {0.357f, 0.667f, 0.290f, 1.0f};
    popup.disableOutlinecolor = {0.910f, 0.333f, 0.239f, 1.0f};
    sound.setting = &popup;
    popup.language = std::string(Nolt::NOLTLocalization::languageCode());
    popup.switchLanguage = std::move(hooks.switchLanguage);
    popup.playerSettings = &settings;
    popup.textsChanged = std::move(hooks.textsChanged);

    // Fields are handed over by reference and get their nodes at `Bind`. MusicSwitch and
    // SoundSwitch are named twice, once for the picture showing the state and once for the click.
    ScreenBindings table;
    table.Field("title", captions.m_title)
        .Field("MusicIcon", popup.musicIconImage)
        .Field("MusicStatus", popup.musicStatusLabel)
        .Field("MusicSwitch", popup.musicButtonImage)
        .Field("MusicPercent", popup.musicVolumeLabel)
        .Field("MusicFill", popup.musicVolumeFill)
        .Action("MusicSwitch", [&sound] { sound.MusicChange(); })
        .Action("MusicDown", [&sound] { sound.MusicVolumeStep(-1); })
        .Action("MusicUp", [&sound] { sound.MusicVolumeStep(1); })
        .Field("SoundIcon", popup.soundIconImage)
        .Field("SoundStatus", popup.soundStatusLabel)
        .Field("SoundSwitch", popup.soundButtonImage)
        .Field("SoundPercent", popup.soundVolumeLabel)
        .Field("SoundFill", popup.soundVolumeFill)
        .Action("SoundSwitch", [&sound] { sound.SoundChange(); })
        .Action("SoundDown", [&sound] { sound.SoundVolumeStep(-1); })
        .Action("SoundUp", [&sound] { sound.SoundVolumeStep(1); })
        .Action("close", [&popup] { popup.Show(false); })
        // A choice per language, each named in its own language.
        .Field("languageTitle", captions.m_language)
        .Nodes("language", Faces(popup.languageFaces))
        .Action("en", [&popup] { popup.ChooseLanguage("en"); })
        .Action("zh", [&popup] { popup.ChooseLanguage("zh"); })
        // A choice per notation, each showing a sample amount written in it.
        .Field("numbersTitle", captions.m_numbers)
        .Nodes("notation", Faces(popup.notationFaces))
        .Nodes("sample", Labels(popup.notationSamples))
        .Action("letters", [&popup] { popup.ChooseNotation(Style::Letters); })
        .Action("scientific", [&popup] { popup.ChooseNotation(Style::Scientific); })
        .Action("engineering", [&popup] { popup.ChooseNotation(Style::Engineering); })
        .Action("about",
                [openAbout = std::move(hooks.openAbout)] {
                    // The hook may be empty, and calling an empty std::function throws.
                    if (openAbout) {
                        openAbout();
                    }
                })
        .Nodes("share", &AboutView::ShareGame)
        .Then([&popup] {
            // Needs the first notation button's picture, which `Faces` has to have stored by now,
            // so this cannot run while the table is still being written. Both sprites take that
            // one size.
            const engine::Vec2 size = popup.notationFaces[0]->NaturalSize();
            popup.chosenSprite = {"ui/button_green", size};
            popup.choiceSprite = {"ui/button_blue", size};
            popup.DrawChoices();
        });
    // The save rows are a part of their own, with their own fields and actions.
    table.Inner("save", [&data, saveHooks = std::move(hooks.save)](Node& rows) {
        // The inner table is returned by value, while the component behind it stays on the rows'
        // node.
        ScreenBindings part;
        rows.AddComponent<SaveTransferView>().Bind(part, data, saveHooks);
        return part;
    });
    // On a mismatch the fault stays in `screens.Error()` and the popup is returned all the same.
    screens.Bind(layer, table);
    return popup;
}

}  // namespace app
