// The identity steps of the families' device preparation, shared by the compact C472 parts and the
// standard C46x parts: the printer information checked against the configured model, and the
// printer's multi-byte font name mapped to the code page it selects.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

#include <string>

namespace posprinter {

// Whether the identity check compares the maker text the printer reports.
enum class MakerCheck { No, Yes };

// Reads the printer information and checks item 8, the maker text "TALVO" (MakerCheck::Yes with
// device-information kind 2) and the model id: 0, the read's error, or 106 with 10003. *last is the
// result of the model id's read.
LONG CheckPrinterIdentity(const DeviceSetup& setup, CPtrBaseInfo& info, MakerCheck maker, LONG* last, LONG* ext);

// The font names a family knows: SingleByte the four names of the single-byte parts (GB18030
// unknown), Multilingual the compact multilingual parts' (with Thai one pass, which keeps the code
// page), MultiByte the standard multi-byte parts' (GB2312 and GB18030 set the GB18030 flag).
enum class FontNames { SingleByte, Multilingual, MultiByte };

// What a font name selects. gb18030 -1: the GB18030 flag (0x80012) stays; keepsCodePage: the code
// page stays and the single-byte multilingual mode goes on.
struct FontChoice {
    LONG codePage;
    LONG gb18030;
    bool keepsCodePage;
};
// Trailing blanks do not count; an unknown name selects 932.
FontChoice ChooseFontCodePage(FontNames names, std::string fontName);

// The receipt's colour capabilities and page and raster values for paper type 1 (two-colour) or
// any other (single-colour), then the stations' derived values again.
void ApplyReceiptPaperType(CPtrBaseProperty& property, LONG paperType);

}   // namespace posprinter
