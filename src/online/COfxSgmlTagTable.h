#pragma once

#include "CSgmlTagTable.h"

// The tags of OFX 1.02 and the extension tags that institutions' servers send.
class COfxSgmlTagTable : public CSgmlTagTable {
public:
    size_t TableSize() const override;
    const Row* Table() const override;
};
