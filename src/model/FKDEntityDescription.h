#pragma once

#include "FKDColumn.h"
#include "FKDField.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FKDRecord;

// Everything the persistence of one record class derives from its column list: parameter numbers,
// property names, change flags and the exact SQL texts. Built once per class.
struct FKDEntityDescription {
    struct HasMany {
        const FKDEntityDescription& (*child)();
        const char* linkColumn; // the child's parent-link column
    };
    struct ColumnInfo {
        FKDColumn column;
        int parameter; // the fixed parameter number of every statement of the class
        std::string property;
        int changeFlag = -1;    // the account's per-column change flag
        int referenceSlot = -1; // a reference column's place among the record's references
        int fieldSlot = -1;     // a value column's or parent link's place among the record's fields
        // An integer or flag column's place among the record's narrow values, in bytes from their start.
        int narrowOffset = -1;
        bool parentLink = false; // a reference column that names the record's parent
        std::string findBy, findAllWithDeletedBy, findFirstBy;
    };

    FKDEntityDescription(std::string entity, std::string table, std::string plural,
                         std::vector<FKDColumn> columns, std::shared_ptr<FKDRecord> (*make)(),
                         std::vector<HasMany> hasMany = {});
    FKDEntityDescription(const FKDEntityDescription&) = delete;

    std::string entity;
    std::string table;
    std::string plural;
    std::vector<ColumnInfo> columns;
    std::vector<const char*> columnNames; // in column-list order, as rows are read by them
    std::vector<HasMany> hasMany;
    std::shared_ptr<FKDRecord> (*make)();

    // Each value column's value in a new record, by field slot; the integer and flag columns are kept
    // apart, narrow (see FKDNarrowValue), with their values in a new record.
    std::vector<FKDField> initialFields;
    std::vector<uint8_t> initialNarrow;
    int referenceCount = 0;
    std::vector<int> referenceColumns; // by reference slot: a row's references are walked without its values
    int identifierColumn = -1, uidColumn = -1, deletedColumn = -1, modifiedColumn = -1;
    // The property names: identifier, attributes, deleted, modified, then the references.
    std::vector<std::string> keys;

    std::string selectText, findText, allText, allWithDeletedText, countText;
    // allText's rows whose identifiers lie between its two parameters.
    std::string rangeText;
    // The largest row id, found without a scan: room for every row of the table before reading them.
    std::string lastIdentifierText;
    std::string insertText, replaceText, deletedFlagText, removeText, purgeDeletedText, clearModifiedText;
    // The handheld's column set: its find text and every row, deleted ones included.
    std::string syncFindText, syncAllWithDeletedText;
    int syncIdentifierParameter = 0;

    // The description's number among every class's, given as it was built: records hold it in a byte.
    uint8_t number;
    static const FKDEntityDescription& numbered(uint8_t number) { return *byNumber[number]; }

    int columnNamed(const std::string& name) const;
    int columnForProperty(const std::string& property) const;

private:
    static constexpr size_t kMostClasses = 256;
    static inline const FKDEntityDescription* byNumber[kMostClasses] = {};
    static inline std::atomic<size_t> nextNumber = 0;

    void numberParameters();
    void nameProperties();
    void buildTexts();
    std::string columnList(const char* separator, bool withIdentifier, bool syncOnly) const;
    std::string parameterList(bool withIdentifier) const;

    std::unordered_map<std::string, int> _byName;
    std::unordered_map<std::string, int> _byProperty;
};
