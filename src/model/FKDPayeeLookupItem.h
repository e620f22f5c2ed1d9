/*
 * Adds no rules of its own to the payee lookup item's persistence.
 */
#pragma once

#include "FKDPayeeLookupItemGenerated.h"

class FKDPayeeLookupItem : public FKDPayeeLookupItemGenerated {
public:
    using FKDPayeeLookupItemGenerated::FKDPayeeLookupItemGenerated;
};
