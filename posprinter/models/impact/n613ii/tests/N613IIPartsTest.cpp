// The N613II property classes over the real store (the receipt station of each class, the values
// that differ from the N613's, the single-byte switch that rebuilds every time, the common code page
// replacement), the command builder's id set and the information part without the firmware read.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/n613ii/CPtrN613IIParts.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace posprinter;
using namespace printerkit::testing;

namespace {

using namespace plat::opos;

// Counts calls of ParseNumberListAlloc on a store class P and passes them on unchanged, so the
// store behaves as P does. The inherited constructors let openAs build it from the base property
// alone.
template <class P> class Counting : public P {
public:
    using P::P;
    LONG ParseNumberListAlloc(const std::u16string& text, std::vector<LONG>& array) override
    {
        ++parses;
        return P::ParseNumberListAlloc(text, array);
    }
    int parses = 0;
};

class N613IIPropertyTest : public StoreTest {
public:
    // Opens a store of class P over a fresh base double. The old store goes first because it was
    // built on a raw pointer into m_base, which is replaced next. The version is in the base
    // before the store exists, and the mode is set before the registry settings are read. The
    // returned reference lasts until the next openAs call.
    template <class P> P& openAs(LONG unicode, LONG version = 1000000)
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

using Opener = std::function<CPtrCommonProperty&(N613IIPropertyTest&, LONG)>;
// Turns a class into a runtime value, so one table can hold rows of different store classes; the
// version stays at openAs's default of 1000000.
template <class P> Opener opener()
{
    return [](N613IIPropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode); };
}

TEST_F(N613IIPropertyTest, EachClassOverItsN613Values)
{
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        // The pointers stay valid because typeid objects live as long as the program. The
        // comparison is of the exact dynamic type, so a class derived from the expected station
        // would fail.
        const std::type_info* receipt;
        LONG characterSet;
        const char16_t* fonts;
    };
    const char16_t* none = u"";
    const char16_t* fonts = u"CHINA GB18030,TAIWAN BIG-5,SOUTH ASIA";
    // The plain Mlt classes share the receipt station of the single-byte ones, while the MltBM
    // classes have their own. The mode picks the character set of the B class, 437 for 0 and 997
    // for 1; the Mlt rows expect 932 and the MltBM rows 936 under either mode.
    const Row rows[] = {
        {__LINE__, opener<CPtrN613IIBProperty>(), 0, &typeid(CPtrN613IIBStReceiptProperty), 437, none},
        {__LINE__, opener<CPtrN613IIBProperty>(), 1, &typeid(CPtrN613IIBStReceiptProperty), 997, none},
        {__LINE__, opener<CPtrN613IIAProperty>(), 0, &typeid(CPtrN613IIAStReceiptProperty), 437, none},
        {__LINE__, opener<CPtrN613IIDProperty>(), 0, &typeid(CPtrN613IIDStReceiptProperty), 437, none},
        {__LINE__, opener<CPtrN613IIBMltProperty>(), 0, &typeid(CPtrN613IIBStReceiptProperty), 932, fonts},
        {__LINE__, opener<CPtrN613IIAMltProperty>(), 1, &typeid(CPtrN613IIAStReceiptProperty), 932, fonts},
        {__LINE__, opener<CPtrN613IIDMltProperty>(), 0, &typeid(CPtrN613IIDStReceiptProperty), 932, fonts},
        {__LINE__, opener<CPtrN613IIBMltBMProperty>(), 0, &typeid(CPtrN613IIBMltBMStReceiptProperty), 936, fonts},
        {__LINE__, opener<CPtrN613IIAMltBMProperty>(), 0, &typeid(CPtrN613IIAMltBMStReceiptProperty), 936, fonts},
        {__LINE__, opener<CPtrN613IIDMltBMProperty>(), 1, &typeid(CPtrN613IIDMltBMStReceiptProperty), 936, fonts},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = p.Station(0);
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), *row.receipt);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1), row.fonts);
        EXPECT_EQ(p.GetPropertyNumber(pid::InfoKind, -1, 1), 2);
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 13);
        EXPECT_EQ(p.GetPropertyNumber(pid::StatusRequests, -1, 1), 257);
        EXPECT_EQ(p.GetPropertyNumber(pid::ClearBufferOnError, -1, 1), 1);
        // The character set tells the two groups apart: the single-byte rows, 437 or 997, expect
        // 40, the rows with 932 or 936 expect 1.
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1),
                  row.characterSet == 437 || row.characterSet == 997 ? 40 : 1);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1),
                  u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
        // The base was given 1000000, so the store has raised it to its own 1014001.
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001);
        EXPECT_EQ(p.GetPropertyString(1000004, -1, 0),
                  u"TALVO POS Printer OPOS Service Object, Copyright TALVO Corporation 2023");
    }
    // A base version above the store's own is kept: 1015000 is not lowered to 1014001.
    CPtrCommonProperty& later = openAs<CPtrN613IIBProperty>(0, 1015000);
    EXPECT_EQ(later.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015000);
}

TEST_F(N613IIPropertyTest, SingleByteModeRebuildsEveryTimeAndTheCommonReplacementRuns)
{
    auto& b = openAs<Counting<CPtrN613IIBProperty>>(0);
    // Cleared after the open, so just the two writes below count. The second one writes the same
    // value again and must still parse, hence 2 and not 1.
    b.parses = 0;
    b.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    b.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    EXPECT_EQ(b.parses, 2);
    EXPECT_EQ(b.GetPropertyString(pid::CharacterSetList, -1, 1), u"120,121,126,130,131,437");
    // In single-byte mode the common replacement takes any code page.
    b.ReplaceMultiByteCodePage(997);
    EXPECT_EQ(b.GetPropertyNumber(pid::CharacterSet, -1, 1), 997);
}

TEST(N613IIRcmdTest, TheFamilysIdSet)
{
    PropertyDouble property;
    // The builders take the address of this pointer, so it has to outlive them. All three read the
    // same property, which leaves the builder class as the one source of difference.
    CPtrBaseProperty* holder = &property;
    property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
    property.SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
    property.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
    CPtrN613IIRcmd ii(&holder);
    CPtrN613Rcmd n613(&holder);
    CPtrCommonRcmd common(&holder);
    EXPECT_TRUE(ii.GetCommand(120, 0, 1).empty()) << "no memory switch 8 write";
    EXPECT_FALSE(n613.GetCommand(120, 0, 1).empty());
    for (LONG id : {81, 82}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ii.GetCommand(id, 0, 1), common.GetCommand(id, 0, 1)) << "the common builder's";
        EXPECT_NE(ii.GetCommand(id, 0, 1), n613.GetCommand(id, 0, 1));
    }
    // The length bytes 05 00, low byte first, count the five bytes after them: 00 02 and then the
    // three arguments 80 23 34. With 1 in place of 0x80 the builder gives an empty command.
    EXPECT_EQ(ii.GetCommand(123, 0, 0x80, 0x23, 0x34), bytes({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34}));
    EXPECT_TRUE(ii.GetCommand(123, 0, 1, 0x23, 0x34).empty());
    for (LONG id : {37, 79, 80, 86, 119, 121, 122, 124})
        EXPECT_EQ(ii.GetCommand(id, 0, 1, 0x23, 0x34, 1, 1), n613.GetCommand(id, 0, 1, 0x23, 0x34, 1, 1)) << id;
}

// A port part that answers every send from a script.
class ScriptedIO : public CPtrIO {
public:
    ScriptedIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void PrepareReply(LONG, LONG) override {}
    // Logs the send and takes the next scripted reply, one per send in order. An empty script
    // yields a pair with false, which WaitForReply reports as a timeout; the send itself returns 0
    // either way.
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO&, LONG*) override
    {
        sends.push_back(data);
        current = replies.empty() ? std::make_pair(false, CStringEx()) : replies.front();
        if (!replies.empty()) replies.pop_front();
        return 0;
    }
    LONG WaitForReply(DWORD) override { return current.first ? 0 : static_cast<LONG>(WAIT_TIMEOUT); }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        a = current.second;
        b.clear();
        c = current.second;
    }
    LONG IOCtl(DWORD, const char16_t*, DWORD, void*, DWORD, DWORD*) override { return 0; }

    std::deque<std::pair<bool, CStringEx>> replies;
    std::pair<bool, CStringEx> current;
    std::vector<CStringEx> sends;
};

TEST(N613IIMltInfoTest, TheLoadedFontWithoutTheFirmware)
{
    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = &property;
    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    CPtrN613IIRcmd rcmd(&propertyPtr);
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    ScriptedIO io;
    io.replies.push_back({true, bytes({0x0D, 0x02, 0x41})});
    io.replies.push_back({true, bytes({0x00})});
    io.replies.push_back({true, cat({text("_CHINA GB18030"), bytes({0})})});
    CPtrN613IIMltInfo info(&propertyPtr, &rcmdPtr, &io);
    LONG ext = -1;
    EXPECT_EQ(info.ReadPrinterInfo(&ext), OPOS_SUCCESS);
    ASSERT_EQ(io.sends.size(), 3u);
    EXPECT_EQ(io.sends[2], bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x45}));
    std::string font;
    EXPECT_EQ(info.GetInfoString(13, font), OPOS_SUCCESS);
    // The leading underscore and the closing zero byte of the reply are gone from the stored name.
    EXPECT_EQ(font, "CHINA GB18030");
    LONG eighth = -1;
    EXPECT_EQ(info.GetInfoNumber(8, &eighth), OPOS_SUCCESS);
    EXPECT_EQ(eighth, 0);
}

}   // namespace
