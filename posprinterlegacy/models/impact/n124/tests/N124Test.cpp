// The N748 and N124 slip family: the creator's names, each model's store against its tables, the
// QV-N124's command builder and page-mode part, and the QV-N748's slip operations on the legacy
// base's fake printer with a printer state whose items a test gives.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/n124/CPtrN124Ctl.h"
#include "posprinterlegacy/models/impact/common/CPtrN124PageMode.h"
#include "posprinterlegacy/models/impact/n124/CPtrN124Property.h"
#include "posprinterlegacy/models/impact/n124/CPtrN124Rcmd.h"
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "posprinterlegacy/models/shared/tests/ModelStoreTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace stid = printerkit::stid;

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

using tests::Hex;
using tests::MadeStore;
using Base = tests::StoreBase;

TEST(N124Creator, TheTwelveNamesInAnyCase)
{
    tests::ExpectMadeClasses(CreateN124FamilyCtl, {
        /*  0 */ {"QV-N124", typeid(CPtrN124Ctl)},      {"qv-n124p", typeid(CPtrN124Ctl)},
        /*  2 */ {"QV-N124U", typeid(CPtrN124Ctl)},     {"Qv-N124e", typeid(CPtrN124Ctl)},
        /*  4 */ {"QV-N124M", typeid(CPtrN124MltCtl)},  {"qv-n124pm", typeid(CPtrN124MltCtl)},
        /*  6 */ {"QV-N124MU", typeid(CPtrN124MltCtl)}, {"qv-n124me", typeid(CPtrN124MltCtl)},
        /*  8 */ {"QV-N748", typeid(CPtrN748Ctl)},      {"qv-n748p", typeid(CPtrN748Ctl)},
        /* 10 */ {"QV-N748U", typeid(CPtrN748Ctl)},     {"QV-N748E", typeid(CPtrN748Ctl)},
        // Any other name: the plain QV-N124's control.
        /* 12 */ {"QV-N748 counter 2", typeid(CPtrN124Ctl)},     {"QV-N124 counter 3", typeid(CPtrN124Ctl)},
        /* 14 */ {"", typeid(CPtrN124Ctl)},
    });
}

// ---- the stores

enum Column { kN124, kN124Mlt, kN748 };

std::unique_ptr<CPtrCommonProperty> makeStore(Column c, Base* base)
{
    if (c == kN124Mlt) return MadeStore<CPtrN124MltProperty>(base);
    if (c == kN748) return MadeStore<CPtrN748Property>(base);
    return MadeStore<CPtrN124Property>(base);
}

struct ValueRow {
    LONG id;
    LONG station;   // -1 the printer-wide value
    LONG value[3];  // QV-N124, its multi-language names, QV-N748
};

// The tables' values, model by model; the stations' dual cells and magnifications by the fonts'
// current-cell ids.
const ValueRow kValueRows[] = {
    /*  0 */ {8002, -1, {437, 932, 437}},            // CharacterSet
    /*  1 */ {8548, -1, {998, 11, 998}},             // CapCharacterSet (the service's own)
    /*  2 */ {pid::InfoKind, -1, {1, 1, 1}},
    /*  3 */ {pid::ModelId, -1, {10, 10, 34}},   // model id
    /*  4 */ {pid::MultiByteCommands, -1, {1, 2, 1}},
    /*  5 */ {pid::MemorySwitch, -1, {0, 0, 0}},
    /*  6 */ {pid::FirmwareVersion, -1, {15, 3, 4}},   // supported firmware level
    /*  7 */ {8501, -1, {0, 0, 0}},                  // CapConcurrentJrnRec
    /*  8 */ {8, -1, {1011001, 1011001, 1011001}},   // ServiceObjectVersion at least
    /*  9 */ {8527, 0, {1, 1, 1}},                   // CapRecPresent
    /* 10 */ {8513, 2, {0, 0, 0}},                   // no journal
    /* 11 */ {8540, 1, {1, 1, 0}},                   // CapSlpFullslip
    /* 12 */ {8540, 0, {0, 0, 0}},
    /* 13 */ {8522, 0, {0, 0, 1}},                   // CapRecEmptySensor
    /* 14 */ {8539, 1, {1, 1, 0}},                   // CapSlpEmptySensor
    /* 15 */ {8524, 0, {1, 1, 0}},                   // CapRecLeft90
    /* 16 */ {8545, 1, {1, 1, 0}},                   // CapSlpRight90
    /* 17 */ {8561, 1, {1, 1, 0}},                   // CapSlpPageMode
    /* 18 */ {8046, 0, {5, 5, 0}},                   // PageModeDescriptor
    /* 19 */ {stid::DpiX, 1, {80, 80, 80}},
    /* 20 */ {stid::DpiY, 0, {72, 72, 72}},
    /* 21 */ {stid::ReverseFeedMax, 1, {0, 0, 48}},
    /* 22 */ {stid::PageMax, 0, {704, 704, 0}},
    /* 23 */ {stid::Bitmap, 0, {9, 9, 1}},
    /* 24 */ {stid::Bitmap, 1, {1, 1, 1}},
    /* 25 */ {stid::BmpDownloadXY, 1, {32768, 32768, 0}},
    /* 26 */ {stid::DownloadMemorySize, 0, {512, 512, 0}},
    /* 27 */ {stid::HeadToCutter, 0, {103, 103, 95}},
    /* 28 */ {stid::Paper, 1, {32, 32, 64}},
    /* 29 */ {stid::ValidationPrintLen, 1, {0, 0, 108}},
    /* 30 */ {stid::BaseLine, 0, {9, 9, 0}},
    /* 31 */ {8030, 1, {200, 200, 200}},             // SlpLineWidth
    /* 32 */ {8029, 1, {12, 12, 12}},                // SlpLineSpacing
    /* 33 */ {stid::FontDualCellWidth, 0, {18, 18, 0}},   // the double-byte cell's width
    /* 34 */ {stid::FontHeightMax, 1, {2, 2, 2}},   // HeightMax
};

class N124Stores : public ::testing::TestWithParam<Column> {};

TEST_P(N124Stores, TheModelsValues)
{
    Base base;
    auto store = makeStore(GetParam(), &base);
    for (size_t i = 0; i < std::size(kValueRows); ++i) {
        const ValueRow& r = kValueRows[i];
        EXPECT_EQ(store->GetPropertyNumber(r.id, r.station, 1), r.value[GetParam()]) << "row " << i;
    }
    EXPECT_EQ(store->GetPropertyString(1008001, -1, 1),
              GetParam() == kN124Mlt ? u"437,850,860,863,865,932,998" : u"437,850,858,860,863,865,998");
    EXPECT_EQ(store->GetPropertyString(1008003, 0, 1), u"33,40");                        // RecLineCharsList
    EXPECT_EQ(store->GetPropertyString(1008010, 1, 1), GetParam() == kN748 ? u"0,180" : u"0,R90,L90,180");
    EXPECT_EQ(store->GetPropertyString(stid::LengthStepList, 1, 1).substr(0, 9), u"28,56,84,");
    EXPECT_EQ(store->GetPropertyString(1000004, -1, 1).rfind(u"TALVO POS Printer OPOS Service Object", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Models, N124Stores, ::testing::Values(kN124, kN124Mlt, kN748));

// The QV-N124's stations keep the page-mode vertical position at 0.
TEST(N124Stores, PageModeVerticalPositionStaysAtTheTop)
{
    Base base;
    auto store = makeStore(kN124, &base);
    for (LONG station : {0, 1}) {
        SCOPED_TRACE(station);
        store->SetPropertyNumber(8049, station == 0 ? PTR_S_RECEIPT : PTR_S_SLIP, -1, 1);   // PageModeStation
        store->SetPropertyNumber(8050, 120, station, 0);
        EXPECT_EQ(base.GetPropertyNumber(PIDX_ResultCode), OPOS_SUCCESS);
        EXPECT_EQ(store->GetPropertyNumber(8050, station, 1), 0);
        store->SetPropertyNumber(8050, -1, station, 0);
        EXPECT_EQ(base.GetPropertyNumber(PIDX_ResultCode), OPOS_E_ILLEGAL);
        EXPECT_EQ(base.GetPropertyNumber(PIDX_ResultCodeExtended), 10005);
    }
}

// ---- the QV-N124's command builder and page-mode part

struct Printer {
    Printer(Column c, const char16_t* deviceName)
    {
        store = makeStore(c, &base);
        store->SetPropertyString(PIDX_DeviceName, deviceName, -1, 1);
        holder = store.get();
        rcmd = std::make_unique<CPtrN124Rcmd>(&holder);
    }
    Base base;
    std::unique_ptr<CPtrCommonProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
    std::unique_ptr<CPtrN124Rcmd> rcmd;
};

TEST(N124Rcmd, TheFamilysCommands)
{
    struct Row {
        Column model;
        const char16_t* deviceName;
        LONG id, station, p[5];
        const char* bytes;
    };
    const Row rows[] = {
        // Feed by an amount: steps of 254; unit 0 across (160 / 80), 1 along (144 / 72).
        /*  0 */ {kN124, u"QV-N124", 31, 0, {600, 2, -1, -1, -1}, "1B 4A FE 1B 4A FE 1B 4A 5C"},
        /*  1 */ {kN124, u"QV-N124", 31, 0, {300, 0, -1, -1, -1}, "1B 4A FE 1B 4A FE 1B 4A 5C"},
        /*  2 */ {kN124Mlt, u"qv-n124pm", 31, 1, {300, 0, -1, -1, -1}, "1B 4A FE 1B 4A FE 1B 4A FE 1B 4A FE 1B 4A B8"},
        /*  3 */ {kN124Mlt, u"QV-N124M", 31, 0, {100, 1, -1, -1, -1}, "1B 4A C8"},
        /*  4 */ {kN124, u"QV-N124", 31, 0, {100, 1, -1, -1, -1}, "1B 4A C8"},
        /*  5 */ {kN124Mlt, u"QV-N124", 31, 0, {10, 0, -1, -1, -1}, "1B 4A 14"},   // the name, not the store, doubles
        /*  6 */ {kN124, u"QV-N124", 31, 0, {-1, 0, -1, -1, -1}, ""},
        // Print mode: the flags and double size; FS ! beside it at code-page kind 2.
        /*  7 */ {kN124, u"QV-N124", 38, 0, {1, 0, 1, 2, 2}, "1B 21 B1"},
        /*  8 */ {kN124Mlt, u"QV-N124M", 38, 0, {1, 0, 1, 2, 2}, "1B 21 B1 1C 21 8C"},
        /*  9 */ {kN124, u"QV-N124", 38, 1, {0, 1, 0, 1, 1}, "1B 21 08"},
        /* 10 */ {kN124, u"QV-N124", 38, 0, {0, 0, 0, 3, 1}, ""},   // height beyond HeightMax 2
        /* 11 */ {kN124, u"QV-N124", 38, 0, {0, 0, 0, 1, 0}, ""},
        // The page-mode vertical position builds nothing.
        /* 12 */ {kN124, u"QV-N124", 47, 0, {40, -1, -1, -1, -1}, ""},
        /* 13 */ {kN124, u"QV-N124", 31, 3, {10, 2, -1, -1, -1}, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Printer p(r.model, r.deviceName);
        EXPECT_EQ(Hex(p.rcmd->GetCommand(r.id, r.station, r.p[0], r.p[1], r.p[2], r.p[3], r.p[4])), r.bytes)
            << "row " << i;
    }
    // Another command is the common builder's.
    Printer p(kN124, u"QV-N124");
    CPtrCommonRcmd common(&p.holder);
    EXPECT_EQ(p.rcmd->GetCommand(70, 1, 0), common.GetCommand(70, 1, 0));
}

TEST(N124PageMode, TheStoredPrintAreaPlacesThePage)
{
    Printer p(kN124, u"QV-N124");
    printerkit::CPtrCommonRcmd* rcmd = p.rcmd.get();
    printerkit::CPtrText* text = nullptr;
    CPtrN124PageMode page(1, &p.holder, &rcmd, &text);
    struct Row {
        LONG x, y, width, height;
        bool placed;
    };
    const Row rows[] = {{0, 0, 200, 300, true}, {16, 32, 100, 50, true}, {16, 32, 0, 50, false}, {0, 0, 200, 0, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const LONG ids[] = {stid::PrintAreaX, stid::PrintAreaY, stid::PrintAreaWidth,
                            stid::PrintAreaHeight}, values[] = {r.x, r.y, r.width, r.height};
        for (int k = 0; k < 4; ++k) p.store->SetPropertyNumber(ids[k], values[k], 1, 1);
        const CStringEx expected = r.placed ? p.rcmd->GetCommand(45, 1, r.x, r.y, r.width, r.height) : CStringEx();
        EXPECT_EQ(Hex(page.BuildPositionCommand()), Hex(expected)) << "row " << i;
        if (r.placed) {
            EXPECT_FALSE(expected.empty()) << "row " << i;
        }
    }
}

// ---- the QV-N748's slip on the fake printer

using N748Slip = tests::FamilyControlTest;

// A slip whose insertion was not completed and that is not fully in place: refused at once.
TEST_F(N748Slip, ARemovalOfASlipNotInPlaceAsksNothing)
{
    Make<CPtrN748Ctl, CPtrN748State>();
    fake->clearWrites();
    LONG ext = 0;
    EXPECT_EQ(ctl->BeginRemoval(1000, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10010);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(ctl->BeginRemoval(-2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300001);
    property.SetNumber(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(ctl->BeginRemoval(1000, &ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
}

// The insertion sends ESC q (behind the station's settings) before it waits for the slip.
TEST_F(N748Slip, TheInsertionReleasesTheFormFirst)
{
    auto* c = Make<CPtrN748Ctl, CPtrN748State>();
    c->state->Set(16, 1);   // the top sensor clear
    c->state->Set(17, 1);   // the slip at the entrance
    fake->clearWrites();
    LONG ext = 0, rc = 0;
    OnTheClock([&] { rc = ctl->BeginInsertion(1000, &ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    const std::string first = sent();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first.substr(first.size() - 2), std::string("\x1B\x71", 2));
}

}   // namespace
