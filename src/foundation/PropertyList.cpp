/*
 * Converts between Values and libplist's node trees, and from there to bytes and files. Writing
 * builds a complete tree with makeNode, encodes it and hands the bytes to AtomicFile; reading
 * parses the bytes into a tree and copies it out with valueOf. Both directions recurse through
 * arrays and dictionaries. What cannot be written throws, while what cannot be read gives nothing
 * for the whole document, not a partial Value. The parsing and encoding calls run in the C locale.
 */
#include "PropertyList.h"

#include "AtomicFile.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <memory>
#include <plist/plist.h>
#include <stdexcept>
#include <unistd.h>

namespace {
using Node = std::unique_ptr<void, decltype(&plist_free)>;

// libplist reads and writes reals with the C library's locale-dependent functions: in a locale with a
// decimal comma, "13.5" would read as 13.
template <class Call> void inCLocale(Call call) {
    // The locale object is made once and kept for the life of the process. uselocale changes the
    // calling thread only, so other threads keep their formatting. `call` must not throw, or the
    // previous locale would not be put back.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    locale_t previous = uselocale(cLocale);
    call();
    uselocale(previous);
}

// Declared ahead because the container builders and makeNode call each other.
Node makeNode(const Value& value);

Node makeDate(Date date) {
    double seconds = date.timeIntervalSinceReferenceDate();
    // Truncation gives both parts the same sign: -1.25 becomes -1 second and -250000 microseconds.
    double whole = std::trunc(seconds);
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The limit keeps the cast to int32_t below in range.
    if (!(std::abs(whole) <= std::numeric_limits<int32_t>::max()))
        throw std::invalid_argument("a property list cannot hold a date this far from 2001");
    // libplist keeps seconds plus microseconds, signs included.
    return Node(plist_new_date(static_cast<int32_t>(whole),
                               static_cast<int32_t>(std::lround((seconds - whole) * 1e6))),
                plist_free);
}

// plist_array_append_item takes ownership of the item, hence the release(). If an item throws,
// `node` frees the array with the items added so far.
Node makeArray(const Value::Array& array) {
    Node node(plist_new_array(), plist_free);
    for (const Value& item : array)
        plist_array_append_item(node.get(), makeNode(item).release());
    return node;
}

// As in makeArray, the dictionary takes over each released node, and an exception frees what was
// built.
Node makeDictionary(const Value::Dictionary& dictionary) {
    Node node(plist_new_dict(), plist_free);
    for (const auto& [key, item] : dictionary)
        plist_dict_set_item(node.get(), key.c_str(), makeNode(item).release());
    return node;
}

Node makeNode(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null:
        throw std::invalid_argument("a property list cannot hold a null value");
    case Value::Type::Bool:
        return Node(plist_new_bool(value.boolValue()), plist_free);
    case Value::Type::Integer:
        // The cast passes the 64 bits on unchanged, -1 as 2^64 - 1, and valueOf casts them back to
        // signed.
        return Node(plist_new_uint(static_cast<uint64_t>(value.intValue())), plist_free);
    case Value::Type::Real:
        return Node(plist_new_real(value.doubleValue()), plist_free);
    case Value::Type::String:
        return Node(plist_new_string(value.string()->c_str()), plist_free);
    case Value::Type::Date:
        return makeDate(*value.date());
    case Value::Type::Data: {
        const Value::Data& data = *value.data();
        // The length goes along with the pointer, so zero bytes inside the data are kept.
        return Node(plist_new_data(reinterpret_cast<const char*>(data.data()), data.size()), plist_free);
    }
    case Value::Type::Array:
        return makeArray(*value.array());
    case Value::Type::Dictionary:
        return makeDictionary(*value.dictionary());
    }
    throw std::invalid_argument("unknown value type");
}

std::optional<Value> valueOf(plist_t node);

// copysign gives the fraction the sign of the seconds: -1 and 250000 become -1.25, where plain
// addition would give -0.75.
Date dateOf(plist_t node) {
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // libplist reports the whole seconds cut toward zero and the fraction without its sign (lost
    // entirely in the second before 2001).
    return Date(seconds + std::copysign(microseconds / 1e6, seconds));
}

std::optional<Value> arrayOf(plist_t node) {
    Value::Array array;
    for (uint32_t i = 0, count = plist_array_get_size(node); i < count; ++i) {
        std::optional<Value> item = valueOf(plist_array_get_item(node, i));
        // One item without a Value rejects the array, and through the callers everything that
        // contains it; skipping it would shift the later items.
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
    }
    return array;
}

std::optional<Value> dictionaryOf(plist_t node) {
    Value::Dictionary dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    // libplist allocates the iterator with malloc and leaves freeing it to the caller, so every
    // return below has to release it.
    std::unique_ptr<void, decltype(&std::free)> ownedIterator(iterator, std::free);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iterator, &key, &item);
        // Each key is a fresh allocation, owned here so that it is freed at the end of the round,
        // also on the early return.
        std::unique_ptr<char, decltype(&std::free)> ownedKey(key, std::free);
        // A null item marks the end of the dictionary; an empty dictionary returns here in the
        // first round.
        if (!item) return dictionary;
        std::optional<Value> value = valueOf(item);
        if (!value) return std::nullopt;
        dictionary.emplace(key, std::move(*value));
    }
}

// The string and data pointers below belong to the node, so their bytes are copied and the Value
// can outlive the tree. Both are read by length, not up to a zero byte.
std::optional<Value> valueOf(plist_t node) {
    uint64_t length = 0;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return Value(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING: {
        const char* s = plist_get_string_ptr(node, &length);
        return Value(std::string(s, length));
    }
    case PLIST_DATA: {
        const auto* d = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
        return Value(Value::Data(d, d + length));
    }
    case PLIST_DATE:
        return Value(dateOf(node));
    case PLIST_ARRAY:
        return arrayOf(node);
    case PLIST_DICT:
        return dictionaryOf(node);
    default:
        return std::nullopt;
    }
}

// The whole file; nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> contentsOf(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 65536> buffer;
    ssize_t count;
    do {
        // A read may return fewer bytes than asked for, so only a count of 0 means the end of the
        // file. An interrupted read is tried again; another error ends the loop with a negative
        // count, and the bytes read so far are dropped.
        count = ::read(fd, buffer.data(), buffer.size());
        if (count > 0) bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + count);
    } while (count > 0 || (count < 0 && errno == EINTR));
    ::close(fd);
    return count == 0 ? std::optional(std::move(bytes)) : std::nullopt;
}
} // namespace

std::optional<Value> PropertyList::fromBytes(std::span<const uint8_t> bytes) {
    // plist_from_memory takes a 32-bit length, so a larger input is refused here; the cast below
    // would cut it short.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    plist_t root = nullptr;
    inCLocale([&] {
        plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                          &root);
    });
    if (!root) return std::nullopt;
    Node owned(root, plist_free);
    // The result is a full copy, made before `owned` frees the tree.
    return valueOf(root);
}

std::optional<Value> PropertyList::readFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = contentsOf(path);
    return bytes ? fromBytes(*bytes) : std::nullopt;
}

std::vector<uint8_t> PropertyList::toBytes(const Value& value, Format format) {
    // A value that cannot be held throws here, before any output is allocated.
    Node root = makeNode(value);
    char* bytes = nullptr;
    uint32_t length = 0;
    bool xml = format == Format::Xml;
    inCLocale([&] { (xml ? plist_to_xml : plist_to_bin)(root.get(), &bytes, &length); });
    // Each encoder has its own function to free its buffer, so the deleter must follow the format.
    // With a null buffer it is not called.
    std::unique_ptr<char, void (*)(char*)> owned(bytes, xml ? plist_to_xml_free : plist_to_bin_free);
    if (!bytes) throw std::runtime_error("the property list could not be encoded");
    return std::vector<uint8_t>(bytes, bytes + length);
}

void PropertyList::writeFile(const std::string& path, const Value& value, Format format) {
    // Encoding finishes before AtomicFile is called, so a value that cannot be encoded leaves an
    // existing file as it was.
    AtomicFile::writeAtomically(path, toBytes(value, format));
}
