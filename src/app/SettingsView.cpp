#include "app/SettingsView.h"

#include <utility>

#include "app/Layout.h"
#include "app/Widgets.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "localization/SettingString.h"
#include "shell/SettingPopup.h"
#include "shell/SoundManager.h"

namespace app {

using engine::Node;

shell::SettingPopup& SettingsView::Build(Screens& screens, Node& popups, shell::SoundManager& sound,
                                         state::DataManager& data,
                                         SaveTransferView::Hooks saveHooks) {
    Node& layer = screens.Build("Settings", popups);
    auto& captions = Widgets::WindowOf(layer).AddComponent<localization::SettingString>();
    auto& popup = layer.AddComponent<shell::SettingPopup>(saveHooks.text);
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

    Node* rows = layer.Find("Window/Save");
    auto& save = (rows ? *rows : layer).AddComponent<SaveTransferView>();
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
        .Action("close", [&popup] { popup.Show(false); });
    save.Bind(table, data, std::move(saveHooks));
    screens.Bind(layer, table);
    return popup;
}

}  // namespace app
