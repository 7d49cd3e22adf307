/*
 * Ties each C49 control class to the parts it is built from. The family table holds what the
 * classes share: the command, port and rotation factories and the claim settings. Each part set
 * adds a property class, a device-preparation class and a rotation kind. The sets differ mainly in
 * the property class, and the control reaches both through Family() and PartClasses().
 */
#include "posprinter/models/compact/c49/CPtrC49Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/common/CPtrC49Parts.h"
#include "posprinter/models/compact/common/CPtrC49Property.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c49parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrC49Rcmd>,
                                   &compactmake::io<CPtrC49IO>,
                                   &compactmake::rotate<CPtrRotate, CPtrC49IIMode42CMltRotate>,
                                   false,
                                   plat::opos::OPOS_EX_WRONG_PRINTER,
                                   CompactSettings::NotifyOnly,
                                   false};

namespace {
constexpr auto kSingleByteParts = &parts<CPtrC49DevicePreparationParts>;
constexpr auto kMultilingualParts = &parts<CPtrC49MltDevicePreparationParts>;
constexpr auto kNormal = CompactRotation::Normal;
}   // namespace

const CompactPartClasses kFamily{&property<CPtrC49Property>, kSingleByteParts, kNormal};
const CompactPartClasses kC49Ank{&property<CPtrC49AnkProperty>, kSingleByteParts, kNormal};
const CompactPartClasses kC49Mlt{&property<CPtrC49MltProperty>, kMultilingualParts, kNormal};
const CompactPartClasses kC49IIMlt{&property<CPtrC49IIMltProperty>, kMultilingualParts, kNormal};
const CompactPartClasses kC49IIIMlt{&property<CPtrC49IIIMltProperty>, kMultilingualParts, kNormal};
// The one set with Mode42C rotation; the family's rotation factory is given a 42-column class
// beside the plain one.
const CompactPartClasses kC49IIMode42CMlt{&property<CPtrC49IIMode42CMltProperty>, kMultilingualParts,
                                          CompactRotation::Mode42C};

}   // namespace c49parts

CPtrC49Ctl::~CPtrC49Ctl() = default;
CPtrC49IIMode42CMltCtl::~CPtrC49IIMode42CMltCtl() = default;

// Passes the horizontal resolution of station i, and the addresses of the control's own property
// and command parts.
std::unique_ptr<CPtrBaseBarcode> CPtrC49Ctl::MakeBarcodeBuilder(LONG symbology, LONG i)
{
    return CreateCompactBarcodeBuilder(symbology, Property(stid::DpiX, i), &makeCompactLinear<CPtrC49Barcode>,
                                       &m_property, &m_rcmd, m_options);
}

// Matches the header's extern template declaration; without it, other units using this base would
// not link.
template class CompactMultilingual<CPtrC49Ctl, MultilingualPulse::Common>;

}   // namespace posprinter
