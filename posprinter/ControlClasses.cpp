// The control classes this module can build, by class name: one row in kBuiltClasses per class of
// the families built into the module. A class without a maker makes nothing, and the selection
// answers as for a device it does not serve. Tests replace single classes through
// OverrideControlClass.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/compact/c25/CPtrC25Ctl.h"
#include "posprinter/models/compact/c47/CPtrC47Ctl.h"
#include "posprinter/models/compact/c472/CPtrC532MltCtl.h"
#include "posprinter/models/compact/c49/CPtrC49Ctl.h"
#include "posprinter/models/compact/kx362/CPtrKX362Ctl.h"
// The C362, C465 and Pocket1 families.
#include "posprinter/models/compact/c362/CPtrC362Ctl.h"
#include "posprinter/models/compact/c465/CPtrC465Ctl.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1Ctl.h"
// The C46x family.
#include "posprinter/models/standard/c46x/CPtrC46xCtl.h"
// The C38 and C382 families.
#include "posprinter/models/standard/c38/CPtrC38Ctl.h"
// The wide C13, C132 and C13KP families.
#include "posprinter/models/wide/c13/CPtrC13Ctl.h"
// The V13 label family and its liner-free sister.
#include "posprinter/models/wide/v13/CPtrV13Ctl.h"
// The N613 impact family.
#include "posprinter/models/impact/n613/CPtrN613Controls.h"
// The N613II impact family.
#include "posprinter/models/impact/n613ii/CPtrN613IICtl.h"
// The N576 impact family.
#include "posprinter/models/impact/n576/CPtrN576Ctl.h"
// The F17 mobile family.
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelCtl.h"
// The F25II and F47 mobile families.
#include "posprinter/models/mobile/f25ii/CPtrF25IICtl.h"
#include "posprinter/models/mobile/f47/CPtrF47Ctl.h"
// The G9444 inkjet family.
#include "posprinter/models/inkjet/g9444/CPtrG9444Ctl.h"
// The Y8k slip and validation family.
#include "posprinter/models/slip/common/CPtrY8kCtl.h"
// The Y8k5 and Y8k4 slip and validation families.
#include "posprinter/models/slip/y8k5/CPtrY8k5Ctl.h"
// The Y3k hybrid slip family with its stamp.
#include "posprinter/models/slip/y3k/CPtrY3kCtl.h"
#include "posshared/MakerOverrides.h"

#include <new>
#include <string>

namespace posprinter {

namespace {

struct BuiltClass {
    const char* className;
    ControlMaker make;
};

template <class Control>
CPtrBaseCtl* make(CSoBase* service, ::CSoProperty* property, ::COposEvent* events, const std::u16string&)
{
    return new (std::nothrow) Control(service, property, events);
}

constexpr BuiltClass kBuiltClasses[] = {
    {"CPtrC472Ctl", &make<CPtrC472Ctl>},
    {"CPtrC472AnkCtl", &make<CPtrC472AnkCtl>},
    {"CPtrC473AnkCtl", &make<CPtrC473AnkCtl>},
    {"CPtrC532AnkCtl", &make<CPtrC532AnkCtl>},
    {"CPtrC533AnkCtl", &make<CPtrC533AnkCtl>},
    {"CPtrC53IIILAnkCtl", &make<CPtrC53IIILAnkCtl>},
    {"CPtrC532MltCtl", &make<CPtrC532MltCtl>},
    {"CPtrC533MltCtl", &make<CPtrC533MltCtl>},
    {"CPtrC472Mode42CAnkCtl", &make<CPtrC472Mode42CAnkCtl>},
    {"CPtrC473Mode42CAnkCtl", &make<CPtrC473Mode42CAnkCtl>},
    {"CPtrC532Mode42CAnkCtl", &make<CPtrC532Mode42CAnkCtl>},
    {"CPtrC533Mode42CAnkCtl", &make<CPtrC533Mode42CAnkCtl>},
    {"CPtrC532Mode42CMltCtl", &make<CPtrC532Mode42CMltCtl>},
    {"CPtrC533Mode42CMltCtl", &make<CPtrC533Mode42CMltCtl>},
    {"CPtrC47Ctl", &make<CPtrC47Ctl>},
    {"CPtrC47AnkCtl", &make<CPtrC47AnkCtl>},
    {"CPtrC47X_IIILAnkCtl", &make<CPtrC47X_IIILAnkCtl>},
    {"CPtrC47Mode42CAnkCtl", &make<CPtrC47Mode42CAnkCtl>},
    {"CPtrC53MltCtl", &make<CPtrC53MltCtl>},
    {"CPtrC53XMltCtl", &make<CPtrC53XMltCtl>},
    {"CPtrC61IIIMltCtl", &make<CPtrC61IIIMltCtl>},
    {"CPtrC47X_IIILMltCtl", &make<CPtrC47X_IIILMltCtl>},
    {"CPtrC53Mode42CMltCtl", &make<CPtrC53Mode42CMltCtl>},
    {"CPtrKX362Ctl", &make<CPtrKX362Ctl>},
    {"CPtrKX362AnkCtl", &make<CPtrKX362AnkCtl>},
    {"CPtrKX362Mode42CAnkCtl", &make<CPtrKX362Mode42CAnkCtl>},
    // The C49 and C25 families.
    {"CPtrC49Ctl", &make<CPtrC49Ctl>},
    {"CPtrC49AnkCtl", &make<CPtrC49AnkCtl>},
    {"CPtrC49MltCtl", &make<CPtrC49MltCtl>},
    {"CPtrC49IIMltCtl", &make<CPtrC49IIMltCtl>},
    {"CPtrC49IIIMltCtl", &make<CPtrC49IIIMltCtl>},
    {"CPtrC49IIMode42CMltCtl", &make<CPtrC49IIMode42CMltCtl>},
    {"CPtrC25BaseCtl", &make<CPtrC25BaseCtl>},
    {"CPtrC25BaseAnkCtl", &make<CPtrC25BaseAnkCtl>},
    {"CPtrC25BaseMltCtl", &make<CPtrC25BaseMltCtl>},
    {"CPtrC25MltCtl", &make<CPtrC25MltCtl>},
    {"CPtrC25Mode42CMltCtl", &make<CPtrC25Mode42CMltCtl>},
    // The C362, C465 and Pocket1 families.
    {"CPtrC362Ctl", &make<CPtrC362Ctl>},
    {"CPtrC362AnkCtl", &make<CPtrC362AnkCtl>},
    {"CPtrC362MltCtl", &make<CPtrC362MltCtl>},
    {"CPtrC465Ctl", &make<CPtrC465Ctl>},
    {"CPtrC465AnkCtl", &make<CPtrC465AnkCtl>},
    {"CPtrC465MltCtl", &make<CPtrC465MltCtl>},
    {"CPtrPocket1Ctl", &make<CPtrPocket1Ctl>},
    {"CPtrPocket1AnkCtl", &make<CPtrPocket1AnkCtl>},
    {"CPtrPocket1MltCtl", &make<CPtrPocket1MltCtl>},
    // The C46x family.
    {"CPtrC462Ctl", &make<CPtrC462Ctl>},
    {"CPtrC462MltCtl", &make<CPtrC462MltCtl>},
    {"CPtrC462R274JpnCtl", &make<CPtrC462R274JpnCtl>},
    {"CPtrC463Ctl", &make<CPtrC463Ctl>},
    {"CPtrC463MltCtl", &make<CPtrC463MltCtl>},
    {"CPtrC463XCtl", &make<CPtrC463XCtl>},
    {"CPtrC463XMltCtl", &make<CPtrC463XMltCtl>},
    {"CPtrC463X274JpnCtl", &make<CPtrC463X274JpnCtl>},
    {"CPtrC464Ctl", &make<CPtrC464Ctl>},
    {"CPtrC464MltCtl", &make<CPtrC464MltCtl>},
    {"CPtrC464TackpadCtl", &make<CPtrC464TackpadCtl>},
    // The C38 and C382 families.
    {"CPtrC38Ctl", &make<CPtrC38Ctl>},
    {"CPtrC38MltCtl", &make<CPtrC38MltCtl>},
    {"CPtrC382Ctl", &make<CPtrC382Ctl>},
    {"CPtrC382MltCtl", &make<CPtrC382MltCtl>},
    // The wide C13, C132 and C13KP families.
    {"CPtrC13Ctl", &make<CPtrC13Ctl>},
    {"CPtrC13MltCtl", &make<CPtrC13MltCtl>},
    {"CPtrC132Ctl", &make<CPtrC132Ctl>},
    {"CPtrC132MltCtl", &make<CPtrC132MltCtl>},
    {"CPtrC13KPCtl", &make<CPtrC13KPCtl>},
    {"CPtrC13KPAnkCtl", &make<CPtrC13KPAnkCtl>},
    {"CPtrC13KPMltCtl", &make<CPtrC13KPMltCtl>},
    // The V13 label family and its liner-free sister.
    {"CPtrV13Ctl", &make<CPtrV13Ctl>},
    {"CPtrV13MltCtl", &make<CPtrV13MltCtl>},
    {"CPtrV13LinerFreeCtl", &make<CPtrV13LinerFreeCtl>},
    {"CPtrV13LinerFreeMltCtl", &make<CPtrV13LinerFreeMltCtl>},
    // The N613 impact family.
    {"CPtrN613ACtl", &make<CPtrN613ACtl>},
    {"CPtrN613AMltCtl", &make<CPtrN613AMltCtl>},
    {"CPtrN613AMltBMCtl", &make<CPtrN613AMltBMCtl>},
    {"CPtrN613BCtl", &make<CPtrN613BCtl>},
    {"CPtrN613BMltCtl", &make<CPtrN613BMltCtl>},
    {"CPtrN613BMltBMCtl", &make<CPtrN613BMltBMCtl>},
    {"CPtrN613DCtl", &make<CPtrN613DCtl>},
    {"CPtrN613DMltCtl", &make<CPtrN613DMltCtl>},
    {"CPtrN613DMltBMCtl", &make<CPtrN613DMltBMCtl>},
    // The N613II impact family.
    {"CPtrN613IIACtl", &make<CPtrN613IIACtl>},
    {"CPtrN613IIAMltCtl", &make<CPtrN613IIAMltCtl>},
    {"CPtrN613IIAMltBMCtl", &make<CPtrN613IIAMltBMCtl>},
    {"CPtrN613IIBCtl", &make<CPtrN613IIBCtl>},
    {"CPtrN613IIBMltCtl", &make<CPtrN613IIBMltCtl>},
    {"CPtrN613IIBMltBMCtl", &make<CPtrN613IIBMltBMCtl>},
    {"CPtrN613IIDCtl", &make<CPtrN613IIDCtl>},
    {"CPtrN613IIDMltCtl", &make<CPtrN613IIDMltCtl>},
    {"CPtrN613IIDMltBMCtl", &make<CPtrN613IIDMltBMCtl>},
    // The N576 impact family.
    {"CPtrN576BCtl", &make<CPtrN576BCtl>},
    {"CPtrN576BAnkCtl", &make<CPtrN576BAnkCtl>},
    {"CPtrN576BMltCtl", &make<CPtrN576BMltCtl>},
    {"CPtrN576BMltBMCtl", &make<CPtrN576BMltBMCtl>},
    {"CPtrN576DCtl", &make<CPtrN576DCtl>},
    {"CPtrN576DMltCtl", &make<CPtrN576DMltCtl>},
    {"CPtrN576DMltBMCtl", &make<CPtrN576DMltBMCtl>},
    // The F17 mobile family.
    {"CPtrF17Ctl", &make<CPtrF17Ctl>},
    {"CPtrF17AnkCtl", &make<CPtrF17AnkCtl>},
    {"CPtrF17MltCtl", &make<CPtrF17MltCtl>},
    {"CPtrF17Mode42CCtl", &make<CPtrF17Mode42CCtl>},
    {"CPtrF17Mode42CAnkCtl", &make<CPtrF17Mode42CAnkCtl>},
    {"CPtrF17Mode42CMltCtl", &make<CPtrF17Mode42CMltCtl>},
    {"CPtrF17LabelAnkCtl", &make<CPtrF17LabelAnkCtl>},
    // The F25II mobile family and its label models.
    {"CPtrF25IICtl", &make<CPtrF25IICtl>},
    {"CPtrF25IIMltCtl", &make<CPtrF25IIMltCtl>},
    {"CPtrF25IILabelAnkCtl", &make<CPtrF25IILabelAnkCtl>},
    // The F47 mobile family.
    {"CPtrF47Ctl", &make<CPtrF47Ctl>},
    {"CPtrF47AnkCtl", &make<CPtrF47AnkCtl>},
    {"CPtrF47MltCtl", &make<CPtrF47MltCtl>},
    // The G9444 inkjet family.
    {"CPtrG9444Ctl", &make<CPtrG9444Ctl>},
    {"CPtrG9555Ctl", &make<CPtrG9555Ctl>},
    // The Y8k slip and validation family.
    {"CPtrY8kCtl", &make<CPtrY8kCtl>},
    {"CPtrY8kMltCtl", &make<CPtrY8kMltCtl>},
    {"CPtrY8k2Ctl", &make<CPtrY8k2Ctl>},
    {"CPtrY8k2MltCtl", &make<CPtrY8k2MltCtl>},
    {"CPtrY8k3Ctl", &make<CPtrY8k3Ctl>},
    {"CPtrY8k3MltCtl", &make<CPtrY8k3MltCtl>},
    // The Y8k5 and Y8k4 slip and validation families.
    {"CPtrY8k5Ctl", &make<CPtrY8k5Ctl>},
    {"CPtrY8k5AnkCtl", &make<CPtrY8k5AnkCtl>},
    {"CPtrY8k5MltCtl", &make<CPtrY8k5MltCtl>},
    {"CPtrY8k4Ctl", &make<CPtrY8k4Ctl>},
    {"CPtrY8k4AnkCtl", &make<CPtrY8k4AnkCtl>},
    {"CPtrY8k4MltCtl", &make<CPtrY8k4MltCtl>},
    // The Y3k hybrid slip family with its stamp.
    {"CPtrY3kCtl", &make<CPtrY3kCtl>},
    {"CPtrY3kAnkCtl", &make<CPtrY3kAnkCtl>},
};

posshared::MakerOverrides<ControlMaker>& overrides()
{
    static posshared::MakerOverrides<ControlMaker> o;
    return o;
}

}   // namespace

ControlMaker MakerForClass(std::string_view className)
{
    if (ControlMaker maker = overrides().Find(className)) return maker;
    for (const BuiltClass& c : kBuiltClasses)
        if (className == c.className) return c.make;
    return nullptr;
}

bool OverrideControlClass(std::string_view className, ControlMaker maker)
{
    if (!IsKnownControlClass(className)) return false;
    overrides().Set(className, maker);
    return true;
}

}   // namespace posprinter
