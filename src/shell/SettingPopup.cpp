/*
 * Draws the settings window and passes on the language and notation picks. The switches and volume
 * bars only mirror values handed in by the caller. Mute states are remembered so that SetAvailable
 * and RedrawTexts can draw the switches again. Picks are stored first, then drawn, and the
 * caller's hook runs last.
 */
#include "shell/SettingPopup.h"

#include <string>

#include "economy/GameUtilities.h"
#include "engine/RunContext.h"
#include "shell/PlayerSettings.h"
#include "shell/Popup.h"

namespace shell {

namespace {
void SetPicture(engine::Picture* picture, const SettingPopup::Sprite& sprite) {
    if (picture) {
        picture->SetSprite(sprite.name, sprite.size);
    }
}
}  // namespace

void SettingPopup::Show(bool value) {
    if (value) {
        // The back key comes back through Show(false), the same way out as an ordinary close.
        Popup::Open(popup, [this] { Show(false); });
    } else if (popup) {
        popup->Hide();
    }
}

void SettingPopup::MusicChange(bool value) {
    // True means muted, so the switch is drawn off for true.
    musicMuted_ = value;
    DrawSwitch(value, "music", musicIconImage, musicEnableSprite, musicDisableSprite,
               musicButtonImage, musicStatusLabel);
}

void SettingPopup::SoundChange(bool value) {
    soundMuted_ = value;
    DrawSwitch(value, "sound", soundIconImage, soundEnableSprite, soundDisableSprite,
               soundButtonImage, soundStatusLabel);
}

void SettingPopup::MusicVolumeChange(int percent) {
    DrawVolume(percent, musicVolumeLabel, musicVolumeFill);
}

void SettingPopup::SoundVolumeChange(int percent) {
    DrawVolume(percent, soundVolumeLabel, soundVolumeFill);
}

void SettingPopup::SetAvailable(bool available) {
    // The mute choices stay untouched; redrawing both switches is enough to show the new state,
    // and they return as chosen once a device is available.
    available_ = available;
    MusicChange(musicMuted_);
    SoundChange(soundMuted_);
}

void SettingPopup::ChooseNotation(economy::AmountNotation::Style style) {
    if (!playerSettings) {
        return;
    }
    // Must come before DrawChoices, which reads the chosen style back from playerSettings.
    playerSettings->SetNotation(style);
    DrawChoices();
    if (textsChanged) {
        textsChanged();
    }
}

void SettingPopup::ChooseLanguage(const std::string& code) {
    // Picking the current language again neither stores nor switches anything.
    if (code == language) {
        return;
    }
    language = code;
    // Without settings the language still switches, it is just not stored; a notation pick does
    // nothing in that case.
    if (playerSettings) {
        playerSettings->SetLanguage(code);
    }
    DrawChoices();
    if (switchLanguage) {
        switchLanguage(code);
    }
}

void SettingPopup::DrawChoices() {
    // Any code other than "zh", the empty one included, marks the first face as chosen.
    SetPicture(languageFaces[0], language == "zh" ? choiceSprite : chosenSprite);
    SetPicture(languageFaces[1], language == "zh" ? chosenSprite : choiceSprite);
    using Style = economy::AmountNotation::Style;
    // Large enough that the three notations differ: 12.3M, 1.23e7, 12.3e6.
    constexpr double kSample = 12345678.0;
    const Style chosen = playerSettings ? playerSettings->Notation() : Style::Letters;
    for (std::size_t i = 0; i < kNotations; ++i) {
        // The index is the enumerator's value, so the samples and faces must be wired in the order
        // of Style.
        const auto style = static_cast<Style>(i);
        if (notationSamples[i]) {
            // Convert takes no style, so `sample` has to be alive while it runs. It ends with this
            // block, before the next style's turn.
            const engine::RunContext sample{style};
            notationSamples[i]->SetText(economy::GameUtilities::Currencies::Convert(kSample));
        }
        SetPicture(notationFaces[i], style == chosen ? chosenSprite : choiceSprite);
    }
}

void SettingPopup::RedrawTexts() {
    // Passing the remembered states back in rebuilds the status texts without changing them. The
    // volumes show only numbers and need no redraw.
    MusicChange(musicMuted_);
    SoundChange(soundMuted_);
    DrawChoices();
}

void SettingPopup::DrawVolume(int percent, engine::Label* label, engine::Picture* fill) {
    if (label) {
        label->SetText(std::to_string(percent) + "%");
    }
    if (fill) {
        // The label takes percent and the fill a share: 45 gives "45%" and 0.45.
        fill->SetFillAmount(static_cast<float>(percent) / 100.0f);
    }
}

void SettingPopup::DrawSwitch(bool muted, std::string_view key, engine::Picture* icon,
                              const Sprite& enabled, const Sprite& disabled,
                              engine::Picture* button, engine::Label* status) {
    // Without a device nothing is heard, whatever the switch says: it is drawn off.
    const bool silent = muted || !available_;
    SetPicture(icon, silent ? disabled : enabled);
    // The button follows the player's choice alone, while icon and outline follow what is heard.
    // Unmuted without a device gives the disabled icon, the enabled button and the "unavailable"
    // text.
    SetPicture(button, muted ? buttonDisableSprite : buttonEnableSprite);
    if (status) {
        status->outlineColor = silent ? disableOutlinecolor : enableOutlineColor;
        // A missing device takes precedence over the mute state.
        const char* state = !available_ ? "unavailable" : muted ? "off" : "on";
        status->SetText(Text(key) + ": " + Text(state));
    }
}

std::string SettingPopup::Text(std::string_view id) const {
    // Without a string table the id itself is the best thing to show.
    return text ? text(id) : std::string(id);
}

}  // namespace shell
