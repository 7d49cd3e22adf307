// The statistics this service counts: 0x20000 plus the position in its printer statistics list
// (a receipt printer's list). These number the statistics part's values, not a property store's.
#pragma once

#include "platform/base/Types.h"

namespace posprinter2::statid {

enum : LONG {
    HoursPoweredCount = 0x20000,
    CommunicationErrorCount = 0x20001,
    BarcodePrintedCount = 0x20002,
    HomeErrorCount = 0x20003,
    MaximumTempReachedCount = 0x20004,
    NVRAMWriteCount = 0x20005,
    PaperCutCount = 0x20006,
    FailedPaperCutCount = 0x20007,
    PrinterFaultCount = 0x20008,
    ReceiptCharacterPrintedCount = 0x20009,
    ReceiptCoverOpenCount = 0x2000A,
    ReceiptLineFeedCount = 0x2000B,
    ReceiptLinePrintedCount = 0x2000C,
    StampFiredCount = 0x2000D,
};

}   // namespace posprinter2::statid
