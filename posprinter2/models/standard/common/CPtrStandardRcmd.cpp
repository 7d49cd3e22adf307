#include "posprinter2/models/standard/common/CPtrStandardRcmd.h"

#include "printerkit/compact/CompactCommands.h"

namespace posprinter2 {

namespace compact = printerkit::compact;

namespace {

enum : LONG {
    kModelId = 0x10001,
    kLineStartForm = 0x10005,
    kPowerOnNotify = 0x10007,
    kSettingBits = 0x4002A,
};
constexpr LONG kReceipt = 0;
constexpr LONG kDevice = -1;

}   // namespace

CPtrStandardRcmd::CPtrStandardRcmd(printerkit::CPtrBaseProperty** propertyHolder) : CPtrFamilyRcmd(propertyHolder) {}

CPtrStandardRcmd::~CPtrStandardRcmd() = default;

void CPtrStandardRcmd::MakeMemorySwitch8Request(CStringEx& out, LONG)
{
    compact::UserSettingRequestBySettings(out, P(kSettingBits, kReceipt));
}

void CPtrStandardRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG paper)
{
    out.clear();
    if (P(kPowerOnNotify, kDevice) == 0) return;
    compact::ProtectedSettingWrite(out, static_cast<BYTE>(P(kModelId, kDevice) & 0xFF), compact::WidthCodeOr80mm(paper));
}

void CPtrStandardRcmd::MakeLineStart(CStringEx& out, LONG p1, LONG)
{
    compact::LineStart(out, P(kLineStartForm, kDevice), p1);
}

}   // namespace posprinter2
