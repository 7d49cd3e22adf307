// The tokenizer of the print data and the dispatch of its controls.
#include "printerkit/text/CPtrText.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

// The letters of each group, in the order of their codes (code = group base + index).
constexpr const char* kOneLetter[] = {"N"};
// ParseEscape adds the index found here to ctl::TopLogo, so "cA" at index 5 becomes TopLogo + 5.
// An entry inserted in the middle would shift the codes of those behind it.
constexpr const char* kTwoLetter[] = {"tL", "bL", "sL", "bC", "iC", "cA", "rA", "lA"};
constexpr const char* kThreeLetter[] = {"rvC", "tbC", "tpC", "!bC", "!iC", "!uC"};
constexpr const char* kNumberedOne[] = {"P", "B", "C", "E", "R"};
constexpr const char* kNumberedTwo[] = {"fP", "sP", "lF", "uF", "rF", "fT", "uC",
                                        "sC", "hC", "vC", "rC", "fC", "rP", "dL"};
constexpr const char* kFourLetter[] = {"!rvC", "!tbC", "!tpC", "!stC"};
constexpr const char* kNumberedThree[] = {"stC", "eoU"};

constexpr BYTE kEsc = 0x1B;
// The cap on the data count of Embedded, Barcode and DataLength; PassThrough is bounded just by
// the data that is left.
constexpr LONG kMaxCount = 0xFFFF;

// The index of the table entry the bytes at p begin with (every entry of a table has one length).
template <size_t N> int match(const char* const (&table)[N], const BYTE* p)
{
    // The length of the first entry stands for the whole table, and memcmp reads that many bytes
    // at p, so the caller must have checked that they exist.
    const size_t len = std::strlen(table[0]);
    for (size_t i = 0; i < N; ++i)
        if (std::memcmp(table[i], p, len) == 0) return static_cast<int>(i);
    return -1;
}

bool isDigit(BYTE b) { return b >= '0' && b <= '9'; }

// Digits from p, at most nine counted (ten means too many).
size_t countDigits(ByteSpan data, size_t p, size_t limit)
{
    // Stopping at limit tells a legal run from one that is too long: with limit 10, nine digits
    // return 9, while ten or more return 10.
    size_t d = 0;
    while (p + d < data.size() && d < limit && isDigit(data[p + d])) ++d;
    return d;
}

}   // namespace

// Recognises one escape sequence at index. Code 0 with length 0 means the bytes are no known
// sequence; otherwise length covers the sequence and the data bytes it claims. OPOS_E_ILLEGAL
// comes with code and length filled in, so the caller can still step over the sequence. The number
// stays -1 when no digits were written.
LONG CPtrText::ParseEscape(ByteSpan data, size_t index, LONG& code, LONG& number, LONG& length, LONG sideways)
{
    code = 0;
    number = -1;
    length = 0;
    const size_t n = data.size();
    if (index >= n) return 0;
    const size_t r = n - index;
    // At least one byte has to follow the bar, which also makes the read at index + 2 below valid.
    if (r <= 2 || data[index + 1] != '|') return 0;
    const BYTE* at = data.data() + index;
    // The star works just as a prefix of digits: ESC|*12B gives star 1, digits 2 and L 3, so the
    // letter is looked up at offset 5. A star without digits matches no letter table and leaves
    // code 0.
    const size_t star = data[index + 2] == '*' ? 1 : 0;
    const size_t p = index + 2 + star;
    const size_t digits = p < n ? countDigits(data, p, 10) : 0;
    // With nine digits at most the value built below stays within 999999999 and fits a 32-bit
    // LONG.
    if (digits >= 10) return 0;
    if (digits > 0) {
        const size_t L = digits + star;
        // The bytes left without star and digits, still counting ESC and the bar. It is at least 2
        // here, so the unsigned subtraction cannot wrap; more than 2 leaves room for one letter,
        // more than 3 for two, more than 4 for three.
        const size_t r2 = n - L - index;
        int i = -1;
        LONG len = 0;
        if (r2 > 2 && (i = match(kNumberedOne, at + L + 2)) >= 0) {
            code = ctl::Cut + i;
            len = static_cast<LONG>(L + 3);
        } else if (r2 > 3 && (i = match(kNumberedTwo, at + L + 2)) >= 0) {
            code = ctl::FeedCut + i;
            len = static_cast<LONG>(L + 4);
        } else if (r2 > 4 && (i = match(kNumberedThree, at + L + 2)) >= 0) {
            code = ctl::Strike + i;
            len = static_cast<LONG>(L + 5);
        } else {
            return 0;
        }
        LONG value = 0;
        for (size_t k = 0; k < digits; ++k) value = value * 10 + (data[p + k] - '0');
        number = value;
        length = len;
        // What is left after the letters, for the sequences whose number counts data bytes.
        const LONG rest = static_cast<LONG>(r) - len;
        LONG result = 0;
        switch (code) {
        case ctl::Embedded:
        case ctl::Barcode:
            // A count above 65535 is cut to it and reported, yet the length is still worked out
            // below so that the scan can go on behind the sequence.
            if (number > kMaxCount) {
                number = kMaxCount;
                result = OPOS_E_ILLEGAL;
            }
            // A count of 10 with 3 bytes left claims those 3 and is refused; number keeps the 10,
            // and NextToken limits the attached bytes again.
            if (number > rest) {
                length += rest;
                result = OPOS_E_ILLEGAL;
            } else {
                length += number;
            }
            // Sideways print refuses embedded data even when the count is right.
            if (code == ctl::Embedded && sideways == 1) result = OPOS_E_ILLEGAL;
            return result;
        case ctl::DataLength:
            // Here too large a count is shortened without an error: 70000 becomes 65535, then at
            // most what the data still holds.
            if (number > kMaxCount) number = kMaxCount;
            length += std::min(number, rest);
            return 0;
        case ctl::PassThrough: length += std::min(number, rest); return 0;
        default: return 0;
        }
    }
    // No digits: the letters follow the bar.
    const BYTE* l = at + 2;
    // Numbered letters are accepted without a number too, and the handler then sees -1: ESC|fP
    // gives FeedCut with length 4. No entry is the beginning of an entry in a longer group, so the
    // order of these tests does not decide the result.
    int i = -1;
    if ((i = match(kOneLetter, l)) >= 0) {
        code = ctl::Normal + i;
        length = 3;
    } else if (r > 3 && (i = match(kTwoLetter, l)) >= 0) {
        code = ctl::TopLogo + i;
        length = 4;
    } else if (r > 2 && (i = match(kNumberedOne, l)) >= 0) {
        code = ctl::Cut + i;
        length = 3;
    } else if (r > 3 && (i = match(kNumberedTwo, l)) >= 0) {
        code = ctl::FeedCut + i;
        length = 4;
    } else if (r > 4 && (i = match(kThreeLetter, l)) >= 0) {
        code = ctl::Reverse + i;
        length = 5;
    } else if (r > 4 && (i = match(kNumberedThree, l)) >= 0) {
        code = ctl::Strike + i;
        length = 5;
    } else if (r > 5 && (i = match(kFourLetter, l)) >= 0) {
        code = ctl::ReverseOff + i;
        length = 6;
    }
    // A sequence without a match also ends here with 0, so the caller has to look at code, not at
    // the result, to tell the two apart.
    return 0;
}

// Yields the text from pos up to the next control, together with that control, and moves pos
// behind both. Text and attached bytes are given as offsets into data, not copied. Code 0 means
// that the rest was plain text and pos is now the size of data. A result other than 0 comes from
// ParseEscape; pos has moved on even then.
LONG CPtrText::NextToken(const CStringEx& data, size_t& pos, PtrToken& token, LONG sideways)
{
    token = PtrToken{};
    token.TextBegin = pos;
    const ByteSpan all(data.data(), data.size());
    const size_t n = data.size();
    LONG result = 0;
    size_t at = pos;
    LONG len = 0;
    for (; at < n; ++at) {
        const BYTE b = data[at];
        // Every control of the data is a byte up to ESC.
        if (b > kEsc) continue;
        if (b == 0x09) {
            token.Code = ctl::Tab;
            len = 1;
        } else if (b == 0x0A || b == 0x0D) {
            // LF CR counts as one line end just like CR LF, while two equal bytes give two tokens.
            // A lone byte serves as its own code.
            const BYTE other = b == 0x0A ? 0x0D : 0x0A;
            const bool pair = at + 1 < n && data[at + 1] == other;
            token.Code = pair ? ctl::CrLf : b;
            len = pair ? 2 : 1;
        } else if (b == kEsc) {
            LONG code = 0, number = -1;
            result = ParseEscape(all, at, code, number, len, sideways);
            // An unknown sequence stays in the text, ESC included, and the scan resumes at the
            // next byte. ParseEscape returns 0 in this case, so no error is carried along.
            if (code == 0) continue;
            token.Code = code;
            token.Number = number;
        } else {
            continue;
        }
        break;
    }
    token.TextLength = at - pos;
    if (token.Code == 0) {
        pos = n;
        return result;
    }
    // The end includes the data bytes claimed by the sequence, since len does.
    size_t end = at + static_cast<size_t>(len);
    // The token does not record the star, so it is read again to find the size of the header.
    const size_t star = at + 2 < n && data[at + 2] == '*' ? 1 : 0;
    // Finds the attached bytes by counting back from the end. With a count of 10 but 3 bytes
    // present, len is 8 and the header 5, so body is 3 and the last 3 bytes are attached. A
    // missing number, -1, attaches nothing.
    auto attach = [&](size_t header) {
        const size_t body = static_cast<size_t>(len) > header ? static_cast<size_t>(len) - header : 0;
        const size_t count = std::min(static_cast<size_t>(std::max<LONG>(token.Number, 0)), body);
        token.AttachedBegin = end - count;
        token.AttachedLength = count;
    };
    switch (token.Code) {
    case ctl::Embedded:
    case ctl::Barcode: {
        // ESC, the bar and one letter make the 3; nine digits suffice as ParseEscape has turned
        // longer runs away.
        const size_t header = star + 3 + countDigits(all, at + 2 + star, 9);
        // For refused sideways data pos stops right behind the header, so the next call scans the
        // payload as ordinary print data.
        if (token.Code == ctl::Embedded && sideways == 1)
            end = at + header;
        else
            attach(header);
        break;
    }
    // Two letters follow the digits here, hence 4 instead of 3.
    case ctl::DataLength: attach(star + 4 + countDigits(all, at + 2 + star, 9)); break;
    case ctl::PassThrough: attach(5 + countDigits(all, at + 2, 9)); break;
    default: break;
    }
    pos = end;
    return result;
}

// Answers 1 for the listed controls and 0 for the rest, including code 0 of a token without a
// control.
LONG CPtrText::IsLineBreakingControl(LONG code)
{
    switch (code) {
    case ctl::LineFeed:
    case ctl::CarriageReturn:
    case ctl::CrLf:
    case ctl::TopLogo:
    case ctl::BottomLogo:
    case ctl::Stamp:
    case ctl::Cut:
    case ctl::Bitmap:
    case ctl::Embedded:
    case ctl::Barcode:
    case ctl::FeedCut:
    case ctl::FeedCutStamp:
    case ctl::FeedLines:
    case ctl::FeedUnits:
    case ctl::FeedReverse: return 1;
    default: return 0;
    }
}

// Works by exclusion, unlike IsLineBreakingControl: a code that is not listed answers 1, so a new
// control unfit for the journal has to be added here.
LONG CPtrText::IsJournalControl(LONG code)
{
    switch (code) {
    case ctl::Stamp:
    case ctl::Italic:
    case ctl::ItalicOff:
    case ctl::Cut:
    case ctl::Embedded:
    case ctl::FeedCut:
    case ctl::FeedCutStamp:
    case ctl::FeedReverse:
    case ctl::Typeface:
    case ctl::Shading: return 0;
    default: return 1;
    }
}

namespace {

// Controls whose handler runs a second time for the merger's glyph line.
bool mirrored(LONG code)
{
    // A code answering false skips the second handler run at the end of DispatchControl.
    switch (code) {
    case ctl::Bold:
    case ctl::BoldOff:
    case ctl::Italic:
    case ctl::ItalicOff:
    case ctl::Centre:
    case ctl::Right:
    case ctl::Left:
    case ctl::Reverse:
    case ctl::ReverseOff:
    case ctl::Size:
    case ctl::Width:
    case ctl::Height:
    case ctl::Underline:
    case ctl::Shading:
    case ctl::Colour:
    case ctl::FullColour: return true;
    default: return false;
    }
}

// Controls whose output page mode discards, with 106, when the handler succeeded.
bool clearedInPageMode(LONG code)
{
    // Embedded is missing here because DispatchControl discards its output whether or not the
    // handler succeeded; for these codes a handler's own error is passed on unchanged.
    return code == ctl::Stamp || code == ctl::Cut || code == ctl::FeedCut || code == ctl::FeedCutStamp ||
        code == ctl::FeedReverse;
}

}   // namespace

// Runs the handler of one control on out, takes its bytes back where a page does not allow them,
// then repeats mirrored attributes for the glyph line. The result is that of the first run, or 106
// for discarded output.
LONG CPtrText::DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                               PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode)
{
    // One handler call; keepHeight 0 takes double height as height 1 (the mirror of a station whose
    // merged lines print at height 1).
    auto handle = [&](CStringEx& o, PTR_DATA_INFO& in, PtrTextAttributes& a, bool keepHeight) -> LONG {
        auto height = [&](LONG h) { return keepHeight ? h : 1; };
        switch (code) {
        case ctl::Tab: return DoTab(o, in);
        case ctl::LineFeed:
        case ctl::CrLf: return DoLineFeed(o, in);
        case ctl::CarriageReturn: return DoCarriageReturn(o, in);
        case ctl::Normal:
            if (pageMode) return SetNormalPage(o, in, a);
            // This has to come before SetNormal, which gets the same attributes and may change the
            // strike flag tested here.
            if (a.Strike) MirrorNormal(o, in, a);
            return SetNormal(o, in, a);
        case ctl::TopLogo:
        case ctl::BottomLogo: return 0;
        case ctl::Stamp: return FireStamp(o, in);
        case ctl::Bold: return SetBold(o, in, a, 1);
        case ctl::BoldOff: return SetBold(o, in, a, 0);
        case ctl::Italic: return SetItalic(in, a, 1);
        case ctl::ItalicOff: return SetItalic(in, a, 0);
        case ctl::Centre: return SetAlignment(o, in, -2);
        case ctl::Right: return SetAlignment(o, in, -3);
        case ctl::Left: return SetAlignment(o, in, -1);
        case ctl::Reverse: return SetReverseVideo(o, in, a, 1);
        case ctl::ReverseOff: return SetReverseVideo(o, in, a, 0);
        case ctl::Subscript: return SetSubscript(1);
        case ctl::SubscriptOff: return SetSubscript(0);
        case ctl::Superscript: return SetSuperscript(1);
        case ctl::SuperscriptOff: return SetSuperscript(0);
        case ctl::UnderlineOff: return SetUnderline(o, in, a, 0);
        case ctl::Cut: return CutPaper(o, in, number);
        case ctl::Bitmap:
            return pageMode ? PrintRegisteredBitmapPage(o, in, number, aux)
                            : PrintRegisteredBitmap(o, in, number, aux);
        case ctl::Size: {
            // Pairs of width and height: number 3 gives width 1 and height 2. An escape without a
            // number arrives as -1 and is refused.
            static constexpr LONG kScales[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
            if (number < 1 || number > 4) return OPOS_E_ILLEGAL;
            const LONG* s = kScales[number - 1];
            const LONG rc = SetCharacterScale(o, in, a, s[0], height(s[1]));
            // A refusal of the scale itself becomes OPOS_E_FAILURE, which leaves OPOS_E_ILLEGAL
            // for a number outside 1 to 4. Width and Height below pass the refusal on as it is.
            return rc == OPOS_E_ILLEGAL ? OPOS_E_FAILURE : rc;
        }
        case ctl::Embedded: return PutEmbeddedData(o, in, attached);
        case ctl::Barcode:
            return pageMode ? PrintEscapeBarcodePage(o, in, attached) : PrintEscapeBarcode(o, in, attached);
        case ctl::FeedCut: return FeedAndCut(o, in);
        case ctl::FeedCutStamp: return FeedCutAndStamp(o, in, number);
        case ctl::FeedLines: return FeedLines(o, in, number);
        case ctl::FeedUnits: return FeedUnits(o, in, number);
        case ctl::FeedReverse: return FeedReverse(o, in, number);
        case ctl::Typeface: return SelectTypeface(o, in, a, number);
        case ctl::Underline: return SetUnderline(o, in, a, number);
        case ctl::Shading: return SetShading(number);
        case ctl::Width: return SetCharacterScale(o, in, a, number, height(a.Height));
        case ctl::Height: return SetCharacterScale(o, in, a, a.Width, height(number));
        case ctl::Colour: return SetColor(o, in, number);
        case ctl::FullColour: return SetFullColor(o, in, number);
        // Succeeds with no bytes; CutEscapeText overrides DispatchControl to make a cut of this
        // code.
        case ctl::RpNoop: return 0;
        case ctl::DataLength: return OPOS_E_FAILURE;
        case ctl::StrikeOff: return SetStrikeThrough(in, a, 0, number);
        case ctl::Strike: return SetStrikeThrough(in, a, 1, number);
        case ctl::PassThrough: return PutPassThroughData(o, in, attached);
        default: return 0;
        }
    };

    const size_t before = out.size();
    LONG result = handle(out, info, attr, true);
    // Only the bytes are taken back: what the handler changed in info, attr or the statistics
    // stays.
    if (pageMode && (code == ctl::Embedded || (clearedInPageMode(code) && result == 0))) {
        out.resize(before);
        result = OPOS_E_ILLEGAL;
    }
    // The glyph line repeats the attribute commands; without a merger line there is nothing to repeat.
    CPtrRuledLine& ruled = *m_ruled;
    if (ruled.IsActive(1) && mirrored(code)) {
        m_mirror.clear();
        // The copies are taken after the first run, so the repeat starts from the updated state,
        // and its own changes are dropped with them.
        PTR_DATA_INFO infoCopy = info;
        PtrTextAttributes attrCopy = attr;
        // The alignment is a member and not part of the copies, so it is saved and put back around
        // the repeat.
        const LONG alignment = m_alignment;
        LONG auxCopy = 0;
        (void)auxCopy;
        handle(m_mirror, infoCopy, attrCopy, ruled.KeepsHeight(1) != 0);
        m_alignment = alignment;
        ruled.AppendText(1, ByteSpan(m_mirror.data(), m_mirror.size()));
    }
    if (info.Control & txf::Fresh) m_linePosition = 0;
    return result;
}

}   // namespace printerkit
