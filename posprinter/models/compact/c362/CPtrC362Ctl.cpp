#include "posprinter/models/compact/c362/CPtrC362Ctl.h"

#include "posprinter/models/compact/c362/CPtrC362Parts.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"
#include "posprinter/models/compact/c362/CPtrC362StReceiptProperty.h"

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c362parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrC362Rcmd>, &compactmake::io<CPtrC362IO>,
                                   &compactmake::rotate<CPtrC362Rotate, CPtrC362Rotate>, false,
                                   plat::opos::OPOS_EX_WRONG_PRINTER};

namespace {
constexpr auto kSingleByteParts = &parts<CPtrC362DevicePreparationParts>;
}   // namespace

const CompactPartClasses kFamily{&property<CPtrC362Property>, kSingleByteParts, CompactRotation::Normal};
const CompactPartClasses kC362Ank{&property<CPtrC362AnkProperty>, kSingleByteParts, CompactRotation::Normal};
const CompactPartClasses kC362Mlt{&property<CPtrC362MltProperty>, &parts<CPtrC362MltDevicePreparationParts>,
                                  CompactRotation::Normal};

}   // namespace c362parts

CPtrC362Ctl::~CPtrC362Ctl() = default;

LONG CPtrC362Ctl::WriteMemorySwitch(LONG* ext) { return CPtrCommonCtl::WriteMemorySwitch(ext); }

template class CompactMultilingual<CPtrC362Ctl, MultilingualPulse::Common>;

CPtrC362Rcmd::~CPtrC362Rcmd() = default;
CPtrC362IO::~CPtrC362IO() = default;
CPtrC362Rotate::~CPtrC362Rotate() = default;
CPtrC362DevicePreparationParts::~CPtrC362DevicePreparationParts() = default;
CPtrC362MltDevicePreparationParts::~CPtrC362MltDevicePreparationParts() = default;

LONG CPtrC362MltDevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    LONG width = -1;
    return ReadPaperWidth(&width, ext);
}

LONG CPtrC362Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC362StReceiptProperty>()) return 0;
    return InitFamilyValues(deviceName, kModelId);
}

LONG CPtrC362AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC362Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrC362MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC362MltStReceiptProperty>()) return 0;
    if (!CPtrC362Property::InitProperties(deviceName)) return 0;
    SetMultilingualSet(kModelId, kFonts);
    return 1;
}

}   // namespace posprinter
