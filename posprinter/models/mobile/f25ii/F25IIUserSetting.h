// The F25II family's user-setting steps, which its control and its preparation parts share.
//
// The read (only where the receipt reads its settings, 0x4002A bit 0x1): ESC = 1 and the
// customize-value-3 request, the port not taken for exclusive use; no reply in 5000 ms is 106 with
// 10007; byte 5 of the reply '2' gives 0, '3' gives 1, anything else (or a shorter reply) -1.
// The paper-index step: "OptionPaperIndex" (absent: 0), when it differs from a value read,
// becomes the receipt's 0x40004; nothing is sent and the printer does not restart. A read that
// found no answer (-1) leaves 0x40004 as it is.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

namespace posprinter {

LONG ReadF25IIUserSetting(DeviceSetup& setup, LONG* value, LONG* ext);
LONG ApplyF25IIPaperIndex(DeviceSetup& setup, LONG value, LONG* ext);

}   // namespace posprinter
