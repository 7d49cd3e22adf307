// The Y8k command builders on a property double (the family's bytes with their guards, the
// vertical position at the page end), the printer ID 33 read of the second generation's
// information part on a scripted port part, and the property stores over the real store: each
// generation's values, the version floor and the slip sides exchanged with SlpPrintSide.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8k2Info.h"
#include "posprinter/models/slip/common/CPtrY8kProperty.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace plat::opos;

using namespace printerkit::testing;
namespace {

enum class Gen { Y8k, Y8k2, Y8k3 };

std::unique_ptr<CPtrCommonRcmd> builder(Gen gen, CPtrBaseProperty** holder)
{
    switch (gen) {
    case Gen::Y8k: return std::make_unique<CPtrY8kRcmd>(holder);
    case Gen::Y8k2: return std::make_unique<CPtrY8k2Rcmd>(holder);
    case Gen::Y8k3: return std::make_unique<CPtrY8k3Rcmd>(holder);
    }
    return nullptr;
}

TEST(Y8kRcmdTest, TheFamilysBytesAndTheirGuards)
{
    // In the GS ( commands of this test the two bytes after the function letter give the length,
    // low byte first: 07 00 announces the seven bytes from 61 to 37. A changed payload needs its
    // length changed as well.
    const CStringEx gsParenB = bytes({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37});
    // Three GS ( E commands in a row: 01 'I' 'N' opens the setting mode, 03 08 with eight
    // characters sets switch 8, and 02 'O' 'U' 'T' closes the mode. A '2' leaves its bit as it is,
    // so the fifth character alone carries the paper type.
    const CStringEx paper1 = bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03,
                                    0x08, '2', '2', '2', '2', '1', '2', '2', '2', 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02,
                                    0x4F, 0x55, 0x54});
    CStringEx paper0 = paper1;
    // Index 19 is the '1' among the eight characters: 8 bytes of the first command, 7 bytes from
    // 1D to 08 of the second, then the four '2' at 15 to 18.
    paper0[19] = '0';
    const CStringEx extended = bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x07, 0x1D, 0x28, 0x42, 0x05, 0x00, 0x61,
                                      0x46, 0x37, 0x45, 0x38});
    // A -1 in p1 or p2 is passed on as the parameter, while -1 in paperTypeStation means that no
    // station gets the paper type bit. An empty expected string stands for a command the builder
    // refuses.
    struct Row {
        int line;
        std::vector<Gen> gens;
        LONG id, station, p1, p2;
        LONG flags, side, twoColour, paperTypeStation;
        CStringEx expected;
        const char* source;
    };
    const std::vector<Gen> all{Gen::Y8k, Gen::Y8k2, Gen::Y8k3}, later{Gen::Y8k2, Gen::Y8k3};
    // The refusals isolate one guard at a time. Id 10004 gives its bytes with flags 0x1101 and
    // nothing with 0x1001 or 0x0101, so it needs both 0x100 and 0x1000; id 4 is refused with
    // 0x0101, which lacks just 0x1000.
    const Row rows[] = {
        {__LINE__, all, 4, 0, -1, -1, 0x1101, 1, 0, -1, gsParenB, "GS ( B with slip and extended reports"},
        {__LINE__, all, 4, 0, -1, -1, 0x0101, 1, 0, -1, {}, "GS ( B without flag 0x1000"},
        {__LINE__, all, 50, 1, -1, -1, 0x1101, 2, 0, -1, {}, "no station selection on the reverse side"},
        {__LINE__, later, 39, 0, 0, -1, 0x1101, 1, 1, -1, bytes({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x31}), "colour 0"},
        {__LINE__, later, 39, 0, 1, -1, 0x1101, 1, 1, -1, bytes({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32}), "colour 1"},
        {__LINE__, later, 39, 0, 2, -1, 0x1101, 1, 1, -1, {}, "colour 2"},
        {__LINE__, later, 39, 0, 1, -1, 0x1101, 1, 0, -1, {}, "a one-colour station"},
        {__LINE__, later, 116, 0, -1, -1, 0x1101, 1, 0, 2, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), "switch 8 asked"},
        {__LINE__, later, 116, 0, -1, -1, 0x1101, 1, 0, -1, {}, "no station reads the paper type"},
        {__LINE__, later, 117, 0, 1, -1, 0x1101, 1, 0, 0, paper1, "paper type 1"},
        {__LINE__, later, 117, 0, 0, -1, 0x1101, 1, 0, 1, paper0, "paper type 0"},
        {__LINE__, later, 117, 0, 2, -1, 0x1101, 1, 0, 0, {}, "paper type 2"},
        {__LINE__, later, 10003, 2, -1, -1, 0x1101, 1, 0, -1, bytes({0x1D, 0x49, 0x21}), "printer ID 33"},
        {__LINE__, later, 10003, 3, -1, -1, 0x1101, 1, 0, -1, {}, "station 3"},
        {__LINE__, later, 10004, 0, -1, -1, 0x1101, 1, 0, -1, extended, "extended status enable"},
        {__LINE__, later, 10004, 0, -1, -1, 0x1001, 1, 0, -1, {}, "without flag 0x100"},
        {__LINE__, later, 10004, 0, -1, -1, 0x0101, 1, 0, -1, {}, "without flag 0x1000"},
    };
    for (const Row& row : rows) {
        for (Gen gen : row.gens) {
            SCOPED_TRACE(::testing::Message() << "row at line " << row.line << " (generation " << static_cast<int>(gen)
                                              << "): " << row.source);
            PropertyDouble property;
            CPtrBaseProperty* holder = &property;
            property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
            property.SetPropertyNumber(pid::CapSlpPresent, 1, 1, 1);
            property.SetPropertyNumber(pid::StatusRequests, row.flags, -1, 1);
            property.SetPropertyNumber(stid::SlpPrintSide, row.side, 1, 1);
            property.SetPropertyNumber(stid::CapJrn2Color, row.twoColour, row.station, 1);
            // One station with bit 0x200 is enough, whichever it is: the commands name station 0,
            // yet the rows place the bit on station 2, 0 or 1 and still expect bytes. With -1 no
            // station has it and id 116 yields nothing.
            if (row.paperTypeStation >= 0)
                property.SetPropertyNumber(stid::Paper, 0x200, row.paperTypeStation, 1);
            EXPECT_EQ(builder(gen, &holder)->GetCommand(row.id, row.station, row.p1, row.p2), row.expected);
        }
    }
    // The first generation leaves the later ids to the common table.
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    // Flags 0x1101 satisfy what the later generations ask for id 10004, so the empty result below
    // comes from the generation and not from a missing flag.
    property.SetPropertyNumber(pid::StatusRequests, 0x1101, -1, 1);
    EXPECT_TRUE(CPtrY8kRcmd(&holder).GetCommand(10004, 0).empty());
    // The face side selects its station as the common builder does.
    property.SetPropertyNumber(stid::SlpPrintSide, 1, 1, 1);
    CPtrCommonRcmd common(&holder);
    EXPECT_EQ(CPtrY8kRcmd(&holder).GetCommand(50, 1, 0, -1), common.GetCommand(50, 1, 0, -1));
}

TEST(Y8kRcmdTest, TheVerticalPositionTakesOneDotMoreUpToThePageEnd)
{
    // The position is the value times the axis ratio, plus oneMore, cut at the page limit, and
    // goes out low byte first. Direction 1 with 100 gives 100 * 2 + 1 = 201; direction 3 with 300
    // would give 601 but stops at 300 * 2 = 600, 0x0258, sent as 58 02. Direction 2 uses ratio 1,
    // so 100 gives 101, and direction 0 gives no command.
    struct Row {
        int line;
        LONG direction, value, oneMore;
        CStringEx expected;
    };
    // Vertical: 360 motion units over 180 dots, ratio 2, limit 300 dots; horizontal ratio 1.
    const Row rows[] = {
        {__LINE__, 1, 100, 0, bytes({0x1D, 0x24, 200, 0})},
        {__LINE__, 1, 100, 1, bytes({0x1D, 0x24, 201, 0})},
        {__LINE__, 3, 300, 1, bytes({0x1D, 0x24, 0x58, 0x02})},   // 600: the limit, not 601
        {__LINE__, 2, 100, 1, bytes({0x1D, 0x24, 101, 0})},
        {__LINE__, 4, 400, 1, bytes({0x1D, 0x24, 0x90, 0x01})},   // 400: the horizontal limit
        {__LINE__, 0, 100, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(8048, row.direction, 1, 1);
        property.SetPropertyNumber(stid::DpiX, 180, 1, 1);
        property.SetPropertyNumber(stid::BasePitchX, 180, 1, 1);
        property.SetPropertyNumber(stid::DpiY, 180, 1, 1);
        property.SetPropertyNumber(stid::BasePitchY, 360, 1, 1);
        property.SetPropertyNumber(stid::PageAreaX, 400, 1, 1);
        property.SetPropertyNumber(stid::PageAreaY, 300, 1, 1);
        property.SetPropertyNumber(stid::PageAreaIndex, row.oneMore, 1, 1);
        EXPECT_EQ(CPtrY8k2Rcmd(&holder).GetCommand(46, 1, row.value), row.expected);
    }
}

// A port part that answers each query from a script: the replies of the three buffers by kind.
class ScriptIO : public CPtrIO {
public:
    ScriptIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    // Kind 0 is logged but does not replace m_kind, so waits and replies that follow still belong
    // to the last real query. The information part ends its reading with such a call, which the
    // tests check as the pair 0, 1.
    void PrepareReply(LONG kind, LONG count) override
    {
        prepared.push_back({kind, count});
        if (kind != 0) m_kind = kind;
    }
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO&, LONG*) override
    {
        sent.push_back(data);
        return 0;
    }
    // No time passes here: the timeout argument is ignored. Kind 9, the printer ID 33 query, times
    // out when id33Answers is false, and the other kinds are answered at once.
    LONG WaitForReply(DWORD) override { return m_kind == 9 && !id33Answers ? static_cast<LONG>(WAIT_TIMEOUT) : 0; }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        a = m_kind == 2 ? bytes({'_', 'T', 0, '_', 'Q', 0, '_', 'S', 0, '_', 'X', 0, '_', '1', 0, '_', 'Y', 0}) : CStringEx{};
        b.clear();
        c = m_kind == 1 ? bytes({36, 0x42, 41}) : m_kind == 3 ? bytes({0x64}) : m_kind == 9 ? id33 : CStringEx{};
    }
    LONG IOCtl(DWORD, const char16_t*, DWORD, void*, DWORD, DWORD*) override { return 0; }

    CStringEx id33;
    bool id33Answers = true;
    std::vector<CStringEx> sent;
    std::vector<std::pair<LONG, LONG>> prepared;

private:
    LONG m_kind = 0;
};

class Y8k2InfoTest : public ::testing::Test {
protected:
    void SetUp() override { property.SetPropertyNumber(pid::InfoKind, 2, -1, 1); }
    LONG number(LONG type)
    {
        LONG value = -1;
        EXPECT_EQ(info.GetInfoNumber(type, &value), 0);
        return value;
    }
    // The order of these members matters: the builder and the information part take the addresses
    // of members declared before them, which are built earlier and destroyed later than they are.
    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = &property;
    CPtrY8k2Rcmd rcmd{&propertyPtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    ScriptIO io;
    CPtrY8k2Info info{&propertyPtr, &rcmdPtr, &io};
};

TEST_F(Y8k2InfoTest, PrinterId33GivesTheBackHeadAndBit5)
{
    struct Row {
        int line;
        CStringEx reply;
        LONG bit2, bit5;
    };
    // The byte at index 3 decides: 0x24 has bits 2 and 5 set, 0x04 has bit 2 alone. Five bytes are
    // enough and a sixth changes nothing. The short reply comes after a row that read bit 2 as 1
    // and uses the same information part, so its 0 also shows that the earlier value is cleared.
    const Row rows[] = {
        {__LINE__, bytes({'=', '!', 0, 0x24, 0}), 1, 1},
        {__LINE__, bytes({'=', '!', 0, 0x04, 0, 0}), 1, 0},
        {__LINE__, bytes({'=', '!', 0, 0x24}), 0, 0},   // four bytes: no error, nothing read
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        io.id33 = row.reply;
        io.sent.clear();
        LONG ext = -1;
        ASSERT_EQ(info.ReadPrinterInfo(&ext), 0);
        EXPECT_EQ(ext, 0);
        ASSERT_FALSE(io.sent.empty());
        // ESC = 1 goes in front of the query in the same string; 0x21 is 33, the ID asked for and
        // also the '!' that the reply repeats.
        EXPECT_EQ(io.sent.back(), bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x21})) << "the last exchange";
        EXPECT_EQ(io.prepared.back(), (std::pair<LONG, LONG>{0, 1}));
        EXPECT_EQ(number(6000), row.bit2);
        EXPECT_EQ(number(6001), row.bit5);
        EXPECT_EQ(number(6002), row.bit5);
        EXPECT_EQ(number(1), 36) << "the common numbers stay the common part's";
    }
}

TEST_F(Y8k2InfoTest, NoReplyIsAFailureAndNothingIsAskedAtLevel0)
{
    LONG value = -1;
    EXPECT_EQ(info.GetInfoNumber(6000, &value), plat::opos::OPOS_E_ILLEGAL) << "not read yet";
    // The other queries still answer, so the failure comes from ID 33 alone, and it makes the
    // whole ReadPrinterInfo fail with extended code 10007.
    io.id33Answers = false;
    LONG ext = -1;
    EXPECT_EQ(info.ReadPrinterInfo(&ext), plat::opos::OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10007);
    EXPECT_EQ(io.prepared.back(), (std::pair<LONG, LONG>{0, 1}));
    EXPECT_EQ(info.GetInfoNumber(6000, &value), plat::opos::OPOS_E_ILLEGAL) << "the information is not read";

    // id33Answers is still false, so a query sent here would time out; the result 0 and the empty
    // list show that level 0 returns before any sending.
    property.SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    io.sent.clear();
    EXPECT_EQ(info.ReadPrinterId33(&ext), 0);
    EXPECT_TRUE(io.sent.empty());
}

// ---- The property stores ----

class Y8kPropertyTest : public StoreTest {
public:
    // The old store goes first because it was given a raw pointer to m_base, which the next line
    // replaces. The returned reference points to the heap object that m_store owns, so moving the
    // unique_ptr keeps it valid, until the next openAs or a reset of m_store. The default version
    // lies under the floor the stores apply.
    template <class P> P& openAs(LONG unicode, LONG version = 1013000)
    {
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, version);
        auto store = std::make_unique<P>(m_base.get());
        P& p = *store;
        m_store = std::move(store);
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrY8kProperty&(Y8kPropertyTest&, LONG)>;
// Hides the store type so that one table can hold different stores. The return type is spelled out
// because the lambda would otherwise deduce a plain value and copy the store instead of referring
// to it.
template <class P> Opener opener()
{
    return [](Y8kPropertyTest& t, LONG unicode) -> CPtrY8kProperty& { return t.openAs<P>(unicode); };
}

TEST_F(Y8kPropertyTest, EachGenerationsStationsAndValues)
{
    const char16_t kList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
    const char16_t kMlt[] = u"254,255,437,850,852,858,860,863,865,866,932,998,999,1252";
    const char16_t kUni[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";
    // sides tells whether a reverse side exists. In the rows it goes with the character set: a
    // multilingual store has none and starts at 932, the others have one and start at 437, or at
    // 997 when the Unicode function is on.
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        const std::type_info *receipt, *slip;
        bool sides;
        LONG characterSet, capApplication, capMap, firmware, x1000B, x1000C, x1000D, x10009;
        const char16_t* list;
    };
    const Row rows[] = {
        {__LINE__, opener<CPtrY8kProperty>(), 0, &typeid(CPtrY8kStReceiptProperty), &typeid(CPtrY8kStSlipProperty),
         true, 437, 998, 0, 32, 0, 0, 0, 0x60000, kList},
        {__LINE__, opener<CPtrY8kMltProperty>(), 0, &typeid(CPtrY8kStReceiptMltProperty),
         &typeid(CPtrY8kStSlipMltProperty), false, 932, 11, 0, 32, 0, 0, 0, 0x40000, kMlt},
        {__LINE__, opener<CPtrY8k2Property>(), 0, &typeid(CPtrY8k2StReceiptProperty), &typeid(CPtrY8k2StSlipProperty),
         true, 437, 998, 0, 41, 0, 1, 0, 0x60000, kList},
        {__LINE__, opener<CPtrY8k2Property>(), 1, &typeid(CPtrY8k2StReceiptProperty), &typeid(CPtrY8k2StSlipProperty),
         true, 997, 997, 1, 41, 0, 1, 0, 0x60000, kUni},
        {__LINE__, opener<CPtrY8k2MltProperty>(), 0, &typeid(CPtrY8k2StReceiptMltProperty),
         &typeid(CPtrY8k2StSlipMltProperty), false, 932, 11, 0, 43, 0, 1, 1, 0x30000, kMlt},
        {__LINE__, opener<CPtrY8k3Property>(), 0, &typeid(CPtrY8k3StReceiptProperty), &typeid(CPtrY8k3StSlipProperty),
         true, 437, 998, 0, 41, 1, 1, 0, 0x60000, kList},
        {__LINE__, opener<CPtrY8k3MltProperty>(), 0, &typeid(CPtrY8k3StReceiptProperty),
         &typeid(CPtrY8k3StSlipMltProperty), false, 932, 11, 0, 41, 1, 1, 1, 0x60000, kMlt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8kProperty& p = row.open(*this, row.unicode);
        ASSERT_NE(p.Station(0), nullptr);
        ASSERT_NE(p.Station(1), nullptr);
        ASSERT_NE(p.Station(2), nullptr);
        const auto& receipt = *p.Station(0);
        const auto& slip = *p.Station(1);
        const auto& journal = *p.Station(2);
        EXPECT_EQ(typeid(receipt), *row.receipt);
        EXPECT_EQ(typeid(slip), *row.slip);
        EXPECT_EQ(typeid(journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.RearSlip() != nullptr, row.sides);
        if (p.RearSlip()) {
            const auto& rear = *p.RearSlip();
            EXPECT_EQ(typeid(rear), typeid(CPtrY8kStSlipRevProperty));
            EXPECT_TRUE(p.RearSlip()->Initialised()) << "the reverse side is initialised at once";
        }
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 36);
        EXPECT_EQ(p.GetPropertyNumber(pid::StatusRequests, -1, 1), 0x1101);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capApplication);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.firmware);
        EXPECT_EQ(p.GetPropertyNumber(pid::StationsReady, -1, 1), row.x1000B);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), row.x1000C);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFont, -1, 1), row.x1000D);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), row.x10009);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001)
            << "1013000 is raised to the floor";
        EXPECT_EQ(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0), CPtrY8kProperty::kDescription);
    }
}

TEST_F(Y8kPropertyTest, SlpPrintSideChoosesTheSlipObject)
{
    CPtrY8k2Property& p = openAs<CPtrY8k2Property>(0);
    CPtrStCommonProperty* front = p.FrontSlip();
    CPtrStCommonProperty* rear = p.RearSlip();
    ASSERT_NE(front, nullptr);
    ASSERT_NE(rear, nullptr);
    LONG rearChars = 0, frontChars = 0;
    rear->GetPropertyNumber(PIDXPtr_SlpLineChars, &rearChars, 1, 1);
    front->GetPropertyNumber(PIDXPtr_SlpLineChars, &frontChars, 1, 1);
    // A precondition for the checks below: with equal numbers, reading the value through the store
    // could not tell which side answered.
    ASSERT_NE(rearChars, frontChars) << "the sides differ in characters a line";

    // Setting the side swaps the object that stands as station 1: 2 brings in the reverse side and
    // 1 the face side, and later reads for station 1 go to it.
    p.SetPropertyNumber(stid::SlpPrintSide, 2, 1, 1);
    EXPECT_EQ(p.Station(1), rear);
    EXPECT_EQ(p.GetPropertyNumber(PIDXPtr_SlpLineChars, 1, 1), rearChars);
    p.SetPropertyNumber(stid::SlpPrintSide, 1, 1, 1);
    EXPECT_EQ(p.Station(1), front);
    EXPECT_EQ(p.GetPropertyNumber(PIDXPtr_SlpLineChars, 1, 1), frontChars);
    // The reverse side answers from here on, so the mark found in front below has reached the side
    // that is parked.
    p.SetPropertyNumber(stid::SlpPrintSide, 2, 1, 1);
    // The slip mark goes to both sides whichever answers.
    p.SetPropertyNumber(stid::SlipRemovalWait, 1, 1, 1);
    LONG mark = 0;
    front->GetPropertyNumber(stid::SlipRemovalWait, &mark, 1, 1);
    EXPECT_EQ(mark, 1);
    m_store.reset();   // the store frees whichever side answers last, and the parked one
}

TEST_F(Y8kPropertyTest, AMultilingualStoreKeepsItsOneSlip)
{
    CPtrY8k2MltProperty& p = openAs<CPtrY8k2MltProperty>(0);
    CPtrStCommonProperty* slip = p.Station(1);
    // There is no reverse side to change to, so side 2 leaves station 1 as it was.
    p.SetPropertyNumber(stid::SlpPrintSide, 2, 1, 1);
    EXPECT_EQ(p.Station(1), slip);
    // A version above the floor stays.
    m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1015002);
    EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015002);
}

}   // namespace
}   // namespace posprinter::testing
