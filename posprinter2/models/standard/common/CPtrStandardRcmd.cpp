#include "posprinter2/models/standard/common/CPtrStandardRcmd.h"

#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRcmd.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

namespace compact = printerkit::compact;

namespace {

constexpr LONG kReceipt = 0;
constexpr LONG kDevice = -1;
// C467MultiFont's two fonts; the second takes the double-byte font under this character set.
constexpr LONG kC467Fonts = 2;
constexpr LONG kC467DoubleByteSet = 949;

}   // namespace

CPtrStandardRcmd::CPtrStandardRcmd(printerkit::CPtrBaseProperty** propertyHolder) : CPtrFamilyRcmd(propertyHolder) {}

CPtrStandardRcmd::~CPtrStandardRcmd() = default;

void CPtrStandardRcmd::MakeMemorySwitch8Request(CStringEx& out, LONG)
{
    compact::UserSettingRequestBySettings(out, P(stid::Paper, kReceipt));
}

void CPtrStandardRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG paper)
{
    out.clear();
    if (P(pid::MemorySwitch, kDevice) == 0) return;
    compact::ProtectedSettingWrite(out, static_cast<BYTE>(P(pid::ModelId, kDevice) & 0xFF),
                                   compact::WidthCodeOr80mm(paper));
}

void CPtrStandardRcmd::MakeLineStart(CStringEx& out, LONG p1, LONG)
{
    compact::LineStart(out, P(pid::LineStartForm, kDevice), p1);
}

// C467MultiFont's font selection is written here, beside the store ids and font counts it reads.
void CPtrC467MultiFontRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    compact::MultiFontSelect(
        out, font, kC467Fonts,
        P(pid::OnePassThai, kDevice) == 1 ? compact::FontCodes::Coded : compact::FontCodes::Numbered,
        (P(printerkit::pid::CharacterSet, kDevice) == kC467DoubleByteSet) ? compact::DoubleByteSet::Yes
                                                                          : compact::DoubleByteSet::No);
}

}   // namespace posprinter2
