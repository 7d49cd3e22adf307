// The port part of the pocket printers: their port reports "accepted, still travelling" (send
// kind 100) before the data is out, so the send wait is longer and ends 30 s after such a report
// (the kit's processing wait, printerkit/parts/ProcessingWaitIO.h); a header reply 0x72 is a
// reply a caller may wait for, else the application's data.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/ProcessingWaitIO.h"

namespace posprinter {

class CPtrPocket1IO : public printerkit::CompactRepliesIO<CPtrIO> {
public:
    using CompactRepliesIO::CompactRepliesIO;
    ~CPtrPocket1IO() override;
};

}   // namespace posprinter
