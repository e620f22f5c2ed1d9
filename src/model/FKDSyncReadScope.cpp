/*
 * Keeps one map of rows already read per thread, made by the outermost scope and deleted with it;
 * nested scopes share it. Look-ups work without a scope and find nothing, but insert needs an open
 * one.
 */
#include "FKDSyncReadScope.h"

#include "FKDRecord.h"

namespace {
thread_local std::map<FKDSyncReadScope::Key, FKDSyncReadScope::Entry>* tMemo = nullptr;
}

FKDSyncReadScope::FKDSyncReadScope() : _outermost(tMemo == nullptr) {
    if (_outermost) tMemo = new std::map<Key, Entry>();
}

FKDSyncReadScope::~FKDSyncReadScope() {
    if (!_outermost) return;
    delete tMemo;
    tMemo = nullptr;
}

FKDSyncReadScope::Entry* FKDSyncReadScope::lookup(const FKDEntityDescription& entity, int64_t identifier) {
    if (!tMemo) return nullptr;
    auto it = tMemo->find({&entity, identifier});
    return it == tMemo->end() ? nullptr : &it->second;
}

FKDSyncReadScope::Entry& FKDSyncReadScope::insert(const FKDEntityDescription& entity, int64_t identifier,
                                                  std::shared_ptr<FKDRecord> record) {
    // Marked as building from the start, so that a reference leading back here meets the entry.
    return (*tMemo)[{&entity, identifier}] = Entry{std::move(record), true};
}
