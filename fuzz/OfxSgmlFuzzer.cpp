// A statement response or file from anywhere: the OFX header skip, the SGML parser and the reading
// of the statement must end every input with success or an error code.
#include "COfxClient.h"
#include "ReadOnlyMemoryStream.h"

#include <cstddef>
#include <cstdint>

namespace {
class IgnoringStatementHandler : public COfxClient::MGetStatementEventHandler {
public:
    bool Progress(unsigned short) override { return true; }
    int ProcessAcctId(const char*) override { return 0; }
    int ProcessTransaction(const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*) override {
        return 0;
    }
    int ProcessDtEnd(const char*) override { return 0; }
    int ProcessBalAmt(const char*) override { return 0; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadOnlyMemoryStream stream(data, size);
    IgnoringStatementHandler handler;
    COfxClient client;
    client.GetStatement(stream, handler);
    return 0;
}
