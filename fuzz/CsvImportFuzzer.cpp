// Feeds arbitrary bytes to the CSV importer over an in-memory account list.
#include "CCSVImporter.h"
#include "ImportRun.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImportRun<CCSVImporter> run;
    run.Import(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
