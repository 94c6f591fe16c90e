#pragma once
// Keeps the live save record and moves it to and from the preference store: loaded once at
// start (a first start stores a new save and then reads it back), written when the game goes
// to the background, when it quits and every autosave interval of game time.
//
// A stored text that does not read is never lost and never written over: it is kept aside
// under its own key, the previous generation is restored, else a new save starts. A text that
// reads but holds values the game cannot play is mended (SaveRepair) and played on, and the
// text as it was is kept aside too. When the store itself cannot be read, the game runs on a
// new save in memory and writes nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/PreferenceStore.h"
#include "state/Database.h"
#include "state/Singleton.h"

namespace state {

class DataManager : public Singleton<DataManager> {
public:
    enum class LoadOutcome {
        Loaded,              // the stored save
        NewSave,             // first start
        RestoredPrevious,    // the stored save was damaged; the generation before it is back
        StartedOverDamaged,  // the stored save was damaged and nothing older was sound
        StoreUnreadable,     // nothing could be read; a new save runs in memory, unsaved
    };

    struct LoadReport {
        LoadOutcome outcome = LoadOutcome::Loaded;
        std::string messageId;           // string-table id of the toast to show; empty: say nothing
        std::string problem;             // what was wrong, for the log
        std::string keptAsideKey;        // where the damaged text was kept, when it was
        std::vector<std::string> mends;  // what was mended on load, one line each
        std::string unmendedKey;         // where the text as it was before the mends was kept
    };

    // String-table ids of the toasts that tell the player about a damaged or unread save.
    static constexpr const char* kRestoredMessage = "saverestored";
    static constexpr const char* kStartedOverMessage = "savestartover";
    static constexpr const char* kUnreadableMessage = "saveunread";
    static constexpr const char* kImportedMessage = "saveimported";
    static constexpr const char* kImportUnstoredMessage = "saveimportunstored";

    // What became of a save line the player brought in.
    struct ImportReport {
        bool stored = false;    // the line is the save now; the game must start again on it
        std::string messageId;  // the toast when it was refused
        std::string problem;    // what was wrong, for the log
    };

    // The live record every part of the game reads and changes.
    Database database;

    // Wired by the scene before LoadDatabase.
    const economy::Configuration* configuration = nullptr;
    engine::PreferenceStore* preferences = nullptr;
    const engine::Clock* clock = nullptr;
    // Seconds of game time between autosaves; 0 or less turns autosave off.
    double autosaveInterval = 30.0;
    // Adds to the copy about to be stored what the record does not hold yet but a quit must
    // keep (the food in the workers' hands). Wired by the scene; may be left empty.
    std::function<void(Database& stored)> addInTransit;

    LoadReport LoadDatabase();
    // Stamps the current restaurant with now (in the background: with the moment the game
    // went there) and writes the record, the text it replaces becoming the previous
    // generation in the same transaction. False when nothing was written: no load yet, unread
    // data in the store, a record that would not read back, or a failed write (each with a
    // log line).
    bool SaveDatabase();
    // A change made to the copy about to be stored, with the time the save stamps; false
    // refuses it.
    using StoredChange = std::function<bool(Database& stored, engine::WallTime stamp)>;
    // Saves as SaveDatabase does with `change` made to what is stored (a switch to another
    // restaurant), and then writes no more: the game must start again on what was stored.
    // False, with nothing written and saves going on as before, when the change was refused
    // or the write failed.
    bool SaveForRestart(const StoredChange& change);

    // Raised with true when the last save that was due could not be written (a full disk,
    // say), so the play since the last good save exists only in memory, and with false by the
    // next good save.
    engine::Event<bool> onSavesFailing;

    // The save moments. The time away starts when the game goes to the background, whether it
    // comes back or quits from there, so every save until the return carries that moment.
    // Coming back saves nothing.
    void OnPause();
    void OnResume() { pausedAt_.reset(); }
    // False when the quit save was due and could not be written.
    bool OnQuit() { return SaveDatabase() || !CanSave(); }

    // Counts game time towards the next autosave.
    void Update(double dt) override;

    // Whether SaveDatabase may write at all.
    bool CanSave() const { return loaded_ && writable_; }

    std::string SaveKey() const;
    std::string PreviousKey() const;
    // The save an import replaced, kept until the next import so that one can be undone.
    std::string BeforeImportKey() const;

    // The save as one line for the player to keep (SaveTransfer), stamped now.
    std::string ExportLine() const;
    // Checks the line as a load would and stores it in place of the save, the save it replaces
    // becoming the previous generation and the one kept before the import. Nothing more is
    // written after a stored import: the game plays on the record it loaded until it starts
    // again on the imported one.
    ImportReport Import(std::string_view line);
    // Whether an import can be undone, and undoing it: an import of the save it replaced.
    bool CanUndoImport();
    ImportReport UndoImport();
    // When the save was last written, or the time the loaded save was written; empty before
    // a load or for a save never written.
    std::optional<engine::WallTime> LastSaved() const { return lastSaved_; }

private:
    struct Stored {
        enum class Kind { Absent, Text, NotText, Failed } kind = Kind::Absent;
        std::string text;
        std::optional<int32_t> number;  // what a NotText key holds
    };

    // The live record as it goes into the store.
    Database RecordToStore() const;
    bool Store(const StoredChange& change);
    std::string CurrentText() const;
    Stored Read(const std::string& key);
    LoadReport StartNew(const Database& fresh);
    LoadReport RecoverDamaged(const Stored& damaged, std::string problem, const Database& fresh);
    LoadReport RunUnsaved(const Database& fresh, std::string problem);
    // Runs SaveRepair on the record just read from `text`; the text is kept aside when it
    // needed mending.
    void Mend(const std::string& text, LoadReport& report);
    void NoteLoaded(LoadReport& report);
    // dataName.<kind>.<time>, unused so far.
    std::optional<std::string> FreeAsideKey(const char* kind);
    bool KeepAside(const std::string& asideKey, const Stored& damaged);
    bool Written(bool written);

    // Tells the next load that its save came from an import.
    std::string ImportedNoticeKey() const;

    std::string storedText_;  // the sound text the store holds under SaveKey, if known
    std::optional<engine::WallTime> pausedAt_;  // set while the game is in the background
    std::optional<engine::WallTime> lastSaved_;
    double sinceSave_ = 0.0;
    bool loaded_ = false;
    bool writable_ = false;
    bool failing_ = false;
    bool beforeImportKept_ = false;
};

}  // namespace state
