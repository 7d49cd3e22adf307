// The setting exchanges of the wide families (C13, C132, C13KP) that the controls' claim-time steps
// and the families' device-preparation parts share: the paper width in customized value 3, the
// paper type in customized value 116 and the barcode width mode in memory switch 8. Each request is
// ESC = 1 with the request and waits for the printer's block reply ('\'' for a customized value,
// '!' for a memory switch); each write holds the port for itself, restarts the printer and waits
// until it is back (10000 ms, 30000 ms in group "Ptrs_E").
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

namespace posprinter {

// How a family reads the printer's paper width: the C13 and C13KP know three papers ("2" index 2,
// "3" index 1, anything else 0) and put the index in the receipt's paper record only with
// OptionPaperInvariable bit 0x1; the C132 knows two ("2" index 1, else 0) and always follows it.
enum class WideWidthRule { ThreePapers, TwoPapers };

// index: the receipt's paper index, -1 when the receipt has no width switch (0x4002A bit 0x1). A
// reply too short to hold the value is no answer (106 with 10007).
LONG WideReadPaperWidth(DeviceSetup& setup, WideWidthRule rule, LONG* index, LONG* ext);
// Writes OptionPaperIndex (-1 counts as 0) when it differs from the index read; nothing with
// OptionPaperInvariable bit 0x1 or without the width switch. changed: 1 after a write.
LONG WideWritePaperWidth(DeviceSetup& setup, CPtrIO& io, LONG index, SetupRoad road, LONG* changed, LONG* ext);
// type: 0 to 3 by customized value 116 (1, 257, 513, 769; any other text 0), -1 when the receipt
// has no paper-type setting (0x4002A bit 0x200).
LONG WideReadPaperType(DeviceSetup& setup, LONG* type, LONG* ext);
// OptionPaperType -1 or 0 wants type 0, 1 type 1, and then nothing is written when the printer
// has it already; any other value writes the type read back. type: the type written or kept.
LONG WideWritePaperType(DeviceSetup& setup, CPtrIO& io, LONG* type, SetupRoad road, LONG* changed, LONG* ext);
// Property 0x10011 from memory switch 8 (switch 4, reply byte 5) when the receipt prints barcodes.
// A reply too short to hold the switch is no answer (106 with 10007).
LONG WideReadBarcodeWidthMode(DeviceSetup& setup, LONG* ext);

}   // namespace posprinter
