// The port parts of the compact families Pocket2, Pocket1 (with its 42-column mode), Pocket3
// (with Pocket98) and the compact multi-font family (all its editions): the service's port part
// with the kit's processing deadline and completion wait (printerkit/parts/ProcessingWaitIO.h, the
// first service's compact port parts' too) and the compact header answers ('r' counted for a
// waiting request, else DirectIO events). The classes differ by name only.
#pragma once

#include "posprinter2/output/CPtrIO.h"
#include "printerkit/parts/ProcessingWaitIO.h"

namespace posprinter2 {

class CPtrPocketIO : public printerkit::CompactRepliesIO<CPtrIO> {
public:
    using CompactRepliesIO::CompactRepliesIO;
    ~CPtrPocketIO() override;
};

}   // namespace posprinter2
