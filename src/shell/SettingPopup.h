#pragma once
// The settings screen: two switches, music and sound effects, each drawn as an icon, a button
// face, and a status line ("Music: off") whose outline colour follows the switch, and under
// each its volume as a bar and a percentage. Where no sound device plays, the status lines say
// so instead. The buttons call SoundManager, which owns the switches and the volumes and asks
// this screen to redraw them. Below them the player picks how amounts are written; this
// screen keeps that choice in the player's settings and has every shown text written again;
// the language is chosen the same way.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "economy/AmountNotation.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/TextRedraw.h"
#include "engine/Vec2.h"

namespace shell {

class PlayerSettings;

class SettingPopup : public engine::Component, public engine::TextRedraw {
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

    // The notation buttons: keeps the choice, draws it and has every shown text written
    // again, so the amounts on screen change at once.
    void ChooseNotation(economy::AmountNotation::Style style);
    // The language buttons, "en" or "zh": keeps the choice and has the scene switch the
    // string table and write every text again. The language shown now does nothing.
    void ChooseLanguage(const std::string& code);
    // Each notation button shows a sample amount in its notation; the chosen notation and
    // language stand out.
    void DrawChoices();
    void RedrawTexts() override;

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

    // By AmountNotation::Style: Letters, Scientific, Engineering.
    static constexpr std::size_t kNotations = 3;
    std::array<engine::Picture*, kNotations> notationFaces{};
    std::array<engine::Label*, kNotations> notationSamples{};
    // The language buttons: English, Chinese.
    std::array<engine::Picture*, 2> languageFaces{};
    // "en" or "zh", the language of the texts right now.
    std::string language;
    // Switches the texts to the language given, every shown one included.
    std::function<void(const std::string&)> switchLanguage;
    // The face of the chosen button and of the others.
    Sprite chosenSprite;
    Sprite choiceSprite;

    PlayerSettings* playerSettings = nullptr;
    // Writes every shown text again; the scene broadcasts to its components.
    std::function<void()> textsChanged;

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
