#include "CSgmlDocument.h"

bool CSgmlDocument::Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler) {
    std::string tag;
    if (!ReadTag(stream, tag)) return false;
    if (table.Lookup(tag) != CSgmlTagTable::kAggregate) {
        SetError(kMalformed, tag);
        return false;
    }
    SetTag(std::move(tag));
    return ParseAggregate(stream, table, handler);
}

void CSgmlDocument::SetError(int code, std::string_view text) const {
    _errorCode = code;
    _errorText = text;
}
