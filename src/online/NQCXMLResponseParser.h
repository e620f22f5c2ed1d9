#pragma once

#include "Value.h"

#include <cstdint>
#include <expat.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Turns the directory server's XML answer into containers: the root element and every element whose
// name is a container name become dictionaries, other elements their text; a name met twice in one
// dictionary becomes a list of its values in document order.
class NQCXMLResponseParser {
public:
    // Deeper answers are malformed.
    static constexpr size_t kMaxDepth = 64;

    explicit NQCXMLResponseParser(const std::vector<uint8_t>& data,
                                  std::set<std::string> containerKeys = parserKeys());
    NQCXMLResponseParser(const NQCXMLResponseParser&) = delete;
    NQCXMLResponseParser& operator=(const NQCXMLResponseParser&) = delete;

    // The root dictionary; none when the answer holds no element or is not well-formed XML.
    std::optional<Value::Dictionary> parse();

    // The container names of the directory's answers.
    static const std::set<std::string>& parserKeys();

private:
    struct Frame {
        std::string name;
        bool container;
        Value::Dictionary dictionary;
        std::string text;
    };

    static void startElement(void* self, const XML_Char* name, const XML_Char** attributes);
    static void endElement(void* self, const XML_Char* name);
    static void characters(void* self, const XML_Char* text, int length);
    void start(const char* name);
    void end();

    const std::vector<uint8_t>& _data;
    std::set<std::string> _containerKeys;
    XML_Parser _parser = nullptr;
    std::vector<Frame> _frames; // the elements now open, the root first
    std::optional<Value::Dictionary> _result;
};
