#pragma once

#include "CSgmlElementPool.h"
#include "CSgmlNode.h"
#include "CSgmlTagTable.h"
#include "Stream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An element of an SGML message: an aggregate of child elements, or a leaf that carries a text.
class CSgmlElement : public CSgmlNode {
public:
    class MEventHandler {
    public:
        // False asks the parse or the generation to stop.
        virtual bool Progress(unsigned short percent) = 0;

    protected:
        ~MEventHandler() = default;
    };
    class MParseEventHandler : public MEventHandler {
    public:
        // Called when an aggregate of a document's parse has been read whole. True lets the parse drop
        // its children again, for a handler that has taken from them all it needs: a long list then
        // holds the elements of one member at a time instead of all of them.
        virtual bool AggregateRead(const CSgmlElement&) { return false; }

    protected:
        ~MParseEventHandler() = default;
    };
    class MGenerateEventHandler : public MEventHandler {
    protected:
        ~MGenerateEventHandler() = default;
    };

    // Limits on what a peer can make us hold; beyond them a message is malformed (4).
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxTagLength = 1024;
    static constexpr size_t kMaxDataLength = 1 << 20;

    CSgmlElement() = default;

    // Parses the element whose opening tag has just been read.
    bool Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);

    // Follows a path of tag names separated by "/" through first children; null (error 3) when one
    // is missing. The empty path is this element.
    const CSgmlElement* GetElement(std::string_view path) const;
    // The text of the leaf element at the path; null (error 3) when missing or an aggregate.
    std::optional<std::string_view> GetElementText(std::string_view path) const;
    const CSgmlElement* FirstChildElement(std::string_view tag) const;
    const CSgmlElement* NextSiblingElement(std::string_view tag) const;

    // A leaf's text; null for an aggregate. It lives as long as the element.
    std::optional<std::string_view> Data() const {
        if (!_isLeaf) return std::nullopt;
        return std::string_view(_data, _dataSize);
    }
    // The row of the element's tag in the table that its document's parse read it by;
    // CSgmlTagTable::kNotFound when the table lacks the tag or the element was made otherwise.
    size_t TagRow() const { return _row == kNoRow ? CSgmlTagTable::kNotFound : _row; }
    // Makes the element a leaf with this text.
    void SetData(std::string data) {
        KeepData(std::move(data), nullptr);
        _isLeaf = true;
    }

    // Appends the element as SGML text: aggregates with both tags, leaves with the opening tag only.
    bool Generate(std::string& output, MGenerateEventHandler& handler) const;
    // Appends `text` with "&", "<" and ">" written as entities.
    static void AppendEscaped(std::string& output, std::string_view text);

protected:
    // A parse's place in a message: the stream's bytes from where the parse began, read once, and how
    // many of them it has consumed.
    struct Cursor {
        explicit Cursor(Stream& stream);
        // Moves the stream to the end of what was consumed.
        void SeekStream();

        Stream& stream;
        size_t start;
        std::string_view text;
        size_t at = 0;
        // Where the next "&" lies (npos when none is left), found once for all the texts before it: a
        // long message has few. At or before `at` it may be stale and is looked for again.
        size_t ampersand = 0;
    };

    // Reads the next tag, after any text; `tag` lies in the stream's bytes.
    bool ReadTag(Cursor& cursor, std::string_view& tag) const;
    // Reads the children up to the closing tag; they come from `pool`, or are owned by this element
    // when there is none.
    bool ParseAggregate(Cursor& cursor, const CSgmlTagTable& table, MParseEventHandler& handler,
                        CSgmlElementPool* pool);

private:
    // Parses the content of an element whose tag is of that kind.
    bool ParseContent(Cursor& cursor, int kind, const CSgmlTagTable& table, MParseEventHandler& handler,
                      CSgmlElementPool* pool);
    bool ParseElement(Cursor& cursor, CSgmlElementPool* pool);
    // Reads the children from `pool`, which takes their room back when the handler lets them go.
    bool ParsePooledAggregate(Cursor& cursor, const CSgmlTagTable& table, MParseEventHandler& handler,
                              CSgmlElementPool& pool);
    // Leaf elements may be closed, as many bank files do; the end tag then goes with the leaf. An end
    // tag of any other element stays for the aggregate to judge. The cursor stands at the "</" that
    // ended the leaf's text.
    void SkipOwnCloseTag(Cursor& cursor) const;
    // Keeps a text made for the element, in `pool` when there is one.
    void KeepData(std::string data, CSgmlElementPool* pool);
    bool IsCloseTag(std::string_view tag) const;
    // Whether the tag is the end tag of an element that contains this one.
    bool ClosesAnAncestor(std::string_view tag) const;
    bool GenerateAggregate(std::string& output, MGenerateEventHandler& handler) const;
    void GenerateElement(std::string& output) const;

    void SetText(std::string_view text);

    // A leaf's text; an aggregate has none. A parsed text lies in the bytes that its pool keeps, unless
    // decoding made it; a hand-made one in the node's own texts. Flag and size fit beside the node's
    // flags, which a view or an optional would not; so does the tag's row.
    static constexpr uint16_t kNoRow = UINT16_MAX;
    bool _isLeaf = false;
    uint16_t _row = kNoRow; // the tag's row in its parse's table
    uint32_t _dataSize = 0;
    const char* _data = "";
};
