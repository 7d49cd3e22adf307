#include "posprinter2/models/standard/common/CPtrStandardRcmd.h"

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

}   // namespace posprinter2
