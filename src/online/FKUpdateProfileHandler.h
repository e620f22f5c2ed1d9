#pragma once

#include "COfxClient.h"

#include <string>

// Keeps what a profile response says: the profile text and whether the bank needs a client UID.
class FKUpdateProfileHandler : public COfxClient::MGetProfileEventHandler {
public:
    bool Progress(unsigned short percent) override;
    int ProcessProfile(const char* profile) override;
    void setRequiresClientUID(bool required) override { _requiresClientUID = required; }

    const std::string& profile() const { return _profile; }
    bool requiresClientUID() const { return _requiresClientUID; }

private:
    std::string _profile;
    bool _requiresClientUID = false;
};
