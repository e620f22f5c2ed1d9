#pragma once

#include "FKOnlineSummary.h"

// The summary of one account's download. OK takes every download of it that still awaits review: a
// paired one into its twin, the others as new; Review leads to the review instead.
class FKSingleAccountOnlineSummary : public FKOnlineSummary {
public:
    using FKOnlineSummary::FKOnlineSummary;

    void setResults(const FKDownloadResults& results) { setDownloadResults({results}); }
    void review() override;
    void aboutToEnd(bool ok) override;
};
