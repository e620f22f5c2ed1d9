// Feeds arbitrary bytes to the QIF importer over an in-memory account list.
#include "CQIFImporter.h"
#include "ImportRun.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImportRun<CQIFImporter> run;
    std::string text(reinterpret_cast<const char*>(data), size);
    run.importer.AccountsToAsk(text);
    run.Import(text);
    return 0;
}
