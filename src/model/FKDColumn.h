#pragma once

struct FKDEntityDescription;

enum class FKDColumnType {
    Identifier, // the row id
    Integer,    // 32-bit signed
    Flag,       // BOOL
    Real,       // double
    Date,       // seconds since the reference date, stored whole
    Text,       // UTF-8
    Blob,       // bytes; a uid column holds an 8-byte UID
    Reference,  // the identifier of a row of the referenced entity
};

enum class FKDReferenceKind {
    None,
    Plain,      // saved before the record that holds it
    ParentLink, // the child side of a has-many relation; never saved from the child
};

// One column of a record class's column list.
struct FKDColumn {
    const char* name;
    FKDColumnType type;
    bool finder = false; // the class has findAllBy/findAllWithDeletedBy/findFirstBy on it
    FKDReferenceKind reference = FKDReferenceKind::None;
    const FKDEntityDescription& (*referenced)() = nullptr;
    // Read by the desktop only: the handheld's older table lacks it.
    bool desktopOnly = false;
};

// Shorthands for the column tables of the record classes.
namespace FKDColumns {
inline FKDColumn column(const char* name, FKDColumnType type, bool finder = false) {
    return {name, type, finder};
}
inline FKDColumn reference(const char* name, const FKDEntityDescription& (*referenced)(),
                           bool finder = false) {
    return {name, FKDColumnType::Reference, finder, FKDReferenceKind::Plain, referenced};
}
inline FKDColumn parentLink(const char* name, const FKDEntityDescription& (*referenced)(),
                            bool finder = true) {
    return {name, FKDColumnType::Reference, finder, FKDReferenceKind::ParentLink, referenced};
}
} // namespace FKDColumns

namespace FKDColumns {
inline FKDColumn desktopOnly(FKDColumn column) {
    column.desktopOnly = true;
    return column;
}
} // namespace FKDColumns
