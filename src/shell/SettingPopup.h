#pragma once
// The settings screen: two switches, music and sound effects, each drawn as an icon, a button
// face, and a status line ("Music: off") whose outline colour follows the switch, and under
// each its volume as a bar and a percentage. Where no sound device plays, the status lines say
// so instead. The buttons call SoundManager, which owns the switches and the volumes and asks
// this screen to redraw them.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Vec2.h"

namespace shell {

class SettingPopup : public engine::Component {
public:
    // A picture the switches can show, as the art folder names it.
    struct Sprite {
        std::string name;
        engine::Vec2 size;
    };
    // Localized text by id; the scene passes the string table's lookup.
    using TextLookup = std::function<std::string(std::string_view)>;

    SettingPopup() = default;
    explicit SettingPopup(TextLookup lookup) : text(std::move(lookup)) {}

    // Opens the screen with the "Popup" sound, or closes it.
    void Show(bool value);

    // Redraw one switch for the given muted state.
    void MusicChange(bool value);
    void SoundChange(bool value);
    // Redraw one volume, in percent.
    void MusicVolumeChange(int percent);
    void SoundVolumeChange(int percent);
    // Whether a sound device plays; without one both status lines say sound is unavailable.
    void SetAvailable(bool available);

    TextLookup text;

    engine::Node* popup = nullptr;
    engine::Label* musicStatusLabel = nullptr;
    engine::Label* soundStatusLabel = nullptr;
    engine::Picture* musicIconImage = nullptr;
    engine::Picture* soundIconImage = nullptr;
    engine::Picture* musicButtonImage = nullptr;
    engine::Picture* soundButtonImage = nullptr;
    engine::Label* musicVolumeLabel = nullptr;
    engine::Label* soundVolumeLabel = nullptr;
    // Filled horizontally to the volume.
    engine::Picture* musicVolumeFill = nullptr;
    engine::Picture* soundVolumeFill = nullptr;

    Sprite musicEnableSprite;
    Sprite soundEnableSprite;
    Sprite musicDisableSprite;
    Sprite soundDisableSprite;
    Sprite buttonEnableSprite;
    Sprite buttonDisableSprite;

    engine::Color enableOutlineColor;
    engine::Color disableOutlinecolor;

private:
    void DrawSwitch(bool muted, std::string_view key, engine::Picture* icon, const Sprite& enabled,
                    const Sprite& disabled, engine::Picture* button, engine::Label* status);
    static void DrawVolume(int percent, engine::Label* label, engine::Picture* fill);
    std::string Text(std::string_view id) const;

    bool available_ = true;
    // As last drawn, to draw again when the availability changes.
    bool musicMuted_ = false;
    bool soundMuted_ = false;
};

}  // namespace shell
