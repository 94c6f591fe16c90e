#include "app/SaveTransferView.h"

#include <utility>

#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TimeText.h"

namespace app {

namespace {

constexpr float kCaptionSize = 16.0f;

}  // namespace

SaveTransferView& SaveTransferView::Build(engine::Node& window, float y, state::DataManager& data,
                                          Hooks hooks) {
    engine::Node& rows = Widgets::Place(window, "Save", {0, y, 0}, {420, 170});
    auto& view = rows.AddComponent<SaveTransferView>();
    view.data_ = &data;
    view.hooks_ = std::move(hooks);
    view.lastSaved_ = &Widgets::Text(rows, "LastSaved", {0, 0, 0}, {400, 28}, 20);
    Widgets::CardButton(rows, "Export", "ui/button_blue", {-96, 52, 0},
                        view.hooks_.text("exportsave"), [&view] { view.Export(); });
    Widgets::CardButton(rows, "Import", "ui/button_blue", {96, 52, 0},
                        view.hooks_.text("importsave"), [&view] { view.Import(); });
    view.undo_ = &Widgets::CardButton(rows, "Undo", "ui/button_yellow", {0, 112, 0},
                                      view.hooks_.text("undoimport"), [&view] { view.Undo(); });
    // These captions run longer than a manager card's: a size smaller keeps them on the button.
    for (engine::Label* caption : rows.GetComponentsInChildren<engine::Label>()) {
        if (caption != view.lastSaved_) {
            caption->fontSize = kCaptionSize;
        }
    }
    view.Refresh();
    return view;
}

void SaveTransferView::Export() {
    const bool copied = hooks_.setClipboard && hooks_.setClipboard(data_->ExportLine());
    hooks_.toast(hooks_.text(copied ? "saveexported" : "saveexportnoclip"));
}

void SaveTransferView::Import() {
    std::optional<std::string> line = hooks_.getClipboard ? hooks_.getClipboard() : std::nullopt;
    if (!line || line->find_first_not_of(" \t\r\n") == std::string::npos) {
        hooks_.toast(hooks_.text("saveimportempty"));
        return;
    }
    Imported(data_->Import(*line));
}

void SaveTransferView::Undo() {
    Imported(data_->UndoImport());
}

void SaveTransferView::Imported(const state::DataManager::ImportReport& report) {
    if (!report.stored) {
        hooks_.toast(hooks_.text(report.messageId));
        return;
    }
    hooks_.restart();
}

void SaveTransferView::Update(double) {
    if (GetNode().IsShownInHierarchy()) {
        Refresh();
    }
}

void SaveTransferView::Refresh() {
    const std::optional<engine::WallTime> saved = data_->LastSaved();
    lastSaved_->SetText(saved ? hooks_.text("lastsaved") + " " + engine::TimeText::Format(*saved)
                              : hooks_.text("notsavedyet"));
    undo_->SetShown(data_->CanUndoImport());
}

}  // namespace app
