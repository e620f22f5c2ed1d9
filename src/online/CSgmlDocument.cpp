/*
 * Reads a message into a tree whose root is the document itself. The first tag must name an
 * aggregate; ParseAggregate then reads the rest with elements from the document's pool. Errors of
 * the tree's nodes are kept here.
 */
#include "CSgmlDocument.h"

CSgmlDocument::~CSgmlDocument() {
    // The children go before the pool that holds them.
    RemoveChildren();
}

bool CSgmlDocument::Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler) {
    return ParseMessage(stream, table, handler, true);
}

bool CSgmlDocument::ParseInPlace(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler) {
    return ParseMessage(stream, table, handler, false);
}

bool CSgmlDocument::ParseMessage(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler,
                                 bool copy) {
    Cursor cursor(stream);
    // The texts lie in these bytes.
    if (copy) cursor.text = _pool.KeepBytes(cursor.text);
    bool parsed = ParseRoot(cursor, table, handler);
    // A failed parse moves the stream too, to just after the last tag or text it consumed.
    cursor.SeekStream();
    return parsed;
}

bool CSgmlDocument::ParseRoot(Cursor& cursor, const CSgmlTagTable& table, MParseEventHandler& handler) {
    std::string_view tag;
    if (!ReadTag(cursor, tag)) return false;
    if (table.Lookup(tag) != CSgmlTagTable::kAggregate) {
        SetError(kMalformed, tag);
        return false;
    }
    AssignTag(tag);
    return ParseAggregate(cursor, table, handler, &_pool);
}

void CSgmlDocument::SetError(int code, std::string_view text) const {
    // The latest error replaces the one before.
    _errorCode = code;
    _errorText = text;
}
