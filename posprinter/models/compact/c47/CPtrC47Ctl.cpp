#include "posprinter/models/compact/c47/CPtrC47Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/common/CPtrC47Parts.h"
#include "posprinter/models/compact/c47/CPtrC47Property.h"
#include "posprinter/models/shared/CompactMultilingualImpl.h"

namespace posprinter {

using compactmake::parts;
using compactmake::property;

namespace c47parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrC47Rcmd>, &compactmake::io<CPtrC47IO>,
                                   &compactmake::rotate<CPtrC47Rotate, CPtrC47Mode42CRotate>, false,
                                   plat::opos::OPOS_EX_WRONG_PRINTER};

namespace {
constexpr auto kSingleByteParts = &parts<CPtrC47DevicePreparationParts>;
constexpr auto kNormal = CompactRotation::Normal, kMode42CRotation = CompactRotation::Mode42C;
}   // namespace

const CompactPartClasses kFamily{&property<CPtrC47Property>, kSingleByteParts, kNormal};
const CompactPartClasses kC47Ank{&property<CPtrC47AnkProperty>, kSingleByteParts, kNormal};
const CompactPartClasses kC47X_IIILAnk{&property<CPtrC47X_IIILAnkProperty>, kSingleByteParts, kNormal};
const CompactPartClasses kMode42C{&property<CPtrC47Mode42CProperty>, kSingleByteParts, kMode42CRotation};
const CompactPartClasses kC47Mode42CAnk{&property<CPtrC47Mode42CAnkProperty>, kSingleByteParts,
                                        kMode42CRotation};
const CompactPartClasses kC53Mlt{&property<CPtrC53MltProperty>, &parts<CPtrC53MltDevicePreparationParts>,
                                 kNormal};
const CompactPartClasses kC53XMlt{&property<CPtrC53XMltProperty>, &parts<CPtrC53MltDevicePreparationParts>,
                                  kNormal};
const CompactPartClasses kC61IIIMlt{&property<CPtrC61IIIMltProperty>,
                                    &parts<CPtrC53MltDevicePreparationParts>, kNormal};
const CompactPartClasses kC47X_IIILMlt{&property<CPtrC47X_IIILMltProperty>,
                                       &parts<CPtrC53MltDevicePreparationParts>, kNormal};
const CompactPartClasses kC53Mode42CMlt{&property<CPtrC53Mode42CMltProperty>,
                                        &parts<CPtrC53Mode42CMltDevicePreparationParts>, kMode42CRotation};

}   // namespace c47parts

CPtrC47Ctl::~CPtrC47Ctl() = default;
CPtrC47Mode42CCtl::~CPtrC47Mode42CCtl() = default;

template class CompactMultilingual<CPtrC47Ctl, MultilingualPulse::Common>;
template class CompactMultilingual<CPtrC47Mode42CCtl, MultilingualPulse::Common>;

}   // namespace posprinter
