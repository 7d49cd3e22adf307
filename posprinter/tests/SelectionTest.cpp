// Model-family selection: every device name of the family lists reaches its class, every test
// string of the cascade its factory, the cascade's order decides names that hold several test
// strings, and CreateControl's answers (folder check, unknown and unbuilt families, the Unicode flag).
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/CReDovCtl.h"
#include "posprinter/tests/TestControl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>

using namespace posprinter;
using namespace plat::opos;
using posprinter::testing::script;

namespace {

// Turns UTF-16 text into UTF-8 so that it can be streamed into a gtest message, as a char16_t
// string has no readable form there. The view is built from a plain pointer at the call sites, so
// the device name must not be null; an empty one, as in edge row 15, is fine.
std::string utf8(std::u16string_view s) { return plat::toUtf8(s); }

// One expectation for the two-stage lookup: device name to family, then device name to class
// within that family. A row with a null factory expects the first stage to find nothing, and its
// className is then not read.
struct NameRow {
    // Passed whole to both stages, so any suffix or surrounding text counts. It must not be null
    // even in a row that expects no match, because the failure messages convert it.
    const char16_t* deviceName;
    // Compared by content with the factoryName of the family found. Null marks a name that no
    // cascade step may accept.
    const char* factory;
    // The class the family must give for the whole device name. This may be the family's default
    // class, as for "QV-C47M", which the family accepts without listing it.
    const char* className;
};

// The family lists of the device-name table, one row per name.
const NameRow kListedNames[] = {
    /*   0*/ {u"QV-Y3111", "CPtrY3kApp", "CPtrY3kAnkCtl"},
    /*   1*/ {u"QV-Y3111P", "CPtrY3kApp", "CPtrY3kAnkCtl"},
    /*   2*/ {u"QV-Y3111U", "CPtrY3kApp", "CPtrY3kAnkCtl"},
    /*   3*/ {u"QV-Y3111E", "CPtrY3kApp", "CPtrY3kAnkCtl"},
    /*   4*/ {u"QV-Y8111V", "CPtrY8k5App", "CPtrY8k5AnkCtl"},
    /*   5*/ {u"QV-Y8111VP", "CPtrY8k5App", "CPtrY8k5AnkCtl"},
    /*   6*/ {u"QV-Y8111VU", "CPtrY8k5App", "CPtrY8k5AnkCtl"},
    /*   7*/ {u"QV-Y8111VE", "CPtrY8k5App", "CPtrY8k5AnkCtl"},
    /*   8*/ {u"QV-Y8111VB", "CPtrY8k5App", "CPtrY8k5AnkCtl"},
    /*   9*/ {u"QV-Y8111VM", "CPtrY8k5App", "CPtrY8k5MltCtl"},
    /*  10*/ {u"QV-Y8111VPM", "CPtrY8k5App", "CPtrY8k5MltCtl"},
    /*  11*/ {u"QV-Y8111VMU", "CPtrY8k5App", "CPtrY8k5MltCtl"},
    /*  12*/ {u"QV-Y8111VME", "CPtrY8k5App", "CPtrY8k5MltCtl"},
    /*  13*/ {u"QV-Y8111VMB", "CPtrY8k5App", "CPtrY8k5MltCtl"},
    /*  14*/ {u"QV-Y8111IV", "CPtrY8k4App", "CPtrY8k4AnkCtl"},
    /*  15*/ {u"QV-Y8111IVP", "CPtrY8k4App", "CPtrY8k4AnkCtl"},
    /*  16*/ {u"QV-Y8111IVU", "CPtrY8k4App", "CPtrY8k4AnkCtl"},
    /*  17*/ {u"QV-Y8111IVE", "CPtrY8k4App", "CPtrY8k4AnkCtl"},
    /*  18*/ {u"QV-Y8111IVM", "CPtrY8k4App", "CPtrY8k4MltCtl"},
    /*  19*/ {u"QV-Y8111IVPM", "CPtrY8k4App", "CPtrY8k4MltCtl"},
    /*  20*/ {u"QV-Y8111IVMU", "CPtrY8k4App", "CPtrY8k4MltCtl"},
    /*  21*/ {u"QV-Y8111IVME", "CPtrY8k4App", "CPtrY8k4MltCtl"},
    /*  22*/ {u"QV-Y8111II", "CPtrY8kApp", "CPtrY8k2Ctl"},
    /*  23*/ {u"QV-Y8111IIP", "CPtrY8kApp", "CPtrY8k2Ctl"},
    /*  24*/ {u"QV-Y8111IIU", "CPtrY8kApp", "CPtrY8k2Ctl"},
    /*  25*/ {u"QV-Y8111IIE", "CPtrY8kApp", "CPtrY8k2Ctl"},
    /*  26*/ {u"QV-Y8111IIM", "CPtrY8kApp", "CPtrY8k2MltCtl"},
    /*  27*/ {u"QV-Y8111IIPM", "CPtrY8kApp", "CPtrY8k2MltCtl"},
    /*  28*/ {u"QV-Y8111IIMU", "CPtrY8kApp", "CPtrY8k2MltCtl"},
    /*  29*/ {u"QV-Y8111IIME", "CPtrY8kApp", "CPtrY8k2MltCtl"},
    /*  30*/ {u"QV-Y8111III", "CPtrY8kApp", "CPtrY8k3Ctl"},
    /*  31*/ {u"QV-Y8111IIIP", "CPtrY8kApp", "CPtrY8k3Ctl"},
    /*  32*/ {u"QV-Y8111IIIU", "CPtrY8kApp", "CPtrY8k3Ctl"},
    /*  33*/ {u"QV-Y8111IIIE", "CPtrY8kApp", "CPtrY8k3Ctl"},
    /*  34*/ {u"QV-Y8111IIIM", "CPtrY8kApp", "CPtrY8k3MltCtl"},
    /*  35*/ {u"QV-Y8111IIIPM", "CPtrY8kApp", "CPtrY8k3MltCtl"},
    /*  36*/ {u"QV-Y8111IIIMU", "CPtrY8kApp", "CPtrY8k3MltCtl"},
    /*  37*/ {u"QV-Y8111IIIME", "CPtrY8kApp", "CPtrY8k3MltCtl"},
    /*  38*/ {u"QV-G9444U", "CPtrG9444App", "CPtrG9444Ctl"},
    /*  39*/ {u"QV-G9444E", "CPtrG9444App", "CPtrG9444Ctl"},
    /*  40*/ {u"QV-G9555U", "CPtrG9444App", "CPtrG9555Ctl"},
    /*  41*/ {u"QV-G9555E", "CPtrG9444App", "CPtrG9555Ctl"},
    /*  42*/ {u"QV-V13LinerFree", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  43*/ {u"QV-V13LinerFreeP", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  44*/ {u"QV-V13LinerFreeU", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  45*/ {u"QV-V13LinerFreeE", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  46*/ {u"QV-V13LinerFree_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  47*/ {u"QV-V13LinerFreeP_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  48*/ {u"QV-V13LinerFreeU_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  49*/ {u"QV-V13LinerFreeE_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeCtl"},
    /*  50*/ {u"QV-V13LinerFreeM", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  51*/ {u"QV-V13LinerFreePM", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  52*/ {u"QV-V13LinerFreeMU", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  53*/ {u"QV-V13LinerFreeME", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  54*/ {u"QV-V13LinerFreeM_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  55*/ {u"QV-V13LinerFreePM_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  56*/ {u"QV-V13LinerFreeMU_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  57*/ {u"QV-V13LinerFreeME_WAXY", "CPtrV13LinerFreeApp", "CPtrV13LinerFreeMltCtl"},
    /*  58*/ {u"QV-V13", "CPtrV13App", "CPtrV13Ctl"},
    /*  59*/ {u"QV-V13P", "CPtrV13App", "CPtrV13Ctl"},
    /*  60*/ {u"QV-V13U", "CPtrV13App", "CPtrV13Ctl"},
    /*  61*/ {u"QV-V13E", "CPtrV13App", "CPtrV13Ctl"},
    /*  62*/ {u"QV-V13M", "CPtrV13App", "CPtrV13MltCtl"},
    /*  63*/ {u"QV-V13PM", "CPtrV13App", "CPtrV13MltCtl"},
    /*  64*/ {u"QV-V13MU", "CPtrV13App", "CPtrV13MltCtl"},
    /*  65*/ {u"QV-V13ME", "CPtrV13App", "CPtrV13MltCtl"},
    /*  66*/ {u"QV-q35U", "CPtrPocket1App", "CPtrPocket1AnkCtl"},
    /*  67*/ {u"QV-q35", "CPtrPocket1App", "CPtrPocket1AnkCtl"},
    /*  68*/ {u"QV-q35P", "CPtrPocket1App", "CPtrPocket1AnkCtl"},
    /*  69*/ {u"QV-q35E", "CPtrPocket1App", "CPtrPocket1AnkCtl"},
    /*  70*/ {u"QV-q35B", "CPtrPocket1App", "CPtrPocket1AnkCtl"},
    /*  71*/ {u"QV-q35MU", "CPtrPocket1App", "CPtrPocket1MltCtl"},
    /*  72*/ {u"QV-q35M", "CPtrPocket1App", "CPtrPocket1MltCtl"},
    /*  73*/ {u"QV-q35MP", "CPtrPocket1App", "CPtrPocket1MltCtl"},
    /*  74*/ {u"QV-q35ME", "CPtrPocket1App", "CPtrPocket1MltCtl"},
    /*  75*/ {u"QV-q35MB", "CPtrPocket1App", "CPtrPocket1MltCtl"},
    /*  76*/ {u"QV-F47B", "CPtrF47App", "CPtrF47AnkCtl"},
    /*  77*/ {u"QV-F47U", "CPtrF47App", "CPtrF47AnkCtl"},
    /*  78*/ {u"QV-F47W", "CPtrF47App", "CPtrF47AnkCtl"},
    /*  79*/ {u"QV-F47MB", "CPtrF47App", "CPtrF47MltCtl"},
    /*  80*/ {u"QV-F47MU", "CPtrF47App", "CPtrF47MltCtl"},
    /*  81*/ {u"QV-F47MW", "CPtrF47App", "CPtrF47MltCtl"},
    /*  82*/ {u"QV-F25IIB", "CPtrF25IIApp", "CPtrF25IICtl"},
    /*  83*/ {u"QV-F25IIU", "CPtrF25IIApp", "CPtrF25IICtl"},
    /*  84*/ {u"QV-F25IIW", "CPtrF25IIApp", "CPtrF25IICtl"},
    /*  85*/ {u"QV-F25IIMB", "CPtrF25IIApp", "CPtrF25IIMltCtl"},
    /*  86*/ {u"QV-F25IIMU", "CPtrF25IIApp", "CPtrF25IIMltCtl"},
    /*  87*/ {u"QV-F25IIMW", "CPtrF25IIApp", "CPtrF25IIMltCtl"},
    /*  88*/ {u"QV-F25IIPEELERB", "CPtrF25IIApp", "CPtrF25IILabelAnkCtl"},
    /*  89*/ {u"QV-F25IIPEELERU", "CPtrF25IIApp", "CPtrF25IILabelAnkCtl"},
    /*  90*/ {u"QV-F25IIPEELERW", "CPtrF25IIApp", "CPtrF25IILabelAnkCtl"},
    /*  91*/ {u"QV-F17B", "CPtrF17App", "CPtrF17AnkCtl"},
    /*  92*/ {u"QV-F17U", "CPtrF17App", "CPtrF17AnkCtl"},
    /*  93*/ {u"QV-F17W", "CPtrF17App", "CPtrF17AnkCtl"},
    /*  94*/ {u"QV-F17-42CB", "CPtrF17App", "CPtrF17Mode42CAnkCtl"},
    /*  95*/ {u"QV-F17-42CU", "CPtrF17App", "CPtrF17Mode42CAnkCtl"},
    /*  96*/ {u"QV-F17-42CW", "CPtrF17App", "CPtrF17Mode42CAnkCtl"},
    /*  97*/ {u"QV-F17MB", "CPtrF17App", "CPtrF17MltCtl"},
    /*  98*/ {u"QV-F17MU", "CPtrF17App", "CPtrF17MltCtl"},
    /*  99*/ {u"QV-F17MW", "CPtrF17App", "CPtrF17MltCtl"},
    /* 100*/ {u"QV-F17M-42CB", "CPtrF17App", "CPtrF17Mode42CMltCtl"},
    /* 101*/ {u"QV-F17M-42CU", "CPtrF17App", "CPtrF17Mode42CMltCtl"},
    /* 102*/ {u"QV-F17M-42CW", "CPtrF17App", "CPtrF17Mode42CMltCtl"},
    /* 103*/ {u"QV-F17PEELERB", "CPtrF17App", "CPtrF17LabelAnkCtl"},
    /* 104*/ {u"QV-F17PEELERU", "CPtrF17App", "CPtrF17LabelAnkCtl"},
    /* 105*/ {u"QV-F17PEELERW", "CPtrF17App", "CPtrF17LabelAnkCtl"},
    /* 106*/ {u"QV-C47U", "CPtrC47App", "CPtrC47AnkCtl"},
    /* 107*/ {u"QV-C47", "CPtrC47App", "CPtrC47AnkCtl"},
    /* 108*/ {u"QV-C47E", "CPtrC47App", "CPtrC47AnkCtl"},
    /* 109*/ {u"QV-C47-42CU", "CPtrC47App", "CPtrC47Mode42CAnkCtl"},
    /* 110*/ {u"QV-C47-42C", "CPtrC47App", "CPtrC47Mode42CAnkCtl"},
    /* 111*/ {u"QV-C47-42CE", "CPtrC47App", "CPtrC47Mode42CAnkCtl"},
    /* 112*/ {u"QV-C53M", "CPtrC47App", "CPtrC53MltCtl"},
    /* 113*/ {u"QV-C53MU", "CPtrC47App", "CPtrC53MltCtl"},
    /* 114*/ {u"QV-C53PM", "CPtrC47App", "CPtrC53MltCtl"},
    /* 115*/ {u"QV-C53ME", "CPtrC47App", "CPtrC53MltCtl"},
    /* 116*/ {u"QV-C53M-42C", "CPtrC47App", "CPtrC53Mode42CMltCtl"},
    /* 117*/ {u"QV-C53M-42CU", "CPtrC47App", "CPtrC53Mode42CMltCtl"},
    /* 118*/ {u"QV-C53M-42CP", "CPtrC47App", "CPtrC53Mode42CMltCtl"},
    /* 119*/ {u"QV-C53M-42CE", "CPtrC47App", "CPtrC53Mode42CMltCtl"},
    /* 120*/ {u"QV-C53XM", "CPtrC47App", "CPtrC53XMltCtl"},
    /* 121*/ {u"QV-C53XPM", "CPtrC47App", "CPtrC53XMltCtl"},
    /* 122*/ {u"QV-C53XMU", "CPtrC47App", "CPtrC53XMltCtl"},
    /* 123*/ {u"QV-C53XME", "CPtrC47App", "CPtrC53XMltCtl"},
    /* 124*/ {u"QV-C61IIIM", "CPtrC47App", "CPtrC61IIIMltCtl"},
    /* 125*/ {u"QV-C61IIIPM", "CPtrC47App", "CPtrC61IIIMltCtl"},
    /* 126*/ {u"QV-C61IIIMU", "CPtrC47App", "CPtrC61IIIMltCtl"},
    /* 127*/ {u"QV-C61IIIME", "CPtrC47App", "CPtrC61IIIMltCtl"},
    /* 128*/ {u"QV-C47X", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 129*/ {u"QV-C47XP", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 130*/ {u"QV-C47XU", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 131*/ {u"QV-C47XE", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 132*/ {u"QV-C47IIIL", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 133*/ {u"QV-C47IIILP", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 134*/ {u"QV-C47IIILU", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 135*/ {u"QV-C47IIILE", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},
    /* 136*/ {u"QV-C47IIILM", "CPtrC47App", "CPtrC47X_IIILMltCtl"},
    /* 137*/ {u"QV-C47IIILMU", "CPtrC47App", "CPtrC47X_IIILMltCtl"},
    /* 138*/ {u"QV-C47IIILME", "CPtrC47App", "CPtrC47X_IIILMltCtl"},
    /* 139*/ {u"QV-C49", "CPtrC49App", "CPtrC49AnkCtl"},
    /* 140*/ {u"QV-C49U", "CPtrC49App", "CPtrC49AnkCtl"},
    /* 141*/ {u"QV-C49M", "CPtrC49App", "CPtrC49MltCtl"},
    /* 142*/ {u"QV-C49PM", "CPtrC49App", "CPtrC49MltCtl"},
    /* 143*/ {u"QV-C49MU", "CPtrC49App", "CPtrC49MltCtl"},
    /* 144*/ {u"QV-C49ME", "CPtrC49App", "CPtrC49MltCtl"},
    /* 145*/ {u"QV-C49IIM", "CPtrC49App", "CPtrC49IIMltCtl"},
    /* 146*/ {u"QV-C49IIPM", "CPtrC49App", "CPtrC49IIMltCtl"},
    /* 147*/ {u"QV-C49IIMU", "CPtrC49App", "CPtrC49IIMltCtl"},
    /* 148*/ {u"QV-C49IIME", "CPtrC49App", "CPtrC49IIMltCtl"},
    /* 149*/ {u"QV-C49IIM-42C", "CPtrC49App", "CPtrC49IIMode42CMltCtl"},
    /* 150*/ {u"QV-C49IIM-42CP", "CPtrC49App", "CPtrC49IIMode42CMltCtl"},
    /* 151*/ {u"QV-C49IIM-42CU", "CPtrC49App", "CPtrC49IIMode42CMltCtl"},
    /* 152*/ {u"QV-C49IIM-42CE", "CPtrC49App", "CPtrC49IIMode42CMltCtl"},
    /* 153*/ {u"QV-C49IIIM", "CPtrC49App", "CPtrC49IIIMltCtl"},
    /* 154*/ {u"QV-C49IIIMP", "CPtrC49App", "CPtrC49IIIMltCtl"},
    /* 155*/ {u"QV-C49IIIMU", "CPtrC49App", "CPtrC49IIIMltCtl"},
    /* 156*/ {u"QV-C49IIIME", "CPtrC49App", "CPtrC49IIIMltCtl"},
    /* 157*/ {u"QV-C47IIU", "CPtrC472App", "CPtrC472AnkCtl"},
    /* 158*/ {u"QV-C47II", "CPtrC472App", "CPtrC472AnkCtl"},
    /* 159*/ {u"QV-C47IIP", "CPtrC472App", "CPtrC472AnkCtl"},
    /* 160*/ {u"QV-C47IIE", "CPtrC472App", "CPtrC472AnkCtl"},
    /* 161*/ {u"QV-C47IIB", "CPtrC472App", "CPtrC472AnkCtl"},
    /* 162*/ {u"QV-C47II-42CU", "CPtrC472App", "CPtrC472Mode42CAnkCtl"},
    /* 163*/ {u"QV-C47II-42C", "CPtrC472App", "CPtrC472Mode42CAnkCtl"},
    /* 164*/ {u"QV-C47II-42CP", "CPtrC472App", "CPtrC472Mode42CAnkCtl"},
    /* 165*/ {u"QV-C47II-42CE", "CPtrC472App", "CPtrC472Mode42CAnkCtl"},
    /* 166*/ {u"QV-C47II-42CB", "CPtrC472App", "CPtrC472Mode42CAnkCtl"},
    /* 167*/ {u"QV-C53IIM", "CPtrC472App", "CPtrC532MltCtl"},
    /* 168*/ {u"QV-C53IIMU", "CPtrC472App", "CPtrC532MltCtl"},
    /* 169*/ {u"QV-C53IIPM", "CPtrC472App", "CPtrC532MltCtl"},
    /* 170*/ {u"QV-C53IIME", "CPtrC472App", "CPtrC532MltCtl"},
    /* 171*/ {u"QV-C53IIM-42C", "CPtrC472App", "CPtrC532Mode42CMltCtl"},
    /* 172*/ {u"QV-C53IIM-42CU", "CPtrC472App", "CPtrC532Mode42CMltCtl"},
    /* 173*/ {u"QV-C53IIM-42CP", "CPtrC472App", "CPtrC532Mode42CMltCtl"},
    /* 174*/ {u"QV-C53IIM-42CE", "CPtrC472App", "CPtrC532Mode42CMltCtl"},
    /* 175*/ {u"QV-C53II", "CPtrC472App", "CPtrC532AnkCtl"},
    /* 176*/ {u"QV-C53IIU", "CPtrC472App", "CPtrC532AnkCtl"},
    /* 177*/ {u"QV-C53IIP", "CPtrC472App", "CPtrC532AnkCtl"},
    /* 178*/ {u"QV-C53IIE", "CPtrC472App", "CPtrC532AnkCtl"},
    /* 179*/ {u"QV-C53II-42C", "CPtrC472App", "CPtrC532Mode42CAnkCtl"},
    /* 180*/ {u"QV-C53II-42CP", "CPtrC472App", "CPtrC532Mode42CAnkCtl"},
    /* 181*/ {u"QV-C53II-42CU", "CPtrC472App", "CPtrC532Mode42CAnkCtl"},
    /* 182*/ {u"QV-C53II-42CE", "CPtrC472App", "CPtrC532Mode42CAnkCtl"},
    /* 183*/ {u"QV-C53IIIL", "CPtrC472App", "CPtrC53IIILAnkCtl"},
    /* 184*/ {u"QV-C53IIILP", "CPtrC472App", "CPtrC53IIILAnkCtl"},
    /* 185*/ {u"QV-C53IIILU", "CPtrC472App", "CPtrC53IIILAnkCtl"},
    /* 186*/ {u"QV-C53IIILE", "CPtrC472App", "CPtrC53IIILAnkCtl"},
    /* 187*/ {u"QV-C47III", "CPtrC472App", "CPtrC473AnkCtl"},
    /* 188*/ {u"QV-C47IIIP", "CPtrC472App", "CPtrC473AnkCtl"},
    /* 189*/ {u"QV-C47IIIU", "CPtrC472App", "CPtrC473AnkCtl"},
    /* 190*/ {u"QV-C47IIIE", "CPtrC472App", "CPtrC473AnkCtl"},
    /* 191*/ {u"QV-C47IIIB", "CPtrC472App", "CPtrC473AnkCtl"},
    /* 192*/ {u"QV-C47III-42C", "CPtrC472App", "CPtrC473Mode42CAnkCtl"},
    /* 193*/ {u"QV-C47III-42CP", "CPtrC472App", "CPtrC473Mode42CAnkCtl"},
    /* 194*/ {u"QV-C47III-42CU", "CPtrC472App", "CPtrC473Mode42CAnkCtl"},
    /* 195*/ {u"QV-C47III-42CE", "CPtrC472App", "CPtrC473Mode42CAnkCtl"},
    /* 196*/ {u"QV-C47III-42CB", "CPtrC472App", "CPtrC473Mode42CAnkCtl"},
    /* 197*/ {u"QV-C53III", "CPtrC472App", "CPtrC533AnkCtl"},
    /* 198*/ {u"QV-C53IIIP", "CPtrC472App", "CPtrC533AnkCtl"},
    /* 199*/ {u"QV-C53IIIU", "CPtrC472App", "CPtrC533AnkCtl"},
    /* 200*/ {u"QV-C53IIIE", "CPtrC472App", "CPtrC533AnkCtl"},
    /* 201*/ {u"QV-C53IIIB", "CPtrC472App", "CPtrC533AnkCtl"},
    /* 202*/ {u"QV-C53III-42C", "CPtrC472App", "CPtrC533Mode42CAnkCtl"},
    /* 203*/ {u"QV-C53III-42CP", "CPtrC472App", "CPtrC533Mode42CAnkCtl"},
    /* 204*/ {u"QV-C53III-42CU", "CPtrC472App", "CPtrC533Mode42CAnkCtl"},
    /* 205*/ {u"QV-C53III-42CE", "CPtrC472App", "CPtrC533Mode42CAnkCtl"},
    /* 206*/ {u"QV-C53III-42CB", "CPtrC472App", "CPtrC533Mode42CAnkCtl"},
    /* 207*/ {u"QV-C53IIIM", "CPtrC472App", "CPtrC533MltCtl"},
    /* 208*/ {u"QV-C53IIIPM", "CPtrC472App", "CPtrC533MltCtl"},
    /* 209*/ {u"QV-C53IIIMU", "CPtrC472App", "CPtrC533MltCtl"},
    /* 210*/ {u"QV-C53IIIME", "CPtrC472App", "CPtrC533MltCtl"},
    /* 211*/ {u"QV-C53IIIMB", "CPtrC472App", "CPtrC533MltCtl"},
    /* 212*/ {u"QV-C53IIIM-42C", "CPtrC472App", "CPtrC533Mode42CMltCtl"},
    /* 213*/ {u"QV-C53IIIM-42CP", "CPtrC472App", "CPtrC533Mode42CMltCtl"},
    /* 214*/ {u"QV-C53IIIM-42CU", "CPtrC472App", "CPtrC533Mode42CMltCtl"},
    /* 215*/ {u"QV-C53IIIM-42CE", "CPtrC472App", "CPtrC533Mode42CMltCtl"},
    /* 216*/ {u"QV-C53IIIM-42CB", "CPtrC472App", "CPtrC533Mode42CMltCtl"},
    /* 217*/ {u"QV-C362", "CPtrC362App", "CPtrC362AnkCtl"},
    /* 218*/ {u"QV-C362P", "CPtrC362App", "CPtrC362AnkCtl"},
    /* 219*/ {u"QV-C362U", "CPtrC362App", "CPtrC362AnkCtl"},
    /* 220*/ {u"QV-C362E", "CPtrC362App", "CPtrC362AnkCtl"},
    /* 221*/ {u"QV-C362M", "CPtrC362App", "CPtrC362MltCtl"},
    /* 222*/ {u"QV-C362PM", "CPtrC362App", "CPtrC362MltCtl"},
    /* 223*/ {u"QV-C362MU", "CPtrC362App", "CPtrC362MltCtl"},
    /* 224*/ {u"QV-C362ME", "CPtrC362App", "CPtrC362MltCtl"},
    /* 225*/ {u"QV-C25Base", "CPtrC25BaseApp", "CPtrC25BaseAnkCtl"},
    /* 226*/ {u"QV-C25BaseU", "CPtrC25BaseApp", "CPtrC25BaseAnkCtl"},
    /* 227*/ {u"QV-C25BaseM", "CPtrC25BaseApp", "CPtrC25BaseMltCtl"},
    /* 228*/ {u"QV-C25BasePM", "CPtrC25BaseApp", "CPtrC25BaseMltCtl"},
    /* 229*/ {u"QV-C25BaseMU", "CPtrC25BaseApp", "CPtrC25BaseMltCtl"},
    /* 230*/ {u"QV-C25BaseME", "CPtrC25BaseApp", "CPtrC25BaseMltCtl"},
    /* 231*/ {u"QV-C25M", "CPtrC25BaseApp", "CPtrC25MltCtl"},
    /* 232*/ {u"QV-C25PM", "CPtrC25BaseApp", "CPtrC25MltCtl"},
    /* 233*/ {u"QV-C25MU", "CPtrC25BaseApp", "CPtrC25MltCtl"},
    /* 234*/ {u"QV-C25ME", "CPtrC25BaseApp", "CPtrC25MltCtl"},
    /* 235*/ {u"QV-C25M-42C", "CPtrC25BaseApp", "CPtrC25Mode42CMltCtl"},
    /* 236*/ {u"QV-C25M-42CP", "CPtrC25BaseApp", "CPtrC25Mode42CMltCtl"},
    /* 237*/ {u"QV-C25M-42CU", "CPtrC25BaseApp", "CPtrC25Mode42CMltCtl"},
    /* 238*/ {u"QV-C25M-42CE", "CPtrC25BaseApp", "CPtrC25Mode42CMltCtl"},
    /* 239*/ {u"QV-C38II", "CPtrC382App", "CPtrC382Ctl"},
    /* 240*/ {u"QV-C38IIP", "CPtrC382App", "CPtrC382Ctl"},
    /* 241*/ {u"QV-C38IIE", "CPtrC382App", "CPtrC382Ctl"},
    /* 242*/ {u"QV-C38IIU", "CPtrC382App", "CPtrC382Ctl"},
    /* 243*/ {u"QV-C38IIB", "CPtrC382App", "CPtrC382Ctl"},
    /* 244*/ {u"QV-C38IIM", "CPtrC382App", "CPtrC382MltCtl"},
    /* 245*/ {u"QV-C38IIPM", "CPtrC382App", "CPtrC382MltCtl"},
    /* 246*/ {u"QV-C38IIME", "CPtrC382App", "CPtrC382MltCtl"},
    /* 247*/ {u"QV-C38IIMU", "CPtrC382App", "CPtrC382MltCtl"},
    /* 248*/ {u"QV-C38IIMB", "CPtrC382App", "CPtrC382MltCtl"},
    /* 249*/ {u"QV-C38", "CPtrC38App", "CPtrC38Ctl"},
    /* 250*/ {u"QV-C38P", "CPtrC38App", "CPtrC38Ctl"},
    /* 251*/ {u"QV-C38E", "CPtrC38App", "CPtrC38Ctl"},
    /* 252*/ {u"QV-C38U", "CPtrC38App", "CPtrC38Ctl"},
    /* 253*/ {u"QV-C38M", "CPtrC38App", "CPtrC38MltCtl"},
    /* 254*/ {u"QV-C38PM", "CPtrC38App", "CPtrC38MltCtl"},
    /* 255*/ {u"QV-C38ME", "CPtrC38App", "CPtrC38MltCtl"},
    /* 256*/ {u"QV-C38MU", "CPtrC38App", "CPtrC38MltCtl"},
    /* 257*/ {u"QV-C46III", "CPtrC46App", "CPtrC463Ctl"},
    /* 258*/ {u"QV-C46IIIP", "CPtrC46App", "CPtrC463Ctl"},
    /* 259*/ {u"QV-C46IIIU", "CPtrC46App", "CPtrC463Ctl"},
    /* 260*/ {u"QV-C46IIIE", "CPtrC46App", "CPtrC463Ctl"},
    /* 261*/ {u"QV-C46IIIM", "CPtrC46App", "CPtrC463MltCtl"},
    /* 262*/ {u"QV-C46IIIPM", "CPtrC46App", "CPtrC463MltCtl"},
    /* 263*/ {u"QV-C46IIIMU", "CPtrC46App", "CPtrC463MltCtl"},
    /* 264*/ {u"QV-C46IIIME", "CPtrC46App", "CPtrC463MltCtl"},
    /* 265*/ {u"QV-C46IIIX", "CPtrC46App", "CPtrC463XCtl"},
    /* 266*/ {u"QV-C46IIIXM", "CPtrC46App", "CPtrC463XMltCtl"},
    /* 267*/ {u"QV-C46IIIXM-96x", "CPtrC46App", "CPtrC463X274JpnCtl"},
    /* 268*/ {u"QV-C46IV", "CPtrC46App", "CPtrC464Ctl"},
    /* 269*/ {u"QV-C46IVP", "CPtrC46App", "CPtrC464Ctl"},
    /* 270*/ {u"QV-C46IVU", "CPtrC46App", "CPtrC464Ctl"},
    /* 271*/ {u"QV-C46IVE", "CPtrC46App", "CPtrC464Ctl"},
    /* 272*/ {u"QV-C46IVM", "CPtrC46App", "CPtrC464MltCtl"},
    /* 273*/ {u"QV-C46IVPM", "CPtrC46App", "CPtrC464MltCtl"},
    /* 274*/ {u"QV-C46IVMU", "CPtrC46App", "CPtrC464MltCtl"},
    /* 275*/ {u"QV-C46IVME", "CPtrC46App", "CPtrC464MltCtl"},
    /* 276*/ {u"QV-C46IVTackpad", "CPtrC46App", "CPtrC464TackpadCtl"},
    /* 277*/ {u"QV-C46IVTackpadP", "CPtrC46App", "CPtrC464TackpadCtl"},
    /* 278*/ {u"QV-C46IVTackpadU", "CPtrC46App", "CPtrC464TackpadCtl"},
    /* 279*/ {u"QV-C46IVTackpadE", "CPtrC46App", "CPtrC464TackpadCtl"},
    /* 280*/ {u"QV-C46V", "CPtrC465App", "CPtrC465AnkCtl"},
    /* 281*/ {u"QV-C46VP", "CPtrC465App", "CPtrC465AnkCtl"},
    /* 282*/ {u"QV-C46VU", "CPtrC465App", "CPtrC465AnkCtl"},
    /* 283*/ {u"QV-C46VE", "CPtrC465App", "CPtrC465AnkCtl"},
    /* 284*/ {u"QV-C46VB", "CPtrC465App", "CPtrC465AnkCtl"},
    /* 285*/ {u"QV-C46VM", "CPtrC465App", "CPtrC465MltCtl"},
    /* 286*/ {u"QV-C46VPM", "CPtrC465App", "CPtrC465MltCtl"},
    /* 287*/ {u"QV-C46VMU", "CPtrC465App", "CPtrC465MltCtl"},
    /* 288*/ {u"QV-C46VME", "CPtrC465App", "CPtrC465MltCtl"},
    /* 289*/ {u"QV-C46VMB", "CPtrC465App", "CPtrC465MltCtl"},
    /* 290*/ {u"QV-C13KP", "CPtrC13KPApp", "CPtrC13KPAnkCtl"},
    /* 291*/ {u"QV-C13KPP", "CPtrC13KPApp", "CPtrC13KPAnkCtl"},
    /* 292*/ {u"QV-C13KPU", "CPtrC13KPApp", "CPtrC13KPAnkCtl"},
    /* 293*/ {u"QV-C13KPE", "CPtrC13KPApp", "CPtrC13KPAnkCtl"},
    /* 294*/ {u"QV-C13KPM", "CPtrC13KPApp", "CPtrC13KPMltCtl"},
    /* 295*/ {u"QV-C13KPPM", "CPtrC13KPApp", "CPtrC13KPMltCtl"},
    /* 296*/ {u"QV-C13KPMU", "CPtrC13KPApp", "CPtrC13KPMltCtl"},
    /* 297*/ {u"QV-C13KPME", "CPtrC13KPApp", "CPtrC13KPMltCtl"},
    /* 298*/ {u"QV-C13II", "CPtrC132App", "CPtrC132Ctl"},
    /* 299*/ {u"QV-C13IIP", "CPtrC132App", "CPtrC132Ctl"},
    /* 300*/ {u"QV-C13IIU", "CPtrC132App", "CPtrC132Ctl"},
    /* 301*/ {u"QV-C13IIE", "CPtrC132App", "CPtrC132Ctl"},
    /* 302*/ {u"QV-C13IIM", "CPtrC132App", "CPtrC132MltCtl"},
    /* 303*/ {u"QV-C13IIPM", "CPtrC132App", "CPtrC132MltCtl"},
    /* 304*/ {u"QV-C13IIMU", "CPtrC132App", "CPtrC132MltCtl"},
    /* 305*/ {u"QV-C13IIME", "CPtrC132App", "CPtrC132MltCtl"},
    /* 306*/ {u"QV-C13", "CPtrC13App", "CPtrC13Ctl"},
    /* 307*/ {u"QV-C13P", "CPtrC13App", "CPtrC13Ctl"},
    /* 308*/ {u"QV-C13U", "CPtrC13App", "CPtrC13Ctl"},
    /* 309*/ {u"QV-C13E", "CPtrC13App", "CPtrC13Ctl"},
    /* 310*/ {u"QV-C13M", "CPtrC13App", "CPtrC13MltCtl"},
    /* 311*/ {u"QV-C13PM", "CPtrC13App", "CPtrC13MltCtl"},
    /* 312*/ {u"QV-C13MU", "CPtrC13App", "CPtrC13MltCtl"},
    /* 313*/ {u"QV-C13ME", "CPtrC13App", "CPtrC13MltCtl"},
    /* 314*/ {u"QV-N613IIA", "CPtrN613IIApp", "CPtrN613IIACtl"},
    /* 315*/ {u"QV-N613IIAP", "CPtrN613IIApp", "CPtrN613IIACtl"},
    /* 316*/ {u"QV-N613IIAU", "CPtrN613IIApp", "CPtrN613IIACtl"},
    /* 317*/ {u"QV-N613IIAE", "CPtrN613IIApp", "CPtrN613IIACtl"},
    /* 318*/ {u"QV-N613IIAM", "CPtrN613IIApp", "CPtrN613IIAMltCtl"},
    /* 319*/ {u"QV-N613IIAPM", "CPtrN613IIApp", "CPtrN613IIAMltCtl"},
    /* 320*/ {u"QV-N613IIAMU", "CPtrN613IIApp", "CPtrN613IIAMltCtl"},
    /* 321*/ {u"QV-N613IIAME", "CPtrN613IIApp", "CPtrN613IIAMltCtl"},
    /* 322*/ {u"QV-N613IIAM_BM", "CPtrN613IIApp", "CPtrN613IIAMltBMCtl"},
    /* 323*/ {u"QV-N613IIAPM_BM", "CPtrN613IIApp", "CPtrN613IIAMltBMCtl"},
    /* 324*/ {u"QV-N613IIAM_BMU", "CPtrN613IIApp", "CPtrN613IIAMltBMCtl"},
    /* 325*/ {u"QV-N613IIAM_BME", "CPtrN613IIApp", "CPtrN613IIAMltBMCtl"},
    /* 326*/ {u"QV-N613IIB", "CPtrN613IIApp", "CPtrN613IIBCtl"},
    /* 327*/ {u"QV-N613IIBP", "CPtrN613IIApp", "CPtrN613IIBCtl"},
    /* 328*/ {u"QV-N613IIBU", "CPtrN613IIApp", "CPtrN613IIBCtl"},
    /* 329*/ {u"QV-N613IIBE", "CPtrN613IIApp", "CPtrN613IIBCtl"},
    /* 330*/ {u"QV-N613IIBM", "CPtrN613IIApp", "CPtrN613IIBMltCtl"},
    /* 331*/ {u"QV-N613IIBPM", "CPtrN613IIApp", "CPtrN613IIBMltCtl"},
    /* 332*/ {u"QV-N613IIBMU", "CPtrN613IIApp", "CPtrN613IIBMltCtl"},
    /* 333*/ {u"QV-N613IIBME", "CPtrN613IIApp", "CPtrN613IIBMltCtl"},
    /* 334*/ {u"QV-N613IIBM_BM", "CPtrN613IIApp", "CPtrN613IIBMltBMCtl"},
    /* 335*/ {u"QV-N613IIBPM_BM", "CPtrN613IIApp", "CPtrN613IIBMltBMCtl"},
    /* 336*/ {u"QV-N613IIBM_BMU", "CPtrN613IIApp", "CPtrN613IIBMltBMCtl"},
    /* 337*/ {u"QV-N613IIBM_BME", "CPtrN613IIApp", "CPtrN613IIBMltBMCtl"},
    /* 338*/ {u"QV-N613IID", "CPtrN613IIApp", "CPtrN613IIDCtl"},
    /* 339*/ {u"QV-N613IIDP", "CPtrN613IIApp", "CPtrN613IIDCtl"},
    /* 340*/ {u"QV-N613IIDU", "CPtrN613IIApp", "CPtrN613IIDCtl"},
    /* 341*/ {u"QV-N613IIDE", "CPtrN613IIApp", "CPtrN613IIDCtl"},
    /* 342*/ {u"QV-N613IIDM", "CPtrN613IIApp", "CPtrN613IIDMltCtl"},
    /* 343*/ {u"QV-N613IIDPM", "CPtrN613IIApp", "CPtrN613IIDMltCtl"},
    /* 344*/ {u"QV-N613IIDMU", "CPtrN613IIApp", "CPtrN613IIDMltCtl"},
    /* 345*/ {u"QV-N613IIDME", "CPtrN613IIApp", "CPtrN613IIDMltCtl"},
    /* 346*/ {u"QV-N613IIDM_BM", "CPtrN613IIApp", "CPtrN613IIDMltBMCtl"},
    /* 347*/ {u"QV-N613IIDPM_BM", "CPtrN613IIApp", "CPtrN613IIDMltBMCtl"},
    /* 348*/ {u"QV-N613IIDM_BMU", "CPtrN613IIApp", "CPtrN613IIDMltBMCtl"},
    /* 349*/ {u"QV-N613IIDM_BME", "CPtrN613IIApp", "CPtrN613IIDMltBMCtl"},
    /* 350*/ {u"QV-N613A", "CPtrN613App", "CPtrN613ACtl"},
    /* 351*/ {u"QV-N613AP", "CPtrN613App", "CPtrN613ACtl"},
    /* 352*/ {u"QV-N613AU", "CPtrN613App", "CPtrN613ACtl"},
    /* 353*/ {u"QV-N613AE", "CPtrN613App", "CPtrN613ACtl"},
    /* 354*/ {u"QV-N613AM", "CPtrN613App", "CPtrN613AMltCtl"},
    /* 355*/ {u"QV-N613APM", "CPtrN613App", "CPtrN613AMltCtl"},
    /* 356*/ {u"QV-N613AMU", "CPtrN613App", "CPtrN613AMltCtl"},
    /* 357*/ {u"QV-N613AME", "CPtrN613App", "CPtrN613AMltCtl"},
    /* 358*/ {u"QV-N613AM_BM", "CPtrN613App", "CPtrN613AMltBMCtl"},
    /* 359*/ {u"QV-N613APM_BM", "CPtrN613App", "CPtrN613AMltBMCtl"},
    /* 360*/ {u"QV-N613AM_BMU", "CPtrN613App", "CPtrN613AMltBMCtl"},
    /* 361*/ {u"QV-N613AM_BME", "CPtrN613App", "CPtrN613AMltBMCtl"},
    /* 362*/ {u"QV-N613B", "CPtrN613App", "CPtrN613BCtl"},
    /* 363*/ {u"QV-N613BP", "CPtrN613App", "CPtrN613BCtl"},
    /* 364*/ {u"QV-N613BU", "CPtrN613App", "CPtrN613BCtl"},
    /* 365*/ {u"QV-N613BE", "CPtrN613App", "CPtrN613BCtl"},
    /* 366*/ {u"QV-N613BM", "CPtrN613App", "CPtrN613BMltCtl"},
    /* 367*/ {u"QV-N613BPM", "CPtrN613App", "CPtrN613BMltCtl"},
    /* 368*/ {u"QV-N613BMU", "CPtrN613App", "CPtrN613BMltCtl"},
    /* 369*/ {u"QV-N613BME", "CPtrN613App", "CPtrN613BMltCtl"},
    /* 370*/ {u"QV-N613BM_BM", "CPtrN613App", "CPtrN613BMltBMCtl"},
    /* 371*/ {u"QV-N613BPM_BM", "CPtrN613App", "CPtrN613BMltBMCtl"},
    /* 372*/ {u"QV-N613BM_BMU", "CPtrN613App", "CPtrN613BMltBMCtl"},
    /* 373*/ {u"QV-N613BM_BME", "CPtrN613App", "CPtrN613BMltBMCtl"},
    /* 374*/ {u"QV-N613D", "CPtrN613App", "CPtrN613DCtl"},
    /* 375*/ {u"QV-N613DP", "CPtrN613App", "CPtrN613DCtl"},
    /* 376*/ {u"QV-N613DU", "CPtrN613App", "CPtrN613DCtl"},
    /* 377*/ {u"QV-N613DE", "CPtrN613App", "CPtrN613DCtl"},
    /* 378*/ {u"QV-N613DM", "CPtrN613App", "CPtrN613DMltCtl"},
    /* 379*/ {u"QV-N613DPM", "CPtrN613App", "CPtrN613DMltCtl"},
    /* 380*/ {u"QV-N613DMU", "CPtrN613App", "CPtrN613DMltCtl"},
    /* 381*/ {u"QV-N613DME", "CPtrN613App", "CPtrN613DMltCtl"},
    /* 382*/ {u"QV-N613DM_BM", "CPtrN613App", "CPtrN613DMltBMCtl"},
    /* 383*/ {u"QV-N613DPM_BM", "CPtrN613App", "CPtrN613DMltBMCtl"},
    /* 384*/ {u"QV-N613DM_BMU", "CPtrN613App", "CPtrN613DMltBMCtl"},
    /* 385*/ {u"QV-N613DM_BME", "CPtrN613App", "CPtrN613DMltBMCtl"},
    /* 386*/ {u"QV-N576B", "CPtrN576App", "CPtrN576BAnkCtl"},
    /* 387*/ {u"QV-N576BP", "CPtrN576App", "CPtrN576BAnkCtl"},
    /* 388*/ {u"QV-N576BU", "CPtrN576App", "CPtrN576BAnkCtl"},
    /* 389*/ {u"QV-N576BE", "CPtrN576App", "CPtrN576BAnkCtl"},
    /* 390*/ {u"QV-N576BM", "CPtrN576App", "CPtrN576BMltCtl"},
    /* 391*/ {u"QV-N576BPM", "CPtrN576App", "CPtrN576BMltCtl"},
    /* 392*/ {u"QV-N576BMU", "CPtrN576App", "CPtrN576BMltCtl"},
    /* 393*/ {u"QV-N576BME", "CPtrN576App", "CPtrN576BMltCtl"},
    /* 394*/ {u"QV-N576BM_BM", "CPtrN576App", "CPtrN576BMltBMCtl"},
    /* 395*/ {u"QV-N576BPM_BM", "CPtrN576App", "CPtrN576BMltBMCtl"},
    /* 396*/ {u"QV-N576BM_BMU", "CPtrN576App", "CPtrN576BMltBMCtl"},
    /* 397*/ {u"QV-N576BM_BME", "CPtrN576App", "CPtrN576BMltBMCtl"},
    /* 398*/ {u"QV-N576D", "CPtrN576App", "CPtrN576DCtl"},
    /* 399*/ {u"QV-N576DP", "CPtrN576App", "CPtrN576DCtl"},
    /* 400*/ {u"QV-N576DU", "CPtrN576App", "CPtrN576DCtl"},
    /* 401*/ {u"QV-N576DE", "CPtrN576App", "CPtrN576DCtl"},
    /* 402*/ {u"QV-N576DM", "CPtrN576App", "CPtrN576DMltCtl"},
    /* 403*/ {u"QV-N576DPM", "CPtrN576App", "CPtrN576DMltCtl"},
    /* 404*/ {u"QV-N576DMU", "CPtrN576App", "CPtrN576DMltCtl"},
    /* 405*/ {u"QV-N576DME", "CPtrN576App", "CPtrN576DMltCtl"},
    /* 406*/ {u"QV-N576DM_BM", "CPtrN576App", "CPtrN576DMltBMCtl"},
    /* 407*/ {u"QV-N576DPM_BM", "CPtrN576App", "CPtrN576DMltBMCtl"},
    /* 408*/ {u"QV-N576DM_BMU", "CPtrN576App", "CPtrN576DMltBMCtl"},
    /* 409*/ {u"QV-N576DM_BME", "CPtrN576App", "CPtrN576DMltBMCtl"},
    /* 410*/ {u"KX-362U", "CPtrKX362App", "CPtrKX362AnkCtl"},
    /* 411*/ {u"KX-362", "CPtrKX362App", "CPtrKX362AnkCtl"},
    /* 412*/ {u"KX-362E", "CPtrKX362App", "CPtrKX362AnkCtl"},
    /* 413*/ {u"KX-362-42CU", "CPtrKX362App", "CPtrKX362Mode42CAnkCtl"},
    /* 414*/ {u"KX-362-42C", "CPtrKX362App", "CPtrKX362Mode42CAnkCtl"},
    /* 415*/ {u"KX-362-42CE", "CPtrKX362App", "CPtrKX362Mode42CAnkCtl"},
};

// Names the lists do not hold, and names where the cascade's order decides (the edge cases listed
// with the selection).
const NameRow kEdgeNames[] = {
    /*  0*/ {u"QV-C47IIIL", "CPtrC47App", "CPtrC47X_IIILAnkCtl"},   // step 12 before 16 and 17
    /*  1*/ {u"QV-C53IIILP", "CPtrC472App", "CPtrC53IIILAnkCtl"},   // step 14 before 18 and 19
    /*  2*/ {u"QV-C49IIIME", "CPtrC49App", "CPtrC49IIIMltCtl"},     // step 13 before 23
    /*  3*/ {u"QV-C47E", "CPtrC47App", "CPtrC47AnkCtl"},            // a listed name of the family
    /*  4*/ {u"QV-C47M", "CPtrC47App", "CPtrC47Ctl"},               // not listed: the default
    /*  5*/ {u"QV-G9555", "CPtrG9444App", "CPtrG9444Ctl"},          // not CPtrG9555Ctl
    /*  6*/ {u"QV-F25IIPEELERMU", "CPtrF25IIApp", "CPtrF25IICtl"},
    /*  7*/
    {u"QV-C46IV till 2", "CPtrC46App", "CPtrC462Ctl"},         // reaches the family, not listed: the default
    /*  8*/ {u"QV-C38 shop 12", "CPtrC38App", "CPtrC38Ctl"},   // text around the model
    /*  9*/ {u"qv-c47iiu", nullptr, nullptr},                  // the cascade minds the case
    /* 10*/ {u"qv-c47", nullptr, nullptr},
    /* 11*/ {u"QV-C46II", nullptr, nullptr},
    /* 12*/ {u"QV-C46IIR", nullptr, nullptr},
    /* 13*/ {u"QV-Y8111", nullptr, nullptr},
    /* 14*/ {u"QV-q64", nullptr, nullptr},
    /* 15*/ {u"", nullptr, nullptr},
    /* 16*/ {u"RC-80T", nullptr, nullptr},
};

// Ties a test string to the step that must catch it. Several rows may share a step (rows 3 and 4
// are both step 4) and several steps may share a factory (CPtrC47App stands at 12, 17 and 19), so
// both values are needed to pin a row down.
struct CascadeRow {
    // Used as the complete device name. It can still contain a shorter test string: "QV-C47IIIL"
    // also holds "QV-C47III" and "QV-C47", of steps 16 and 17, and the row expects step 12 because
    // the earlier step wins.
    const char16_t* test;
    // Position in the cascade counted from 1, while the array itself counts from 0. Inserting a
    // step shifts the number in all the rows after it.
    int step;
    // Expected factoryName of the step's family, compared by content. It is set in all the rows,
    // since there is no row here that expects a miss.
    const char* factory;
};

// The cascade table: each of its 43 test strings, alone as the device name.
const CascadeRow kCascadeStrings[] = {
    /*  0*/ {u"QV-Y3111", 1, "CPtrY3kApp"},
    /*  1*/ {u"QV-Y8111V", 2, "CPtrY8k5App"},
    /*  2*/ {u"QV-Y8111IV", 3, "CPtrY8k4App"},
    /*  3*/ {u"QV-Y8111III", 4, "CPtrY8kApp"},
    /*  4*/ {u"QV-Y8111II", 4, "CPtrY8kApp"},
    /*  5*/ {u"QV-G9444", 5, "CPtrG9444App"},
    /*  6*/ {u"QV-G9555", 5, "CPtrG9444App"},
    /*  7*/ {u"QV-V13LinerFree", 6, "CPtrV13LinerFreeApp"},
    /*  8*/ {u"QV-V13", 7, "CPtrV13App"},
    /*  9*/ {u"QV-q35", 8, "CPtrPocket1App"},
    /* 10*/ {u"QV-F47", 9, "CPtrF47App"},
    /* 11*/ {u"QV-F25IIPEELER", 10, "CPtrF25IIApp"},
    /* 12*/ {u"QV-F25II", 10, "CPtrF25IIApp"},
    /* 13*/ {u"QV-F17PEELER", 11, "CPtrF17App"},
    /* 14*/ {u"QV-F17", 11, "CPtrF17App"},
    /* 15*/ {u"QV-C47IIIL", 12, "CPtrC47App"},
    /* 16*/ {u"QV-C47X", 12, "CPtrC47App"},
    /* 17*/ {u"QV-C61III", 12, "CPtrC47App"},
    /* 18*/ {u"QV-C53X", 12, "CPtrC47App"},
    /* 19*/ {u"QV-C49III", 13, "CPtrC49App"},
    /* 20*/ {u"QV-C53IIIL", 14, "CPtrC472App"},
    /* 21*/ {u"QV-C362", 15, "CPtrC362App"},
    /* 22*/ {u"QV-C47III", 16, "CPtrC472App"},
    /* 23*/ {u"QV-C47II", 16, "CPtrC472App"},
    /* 24*/ {u"QV-C47", 17, "CPtrC47App"},
    /* 25*/ {u"QV-C53III", 18, "CPtrC472App"},
    /* 26*/ {u"QV-C53II", 18, "CPtrC472App"},
    /* 27*/ {u"QV-C53", 19, "CPtrC47App"},
    /* 28*/ {u"QV-C25", 20, "CPtrC25BaseApp"},
    /* 29*/ {u"QV-C38II", 21, "CPtrC382App"},
    /* 30*/ {u"QV-C38", 22, "CPtrC38App"},
    /* 31*/ {u"QV-C49II", 23, "CPtrC49App"},
    /* 32*/ {u"QV-C49", 23, "CPtrC49App"},
    /* 33*/ {u"QV-C46III", 24, "CPtrC46App"},
    /* 34*/ {u"QV-C46IV", 24, "CPtrC46App"},
    /* 35*/ {u"QV-C46V", 25, "CPtrC465App"},
    /* 36*/ {u"QV-C13KP", 26, "CPtrC13KPApp"},
    /* 37*/ {u"QV-C13II", 27, "CPtrC132App"},
    /* 38*/ {u"QV-C13", 28, "CPtrC13App"},
    /* 39*/ {u"QV-N613II", 29, "CPtrN613IIApp"},
    /* 40*/ {u"QV-N613", 30, "CPtrN613App"},
    /* 41*/ {u"QV-N576", 31, "CPtrN576App"},
    /* 42*/ {u"KX-362", 32, "CPtrKX362App"},
};

// Checks one row through SelectFamily and then ClassForDeviceName. The table name and the index go
// into the messages because both tables count from 0 and a bare index would not tell them apart. A
// fatal assertion in here leaves this function only, so the caller's loop goes on with the next
// row.
void checkName(const char* table, size_t i, const NameRow& row)
{
    // The result points at a cascade step, or is null when no test string occurs in the name. The
    // match minds the case, and text around the model does not prevent it: "QV-C38 shop 12" still
    // reaches the step of "QV-C38".
    const CascadeStep* step = SelectFamily(row.deviceName);
    if (!row.factory) {
        EXPECT_EQ(step, nullptr) << table << " row " << i << " " << utf8(row.deviceName);
        // Leaves before the checks meant for a match. Without this return a row that rightly finds
        // no step would run into the ASSERT_NE below and fail.
        return;
    }
    // Has to be fatal, as the next two checks read through step.
    ASSERT_NE(step, nullptr) << table << " row " << i << " " << utf8(row.deviceName);
    // Compares characters, not addresses: the literal in the table and the name held by the family
    // are separate objects, and equal literals need not share storage.
    EXPECT_STREQ(step->family->factoryName, row.factory)
        << table << " row " << i << " " << utf8(row.deviceName);
    // The second stage looks the full name up again within the family. "QV-G9555" shows why it
    // needs its own check: the cascade string takes it to CPtrG9444App, but the bare name is not
    // listed there, so the answer is the default CPtrG9444Ctl and not CPtrG9555Ctl.
    EXPECT_STREQ(ClassForDeviceName(*step->family, row.deviceName), row.className)
        << table << " row " << i << " " << utf8(row.deviceName);
}

// Runs 416 listed rows and 17 edge rows. The first four edge names are in the long table too; they
// are repeated to keep the order cases together, and checking them twice has no effect on the
// result. No registry or service object takes part, so a plain TEST will do.
TEST(Selection, EveryListedNameReachesItsClass)
{
    // Many of these names also test the order of steps. "QV-V13LinerFreeM_WAXY" holds both
    // "QV-V13LinerFree" (step 6) and "QV-V13" (step 7); with those two steps swapped it would land
    // in CPtrV13App and its row would fail on the factory.
    for (size_t i = 0; i < std::size(kListedNames); ++i) checkName("listed", i, kListedNames[i]);
    // Adds what the long table cannot show: names that match no step, and names that reach a
    // family but fall to its default class.
    for (size_t i = 0; i < std::size(kEdgeNames); ++i) checkName("edge", i, kEdgeNames[i]);
}

// Pins the shape of the cascade: the number of steps, the number of test strings, and the step at
// which a lookup stops for each string. An edit that adds, drops or moves a step has to be carried
// into kCascadeStrings.
TEST(Selection, CascadeStringsInOrder)
{
    // The step number below comes from subtracting pointers, which is defined only inside one
    // array. So the value returned here must be a view of the same steps that SelectFamily points
    // into; a container holding copies would make the subtraction meaningless.
    const auto cascade = ControlCascade();
    // Fatal, because with another number of steps the expected positions in the table would be off
    // and would produce a long run of failures with one cause.
    ASSERT_EQ(cascade.size(), 32u);
    size_t strings = 0;
    // A step can hold several strings, so the steps' own lists are summed: step 4 adds 2 and step
    // 12 adds 4. The total is 43 strings over 32 steps.
    for (const CascadeStep& step : cascade) strings += step.tests.size();
    // Catches a string added to the cascade without a row here, which the loop below could not
    // notice because it walks the rows alone. The check is not fatal, so the rows that exist are
    // still run and help to find the difference.
    EXPECT_EQ(strings, std::size(kCascadeStrings));
    for (size_t i = 0; i < std::size(kCascadeStrings); ++i) {
        const CascadeRow& row = kCascadeStrings[i];
        // The lookup reports the step and not which of its strings matched. "QV-F25IIPEELER" also
        // contains "QV-F25II", but both belong to step 10, so their order inside the step makes no
        // difference to this check.
        const CascadeStep* step = SelectFamily(row.test);
        // Fatal, and here it ends the whole test, since the loop stands in the test body itself.
        // The next lines use the pointer in a subtraction and a member access, and neither allows
        // null.
        ASSERT_NE(step, nullptr) << "row " << i;
        // The pointer difference is the index from 0, and adding 1 gives the step number of the
        // table. For "QV-C38" the step is element 21, which gives 22; had the lookup stopped at
        // step 21, the one for "QV-C38II", the result would be 21.
        EXPECT_EQ(step - cascade.data() + 1, row.step) << "row " << i << " " << utf8(row.test);
        // The position alone does not show that the step leads to the right family, so the factory
        // is compared as well.
        EXPECT_STREQ(step->family->factoryName, row.factory) << "row " << i;
    }
}

// A service object whose folder check can fail.
class FolderService : public CReDovCtl {
public:
    // Replaces the folder lookup that CreateControl depends on, so that a test can make it fail
    // without touching any real folder. While folderKnown is true the base class answers as usual.
    LONG QueryServiceFolder(std::u16string& folder) override
    {
        // On failure the folder argument is left as it came in and 1 is returned. CreateControl
        // turns this into OPOS_E_NOEXIST, as rows 1 and 2 of the Answers test expect.
        return folderKnown ? CReDovCtl::QueryServiceFolder(folder) : 1;
    }
    // Belongs to the object, so a service made by fresh() starts with a working folder check
    // again. A test that wants the failure must set it after fresh() and before CreateControl.
    bool folderKnown = true;
};

// Full path of the logical device's key below HKEY_LOCAL_MACHINE. Its tail, "POSPrinter\\Dev1", is
// the same text that fresh() puts in m_deviceKey; the two must change together, or the tests would
// write InvalidateUnicode to one key while the service reads another.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1";

// Gives a test a device key, a service object ready for CreateControl, and a test control in place
// of CPtrC472AnkCtl. That is the class listed for "QV-C47II", so this name is the one that
// succeeds in the tests below. The registry, the script and the class override live outside the
// service object, which is why replacing the object does not reset them.
class CreateControl : public plat::testing::MachineRootTest {
protected:
    // Sets up in layers: the base fixture, the registry and the script, the class override, and
    // last the service that uses them all.
    void SetUp() override
    {
        // The base fixture goes first and is torn down last, so its environment surrounds all the
        // work done here.
        MachineRootTest::SetUp();
        // Removes what an earlier test wrote. A leftover InvalidateUnicode of 1 would clear the
        // Unicode flag in a test that expects it to stay.
        plat::resetRegistry();
        // The log and the controlsMade counter are shared by the test controls, and the tests
        // compare them with absolute values, so they must start empty.
        script().reset();
        // An empty value name means the key's default value, and writing it also brings the key
        // into being. The key must exist: when it cannot be opened, CreateControl clears the
        // Unicode flag.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.140"),
                  ERROR_SUCCESS);
        // From here on CreateControl makes a test control for "QV-C47II", and the script counts it
        // and records its calls. The result is asserted because the call returns false for a class
        // name it does not know, and the tests would then run against the family's own class.
        ASSERT_TRUE(CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", &posprinter::testing::makeTestControl));
        // Supplies the first service. The two tests that loop over rows call fresh() again for
        // each row.
        fresh();
    }
    // A new service object for the logical device, Unicode flag set.
    void fresh()
    {
        // Drops the fixture's reference to the previous service, so that calling this repeatedly
        // leaves one service to release at the end. On the first call the pointer is still null
        // and there is nothing to drop.
        if (so) so->Release();
        so = new FolderService();
        // Relative to the service's registry root, unlike kKey. It is set by hand because the
        // tests call CreateControl directly, without opening the device first.
        so->m_deviceKey = u"POSPrinter\\Dev1";
        // Starts at 1 so that a later 0 can come only from CreateControl. With a start at 0 the
        // rows that expect the flag to be cleared would pass without anything having been done.
        so->m_unicodeFlag = 1;
    }
    // Undoes SetUp, with the base fixture last.
    void TearDown() override
    {
        // A null maker removes the override. It is kept by the class and not by the service
        // object, so it would outlive this test, and OverrideNamesOnlyKnownClasses would then
        // record the test maker as the family's own.
        CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", nullptr);
        // Releases the service made by the latest fresh(); the ones before it were released there.
        so->Release();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Holds one counted reference, taken in fresh() and given up either in the next fresh() or in
    // TearDown. Code that stores a copy of this pointer must not use it after another fresh().
    FolderService* so = nullptr;
};

// Walks the stages at which CreateControl can stop: the folder check, the cascade, and the maker
// of the class. Row 2 fixes the order of the first two: the name is empty and the folder unknown,
// and the answer is OPOS_E_NOEXIST and not the OPOS_E_NOSERVICE that row 3 gets for the empty name
// alone.
TEST_F(CreateControl, Answers)
{
    struct Row {
        const char16_t* deviceName;
        bool folderKnown;
        LONG rc;
        // Drives two checks: whether the service holds a control afterwards, and whether the
        // script counted one control or none.
        bool made;
        // The reason for the expected answer. It is used in the failure message and has no part in
        // the check.
        const char* source;
    } rows[] = {
        /* 0 */ {u"QV-C47II", true, OPOS_SUCCESS, true, "list of CPtrC472App, class overridden"},
        /* 1 */ {u"QV-C47II", false, OPOS_E_NOEXIST, false, "folder check before everything"},
        /* 2 */ {u"", false, OPOS_E_NOEXIST, false, "folder check before the cascade"},
        /* 3 */ {u"", true, OPOS_E_NOSERVICE, false, "empty name matches no step"},
        /* 4 */ {u"qv-c47", true, OPOS_E_NOSERVICE, false, "cascade is case-sensitive"},
        /* 5 */ {u"QV-Y3111 till 2", true, OPOS_E_NOSERVICE, false, "default class CPtrY3kCtl has no maker"},
        /* 6 */ {u"QV-Y3111", true, OPOS_E_NOSERVICE, false, "family not built: no object"},
        /* 7 */ {u"QV-C46II", true, OPOS_E_NOSERVICE, false, "a C462 name reaches no family"},
        /* 8 */ {u"QV-C46IIRM", true, OPOS_E_NOSERVICE, false, "nor does its multi-byte name"},
        /* 9 */ {u"QV-C46IIRM-274", true, OPOS_E_NOSERVICE, false, "nor the Japanese R274 one"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The counter is compared with 0 or 1 for this row alone, so the control made in row 0
        // must not still be counted in row 1.
        script().reset();
        // A new service is needed because a failed CreateControl keeps the control already in use.
        // With one service for the whole loop, the control from row 0 would still be there in row
        // 1, which expects none.
        fresh();
        // Must follow fresh(), which replaces the object and with it this setting.
        so->folderKnown = rows[i].folderKnown;
        // Starts at a value that is not expected back, so the check for 0 below proves that
        // CreateControl writes the extended code itself, on failure as well as on success.
        LONG ext = -1;
        // Not fatal, like the three checks after it, so a wrong answer in one row does not hide
        // the results of the others.
        EXPECT_EQ(so->CreateControl(rows[i].deviceName, &ext), rows[i].rc)
            << "row " << i << " " << rows[i].source;
        EXPECT_EQ(ext, 0) << "row " << i;
        EXPECT_EQ(so->control() != nullptr, rows[i].made) << "row " << i;
        // Goes further than the pointer check: a control that was made and then thrown away on a
        // failing path would leave control() null but would still be counted here.
        EXPECT_EQ(script().controlsMade, rows[i].made ? 1 : 0) << "row " << i;
    }
}

// Calls CreateControl twice on the same service, with no fresh() in between. The first call
// installs a control and the second fails; the failure must leave the installed one in place, so a
// new control may replace the old one only once it exists.
TEST_F(CreateControl, FailureKeepsTheControlInUse)
{
    LONG ext = 0;
    // Fatal, since without a first control the comparison at the end would be null against null
    // and would pass without proving anything.
    ASSERT_EQ(so->CreateControl(u"QV-C47II", &ext), OPOS_SUCCESS);
    // Kept for its address alone. It takes no reference and is not read through, so the service
    // remains in charge of the control's lifetime.
    CPtrBaseCtl* first = so->control();
    // This name passes the folder check and the cascade and fails at the last stage, where its
    // class has no maker. An implementation that let go of the old control before looking for a
    // maker would be caught here.
    EXPECT_EQ(so->CreateControl(u"QV-Y3111", &ext), OPOS_E_NOSERVICE);
    EXPECT_EQ(so->control(), first);
}

// Checks how the device key's InvalidateUnicode value changes the flag that fresh() sets to 1, and
// that the control is told the resulting mode. A missing value and a value of 0 count alike and
// leave the flag at 1; a value of 1 clears it, and so does a missing key.
TEST_F(CreateControl, InvalidateUnicodeClearsTheServiceFlag)
{
    struct Row {
        // Whether the device key exists when CreateControl runs. If false, the invalidate field is
        // not used.
        bool key;
        LONG invalidate;   // -1: no value
        // Expected twice: in the service's own flag and in the mode logged by the control.
        LONG flagAfter;
    } rows[] = {
        /* 0 */ {true, -1, 1},   // no value: the flag stays
        /* 1 */ {true, 0, 1},
        /* 2 */ {true, 1, 0},
        /* 3 */ {false, -1, 0},   // the device key cannot be opened
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Clears the value written for the row before. SetUp's registry work is lost with it, so a
        // row that needs the key writes it again.
        plat::resetRegistry();
        if (rows[i].key) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SOTALVO.POSPrinter.140"),
                      ERROR_SUCCESS);
            // A negative number stands for leaving the value out, which keeps row 0 (key present,
            // value absent) apart from row 1 (value present and 0).
            if (rows[i].invalidate >= 0) {
                // The cast from signed to unsigned keeps the number as it is, because the
                // condition above lets through nothing below zero. Without that condition -1 would
                // be stored as 4294967295.
                ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"InvalidateUnicode",
                                            static_cast<DWORD>(rows[i].invalidate)),
                          ERROR_SUCCESS);
            }
        } else {
            // Deletes the key outright, so row 3 does not rely on what the reset leaves behind.
            // The result is not checked, since the key may already be gone by now.
            plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        }
        // The log must hold this row's lines alone. Rows 0 and 1 both look for "SetUnicodeMode 1",
        // so a line left over from row 0 would let row 1 pass even if its control were told
        // nothing.
        script().reset();
        // Brings the flag back to 1 with a new service. Row 2 ends with 0 and row 3 expects 0, so
        // with the old service row 3 would pass even if the missing key had no effect.
        fresh();
        LONG ext = 0;
        // Success is expected in row 3 as well: a device key that cannot be opened costs the
        // Unicode flag but does not stop the control from being made. The assertion is fatal
        // because the checks below are about a control that exists.
        ASSERT_EQ(so->CreateControl(u"QV-C47II", &ext), OPOS_SUCCESS) << "row " << i;
        EXPECT_EQ(so->m_unicodeFlag, rows[i].flagAfter) << "row " << i;
        // The text to look for in the log, built from the flag expected after the call. Row 2
        // looks for "SetUnicodeMode 0".
        const std::string mode = "SetUnicodeMode " + std::to_string(rows[i].flagAfter);
        bool seen = false;
        // Searches inside the lines, so a log line may carry other text before or after the call.
        // One matching line is enough, and once it is found the remaining lines are no longer
        // searched.
        for (const auto& line : script().log) seen = seen || line.find(mode) != std::string::npos;
        // The flag check above covers the service alone. This one shows that the mode was passed
        // on with the value from the registry applied, and not with the 1 that the service started
        // from.
        EXPECT_TRUE(seen) << "row " << i;
    }
}

// Covers the table of makers on its own, without a service object. It works on the same
// process-wide override as the CreateControl fixture and has no TearDown, so it removes its
// override itself before it ends.
TEST(Selection, OverrideNamesOnlyKnownClasses)
{
    // A name that is not one of the known classes is refused with false, which is what makes the
    // asserted result in SetUp worth checking.
    EXPECT_FALSE(CReDovCtl::OverrideControlClass("CPtrRC80TCtl", &posprinter::testing::makeTestControl));
    // The refused call must not leave an entry behind: the lookup still finds no maker under that
    // name.
    EXPECT_EQ(MakerForClass("CPtrRC80TCtl"), nullptr);
    // The module builds the C472 family: the override stands in front of its maker, and removing it
    // brings the family's maker back.
    const ControlMaker built = MakerForClass("CPtrC472AnkCtl");
    // This maker, fetched while no override is in force, is the reference for the last check. It
    // must not be null, or "the maker came back" could not be told from "there is no maker".
    EXPECT_NE(built, nullptr);
    // A null maker is what makes CreateControl answer OPOS_E_NOSERVICE for "QV-Y3111 till 2",
    // although the cascade does find that name's family.
    EXPECT_EQ(MakerForClass("CPtrY3kCtl"), nullptr) << "a family the module does not build";
    EXPECT_NE(MakerForClass("CPtrC13Ctl"), nullptr);
    // This class has a maker although "QV-C46II" reaches no family. It is the default class of
    // CPtrC46App, given for an unlisted name such as "QV-C46IV till 2".
    EXPECT_NE(MakerForClass("CPtrC462Ctl"), nullptr);
    EXPECT_NE(MakerForClass("CPtrC47AnkCtl"), nullptr);
    EXPECT_NE(MakerForClass("CPtrKX362Mode42CAnkCtl"), nullptr);
    // Fatal, because the checks that follow say nothing about precedence unless the override was
    // accepted.
    ASSERT_TRUE(CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", &posprinter::testing::makeTestControl));
    // With both makers present the override is the one returned. CreateControl in the fixture
    // depends on this order to get its test control.
    EXPECT_EQ(MakerForClass("CPtrC472AnkCtl"), &posprinter::testing::makeTestControl);
    // Passing null takes the override away and also returns true, so removal is reported in the
    // same way as setting.
    ASSERT_TRUE(CReDovCtl::OverrideControlClass("CPtrC472AnkCtl", nullptr));
    // Compares with the saved maker and not just with null, which shows that the override only
    // covered the family's maker and did not overwrite it.
    EXPECT_EQ(MakerForClass("CPtrC472AnkCtl"), built);
}

}   // namespace
