/*
 * Remembers the instance made last; destroying an older one leaves that pointer alone.
 */
#include "FKAccountBalances.h"

namespace {
FKAccountBalances* sShared = nullptr;
} // namespace

FKAccountBalances* FKAccountBalances::shared() {
    return sShared;
}

FKAccountBalances::FKAccountBalances() {
    sShared = this;
}

FKAccountBalances::~FKAccountBalances() {
    if (sShared == this) sShared = nullptr;
}
