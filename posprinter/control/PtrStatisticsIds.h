// The printer statistics the service counts: 0x20000 plus the position in the printer statistics
// list. They are the statistics part's numbering, not ids of a property store.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::statid {

enum : LONG {
    CommunicationErrorCount = 0x20001,
    BarcodePrintedCount = 0x20002,
    FormInsertionCount = 0x20003,
    JournalCharacterPrintedCount = 0x20005,
    JournalLinePrintedCount = 0x20006,
    NvramWriteCount = 0x20008,
    PaperCutCount = 0x20009,
    FailedPaperCutCount = 0x2000A,
    PrintSideChangeCount = 0x2000C,
    FailedPrintSideChangeCount = 0x2000D,
    ReceiptCharacterPrintedCount = 0x2000E,
    ReceiptLineFeedCount = 0x20010,
    ReceiptLinePrintedCount = 0x20011,
    SlipCharacterPrintedCount = 0x20012,
    SlipLineFeedCount = 0x20014,
    SlipLinePrintedCount = 0x20015,
    StampFiredCount = 0x20016,
};

}   // namespace posprinter::statid
