/*
 * Turns a command id, a station and up to five numbers into the bytes to send to the printer.
 * GetCommand takes the lock, finds the id's row by binary search and calls the row's builder,
 * which is either one of the functions here or a Make method of the kit's class. Builders read
 * what the station can do through Value, and many append nothing when it lacks the ability or a
 * parameter is out of range. An empty result is therefore an ordinary answer that callers must
 * expect.
 */
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace posprinterlegacy {

using namespace plat::opos;

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

namespace {

// The list holds BYTE, and braces do not accept a narrowing conversion, so a value computed at run
// time has to be cast by the builder. The cast keeps the low eight bits, which is why ranges are
// checked before the bytes are added.
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

// The OPOS capabilities the inline rows read (by the station).

using Build = void (*)(CPtrCommonRcmd&, CStringEx&, LONG, const LONG*);

// This service's own builders (the rows the kit's byte builders do not build the same way).

void addWord(CStringEx& o, int64_t v) { add(o, {static_cast<BYTE>(v & 0xFF), static_cast<BYTE>((v >> 8) & 0xFF)}); }

// Writes the head of a one-dimensional barcode; the data is not part of it. There are two forms:
// the counted one carries the length as its last byte, the other has no length and relies on a NUL
// after the data. Symbology 104 with 13 characters gives 1D 6B 43 0D in the counted form and 1D 6B
// 02 in the other.
void barcodeType(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG length)
{
    // counted and nul are the symbology bytes of the two forms, and nul is -1 where the second
    // form does not exist. low and high are inclusive lengths and are applied to the counted form
    // alone.
    struct Form { LONG symbology; int counted; LONG low, high; int nul; };
    static constexpr Form kForms[] = {
        {101, 0x41, 11, 12, 0x00}, {102, 0x42, 11, 12, 0x01}, {103, 0x44, 7, 8, 0x03},
        {104, 0x43, 12, 13, 0x02}, {106, 0x46, 1, 255, 0x05}, {107, 0x47, 1, 255, 0x06},
        {108, 0x45, 1, 255, 0x04}, {109, 0x48, 1, 255, -1},   {110, 0x49, 2, 255, -1},
        {123, 0x49, 2, 255, -1},
    };
    const auto* f = std::find_if(std::begin(kForms), std::end(kForms), [&](const Form& x) { return x.symbology == symbology; });
    if (f == std::end(kForms)) return;
    const LONG bits = r.Value(stid::Barcode, s);
    // Bit 0x2 means the station takes the counted form, bit 0x1 the NUL-ended one. The counted
    // form is tried first, so a station value of 3 uses it, and a length it refuses does not fall
    // back to the other form.
    if (bits & 0x2) {
        // Symbology 106 encodes digits in pairs, so an odd length is refused: 7 gives nothing, 8
        // is accepted.
        if (length < f->low || length > f->high || (symbology == 106 && length % 2 != 0)) return;
        add(o, {0x1D, 0x6B, static_cast<BYTE>(f->counted), static_cast<BYTE>(length)});
    } else if ((bits & 0x1) && f->nul >= 0) {
        // In this form symbology 103 needs a station value of exactly 1; with a further bit set,
        // such as 0x11, nothing is written.
        if (symbology == 103 && bits != 1) return;
        add(o, {0x1D, 0x6B, static_cast<BYTE>(f->nul)});
    }
}

// The symbol function byte of a two-dimensional symbology, -1 when the station lacks it; other
// symbologies only for the module size.
int symbolFunction(CPtrCommonRcmd& r, LONG s, LONG symbology, bool moduleSize)
{
    // Each family of symbols has its own bit in the station's barcode value, and the byte returned
    // is the one GS ( k uses to name the family. With a value of 0x30, for instance, symbologies
    // 201 and 202 give 0x30 and 0x32, while 504 gives -1.
    const LONG bits = r.Value(stid::Barcode, s);
    if (symbology == 201) return bits & 0x10 ? 0x30 : -1;
    if (symbology == 504 || symbology == 505) return bits & 0x40 ? 0x31 : -1;
    if (symbology == 202 || (symbology >= 501 && symbology <= 503)) return bits & 0x20 ? 0x32 : -1;
    if (symbology >= 508 && symbology <= 510) return bits & 0x80 ? 0x33 : -1;
    // For the module size, any symbology not matched above falls through to here, so its caller
    // must not take a result of 0x34 as proof that the symbology is a known one.
    if (moduleSize) return bits & 0x100 ? 0x34 : -1;
    return -1;
}

bool isQr(LONG symbology) { return symbology == 504 || symbology == 505; }
bool isMaxi(LONG symbology) { return symbology == 202 || (symbology >= 501 && symbology <= 503); }

// Writes the head of the store command; the symbol's data has to follow it, exactly length bytes
// long, because the printer counts the bytes by the length word. Print and size requests come from
// symbolFixed and work on what was stored here.
void symbolStore(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG length)
{
    const int cn = symbolFunction(r, s, symbology, false);
    LONG limit = 0;
    if (symbology == 201) limit = 65532;
    else if (isQr(symbology)) limit = 7089;
    else if (isMaxi(symbology)) limit = 138;
    // Symbologies 508 to 510 can have a function byte but keep a limit of 0, so they are refused
    // here; their data goes through the separate DataBar store row. An empty symbol is refused as
    // well.
    if (cn < 0 || limit == 0 || length < 1 || length > limit) return;
    add(o, {0x1D, 0x28, 0x6B});
    // The count covers the three bytes after it as well as the data. For 7089 characters it is
    // 7092, written low byte first as B4 1B; the largest limit, 65532, gives 65535 and just fits
    // the word.
    addWord(o, static_cast<int64_t>(length) + 3);
    add(o, {static_cast<BYTE>(cn), 0x50, 0x30});
}

// The shared form of the commands that have no parameter of their own: the table passes 0x51 to
// print the stored symbol and 0x52 to ask for its size.
void symbolFixed(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, BYTE fn)
{
    const int cn = symbolFunction(r, s, symbology, false);
    if (cn < 0 || cn > 0x32) return;   // PDF417, QR Code and MaxiCode only
    add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, static_cast<BYTE>(cn), fn, 0x30});
}

// What level means depends on the symbology. For 201, kind 0x30 takes a fixed level from 0x30 to
// 0x38, and kind 0x31 a ratio from 1 to 40. The QR symbologies ignore kind and take 0x30 to 0x33.
// Any other combination, MaxiCode included, writes nothing, which leaves the printer's setting as
// it was.
void symbolErrorCorrection(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG kind, LONG level)
{
    if (symbolFunction(r, s, symbology, false) < 0) return;
    if (symbology == 201 && ((kind == 0x30 && level >= 0x30 && level <= 0x38) || (kind == 0x31 && level >= 1 && level <= 40)))
        add(o, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, static_cast<BYTE>(kind), static_cast<BYTE>(level)});
    else if (isQr(symbology) && level >= 0x30 && level <= 0x33)
        add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, static_cast<BYTE>(level)});
}

// Unlike the other symbol builders, this one passes true to symbolFunction and so also serves the
// family with function byte 0x34. The size must fit one byte; 0 is refused along with negative
// values.
void symbolModuleSize(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG size, LONG width)
{
    const int cn = symbolFunction(r, s, symbology, true);
    if (cn < 0 || size < 1 || size > 255) return;
    add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, static_cast<BYTE>(cn), 0x43, static_cast<BYTE>(size)});
    // Symbology 510 gets a second command that sets its greatest width. Narrower requests are
    // raised to 106, so a width of 50 is sent as 6A 00 and one of 300 as 2C 01.
    if (symbology == 510) {
        add(o, {0x1D, 0x28, 0x6B, 0x04, 0x00, static_cast<BYTE>(cn), 0x47});
        addWord(o, std::max<LONG>(width, 106));
    }
}

// The MaxiCode symbologies take a mode from 0x32 to 0x36, the QR ones model 0x31 or 0x32. The QR
// command has one more byte, a closing zero, and its length byte is 4 instead of 3 for that
// reason; the two must be changed together.
void symbolModel(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG value)
{
    if (symbolFunction(r, s, symbology, false) < 0) return;
    if (isMaxi(symbology) && value >= 0x32 && value <= 0x36)
        add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x32, 0x41, static_cast<BYTE>(value)});
    else if (isQr(symbology) && (value == 0x31 || value == 0x32))
        add(o, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, static_cast<BYTE>(value), 0x00});
}

void qrFn42(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG value)
{
    // Values are the characters '0' and '1', not the numbers 0 and 1, which are refused.
    if (!isQr(symbology) || symbolFunction(r, s, symbology, false) < 0 || (value != 0x30 && value != 0x31)) return;
    add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42, static_cast<BYTE>(value)});
}

// The table passes the fourth and fifth parameters of GetCommand here, height before width. Both
// are multipliers of the font's normal size, with 1 as the smallest.
void characterSize(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG height, LONG width)
{
    // The limits come from the station. They also keep each part inside its half of the byte: a
    // height above 16 would spill into the width.
    if (height < 1 || height > r.Value(stid::FontHeightMax, s) || width < 1 || width > r.Value(stid::FontWidthMax, s))
        return;
    // Each half holds the multiplier less one, width in the upper half: width 2 and height 3 give
    // 0x12, normal size gives 0x00.
    add(o, {0x1D, 0x21, static_cast<BYTE>((width - 1) * 16 + (height - 1))});
}

// Opens a page for sideways printing in one go: page mode, the print area from the origin, then
// the direction. Page mode comes first because the area and direction that follow belong to it.
// The text and the command that prints the page are left to the caller.
void rotatedPageBegin(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG rotation, LONG length)
{
    const LONG pageMax = r.Value(stid::PageMax, s);
    const LONG dpiX = r.Value(stid::DpiX, s), dpiY = r.Value(stid::DpiY, s);
    // A page maximum of 0 marks a station without page mode. The resolutions are divisors below,
    // so a zero in either has to stop here. The rotations accepted are the two sideways ones, 257
    // to the right and 258 to the left.
    if (pageMax == 0 || (rotation != 258 && rotation != 257) || length < 1 || dpiX == 0 || dpiY == 0) return;
    // A longer page is cut to the station's maximum without an error: with a maximum of 831, a
    // request for 1000 gives 831. The caller has to split longer text itself.
    length = std::min(length, pageMax);
    add(o, {0x1B, 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00});
    // Dots become the units of the station's base pitch. The product is taken in 64 bits so that
    // it cannot overflow before the division, and the division drops any fraction. A length of 400
    // dots at 180 dpi with a base pitch of 360 becomes 800, sent as 20 03.
    addWord(o, static_cast<int64_t>(r.Value(stid::LineWidthMax, s)) * r.Value(stid::BasePitchX, s) / dpiX);
    addWord(o, static_cast<int64_t>(length) * r.Value(stid::BasePitchY, s) / dpiY);
    // The left rotation prints from the bottom up (0x31), the right one from the top down (0x33).
    add(o, {0x1B, 0x54, static_cast<BYTE>(rotation == 258 ? 0x31 : 0x33)});
}

void printDownloadedBitImage(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG doubleDensity)
{
    // Bit 0x8 of the station's bitmap value is needed for a downloaded image;
    // printDownloadGraphics asks for the same bit together with 0x20.
    if (!(r.Value(stid::Bitmap, s) & 0x8)) return;
    const LONG paper = r.Value(stid::Head, s);
    // Head kinds 1 and 2 are sent mode 1 whatever density is asked. The others get 0 for double
    // density, which prints the dots at normal size, and otherwise 3, which doubles them in both
    // directions.
    add(o, {0x1D, 0x2F, static_cast<BYTE>(paper == 1 || paper == 2 ? 1 : (doubleDensity != 0 ? 0 : 3))});
}

// Used for both directions by the graphics builders: 1 prints dot for dot when letter quality is
// on, 2 doubles each dot. An image 288 dots wide thus covers 576 dots without letter quality, so
// the caller has to prepare the image for the same setting.
BYTE graphicsScale(CPtrCommonRcmd& r, LONG s) { return r.Value(PIDXPtr_RecLetterQuality, s) != 0 ? 1 : 2; }

// Writes the head of the command that puts an image into the print buffer. The image bytes must
// follow, as many as size works out to, and the buffer is printed by a separate command.
void storeGraphics(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG colour, LONG width, LONG height)
{
    const LONG bits = r.Value(stid::Bitmap, s);
    if ((colour != 1 && colour != 2) || width < 1 || width > 65524 || height < 1 || height > 65524 || !(bits & 0x20)) return;
    int64_t size = 0;
    BYTE fn = 0;
    // Bit 0x2 selects raster data, where each row is padded to whole bytes, and bit 0x4 column
    // data, where each column is. Raster wins when both are set. An image of 576 by 100 dots needs
    // 72 * 100 = 7200 bytes as raster and 576 * 13 = 7488 as columns, so the caller's data must be
    // laid out by the same choice.
    if (bits & 0x2) { fn = 0x70; size = static_cast<int64_t>(height) * ((width + 7) / 8); }
    else if (bits & 0x4) { fn = 0x71; size = static_cast<int64_t>(width) * ((height + 7) / 8); }
    else return;
    // The ten extra bytes are the six from 0x30 to the colour and the two words for width and
    // height. For 7200 bytes of data the count is 7210, sent as 2A 1C 00 00. Any byte added to the
    // head has to be added here too, or the printer takes the end of the image for commands.
    const int64_t p = size + 10;
    const BYTE b = graphicsScale(r, s);
    // This form has a four-byte count, since an image can be larger than the 65535 bytes a word
    // can state.
    add(o, {0x1D, 0x38, 0x4C, static_cast<BYTE>(p & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF),
            static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 24) & 0xFF), 0x30, fn, 0x30, b, b,
            static_cast<BYTE>(colour == 1 ? 0x31 : 0x32)});
    addWord(o, width);
    addWord(o, height);
}

void printDownloadGraphics(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG colour)
{
    // Both bits, 0x20 for graphics and 0x8 for downloaded images, must be set; testing the masked
    // value for non-zero would accept a station with just one of them.
    if ((colour != 1 && colour != 2) || (r.Value(stid::Bitmap, s) & 0x28) != 0x28) return;
    const BYTE b = graphicsScale(r, s);
    // The image is found by a two-character key: 0x30, then 0x31 or 0x32 by the colour. An image
    // printed this way must have been defined under that key.
    add(o, {0x1D, 0x38, 0x4C, 0x06, 0x00, 0x00, 0x00, 0x30, 0x55, 0x30, static_cast<BYTE>(0x30 + colour), b, b});
}

// Prints a stored image chosen by a number, which is turned into the two-character key the printer
// uses. The image must already be in the printer's memory under that key.
void printNvGraphicsKey(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG key)
{
    // Bits 0x10 and 0x20 are both required. The upper end, 8836, is 94 * 94 and gives the key 7E
    // 20; a larger number would soon leave the range of printable characters.
    if ((r.Value(stid::Bitmap, s) & 0x30) != 0x30 || key < 0 || key > 8836) return;
    BYTE x = 2, y = 2;
    // Head kind 1 is widened in the horizontal direction alone and does not look at letter
    // quality. For other heads letter quality gives the image its own size, and without it both
    // directions are doubled.
    if (r.Value(stid::Head, s) == 1) {
        x = 2;
        y = 1;
    } else if (r.Value(PIDXPtr_RecLetterQuality, s) != 0) {
        x = 1;
        y = 1;
    }
    // The number is split in base 94 and each part is moved up to start at the space character:
    // key 100 is 1 and 6, sent as 21 26. Code that defines an image for this lookup must use the
    // same split.
    add(o, {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, static_cast<BYTE>(key / 94 + 0x20),
            static_cast<BYTE>(key % 94 + 0x20), x, y});
}

void memorySwitchSet2(CPtrCommonRcmd& r, CStringEx& o, LONG on)
{
    // One station with bit 0x1 in its paper value is enough, since the switch belongs to the
    // printer and not to a station. A value other than 0 or 1 writes nothing.
    const bool any = (r.Value(stid::Paper, 2) | r.Value(stid::Paper, 0) | r.Value(stid::Paper, 1)) & 0x1;
    if (!any || (on != 0 && on != 1)) return;
    // Three commands that must stay together and in this order: enter the user setting mode (the
    // letters IN), set the switch, leave the mode (OUT). The middle one lists eight positions;
    // 0x32 leaves a position as it is, and the sixth carries the new value, 0x30 for off or 0x31
    // for on. Without the last command the printer would stay in the setting mode.
    add(o, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E,
            0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, static_cast<BYTE>(0x30 + on), 0x32, 0x32,
            0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

void printQuality(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG on)
{
    const BYTE b = on != 0 ? 1 : 0;
    // The head decides what quality means: kind 1 gets one-way printing, kind 3 smoothing, and
    // kind 4 both with a GS E setting between them. An unknown head writes nothing.
    switch (r.Value(stid::Head, s)) {
    case 1: add(o, {0x1B, 0x55, b}); break;
    case 3: add(o, {0x1D, 0x62, b}); break;
    case 4: add(o, {0x1B, 0x55, b, 0x1D, 0x45, static_cast<BYTE>(on != 0 ? 0x14 : 0x00), 0x1D, 0x62, b}); break;
    default: break;
    }
}

// The index is this service's own numbering, not the byte the printer expects. CPtrCommonInfo
// relies on it: its requests 0 to 2 become 01 to 03, and its texts 3 to 8 become 41 to 45 and 70.
// A new id therefore belongs at the end, with the upper bound raised to match.
void printerIdRequest(CStringEx& o, LONG index)
{
    static constexpr BYTE kIds[] = {0x01, 0x02, 0x03, 0x41, 0x42, 0x43, 0x44, 0x45, 0x70, 0x04, 0x21};
    if (index < 0 || index > 10) return;
    add(o, {0x1D, 0x49, kIds[index]});
}

// Selects the printer's code table and international set for a code page, then puts the
// double-byte mode right. Page 932 without overrides gives 1B 74 01 1B 52 08 1C 43 01. The station
// is not needed, because the overrides are read as printer-wide values.
void characterSet(CPtrCommonRcmd& r, CStringEx& o, LONG codePage)
{
    enum Prefix { A, B, C };
    struct Page { LONG codePage; LONG table; LONG intl; Prefix prefix; };
    // Several pages share a table: 998 uses that of 437, and 999 that of 1252. The last column
    // picks the double-byte commands sent at the end.
    static constexpr Page kPages[] = {
        {437, 0, 0, A}, {998, 0, 0, A}, {850, 2, 0, A}, {852, 18, 0, A}, {858, 19, 0, A}, {860, 3, 0, A},
        {863, 4, 0, A}, {865, 5, 0, A}, {866, 17, 0, A}, {874, 20, 0, A}, {120, 20, 0, A}, {121, 21, 0, A},
        {126, 26, 0, A}, {130, 30, 16, A}, {131, 31, 16, A}, {254, 254, 0, A}, {255, 255, 0, A},
        {932, 1, 8, B}, {936, 0, 0, C}, {949, 0, 0, C}, {950, 0, 0, C}, {999, 16, 0, A}, {1252, 16, 0, A},
        {1258, 30, 16, A},
    };
    const auto* p = std::find_if(std::begin(kPages), std::end(kPages), [&](const Page& x) { return x.codePage == codePage; });
    // An unknown page writes nothing, so the printer goes on with the table it had; the caller can
    // tell by the empty result.
    if (p == std::end(kPages)) return;
    LONG table = p->table;
    // The device's table choice counts for two pages and within limits: 874 accepts 20 to 26, 1258
    // accepts 31. For other pages, or values outside these, the table's own entry stands.
    const LONG tableOverride = r.Value(pid::TableChoice, -1);
    if (codePage == 874 && tableOverride >= 20 && tableOverride <= 26) table = tableOverride;
    if (codePage == 1258 && tableOverride == 31) table = 31;
    // -1 means no override; any other value replaces the set for each code page, the ones with a
    // fixed set of 8 or 16 included.
    const LONG intlOverride = r.Value(pid::InternationalSet, -1);
    add(o, {0x1B, 0x74, static_cast<BYTE>(table), 0x1B, 0x52, static_cast<BYTE>(intlOverride != -1 ? intlOverride : p->intl)});
    // With the value 1 the double-byte commands are held back, and the table and international set
    // above have already been added.
    if (r.Value(pid::MultiByteCommands, -1) == 1) return;
    // A sets code system 0 and leaves the double-byte mode, so that single bytes above 0x7F print
    // from the chosen table. B sets code system 1 for page 932, and C enters the double-byte mode
    // for the Chinese and Korean pages.
    switch (p->prefix) {
    case A: add(o, {0x1C, 0x43, 0x00, 0x1C, 0x2E}); break;
    case B: add(o, {0x1C, 0x43, 0x01}); break;
    case C: add(o, {0x1C, 0x26}); break;
    }
}

void gsParenJ(CStringEx& o, LONG a1, LONG a2)
{
    // The first argument is renumbered: 0 becomes 1, 1 becomes 2, and anything else becomes 0. The
    // second counts as on for exactly 1. There is no refusal here: a command is written for any
    // input.
    add(o, {0x1D, 0x28, 0x4A, 0x02, 0x00, static_cast<BYTE>(a1 == 0 ? 1 : (a1 == 1 ? 2 : 0)), static_cast<BYTE>(a2 == 1 ? 1 : 0)});
}

void gsParenH(CStringEx& o, LONG a1)
{
    // Unlike in gsParenJ the values 1 and 2 go through unchanged; others are sent as 0.
    add(o, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, static_cast<BYTE>(a1 == 1 || a1 == 2 ? a1 : 0)});
}

}   // namespace

// One command of the table. The builder is a plain function pointer, so the table's lambdas cannot
// capture and get all they need as arguments; that also lets the whole table be a compile-time
// constant.
struct CPtrCommonRcmd::Row {
    LONG id;
    const char* name;   // what the bytes do
    Build build;
};

namespace {

// The rows, in id order (looked up by halving). Rows that name a kit builder build as the kit does
// for the same command.
constexpr CPtrCommonRcmd::Row kRows[] = {
    {cmd::Initialise, "initialise (ESC @)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x40}); }},
    {cmd::PaperSensorsStop, "paper sensors that stop printing (ESC c 4)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x63, 0x34, 0xFC}); }},
    {cmd::PaperSensorsEnd, "paper sensors that signal paper end (ESC c 3)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x63, 0x33, 0x00}); }},
    {cmd::AsbEnable, "automatic status back", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeAsbEnable(o, p[0]); }},
    {cmd::GsParenB, "GS ( B", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenBCommand(o, p[0], p[1]); }},
    {cmd::BarcodeType, "barcode symbology (GS k)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; barcodeType(r, o, s, p[0], p[1]); }},
    {cmd::BarcodeHeight, "barcode height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBarcodeHeight(o, s, p[0], p[1]); }},
    {cmd::BarcodeWidth, "barcode width", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBarcodeWidth(o, s, p[0], p[1]); }},
    {cmd::HriPosition, "HRI position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeHriPosition(o, s, p[0], p[1]); }},
    {cmd::SymbolStore, "store symbol data", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolStore(r, o, s, p[0], p[1]); }},
    {cmd::SymbolPrint, "print the stored symbol", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolFixed(r, o, s, p[0], 0x51); }},
    {cmd::SymbolSizeRequest, "symbol size request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolFixed(r, o, s, p[0], 0x52); }},
    {cmd::SymbolErrorCorrection, "symbol error correction", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolErrorCorrection(r, o, s, p[0], p[1], p[2]); }},
    {cmd::SymbolModuleSize, "symbol module size", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolModuleSize(r, o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417ModuleHeight, "PDF417 module height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417ModuleHeight(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417Columns, "PDF417 columns", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Columns(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417Rows, "PDF417 rows", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Rows(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417Options, "PDF417 options", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Options(o, s, p[0], p[1], p[2]); }},
    {cmd::SymbolModel, "symbol model", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolModel(r, o, s, p[0], p[1]); }},
    {cmd::QrCodeFunction42, "QR Code function 42", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; qrFn42(r, o, s, p[0], p[1]); }},
    {cmd::SymbolTypeH, "symbol type", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSymbolTypeH(o, s, p[0], p[1], p[2]); }},
    {cmd::DataBarStore, "GS1 DataBar store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDataBarStore(o, s, p[0], p[1], p[2]); }},
    {cmd::DataBarPrint, "GS1 DataBar print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDataBarPrint(o, s, p[0]); }},
    {cmd::CompositeStore, "composite store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCompositeStore(o, s, p[0], p[1], p[2]); }},
    {cmd::CompositePrint, "composite print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCompositePrint(o, s, p[0]); }},
    {cmd::Justification, "justification (ESC a)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(stid::FunctionFlags, s) & 0x2)) return; if (p[0] >= -3 && p[0] <= -1) add(o, {0x1B, 0x61, static_cast<BYTE>(-1 - p[0])}); }},
    {cmd::LeftMargin, "left margin (GS L)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(stid::FunctionFlags, s) & 0x1) || r.Value(stid::DpiX, s) == 0) return; const int64_t n = static_cast<int64_t>(p[0]) * r.Value(stid::BasePitchX, s) / r.Value(stid::DpiX, s); if (n < 0 || n > 65535) return; add(o, {0x1D, 0x4C, static_cast<BYTE>(n & 0xFF), static_cast<BYTE>(n >> 8)}); }},
    {cmd::PrintPosition, "print position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintPosition(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::PrintFeed, "print and feed lines (ESC d)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (p[0] < 0) return; LONG n = p[0]; while (n > 255) { add(o, {0x1B, 0x64, 0xFF}); n -= 255; } add(o, {0x1B, 0x64, static_cast<BYTE>(n)}); }},
    {cmd::LineFeed, "line feed (LF)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x0A}); }},
    {cmd::CarriageReturn, "carriage return (CR)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x0D}); }},
    {cmd::FeedDots, "feed by dots", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFeedDots(o, s, p[0], p[1], p[2]); }},
    {cmd::ReverseFeedLines, "reverse feed lines", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeReverseFeedLines(o, s, p[0], p[1]); }},
    {cmd::LineSpacing, "line spacing", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeLineSpacing(o, s, p[0], p[1], p[2]); }},
    {cmd::ReverseFeedDots, "reverse feed by dots", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeReverseFeedDots(o, s, p[0], p[1], p[2]); }},
    {cmd::Bold, "emphasized", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEmphasized(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::Font, "font (ESC !)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; if (p[0] == 0 || p[0] == 1) add(o, {0x1B, 0x21, static_cast<BYTE>(p[0])}); }},
    {cmd::Underline, "underline", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUnderline(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::CharacterSize, "character size (GS !)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; characterSize(r, o, s, p[3], p[4]); }},
    {cmd::ReverseVideo, "reverse video (GS B)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(stid::ReverseVideo, s) == 0) return; add(o, {0x1D, 0x42, static_cast<BYTE>(p[0] != 0 ? 1 : 0)}); }},
    {cmd::Colour, "print colour", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintColor(o, s, p[0], p[1]); }},
    {cmd::FullColour, "the last station (no bytes)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)o; (void)s; (void)p; }},
    {cmd::RotatedPageBegin, "sideways page frame", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; rotatedPageBegin(r, o, s, p[0], p[1]); }},
    {cmd::PrintPage, "print the page (FF)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(stid::PageMax, s) != 0) add(o, {0x0C}); }},
    {cmd::SelectPageMode, "select page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSelectPageMode(o, s, p[0]); }},
    {cmd::PageArea, "page area", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePageArea(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::PageHorizontal, "absolute horizontal position in page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeAbsoluteHorizontal(o, s, p[0]); }},
    {cmd::PageVertical, "absolute vertical position in page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeAbsoluteVertical(o, s, p[0]); }},
    {cmd::PageDirection, "page direction", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePageDirection(o, s, p[0]); }},
    {cmd::CancelPage, "cancel (CAN)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x18}); }},
    {cmd::SelectPrinter, "select the printer (ESC =)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x3D, 0x01}); }},
    {cmd::SelectPrintStation, "select print station", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSelectPrintStation(o, s, p[0], p[1]); }},
    {cmd::SelectSettingStation, "select the station for settings", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSelectSettingStation(o, s, p[1]); }},
    {cmd::BitImage, "bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBitImage(o, s, p[0], p[1], p[2]); }},
    {cmd::DefineBitImage, "define downloaded bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineDownloadedBitImage(o, s, p[0], p[1], p[2]); }},
    {cmd::PrintBitImage, "print downloaded bit image (GS /)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printDownloadedBitImage(r, o, s, p[0]); }},
    {cmd::RasterBitImage, "raster bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeRasterBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::VariableBitImage, "variable bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeVariableBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::PrintNvBitImage, "print NV bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintNvBitImage(o, s, p[0], p[1], p[2]); }},
    {cmd::StoreGraphics, "graphics into the print buffer", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; storeGraphics(r, o, s, p[0], p[1], p[2]); }},
    {cmd::PrintGraphics, "print buffered graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintBufferedGraphics(o, s, p[0]); }},
    {cmd::DefineDownloadGraphics, "define download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineDownloadGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::PrintDownloadGraphics, "print download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printDownloadGraphics(r, o, s, p[0]); }},
    {cmd::DeleteDownloadGraphics, "delete download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDeleteDownloadGraphics(o, s, p[0], p[1]); }},
    {cmd::GraphicsDensity, "graphics density", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGraphicsDensity(o, s, p[0], p[1]); }},
    {cmd::PrintNvGraphics, "print NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintNvGraphics(o, s, p[0], p[1], p[2]); }},
    {cmd::DefineNvGraphics, "define NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineNvGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::DeleteNvGraphics, "delete NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDeleteNvGraphics(o, s, p[0], p[1]); }},
    {cmd::PrintNvGraphicsByKey, "print NV graphics by key number", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printNvGraphicsKey(r, o, s, p[0]); }},
    {cmd::FormFeed, "form feed of a slip", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFormFeed(o, p[0]); }},
    {cmd::ReleaseSlip, "eject (ESC q)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x71}); }},
    {cmd::SlipSide, "slip side", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSlipSide(o, p[0], p[1]); }},
    {cmd::GsParenG, "GS ( G T", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenGTCommand(o, p[1]); }},
    {cmd::SlipInsertionWait, "slip wait (ESC f)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapSlpPresent, 1) == 0 || p[0] < 0) return; const LONG n = p[0] / 100; if (n <= 255) add(o, {0x1B, 0x66, 0x00, static_cast<BYTE>(n)}); }},
    {cmd::SlipRemovalLength, "ESC C", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscCCommand(o, p[0], p[1]); }},
    {cmd::SlipReverseRemoval, "ESC F", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscFCommand(o, p[0], p[1]); }},
    {cmd::GsS, "GS s", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsSCommand(o, s, p[0], p[1]); }},
    {cmd::SlipRealtimeRequest, "slip status (DLE ENQ 3)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapSlpPresent, s) != 0) add(o, {0x10, 0x05, 0x03}); }},
    {cmd::GsRP, "GS r P", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsRPCommand(o, p[0]); }},
    {cmd::FeedLinesOnStation, "feed lines on the slip", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFeedLinesOnStation(o, p[0]); }},
    {cmd::UserSettingRequest, "user setting mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUserSettingCommand(o, p[0]); }},
    {cmd::MemorySwitchRequest, "memory switch request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMemorySwitchRequest(o, p[0], p[1]); }},
    {cmd::MemorySwitchSet2, "memory switch 8", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; memorySwitchSet2(r, o, p[0]); }},
    {cmd::MemorySwitchSet, "memory switch 1", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMemorySwitchSet(o, p[0], p[1]); }},
    {cmd::NvGraphicsFreeRequest, "NV graphics free space request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeNvGraphicsFreeRequest(o, s, p[0]); }},
    {cmd::DownloadGraphicsFreeRequest, "download graphics free space request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDownloadGraphicsFreeRequest(o, s, p[0]); }},
    {cmd::NvGraphicsKeyListRequest, "NV graphics key list request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeNvGraphicsKeyListRequest(o, s, p[0]); }},
    {cmd::MarkFeed, "print the page", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintPage(o, p[0], p[1]); }},
    {cmd::CounterPrintMode, "counter print mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCounterPrintMode(o, s, p[0], p[1], p[2]); }},
    {cmd::CounterModeB, "counter mode B", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCounterModeB(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::CounterPrint, "print counter (GS c)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(stid::PaperMode, s) & 0x1) add(o, {0x1D, 0x63}); }},
    {cmd::CounterSet, "set counter (GS C 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(stid::PaperMode, s) & 0x1) || p[0] < 0 || p[0] > 65535) return; add(o, {0x1D, 0x43, 0x32, static_cast<BYTE>(p[0] & 0xFF), static_cast<BYTE>(p[0] >> 8)}); }},
    {cmd::Stamp, "stamp (ESC o)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapRecStamp, s) != 0) add(o, {0x1B, 0x6F}); }},
    {cmd::Cut, "cut", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCut(o, p[0], p[1]); }},
    {cmd::MaintenanceCounterRequest, "maintenance counter request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMaintenanceCounterRequest(o, p[0], p[1]); }},
    {cmd::MaintenanceCounterReset, "maintenance counter reset", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMaintenanceCounterReset(o, p[0], p[1]); }},
    {cmd::PrintQuality, "print quality", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printQuality(r, o, s, p[0]); }},
    {cmd::Recover, "printer status (DLE ENQ 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x10, 0x05, 0x02}); }},
    {cmd::UpsideDown, "upside down", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUpsideDown(o, s, p[0], p[1]); }},
    {cmd::PrinterIdRequest, "printer id request (GS I)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printerIdRequest(o, p[0]); }},
    {cmd::ProcessIdResponse, "process ID response", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeProcessIdResponse(o, p[0], p[1]); }},
    {cmd::RealtimeStatus, "real-time status request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeRealtimeStatusRequest(o, p[0], p[1]); }},
    {cmd::ConcurrentPrinting, "concurrent journal and receipt (ESC z)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapConcurrentJrnRec, -1) != 0) add(o, {0x1B, 0x7A, static_cast<BYTE>(p[0] != 0 ? 1 : 0)}); }},
    {cmd::CharacterSet, "code table for a code page", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; characterSet(r, o, p[0]); }},
    {cmd::InternationalSet, "international character set (ESC R)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; if (p[0] >= 0 && p[0] <= 13) add(o, {0x1B, 0x52, static_cast<BYTE>(p[0])}); }},
    {cmd::GsM, "GS M", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsMCommand(o, s, p[0], p[1]); }},
    {cmd::Tab, "tab (HT)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x09}); }},
    {cmd::PanelButtons, "panel buttons", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePanelButtons(o, p[0], p[1]); }},
    {cmd::ClearOnErrorJ, "GS ( J", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; gsParenJ(o, p[0], p[1]); }},
    {cmd::ClearOnErrorH, "GS ( H 1", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; gsParenH(o, p[0]); }},
    {cmd::ClearBuffers, "clear buffers", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeClearBuffers(o, p[0]); }},
    {cmd::LineStart, "line start", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; r.MakeLineStart(o, p[0], p[1]); }},
    {cmd::RandomTag, "ESC ( s", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscParenSCommand(o, p[0], p[1], p[2]); }},
    {cmd::GsParenHAt, "GS ( H @", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenHAtCommand(o, p[0], p[1]); }},
    {cmd::DrawerKick, "drawer kick", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDrawerKick(o, p[0], p[1], p[2]); }},
    {cmd::PrintSpeed, "print speed", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintSpeed(o, p[0], p[1]); }},
};

}   // namespace

CPtrCommonRcmd::CPtrCommonRcmd(printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrCommonRcmd(propertyHolder)
{}
CPtrCommonRcmd::~CPtrCommonRcmd() = default;

const CPtrCommonRcmd::Row* CPtrCommonRcmd::findRow(LONG id)
{
    // The binary search needs the order, so a row put in the wrong place stops the build instead
    // of being missed at run time. Two equal ids would pass this check and the lookup would return
    // the first, so a new row needs an id of its own.
    static_assert(std::is_sorted(std::begin(kRows), std::end(kRows),
                                 [](const Row& a, const Row& b) { return a.id < b.id; }),
                  "command ids must be in order for the lookup");
    const auto end = std::end(kRows);
    const auto it = std::lower_bound(std::begin(kRows), end, id, [](const Row& r, LONG v) { return r.id < v; });
    // lower_bound stops at the first id not below the one asked for, which for a gap in the
    // numbering is the next command; hence the comparison of the id itself.
    return it == end || it->id != id ? nullptr : it;
}

// The text is a literal in the table, so it stays valid and must not be freed. An id without a row
// gives null, which callers have to check before printing it.
const char* CPtrCommonRcmd::CommandName(LONG id)
{
    const Row* row = findRow(id);
    return row ? row->name : nullptr;
}

// The one way in to the builders. An unknown id, a station outside 0 to 2 and a parameter the
// builder refuses all end in the same empty string, as does the FullColour row, which has no
// bytes; the result does not say which it was.
CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    // Held until the bytes are complete, so commands of one object are built one at a time.
    std::lock_guard guard(m_lock);
    CStringEx out;
    // Station -1 is refused here, though it is valid for property reads: a command for the whole
    // printer also has to be asked with a station from 0 to 2.
    if (station < 0 || station > 2 || id < 0 || id > kLastId) return out;
    const Row* row = findRow(id);
    if (!row) return out;
    // Builders count from 0, so p1 is p[0] and p5 is p[4]. The array has all five places whatever
    // the command uses, which lets a row read any of them.
    const LONG p[5] = {p1, p2, p3, p4, p5};
    row->build(*this, out, station, p);
    return out;
}

}   // namespace posprinterlegacy
