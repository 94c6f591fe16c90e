/*
 * Moves the save between memory and the preference store, and decides at load whether this run may
 * write at all. LoadDatabase reads the save key and goes on to the save as read, a new save, a
 * recovery or an unsaved run, which settle the live record and the writable flag. Plain saves,
 * autosaves and saves for a restart meet in Store, which stamps, copies, checks and writes. The
 * text known to lie under the save key stays in memory, because the next save moves it to the
 * previous key. A stored import or a save for restart clears the flag, so nothing is written after
 * it until another load.
 */
#include "state/DataManager.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/TimeText.h"
#include "state/DatabaseJson.h"
#include "state/SaveRepair.h"
#include "state/SaveTransfer.h"

namespace state {

namespace {

// The record that reads back from a text this program wrote itself, or the record as it is
// should that ever fail.
Database ParsedCopy(const std::string& text, const Database& record) {
    DatabaseJson::ReadResult read = DatabaseJson::FromText(text, record);
    return read.value ? std::move(*read.value) : record;
}

}  // namespace

std::string DataManager::SaveKey() const {
    return configuration ? configuration->general.dataName : std::string();
}

std::string DataManager::PreviousKey() const {
    return SaveKey() + ".previous";
}

std::string DataManager::BeforeImportKey() const {
    return SaveKey() + ".beforeimport";
}

std::string DataManager::ImportedNoticeKey() const {
    return SaveKey() + ".imported";
}

// The record as a save written now would hold it.
std::string DataManager::CurrentText() const {
    // Stamps a copy, so an export leaves the live record and its last stamp alone. Store differs:
    // it stamps the live record first and copies it afterwards.
    Database stamped = RecordToStore();
    const auto target = static_cast<std::size_t>(stamped.targetRestaurant);
    if (clock && stamped.targetRestaurant >= 0 && target < stamped.restaurant.size()) {
        stamped.restaurant[target].dateTime = engine::TimeText::Format(clock->Now());
    }
    return DatabaseJson::ToText(stamped);
}

std::string DataManager::ExportLine() const {
    return SaveTransfer::Export(CurrentText());
}

DataManager::ImportReport DataManager::Import(std::string_view line) {
    // CanSave also guards the pointer: the writable flag is set only on paths where a preference
    // store was found, so preferences needs no test of its own here.
    if (!CanSave() || !configuration || !clock) {
        return {false, kImportUnstoredMessage, "the save cannot be written now"};
    }
    // The new database is not stored; it supplies the defaults for fields that an older line
    // lacks.
    SaveTransfer::Imported imported =
        SaveTransfer::Import(line, *configuration, NewDatabase(*configuration, clock->Now()));
    if (!imported.read.value) {
        engine::Log::Current().Warning("DataManager: import refused: " + imported.read.error);
        return {false, imported.messageId, imported.read.error};
    }
    for (const std::string& mend : imported.mends) {
        engine::Log::Current().Warning("DataManager: mended on import: " + mend);
    }
    // Written out again from the record that was read, so the stored text has this writer's form
    // whatever the line looked like, and the mends are already in it.
    const std::string text = DatabaseJson::ToText(*imported.read.value);
    // The game as played up to now, not the last text written, is what an undo brings back.
    const std::string current = CurrentText();
    // Both copies of the current game come before the save key is touched, and the first failing
    // write ends the sequence. The notice is set along with the save, so the next load announces
    // an import only if one was stored.
    const bool stored = preferences->Transaction([&] {
        if (!preferences->SetText(PreviousKey(), current) ||
            !preferences->SetText(BeforeImportKey(), current)) {
            return false;
        }
        return preferences->SetText(SaveKey(), text) && preferences->SetInt(ImportedNoticeKey(), 1);
    });
    if (!stored) {
        engine::Log::Current().Error("DataManager: the imported save could not be stored");
        return {false, kImportUnstoredMessage, "the store refused the write"};
    }
    engine::Log::Current().Info("DataManager: a save was imported; it plays from the next start");
    storedText_ = text;
    // The live record is still the old game. Without this, the next autosave or the quit save
    // would write it over the import.
    writable_ = false;
    return {true, {}, {}};
}

bool DataManager::CanUndoImport() {
    // The flag is filled in at load, not by Import. Right after an import the answer is false, as
    // saving is off; it can become true once the game has loaded the imported save.
    return CanSave() && beforeImportKept_;
}

DataManager::ImportReport DataManager::UndoImport() {
    const Stored before = CanSave() ? Read(BeforeImportKey()) : Stored{};
    if (before.kind != Stored::Kind::Text) {
        return {false, kImportUnstoredMessage, "there is no import to undo"};
    }
    // Going through Import gives the old text the same checks as a line from outside. It also puts
    // the current game under the before-import key, so an undo can itself be undone after the next
    // load.
    return Import(SaveTransfer::Export(before.text));
}

DataManager::LoadReport DataManager::LoadDatabase() {
    // Set even when the load goes wrong: from here on the writable flag alone decides about
    // saving. It starts false, so a path that returns early cannot write over the store.
    loaded_ = true;
    writable_ = false;
    storedText_.clear();
    lastSaved_.reset();
    beforeImportKept_ = false;
    sinceSave_ = 0.0;
    if (!configuration || !clock) {
        engine::Log::Current().Error("DataManager: load without a configuration or a clock");
        database = Database{};
        database.restaurant.emplace_back();
        return {LoadOutcome::StoreUnreadable, kUnreadableMessage, "not wired", {}, {}, {}};
    }
    // Serves twice: as the record to play when nothing can be read, and as the source of defaults
    // for fields that the stored text lacks.
    const Database fresh = NewDatabase(*configuration, clock->Now());
    if (!preferences) {
        return RunUnsaved(fresh, "no preference store");
    }

    Stored stored = Read(SaveKey());
    // Only a key that is truly absent may lead to a new save, since StartNew writes to that key. A
    // failed read might hide a good save, so it leads to a run without writing.
    switch (stored.kind) {
        case Stored::Kind::Failed:
            return RunUnsaved(fresh, "the save could not be read from the store");
        case Stored::Kind::Absent:
            return StartNew(fresh);
        case Stored::Kind::NotText:
            return RecoverDamaged(stored, "the save key holds a number, not a text", fresh);
        case Stored::Kind::Text:
            break;
    }
    DatabaseJson::ReadResult read = DatabaseJson::FromText(stored.text, fresh);
    if (!read.value) {
        return RecoverDamaged(stored, std::move(read.error), fresh);
    }
    database = std::move(*read.value);
    storedText_ = std::move(stored.text);
    writable_ = true;
    LoadReport report{LoadOutcome::Loaded, {}, {}, {}, {}, {}};
    // Must follow the assignment of both the record and the stored text: the record is mended in
    // place, while the text stays unmended and is what goes aside, and to the previous key at the
    // next save.
    Mend(storedText_, report);
    NoteLoaded(report);
    return report;
}

// Where the loaded save came from an import, says so once; remembers when it was written.
void DataManager::NoteLoaded(LoadReport& report) {
    // Each save stamps the restaurant in view, and a switch the one left as well: the latest
    // stamp is when the save was written.
    for (const Restaurant& restaurant : database.restaurant) {
        // A stamp that does not parse is passed over. With restaurants stamped 10:00 and 12:00 on
        // one day, the result is 12:00.
        const std::optional<engine::WallTime> stamp = engine::TimeText::Parse(restaurant.dateTime);
        if (stamp && (!lastSaved_ || *stamp > *lastSaved_)) {
            lastSaved_ = stamp;
        }
    }
    beforeImportKept_ = preferences->Has(BeforeImportKey());
    // The notice is deleted before the message is set, so a notice that cannot be deleted stays
    // silent instead of showing at each start. It is used up even if another message takes the
    // place of this one.
    if (preferences->GetInt(ImportedNoticeKey()) && preferences->Delete(ImportedNoticeKey()) &&
        report.messageId.empty()) {
        report.messageId = kImportedMessage;
    }
}

void DataManager::Mend(const std::string& text, LoadReport& report) {
    report.mends = SaveRepair(*configuration).Mend(database);
    if (report.mends.empty()) {
        return;
    }
    for (const std::string& mend : report.mends) {
        engine::Log::Current().Warning("DataManager: mended on load: " + mend);
    }
    // A mend may leave out what the player would want back (floors past the top): the text as
    // it was stays in the store.
    const std::optional<std::string> key = FreeAsideKey("mended");
    // Failing to keep the text aside does not stop the game: the mended record is played all the
    // same, and the empty key in the report tells that no copy was made.
    if (key && preferences->SetText(*key, text)) {
        engine::Log::Current().Warning(fmt::format(
            "DataManager: the save as it was before the mends is kept under '{}'", *key));
        report.unmendedKey = *key;
    }
}

// First start: store a new save and play on what reads back from the store.
DataManager::LoadReport DataManager::StartNew(const Database& fresh) {
    const std::string key = SaveKey();
    const std::string text = DatabaseJson::ToText(fresh);
    // Set before the first write on purpose: if that write fails, later saves may try again. The
    // stored text is then still empty, so the first save that works writes no previous generation.
    writable_ = true;
    if (!preferences->SetText(key, text)) {
        engine::Log::Current().Error("DataManager: the new save could not be stored");
        database = ParsedCopy(text, fresh);
        return {LoadOutcome::NewSave, {}, "the new save could not be stored", {}, {}, {}};
    }
    storedText_ = text;
    Stored stored = Read(key);
    database = ParsedCopy(stored.kind == Stored::Kind::Text ? stored.text : text, fresh);
    return {LoadOutcome::NewSave, {}, {}, {}, {}, {}};
}

DataManager::LoadReport DataManager::RecoverDamaged(const Stored& damaged, std::string problem,
                                                    const Database& fresh) {
    engine::Log::Current().Warning(fmt::format("DataManager: the save is damaged: {}", problem));
    const Stored previous = Read(PreviousKey());
    std::optional<std::string> asideKey = FreeAsideKey("damaged");
    // Nothing has been written up to here. If the previous save cannot be read or no free key is
    // found, going on could cost the only good copy, so the store is left as it is.
    if (previous.kind == Stored::Kind::Failed || !asideKey) {
        return RunUnsaved(fresh, std::move(problem));
    }

    LoadReport report{LoadOutcome::StartedOverDamaged,
                      kStartedOverMessage,
                      std::move(problem),
                      *asideKey,
                      {},
                      {}};
    std::string restoredText;
    // A previous generation that does not read either is kept aside as well, before the next
    // save takes its place.
    bool previousDamaged = previous.kind == Stored::Kind::NotText;
    // An absent previous save counts as neither restored nor damaged: the new save below is used
    // and nothing more is kept aside.
    if (previous.kind == Stored::Kind::Text) {
        DatabaseJson::ReadResult read = DatabaseJson::FromText(previous.text, fresh);
        if (read.value) {
            database = std::move(*read.value);
            restoredText = previous.text;
            report.outcome = LoadOutcome::RestoredPrevious;
            report.messageId = kRestoredMessage;
        } else {
            previousDamaged = true;
            engine::Log::Current().Warning(
                fmt::format("DataManager: the previous save is damaged too: {}", read.error));
        }
    }
    if (restoredText.empty()) {
        restoredText = DatabaseJson::ToText(fresh);
        database = ParsedCopy(restoredText, fresh);
    }

    const std::string key = SaveKey();
    const std::string previousAsideKey = *asideKey + ".previous";
    // The copies come first and the save key last, so the damaged value is replaced only after it
    // has been kept. The writable flag is still false from LoadDatabase and turns true only when
    // all of this succeeded.
    const bool replaced = preferences->Transaction([&] {
        return KeepAside(*asideKey, damaged) &&
               (!previousDamaged || KeepAside(previousAsideKey, previous)) &&
               preferences->SetText(key, restoredText);
    });
    if (!replaced) {
        // The damaged text is still the only copy of that save: leave it where it is.
        engine::Log::Current().Error(
            "DataManager: the damaged save could not be kept aside; nothing will be saved");
        report.keptAsideKey.clear();
        return report;
    }
    engine::Log::Current().Warning(
        fmt::format("DataManager: the damaged save is kept under '{}'", *asideKey));
    if (previousDamaged) {
        engine::Log::Current().Warning(fmt::format(
            "DataManager: the damaged previous save is kept under '{}'", previousAsideKey));
    }
    storedText_ = std::move(restoredText);
    writable_ = true;
    if (report.outcome == LoadOutcome::RestoredPrevious) {
        Mend(storedText_, report);
    }
    return report;
}

// Plays on a new save that is never written, so whatever the store holds stays as it is.
DataManager::LoadReport DataManager::RunUnsaved(const Database& fresh, std::string problem) {
    engine::Log::Current().Error(fmt::format("DataManager: {}; playing without saving", problem));
    database = fresh;
    writable_ = false;
    return {LoadOutcome::StoreUnreadable, kUnreadableMessage, std::move(problem), {}, {}, {}};
}

DataManager::Stored DataManager::Read(const std::string& key) {
    Stored stored;
    // The failure query speaks of the latest call, so it must follow each read directly. No text
    // can mean an absent key or a number, hence the second read; when that finds nothing either
    // and did not fail, the kind stays Absent.
    std::optional<std::string> text = preferences->GetText(key);
    if (preferences->LastCallFailed()) {
        stored.kind = Stored::Kind::Failed;
    } else if (text) {
        stored.kind = Stored::Kind::Text;
        stored.text = std::move(*text);
    } else if (std::optional<int32_t> number = preferences->GetInt(key)) {
        stored.kind = Stored::Kind::NotText;
        stored.number = number;
    } else if (preferences->LastCallFailed()) {
        stored.kind = Stored::Kind::Failed;
    }
    return stored;
}

// dataName.<kind>.<time>, with a counter when that second already has one.
std::optional<std::string> DataManager::FreeAsideKey(const char* kind) {
    const std::string base =
        fmt::format("{}.{}.{}", SaveKey(), kind, engine::TimeText::Format(clock->Now()));
    // Tries the plain key, then the endings .2 to .100. A store failure gives up at once, because
    // a key that could not be checked might be in use.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string key = attempt == 1 ? base : fmt::format("{}.{}", base, attempt);
        const bool taken = preferences->Has(key);
        if (preferences->LastCallFailed()) {
            return std::nullopt;
        }
        if (!taken) {
            return key;
        }
    }
    return std::nullopt;
}

bool DataManager::KeepAside(const std::string& asideKey, const Stored& damaged) {
    if (damaged.kind == Stored::Kind::NotText) {
        return preferences->SetInt(asideKey, damaged.number.value_or(0));
    }
    return preferences->SetText(asideKey, damaged.text);
}

bool DataManager::SaveDatabase() {
    return Store({});
}

// An empty change is refused here, although Store would take it as a plain save.
bool DataManager::SaveForRestart(const StoredChange& change) {
    if (!change || !Store(change)) {
        return false;
    }
    // The game starts again on what was stored: a later save of the record as it plays
    // would undo the change.
    writable_ = false;
    return true;
}

bool DataManager::Store(const StoredChange& change) {
    if (!loaded_) {
        engine::Log::Current().Error("DataManager: save before the save was loaded; skipped");
        return false;
    }
    // Reset before any check can fail, so a refused or failed save waits a full interval instead
    // of being tried again at every update.
    sinceSave_ = 0.0;
    if (!writable_ || !preferences || !configuration || !clock) {
        engine::Log::Current().Warning(
            "DataManager: not saved, the stored save was never read, was kept aside, or was "
            "replaced for the next start");
        return false;
    }
    const engine::WallTime stamp = pausedAt_.value_or(clock->Now());
    const auto target = static_cast<std::size_t>(database.targetRestaurant);
    if (database.targetRestaurant >= 0 && target < database.restaurant.size()) {
        database.restaurant[target].dateTime = engine::TimeText::Format(stamp);
    }

    Database stored = RecordToStore();
    // The change sees the copy with the food in transit already added, and the live record stays
    // untouched. A refusal bypasses Written: the store did not fail, so no listener is told.
    if (change && !change(stored, stamp)) {
        engine::Log::Current().Warning("DataManager: not saved, the change asked for was refused");
        return false;
    }
    const nlohmann::ordered_json tree = DatabaseJson::ToJson(stored);
    // What is stored must load again; a record that would not is kept out of the store, and
    // the last good text stays.
    if (DatabaseJson::ReadResult check = DatabaseJson::FromJson(tree, Database{}); !check.value) {
        engine::Log::Current().Error(
            fmt::format("DataManager: not saved, the record would not read back: {}", check.error));
        return Written(false);
    }
    std::string text = DatabaseJson::Dump(tree);
    const std::string key = SaveKey();
    const bool written = preferences->Transaction([&] {
        // With no known text the previous key is left alone, so an older generation there is not
        // replaced by an empty one.
        if (!storedText_.empty() && !preferences->SetText(PreviousKey(), storedText_)) {
            return false;
        }
        return preferences->SetText(key, text);
    });
    if (!written) {
        engine::Log::Current().Error("DataManager: the save could not be written");
        return Written(false);
    }
    // Only now does the new text count as stored. After a failed write the old one stays, and the
    // next try moves that to the previous key.
    storedText_ = std::move(text);
    lastSaved_ = pausedAt_.value_or(clock->Now());
    return Written(true);
}

// Tells the listeners when saves start to fail and when they work again, not at every try.
bool DataManager::Written(bool written) {
    // Equal values mean a change: not failing and not written raises true, failing and written
    // raises false. The other two pairs confirm the known state and raise nothing.
    if (failing_ == written) {
        failing_ = !written;
        onSavesFailing.Raise(failing_);
    }
    return written;
}

void DataManager::OnPause() {
    // A second pause without a return in between keeps the first moment, so the time away is not
    // shortened.
    if (!pausedAt_ && clock) {
        pausedAt_ = clock->Now();
    }
    SaveDatabase();
}

Database DataManager::RecordToStore() const {
    Database stored = database;
    if (addInTransit) {
        addInTransit(stored);
    }
    return stored;
}

void DataManager::Update(double dt) {
    if (!loaded_ || autosaveInterval <= 0.0) {
        return;
    }
    sinceSave_ += dt;
    // Store sets the count back to zero, dropping the excess: with an interval of 30, a count of
    // 29.9 and a step of 0.3 saves at 30.2 and starts again from 0. One very long step still gives
    // a single save.
    if (sinceSave_ >= autosaveInterval) {
        SaveDatabase();
    }
}

}  // namespace state
