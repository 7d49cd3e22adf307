// The port parts of the standard families C466 and C467MultiFont: the service's port part with the
// kit's processing deadline and completion wait (printerkit/parts/ProcessingWaitIO.h, which the
// compact port parts have too). Replies go to the service's handler: an 'r' answer is no header
// answer here (the compact families count it or pass it on as DirectIO events). The two classes
// differ by name only.
#pragma once

#include "posprinter2/output/CPtrIO.h"
#include "printerkit/parts/ProcessingWaitIO.h"

namespace posprinter2 {

class CPtrStandardIO : public printerkit::ProcessingWaitIO<CPtrIO> {
public:
    using ProcessingWaitIO::ProcessingWaitIO;
    ~CPtrStandardIO() override;
};

}   // namespace posprinter2
