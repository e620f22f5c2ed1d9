/*
 * Feeds the whole answer to expat in one call and builds nested dictionaries from its events. A
 * start event pushes a frame for the element, character events add to the text of a leaf frame,
 * and an end event pops the frame and hands its value to the nearest container still open. The
 * static callbacks reach the object through expat's user data. Popping the root leaves the
 * finished dictionary in _result.
 */
#include "NQCXMLResponseParser.h"

#include "FKBundle.h"

#include <climits>
#include <memory>

namespace {
// A second value under a key turns the entry into a list of them.
void insert(Value::Dictionary& dictionary, const std::string& key, Value value) {
    // When the key exists, try_emplace leaves `value` unmoved, so it can still go into the list
    // below.
    auto [entry, added] = dictionary.try_emplace(key, std::move(value));
    if (added) return;
    if (Value::Array* list = entry->second.array()) {
        list->push_back(std::move(value));
        return;
    }
    Value::Array list{std::move(entry->second), std::move(value)};
    entry->second = Value(std::move(list));
}
} // namespace

// Only a reference to `data` is kept, so the bytes must live until parse() has returned.
NQCXMLResponseParser::NQCXMLResponseParser(const std::vector<uint8_t>& data,
                                           std::set<std::string> containerKeys)
    : _data(data), _containerKeys(std::move(containerKeys)) {}

// The bundle's element names, read once.
const std::set<std::string>& NQCXMLResponseParser::parserKeys() {
    static const std::set<std::string> keys = [] {
        std::vector<std::string> names = FKBundle::stringList("ParserKeys");
        return std::set<std::string>(names.begin(), names.end());
    }();
    return keys;
}

std::optional<Value::Dictionary> NQCXMLResponseParser::parse() {
    // XML_Parse takes its length as an int; a larger size would not survive the cast below.
    if (_data.size() > INT_MAX) return std::nullopt;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                        XML_ParserFree);
    if (!parser) return std::nullopt;
    _parser = parser.get();
    XML_SetUserData(_parser, this);
    XML_SetElementHandler(_parser, startElement, endElement);
    XML_SetCharacterDataHandler(_parser, characters);
    XML_Status status = XML_Parse(_parser, reinterpret_cast<const char*>(_data.data()),
                                  static_cast<int>(_data.size()), XML_TRUE);
    _parser = nullptr;
    // A stop requested by start() for too deep nesting also arrives here as an error status.
    if (status != XML_STATUS_OK) return std::nullopt;
    return std::move(_result);
}

void NQCXMLResponseParser::startElement(void* self, const XML_Char* name, const XML_Char**) {
    static_cast<NQCXMLResponseParser*>(self)->start(name);
}

void NQCXMLResponseParser::endElement(void* self, const XML_Char*) {
    static_cast<NQCXMLResponseParser*>(self)->end();
}

void NQCXMLResponseParser::characters(void* self, const XML_Char* text, int length) {
    auto* parser = static_cast<NQCXMLResponseParser*>(self);
    // Only a leaf element has a text; white space between elements belongs to no value.
    if (!parser->_frames.empty() && !parser->_frames.back().container)
        parser->_frames.back().text.append(text, static_cast<size_t>(length));
}

void NQCXMLResponseParser::start(const char* name) {
    if (_frames.size() == kMaxDepth) {
        XML_StopParser(_parser, XML_FALSE);
        return;
    }
    // The root is a container whatever its name, which guarantees that the search in end() finds
    // an owner.
    bool container = _frames.empty() || _containerKeys.count(name) > 0;
    _frames.push_back({name, container, {}, {}});
}

void NQCXMLResponseParser::end() {
    Frame frame = std::move(_frames.back());
    _frames.pop_back();
    if (_frames.empty()) {
        _result = std::move(frame.dictionary);
        return;
    }
    // Skips open leaves: with c inside a leaf b inside the root A, c is stored in A, ahead of b
    // itself.
    auto owner = _frames.rbegin();
    while (!owner->container)
        ++owner; // the root is a container
    insert(owner->dictionary, frame.name,
           frame.container ? Value(std::move(frame.dictionary)) : Value(std::move(frame.text)));
}
