#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/mobile/MobileCommands.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;

namespace kitmobile = printerkit::mobile;

namespace {

// ESC M of the F472 fonts 0 to 4 and the FS ( A font that goes with each.
constexpr BYTE kF472Code[5] = {0, 3, 1, 4, 2};
constexpr BYTE kF472Kind[5] = {0, 1, 1, 2, 2};

}   // namespace

CPtrMobileRcmd::CPtrMobileRcmd(printerkit::CPtrBaseProperty** propertyHolder, MobileFamily family)
    : MobileRcmd(propertyHolder), m_family(family)
{}

CPtrMobileRcmd::~CPtrMobileRcmd() = default;
CPtrF172Rcmd::~CPtrF172Rcmd() = default;
CPtrF172MultiFontRcmd::~CPtrF172MultiFontRcmd() = default;
CPtrF472Rcmd::~CPtrF472Rcmd() = default;
CPtrF472MultiFontRcmd::~CPtrF472MultiFontRcmd() = default;

CStringEx CPtrMobileRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_familyLock);
    const bool own = id == 30 || ((id == 120 || id == 121) && IsMultiFont()) || (id == 10011 && IsF172()) ||
                     (id == 10012 && IsF172());
    if (!own) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    CStringEx out;
    if (station != kReceipt) return out;
    switch (id) {
    case 30: out.assign({0x1B, 0x4A, 0x00}); break;
    case 120: MakeFontPriority(out, p1, p2); break;
    case 121: MakeCharacterEncoding(out, p1); break;
    case 10011: MakePaperLayoutRequest(out, p1); break;
    case 10012: MakeMarkPositionRequest(out); break;
    default: break;
    }
    return out;
}

void CPtrMobileRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    const bool multiByte = P(pid::MultiByteCommands, kDevice) == 2;
    const bool codeFonts = P(pid::OnePassThai, kDevice) == 1;   // ESC M 0x61 / 0x62
    const bool f472Font = font >= 0 && font <= 4;
    switch (m_family) {
    case MobileFamily::F172:
        if (font < 0 || font > 2) return;
        kitmobile::FontSelect(out, static_cast<BYTE>(font), multiByte, static_cast<BYTE>(font));
        return;
    case MobileFamily::F472:
        if (!f472Font) return;
        if (multiByte)
            kitmobile::FontSelect(out, kF472Code[font], true, kF472Kind[font]);
        else
            kitmobile::FontSelect(out, codeFonts ? (font == 0 ? 0x61 : 0x62) : kF472Code[font], false, 0);
        return;
    case MobileFamily::F172MultiFont:
        kitmobile::TwoFontSelect(out, font, codeFonts, P(PIDXPtr_CharacterSet, kDevice));
        return;
    case MobileFamily::F472MultiFont: {
        BYTE c = 0;
        if (f472Font) c = codeFonts ? (font == 0 ? 0x61 : 0x62) : kF472Code[font];
        const LONG set = P(PIDXPtr_CharacterSet, kDevice);
        BYTE k = 0;
        if (set == 932 && f472Font) k = kF472Kind[font];
        if (set == 949 && font >= 1 && font <= 4) k = 1;
        kitmobile::FontSelect(out, c, true, k);
        return;
    }
    }
}

void CPtrMobileRcmd::MakeMemorySwitch8Request(CStringEx& out, LONG p1)
{
    if (!IsF172()) return CPtrCommonRcmd::MakeMemorySwitch8Request(out, p1);
    printerkit::compact::UserSettingRequest(out);
}

void CPtrMobileRcmd::MakeMarkFeed(CStringEx& out, LONG type, LONG p2)
{
    if (!IsF172()) return CPtrCommonRcmd::MakeMarkFeed(out, type, p2);
    out.clear();
    if (P(stid::PaperLayoutCode, kReceipt) == kPlainPaper) return;
    kitmobile::MarkFeed(out, type, false);
}

void CPtrMobileRcmd::MakeMarkPositionRequest(CStringEx& out) { MakeMarkRequest(out); }

void CPtrMobileRcmd::MakeFontPriority(CStringEx& out, LONG first, LONG second)
{
    kitmobile::FontPriority(out, first, second);
}

void CPtrMobileRcmd::MakeCharacterEncoding(CStringEx& out, LONG mode)
{
    kitmobile::CharacterEncoding(out, mode);
}

}   // namespace posprinter2
