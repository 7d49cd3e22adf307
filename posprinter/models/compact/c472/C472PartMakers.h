// The part classes that set one C472 control apart: its property class, its device-preparation
// parts and its receipt rotation part. Each control class names its set; the family's part factory
// builds from it. kFamilyClasses holds the family's builder, port part and rotation classes.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CompactParts.h"

namespace posprinter {

using C472PartClasses = CompactPartClasses;
using C472Rotation = CompactRotation;

// One set per control class of the family.
namespace c472parts {
extern const CompactFamily kFamilyClasses;
extern const C472PartClasses kFamily, kC472Ank, kC473Ank, kC532Ank, kC533Ank, kC53IIILAnk, kC532Mlt, kC533Mlt,
    kMode42C, kC472Mode42CAnk, kC473Mode42CAnk, kC532Mode42CAnk, kC533Mode42CAnk, kC532Mode42CMlt,
    kC533Mode42CMlt;
}   // namespace c472parts

}   // namespace posprinter
