// The printer statistics the first and the legacy printer services count: 0x20000 plus the
// position in the POS printer's statistics list. They number the statistics part's values, not a
// property store's (the second service's receipt list is its own: posprinter2/control/).
#pragma once

#include "platform/base/Types.h"

namespace printerkit::statid {

enum : LONG {
    HoursPoweredCount = 0x20000,
    CommunicationErrorCount = 0x20001,
    BarcodePrintedCount = 0x20002,
    FormInsertionCount = 0x20003,
    HomeErrorCount = 0x20004,
    JournalCharacterPrintedCount = 0x20005,
    JournalLinePrintedCount = 0x20006,
    MaximumTempReachedCount = 0x20007,
    NVRAMWriteCount = 0x20008,
    PaperCutCount = 0x20009,
    FailedPaperCutCount = 0x2000A,
    PrinterFaultCount = 0x2000B,
    PrintSideChangeCount = 0x2000C,
    FailedPrintSideChangeCount = 0x2000D,
    ReceiptCharacterPrintedCount = 0x2000E,
    ReceiptCoverOpenCount = 0x2000F,
    ReceiptLineFeedCount = 0x20010,
    ReceiptLinePrintedCount = 0x20011,
    SlipCharacterPrintedCount = 0x20012,
    SlipCoverOpenCount = 0x20013,
    SlipLineFeedCount = 0x20014,
    SlipLinePrintedCount = 0x20015,
    StampFiredCount = 0x20016,
};

}   // namespace printerkit::statid
