// The QV-N184 family: the creator's names, both stores against the tables, the command builder's
// own commands, the device check's firmware rule and language, the stamp option of the SA names,
// and the preparation's device check (the common one), on the legacy base's fake printer.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184DevicePreparationParts.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184Ctl.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184Property.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184Rcmd.h"
#include "posprinterlegacy/tests/FamilyControlTesting.h"
#include "posprinterlegacy/models/shared/tests/ModelStoreTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace pid = printerkit::pid;

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

namespace stid = printerkit::stid;

using tests::Hex;
using tests::MadeStore;
using Base = tests::StoreBase;

TEST(N184Creator, TheFiveNamesInAnyCase)
{
    tests::ExpectMadeClasses(CreateN184Ctl, {
        /* 0 */ {"QV-N184", typeid(CPtrN184Ctl)},     {"qv-n184p", typeid(CPtrN184Ctl)},
        /* 2 */ {"QV-N184U", typeid(CPtrN184Ctl)},    {"QV-N184M", typeid(CPtrN184SACtl)},
        /* 4 */ {"qv-N184pm", typeid(CPtrN184SACtl)}, {"QV-N184M counter 2", typeid(CPtrN184Ctl)},
        /* 6 */ {"QV-N184 counter 2", typeid(CPtrN184Ctl)},    {"", typeid(CPtrN184Ctl)},
    });
}

// ---- the stores

enum Column { kN184, kN184SA };

std::unique_ptr<CPtrCommonProperty> makeStore(Column c, Base* base)
{
    return c == kN184 ? MadeStore<CPtrN184Property>(base) : MadeStore<CPtrN184SAProperty>(base);
}

struct ValueRow {
    LONG id;
    LONG station;
    LONG value;   // both models'
};
const ValueRow kValueRows[] = {
    /*  0 */ {8002, -1, 437},     {8548, -1, 998},   {8501, -1, 1},    // CharacterSet, CapCharacterSet, CapConcurrentJrnRec
    /*  3 */ {pid::ModelId, -1, 9}, {pid::MultiByteCommands, -1, 1},
    /*  5 */ {pid::FirmwareVersion, -1, 8}, {pid::MemorySwitch, -1, 0},
    /*  7 */ {8, -1, 1011001},                                          // ServiceObjectVersion at least
    /*  8 */ {8020, 0, 180},      {8030, 1, 400},    {8011, 2, 180},   // line widths
    /* 11 */ {8517, 0, 1},        {8534, 1, 1},      {8517, 2, 0},     // bitmap capability
    /* 14 */ {8540, 1, 1},        {8540, 0, 0},      {8526, 0, 1},     {8526, 1, 0},   // full slip, papercut
    /* 18 */ {8529, 0, 1},        {8546, 1, 1},      {8529, 2, 0},     // half turn
    /* 21 */ {8513, 2, 1},        {8530, 0, 0},                         // CapJrnPresent, CapRecStamp
    /* 23 */ {stid::DpiX, 2, 75}, {stid::DpiY, 1, 72}, {stid::LineWidthMax, 1, 400},
    /* 26 */ {stid::Bitmap, 0, 9}, {stid::Bitmap, 1, 1}, {stid::Bitmap, 2, 0},
    /* 29 */ {stid::BmpDownloadXY, 1, 9920}, {stid::DownloadMemorySize, 0, 9920},
    /* 31 */ {stid::DownloadMemorySize, 1, 0},
    /* 32 */ {stid::Cutter, 0, 97}, {stid::HeadToCutter, 0, 123}, {stid::StampToCutter, 0, 143},
    /* 35 */ {stid::Paper, 1, 32},
    /* 36 */ {stid::DBmpQualityDpiX, 2, 0}, {stid::FunctionFlags, 2, 2},
    /* 38 */ {stid::FontCellWidth, 0, 12}, {stid::FontDualCellWidth, 1, 18},   // font 0 cells
    /* 40 */ {stid::FontCharType, 2, 2}, {stid::FontHeightMax, 0, 2},
};

class N184Stores : public ::testing::TestWithParam<Column> {};

TEST_P(N184Stores, TheModelsValues)
{
    Base base;
    auto store = makeStore(GetParam(), &base);
    for (size_t i = 0; i < std::size(kValueRows); ++i) {
        const ValueRow& r = kValueRows[i];
        EXPECT_EQ(store->GetPropertyNumber(r.id, r.station, 1), r.value) << "row " << i;
    }
    EXPECT_EQ(store->GetPropertyString(1008001, -1, 1),
              GetParam() == kN184SA ? u"120,121,123,126,437,998" : u"255,437,850,858,860,863,865,998");
    EXPECT_EQ(store->GetPropertyString(pid::InternationalList, -1, 1),
              GetParam() == kN184SA ? u"0" : u"0,1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(store->GetPropertyString(1008004, 1, 1), u"66,88");   // SlpLineCharsList
    EXPECT_EQ(store->GetPropertyString(1008002, 2, 1), u"30,40");   // JrnLineCharsList
    EXPECT_EQ(store->GetPropertyString(1008009, 2, 1), u"");        // no journal bitmap rotation
}

INSTANTIATE_TEST_SUITE_P(Models, N184Stores, ::testing::Values(kN184, kN184SA));

TEST(N184Rcmd, TheFamilysCommands)
{
    struct Row {
        LONG codePageKind, intlOverride;   // 0x10006, 0x20000
        LONG id, station, p[5];
        const char* bytes;
    };
    const Row rows[] = {
        // Code tables: 123 is the family's; the code system bytes unless 0x10006 is 1.
        /*  0 */ {1, -1, 103, 0, {123, -1, -1, -1, -1}, "1B 74 17 1B 52 00"},
        /*  1 */ {2, -1, 103, 0, {123, -1, -1, -1, -1}, "1B 74 17 1B 52 00 1C 43 00 1C 2E"},
        /*  2 */ {2, -1, 103, 0, {932, -1, -1, -1, -1}, "1B 74 01 1B 52 08 1C 43 01"},
        /*  3 */ {1, 3, 103, 0, {123, -1, -1, -1, -1}, "1B 74 17 1B 52 03"},
        /*  4 */ {1, -1, 103, 0, {120, -1, -1, -1, -1}, "1B 74 14 1B 52 00"},
        /*  5 */ {1, -1, 103, 0, {124, -1, -1, -1, -1}, ""},
        // The downloaded image: bit 0x08 of Bitmap (the receipt's 9), m 0 on roll paper.
        /*  6 */ {1, -1, 55, 0, {1, -1, -1, -1, -1}, "1D 2F 00"},
        /*  7 */ {1, -1, 55, 0, {0, -1, -1, -1, -1}, "1D 2F 00"},
        /*  8 */ {1, -1, 55, 1, {1, -1, -1, -1, -1}, ""},
        /*  9 */ {1, -1, 55, 2, {1, -1, -1, -1, -1}, ""},
        // The print mode is the N124 family's.
        /* 10 */ {1, -1, 38, 0, {1, 1, 0, 2, 1}, "1B 21 19"},
        /* 11 */ {2, -1, 38, 2, {0, 0, 1, 1, 2}, "1B 21 A0 1C 21 84"},
        /* 12 */ {1, -1, 38, 0, {0, 0, 0, 3, 1}, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Base base;
        auto store = makeStore(kN184, &base);
        store->SetPropertyNumber(pid::MultiByteCommands, r.codePageKind, -1, 1);
        store->SetPropertyNumber(pid::InternationalSet, r.intlOverride, -1, 1);
        printerkit::CPtrBaseProperty* holder = store.get();
        CPtrN184Rcmd rcmd(&holder);
        EXPECT_EQ(Hex(rcmd.GetCommand(r.id, r.station, r.p[0], r.p[1], r.p[2], r.p[3], r.p[4])), r.bytes) << "row " << i;
    }
}

// ---- the controls on the fake printer

const std::string kNumbers("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9), kNumber8("\x1D\x49\x04", 3);

// A control that counts its firmware warnings, with a printer state that has its first status.
template <class Ctl> class Counted final : public Ctl {
public:
    Counted(CCommonProperty* property, COposEvent* events) : Ctl(nullptr, property, events, "L1", 0) {}
    ~Counted() override { this->ExitClass(); }
    CPtrCommonState* CreateState() override
    {
        return new tests::ScriptedState<CPtrCommonState>(&this->m_propertyHolder, nullptr, &this->m_stateOwner);
    }
    LONG WarnFirmwareNewer() override { return ++newer, 0; }
    LONG WarnFirmwareOlder() override { return ++older, 0; }
    std::unique_ptr<CPtrDevicePreparationParts> PreparationParts()
    {
        std::unique_ptr<CPtrDevicePreparationParts> p(this->CreatePreparationParts());
        p->SetParts(this->m_state, this->m_statistics, this->m_ptrProperty.get(), this->m_options.get(),
                    this->m_rcmd.get(), this->m_info.get(), nullptr, this->m_io.get(), this->m_async.get());
        p->SetDeviceKey(this->m_deviceKey);
        return p;
    }
    printerkit::CPtrStatistics* Statistics() const { return this->m_statistics; }
    int newer = 0, older = 0;
};

class N184Control : public tests::FamilyControlTest {
public:
    template <class Ctl> Counted<Ctl>* Make()
    {
        ctl.reset();
        iocore::fake::FakePrinter::resetAll();
        auto* c = new Counted<Ctl>(&property, &events);
        ctl.reset(c);
        LONG ext = 0;
        EXPECT_EQ(ctl->InitClass(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(ctl->Claim(1000, &ext), OPOS_SUCCESS) << ext;
        fake = iocore::fake::FakePrinter::get(u"COM1");
        return c;
    }
    // The printer's numbers 1 (model), 2 to 6 (bits 0 to 3 and 6 of the second byte: number 5 the
    // kind by bit 3) and 7 (firmware level), number 8 0; the model asks no texts.
    void Identity(BYTE model, BYTE kind, BYTE level)
    {
        fake->script(kNumbers, std::string{char(model), char(kind), char(level)}, true);
        fake->script(kNumber8, std::string(1, '\0'), true);
    }
};

// A printer of another kind is compared with the fixed level 9, whatever 0x1000A says.
TEST_F(N184Control, TheFirmwareRuleByKind)
{
    struct Row {
        BYTE kind, level;
        int newer, older;
    };
    const Row rows[] = {
        /* 0 */ {0, 8, 0, 0}, {0, 9, 1, 0}, {0, 7, 0, 1},   // compared with 0x1000A 8
        /* 3 */ {0x08, 9, 0, 0}, {0x08, 10, 1, 0}, {0x08, 8, 0, 1},   // compared with 9
        /* 6 */ {0x02, 9, 1, 0},                                        // another bit: number 3, not 5
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto* c = Make<CPtrN184Ctl>();
        Identity(9, rows[i].kind, rows[i].level);
        LONG model = -5, ext = -1, rc = -1;
        OnTheClock([&] { rc = c->VerifyDevice(&model, &ext); });
        EXPECT_EQ(rc, OPOS_SUCCESS) << "row " << i << " ext " << ext;
        EXPECT_EQ(c->newer, rows[i].newer) << "row " << i;
        EXPECT_EQ(c->older, rows[i].older) << "row " << i;
    }
    // Another model: 106/10003.
    auto* c = Make<CPtrN184Ctl>();
    Identity(10, 0, 8);
    LONG model = -5, ext = 0, rc = 0;
    OnTheClock([&] { rc = c->VerifyDevice(&model, &ext); });
    EXPECT_EQ(rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10003);
}

// The preparation's device check is the common one: it compares the level with 0x1000A alone.
TEST_F(N184Control, ThePreparationsCheckIsTheCommonOne)
{
    auto* c = Make<CPtrN184Ctl>();
    Identity(9, 2, 8);
    auto parts = c->PreparationParts();
    LONG model = -5, ext = -1, rc = -1;
    OnTheClock([&] { rc = parts->VerifyDevice(&model, &ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    const CPtrDevicePreparationParts& made = *parts;
    EXPECT_EQ(typeid(made), typeid(CPtrN184DevicePreparationParts));
}

// Option1 1 gives the receipt its stamp; any other value none.
TEST_F(N184Control, TheStampUnitByOption1)
{
    for (LONG option : {-1, 0, 1}) {
        SCOPED_TRACE(option);
        if (option >= 0) {
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"Option1", static_cast<DWORD>(option)), ERROR_SUCCESS);
        }
        auto* c = Make<CPtrN184SACtl>();
        EXPECT_EQ(ctl->PtrProperty()->GetPropertyNumber(8530, 0, 1), option == 1 ? 1 : 0);
        ASSERT_NE(c->Statistics(), nullptr);
        // StampFiredCount (0x20016) marked unsupported without the unit.
        LONG attribute = 0;
        c->Statistics()->GetAttribute(0x20016, &attribute);
        EXPECT_EQ(attribute == 0x111, option != 1) << attribute;
    }
}

}   // namespace
