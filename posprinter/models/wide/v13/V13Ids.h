// The ids the label printers' stores give meanings of their own.
#pragma once

#include "platform/base/Types.h"

namespace posprinter::v13id {

// Device values from the printer's type information.
constexpr LONG PeelerModel = 0x10011;
constexpr LONG TypeInformation = 0x10012;
constexpr LONG FeatureFlag = 0x10013;

// The receipt station of the wide label printers (CPtrV13StReceiptProperty).
constexpr LONG PaperWidthMaxMm = 0x40037;
constexpr LONG PaperWidthMinMm = 0x40038;
constexpr LONG PaperWidthDefaultMm = 0x40039;
constexpr LONG LineWidthDots = 0x4003A;
constexpr LONG PaperWidthMm = 0x4003B;      // 0: the default width
constexpr LONG PaperLayoutKind = 0x80015;   // 0 plain receipt paper, 2 black mark or labels

// The receipt station of the liner-free printers (CPtrV13LinerFreeStReceiptProperty).
constexpr LONG PendingLineSpacing = 0x40039;
constexpr LONG PendingLineChars = 0x4003A;
constexpr LONG ColumnModeWidth = 0x4003B;
constexpr LONG FullLineWidth = 0x4003C;   // read: the full width; set: LineWidthMax
constexpr LONG ColumnMode = 0x803FC;

}   // namespace posprinter::v13id
