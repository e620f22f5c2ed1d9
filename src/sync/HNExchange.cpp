/*
 * Leads one exchange through its steps: ask for the database, store it, let the delegate judge it,
 * then return the file or report a code. The delegate's number selects the path. Apart from a
 * refused database, every exchange that does not throw finishes through endConnection, which runs
 * the ending callback before the last message. Exceptions pass through to the caller, and no
 * closing message is sent then.
 */
#include "HNExchange.h"

#include "HNConnection.h"
#include "HNConnectionError.h"
#include "HNDelegateCalls.h"

namespace {
constexpr int kMerged = 0;
constexpr int kDesktopCreated = 4;
constexpr int kPasswordsDiffer = -1;
constexpr int kNotADatabase = -2;
} // namespace

HNExchange::HNExchange(HNConnection& connection, HNDelegateCalls& delegate, std::string databasePath,
                       std::function<void()> ending)
    : _connection(connection), _delegate(delegate), _databasePath(std::move(databasePath)),
      _ending(std::move(ending)) {}

void HNExchange::run() {
    if (!requestDatabase()) return;
    // Blocks until the delegate has answered. The file sent back is read from this same path, so
    // the merged database must be in place before the reply is given.
    switch (_delegate.databaseReceived(_databasePath)) {
    case kMerged:
    case kDesktopCreated:
        return returnDatabase();
    case kPasswordsDiffer:
        return reportFailure("00000001");
    case kNotADatabase:
        return reportFailure("00000007");
    default:
        return; // the front end refused the database: the exchange ends without a word
    }
}

bool HNExchange::requestDatabase() {
    _connection.sendData("SendiPhoneDatabase");
    switch (_connection.receiveReply()) {
    case HNConnection::Reply::fileSend:
        _connection.sendData("OK");
        _connection.receiveFileToPath(_databasePath);
        // This takes the phone's answer to the final "OK". Left unread, it would be mistaken for
        // the reply to the next message.
        _connection.receiveAcknowledgement();
        return true;
    case HNConnection::Reply::syncHasToStop:
        cancel();
        return false;
    default:
        // Nothing was received, so there is nothing to merge.
        throw HNConnectionError("the phone sent no database");
    }
}

void HNExchange::returnDatabase() {
    _connection.sendData("RecieveSyncedDatabase");
    switch (_connection.receiveReply()) {
    case HNConnection::Reply::fileSend:
        _connection.sendFilesAtPath(_databasePath);
        return endConnection();
    case HNConnection::Reply::syncHasToStop:
        return cancel();
    default:
        throw HNConnectionError("the phone did not take the merged database back");
    }
}

void HNExchange::reportFailure(const char* code) {
    _connection.sendData("SyncFailed");
    // Waiting between the two messages keeps "SyncFailed" and the code from running together in
    // the stream.
    _connection.receiveAcknowledgement();
    _connection.sendData(code);
    _connection.receiveAcknowledgement();
    endConnection();
}

void HNExchange::cancel() {
    // The delegate is told first, so it hears of the cancellation even if the last send throws.
    _delegate.SyncHasCancelled();
    endConnection();
}

void HNExchange::endConnection() {
    // If this ran after the send, a phone that reconnects at once could still find the slot taken.
    _ending();
    _connection.sendData("EndConnection");
}
