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
    FKDReferenceKind reference = FKDReferenceKind::None;
    const FKDEntityDescription& (*referenced)() = nullptr;
    bool finder = false; // the class has findAllBy/findAllWithDeletedBy/findFirstBy on it
    // Read by the desktop only: the handheld's older table lacks it.
    bool desktopOnly = false;
};

// Each record class writes its columns once, as an X-macro list in its Generated.h, in the order of
// every statement: X(kind, Name, name, "column", option[, ReferencedClass]). The kind gives the type
// and the accessors (IDENTIFIER and RECORD_FLAG have theirs in FKDRecord); the option is PLAIN,
// FINDER or DESKTOP_ONLY. The enum, the description and the accessors all expand from that list.
#define FKD_COLUMN_DESCRIPTION(Kind, Name, name, column, Option, ...)                                        \
    FKDColumn{column, FKD_COLUMN_KIND_##Kind(__VA_ARGS__), FKD_COLUMN_OPTION_##Option},

#define FKD_COLUMN_KIND_IDENTIFIER() FKDColumnType::Identifier, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_RECORD_FLAG() FKDColumnType::Flag, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_INTEGER() FKDColumnType::Integer, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_FLAG() FKDColumnType::Flag, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_REAL() FKDColumnType::Real, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_DATE() FKDColumnType::Date, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_TEXT() FKDColumnType::Text, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_DATA() FKDColumnType::Blob, FKDReferenceKind::None, nullptr
#define FKD_COLUMN_KIND_REFERENCE(Class)                                                                     \
    FKDColumnType::Reference, FKDReferenceKind::Plain, &Class::entityDescription
#define FKD_COLUMN_KIND_PARENT_LINK(Class)                                                                   \
    FKDColumnType::Reference, FKDReferenceKind::ParentLink, &Class::entityDescription

// finder, desktopOnly
#define FKD_COLUMN_OPTION_PLAIN false, false
#define FKD_COLUMN_OPTION_FINDER true, false
#define FKD_COLUMN_OPTION_DESKTOP_ONLY false, true
