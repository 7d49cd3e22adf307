/*
 * Turns command ids into printer bytes for the receipt station. GetCommand offers an id to
 * BuildOwnCommand first and falls back to the service's builder, while the Make methods supply the
 * bytes of single commands. What differs between printers comes from the form, and property values
 * are read at each call, so a command reflects the settings of that moment.
 */
#include "posprinter2/models/shared/CPtrPocketRcmd.h"

#include "printerkit/compact/CompactCommands.h"
#include "printerkit/mobile/MobileCommands.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter2 {

namespace compact = printerkit::compact;

namespace {

enum : LONG {
    kMultiByteKind = 0x10006,
    kPowerOnNotify = 0x10007,
    kFontCode = 0x203EA,
    kCutterFlags = 0x40026,
};
constexpr LONG kReceipt = 0;
constexpr LONG kDevice = -1;
// The model byte of the compact printers' setting-write frames.
constexpr BYTE kSettingModelByte = 0x01;
// Pocket2's FS ( A: the one-byte font kind on both fonts.
constexpr LONG kNoDoubleByteKind = 0;
// The multi-font compact printers' three fonts.
constexpr LONG kMultiFontFonts = 3;

}   // namespace

CPtrFamilyRcmd::~CPtrFamilyRcmd() = default;

CStringEx CPtrFamilyRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_familyLock);
    CStringEx out;
    if (station != kReceipt) return out;
    // True ends the search even if out is still empty, so a cut with a percentage out of range
    // yields nothing instead of reaching the service's builder. Only that builder sees p3 to p5.
    if (BuildOwnCommand(out, id, p1, p2)) return out;
    return CPtrCommonRcmd::GetCommand(id, kReceipt, p1, p2, p3, p4, p5);
}

bool CPtrFamilyRcmd::BuildOwnCommand(CStringEx&, LONG, LONG, LONG) { return false; }

void CPtrFamilyRcmd::MakeMemorySwitchRequest(CStringEx& out, LONG, LONG)
{
    out.clear();
    MakeSwitchInfoRequest(out);
}

CPtrPocketRcmd::CPtrPocketRcmd(printerkit::CPtrBaseProperty** propertyHolder, const PocketRcmdForm& form)
    : CPtrFamilyRcmd(propertyHolder), m_form(form)
{}

CPtrPocketRcmd::~CPtrPocketRcmd() = default;

bool CPtrPocketRcmd::BuildOwnCommand(CStringEx& out, LONG id, LONG p1, LONG p2)
{
    // Without the cutter-flags form, 109 is treated as an id this class does not know and ends up
    // with the service's builder.
    if (id != kCompactCutCommand || m_form.cut != PocketCut::ByCutterFlags) return CPtrFamilyRcmd::BuildOwnCommand(out, id, p1, p2);
    MakeCutCommand(out, p1, p2);
    return true;
}

void CPtrPocketRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG) { SelectFont(m_form.fontSelect, out, font); }

void CPtrPocketRcmd::SelectFont(PocketFontSelect how, CStringEx& out, LONG font)
{
    switch (how) {
    case PocketFontSelect::Pocket2:
        printerkit::mobile::TwoFontSelect(out, font, P(kFontCode, kDevice) == 1, kNoDoubleByteKind);
        return;
    case PocketFontSelect::Pocket1:
        compact::Pocket1FontSelect(out, font, P(kMultiByteKind, kDevice), P(kFontCode, kDevice));
        return;
    case PocketFontSelect::MultiFont: {
        // The current CharacterSet decides the double-byte font: 932 and 949 ask for it, while 997
        // does not.
        const LONG set = P(printerkit::pid::CharacterSet, kDevice);
        compact::MultiFontSelect(
            out, font, kMultiFontFonts,
            P(kFontCode, kDevice) == 1 ? compact::FontCodes::Coded : compact::FontCodes::Numbered,
            set == 932 || set == 949 ? compact::DoubleByteSet::Yes : compact::DoubleByteSet::No);
        return;
    }
    }
}

void CPtrPocketRcmd::MakeMemorySwitch8Request(CStringEx& out, LONG) { compact::UserSettingRequest(out); }

void CPtrPocketRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG paper)
{
    out.clear();
    const BYTE width = compact::WidthCodeOfPaperCharacter(paper);
    // out was cleared first, so a missing power-on notice or an unknown paper character leaves an
    // empty command and no setting is written.
    if (P(kPowerOnNotify, kDevice) == 0 || width == 0) return;
    compact::ProtectedSettingWrite(out, kSettingModelByte, width);
}

void CPtrPocketRcmd::MakeLineStart(CStringEx& out, LONG, LONG) { out.assign({0x1B, 0x4A, 0x00}); }

// The cutter flags are read from the receipt station, unlike the device-wide values the font
// selection uses.
void CPtrPocketRcmd::MakeCutCommand(CStringEx& out, LONG percentage, LONG)
{
    compact::CutCommand(out, P(kCutterFlags, kReceipt), percentage);
}

}   // namespace posprinter2
