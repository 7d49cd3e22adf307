// The label family's set-up steps that its control (the claim) and its device preparation (the
// enabling) both run: the printer-ID paper index, the initial settings and the paper layout that
// decides CapRecMarkFeed.
#pragma once

#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"
#include "printerkit/parts/DeviceSetup.h"

namespace posprinter2::v362 {

// The paper index from the printer's value 112 (GS I 0x70, "_" digit NUL): 2 for a '2', 1 for a
// '1', else 0, the digit handed to the device core as "QV.PrinterID.112"; a reply without the
// digit is 106/10007. The claim always asks; the enabling only while 0x4002A has bit 0.
LONG ReadPaperWidthIndex(printerkit::DeviceSetup& setup, printerkit::CPtrIO& io, mobile::SwitchAsked asked,
                         LONG* index, LONG* ext);

// ESC = 1, justification and margin, the two clear-on-error settings, the response mode 2, the
// panel buttons off (ESC c 5 1) with "OptionPanel" 1, then the device key's "InitDeviceCustom".
printerkit::CStringEx InitialSettings(const printerkit::DeviceSetup& setup);

// CapRecMarkFeed from the printer's paper layout (FS ( L 2 0 0x22 0x40): 2 (to the cutter) for
// paper with black marks, the layout kind '3' after the reply's first unit separator; 0 for any
// other kind, an empty reply or none. A send that failed changes nothing.
void ReadPaperLayout(printerkit::DeviceSetup& setup);

// The layout kind a paper-layout reply carries: the byte after the first 0x1F (the first byte
// when it holds none), 0 when the 0x1F ends it or the reply is empty.
BYTE PaperLayoutKind(const printerkit::CStringEx& reply);

}   // namespace posprinter2::v362
