/*
 * Connects the export, import and undo buttons to the data manager and keeps the last-saved line
 * current. Bind must come first, since it stores the data pointer and the hooks that the other
 * methods use. Import and undo both end in Imported, which shows the report's message or restarts
 * the game.
 */
#include "app/SaveTransferView.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/TimeText.h"

namespace app {

void SaveTransferView::Bind(ScreenBindings& table, state::DataManager& data, Hooks hooks) {
    data_ = &data;
    hooks_ = std::move(hooks);
    table.Field("lastSaved", lastSaved_)
        .Field("undo", undo_)
        .Action("export", [this] { Export(); })
        .Action("import", [this] { Import(); })
        .Action("undoImport", [this] { Undo(); })
        .Then([this] { Refresh(); });
}

void SaveTransferView::Export() {
    // Without a clipboard function the save line is not even made, and the player sees the same
    // text as for a failed copy.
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
    // Comes last on this path, so nothing here touches the view after the restart.
    hooks_.restart();
}

void SaveTransferView::Update(double) {
    if (GetNode().IsShownInHierarchy()) {
        Refresh();
    }
}

void SaveTransferView::RedrawTexts() {
    // Before Bind these pointers are null, and Refresh would follow them.
    if (data_ && lastSaved_ && undo_) {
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
