#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

namespace {

constexpr LONG kPaperWidthSetting = 0x1;

constexpr LONG kPaper58mm = 58;

}   // namespace

CPtrCompactRcmd::~CPtrCompactRcmd() = default;

BYTE CPtrCompactRcmd::SettingModelByte() const { return static_cast<BYTE>(P(pid::ModelId, -1) & 0xFF); }

void CPtrCompactRcmd::MakeSettingRecordWrite(CStringEx& out, BYTE record)
{
    printerkit::compact::ProtectedSettingWrite(out, SettingModelByte(), record);
}

void CPtrCompactRcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    if (AnyStationHasSetting(kPaperWidthSetting)) printerkit::compact::UserSettingRequest(out);
}

void CPtrCompactRcmd::MakeMemorySwitchRequest(CStringEx& out, LONG, LONG) { MakeSwitchInfoRequest(out); }

void CPtrCompactRcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG)
{
    if (!AnyStationHasSetting(kPaperWidthSetting) || (p1 != 0 && p1 != 1)) return;
    MakeSettingRecordWrite(out, p1 == 1 ? kRecord58mm : kRecord80mm);
}

void CPtrCompactRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG p1)
{
    if (P(pid::MemorySwitch, -1) == 0) return;
    MakeSettingRecordWrite(out, p1 == kPaper58mm ? kRecord58mm : kRecord80mm);
}

void CPtrCompactRcmd::MakeLineStart(CStringEx& out, LONG p1, LONG)
{
    printerkit::compact::LineStart(out, P(pid::LineStartForm, -1), p1);
}

}   // namespace posprinter
