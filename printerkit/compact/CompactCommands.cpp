#include "printerkit/compact/CompactCommands.h"

#include <initializer_list>

namespace printerkit::compact {

namespace {

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

constexpr LONG kMultiByteFonts = 2;   // 0x10006: the fonts take FS ( A
constexpr LONG kCodeFonts = 1;        // 0x203EA: ESC M 0x61 / 0x62
constexpr LONG kReadsPaperWidth = 0x1;   // 0x4002A: GS I p asks the paper width
constexpr LONG kCutterGsParenV = 0x4, kCutterGsV = 0x2, kCutterFullAt100 = 0x10;

}   // namespace

void AppendSettingModeFrame(CStringEx& out, BYTE model, const std::array<BYTE, 3>& code)
{
    add(out, {0x1C, 0x7C, 0x7F, model, code[0], code[1], code[2], 0x00, 0x00});
}

void ProtectedSettingWrite(CStringEx& out, BYTE model, BYTE widthCode)
{
    out.clear();
    AppendSettingModeFrame(out, model, kCompactSettingModeCodes.enter);
    add(out, {0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, widthCode});
    AppendSettingModeFrame(out, model, kCompactSettingModeCodes.leave);
}

BYTE WidthCodeOfPaperCharacter(LONG character)
{
    switch (character) {
    case 'P': return kWidthCode80mm;
    case ':': return kWidthCode58mm;
    default: return 0;
    }
}

BYTE WidthCodeOr80mm(LONG character) { return character == ':' ? kWidthCode58mm : kWidthCode80mm; }

void UserSettingRequest(CStringEx& out) { out.assign({0x1D, 0x49, 0x70}); }

void UserSettingRequestBySettings(CStringEx& out, LONG settingBits)
{
    out.clear();
    if (settingBits & kReadsPaperWidth) UserSettingRequest(out);
}

void LineStart(CStringEx& out, LONG lineStartForm, LONG p1)
{
    if (lineStartForm == 0)
        out.assign({0x1B, 0x4A, 0x00});
    else
        out.assign({0x1D, 0x54, static_cast<BYTE>(p1 != 0 ? 1 : 0)});
}

void Pocket1FontSelect(CStringEx& out, LONG font, LONG multiByteKind, LONG fontCode)
{
    out.clear();
    if (font < 0 || font > 2) return;
    const BYTE number = static_cast<BYTE>(font);
    if (multiByteKind == kMultiByteFonts) {
        add(out, {0x1B, 0x4D, number, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, static_cast<BYTE>(font == 0 ? 0 : 1)});
        return;
    }
    const BYTE c = fontCode == kCodeFonts ? static_cast<BYTE>(font == 0 ? 0x61 : 0x62) : number;
    add(out, {0x1B, 0x4D, c});
}

void MultiFontSelect(CStringEx& out, LONG font, LONG fontCount, FontCodes codes, DoubleByteSet doubleByteSet)
{
    const bool known = font >= 0 && font < fontCount;
    BYTE c = 0;
    if (known)
        c = codes == FontCodes::Coded ? static_cast<BYTE>(font == 0 ? 0x61 : 0x62) : static_cast<BYTE>(font);
    const BYTE k = known && font != 0 && doubleByteSet == DoubleByteSet::Yes ? 1 : 0;
    out.assign({0x1B, 0x4D, c, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, k});
}

void CutCommand(CStringEx& out, LONG cutFlags, LONG percentage)
{
    out.clear();
    if (cutFlags == 0 || percentage < 1 || percentage > 100) return;
    if (cutFlags & kCutterGsParenV) {
        const BYTE m = percentage == 100 && (cutFlags & kCutterFullAt100) ? 0 : 1;
        add(out, {0x1D, 0x28, 0x56, 0x03, 0x00, 0x33, m, 0x00});
    } else if (cutFlags & kCutterGsV) {
        AppendFeedFullCut(out);
    }
}

void AppendFeedFullCut(CStringEx& out) { add(out, {0x1D, 0x56, 0x61, 0x00}); }

void AppendMotionUnits(CStringEx& out, BYTE units) { add(out, {0x1D, 0x50, units, units}); }

}   // namespace printerkit::compact
