/*
 * Keeps two counters of unsaved records across all records and uses them to cut short saves that
 * have nothing to write. Changes of the modified flag go through setHasModifiedData, which adjusts
 * the counters, while save adds its record to the second one for as long as it runs. Record
 * classes supply the operations that throw here.
 */
#include "ZuBase.h"

#include "PropertyList.h"

std::shared_ptr<ZuSqlite> ZuBase::requireDefaultDatabase() {
    auto database = ZuSqlite::defaultDatabase();
    assertThat(database != nullptr, kNoDefaultDatabase);
    return database;
}

bool ZuBase::newRecord() const {
    throw InternalInconsistencyException("cannot call ZuBase::newRecord");
}

ZuBase::~ZuBase() {
    // A record dropped with unsaved changes must leave the counters, or save could not find them
    // equal again and would lose its shortcut.
    setHasModifiedData(false);
}

void ZuBase::setHasModifiedData(bool value) {
    if (value == _hasModifiedData) return;
    _hasModifiedData = value;
    unsavedRecords += value ? 1 : -1;
    // A flag that changes in the middle of this record's own save moves both counters, so they
    // stay comparable.
    if (_inSave) unsavedRecordsInSave += value ? 1 : -1;
}

// A record without a row always has unsaved changes, so it is among the unsaved records too.
void ZuBase::save() {
    if (_inSave) return;
    if (!_hasModifiedData && !newRecord() && unsavedRecords == unsavedRecordsInSave) return;
    _inSave = true;
    if (_hasModifiedData) ++unsavedRecordsInSave;
    struct EndSave {
        ZuBase& record;
        ~EndSave() {
            // If saving cleared the flag, setHasModifiedData has already counted the record out.
            // If saving threw with the flag still set, it is counted out here: from 1 unsaved and
            // 1 in save to 1 and 0, so that a later save tries again.
            if (record._hasModifiedData) --unsavedRecordsInSave;
            record._inSave = false;
        }
    } end{*this};
    if (newRecord())
        saveNew();
    else
        saveExisting();
}

void ZuBase::deleteRecord() {
    throw InternalInconsistencyException("cannot call ZuBase::delete");
}

void ZuBase::remove() {
    throw InternalInconsistencyException("cannot call ZuBase::remove");
}

std::vector<Value::Dictionary> ZuBase::readInitialValues(const std::string& path) {
    // The files are the application's own resources: a wrong one is a programming error.
    assertThat(!path.empty(), "");
    std::optional<Value> list = PropertyList::readFile(path);
    assertThat(list && list->array(), "");
    std::vector<Value::Dictionary> result;
    for (const Value& element : *list->array()) {
        assertThat(element.dictionary() != nullptr, "");
        result.push_back(*element.dictionary());
    }
    return result;
}
