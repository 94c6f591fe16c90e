#pragma once
// The settings' save rows: when the game last saved, a button that copies the save as one line
// to the clipboard, one that pastes a line back in place of the save, and one that undoes the
// last paste. A pasted save plays from a fresh start of the game, which the scene is asked for.

#include <functional>
#include <optional>
#include <string>

#include "app/ScreenBindings.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/TextRedraw.h"
#include "state/DataManager.h"

namespace app {

class SaveTransferView : public engine::Component, public engine::TextRedraw {
public:
    struct Hooks {
        std::function<std::string(std::string_view)> text;  // the string table
        std::function<void(std::string)> toast;
        std::function<bool(std::string)> setClipboard;  // empty: no clipboard here
        std::function<std::optional<std::string>()> getClipboard;
        std::function<void()> restart;  // starts the game again on the stored save
    };

    // Adds the rows' fields and actions to `table`, the rows' own; once they are bound the rows
    // show what they say.
    void Bind(ScreenBindings& table, state::DataManager& data, Hooks hooks);

    void Export();
    void Import();
    void Undo();

    // Keeps the last-saved line and the undo button current while the settings are open.
    void Update(double dt) override;
    // The last-saved line in the language chosen now.
    void RedrawTexts() override;

private:
    void Imported(const state::DataManager::ImportReport& report);
    void Refresh();

    state::DataManager* data_ = nullptr;
    Hooks hooks_;
    engine::Label* lastSaved_ = nullptr;
    engine::Node* undo_ = nullptr;
};

}  // namespace app
