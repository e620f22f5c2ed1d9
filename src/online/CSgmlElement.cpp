/*
 * Reads SGML text into a tree of elements and writes such a tree back as text. ParseContent sends
 * a leaf to ParseElement and an aggregate to ParseAggregate, which links a child for each opening
 * tag and calls ParseContent on it, so nesting is recursion. One Cursor goes through these calls
 * and holds their shared position; the stream is moved to it at the end. With a pool, elements,
 * tags and decoded texts belong to the pool; without one, each element owns its own. A failure
 * returns false and leaves its code in the document at the root, if there is one.
 */
#include "CSgmlElement.h"

#include "CSgmlDocument.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
struct Entity {
    std::string_view name; // after the "&"
    char value;
};
constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::array<Entity, 4> kEntities{{{"amp;", '&'}, {"gt;", '>'}, {"lt;", '<'}, {"nbsp;", ' '}}};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The bytes from the stream's position to its end; the position stays where it was.
std::string_view remainder(Stream& stream) {
    size_t position = stream.ReadCharPosition();
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    stream.Read(bytes, count);
    stream.Seek(position);
    return {reinterpret_cast<const char*>(bytes), count};
}

// An "&" that begins none of the entities stays itself.
std::string decodeEntities(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0;;) {
        size_t ampersand = text.find('&', at);
        // With no further "&" the count is huge, and substr cuts it at the text's end.
        decoded.append(text.substr(at, ampersand - at));
        if (ampersand == std::string_view::npos) return decoded;
        std::string_view after = text.substr(ampersand + 1);
        const Entity* entity = std::find_if(kEntities.begin(), kEntities.end(),
                                            [&](const Entity& e) { return after.starts_with(e.name); });
        decoded += entity == kEntities.end() ? '&' : entity->value;
        // The scan goes on behind the whole entity, so its result is not decoded again: in
        // "&amp;lt;" the match at 0 adds "&", the scan resumes at 0 + 1 + 4 = 5, and the text
        // becomes "&lt;".
        at = ampersand + 1 + (entity == kEntities.end() ? 0 : entity->name.size());
    }
}

std::string_view nextName(std::string_view& path) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    // The last name leaves an empty path, which ends GetElement's loop: "A/B" gives "A" and leaves
    // "B", then gives "B" and leaves nothing.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    return name;
}
} // namespace

CSgmlElement::Cursor::Cursor(Stream& stream)
    : stream(stream), start(stream.ReadCharPosition()), text(remainder(stream)) {}

void CSgmlElement::Cursor::SeekStream() {
    // The offset counts from the parse's start, so it holds also when the document has put a copy
    // in place of the text.
    stream.Seek(start + at);
}

bool CSgmlElement::Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler) {
    Cursor cursor(stream);
    bool parsed = ParseContent(cursor, table.Lookup(Tag()), table, handler, nullptr);
    cursor.SeekStream();
    return parsed;
}

bool CSgmlElement::ParseContent(Cursor& cursor, int kind, const CSgmlTagTable& table,
                                MParseEventHandler& handler, CSgmlElementPool* pool) {
    switch (kind) {
    case CSgmlTagTable::kElement:
        return ParseElement(cursor, pool);
    case CSgmlTagTable::kAggregate:
        return pool ? ParsePooledAggregate(cursor, table, handler, *pool)
                    : ParseAggregate(cursor, table, handler, nullptr);
    case CSgmlTagTable::kMsgBody:
        SetError(CSgmlDocument::kMalformed, "");
        return false;
    default:
        SetError(CSgmlDocument::kMalformed, Tag());
        return false;
    }
}

bool CSgmlElement::ReadTag(Cursor& cursor, std::string_view& tag) const {
    const char* text = cursor.text.data();
    const char* end = text + cursor.text.size();
    // Between tags come a line end or nothing, so a plain loop finds the next tag; its end is found by
    // memchr, which tags of many lengths make faster than a loop.
    const char* open = text + cursor.at;
    while (open < end && *open != '<')
        ++open;
    // Comments, which some files carry between tags, are passed over.
    while (end - open > 1 && open[1] == '!' &&
           std::string_view(open, end - open).starts_with(kCommentStart)) {
        // The search starts behind the opening mark, so the dashes of "<!-->" do not close the
        // comment they begin. A comment that never closes runs to the end and makes the message
        // malformed.
        size_t close = std::string_view(open, end - open).find(kCommentEnd, kCommentStart.size());
        open = close == std::string_view::npos ? end : open + close + kCommentEnd.size();
        while (open < end && *open != '<')
            ++open;
    }
    auto* found = open < end ? static_cast<const char*>(std::memchr(open, '>', end - open)) : nullptr;
    const char* close = found ? found : end;
    if (close == end || static_cast<size_t>(close - open - 1) > kMaxTagLength) {
        SetError(CSgmlDocument::kMalformed, "");
        return false;
    }
    tag = std::string_view(open + 1, static_cast<size_t>(close - open - 1));
    cursor.at = static_cast<size_t>(close + 1 - text);
    return true;
}

bool CSgmlElement::ParseElement(Cursor& cursor, CSgmlElementPool* pool) {
    std::string_view rest = cursor.text.substr(cursor.at);
    size_t end = rest.find('<');
    // A leaf's text must be followed by a tag, so a message that ends within a text is malformed.
    if (end == std::string_view::npos || end > kMaxDataLength) {
        SetError(CSgmlDocument::kMalformed, "");
        return false;
    }
    std::string_view text = trimmed(rest.substr(0, end));
    // A hit at 900 serves every text that ends before it without another search, and npos, being
    // larger than any position, is never looked for again. The initial 0 makes the first leaf
    // search.
    if (cursor.ampersand <= cursor.at) cursor.ampersand = cursor.text.find('&', cursor.at);
    // Blanks are no "&", so one before the "<" lies in the trimmed text.
    bool entities = cursor.ampersand < cursor.at + end;
    // Without a pool the text is copied even when it holds no entity, as the element does not keep
    // the stream's bytes alive.
    if (!entities && pool) {
        // The pool keeps the bytes the parse reads, so the text can stay where it is.
        SetText(text);
    } else {
        // Blanks go before and after decoding, so that an entity-made blank at either end goes too.
        std::string data = decodeEntities(text);
        std::string_view kept = trimmed(data);
        KeepData(kept.size() == data.size() ? std::move(data) : std::string(kept), pool);
    }
    _isLeaf = true;
    cursor.at += end;
    // Most texts are followed by the next element rather than an end tag.
    if (rest.substr(end).starts_with("</")) SkipOwnCloseTag(cursor);
    return true;
}

void CSgmlElement::SkipOwnCloseTag(Cursor& cursor) const {
    std::string_view rest = cursor.text.substr(cursor.at);
    // rest begins with the "</" that ended the text.
    if (rest.size() < Tag().size() + 3) return;
    std::string_view tag = rest.substr(2, Tag().size());
    if (tag == Tag() && rest[2 + tag.size()] == '>') cursor.at += tag.size() + 3;
}

void CSgmlElement::KeepData(std::string data, CSgmlElementPool* pool) {
    if (pool) {
        SetText(pool->Keep(std::move(data)));
        return;
    }
    Own().data = std::move(data);
    // The view must be taken after the move and from the node's own string: a short string's
    // characters lie inside the string object, so a view of the parameter would dangle.
    SetText(Own().data);
}

void CSgmlElement::SetText(std::string_view text) {
    // The cap on a text keeps its size within 32 bits; a hand-made text is cut there.
    _data = text.data();
    _dataSize = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
}

bool CSgmlElement::ParseAggregate(Cursor& cursor, const CSgmlTagTable& table, MParseEventHandler& handler,
                                  CSgmlElementPool* pool) {
    // The root has depth 0, so its children have 1 and the deepest element allowed has 64, the
    // same limit that Generate applies. The limit also bounds the recursion.
    const int childDepth = Depth() + 1;
    std::string_view tag;
    CSgmlNode* last = LastChild();
    for (;;) {
        if (!handler.Progress(0)) {
            SetError(CSgmlDocument::kStopped, "");
            return false;
        }
        if (!ReadTag(cursor, tag)) return false;
        if (tag.starts_with('/')) {
            if (IsCloseTag(tag)) return true;
            // If B is open inside A and "/A" comes, B does not match it but finds A among its
            // parents. It steps back to the "<", one before the tag's first character, and A then
            // reads its own end tag. An end tag that fits no open element goes on to the table
            // lookup, slash included.
            if (ClosesAnAncestor(tag)) {
                // An aggregate left open ends with its parent, which reads the end tag again.
                cursor.at = static_cast<size_t>(tag.data() - cursor.text.data()) - 1;
                return true;
            }
        }
        if (childDepth > kMaxDepth) {
            SetError(CSgmlDocument::kMalformed, "");
            return false;
        }
        size_t row = table.Find(tag);
        int kind = row == CSgmlTagTable::kNotFound ? CSgmlTagTable::kUnknown : table.RowAt(row).kind;
        CSgmlElement* element;
        if (pool) {
            element = pool->New();
            element->ShareTag(pool->Tag(table, row, tag));
            // A row that does not fit in 16 bits leaves the element at kNoRow.
            if (row < kNoRow) element->_row = static_cast<uint16_t>(row);
            LinkPooledChild(element, last);
            last = element;
        } else {
            auto child = std::make_unique<CSgmlElement>();
            child->AssignTag(tag);
            element = child.get();
            LinkEndChild(std::move(child));
        }
        // The child must be linked before its content is read: its depth, the search for an
        // ancestor's end tag and its errors all go through the parent chain. After a failure it
        // stays in the tree with what was read.
        if (!element->ParseContent(cursor, kind, table, handler, pool)) return false;
    }
}

bool CSgmlElement::ParsePooledAggregate(Cursor& cursor, const CSgmlTagTable& table,
                                        MParseEventHandler& handler, CSgmlElementPool& pool) {
    // The mark is taken after this element was made and before its children are, so rewinding
    // keeps the element itself. Texts and tags held by the pool are not taken back.
    CSgmlElementPool::Mark mark = pool.Position();
    if (!ParseAggregate(cursor, table, handler, &pool)) return false;
    if (handler.AggregateRead(*this)) {
        // The links go first, since the next elements are made in the same room. Inner aggregates
        // are reported before outer ones, so an outer one is seen without the children dropped
        // here.
        RemoveChildren();
        pool.Rewind(mark);
    }
    return true;
}

bool CSgmlElement::IsCloseTag(std::string_view tag) const {
    return tag.starts_with('/') && tag.substr(1) == Tag();
}

bool CSgmlElement::ClosesAnAncestor(std::string_view tag) const {
    if (!tag.starts_with('/')) return false;
    for (const CSgmlNode* node = Parent(); node; node = node->Parent())
        if (node->Tag() == tag.substr(1)) return true;
    return false;
}

const CSgmlElement* CSgmlElement::FirstChildElement(std::string_view tag) const {
    // The cast holds because the nodes linked as children are CSgmlElements.
    return static_cast<const CSgmlElement*>(FirstChildNode(tag));
}

const CSgmlElement* CSgmlElement::NextSiblingElement(std::string_view tag) const {
    return static_cast<const CSgmlElement*>(NextSiblingNode(tag));
}

const CSgmlElement* CSgmlElement::GetElement(std::string_view path) const {
    const CSgmlElement* element = this;
    // Each step takes the first child of that name and does not go back: "A/B" is missing when
    // only a second A holds a B.
    while (element && !path.empty())
        element = element->FirstChildElement(nextName(path));
    if (!element) SetError(CSgmlDocument::kMissing, "");
    return element;
}

std::optional<std::string_view> CSgmlElement::GetElementText(std::string_view path) const {
    const CSgmlElement* element = GetElement(path);
    if (!element) return std::nullopt;
    if (!element->_isLeaf) {
        SetError(CSgmlDocument::kMissing, "");
        return std::nullopt;
    }
    // An empty leaf gives an empty text, not null.
    return element->Data();
}

// Calls itself through GenerateAggregate for each child. When it returns false, what was appended
// until then stays in the output.
bool CSgmlElement::Generate(std::string& output, MGenerateEventHandler& handler) const {
    if (Depth() > kMaxDepth) {
        SetError(CSgmlDocument::kMalformed, "");
        return false;
    }
    if (!_isLeaf) return GenerateAggregate(output, handler);
    GenerateElement(output);
    return true;
}

bool CSgmlElement::GenerateAggregate(std::string& output, MGenerateEventHandler& handler) const {
    output.append("<").append(Tag()).append(">");
    for (const CSgmlNode* child = FirstChild(); child; child = child->NextSibling()) {
        if (!handler.Progress(0)) {
            SetError(CSgmlDocument::kStopped, "");
            return false;
        }
        if (!static_cast<const CSgmlElement*>(child)->Generate(output, handler)) return false;
    }
    output.append("</").append(Tag()).append(">");
    return true;
}

void CSgmlElement::GenerateElement(std::string& output) const {
    output.append("<").append(Tag()).append(">");
    // Data has a value here, as Generate sends only leaves this way.
    AppendEscaped(output, *Data());
}

void CSgmlElement::AppendEscaped(std::string& output, std::string_view text) {
    // Each character is looked at once, so the "&" of an entity just written is not escaped again:
    // "a<b" becomes "a&lt;b". A bare "<" would end the text when ParseElement reads it.
    for (char c : text) {
        switch (c) {
        case '&':
            output += "&amp;";
            break;
        case '<':
            output += "&lt;";
            break;
        case '>':
            output += "&gt;";
            break;
        default:
            output += c;
        }
    }
}
