#include "posprinter/models/compact/c25/CPtrC25Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/c25/CPtrC25Parts.h"
#include "posprinter/models/compact/c25/CPtrC25Property.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c25parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrC25BaseRcmd>,
                                   &compactmake::io<CPtrC25BaseIO>,
                                   &compactmake::rotate<CPtrRotate, CPtrC25Mode42CMltRotate>,
                                   false,
                                   plat::opos::OPOS_EX_WRONG_PRINTER,
                                   CompactSettings::NotifyOnly,
                                   false};

namespace {
constexpr auto kSingleByteParts = &parts<CPtrC25BaseDevicePreparationParts>;
constexpr auto kMultilingualParts = &parts<CPtrC25BaseMltDevicePreparationParts>;
constexpr auto kNormal = CompactRotation::Normal;
constexpr auto kC25Rcmd = &compactmake::rcmd<CPtrC25Rcmd>;
}   // namespace

const CompactPartClasses kFamily{&property<CPtrC25BaseProperty>, kSingleByteParts, kNormal};
const CompactPartClasses kC25BaseAnk{&property<CPtrC25BaseAnkProperty>, kSingleByteParts, kNormal};
const CompactPartClasses kC25BaseMlt{&property<CPtrC25BaseMltProperty>, kMultilingualParts, kNormal};
const CompactPartClasses kC25Mlt{&property<CPtrC25MltProperty>, kMultilingualParts, kNormal, kC25Rcmd};
const CompactPartClasses kC25Mode42CMlt{&property<CPtrC25Mode42CMltProperty>, kMultilingualParts,
                                        CompactRotation::Mode42C, kC25Rcmd};

}   // namespace c25parts

CPtrC25BaseCtl::~CPtrC25BaseCtl() = default;
CPtrC25Mode42CMltCtl::~CPtrC25Mode42CMltCtl() = default;

LONG CPtrC25BaseCtl::WriteMemorySwitch(LONG* ext) { return CPtrCommonCtl::WriteMemorySwitch(ext); }

std::unique_ptr<CPtrBaseBarcode> CPtrC25BaseCtl::MakeBarcodeBuilder(LONG symbology, LONG i)
{
    return CreateCompactBarcodeBuilder(symbology, Property(stid::DpiX, i),
                                       &makeCompactLinear<CPtrC25BaseBarcode>, &m_property, &m_rcmd,
                                       m_options);
}

template class CompactMultilingual<CPtrC25BaseCtl, MultilingualPulse::Common>;

}   // namespace posprinter
