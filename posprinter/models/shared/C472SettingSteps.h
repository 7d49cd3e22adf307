// The setting exchanges of the C472 family that the control's claim-time steps and the family's
// device-preparation parts share: GS I q (power-on notification) and GS I p (paper width), each
// answered by a three-byte information reply whose second byte is '0' or '1'. A reply of another
// length is no answer (106 with 10007).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

namespace posprinter {

// The paper widths the setting-record write takes (command 82).
constexpr LONG kC472Paper58mm = 58, kC472Paper80mm = 80;

// The key of the device information that keeps the paper-width byte.
inline constexpr char16_t kC472PaperWidthKey[] = u"QV.PrinterID.112";

// on: 1 when the printer's power-on notification is on. Nothing is asked (on 0) when the model
// has no such setting.
LONG C472ReadSettingSwitch(DeviceSetup& setup, LONG* on, LONG* ext);
// How long a GS I p reply may be: exactly three bytes, or three and more.
enum class SettingReplyLength { Exact, AtLeast };
// GS I p and its reply (exactly three bytes, or at least three).
LONG C472QueryPaperSetting(DeviceSetup& setup, CStringEx& reply, LONG* ext,
                           SettingReplyLength length = SettingReplyLength::Exact);
// width: 1 for 58 mm, 0 for 80 mm, -1 when the receipt reads no paper width. Selects the receipt's
// paper record of that index in property (a record the receipt refuses leaves the table's paper)
// and stores the reply byte under kC472PaperWidthKey.
LONG C472ReadPaperWidth(DeviceSetup& setup, CPtrBaseProperty* property, CPtrIO* io, LONG* width, LONG* ext);

}   // namespace posprinter
