// An answer of the institution directory: the XML reader must give containers or nothing.
#include "NQCXMLResponseParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> answer(data, data + size);
    NQCXMLResponseParser(answer).parse();
    return 0;
}
