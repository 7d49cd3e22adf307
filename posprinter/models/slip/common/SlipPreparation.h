// What the multifunction slip printers (QV-Y8111V, QV-Y8111IV and QV-Y3111) share in preparing the
// device, once for all three families (the device core's preparation object of the three is
// CDevicePreparationY8k5.h's):
//
// - ReadSlipUserSetting, the one read of the printer's user setting (customize value 3) that the
//   controls' claim-time set-up and the preparation parts both call.
// - SendSlipSetupSequence, the families' set-up string.
// - StorePrinterId33 / ReadStoredPrinterId33: printer ID 33 as the service objects of one printer
//   hand it on in the value store ("QV.PrinterID.33").
//
// The value-store entries keep the forms the other service objects of the printer (a second
// logical device, the MICR service) read: "QV.CustomValue.3" (and the preparation's
// "QV.CustomValue.12") a 32-bit
// number holding the reply byte, "QV.PrinterID.33" the reply's bytes from its third up to its first
// NUL. Other service objects write that entry too: it is read back only into a record of
// kPrinterId33Limit bytes.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

#include <string>

namespace posprinter {

// ---- the user setting (customize value 3)

inline constexpr char16_t kCustomValue3Name[] = u"QV.CustomValue.3";

// Reads customize value 3 on the parts' port (command 49 then the family builder's 79, the port
// held for the request; record -1, -2, 1, 0x208, -1, 0, 0x350, 0), for the controls'
// ReadUserSetting and the preparation parts' ReadCustomizeValue alike.
// - *value -1 and 0 without a request when the receipt's 0x4002A lacks bit 0.
// - A reply of five bytes or more: *value 1 when its fifth byte is '2' (the fourth is the 0x1F
//   separator), else 0; the receipt's 0x40004 takes *value and the fifth byte is kept as
//   "QV.CustomValue.3". 0 (also when the store refused: the setting was read).
// - Shorter: 106 with extended 0. No reply within 5000 ms: 106 with 10007. A failed send: its result.
LONG ReadSlipUserSetting(const DeviceSetupParts& parts, LONG* value, LONG* ext);

// ---- the printable width

// The information part's printable width (its extended read, then text 15): 1 when the text is
// narrowText (without regard to case), 0 for any other text, -1 when either read fails.
LONG ReadNarrowPaperByWidth(CPtrBaseInfo* info, const char* narrowText);

// ---- the set-up string

// How a slip family's set-up string differs from the kit's sequence (DeviceSetup::SendSetupSequence,
// whose justification argument is -1 here).
struct SlipSetupForm {
    // The extended status enable (command 10004) after the margin where information number 6000
    // (the back head) is not 0; an unreadable 6000 then ends it with that result, nothing sent.
    bool extendedStatusByBackHead = true;
    // GS ( H 2 0 0x40 1 (command 112 with 1) after the clear-on-error settings.
    bool settingStation = true;
    // The slip setting (command 129 with the slip's 0x40423) at the end.
    bool slipSetting = true;
};
// The one set-up string of the slip families, for the controls' claim-time set-up and the
// preparation parts alike (the default form is the QV-Y8111V's and QV-Y8111IV's).
LONG SendSlipSetupSequence(const DeviceSetup& setup, CPtrBaseInfo* info, CPtrCommonRcmd* rcmd,
                           const SlipSetupForm& form, LONG* ext);

// ---- printer ID 33 in the value store

inline constexpr char16_t kPrinterId33Name[] = u"QV.PrinterID.33";
// The longest printer ID 33 text kept and read back.
inline constexpr size_t kPrinterId33Limit = 10;

// Keeps the reply to GS I 0x21 (as the port hands it over: header byte first) as
// "QV.PrinterID.33": the bytes from the third up to the first NUL (none past it). 0 when
// kept, 111 when the store refused; 0 and nothing kept for a reply of two bytes or fewer.
LONG StorePrinterId33(CPtrIO* io, const CStringEx& reply);
// What another service object of the printer kept: true with the text when it is there and no
// longer than kPrinterId33Limit; false otherwise (text empty).
bool ReadStoredPrinterId33(CPtrIO* io, std::string& text);

}   // namespace posprinter
