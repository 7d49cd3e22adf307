// The property store's routing, checks and result codes, its initial values, and the State event.
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace printerkit;
using namespace printerkit::testing;
using namespace plat::opos;

namespace {

constexpr LONG kUntouched = 12345;   // ResultCode and ResultCodeExtended before a write that records nothing

using Before = void (*)(CPtrCommonProperty&);

struct WriteRow {
    Before before;
    LONG id, value, index, internal;
    LONG rc, rce;   // kUntouched: nothing recorded
    LONG readId, readIndex, readInternal, readBack;
    const char* why;
};

void pageModeReceipt(CPtrCommonProperty& p)
{
    p.SetPropertyNumber(8560, 1, 0, 1);
    p.SetPropertyNumber(8049, 2, -1, 1);
}
void rotationLists(CPtrCommonProperty& p) { p.SetPropertyString(1008007, u"0,R90,180", 0, 1); }
void cartridgeSensor(CPtrCommonProperty& p) { p.SetPropertyNumber(8550, 1, 2, 1); }
void mapCapable(CPtrCommonProperty& p) { p.SetPropertyNumber(8558, 1, -1, 1); }
void chosenSet(CPtrCommonProperty& p) { p.SetPropertyNumber(pid::InternationalSet, 5, -1, 1); }
void receiptPageMode(CPtrCommonProperty& p) { p.SetPropertyNumber(8560, 1, 0, 1); }
void receiptWithoutPageMode(CPtrCommonProperty& p) { p.SetPropertyNumber(8560, 0, 0, 1); }
void enabled(CPtrCommonProperty& p) { p.SetPropertyNumber(3, 1, -1, 1); }
void powerReporting(CPtrCommonProperty& p) { p.SetPropertyNumber(501, 1, -1, 1); }

const WriteRow kWrites[] = {
    /* 0 */ {nullptr, 3, 5, -1, 0, 0, 0, 3, -1, 1, 1, "application enable stores 1"},
    /* 1 */ {enabled, 3, 0, -1, 0, 0, 0, 14, -1, 1, 2000, "disable sets PowerState off"},
    /* 2 */ {nullptr, 3, 5, -1, 1, 0, 0, 3, -1, 1, 5, "internal enable as given"},
    /* 3 */ {nullptr, 9, 3, -1, 0, OPOS_E_ILLEGAL, 0, 9, -1, 1, 0, "State is read-only"},
    /* 4 */ {nullptr, 9, 3, -1, 1, kUntouched, kUntouched, 9, -1, 1, 3, "State internal"},
    /* 5 */
    {nullptr, 11, 3, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 11, -1, 1, 0, "BinaryConversion range"},
    /* 6 */ {nullptr, 11, 2, -1, 0, 0, 0, 11, -1, 1, 2, "BinaryConversion decimal"},
    /* 7 */
    {nullptr, 13, 1, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 13, -1, 1, 0,
     "PowerNotify without power reporting"},
    /* 8 */ {powerReporting, 13, 1, -1, 0, 0, 0, 13, -1, 1, 1, "PowerNotify"},
    /* 9 */ {nullptr, 13, 2, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 13, -1, 1, 0, "PowerNotify range"},
    /*10 */ {enabled, 13, 0, -1, 0, OPOS_E_ILLEGAL, 0, 13, -1, 1, 0, "PowerNotify while enabled"},
    /*11 */ {nullptr, 1, 1, -1, 0, OPOS_E_ILLEGAL, 0, 1, -1, 1, 0, "Claimed is read-only"},
    /*12 */ {nullptr, 8001, 7, -1, 0, 0, 0, 8001, -1, 0, 1, "AsyncMode as 0 or 1"},
    /*13 */ {nullptr, 8013, 5, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8013, -1, 0, 1, "MapMode range"},
    /*14 */ {nullptr, 8013, 5, -1, 1, kUntouched, kUntouched, 8013, -1, 0, 5, "MapMode internal"},
    /*15 */
    {nullptr, 8002, 932, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8002, -1, 0, 437,
     "932 not in the list"},
    /*16 */ {chosenSet, 8002, 858, -1, 0, 0, 0, pid::InternationalSet, -1, 1, -1,
             "858 taken, chosen set cleared"},
    /*17 */ {nullptr, 8002, 932, -1, 1, kUntouched, kUntouched, 8002, -1, 0, 437, "internal: ignored"},
    /*18 */
    {nullptr, 8002, 0, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8002, -1, 0, 437,
     "the list's terminator is no entry"},
    /*19 */
    {nullptr, 8037, 1, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 8037, -1, 0, 0,
     "CartridgeNotify without a sensor"},
    /*20 */ {cartridgeSensor, 8037, 1, -1, 0, 0, 0, 8037, -1, 0, 1, "the journal's sensor counts"},
    /*21 */
    {nullptr, 8037, 2, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8037, -1, 0, 0, "CartridgeNotify range"},
    /*22 */
    {nullptr, 8045, 1, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 8045, -1, 0, 0,
     "MapCharacterSet without capability"},
    /*23 */ {mapCapable, 8045, 1, -1, 0, 0, 0, 8045, -1, 0, 1, "MapCharacterSet"},
    /*24 */ {nullptr, 8049, 1, -1, 1, kUntouched, kUntouched, 8049, -1, 0, 0, "internal 1 ignored"},
    /*25 */ {nullptr, 8049, 4, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION, 8049, -1, 0, 0, "no slip"},
    /*26 */
    {receiptWithoutPageMode, 8049, 2, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 8049, -1, 0, 0,
     "receipt without page mode"},
    /*27 */ {receiptPageMode, 8049, 2, -1, 0, 0, 0, 8049, -1, 0, 2, "receipt page mode"},
    /*28 */
    {nullptr, 8048, 2, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 8048, -1, 0, 0, "no page-mode station"},
    /*29 */
    {pageModeReceipt, 8048, 5, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8048, -1, 0, 1,
     "the station's own check"},
    /*30 */ {pageModeReceipt, 8048, 3, -1, 0, 0, 0, 8048, -1, 0, 3, "through the page-mode station"},
    /*31 */ {nullptr, 8003, 1, -1, 1, OPOS_E_ILLEGAL, 0, 8003, -1, 1, 0, "CoverOpen refused even internally"},
    /*32 */ {nullptr, 8502, 1, -1, 0, OPOS_E_ILLEGAL, 0, 8502, -1, 0, 0, "capability is read-only"},
    /*33 */ {nullptr, 8502, 1, -1, 1, kUntouched, kUntouched, 8502, -1, 0, 1, "capability internal"},
    /*34 */ {nullptr, 8548, 11, -1, 1, kUntouched, kUntouched, 8548, -1, 1, 11, "device CapCharacterSet"},
    /*35 */ {nullptr, 8548, 11, -1, 1, kUntouched, kUntouched, 8548, -1, 0, 10, "reported one stays"},
    /*36 */ {nullptr, pid::ThaiAllowed, 7, -1, 0, kUntouched, kUntouched, pid::ThaiAllowed, 0, 0, 1,
             "flag, any index"},
    /*37 */ {nullptr, pid::ReapplyCharacterSet, 1, -1, 1, OPOS_E_ILLEGAL, 0,
             pid::ReapplyCharacterSet, -1, 1, 0, "from the registry only"},
    /*38 */ {nullptr, pid::ModelId, 55, -1, 1, kUntouched, kUntouched, pid::ModelId, -1, 1, 55,
             "device value"},
    /*39 */
    {nullptr, pid::ModelId, 55, -1, 1, kUntouched, kUntouched, pid::ModelId, -1, 0, 0,
     "hidden from the application"},
    /*40 */
    {nullptr, pid::ModelId, 55, -1, 0, OPOS_E_ILLEGAL, 0, pid::ModelId, -1, 1, 37,
     "application cannot write it"},
    /*41 */ {nullptr, 8016, 42, 0, 0, 0, 0, 8016, 0, 0, 48, "station value: the first list entry not below"},
    /*42 */ {nullptr, 8016, 42, 0, 0, 0, 0, 8016, -1, 0, 0, "not at the device level"},
    /*43 */ {rotationLists, 8036, 257, -1, 0, 0, 0, 8036, -1, 0, 257, "R90 in the receipt list"},
    /*44 */
    {rotationLists, 8036, 258, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 8036, -1, 0, 1, "no left turn"},
    /*45 */
    {rotationLists, 8036, 2, -1, 0, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, 8036, -1, 0, 1, "not a rotation"},
    /*46 */ {rotationLists, 8036, 258, -1, 1, kUntouched, kUntouched, 8036, -1, 0, 1, "internal: ignored"},
    /*47 */ {nullptr, pid::SingleByteMultilingual, 1, -1, 0, kUntouched, kUntouched,
             pid::SingleByteMultilingual, -1, 0, 1, "multilingual switch"},
};

TEST_F(StoreTest, WritesCheckAndRecord)
{
    for (size_t i = 0; i < std::size(kWrites); ++i) {
        const WriteRow& r = kWrites[i];
        CPtrCommonProperty& p = open();
        if (r.before) r.before(p);
        m_base->SetPropertyNumber(6, kUntouched);
        m_base->SetPropertyNumber(7, kUntouched);
        p.SetPropertyNumber(r.id, r.value, r.index, r.internal);
        EXPECT_EQ(rc(), r.rc) << "row " << i << ": " << r.why;
        EXPECT_EQ(rce(), r.rce) << "row " << i << ": " << r.why;
        EXPECT_EQ(p.GetPropertyNumber(r.readId, r.readIndex, r.readInternal), r.readBack)
            << "row " << i << ": " << r.why;
    }
}

TEST_F(StoreTest, InitialValues)
{
    struct Row {
        LONG id, index, internal, want;
    };
    const Row rows[] = {
        /* 0 */ {8002, -1, 0, 437},
        /* 1 */ {8013, -1, 0, 1},
        /* 2 */ {8036, -1, 0, 1},
        /* 3 */ {8501, -1, 0, 1},
        /* 4 */ {8504, -1, 0, 1},
        /* 5 */ {8548, -1, 0, 10},
        /* 6 */ {pid::ModelId, -1, 1, 37},
        /* 7 */ {pid::NvGraphics, -1, 1, 384000},
        /* 8 */ {pid::InternationalSet, -1, 1, -1},
        /* 9 */ {pid::SlipPaperType, -1, 1, 0},    // the registry's missing slip paper type replaces the 2
        /*10 */ {pid::FineBitmap, -1, 1, -1},   // no HighQualityImagePrint
        /*11 */ {8527, 0, 0, 1},        // the receipt's model value
        /*12 */ {1, -2, 0, 0},
    };
    CPtrCommonProperty& p = open();
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(p.GetPropertyNumber(rows[i].id, rows[i].index, rows[i].internal), rows[i].want)
            << "row " << i;
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,850,858,860,863,865,998");
    EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 0),
              u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,96");
    EXPECT_EQ(p.IsInternationalSetAvailable(96), 1);
    EXPECT_EQ(p.IsInternationalSetAvailable(16), 0);
    EXPECT_EQ(p.IsInternationalSetAvailable(0), 1);
    LONG e = 0;
    EXPECT_EQ(p.RejectUnsupported(0, &e), OPOS_E_ILLEGAL);
    EXPECT_EQ(e, OPOS_EX_NOT_SUPPORTED);
}

// Values written before the stations exist are kept by stations made on demand; the registry
// reading then puts the model's stations in their place.
TEST_F(StoreTest, StationValuesBeforeInitialisation)
{
    ReceiptStore p(m_base.get());
    EXPECT_EQ(p.GetPropertyNumber(8527, 0, 1), 0);
    p.SetPropertyNumber(stid::Paper, 0x200, 1, 1);
    EXPECT_EQ(p.GetPropertyNumber(stid::Paper, 1, 1), 0x200);
    p.ReadRegistrySettings(kDevice);
    EXPECT_EQ(p.GetPropertyNumber(stid::Paper, 1, 1), 0);
    EXPECT_EQ(p.GetPropertyNumber(8527, 0, 1), 1);
}

TEST_F(StoreTest, StateEventFollowsState)
{
    CPtrCommonProperty& p = open();
    ASSERT_NE(p.StateEvent(), nullptr);
    const struct {
        LONG state;
        bool signalled;
    } steps[] = {{3, true}, {2, false}, {4, true}, {1, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        p.SetPropertyNumber(9, steps[i].state, -1, 1);
        EXPECT_EQ(WaitForSingleObject(p.StateEvent(), 0) == WAIT_OBJECT_0, steps[i].signalled)
            << "step " << i;
    }
}

// Another program opens the event by its name and sees the State of this one.
TEST_F(StoreTest, StateEventAcrossProcesses)
{
    CPtrCommonProperty& p = open();
    auto childSees = [] {
        const pid_t pid = fork();
        if (pid == 0) {
            HANDLE h = OpenEventW(0x00100000 /* SYNCHRONIZE */, FALSE, u"RECEIPT1:State");
            const int code = !h ? 2 : WaitForSingleObject(h, 0) == WAIT_OBJECT_0 ? 1 : 0;
            _exit(code);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    p.SetPropertyNumber(9, 4, -1, 1);
    EXPECT_EQ(childSees(), 1);
    p.SetPropertyNumber(9, 2, -1, 1);
    EXPECT_EQ(childSees(), 0);
}

TEST_F(StoreTest, HasBarcodeStationAndLineAdjust)
{
    CPtrCommonProperty& p = open();
    EXPECT_EQ(p.HasBarcodeStation(), 1);
    p.SetPropertyNumber(8516, 0, 0, 1);
    EXPECT_EQ(p.HasBarcodeStation(), 0);
    p.SetPropertyNumber(8516, 1, 0, 1);
    EXPECT_EQ(p.HasBarcodeStation(), 1);
    // The common table is zeros; a font number beyond its two rows reads as no adjustment.
    p.SetPropertyNumber(stid::FontIndex, 5, 0, 1);
    EXPECT_EQ(p.GetPropertyNumber(stid::ThaiBase, -1, 1), 0);
}

}   // namespace
