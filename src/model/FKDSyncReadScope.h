#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class FKDRecord;
struct FKDEntityDescription;

// While one lives on a thread, every detached read of a row of the handheld's file answers the same
// record for the same row. That keeps a merge from reading a shared account or category once per
// transaction, and stops a chain of references that leads back to a row under construction (a
// category that is its own grandparent). Scopes nest; the outermost one holds the records.
class FKDSyncReadScope {
public:
    FKDSyncReadScope();
    ~FKDSyncReadScope();
    FKDSyncReadScope(const FKDSyncReadScope&) = delete;
    FKDSyncReadScope& operator=(const FKDSyncReadScope&) = delete;

    struct Entry {
        std::shared_ptr<FKDRecord> record;
        bool building = false; // its references are being read
    };
    using Key = std::pair<const FKDEntityDescription*, int64_t>;

    // The entry of a row read before in the open scope; nullptr when none.
    static Entry* lookup(const FKDEntityDescription& entity, int64_t identifier);
    static Entry& insert(const FKDEntityDescription& entity, int64_t identifier,
                         std::shared_ptr<FKDRecord> record);

private:
    bool _outermost;
};
