#include "posprinter/models/compact/kx362/CPtrKX362Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/kx362/CPtrKX362Parts.h"
#include "posprinter/models/compact/kx362/CPtrKX362StReceiptProperty.h"

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace kx362parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrKX362Rcmd>, &compactmake::io<CPtrKX362IO>,
                                   &compactmake::rotate<CPtrKX362Rotate, CPtrKX362Mode42CRotate>, false,
                                   plat::opos::OPOS_EX_WRONG_PRINTER};

namespace {
constexpr auto kParts = &parts<CPtrKX362DevicePreparationParts>;
}   // namespace

const CompactPartClasses kFamily{&property<CPtrKX362Property>, kParts, CompactRotation::Normal};
const CompactPartClasses kKX362Ank{&property<CPtrKX362AnkProperty>, kParts, CompactRotation::Normal};
const CompactPartClasses kMode42C{&property<CPtrKX362Mode42CProperty>, kParts, CompactRotation::Mode42C};
const CompactPartClasses kKX362Mode42CAnk{&property<CPtrKX362Mode42CAnkProperty>, kParts,
                                          CompactRotation::Mode42C};

}   // namespace kx362parts

CPtrKX362Ctl::~CPtrKX362Ctl() = default;
CPtrKX362Mode42CCtl::~CPtrKX362Mode42CCtl() = default;

CPtrKX362Rcmd::~CPtrKX362Rcmd() = default;
CPtrKX362IO::~CPtrKX362IO() = default;
CPtrKX362Rotate::~CPtrKX362Rotate() = default;
CPtrKX362Mode42CRotate::~CPtrKX362Mode42CRotate() = default;
CPtrKX362DevicePreparationParts::~CPtrKX362DevicePreparationParts() = default;

LONG CPtrKX362Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrKX362StReceiptProperty>()) return 0;
    return InitFamilyValues(deviceName, kModelId);
}

const char16_t* CPtrKX362Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - KX-362 series";
}

LONG CPtrKX362AnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrKX362Property::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

LONG CPtrKX362Mode42CProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrKX362Mode42CStReceiptProperty>()) return 0;
    return CPtrKX362Property::InitProperties(deviceName);
}

LONG CPtrKX362Mode42CAnkProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrKX362Mode42CProperty::InitProperties(deviceName)) return 0;
    SetSingleByteSet();
    return 1;
}

}   // namespace posprinter
