// The grammar of the print data, the dispatch of its controls and this service's own handlers.
#include "posprinterlegacy/output/CPtrText.h"

#include "posprinterlegacy/graphics/CPtrBarcode.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstring>

namespace posprinterlegacy {

using namespace plat::opos;
namespace ctl = printerkit::ctl;
namespace stid = printerkit::stid;
namespace txf = printerkit::txf;

namespace {

// The sequences of each group in the order of their codes (code = the group's first + index);
// every entry of a group has one length.
constexpr const char* kLetters[] = {"tL", "bL", "sL", "bC", "iC", "cA", "rA", "lA"};     // 0x2000
constexpr const char* kThreeLetters[] = {"rvC", "tbC", "tpC", "!bC", "!iC"};             // 0x3000
// No entry here begins like one of the two-letter groups, whose first letters are all lower case,
// so the parser may try this group first without taking a longer sequence's start.
constexpr const char* kNumberedOne[] = {"P", "B", "C", "E", "R"};                        // 0x4000
constexpr const char* kNumberedTwo[] = {"fP", "sP", "lF", "uF", "rF", "fT",
                                        "uC", "sC", "hC", "vC", "rC", "fC"};             // 0x5000
constexpr const char* kFourLetters[] = {"!rvC", "!tbC", "!tpC"};                         // 0x6000

constexpr LONG kLongestData = 65535;   // the byte count an embedded-data or barcode escape may carry

// Gives the index of the entry that p starts with, or -1. The length of the first entry is used
// for the whole table, and the caller must have checked that this many bytes can be read at p.
template <size_t N> int match(const char* const (&table)[N], const BYTE* p)
{
    const size_t len = std::strlen(table[0]);
    for (size_t i = 0; i < N; ++i)
        if (std::memcmp(table[i], p, len) == 0) return static_cast<int>(i);
    return -1;
}

bool isDigit(BYTE b) { return b >= '0' && b <= '9'; }

// Controls whose bytes page mode refuses once their handler succeeded.
bool refusedInPageMode(LONG code)
{
    return code == ctl::Stamp || code == ctl::Cut || code == ctl::FeedCut || code == ctl::FeedCutStamp ||
        code == ctl::FeedReverse;
}

}   // namespace

CPtrText::CPtrText(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                   printerkit::CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** optionsHolder)
    : printerkit::CPtrText(propertyHolder, rcmdHolder, bitmaps, optionsHolder, kLegacyTextIds)
{
}

// Halves the column and rounds up: 24 gives 12 and 25 gives 13. The lock keeps the read apart from
// a change of the column made under the same lock.
LONG CPtrText::GetMeasuredWidth()
{
    std::lock_guard guard(m_lock);
    return (m_column + 1) / 2;
}

// Recognises one sequence at index and reports its code, its number and the bytes it covers. A
// result of 0 does not mean that a sequence was found: for anything unknown code and length stay
// 0, and the caller has to look at them. The number stays -1 when no digits were given, so a
// handler can tell that from an explicit 0.
LONG CPtrText::ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length, LONG pageMode)
{
    code = 0;
    number = -1;
    length = 0;
    if (index >= data.size()) return 0;
    const size_t remaining = data.size() - index;
    if (remaining < 3 || data[index + 1] != '|') return 0;
    const BYTE* at = data.data() + index;
    size_t digits = 0;
    while (digits < 10 && index + 2 + digits < data.size() && isDigit(data[index + 2 + digits])) ++digits;
    // Nine digits at most are accepted, so the value built below ends at 999999999 and fits a
    // 32-bit LONG.
    if (digits >= 10) return 0;
    if (digits > 0) {
        // The count without the digits, so it still includes the two bytes in front of them. In
        // ESC |12fP 6 bytes remain and 2 are digits, which leaves 4, just enough for a two-letter
        // entry, and the length becomes 6.
        const size_t rest = remaining - digits;
        const BYTE* letters = at + 2 + digits;
        int i = -1;
        if (rest >= 3 && (i = match(kNumberedOne, letters)) >= 0) {
            code = ctl::Cut + i;
            length = static_cast<LONG>(digits + 3);
        } else if (rest >= 4 && (i = match(kNumberedTwo, letters)) >= 0) {
            code = ctl::FeedCut + i;
            length = static_cast<LONG>(digits + 4);
        } else {
            return 0;
        }
        LONG value = 0;
        for (size_t k = 0; k < digits; ++k) value = value * 10 + (at[2 + k] - '0');
        number = value;
        // Only these two codes use the number as a count of bytes that follow; for the others it
        // is a plain argument and the sequence ends at its letters.
        if (code != ctl::Embedded && code != ctl::Barcode) return 0;
        // The bytes the sequence carries follow it, at most to the end of the data.
        LONG result = 0;
        if (number > kLongestData) number = kLongestData;
        // For ESC |10E with 4 bytes behind it the length is 5 and left is 4. The length grows to
        // 9, the end of the data, and the result is illegal. With 10 bytes or more behind it the
        // length is 15 and the result 0.
        const LONG left = static_cast<LONG>(remaining) - length;
        if (number > left) {
            length += left;
            result = OPOS_E_ILLEGAL;
        } else {
            length += number;
        }
        // The length already covers the carried bytes, so a caller can step over refused data
        // instead of printing it as text.
        if (code == ctl::Embedded && pageMode == 1) result = OPOS_E_ILLEGAL;
        return result;
    }
    const BYTE* letters = at + 2;
    int i = -1;
    // At least 3 bytes remain here, so one letter can be read without a further check; the longer
    // groups test for their own length first.
    if (letters[0] == 'N') {
        code = ctl::Normal;
        length = 3;
    } else if (remaining >= 4 && (i = match(kLetters, letters)) >= 0) {
        code = ctl::TopLogo + i;
        length = 4;
    } else if ((i = match(kNumberedOne, letters)) >= 0) {
        code = ctl::Cut + i;
        length = 3;
    } else if (remaining >= 4 && (i = match(kNumberedTwo, letters)) >= 0) {
        code = ctl::FeedCut + i;
        length = 4;
    } else if (remaining >= 5 && (i = match(kThreeLetters, letters)) >= 0) {
        code = ctl::Reverse + i;
        length = 5;
    } else if (remaining >= 6 && (i = match(kFourLetters, letters)) >= 0) {
        code = ctl::ReverseOff + i;
        length = 6;
    }
    return 0;
}

// Runs the handler of one parsed control, which puts its commands into out. The value in aux is
// handed to the registered-bitmap handlers, and outside page mode it takes the bitmap's own print
// speed. A code without a handler returns 0 and leaves out as it was.
LONG CPtrText::DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                               PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode)
{
    if (pageMode && code == ctl::Embedded) {
        out.clear();
        return OPOS_E_ILLEGAL;
    }
    LONG result = 0;
    switch (code) {
    case ctl::Tab: result = DoTab(out, info); break;
    case ctl::LineFeed:
    case ctl::CrLf: result = DoLineFeed(out, info); break;
    case ctl::CarriageReturn: result = DoCarriageReturn(out, info); break;
    case ctl::Normal: result = pageMode ? SetNormalPage(out, info, attr) : SetNormal(out, info, attr); break;
    case ctl::Stamp: result = FireStamp(out, info); break;
    case ctl::Bold: result = SetBold(out, info, attr, 1); break;
    case ctl::BoldOff: result = SetBold(out, info, attr, 0); break;
    case ctl::Italic: result = SetItalic(info, attr, 1); break;
    case ctl::ItalicOff: result = SetItalic(info, attr, 0); break;
    case ctl::Centre: result = SetAlignment(out, info, -2); break;
    case ctl::Right: result = SetAlignment(out, info, -3); break;
    case ctl::Left: result = SetAlignment(out, info, -1); break;
    case ctl::Reverse: result = SetReverseVideo(out, info, attr, 1); break;
    case ctl::ReverseOff: result = SetReverseVideo(out, info, attr, 0); break;
    case ctl::Subscript: result = SetSubscript(1); break;
    case ctl::SubscriptOff: result = SetSubscript(0); break;
    case ctl::Superscript: result = SetSuperscript(1); break;
    case ctl::SuperscriptOff: result = SetSuperscript(0); break;
    case ctl::Cut: result = CutPaper(out, info, number); break;
    case ctl::Bitmap:
        result = pageMode ? PrintRegisteredBitmapPage(out, info, number, aux)
                          : PrintRegisteredBitmap(out, info, number, aux);
        break;
    case ctl::Size: {
        // 1: 1 by 1, 2: double width, 3: double height, 4: both.
        static constexpr LONG kScales[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
        // This also refuses the -1 of a sequence without digits, and it keeps the table index
        // between 0 and 3.
        if (number < 1 || number > 4) return OPOS_E_ILLEGAL;
        result = SetCharacterScale(out, info, attr, kScales[number - 1][0], kScales[number - 1][1]);
        // A scale the handler calls illegal becomes a failure here, while the width and height
        // controls pass the handler's result on unchanged.
        if (result == OPOS_E_ILLEGAL) result = OPOS_E_FAILURE;
        break;
    }
    case ctl::Embedded: result = PutEmbeddedData(out, info, attached); break;
    case ctl::Barcode:
        result = pageMode ? PrintEscapeBarcodePage(out, info, attached) : PrintEscapeBarcode(out, info, attached);
        break;
    case ctl::FeedCut: result = FeedAndCut(out, info, number); break;
    case ctl::FeedCutStamp: result = FeedCutAndStamp(out, info, number); break;
    case ctl::FeedLines: result = FeedLines(out, info, number); break;
    case ctl::FeedUnits: result = FeedUnits(out, info, number); break;
    case ctl::FeedReverse: result = FeedReverse(out, info, number); break;
    case ctl::Typeface: result = SelectTypeface(out, info, attr, number); break;
    case ctl::Underline: result = SetUnderline(out, info, attr, number); break;
    case ctl::Shading: result = SetShading(number); break;
    // Width and height are set together by the handler, so each control passes the other value on
    // from the current attributes. At double height, a width of 3 gives 3 by 2.
    case ctl::Width: result = SetCharacterScale(out, info, attr, number, attr.Height); break;
    case ctl::Height: result = SetCharacterScale(out, info, attr, attr.Width, number); break;
    case ctl::Colour: result = SetColor(out, info, number); break;
    case ctl::FullColour: result = SetFullColor(out, info, number); break;
    default: return 0;   // the logos (the builders insert them), and codes of no handler
    }
    // Checked after the handler, so that an error of its own is kept; only a success is turned
    // into illegal, and its bytes are dropped.
    if (pageMode && refusedInPageMode(code) && result == 0) {
        out.clear();
        result = OPOS_E_ILLEGAL;
    }
    return result;
}

namespace {

constexpr LONG kKindGraphics = 0x20, kKindStored = 0x18, kKindPrintModes = 0x07;

}   // namespace

// Records in the output's info how the bitmap's kind is to be accounted for. A kind of 0x20 or
// 0x21 sets DummyLines, 0x01 sets DummyLength, and 0x28 sets neither, because a stored bit rules
// out the first branch and no print mode bit is there for the second. DummySize only grows, so the
// largest row size of several bitmaps in one output remains.
void CPtrText::MarkBitmap(PTR_DATA_INFO& info, printerkit::CPtrBaseBmp& bitmap)
{
    const LONG kind = bitmap.GetPrintMethod();
    if ((kind & kKindGraphics) && !(kind & kKindStored)) {
        info.Control |= printerkit::PtrControl::DummyLines;
    } else if (kind & kKindPrintModes) {
        info.Control |= printerkit::PtrControl::DummyLength;
        info.DummySize = std::max(info.DummySize, bitmap.GetRowSize());
    }
}

// Places a registered bitmap in the line. A station, number or kind that does not fit is a
// failure, and a rotation missing from the station's list is illegal. A number with no bitmap
// behind it, or a bitmap that yields no data, prints nothing and still succeeds.
LONG CPtrText::PrintRegisteredBitmap(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG& speed)
{
    info.Reserved = 0;
    const LONG s = info.Station;
    if ((s != 0 && s != 1) || number < 1 || number > 20 || P(stid::CapBitmap, s) == 0) return OPOS_E_FAILURE;
    // A second station outside 0 to 2, such as -2, is no station and is not asked for its
    // capability.
    if (info.SecondStation >= 0 && info.SecondStation <= 2 && P(stid::CapBitmap, info.SecondStation) == 0)
        return OPOS_E_FAILURE;
    if (const char16_t* token = printerkit::RotationListToken(info.Rotation))
        if (!printerkit::RotationListHas(PS(stid::RecBitmapRotationList, s), token)) return OPOS_E_ILLEGAL;
    printerkit::CPtrBaseBmp* bitmap = Bitmaps() ? Bitmaps()->GetBitmap(s, number) : nullptr;
    if (!bitmap) return 0;
    const LONG kind = bitmap->GetPrintMethod();
    // Every bit of the bitmap's kind must be among the station's: kind 0x21 on a station with 0x01
    // leaves 0x01 and is refused.
    if ((kind & P(stid::Bitmap, s)) != kind) return OPOS_E_FAILURE;
    CStringEx bytes;
    if (bitmap->MakePrintData(bytes, m_alignment, info.Rotation, 0) != 0 || bytes.empty()) return 0;
    MarkBitmap(info, *bitmap);
    PlaceImage(out, info, bytes, bitmap->GetPrintWidth());
    // A bitmap without a speed of its own leaves the caller's value, perhaps set by an earlier
    // bitmap, untouched.
    if (const LONG own = bitmap->GetPrintSpeed(); own != 0) speed = own;
    CountBarcode(bitmap->GetPrintWidth(), bitmap->GetPrintHeight(), s);
    return 0;
}

LONG CPtrText::PrintRegisteredBitmapPage(CStringEx& out, PTR_DATA_INFO& info, LONG number, LONG&)
{
    info.Reserved = 0;
    const LONG s = info.Station;
    if ((s != 0 && s != 1) || number < 1 || number > 20 || P(stid::CapBitmap, s) == 0 ||
        !(P(stid::PageModeDescriptor, s) & 0x1))
        return OPOS_E_FAILURE;
    // The rotation value for each print direction, for the lookup in the rotation list: direction
    // 2 looks up 258 and direction 4 looks up 257. Entry 0 only fills the place, as directions
    // below 1 are refused before the table is read.
    static constexpr LONG kByDirection[] = {0, 1, 258, 259, 257};
    const LONG direction = P(stid::PageModePrintDirection, s);
    if (direction < 1 || direction > 4) return OPOS_E_FAILURE;
    if (const char16_t* token = printerkit::RotationListToken(kByDirection[direction]))
        if (!printerkit::RotationListHas(PS(stid::RecBitmapRotationList, s), token)) return OPOS_E_ILLEGAL;
    printerkit::CPtrBaseBmp* bitmap = Bitmaps() ? Bitmaps()->GetBitmap(s, number) : nullptr;
    if (!bitmap) return 0;
    const LONG kind = bitmap->GetPrintMethod();
    if ((kind & P(stid::Bitmap, s)) != kind) return OPOS_E_FAILURE;
    const LONG position = (info.Control & printerkit::txf::PageNoPosition) ? 0 : P(stid::PageModeHorizontalPosition, s);
    CStringEx bytes;
    if (bitmap->MakePrintData(bytes, position, direction, 1) != 0 || bytes.empty()) return 0;
    MarkBitmap(info, *bitmap);
    // The page now has content, so the mark for nothing yet must go as the two image marks are
    // set. Reserved gets the width below and stays 0 on each earlier return.
    info.Control = (info.Control & ~printerkit::txf::NothingYet) | printerkit::txf::Fresh | printerkit::txf::ImageFirst;
    out.insert(out.end(), bytes.begin(), bytes.end());
    info.Reserved = bitmap->GetPrintWidth();
    CountBarcode(bitmap->GetPrintWidth(), bitmap->GetPrintHeight(), s);
    return 0;
}

std::unique_ptr<printerkit::CPtrEscapeBarcode> CPtrText::CreateBarcode(LONG station, LONG symbology)
{
    return printerkit::MakeEscapeBarcode(posprinterlegacy::CreateBarcode(
        symbology, P(stid::DpiX, station), PropertyHolder(), RcmdHolder(), OptionsHolder() ? *OptionsHolder() : nullptr));
}

// The store gives the cell height of the selected font, so font 0 is selected for the moment of
// the read and the former font is put back. Without that last step the station would go on with
// font 0. If font 0 is selected already, nothing is written.
LONG CPtrText::FontZeroHeight(LONG station)
{
    printerkit::CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    if (!store) return 0;
    const LONG font = store->GetPropertyNumber(stid::FontIndex, station, 1);
    if (font == 0) return store->GetPropertyNumber(stid::FontCellHeight, station, 1);
    store->SetPropertyNumber(stid::FontIndex, 0, station, 1);
    const LONG height = store->GetPropertyNumber(stid::FontCellHeight, station, 1);
    store->SetPropertyNumber(stid::FontIndex, font, station, 1);
    return height;
}

LONG CPtrText::FeedAndCut(CStringEx& out, PTR_DATA_INFO& info, LONG percentage)
{
    const LONG s = info.Station;
    if (P(stid::CapRecPapercut, s) == 0) return OPOS_E_FAILURE;
    const LONG distance = P(stid::HeadToCutter, s);
    Emit(out, m_ids.feedDots, s, 0, 1);
    Emit(out, m_ids.feedDots, s, distance, 1);
    // The feed to the cutter is already in out, so the line is marked as fed and counted below
    // whatever the cut returns.
    const LONG result = CutPaper(out, info, percentage, true);
    MarkLineFed(info);
    const LONG height = FontZeroHeight(s);
    // The feed is counted in whole lines of font 0: a distance of 300 with a height of 24 adds 12.
    // The test also keeps a height of 0 out of the division.
    if (height > 0) m_stats.LineFeeds += distance / height;
    return result;
}

// Takes the text back to its plain state. The font command is sent each time, while the attributes
// are switched off only where they are on, so plain text gets no needless commands. The handlers'
// results are not looked at, and the method returns 0.
LONG CPtrText::SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    const LONG s = info.Station;
    Emit(out, m_ids.font, s, P(stid::FontIndex, s));
    if (attr.Reverse) SetReverseVideo(out, info, attr, 0);
    if (attr.Bold) SetBold(out, info, attr, 0);
    if (attr.Italic) SetItalic(info, attr, 0);
    if (attr.Underline) SetUnderline(out, info, attr, 0);
    if (attr.Width > 1 || attr.Height > 1) SetCharacterScale(out, info, attr, 1, 1);
    const bool sideways = info.Rotation == 257 || info.Rotation == 258;
    if (m_alignment != -1) {
        // The pending alignment goes back to left through the justification handler; the next
        // build starts without one.
        CStringEx left;
        SetAlignment(left, info, -1);
        // The handler writes into a buffer of its own so that its bytes can be left out for
        // sideways text, where only the pending alignment is reset.
        if (!sideways) out.insert(out.end(), left.begin(), left.end());
        m_alignment = -1;
    }
    // The top bit is tested on an unsigned value, since it is the sign bit of a 32-bit LONG.
    if (static_cast<uint32_t>(P(m_ids.capColor, s)) & 0x80000000u) Emit(out, m_ids.fullColour, s, 0);
    if (P(m_ids.cap2Color, s)) Emit(out, m_ids.colour, s, 0);
    if ((P(stid::FunctionFlags, s) & 0x1) && !sideways) Emit(out, m_ids.leftMargin, s, 0);
    return 0;
}

}   // namespace posprinterlegacy
