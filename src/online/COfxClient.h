#pragma once

#include "Stream.h"
#include "Utf8Text.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSgmlDocument;
class CSgmlElement;
class CSgmlNode;
class OfxRequestBuilder;

// Speaks OFX 1.02 with a bank's server: statements, the account list and the institution's profile.
// It hands what it finds, one call at a time, to the caller's event handler, and keeps only its last
// error. Texts handed on are UTF-8, decoded once by the response's character set.
class COfxClient {
public:
    enum Error { kRequestFailed = 1, kStopped = 2, kMissing = 3, kMalformed = 4 };
    static constexpr const char* kDefaultErrorText = "An unexpected error occured.";
    // User id and password of the requests that need no login.
    static constexpr const char* kAnonymousUser = "anonymous00000000000000000000000";

    // Each Process... operation returns 0 to go on; any other value stops the exchange and becomes the
    // client's error code.
    class MEventHandler {
    public:
        // False asks the exchange to stop (error 2).
        virtual bool Progress(unsigned short percent) = 0;

    protected:
        ~MEventHandler() = default;
    };
    class MGetStatementEventHandler : public MEventHandler {
    public:
        virtual int ProcessAcctId(const char* accountId) = 0;
        // How many entries the statement named last holds, told before they are handed on, so that
        // they can be kept without growing step by step.
        virtual void ProcessTransactionCount(size_t) {}
        // `checkNumber` and `memo` are null when the entry has none.
        virtual int ProcessTransaction(const char* date, const char* amount, const char* type,
                                       const char* checkNumber, const char* name, const char* memo,
                                       const char* fitId) = 0;
        virtual int ProcessDtEnd(const char* endDate) = 0;
        virtual int ProcessBalAmt(const char* balance) = 0;

    protected:
        ~MGetStatementEventHandler() = default;
    };
    class MGetAccountInfoEventHandler : public MEventHandler {
    public:
        virtual int ProcessBankAcctInfo(const char* bankId, const char* accountId,
                                        const char* accountType) = 0;
        virtual int ProcessCreditCardAcctInfo(const char* accountId) = 0;

    protected:
        ~MGetAccountInfoEventHandler() = default;
    };
    // Neither operation is called when the server answers that the profile has not changed.
    class MGetProfileEventHandler : public MEventHandler {
    public:
        virtual int ProcessProfile(const char* profile) = 0;
        virtual void setRequiresClientUID(bool required) = 0;

    protected:
        ~MGetProfileEventHandler() = default;
    };

    // Who signs on where. Empty texts count as absent.
    struct SignOn {
        std::string userId;
        std::string password;
        std::string url;
        std::string org;
        std::string fid;
        std::string appId;      // "QWIN" when absent
        std::string appVersion; // "1100" when absent
        std::string profile;    // the institution's stored profile, which may name other servers
        bool clientUidRequired = false;
        std::string clientUid;
    };

    // Without a bank id and an account type the account is a credit card. A start date that is not an
    // OFX date counts as none: the statement then starts 120 days ago.
    bool GetStatement(const SignOn& signOn, const std::string& bankId, const std::string& accountId,
                      const std::string& accountType, const std::string& startDate,
                      MGetStatementEventHandler& handler);
    // Reads a whole statement response (a downloaded answer or a statement file). Each statement in it
    // begins with ProcessAcctId. A missing element fails with code 3 and, unless it is a status, the
    // element's tag as text.
    bool GetStatement(Stream& stream, MGetStatementEventHandler& handler);
    bool GetAccountInfo(const SignOn& signOn, MGetAccountInfoEventHandler& handler);
    // `fullProfile` asks for the whole profile instead of the changes since the stored one.
    bool GetProfile(const SignOn& signOn, MGetProfileEventHandler& handler, bool fullProfile);

    int ErrorCode() const { return _errorCode; }
    const std::string& ErrorText() const { return _errorText; }

private:
    // The status code by which a server says that the profile has not changed since the date sent.
    static constexpr int kProfileUnchanged = 1;

    // `answer` receives the server's bytes, which the response's texts lie in.
    bool Exchange(const SignOn& signOn, const std::string& url,
                  const std::function<void(OfxRequestBuilder&)>& writeMessage, MEventHandler& handler,
                  std::vector<uint8_t>& answer, CSgmlDocument& response, bool statement = false);
    // The response's texts lie in the stream's bytes, which must outlive it. A statement response's
    // entries are read as they are parsed.
    bool ReadResponse(Stream& stream, MEventHandler& handler, CSgmlDocument& response,
                      bool statement = false);
    bool ProcessOfxHeader(Stream& stream);

    bool ProcessGetStatementResponse(const CSgmlDocument& response, MGetStatementEventHandler& handler);
    // One statement transaction response (STMTTRNRS or CCSTMTTRNRS).
    bool ProcessStatement(const CSgmlElement& transaction, MGetStatementEventHandler& handler);
    static constexpr size_t kEntryTextCount = 7;
    // A statement entry as the handler gets it: a statement response's entries are read while it is
    // parsed, each while its elements are fresh, so that the parse can let them go at once instead of
    // holding hundreds of bytes of elements for each of many thousands of entries.
    struct ReadEntry {
        const CSgmlNode* list; // the transaction list that holds the entry
        const char* missing;   // the tag of a missing field, which fails the statement; null when none is
        // Date, amount, type, check number, name, memo and FITID; null when absent.
        std::array<const char*, kEntryTextCount> texts;
    };
    // Texts ended by a NUL, which stay where they are while more are kept.
    class KeptTexts {
    public:
        // Room for `bytes` bytes, which stays while more is taken.
        char* Room(size_t bytes);

    private:
        static constexpr size_t kChunk = 64 * 1024;
        std::vector<std::unique_ptr<char[]>> _chunks;
        size_t _used = 0;
        size_t _capacity = 0;
    };
    // Reads a statement's entry during the parse; true lets the parse drop its elements.
    bool KeepEntry(const CSgmlElement& aggregate);
    ReadEntry ReadTransaction(const CSgmlElement& entry);
    // A leaf's text in UTF-8, decoded into `made` only when the response's character set asks for it;
    // absent (a view without data) like the text it was made from.
    std::string_view Decoded(std::string_view raw, std::string& made) const;
    // The same for a text the user reads (a payee, a memo), cleaned for showing.
    std::string_view Shown(std::string_view raw, Utf8Text::Kind kind, std::string& made) const;
    // Keeps the entry's texts (views without data when absent) with the entries and points `read` at them.
    void KeepTexts(ReadEntry& read, const std::array<std::string_view, kEntryTextCount>& texts);
    bool ProcessTransaction(const ReadEntry& entry, MGetStatementEventHandler& handler);
    // Lets go of the entries read.
    void ForgetEntries();
    bool ProcessGetAccountInfoResponse(const CSgmlDocument& response, MGetAccountInfoEventHandler& handler);
    bool ProcessAccountInfo(const CSgmlElement& info, MGetAccountInfoEventHandler& handler);
    std::optional<bool> SupportsDownloads(const CSgmlElement& account);
    bool ProcessGetProfileResponse(const CSgmlDocument& response, MGetProfileEventHandler& handler);

    std::string Decode(std::string_view raw) const;
    // Whether the text needs decoding from Windows-1252 into UTF-8.
    bool NeedsDecoding(std::string_view raw) const;
    std::optional<std::string> Text(const CSgmlElement& element, std::string_view path) const;
    std::optional<int> StatusCode(const CSgmlElement* status);
    bool CheckStatus(const CSgmlElement* status);
    bool FailWithStatus(const CSgmlElement& status, int code);
    bool HandlerResult(int result);
    bool Fail(int code, const char* text);
    void SetError(int code, const char* text);

    int _errorCode = 0;
    std::string _errorText;
    bool _utf8Response = false; // the response's header names UTF-8; otherwise it is Windows-1252
    // The current statement response's entries, in the order they were read; not moved as they grow.
    std::deque<ReadEntry> _entries;
    KeptTexts _entryTexts;
    // The texts that reading an entry makes, until they are kept; reused, so that most entries allocate
    // nothing for them.
    std::array<std::string, kEntryTextCount> _madeTexts;
};
