// The inkjet slip family's property stores as the open leaves them on a device key: each model's
// values, the receipt's papers, the font size types, the QV-G9333's print width modes, the slip's
// two faces and the values only the service writes.
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "posprinterlegacy/tests/ModelStoreTesting.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pid = printerkit::pid;

namespace {

using namespace plat::opos;
using namespace posprinterlegacy;
namespace stid = printerkit::stid;

constexpr LONG kDevice = -1, kReceipt = 0, kSlip = 1;

enum class Model { G9222, G9333, G9666, G9888 };

std::unique_ptr<CPtrG9kProperty> make(Model m, printerkit::CSoProperty* common)
{
    switch (m) {
    case Model::G9222: return std::make_unique<CPtrG9kProperty>(common);
    case Model::G9333: return std::make_unique<CPtrG9333Property>(common);
    case Model::G9666: return std::make_unique<CPtrG9666Property>(common);
    case Model::G9888: return std::make_unique<CPtrG9888Property>(common);
    }
    return nullptr;
}

class G9kTables : public tests::ModelStoreTest<CPtrG9kProperty> {
protected:
    ::testing::AssertionResult open(Model m) { return Open(make(m, &common)); }
    // An application write and the result codes it left.
    std::pair<LONG, LONG> write(LONG id, LONG value, LONG station = kDevice)
    {
        common.SetPropertyNumber(PIDX_ResultCode, -1);
        common.SetPropertyNumber(PIDX_ResultCodeExtended, -1);
        store->SetPropertyNumber(id, value, station, 0);
        return {common.GetPropertyNumber(PIDX_ResultCode), common.GetPropertyNumber(PIDX_ResultCodeExtended)};
    }
    CPtrG9kStation* receipt() { return dynamic_cast<CPtrG9kStation*>(store->Station(kReceipt)); }
    // Font A's and font B's cells as "WxH WxH".
    std::string cells(const printerkit::CPtrStCommonProperty& s)
    {
        std::string out;
        for (size_t i = 0; i < 2; ++i) {
            printerkit::FontCell a{}, b{};
            s.Font(i)->GetMetrics(&a, &b);
            out += (i ? " " : "") + std::to_string(a[printerkit::kCellWidth]) + "x" +
                std::to_string(a[printerkit::kCellHeight]);
        }
        return out;
    }

};

// Each model's values: the QV-G9222's with the model's changes.
TEST_F(G9kTables, EachModelsValues)
{
    struct Row {
        Model model;
        LONG id, station, expected;
    };
    static const Row kRows[] = {
        /*  0 */ {Model::G9222, pid::ModelId, kDevice, 67},
        /*  1 */ {Model::G9333, pid::ModelId, kDevice, 67},
        /*  2 */ {Model::G9666, pid::ModelId, kDevice, 71},
        /*  3 */ {Model::G9888, pid::ModelId, kDevice, 71},
        /*  4 */ {Model::G9222, pid::StatusRequests, kDevice, 0x1111},
        /*  5 */ {Model::G9333, pid::StatusRequests, kDevice, 0x1131},
        /*  6 */ {Model::G9666, pid::StatusRequests, kDevice, 0x1111},
        /*  7 */ {Model::G9888, pid::StatusRequests, kDevice, 0x1131},
        /*  8 */ {Model::G9666, pid::OcrbFont, kDevice, 1},
        /*  9 */ {Model::G9333, pid::OcrbFont, kDevice, 0},
        /* 10 */ {Model::G9222, 8600, kDevice, 0},
        /* 11 */ {Model::G9333, 8600, kDevice, 1},
        /* 12 */ {Model::G9666, 8601, kDevice, 2},
        /* 13 */ {Model::G9888, 8601, kDevice, 1},
        /* 14 */ {Model::G9222, pid::NvGraphics, kDevice, 0x60000},
        /* 15 */ {Model::G9222, stid::LineWidth, kReceipt, 480},
        /* 16 */ {Model::G9222, stid::LineWidth, kSlip, 576},
        /* 17 */ {Model::G9666, stid::LineWidth, kSlip, 960},
        /* 18 */ {Model::G9333, stid::PageMax, kReceipt, 440},
        /* 19 */ {Model::G9333, stid::PageMax, kSlip, 368},
        /* 20 */ {Model::G9666, stid::PageMax, kSlip, 440},
        /* 21 */ {Model::G9888, stid::PageMax, kSlip, 216},
        /* 22 */ {Model::G9333, stid::CapColor, kSlip, 3},
        /* 23 */ {Model::G9222, stid::Cap2Color, kReceipt, 0},
        /* 24 */ {Model::G9888, stid::CapSlpBothSidesPrint, kSlip, 0},
        /* 25 */ {Model::G9222, stid::CapSlpBothSidesPrint, kSlip, 1},
        /* 26 */ {Model::G9222, stid::Head, kSlip, 4},
        /* 27 */ {Model::G9222, stid::Bitmap, kReceipt, 1084},
        /* 28 */ {Model::G9888, stid::Bitmap, kReceipt, 1340},
    };
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        ASSERT_TRUE(open(r.model)) << "row " << i;
        EXPECT_EQ(number(r.id, r.station), r.expected) << "row " << i;
    }
    for (Model m : {Model::G9222, Model::G9333, Model::G9666, Model::G9888}) {
        ASSERT_TRUE(open(m));
        EXPECT_GE(store->GetPropertyNumber(PIDX_ServiceObjectVersion, kDevice, 0), 1011001);
        EXPECT_EQ(text(1008006), m == Model::G9666 || m == Model::G9888 ? u"OCR-B" : u"");
        EXPECT_EQ(text(stid::RecLineCharsList, kReceipt), u"40,53");
    }
}

// Record 1 takes its width, list and page length; an empty record is refused; the present
// width's record changes nothing.
TEST_F(G9kTables, ReceiptPapers)
{
    ASSERT_TRUE(open(Model::G9222));
    EXPECT_EQ(store->SetStationNumber(stid::LineWidthMax, 1, kReceipt), OPOS_SUCCESS);
    for (LONG id : {stid::LineWidth, stid::PageAreaX}) EXPECT_EQ(number(id, kReceipt), 512) << id;
    EXPECT_EQ(text(stid::RecLineCharsList, kReceipt), u"42,56");
    for (LONG id : {stid::PageMax, stid::PageAreaY}) EXPECT_EQ(number(id, kReceipt), 832) << id;
    EXPECT_EQ(store->SetStationNumber(stid::LineWidthMax, 4, kReceipt), OPOS_E_ILLEGAL);
    EXPECT_EQ(number(stid::LineWidth, kReceipt), 512);
    // A page length set by hand stays: the same paper again recomputes nothing.
    store->SetPropertyNumber(stid::PageMax, 700, kReceipt, 1);
    EXPECT_EQ(store->SetStationNumber(stid::LineWidthMax, 1, kReceipt), OPOS_SUCCESS);
    EXPECT_EQ(number(stid::PageMax, kReceipt), 700);
}

TEST_F(G9kTables, FontSizeTypes)
{
    ASSERT_TRUE(open(Model::G9222));
    EXPECT_EQ(store->SetFontSizeType(kReceipt, 2), 0);
    EXPECT_EQ(cells(*store->Station(kReceipt)), "12x24 9x17");
    EXPECT_EQ(store->SetFontSizeType(kReceipt, 1), 1);
    EXPECT_EQ(text(stid::RecLineCharsList, kReceipt), u"43,60");
    EXPECT_EQ(cells(*store->Station(kReceipt)), "11x22 8x22");
    EXPECT_EQ(number(stid::LineChars, kReceipt), 43);
    // The other papers' lists follow the type.
    EXPECT_EQ(store->SetStationNumber(stid::LineWidthMax, 3, kReceipt), OPOS_SUCCESS);
    EXPECT_EQ(text(stid::RecLineCharsList, kReceipt), u"32,45");
    // Both faces of the slip.
    EXPECT_EQ(store->SetFontSizeType(kSlip, 1), 1);
    EXPECT_EQ(text(stid::RecLineCharsList, kSlip), u"52,72");
    store->SetPropertyNumber(stid::SlpPrintSide, 2, kSlip, 1);
    EXPECT_EQ(text(stid::RecLineCharsList, kSlip), u"50,69");
    EXPECT_EQ(store->SetFontSizeType(2, 1), 0);
}

// The slip's faces: side 2 the back object where the model has one.
TEST_F(G9kTables, SlipFaces)
{
    ASSERT_TRUE(open(Model::G9222));
    ASSERT_NE(store->SlipBack(), nullptr);
    store->SetPropertyNumber(stid::SlpPrintSide, 2, kSlip, 1);
    EXPECT_EQ(store->Station(kSlip), store->SlipBack());
    EXPECT_EQ(number(stid::LineWidth, kSlip), 552);
    EXPECT_EQ(number(stid::SlpPrintSide, kSlip), 2);
    // The face marks reach both faces.
    store->SetPropertyNumber(stid::SlipSideToFeed, 1, kSlip, 1);
    store->SetPropertyNumber(stid::SlpPrintSide, 1, kSlip, 1);
    EXPECT_EQ(store->Station(kSlip), store->SlipFront());
    EXPECT_EQ(number(stid::SlipSideToFeed, kSlip), 1);
    EXPECT_EQ(number(stid::LineWidth, kSlip), 576);

    ASSERT_TRUE(open(Model::G9888));
    EXPECT_EQ(store->SlipBack(), nullptr);
    store->SetPropertyNumber(stid::SlpPrintSide, 2, kSlip, 1);
    EXPECT_EQ(store->Station(kSlip), store->SlipFront());
    EXPECT_EQ(store->SetFontSizeType(kSlip, 1), 1);
    EXPECT_EQ(text(stid::RecLineCharsList, kSlip), u"87,120");
}

// The QV-G9333's print width: mode 1 the narrow page, 2 the wide one, for the paper in use; a
// paper chosen later keeps the mode.
TEST_F(G9kTables, G9333PrintWidthModes)
{
    ASSERT_TRUE(open(Model::G9333));
    EXPECT_EQ(store->SetStationNumber(stid::LineWidthMax, 1, kReceipt), OPOS_SUCCESS);
    store->SetPropertyNumber(8601, 1, kReceipt, 1);
    EXPECT_EQ(number(stid::PageMax, kReceipt), 416);
    store->SetPropertyNumber(8601, 2, kReceipt, 1);
    EXPECT_EQ(number(stid::PageMax, kReceipt), 832);
    EXPECT_EQ(number(8601), 2);
    EXPECT_EQ(store->SetStationNumber(stid::LineWidthMax, 2, kReceipt), OPOS_SUCCESS);
    EXPECT_EQ(number(stid::PageMax, kReceipt), 984);
    store->SetPropertyNumber(8601, 2, kSlip, 1);
    EXPECT_EQ(number(stid::PageMax, kSlip), 736);
}

// Values only the service writes: an application's write is refused with 106/0, its read of the
// OCR-B values gets 0.
TEST_F(G9kTables, ServiceOwnValues)
{
    ASSERT_TRUE(open(Model::G9888));
    EXPECT_EQ(write(8601, 2), std::make_pair(LONG(OPOS_E_ILLEGAL), LONG(0)));
    EXPECT_EQ(write(8600, 0), std::make_pair(LONG(OPOS_E_ILLEGAL), LONG(0)));
    EXPECT_EQ(number(8601), 1);
    store->SetPropertyNumber(g9kid::OcrbWanted, 1, kSlip, 1);
    EXPECT_EQ(number(g9kid::OcrbWanted, kSlip), 1);
    EXPECT_EQ(store->GetPropertyNumber(g9kid::OcrbWanted, kSlip, 0), 0);
    EXPECT_EQ(write(g9kid::OcrbActive, 1, kSlip).first, OPOS_E_ILLEGAL);
    EXPECT_EQ(number(g9kid::OcrbActive, kSlip), 0);
}

// A station that could not store its lists fails the store's set-up, without an exception.
class FailingBack final : public CPtrG9kStSlipRevProperty {
public:
    using CPtrG9kStSlipRevProperty::CPtrG9kStSlipRevProperty;
    LONG InitValues() override
    {
        m_valuesStored = false;
        return 0;
    }
};
class FailingStore final : public CPtrG9kProperty {
public:
    using CPtrG9kProperty::CPtrG9kProperty;

protected:
    std::unique_ptr<CPtrG9kStation> MakeSlipBack() override { return std::make_unique<FailingBack>(1); }
};

TEST_F(G9kTables, AStationWithoutItsListsFailsTheSetUp)
{
    FailingStore failing(&common);
    EXPECT_EQ(failing.InitProperties(u"POSPrinter\\M1"), 0);
    EXPECT_EQ(failing.ReadRegistrySettings(u"POSPrinter\\M1"), OPOS_E_ILLEGAL);
    ASSERT_TRUE(open(Model::G9222));
}

}   // namespace
