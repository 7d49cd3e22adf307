// The family lists and the cascade as the selection walks them.
#include "posprinter/CPtrFamilyApps.h"

#include "printerkit/parts/FamilyLookup.h"

namespace posprinter {

namespace {

const FamilyClass kY3kFamilyClasses[] = {
    {"CPtrY3kAnkCtl", {u"QV-Y3111", u"QV-Y3111P", u"QV-Y3111U", u"QV-Y3111E"}},
};

const FamilyClass kY8k5FamilyClasses[] = {
    {"CPtrY8k5AnkCtl", {u"QV-Y8111V", u"QV-Y8111VP", u"QV-Y8111VU", u"QV-Y8111VE", u"QV-Y8111VB"}},
    {"CPtrY8k5MltCtl", {u"QV-Y8111VM", u"QV-Y8111VPM", u"QV-Y8111VMU", u"QV-Y8111VME", u"QV-Y8111VMB"}},
};

const FamilyClass kY8k4FamilyClasses[] = {
    {"CPtrY8k4AnkCtl", {u"QV-Y8111IV", u"QV-Y8111IVP", u"QV-Y8111IVU", u"QV-Y8111IVE"}},
    {"CPtrY8k4MltCtl", {u"QV-Y8111IVM", u"QV-Y8111IVPM", u"QV-Y8111IVMU", u"QV-Y8111IVME"}},
};

const FamilyClass kY8kFamilyClasses[] = {
    {"CPtrY8k2Ctl", {u"QV-Y8111II", u"QV-Y8111IIP", u"QV-Y8111IIU", u"QV-Y8111IIE"}},
    {"CPtrY8k2MltCtl", {u"QV-Y8111IIM", u"QV-Y8111IIPM", u"QV-Y8111IIMU", u"QV-Y8111IIME"}},
    {"CPtrY8k3Ctl", {u"QV-Y8111III", u"QV-Y8111IIIP", u"QV-Y8111IIIU", u"QV-Y8111IIIE"}},
    {"CPtrY8k3MltCtl", {u"QV-Y8111IIIM", u"QV-Y8111IIIPM", u"QV-Y8111IIIMU", u"QV-Y8111IIIME"}},
};

const FamilyClass kG9444FamilyClasses[] = {
    {"CPtrG9444Ctl", {u"QV-G9444U", u"QV-G9444E"}},
    {"CPtrG9555Ctl", {u"QV-G9555U", u"QV-G9555E"}},
};

const FamilyClass kV13LinerFreeFamilyClasses[] = {
    {"CPtrV13LinerFreeCtl",
     {u"QV-V13LinerFree", u"QV-V13LinerFreeP", u"QV-V13LinerFreeU", u"QV-V13LinerFreeE",
      u"QV-V13LinerFree_WAXY", u"QV-V13LinerFreeP_WAXY", u"QV-V13LinerFreeU_WAXY", u"QV-V13LinerFreeE_WAXY"}},
    {"CPtrV13LinerFreeMltCtl",
     {u"QV-V13LinerFreeM", u"QV-V13LinerFreePM", u"QV-V13LinerFreeMU", u"QV-V13LinerFreeME",
      u"QV-V13LinerFreeM_WAXY", u"QV-V13LinerFreePM_WAXY", u"QV-V13LinerFreeMU_WAXY",
      u"QV-V13LinerFreeME_WAXY"}},
};

const FamilyClass kV13FamilyClasses[] = {
    {"CPtrV13Ctl", {u"QV-V13", u"QV-V13P", u"QV-V13U", u"QV-V13E"}},
    {"CPtrV13MltCtl", {u"QV-V13M", u"QV-V13PM", u"QV-V13MU", u"QV-V13ME"}},
};

const FamilyClass kPocket1FamilyClasses[] = {
    {"CPtrPocket1AnkCtl", {u"QV-q35U", u"QV-q35", u"QV-q35P", u"QV-q35E", u"QV-q35B"}},
    {"CPtrPocket1MltCtl", {u"QV-q35MU", u"QV-q35M", u"QV-q35MP", u"QV-q35ME", u"QV-q35MB"}},
};

const FamilyClass kF47FamilyClasses[] = {
    {"CPtrF47AnkCtl", {u"QV-F47B", u"QV-F47U", u"QV-F47W"}},
    {"CPtrF47MltCtl", {u"QV-F47MB", u"QV-F47MU", u"QV-F47MW"}},
};

const FamilyClass kF25IIFamilyClasses[] = {
    {"CPtrF25IICtl", {u"QV-F25IIB", u"QV-F25IIU", u"QV-F25IIW"}},
    {"CPtrF25IIMltCtl", {u"QV-F25IIMB", u"QV-F25IIMU", u"QV-F25IIMW"}},
    {"CPtrF25IILabelAnkCtl", {u"QV-F25IIPEELERB", u"QV-F25IIPEELERU", u"QV-F25IIPEELERW"}},
};

const FamilyClass kF17FamilyClasses[] = {
    {"CPtrF17AnkCtl", {u"QV-F17B", u"QV-F17U", u"QV-F17W"}},
    {"CPtrF17Mode42CAnkCtl", {u"QV-F17-42CB", u"QV-F17-42CU", u"QV-F17-42CW"}},
    {"CPtrF17MltCtl", {u"QV-F17MB", u"QV-F17MU", u"QV-F17MW"}},
    {"CPtrF17Mode42CMltCtl", {u"QV-F17M-42CB", u"QV-F17M-42CU", u"QV-F17M-42CW"}},
    {"CPtrF17LabelAnkCtl", {u"QV-F17PEELERB", u"QV-F17PEELERU", u"QV-F17PEELERW"}},
};

const FamilyClass kC47FamilyClasses[] = {
    {"CPtrC47AnkCtl", {u"QV-C47U", u"QV-C47", u"QV-C47E"}},
    {"CPtrC47Mode42CAnkCtl", {u"QV-C47-42CU", u"QV-C47-42C", u"QV-C47-42CE"}},
    {"CPtrC53MltCtl", {u"QV-C53M", u"QV-C53MU", u"QV-C53PM", u"QV-C53ME"}},
    {"CPtrC53Mode42CMltCtl", {u"QV-C53M-42C", u"QV-C53M-42CU", u"QV-C53M-42CP", u"QV-C53M-42CE"}},
    {"CPtrC53XMltCtl", {u"QV-C53XM", u"QV-C53XPM", u"QV-C53XMU", u"QV-C53XME"}},
    {"CPtrC61IIIMltCtl", {u"QV-C61IIIM", u"QV-C61IIIPM", u"QV-C61IIIMU", u"QV-C61IIIME"}},
    {"CPtrC47X_IIILAnkCtl",
     {u"QV-C47X", u"QV-C47XP", u"QV-C47XU", u"QV-C47XE", u"QV-C47IIIL", u"QV-C47IIILP", u"QV-C47IIILU",
      u"QV-C47IIILE"}},
    {"CPtrC47X_IIILMltCtl", {u"QV-C47IIILM", u"QV-C47IIILMU", u"QV-C47IIILME"}},
};

const FamilyClass kC49FamilyClasses[] = {
    {"CPtrC49AnkCtl", {u"QV-C49", u"QV-C49U"}},
    {"CPtrC49MltCtl", {u"QV-C49M", u"QV-C49PM", u"QV-C49MU", u"QV-C49ME"}},
    {"CPtrC49IIMltCtl", {u"QV-C49IIM", u"QV-C49IIPM", u"QV-C49IIMU", u"QV-C49IIME"}},
    {"CPtrC49IIMode42CMltCtl", {u"QV-C49IIM-42C", u"QV-C49IIM-42CP", u"QV-C49IIM-42CU", u"QV-C49IIM-42CE"}},
    {"CPtrC49IIIMltCtl", {u"QV-C49IIIM", u"QV-C49IIIMP", u"QV-C49IIIMU", u"QV-C49IIIME"}},
};

const FamilyClass kC472FamilyClasses[] = {
    {"CPtrC472AnkCtl", {u"QV-C47IIU", u"QV-C47II", u"QV-C47IIP", u"QV-C47IIE", u"QV-C47IIB"}},
    {"CPtrC472Mode42CAnkCtl",
     {u"QV-C47II-42CU", u"QV-C47II-42C", u"QV-C47II-42CP", u"QV-C47II-42CE", u"QV-C47II-42CB"}},
    {"CPtrC532MltCtl", {u"QV-C53IIM", u"QV-C53IIMU", u"QV-C53IIPM", u"QV-C53IIME"}},
    {"CPtrC532Mode42CMltCtl", {u"QV-C53IIM-42C", u"QV-C53IIM-42CU", u"QV-C53IIM-42CP", u"QV-C53IIM-42CE"}},
    {"CPtrC532AnkCtl", {u"QV-C53II", u"QV-C53IIU", u"QV-C53IIP", u"QV-C53IIE"}},
    {"CPtrC532Mode42CAnkCtl", {u"QV-C53II-42C", u"QV-C53II-42CP", u"QV-C53II-42CU", u"QV-C53II-42CE"}},
    {"CPtrC53IIILAnkCtl", {u"QV-C53IIIL", u"QV-C53IIILP", u"QV-C53IIILU", u"QV-C53IIILE"}},
    {"CPtrC473AnkCtl", {u"QV-C47III", u"QV-C47IIIP", u"QV-C47IIIU", u"QV-C47IIIE", u"QV-C47IIIB"}},
    {"CPtrC473Mode42CAnkCtl",
     {u"QV-C47III-42C", u"QV-C47III-42CP", u"QV-C47III-42CU", u"QV-C47III-42CE", u"QV-C47III-42CB"}},
    {"CPtrC533AnkCtl", {u"QV-C53III", u"QV-C53IIIP", u"QV-C53IIIU", u"QV-C53IIIE", u"QV-C53IIIB"}},
    {"CPtrC533Mode42CAnkCtl",
     {u"QV-C53III-42C", u"QV-C53III-42CP", u"QV-C53III-42CU", u"QV-C53III-42CE", u"QV-C53III-42CB"}},
    {"CPtrC533MltCtl", {u"QV-C53IIIM", u"QV-C53IIIPM", u"QV-C53IIIMU", u"QV-C53IIIME", u"QV-C53IIIMB"}},
    {"CPtrC533Mode42CMltCtl",
     {u"QV-C53IIIM-42C", u"QV-C53IIIM-42CP", u"QV-C53IIIM-42CU", u"QV-C53IIIM-42CE", u"QV-C53IIIM-42CB"}},
};

const FamilyClass kC362FamilyClasses[] = {
    {"CPtrC362AnkCtl", {u"QV-C362", u"QV-C362P", u"QV-C362U", u"QV-C362E"}},
    {"CPtrC362MltCtl", {u"QV-C362M", u"QV-C362PM", u"QV-C362MU", u"QV-C362ME"}},
};

const FamilyClass kC25BaseFamilyClasses[] = {
    {"CPtrC25BaseAnkCtl", {u"QV-C25Base", u"QV-C25BaseU"}},
    {"CPtrC25BaseMltCtl", {u"QV-C25BaseM", u"QV-C25BasePM", u"QV-C25BaseMU", u"QV-C25BaseME"}},
    {"CPtrC25MltCtl", {u"QV-C25M", u"QV-C25PM", u"QV-C25MU", u"QV-C25ME"}},
    {"CPtrC25Mode42CMltCtl", {u"QV-C25M-42C", u"QV-C25M-42CP", u"QV-C25M-42CU", u"QV-C25M-42CE"}},
};

const FamilyClass kC382FamilyClasses[] = {
    {"CPtrC382Ctl", {u"QV-C38II", u"QV-C38IIP", u"QV-C38IIE", u"QV-C38IIU", u"QV-C38IIB"}},
    {"CPtrC382MltCtl", {u"QV-C38IIM", u"QV-C38IIPM", u"QV-C38IIME", u"QV-C38IIMU", u"QV-C38IIMB"}},
};

const FamilyClass kC38FamilyClasses[] = {
    {"CPtrC38Ctl", {u"QV-C38", u"QV-C38P", u"QV-C38E", u"QV-C38U"}},
    {"CPtrC38MltCtl", {u"QV-C38M", u"QV-C38PM", u"QV-C38ME", u"QV-C38MU"}},
};

const FamilyClass kC46FamilyClasses[] = {
    {"CPtrC462Ctl", {u"QV-C46II", u"QV-C46IIP", u"QV-C46IIU", u"QV-C46IIE", u"QV-C46IIR"}},
    {"CPtrC462MltCtl", {u"QV-C46IIM", u"QV-C46IIPM", u"QV-C46IIMU", u"QV-C46IIME", u"QV-C46IIRM"}},
    {"CPtrC462R274JpnCtl", {u"QV-C46IIRM-274"}},
    {"CPtrC463Ctl", {u"QV-C46III", u"QV-C46IIIP", u"QV-C46IIIU", u"QV-C46IIIE"}},
    {"CPtrC463MltCtl", {u"QV-C46IIIM", u"QV-C46IIIPM", u"QV-C46IIIMU", u"QV-C46IIIME"}},
    {"CPtrC463XCtl", {u"QV-C46IIIX"}},
    {"CPtrC463XMltCtl", {u"QV-C46IIIXM"}},
    {"CPtrC463X274JpnCtl", {u"QV-C46IIIXM-96x"}},
    {"CPtrC464Ctl", {u"QV-C46IV", u"QV-C46IVP", u"QV-C46IVU", u"QV-C46IVE"}},
    {"CPtrC464MltCtl", {u"QV-C46IVM", u"QV-C46IVPM", u"QV-C46IVMU", u"QV-C46IVME"}},
    {"CPtrC464TackpadCtl",
     {u"QV-C46IVTackpad", u"QV-C46IVTackpadP", u"QV-C46IVTackpadU", u"QV-C46IVTackpadE"}},
};

const FamilyClass kC465FamilyClasses[] = {
    {"CPtrC465AnkCtl", {u"QV-C46V", u"QV-C46VP", u"QV-C46VU", u"QV-C46VE", u"QV-C46VB"}},
    {"CPtrC465MltCtl", {u"QV-C46VM", u"QV-C46VPM", u"QV-C46VMU", u"QV-C46VME", u"QV-C46VMB"}},
};

const FamilyClass kC13KPFamilyClasses[] = {
    {"CPtrC13KPAnkCtl", {u"QV-C13KP", u"QV-C13KPP", u"QV-C13KPU", u"QV-C13KPE"}},
    {"CPtrC13KPMltCtl", {u"QV-C13KPM", u"QV-C13KPPM", u"QV-C13KPMU", u"QV-C13KPME"}},
};

const FamilyClass kC132FamilyClasses[] = {
    {"CPtrC132Ctl", {u"QV-C13II", u"QV-C13IIP", u"QV-C13IIU", u"QV-C13IIE"}},
    {"CPtrC132MltCtl", {u"QV-C13IIM", u"QV-C13IIPM", u"QV-C13IIMU", u"QV-C13IIME"}},
};

const FamilyClass kC13FamilyClasses[] = {
    {"CPtrC13Ctl", {u"QV-C13", u"QV-C13P", u"QV-C13U", u"QV-C13E"}},
    {"CPtrC13MltCtl", {u"QV-C13M", u"QV-C13PM", u"QV-C13MU", u"QV-C13ME"}},
};

const FamilyClass kN613IIFamilyClasses[] = {
    {"CPtrN613IIACtl", {u"QV-N613IIA", u"QV-N613IIAP", u"QV-N613IIAU", u"QV-N613IIAE"}},
    {"CPtrN613IIAMltCtl", {u"QV-N613IIAM", u"QV-N613IIAPM", u"QV-N613IIAMU", u"QV-N613IIAME"}},
    {"CPtrN613IIAMltBMCtl", {u"QV-N613IIAM_BM", u"QV-N613IIAPM_BM", u"QV-N613IIAM_BMU", u"QV-N613IIAM_BME"}},
    {"CPtrN613IIBCtl", {u"QV-N613IIB", u"QV-N613IIBP", u"QV-N613IIBU", u"QV-N613IIBE"}},
    {"CPtrN613IIBMltCtl", {u"QV-N613IIBM", u"QV-N613IIBPM", u"QV-N613IIBMU", u"QV-N613IIBME"}},
    {"CPtrN613IIBMltBMCtl", {u"QV-N613IIBM_BM", u"QV-N613IIBPM_BM", u"QV-N613IIBM_BMU", u"QV-N613IIBM_BME"}},
    {"CPtrN613IIDCtl", {u"QV-N613IID", u"QV-N613IIDP", u"QV-N613IIDU", u"QV-N613IIDE"}},
    {"CPtrN613IIDMltCtl", {u"QV-N613IIDM", u"QV-N613IIDPM", u"QV-N613IIDMU", u"QV-N613IIDME"}},
    {"CPtrN613IIDMltBMCtl", {u"QV-N613IIDM_BM", u"QV-N613IIDPM_BM", u"QV-N613IIDM_BMU", u"QV-N613IIDM_BME"}},
};

const FamilyClass kN613FamilyClasses[] = {
    {"CPtrN613ACtl", {u"QV-N613A", u"QV-N613AP", u"QV-N613AU", u"QV-N613AE"}},
    {"CPtrN613AMltCtl", {u"QV-N613AM", u"QV-N613APM", u"QV-N613AMU", u"QV-N613AME"}},
    {"CPtrN613AMltBMCtl", {u"QV-N613AM_BM", u"QV-N613APM_BM", u"QV-N613AM_BMU", u"QV-N613AM_BME"}},
    {"CPtrN613BCtl", {u"QV-N613B", u"QV-N613BP", u"QV-N613BU", u"QV-N613BE"}},
    {"CPtrN613BMltCtl", {u"QV-N613BM", u"QV-N613BPM", u"QV-N613BMU", u"QV-N613BME"}},
    {"CPtrN613BMltBMCtl", {u"QV-N613BM_BM", u"QV-N613BPM_BM", u"QV-N613BM_BMU", u"QV-N613BM_BME"}},
    {"CPtrN613DCtl", {u"QV-N613D", u"QV-N613DP", u"QV-N613DU", u"QV-N613DE"}},
    {"CPtrN613DMltCtl", {u"QV-N613DM", u"QV-N613DPM", u"QV-N613DMU", u"QV-N613DME"}},
    {"CPtrN613DMltBMCtl", {u"QV-N613DM_BM", u"QV-N613DPM_BM", u"QV-N613DM_BMU", u"QV-N613DM_BME"}},
};

const FamilyClass kN576FamilyClasses[] = {
    {"CPtrN576BAnkCtl", {u"QV-N576B", u"QV-N576BP", u"QV-N576BU", u"QV-N576BE"}},
    {"CPtrN576BMltCtl", {u"QV-N576BM", u"QV-N576BPM", u"QV-N576BMU", u"QV-N576BME"}},
    {"CPtrN576BMltBMCtl", {u"QV-N576BM_BM", u"QV-N576BPM_BM", u"QV-N576BM_BMU", u"QV-N576BM_BME"}},
    {"CPtrN576DCtl", {u"QV-N576D", u"QV-N576DP", u"QV-N576DU", u"QV-N576DE"}},
    {"CPtrN576DMltCtl", {u"QV-N576DM", u"QV-N576DPM", u"QV-N576DMU", u"QV-N576DME"}},
    {"CPtrN576DMltBMCtl", {u"QV-N576DM_BM", u"QV-N576DPM_BM", u"QV-N576DM_BMU", u"QV-N576DM_BME"}},
};

const FamilyClass kKX362FamilyClasses[] = {
    {"CPtrKX362AnkCtl", {u"KX-362U", u"KX-362", u"KX-362E"}},
    {"CPtrKX362Mode42CAnkCtl", {u"KX-362-42CU", u"KX-362-42C", u"KX-362-42CE"}},
};

}   // namespace

const FamilyList kY3kFamily{"CPtrY3kApp", kY3kFamilyClasses, "CPtrY3kCtl"};
const FamilyList kY8k5Family{"CPtrY8k5App", kY8k5FamilyClasses, "CPtrY8k5Ctl"};
const FamilyList kY8k4Family{"CPtrY8k4App", kY8k4FamilyClasses, "CPtrY8k4Ctl"};
const FamilyList kY8kFamily{"CPtrY8kApp", kY8kFamilyClasses, "CPtrY8kCtl"};
const FamilyList kG9444Family{"CPtrG9444App", kG9444FamilyClasses, "CPtrG9444Ctl"};
const FamilyList kV13LinerFreeFamily{"CPtrV13LinerFreeApp", kV13LinerFreeFamilyClasses,
                                     "CPtrV13LinerFreeCtl"};
const FamilyList kV13Family{"CPtrV13App", kV13FamilyClasses, "CPtrV13Ctl"};
const FamilyList kPocket1Family{"CPtrPocket1App", kPocket1FamilyClasses, "CPtrPocket1Ctl"};
const FamilyList kF47Family{"CPtrF47App", kF47FamilyClasses, "CPtrF47Ctl"};
const FamilyList kF25IIFamily{"CPtrF25IIApp", kF25IIFamilyClasses, "CPtrF25IICtl"};
const FamilyList kF17Family{"CPtrF17App", kF17FamilyClasses, "CPtrF17Ctl"};
const FamilyList kC47Family{"CPtrC47App", kC47FamilyClasses, "CPtrC47Ctl"};
const FamilyList kC49Family{"CPtrC49App", kC49FamilyClasses, "CPtrC49Ctl"};
const FamilyList kC472Family{"CPtrC472App", kC472FamilyClasses, "CPtrC472Ctl"};
const FamilyList kC362Family{"CPtrC362App", kC362FamilyClasses, "CPtrC362Ctl"};
const FamilyList kC25BaseFamily{"CPtrC25BaseApp", kC25BaseFamilyClasses, "CPtrC25BaseCtl"};
const FamilyList kC382Family{"CPtrC382App", kC382FamilyClasses, "CPtrC382Ctl"};
const FamilyList kC38Family{"CPtrC38App", kC38FamilyClasses, "CPtrC38Ctl"};
const FamilyList kC46Family{"CPtrC46App", kC46FamilyClasses, "CPtrC462Ctl"};
const FamilyList kC465Family{"CPtrC465App", kC465FamilyClasses, "CPtrC465Ctl"};
const FamilyList kC13KPFamily{"CPtrC13KPApp", kC13KPFamilyClasses, "CPtrC13KPCtl"};
const FamilyList kC132Family{"CPtrC132App", kC132FamilyClasses, "CPtrC132Ctl"};
const FamilyList kC13Family{"CPtrC13App", kC13FamilyClasses, "CPtrC13Ctl"};
const FamilyList kN613IIFamily{"CPtrN613IIApp", kN613IIFamilyClasses, "CPtrN613IIBCtl"};
const FamilyList kN613Family{"CPtrN613App", kN613FamilyClasses, "CPtrN613BCtl"};
const FamilyList kN576Family{"CPtrN576App", kN576FamilyClasses, "CPtrN576BCtl"};
const FamilyList kKX362Family{"CPtrKX362App", kKX362FamilyClasses, "CPtrKX362Ctl"};

// The families' preparation creators, defined over the families' choosers in
// devcore/FamilyPreparationsA.cpp (whose header includes the core's, so is not included here).
::CDevicePreparation* CreateC46DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateC38DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateV13DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateC13DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateN613IIDevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateN613DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateN576DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateF17DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateF25IIDevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateF47DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateG9444DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateY8kDevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateSlipDevicePreparation(const std::u16string& deviceName);

namespace {

const CascadeStep kCascade[] = {
    {{u"QV-Y3111"}, &CPtrY3kApp::CreateCtl, &kY3kFamily},
    {{u"QV-Y8111V"}, &CPtrY8k5App::CreateCtl, &kY8k5Family},
    {{u"QV-Y8111IV"}, &CPtrY8k4App::CreateCtl, &kY8k4Family},
    {{u"QV-Y8111III", u"QV-Y8111II"}, &CPtrY8kApp::CreateCtl, &kY8kFamily},
    {{u"QV-G9444", u"QV-G9555"}, &CPtrG9444App::CreateCtl, &kG9444Family},
    {{u"QV-V13LinerFree"}, &CPtrV13LinerFreeApp::CreateCtl, &kV13LinerFreeFamily},
    {{u"QV-V13"}, &CPtrV13App::CreateCtl, &kV13Family},
    {{u"QV-q35"}, &CPtrPocket1App::CreateCtl, &kPocket1Family},
    {{u"QV-F47"}, &CPtrF47App::CreateCtl, &kF47Family},
    {{u"QV-F25IIPEELER", u"QV-F25II"}, &CPtrF25IIApp::CreateCtl, &kF25IIFamily},
    {{u"QV-F17PEELER", u"QV-F17"}, &CPtrF17App::CreateCtl, &kF17Family},
    {{u"QV-C47IIIL", u"QV-C47X", u"QV-C61III", u"QV-C53X"}, &CPtrC47App::CreateCtl, &kC47Family},
    {{u"QV-C49III"}, &CPtrC49App::CreateCtl, &kC49Family},
    {{u"QV-C53IIIL"}, &CPtrC472App::CreateCtl, &kC472Family},
    {{u"QV-C362"}, &CPtrC362App::CreateCtl, &kC362Family},
    {{u"QV-C47III", u"QV-C47II"}, &CPtrC472App::CreateCtl, &kC472Family},
    {{u"QV-C47"}, &CPtrC47App::CreateCtl, &kC47Family},
    {{u"QV-C53III", u"QV-C53II"}, &CPtrC472App::CreateCtl, &kC472Family},
    {{u"QV-C53"}, &CPtrC47App::CreateCtl, &kC47Family},
    {{u"QV-C25"}, &CPtrC25BaseApp::CreateCtl, &kC25BaseFamily},
    {{u"QV-C38II"}, &CPtrC382App::CreateCtl, &kC382Family},
    {{u"QV-C38"}, &CPtrC38App::CreateCtl, &kC38Family},
    {{u"QV-C49II", u"QV-C49"}, &CPtrC49App::CreateCtl, &kC49Family},
    {{u"QV-C46III", u"QV-C46IV"}, &CPtrC46App::CreateCtl, &kC46Family},
    {{u"QV-C46V"}, &CPtrC465App::CreateCtl, &kC465Family},
    {{u"QV-C13KP"}, &CPtrC13KPApp::CreateCtl, &kC13KPFamily},
    {{u"QV-C13II"}, &CPtrC132App::CreateCtl, &kC132Family},
    {{u"QV-C13"}, &CPtrC13App::CreateCtl, &kC13Family},
    {{u"QV-N613II"}, &CPtrN613IIApp::CreateCtl, &kN613IIFamily},
    {{u"QV-N613"}, &CPtrN613App::CreateCtl, &kN613Family},
    {{u"QV-N576"}, &CPtrN576App::CreateCtl, &kN576Family},
    {{u"KX-362"}, &CPtrKX362App::CreateCtl, &kKX362Family},
};

// The families' device-preparation creators (the App units' CreateDevicePreparation). The device
// core's factory asks them while this module is loaded; no code of the service calls them.
const devcore::PreparationCreator kPreparationCreators[] = {
    &CreateC46DevicePreparation,
    &CreateC38DevicePreparation,
    &CreateV13DevicePreparation,
    &CreateC13DevicePreparation,
    // Before the N613 creator: every N613II model name also holds "QV-N613".
    &CreateN613IIDevicePreparation,
    &CreateN613DevicePreparation,
    &CreateN576DevicePreparation,
    &CreateF17DevicePreparation,
    &CreateF25IIDevicePreparation,
    &CreateF47DevicePreparation,
    &CreateG9444DevicePreparation,
    &CreateY8kDevicePreparation,
    &CreateSlipDevicePreparation,
};

struct PreparationCreatorsRegistered {
    PreparationCreatorsRegistered() { devcore::RegisterPreparationCreators(kPreparationCreators); }
    ~PreparationCreatorsRegistered() { devcore::UnregisterPreparationCreators(kPreparationCreators); }
    PreparationCreatorsRegistered(const PreparationCreatorsRegistered&) = delete;
    PreparationCreatorsRegistered& operator=(const PreparationCreatorsRegistered&) = delete;
};
const PreparationCreatorsRegistered kPreparationCreatorsRegistered;

}   // namespace

std::span<const devcore::PreparationCreator> DevicePreparationCreators() { return kPreparationCreators; }

const char* ClassForDeviceName(const FamilyList& family, std::u16string_view deviceName)
{
    const FamilyClass* c = printerkit::EntryListingName(family.classes, &FamilyClass::deviceNames, deviceName);
    return c ? c->className : family.defaultClass;
}

std::span<const CascadeStep> ControlCascade() { return kCascade; }

const CascadeStep* SelectFamily(std::u16string_view deviceName)
{
    return printerkit::FirstRowContaining<CascadeStep>(kCascade, &CascadeStep::tests, deviceName);
}

bool IsKnownControlClass(std::string_view className)
{
    for (const CascadeStep& step : kCascade) {
        if (className == step.family->defaultClass) return true;
        for (const FamilyClass& c : step.family->classes)
            if (className == c.className) return true;
    }
    return false;
}

}   // namespace posprinter
