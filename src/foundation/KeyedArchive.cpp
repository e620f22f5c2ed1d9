/*
 * Converts one plain value to and from a binary property list in the keyed archive layout, with
 * libplist doing the encoding. Writing builds the object table, then the reference into it, then
 * the root dictionary that takes both over. Reading checks the layout step by step, throwing
 * DecodeError at the first mismatch, and converts the value only once the reference and the
 * table's size agree.
 */
#include "KeyedArchive.h"

#include <limits>
#include <memory>
#include <plist/plist.h>

namespace {
using Node = std::unique_ptr<void, decltype(&plist_free)>;

constexpr const char* kArchiver = "NSKeyedArchiver";
constexpr uint64_t kVersion = 100000;
constexpr const char* kNull = "$null";

// For nodes without a parent only: plist_free frees the whole tree below a node, so nodes fetched
// out of a tree stay plain plist_t.
Node own(plist_t node) {
    return Node(node, plist_free);
}

plist_t scalarNode(const Value& value) {
    switch (value.type()) {
    case Value::Type::Bool:
        return plist_new_bool(value.boolValue());
    case Value::Type::Integer:
        // A negative number is stored by its 64-bit pattern: -1 goes in as 18446744073709551615,
        // and the cast in scalarValue turns it back into -1.
        return plist_new_uint(static_cast<uint64_t>(value.intValue()));
    case Value::Type::Real:
        return plist_new_real(value.doubleValue());
    case Value::Type::String:
        return plist_new_string(value.string()->c_str());
    case Value::Type::Data:
        return plist_new_data(reinterpret_cast<const char*>(value.data()->data()), value.data()->size());
    default:
        throw std::invalid_argument("a keyed archive holds only a boolean, a number, a text or data");
    }
}

Value scalarValue(plist_t node) {
    uint64_t length = 0;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b != 0;
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return static_cast<int64_t>(u);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_STRING: {
        const char* text = plist_get_string_ptr(node, &length);
        // Copies the text, because the pointer leads into the tree that unarchive frees when it
        // returns.
        return std::string(text, length);
    }
    case PLIST_DATA: {
        const auto* d = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
        return Value::Data(d, d + length);
    }
    default:
        throw KeyedArchive::DecodeError("the archived object is not a plain value");
    }
}

void require(bool condition, const char* what) {
    if (!condition) throw KeyedArchive::DecodeError(std::string("not a keyed archive: ") + what);
}

// The node returned still belongs to the dictionary. A missing key and a value of the wrong type
// give the same error, which names the key.
plist_t member(plist_t dictionary, const char* key, plist_type type) {
    plist_t node = plist_dict_get_item(dictionary, key);
    require(node && plist_get_node_type(node) == type, key);
    return node;
}

bool isText(plist_t node, const char* text) {
    return node && plist_get_node_type(node) == PLIST_STRING && plist_string_val_compare(node, text) == 0;
}

// The index into "$objects" that "$top" gives for the key.
uint64_t topReference(plist_t root, const std::string& key) {
    plist_t top = member(root, "$top", PLIST_DICT);
    // With exactly one entry allowed, an archive that holds further keys beside the wanted one is
    // refused.
    require(plist_dict_get_size(top) == 1, "$top");
    plist_t reference = member(top, key.c_str(), PLIST_UID);
    uint64_t index = 0;
    plist_get_uid_val(reference, &index);
    return index;
}
} // namespace

std::vector<uint8_t> KeyedArchive::archive(const Value& value, const std::string& key) {
    Node objects = own(plist_new_array());
    // "$null" takes slot 0, which puts the value, if there is one, at index 1.
    plist_array_append_item(objects.get(), plist_new_string(kNull));
    if (!value.isNull()) plist_array_append_item(objects.get(), scalarNode(value));
    Node top = own(plist_new_dict());
    plist_dict_set_item(top.get(), key.c_str(), plist_new_uid(value.isNull() ? 0 : 1));
    Node root = own(plist_new_dict());
    plist_dict_set_item(root.get(), "$archiver", plist_new_string(kArchiver));
    plist_dict_set_item(root.get(), "$version", plist_new_uint(kVersion));
    // The root takes ownership of the node, so the handle must let go; otherwise the node would be
    // freed twice. The same holds for the objects.
    plist_dict_set_item(root.get(), "$top", top.release());
    plist_dict_set_item(root.get(), "$objects", objects.release());

    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    // Takes charge of libplist's buffer before anything can throw; copying it into the vector may.
    std::unique_ptr<char, decltype(&plist_to_bin_free)> owned(bytes, plist_to_bin_free);
    if (!bytes) throw std::runtime_error("the keyed archive could not be encoded");
    return std::vector<uint8_t>(bytes, bytes + length);
}

Value KeyedArchive::unarchive(std::span<const uint8_t> bytes, const std::string& key) {
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    // libplist takes a 32-bit length, so longer input is refused here before the casts could cut
    // its size.
    require(bytes.size() > 8 && bytes.size() <= std::numeric_limits<uint32_t>::max() &&
                plist_is_binary(text, static_cast<uint32_t>(bytes.size())),
            "no binary property list");
    plist_t parsed = nullptr;
    plist_from_bin(text, static_cast<uint32_t>(bytes.size()), &parsed);
    require(parsed != nullptr, "unreadable property list");
    // Owned before the checks below, so that the tree is freed when one of them throws.
    Node root = own(parsed);
    // The four keys are each asked for below, so a count of four leaves no room for an unknown
    // one.
    require(plist_get_node_type(parsed) == PLIST_DICT && plist_dict_get_size(parsed) == 4, "root");
    require(isText(member(parsed, "$archiver", PLIST_STRING), kArchiver), "$archiver");
    require(plist_uint_val_compare(member(parsed, "$version", PLIST_UINT), kVersion) == 0, "$version");
    plist_t objects = member(parsed, "$objects", PLIST_ARRAY);
    // An empty array gives a null node, which isText answers with false.
    require(isText(plist_array_get_item(objects, 0), kNull), "$objects");

    uint64_t index = topReference(parsed, key);
    // Index 0 needs a table of one entry and index 1 a table of two. An index of 5 with two
    // entries passes the size test and fails the bound.
    require(plist_array_get_size(objects) == (index == 0 ? 1 : 2) && index <= 1, "$objects");
    return index == 0 ? Value() : scalarValue(plist_array_get_item(objects, 1));
}
