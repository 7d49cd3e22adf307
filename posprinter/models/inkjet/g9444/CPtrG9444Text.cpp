#include "posprinter/models/inkjet/g9444/CPtrG9444Text.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444StReceiptProperty.h"
#include "printerkit/parts/PtrTextRecords.h"

#include <cstdint>

namespace posprinter {

namespace {

constexpr LONG kCapBold = 8506;
constexpr LONG kReverseAllowed = 0x4000A;
constexpr LONG kUnderlineMax = 0x40008;
constexpr LONG kFontTypefaceList = 1008006;
constexpr LONG kOcrBMode = 2;
// The line flag a typeface change turns into the line start.
constexpr LONG kLineFlagPending = 0x20;

}   // namespace

CPtrG9444Text::~CPtrG9444Text() = default;

bool CPtrG9444Text::OcrB(const PTR_DATA_INFO& info) { return P(inkjet::TypefaceState, info.Station) == 1; }

LONG CPtrG9444Text::SetBold(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on)
{
    if (P(kCapBold, info.Station) == 0) return plat::opos::OPOS_E_FAILURE;
    if (on != 0 && OcrB(info)) return 0;
    return CPtrText::SetBold(out, info, attr, on);
}

LONG CPtrG9444Text::SetCharacterScale(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG width,
                                      LONG height)
{
    if (!OcrB(info) || (width == 1 && height == 1)) return CPtrText::SetCharacterScale(out, info, attr, width, height);
    // The checks and the attributes as usual; the OCR-B font has one size, so no bytes.
    CStringEx unused;
    return CPtrText::SetCharacterScale(unused, info, attr, width, height);
}

LONG CPtrG9444Text::SetReverseVideo(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG on)
{
    if (P(kReverseAllowed, info.Station) == 0) return plat::opos::OPOS_E_FAILURE;
    if (on != 0 && OcrB(info)) return 0;
    return CPtrText::SetReverseVideo(out, info, attr, on);
}

LONG CPtrG9444Text::SetUnderline(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG thickness)
{
    if (P(kUnderlineMax, info.Station) == 0) return plat::opos::OPOS_E_FAILURE;
    if ((thickness == -1 || thickness >= 1) && OcrB(info)) return 0;
    return CPtrText::SetUnderline(out, info, attr, thickness);
}

LONG CPtrG9444Text::SetNormal(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr)
{
    if (!OcrB(info)) return CPtrText::SetNormal(out, info, attr);
    // The common steps but the font command: each attribute off through its own step.
    const LONG s = info.Station;
    if (attr.Reverse) SetReverseVideo(out, info, attr, 0);
    if (attr.Bold) SetBold(out, info, attr, 0);
    SetItalic(info, attr, 0);
    if (attr.Underline) SetUnderline(out, info, attr, 0);
    if (attr.Width > 1 || attr.Height > 1) SetCharacterScale(out, info, attr, 1, 1);
    const bool sideways = printerkit::PtrRotation::isSideways(info.Rotation);
    if (m_alignment != -1) {
        if (!sideways) Emit(out, printerkit::cmd::Align, s, -1);
        m_alignment = -1;
    }
    if (static_cast<std::uint32_t>(P(printerkit::tpv::CapColor, s)) & 0x80000000u)
        Emit(out, printerkit::cmd::FullColour, s, 0);
    if (P(printerkit::tpv::Cap2Color, s)) Emit(out, printerkit::cmd::Colour, s, 0);
    if ((P(printerkit::tpv::Layout, s) & 0x1) && !sideways) Emit(out, printerkit::cmd::LeftMargin, s, 0);
    attr.Strike = 0;
    return 0;
}

LONG CPtrG9444Text::SelectTypeface(CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr, LONG n)
{
    namespace cmd = printerkit::cmd;
    if (n < 0) n = 0;
    if (n > 1) return plat::opos::OPOS_E_ILLEGAL;
    CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    if (!store || store->GetPropertyString(kFontTypefaceList, -1, 1).empty()) return plat::opos::OPOS_E_FAILURE;
    const LONG s = info.Station;
    if (n == P(inkjet::TypefaceState, s)) return 0;
    if (info.Control & kLineFlagPending) {
        info.Control = printerkit::PtrControl::AtLineStart;
    } else if (!(info.Control & printerkit::PtrControl::EndsLine)) {
        Emit(out, cmd::PrintFeed, 0, 1);
        info.Control = (info.Control | printerkit::PtrControl::EndsLine) & ~kLineFlagPending;
    }
    store->SetPropertyNumber(inkjet::TypefaceState, n, s, 1);
    if (n == 1) {
        Emit(out, cmd::Font, s, kOcrBMode);
        return 0;
    }
    const LONG font = P(printerkit::tpv::Font, s);
    Emit(out, cmd::Font, s, font);
    Emit(out, cmd::Bold, s, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
    Emit(out, cmd::Underline, s, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
    Emit(out, cmd::Size, s, font, attr.Bold, attr.Underline, attr.Height, attr.Width);
    Emit(out, cmd::Reverse, s, attr.Reverse);
    return 0;
}

}   // namespace posprinter
