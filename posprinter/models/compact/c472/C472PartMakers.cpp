#include "posprinter/models/compact/c472/C472PartMakers.h"

#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/compact/c472/CPtrC472IO.h"
#include "posprinter/models/compact/c472/CPtrC472Property.h"
#include "posprinter/models/shared/CPtrC472Rcmd.h"
#include "posprinter/models/compact/c472/CPtrC472Rotate.h"

namespace posprinter {

namespace {

using compactmake::parts;
using compactmake::property;

constexpr auto kSingleByteParts = &parts<CPtrC472DevicePreparationParts>;

}   // namespace

namespace c472parts {

const CompactFamily kFamilyClasses{&compactmake::rcmd<CPtrC472Rcmd>, &compactmake::io<CPtrC472IO>,
                                   &compactmake::rotate<CPtrC472Rotate, CPtrC472Mode42CRotate>, true, 0};

const C472PartClasses kFamily{&property<CPtrC472Property>, kSingleByteParts, C472Rotation::Normal};
const C472PartClasses kC472Ank{&property<CPtrC472AnkProperty>, kSingleByteParts, C472Rotation::Normal};
const C472PartClasses kC473Ank{&property<CPtrC473AnkProperty>, kSingleByteParts, C472Rotation::Normal};
const C472PartClasses kC532Ank{&property<CPtrC532AnkProperty>, kSingleByteParts, C472Rotation::Normal};
const C472PartClasses kC533Ank{&property<CPtrC533AnkProperty>, kSingleByteParts, C472Rotation::Normal};
const C472PartClasses kC53IIILAnk{&property<CPtrC53IIILAnkProperty>, kSingleByteParts, C472Rotation::Normal};
const C472PartClasses kC532Mlt{&property<CPtrC532MltProperty>, &parts<CPtrC532MltDevicePreparationParts>,
                               C472Rotation::Normal};
const C472PartClasses kC533Mlt{&property<CPtrC533MltProperty>, &parts<CPtrC532MltDevicePreparationParts>,
                               C472Rotation::Normal};
const C472PartClasses kMode42C{&property<CPtrC472Mode42CProperty>, kSingleByteParts, C472Rotation::Mode42C};
const C472PartClasses kC472Mode42CAnk{&property<CPtrC472Mode42CAnkProperty>, kSingleByteParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC473Mode42CAnk{&property<CPtrC473Mode42CAnkProperty>, kSingleByteParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC532Mode42CAnk{&property<CPtrC532Mode42CAnkProperty>, kSingleByteParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC533Mode42CAnk{&property<CPtrC533Mode42CAnkProperty>, kSingleByteParts,
                                      C472Rotation::Mode42C};
const C472PartClasses kC532Mode42CMlt{&property<CPtrC532Mode42CMltProperty>,
                                      &parts<CPtrC532Mode42CMltDevicePreparationParts>,
                                      C472Rotation::Mode42C};
const C472PartClasses kC533Mode42CMlt{&property<CPtrC533Mode42CMltProperty>,
                                      &parts<CPtrC532Mode42CMltDevicePreparationParts>,
                                      C472Rotation::Mode42C};

}   // namespace c472parts

}   // namespace posprinter
