#include "shell/SettingPopup.h"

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
        Popup::Open(popup, [this] { Show(false); });
    } else if (popup) {
        popup->Hide();
    }
}

void SettingPopup::MusicChange(bool value) {
    DrawSwitch(value, "music", musicIconImage, musicEnableSprite, musicDisableSprite,
               musicButtonImage, musicStatusLabel);
}

void SettingPopup::SoundChange(bool value) {
    DrawSwitch(value, "sound", soundIconImage, soundEnableSprite, soundDisableSprite,
               soundButtonImage, soundStatusLabel);
}

void SettingPopup::DrawSwitch(bool muted, std::string_view key, engine::Picture* icon,
                              const Sprite& enabled, const Sprite& disabled,
                              engine::Picture* button, engine::Label* status) {
    SetPicture(icon, muted ? disabled : enabled);
    SetPicture(button, muted ? buttonDisableSprite : buttonEnableSprite);
    if (status) {
        status->outlineColor = muted ? disableOutlinecolor : enableOutlineColor;
        status->SetText(Text(key) + ": " + Text(muted ? "off" : "on"));
    }
}

std::string SettingPopup::Text(std::string_view id) const {
    // Without a string table the id itself is the best thing to show.
    return text ? text(id) : std::string(id);
}

}  // namespace shell
