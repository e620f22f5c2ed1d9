#pragma once

#include "CSgmlNode.h"
#include "CSgmlTagTable.h"
#include "Stream.h"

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
    virtual bool Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);

    // Follows a path of tag names separated by "/" through first children; null (error 3) when one
    // is missing. The empty path is this element.
    const CSgmlElement* GetElement(std::string_view path) const;
    // The text of the leaf element at the path; null (error 3) when missing or an aggregate.
    const std::string* GetElementText(std::string_view path) const;
    const CSgmlElement* FirstChildElement(std::string_view tag) const;
    const CSgmlElement* NextSiblingElement(std::string_view tag) const;

    // Makes the element a leaf with this text.
    void SetData(std::string data) { _data = std::move(data); }

    // Appends the element as SGML text: aggregates with both tags, leaves with the opening tag only.
    bool Generate(std::string& output, MGenerateEventHandler& handler) const;
    // Appends `text` with "&", "<" and ">" written as entities.
    static void AppendEscaped(std::string& output, std::string_view text);

protected:
    bool ReadTag(Stream& stream, std::string& tag) const;
    bool ParseAggregate(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);

private:
    bool ParseElement(Stream& stream);
    bool ReadData(Stream& stream, std::string& data) const;
    bool IsCloseTag(std::string_view tag) const;
    bool GenerateAggregate(std::string& output, MGenerateEventHandler& handler) const;
    void GenerateElement(std::string& output) const;

    std::optional<std::string> _data; // a leaf's text; none for an aggregate
};
