// The printer exchanges and rules of the C38 and C382 families that the controls' claim-time steps
// and the families' device-preparation parts share, with what sets the two generations apart.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/DeviceSetup.h"

#include <string>

namespace posprinter {

// What the C382 generation does differently from the C38.
struct C38Generation {
    // The settings step reads and writes the paper type after the paper width (C382), instead of
    // writing the paper width.
    bool paperTypeStep;
    // The multi-byte control reads the paper width itself (GS I n into the receipt's 0x40004).
    bool multiByteReadsWidth;
    // The multi-byte settings step asks the multilingual setting a second time (C38).
    bool multilingualTwice;
    // The drawer kick is allowed on every port (C382), not only on network and wireless ones.
    bool drawerKickOnAnyPort;
    // "THAI 1 PASS" is a font name of its own (0x203EC 1); every other name clears 0x203EC (C382).
    bool thaiOnePassFont;
    // The plain control prints through the generation's own text part (CPtrC382Text).
    bool ownTextPart;
};

extern const C38Generation kC38Generation, kC382Generation;

namespace c38id {
// The bitmap-union value the multi-byte C382 control takes once the printer told its paper width.
constexpr LONG kBitmapUnion = 13;
}   // namespace c38id

// The record of every request of the family, and of the setting-record write.
inline constexpr PTR_DATA_INFO kC38RequestRecord{-1, -2, 1, 520, -1, 0, 848, 0};
inline constexpr PTR_DATA_INFO kC38SwitchWriteRecord{-1, -2, 1, 520, -1, 0, 784, 0};

// ESC = 1 with GS I q (reply kind 2): on 0 when byte 1 of the information reply is '0', else 1.
// Nothing is asked (on 0) while 0x10007 is 0. No reply in 5000 ms: 106 with 10007.
LONG C38ReadPowerNotify(DeviceSetup& setup, LONG* on, LONG* ext);
// ESC = 1 with GS I n (reply kind 9): the setting reply; 106 with 10007 when none comes in 5000 ms
// or it holds 3 bytes or fewer.
LONG C38QuerySetting(DeviceSetup& setup, CPtrIO& io, CStringEx& reply, LONG* ext);
// Bit 0 of byte 2 of a setting reply: the narrow (58 mm) paper.
inline bool C38NarrowPaper(const CStringEx& reply) { return reply.size() > 2 && (reply[2] & 0x01) != 0; }
// Custom value 7 with a random 16-bit tag (reply kind 6): 0x103FA answered ('7' in byte 2), 0x103F9
// the Thai one-pass mode (answered and byte 4 not '0'; a reply that ends before it counts as on),
// 0 with the font "VIETNAMESE". No reply in 5000 ms: 106 with 10007.
LONG C38ReadMultilingualSetting(DeviceSetup& setup, CPtrBaseProperty& property, LONG* ext);
// The code page of a font name: "KANJI JAPANESE" 932, "CHINA GB2312" 936 (0x80012 0), "CHINA
// GB18030" 936 (0x80012 1), "TAIWAN BIG-5" 950, "THAI 3 PASS" 874, any other 932; with
// thaiOnePassFont "THAI 1 PASS" sets 0x203EC 1 and nothing else, every other name 0x203EC 0 first.
void C38SelectCodePage(const C38Generation& generation, CPtrBaseProperty& property,
                       const std::string& fontName);
// The identity check of the multi-byte controls and parts: item 8, the maker "TALVO" exactly (kind
// 2), the model id, then the firmware text: "-A" sets 0x203EC 1; otherwise the C38 generation
// clears 0x203EC and the font text (trailing blanks cut) of a kanji model selects the code page;
// then the external fonts' character set (0x103FB) or, when applyDefault is given, the default one.
// Returns the last information read's result, or the failing step's.
LONG C38CheckIdentity(const C38Generation& generation, DeviceSetup& setup, CPtrBaseInfo& info,
                      CPtrBaseProperty& property, void (*applyDefault)(void*), void* context, LONG* ext);

}   // namespace posprinter
