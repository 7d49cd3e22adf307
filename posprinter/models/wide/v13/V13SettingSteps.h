// The printer-setting exchanges of the label family and its liner-free sister, once for both
// set-up roads (the control's claim and the device core's preparation; the road decides the
// restart wait): customized value 117 (paper width, GS ( E 6 0x75) and 116 (two-colour paper),
// the paper layout (GS ( E 0x32 0x50), memory switches 8 and 6, and the replies they give.
//
// Reads go out with the read record and wait for a setting reply (kind 6, the second reply
// buffer); writes hold the port for themselves and wait for the printer's restart (30 s for a
// "Ptrs_E" group, else 10 s).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

namespace posprinter {

// The paper layout reply: whether it reports 80 mm paper, and its eight fields (the first the
// paper kind: 48 receipt paper, 49 with black marks, 64 and 65 die-cut labels without and with
// black marks; the eighth the line width).
struct V13PaperLayout {
    LONG is80mm = 0;
    LONG fields[8] = {};
};

// The reply parsed: a reply that starts with '7' or has '9' second; the fields from position 5 up
// to the one before the last, separated by 0x1F (a non-digit counts as the digit 0). A field of
// more than nine characters would overflow: the reply then counts as unparsed. false when
// unparsed (every output 0).
bool V13ParsePaperLayout(const CStringEx& reply, V13PaperLayout* layout);
// Customized value 117 from its reply: the characters at 6 and 7 as a decimal number (0 for a
// shorter reply).
LONG V13PaperWidthFromReply(const CStringEx& reply);
// Customized value 116: 1 when the characters at 6, 7 and 8 are "257", else 0.
LONG V13PaperTypeFromReply(const CStringEx& reply);
// Memory switch 8: 1 when the character at 5 is '1'.
LONG V13MemorySwitch8FromReply(const CStringEx& reply);
// The liner-free paper-width mode for a width in millimetres from the memory switch 6 reply
// (more than 10 bytes): 40 mm 3 or 4, 58 mm 5 or 2, 80 mm 0, 1 or 6; any other width 6 (the
// width absent). false for a reply of 10 bytes or less.
bool V13WidthModeFromReply(LONG millimetres, const CStringEx& reply, LONG* mode);
// The type-information flag from the GS I 0x21 reply: longer than 5 bytes, 0x21 second, bit 0 of
// the fifth byte.
LONG V13TypeInfoFromReply(const CStringEx& reply);
// The liner-free paper-width mode at open from OptionPaperIndex p (-1 read as 0) and
// OptionColumnMode c.
LONG V13LinerFreeOpenWidthMode(LONG paperIndex, LONG columnMode);
// The paper layout kind k applied to the receipt: 48 no marks; 49, 64, 65 marks (CapRecMarkFeed
// 15, 0x80003 bit 1, layout kind 2); other kinds change nothing.
void V13ApplyPaperLayout(CPtrBaseProperty* property, LONG kind);

// What the exchanges run over: the setup view of the road's parts, and the store and port part
// it was made of.
struct V13Setup {
    explicit V13Setup(const DeviceSetupParts& parts)
        : setup(parts), property(parts.property), io(parts.io), statistics(parts.statistics),
          info(parts.info), deviceKey(parts.deviceKey)
    {}
    DeviceSetup setup;
    CPtrBaseProperty* property;
    CPtrIO* io;
    CPtrStatistics* statistics;
    CPtrBaseInfo* info;
    std::u16string deviceKey;
};

// The exchanges. linerFree chooses the paper-width setting bit (1 instead of 4).
LONG V13ReadPaperWidthSetting(V13Setup& s, bool linerFree, LONG* value, LONG* ext);
// Writes OptionPaperWidth (or the receipt's default 0x40039) when it differs from current.
LONG V13WritePaperWidthSetting(V13Setup& s, SetupRoad road, LONG current, LONG* changed, LONG* ext);
LONG V13ReadPaperTypeSetting(V13Setup& s, LONG* value, LONG* ext);
// OptionPaperType -1/0 wants 0, 1 wants 1 (nothing when already so); any other value writes the
// current value back.
LONG V13WriteTwoColorPaperSetting(V13Setup& s, SetupRoad road, LONG current, LONG* changed, LONG* ext);
// 113 when State is not idle; the layout applied and its eighth field in 0x4003A.
LONG V13ReadPaperLayout(V13Setup& s, LONG* ext);
LONG V13ReadMemorySwitch8(V13Setup& s, LONG* ext);
// The memory-switch-8 feature (0x10013) off for a firmware below the store's floor.
void V13CheckFeatureVersion(CPtrBaseProperty* property, LONG version);
LONG V13ReadPaperWidthMode(V13Setup& s, LONG millimetres, LONG* mode, LONG* ext);

// The identity check: status byte, maker, model id (77, the peeler model, whatever 0x10001 holds),
// the memory-switch-8 feature by firmware (only when the firmware version was read), the printer's
// multi-byte font; V13 then its default character set.
LONG V13VerifyDevice(V13Setup& s, bool linerFree, LONG* ext);
// The initial settings: alignment, margin, the clear-on-error settings, line start, panel, the
// slip's removal settings, the device key's InitDeviceCustom; then the statistics (the peeler
// model's attributes 0x20009 and 0x2000A 273).
LONG V13SendInitialSettings(V13Setup& s, LONG* ext);

// The setting check of both families: V13 width, paper type, layout and memory switch 8 (changed
// 1 when a write restarted the printer); liner-free width, mode (0x803FC, 0x40004) and memory
// switch 8, nothing written.
LONG V13CheckPrinterSettings(V13Setup& s, SetupRoad road, bool linerFree, LONG* changed, LONG* ext);

}   // namespace posprinter
