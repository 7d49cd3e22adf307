// The records the text composition carries: the character attributes every handler updates, the
// line state of the justified composition, one token of the print data, and the names of the
// values and command ids the text parts read and build.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

#include <cstddef>
#include <span>
#include <string>

namespace printerkit {

using ByteSpan = std::span<const BYTE>;

struct PtrTextAttributes {
    LONG Reverse = 0;
    LONG Bold = 0;
    LONG Italic = 0;
    LONG Underline = 0;   // thickness, 0 off
    LONG Width = 1;       // width multiple
    LONG Height = 1;      // height multiple
    LONG Strike = 0;
    bool operator==(const PtrTextAttributes&) const = default;
};

// The justified composition's state of the current line.
struct PtrLineState {
    LONG LineWidth = 0;      // dots
    LONG Alignment = -1;     // of the current segment: -1 left, -2 centre, -3 right
    LONG SegmentStart = 0;   // output offset where the segment's bytes begin
    LONG SegmentWidth = 0;   // width composed in the segment so far
    LONG First = 1;          // the segment is the first of its line
};

// One token: the text run before a control, the control and the data a length-carrying control
// brings. Runs and data are offsets into the print data, so tokens never copy it.
struct PtrToken {
    size_t TextBegin = 0;
    size_t TextLength = 0;
    size_t AttachedBegin = 0;
    size_t AttachedLength = 0;
    LONG Code = 0;     // 0: no control
    LONG Number = 0;   // -1: the sequence carries no digits
};

// Control codes of the print data, by the shape of the sequence.
namespace ctl {
constexpr LONG Tab = 9;
constexpr LONG LineFeed = 10;
constexpr LONG CarriageReturn = 13;
constexpr LONG CrLf = 0x0D0A;
constexpr LONG Normal = 0x1000;
constexpr LONG TopLogo = 0x2000, BottomLogo = 0x2001, Stamp = 0x2002, Bold = 0x2003, Italic = 0x2004,
               Centre = 0x2005, Right = 0x2006, Left = 0x2007;
constexpr LONG Reverse = 0x3000, Subscript = 0x3001, Superscript = 0x3002, BoldOff = 0x3003,
               ItalicOff = 0x3004, UnderlineOff = 0x3005;
constexpr LONG Cut = 0x4000, Bitmap = 0x4001, Size = 0x4002, Embedded = 0x4003, Barcode = 0x4004;
constexpr LONG FeedCut = 0x5000, FeedCutStamp = 0x5001, FeedLines = 0x5002, FeedUnits = 0x5003,
               FeedReverse = 0x5004, Typeface = 0x5005, Underline = 0x5006, Shading = 0x5007, Width = 0x5008,
               Height = 0x5009, Colour = 0x500A, FullColour = 0x500B, RpNoop = 0x500C, DataLength = 0x500D;
constexpr LONG ReverseOff = 0x6000, SubscriptOff = 0x6001, SuperscriptOff = 0x6002, StrikeOff = 0x6003;
constexpr LONG Strike = 0x7000, PassThrough = 0x7001;
}   // namespace ctl

// Flags of PTR_DATA_INFO::Control the composition keeps.
namespace txf {
constexpr LONG Fresh = 0x2;         // a feed was emitted and nothing printed since
constexpr LONG ImageFirst = 0x4;    // the job began with an image
constexpr LONG OneLine = 0x10;      // no line feeds, the column is tracked
constexpr LONG NothingYet = 0x20;   // nothing emitted in this job
constexpr LONG RasterImage = 0x400;
constexpr LONG ColumnImage = 0x800;
constexpr LONG TextJob = 0x10000000;   // the caller's marker of a plain text job
constexpr LONG PageNoPosition = 0x20000000;
}   // namespace txf

// The command ids and the capability ids the text parts ask for, one table per service: the two
// builders number these commands apart, and the second service reads its capabilities under the
// receipt's ids. A command a service's printers lack is kNoCommand.
struct TextIds {
    LONG align, leftMargin, position, printFeed, lineFeed, carriageReturn, feedDots, reverseFeed, lineSpacing,
        bold, font, underline, size, reverse, colour, fullColour, stamp, cut, codePage, tab, rotatedFont,
        feedAndCut;
    LONG cap2Color, capBold, capDhigh, capDwide, capItalic, capColor;
    // The reset of the attributes (ESC|N and the end of every job) puts a sent alignment back
    // through the alignment handler, as the data's ESC|lA does: a carriage return before the
    // alignment command. Otherwise the alignment command goes alone.
    bool resetAlignsLikeTheData = false;
};

constexpr TextIds kServiceATextIds = {
    cmd::Justification, cmd::LeftMargin, cmd::PrintPosition, cmd::PrintFeed, cmd::LineFeed,
    cmd::CarriageReturn, cmd::FeedDots, cmd::ReverseFeedLines, cmd::LineSpacing, cmd::Bold, cmd::Font,
    cmd::Underline, cmd::CharacterSize, cmd::ReverseVideo, cmd::Colour, cmd::FullColour, cmd::Stamp, cmd::Cut,
    cmd::CharacterSet, cmd::Tab, cmd::RotatedFont, cmd::FeedAndCut,
    stid::CapJrn2Color, stid::CapJrnBold, stid::CapJrnDhigh, stid::CapJrnDwide, stid::CapJrnItalic,
    stid::CapJrnColor,
    false,
};

// The second service's builder (posprinter2/): the receipt's capabilities CapRec2Color,
// CapRecBold, CapRecDhigh, CapRecDwide, CapRecItalic and CapRecColor.
constexpr TextIds kServiceBTextIds = {
    25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 75, 76, 85, 88, kNoCommand, 114,
    stid::Cap2Color, stid::CapBold, stid::CapDhigh, stid::CapDwide, stid::CapItalic, stid::CapColor,
    true,
};

// The token of a rotation in the rotation lists (RecBarCodeRotationList and the like); null for
// the normal rotation.
inline const char16_t* RotationListToken(LONG rotation)
{
    switch (rotation) {
    case 257: return u"R90";
    case 258: return u"L90";
    case 259: return u"180";
    default: return nullptr;
    }
}

// Whether a comma-separated rotation list names the token (blanks around items do not count).
inline bool RotationListHas(const std::u16string& list, const char16_t* token)
{
    const std::u16string_view want(token);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u',', start);
        if (end == std::u16string::npos) end = list.size();
        std::u16string_view item(list.data() + start, end - start);
        while (!item.empty() && item.front() == u' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == u' ') item.remove_suffix(1);
        if (item == want) return true;
        start = end + 1;
    }
    return false;
}

}   // namespace printerkit
