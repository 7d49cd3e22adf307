#include "posprinter/models/compact/c465/CPtrC465Ctl.h"

#include "posprinter/models/compact/c465/CPtrC465Parts.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"
#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
#include "posprinter/models/shared/TwoColourCommand.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c465parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrC465Rcmd>, &compactmake::io<CPtrC465IO>,
                                   &compactmake::rotate<CPtrRotate, CPtrRotate>, false,
                                   plat::opos::OPOS_EX_WRONG_PRINTER};

namespace {
constexpr auto kSingleByteParts = &parts<CPtrC465DevicePreparationParts>;
}   // namespace

const CompactPartClasses kFamily{&property<CPtrC465Property>, kSingleByteParts, CompactRotation::Normal};
const CompactPartClasses kC465Ank{&property<CPtrC465AnkProperty>, kSingleByteParts, CompactRotation::Normal};
const CompactPartClasses kC465Mlt{&property<CPtrC465MltProperty>, &parts<CPtrC465MltDevicePreparationParts>,
                                  CompactRotation::Normal};

}   // namespace c465parts

CPtrC465Ctl::~CPtrC465Ctl() = default;

LONG CPtrC465Ctl::CheckDeviceSettings(LONG* ext)
{
    LONG r = CPtrCompactCtl::CheckDeviceSettings(ext);
    if (r != OPOS_SUCCESS) return r;
    const LONG changed = *ext;
    LONG value = 0;
    if ((r = ReadCustomValue7(&value, ext)) != OPOS_SUCCESS) return r;
    ApplyCustomValue();
    *ext = changed;
    return OPOS_SUCCESS;
}

LONG CPtrC465Ctl::IsAutoPowerPort() { return CompactPulseAllowed(m_deviceName) ? 1 : 0; }

template class CompactMultilingual<CPtrC465Ctl, MultilingualPulse::AnyPort>;

CPtrC465Rcmd::~CPtrC465Rcmd() = default;

void CPtrC465Rcmd::MakePrintColor(CStringEx& out, LONG station, LONG colour, LONG)
{
    MakeTwoColourSelect(out, P(stid::CapJrn2Color, station) != 0, colour);
}

CPtrC465IO::~CPtrC465IO() = default;
CPtrC465DevicePreparationParts::~CPtrC465DevicePreparationParts() = default;
CPtrC465MltDevicePreparationParts::~CPtrC465MltDevicePreparationParts() = default;

LONG CPtrC465DevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    LONG r = CPtrC472DevicePreparationParts::AdjustDeviceSettings(changed, ext);
    if (r != OPOS_SUCCESS) return r;
    if ((r = ProbeThaiMode(ext)) != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrC465Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC465StReceiptProperty>()) return 0;
    if (!InitFamilyValues(deviceName, kModelId)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 100, -1, 1);
    return 1;
}

LONG CPtrC465AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC465Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrC465MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC465MltStReceiptProperty>()) return 0;
    if (!CPtrC465Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet(kModelId);
    return 1;
}

}   // namespace posprinter
