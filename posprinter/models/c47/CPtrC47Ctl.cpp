/*
 * Defines the constant tables from which the compact control makes a C47 control's parts. One
 * table holds what the whole family shares: command builder, port part and both rotation classes.
 * The others each pair a property class with the preparation parts and a rotation choice, and the
 * control classes hand them out through Family() and PartClasses().
 */
#include "posprinter/models/c47/CPtrC47Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/c47/CPtrC47Parts.h"
#include "posprinter/models/c47/CPtrC47Property.h"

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
// Same preparation parts as above; kMode42CRotation makes the family's rotate entry yield
// CPtrC47Mode42CRotate instead of CPtrC47Rotate.
const CompactPartClasses kMode42C{&property<CPtrC47Mode42CProperty>, kSingleByteParts, kMode42CRotation};
const CompactPartClasses kC47Mode42CAnk{&property<CPtrC47Mode42CAnkProperty>, kSingleByteParts,
                                        kMode42CRotation};

}   // namespace c47parts

CPtrC47Ctl::~CPtrC47Ctl() = default;
CPtrC47Mode42CCtl::~CPtrC47Mode42CCtl() = default;

}   // namespace posprinter
