// The Y3k hybrid slip family's parts: the builder's bytes (the stamp, the station selections, the
// insertion's end, the slip side, GS $ at the page end) on a property double; the text part's slip
// refusal and the bitmap factory on the kit's text fixture; the printer ID 33 read on a scripted
// port part; the property stores over the real store; the family's part factory.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/y3k/CPtrY3kBitmapCreator.h"
#include "posprinter/models/slip/y3k/CPtrY3kIO.h"
#include "posprinter/models/slip/y3k/CPtrY3kDevicePreparationParts.h"
#include "posprinter/models/slip/y3k/CPtrY3kInfo.h"
#include "posprinter/models/slip/y3k/CPtrY3kInstanceFactory.h"
#include "posprinter/models/slip/y3k/CPtrY3kProperty.h"
#include "posprinter/models/slip/y3k/CPtrY3kRcmd.h"
#include "posprinter/models/slip/y3k/CPtrY3kText.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;

// Taking the part by reference lets a test pass *pointer and still get the type of the object
// itself. That works for classes with virtual functions; for others it would be the declared type.
template <class T> const std::type_info& typeOf(const T& part) { return typeid(part); }

// GS ( G with a length of two: 0x30 selects the side and 0x44 is side 2. Side 1 has 0x04 in that
// place.
const CStringEx kSlipFace = bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44});
// The same command with 0x54 0x01, which follows the side selection at the insertion's end; the
// port part's reselection sends these seven bytes after ESC = 1.
const CStringEx kSlipPrint = bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01});

TEST(Y3kRcmdTest, TheFamilysBytes)
{
    // One row is a whole printer: which stations it has, its slip's abilities and its request
    // flags. An empty expected value means that the builder answers with no bytes. settingStation
    // -1 sets no setting bit at all.
    struct Row {
        int line;
        LONG id, station, p1;
        LONG journal, receipt, slip, fullSlip, slipNoFeedBack, flags, settingStation;
        CStringEx expected;
        const char* source;
    };
    // In the rows for 51 the last byte is the station's bit, 0x02 receipt, 0x40 slip and 0x01
    // journal, and with a single station nothing is sent. The rows for 78 share their last
    // fourteen bytes, side 2 and then print; just the start depends on the receipt, the full slip
    // and the slip's LfMin.
    const Row rows[] = {
        {__LINE__, 130, 1, -1, 0, 1, 1, 0, 0, 0x1101, -1, bytes({0x1B, 0x6F}), "the stamp"},
        {__LINE__, 130, 3, -1, 0, 1, 1, 0, 0, 0x1101, -1, {}, "station 3 gets nothing"},
        {__LINE__, 4, 0, -1, 0, 1, 1, 0, 0, 0x1101, -1,
         bytes({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37}), "GS ( B a1,3-F7"},
        {__LINE__, 4, 0, -1, 0, 1, 1, 0, 0, 0x0101, -1, {}, "GS ( B without flag 0x1000"},
        {__LINE__, 50, 1, 0, 0, 1, 1, 0, 0, 0x1101, -1, {}, "no print-station selection for the slip"},
        {__LINE__, 51, 0, -1, 0, 1, 1, 0, 0, 0x1101, -1, bytes({0x1B, 0x63, 0x31, 0x02}), "receipt, two stations"},
        {__LINE__, 51, 1, -1, 0, 1, 1, 0, 0, 0x1101, -1, bytes({0x1B, 0x63, 0x31, 0x40}), "slip, two stations"},
        {__LINE__, 51, 2, -1, 1, 0, 1, 0, 0, 0x1101, -1, bytes({0x1B, 0x63, 0x31, 0x01}), "journal, two stations"},
        {__LINE__, 51, 1, -1, 0, 0, 1, 0, 0, 0x1101, -1, {}, "one station"},
        {__LINE__, 79, 0, -1, 0, 1, 1, 0, 0, 0x1101, 1, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}),
         "customize value 3 asked (slip setting bit 1)"},
        {__LINE__, 79, 0, -1, 0, 1, 1, 0, 0, 0x1101, -1, {}, "no station has setting bit 1"},
        {__LINE__, 70, 1, 1, 0, 1, 1, 0, 0, 0x1101, -1, bytes({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04}), "side 1"},
        {__LINE__, 70, 1, 2, 0, 1, 1, 0, 0, 0x1101, -1, kSlipFace, "side 2"},
        {__LINE__, 70, 1, 3, 0, 1, 1, 0, 0, 0x1101, -1, {}, "side 3"},
        {__LINE__, 78, 0, -1, 0, 1, 1, 0, 0, 0x1101, -1, cat({bytes({0x1B, 0x63, 0x30, 0x08}), kSlipFace, kSlipPrint}),
         "receipt and slip, no full slip"},
        {__LINE__, 78, 0, 5, 0, 1, 1, 1, 0, 0x1101, -1, cat({bytes({0x1B, 0x63, 0x30, 0x04}), kSlipFace, kSlipPrint}),
         "full slip; the line count is not used"},
        {__LINE__, 78, 0, -1, 0, 0, 1, 0, 0, 0x1101, -1, cat({bytes({0x1B, 0x64, 0x00}), kSlipFace, kSlipPrint}),
         "the slip alone, its 0x40005 at 0"},
        {__LINE__, 78, 0, -1, 0, 0, 1, 0, 1, 0x1101, -1, cat({kSlipFace, kSlipPrint}), "the slip alone, 0x40005 at 1"},
        {__LINE__, 78, 0, -1, 0, 1, 0, 0, 0, 0x1101, -1, {}, "no slip"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new property double for each row keeps one row's stations and flags from reaching the
        // next.
        PropertyDouble property;
        // The builder takes the address of a pointer to the properties, so the pointer needs a
        // variable of its own that lives as long as the builder.
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(pid::CapJrnPresent, row.journal, 2, 1);
        property.SetPropertyNumber(stid::CapPresent, row.receipt, 0, 1);
        property.SetPropertyNumber(pid::CapSlpPresent, row.slip, 1, 1);
        property.SetPropertyNumber(stid::CapSlpFullslip, row.fullSlip, 1, 1);
        property.SetPropertyNumber(stid::LfMin, row.slipNoFeedBack, 1, 1);
        // 0x1101 and 0x0101 differ in 0x1000 alone, the flag that command 4 depends on.
        property.SetPropertyNumber(pid::StatusRequests, row.flags, -1, 1);
        // The bit is put on station 1 while command 79 is asked for station 0, so the builder has
        // to look beyond the station it was called with.
        if (row.settingStation >= 0) property.SetPropertyNumber(stid::Paper, 1, row.settingStation, 1);
        EXPECT_EQ(CPtrY3kRcmd(&holder).GetCommand(row.id, row.station, row.p1), row.expected);
    }
    // The receipt's print-station selection is the common builder's.
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
    property.SetPropertyNumber(pid::CapSlpPresent, 1, 1, 1);
    CPtrCommonRcmd common(&holder);
    EXPECT_EQ(CPtrY3kRcmd(&holder).GetCommand(50, 0, 0), common.GetCommand(50, 0, 0));
    // Without this check two empty answers would also pass as equal.
    EXPECT_FALSE(common.GetCommand(50, 0, 0).empty());
}

// The position is the dots times the step, plus one if asked and if the result is still below the
// page end. Vertically 100 dots give 200, or 201 with the extra one; 299 give 598 and then 599,
// sent low byte first as 0x57 0x02.
TEST(Y3kRcmdTest, TheVerticalPositionTakesOneDotMoreUpToThePageEnd)
{
    struct Row {
        int line;
        LONG direction, value, oneMore;
        CStringEx expected;
    };
    // Vertical: 360 motion units over 180 dots (step 2), limit 300 dots; horizontal step 1, limit 400.
    const Row rows[] = {
        {__LINE__, 1, 100, 0, bytes({0x1D, 0x24, 200, 0})},
        {__LINE__, 1, 100, 1, bytes({0x1D, 0x24, 201, 0})},
        {__LINE__, 3, 300, 1, bytes({0x1D, 0x24, 0x58, 0x02})},   // 600 reaches the limit: 600, not 601
        {__LINE__, 3, 299, 1, bytes({0x1D, 0x24, 0x57, 0x02})},   // 598 grows by one
        {__LINE__, 4, 400, 1, bytes({0x1D, 0x24, 0x90, 0x01})},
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
        // 360 units over 180 dots make the vertical step 2, so the limit of 300 dots set below
        // becomes 600 units. Horizontally both numbers are 180 and the step is 1.
        property.SetPropertyNumber(stid::BasePitchY, 360, 1, 1);
        property.SetPropertyNumber(stid::PageAreaX, 400, 1, 1);
        property.SetPropertyNumber(stid::PageAreaY, 300, 1, 1);
        property.SetPropertyNumber(stid::PageAreaIndex, row.oneMore, 1, 1);
        EXPECT_EQ(CPtrY3kRcmd(&holder).GetCommand(46, 1, row.value), row.expected);
    }
}

// ---- The text part, the bitmap factory and the part factory ----

class Y3kTextTest : public TextTest {};

TEST_F(Y3kTextTest, NoRegisteredBitmapOnTheSlip)
{
    CPtrRegisteredBmpList bitmaps;
    CPtrY3kText y3k(&m_storePtr, &m_rcmdPtr, &bitmaps, nullptr);
    CPtrText common(&m_storePtr, &m_rcmdPtr, &bitmaps, nullptr);
    // Both stations get the same permissions, so a refusal on the slip can come only from the
    // station itself.
    for (LONG s : {LONG{0}, kSlip}) {
        value(8517, 1, s);
        value(stid::StationSide, 1, s);   // the slip printers' permission changes nothing here
    }
    PTR_DATA_INFO info = job(kSlip);
    CStringEx out;
    // 77 is a value to recognise: it shows that the refusal returns without touching the extended
    // code.
    LONG aux = 77;
    EXPECT_EQ(y3k.PrintRegisteredBitmap(out, info, 1, aux), OPOS_E_FAILURE);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(aux, 77) << "the extended code as it was";

    info = job(0);
    // Each text part gets its own job, output and code, so that neither works on what the other
    // has left.
    PTR_DATA_INFO commonInfo = job(0);
    CStringEx commonOut;
    LONG commonAux = 0;
    aux = 0;
    // The receipt is measured against the common text part and not against fixed bytes, so this
    // test follows the kit if its receipt output changes.
    EXPECT_EQ(y3k.PrintRegisteredBitmap(out, info, 1, aux), common.PrintRegisteredBitmap(commonOut, commonInfo, 1, commonAux));
    EXPECT_EQ(show(out), show(commonOut));
    EXPECT_EQ(aux, commonAux);
}

TEST_F(Y3kTextTest, TheBitmapFactoryAndThePartFactory)
{
    printerkit::CPtrOptions options(u"POSPrinter\\Receipt1", &m_storePtr);
    printerkit::CPtrOptions* optionsPtr = &options;
    CPtrY3kBitmapCreator creator(&m_storePtr, &m_rcmdPtr, &options);
    // 0x22 is the value that makes the receipt below a raster bitmap; on the slip it changes
    // nothing and the line bitmap is made both times.
    for (LONG flags : {0x00, 0x22}) {
        SCOPED_TRACE(::testing::Message() << "slip flags " << flags);
        value(stid::Bitmap, flags, kSlip);
        // The factory returns a plain pointer that the caller owns, hence the unique_ptr around
        // each made part.
        std::unique_ptr<printerkit::CPtrBaseBmp> made(creator.CreatePrintBitmap(kSlip));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeOf(*made), typeid(printerkit::CPtrBmpLine));
    }
    value(stid::Bitmap, 0x22, 0);
    std::unique_ptr<printerkit::CPtrBaseBmp> receipt(creator.CreatePrintBitmap(0));
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(typeOf(*receipt), typeid(printerkit::CPtrBmpRasterGraphics)) << "the receipt as the kit chooses";

    CPtrRegisteredBmpList bitmaps;
    // The flag decides the class of the property store; the other parts checked here come out the
    // same for both values.
    for (bool ank : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "ank " << ank);
        CPtrY3kInstanceFactory f(ank);
        // Declared before the store so that it is destroyed after it, since the store is built on
        // its address.
        SoPropertyDouble base;
        std::unique_ptr<printerkit::CPtrBaseProperty> store(f.CreateProperty(&base));
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(typeOf(*store), ank ? typeid(CPtrY3kAnkProperty) : typeid(CPtrY3kProperty));
        std::unique_ptr<printerkit::CPtrCommonRcmd> rcmd(f.CreateRcmd(&m_storePtr));
        std::unique_ptr<printerkit::CPtrText> text(f.CreateText(&m_storePtr, &m_rcmdPtr, &bitmaps, &optionsPtr));
        std::unique_ptr<printerkit::CPtrBitmapCreator> bmp(f.CreateBitmapCreator(&m_storePtr, &m_rcmdPtr, &options));
        // Checked before the parts are dereferenced below, where typeid of a null pointer's target
        // would throw.
        ASSERT_TRUE(rcmd && text && bmp);
        EXPECT_EQ(typeOf(*rcmd), typeid(CPtrY3kRcmd));
        EXPECT_EQ(typeOf(*text), typeid(CPtrY3kText));
        EXPECT_EQ(typeOf(*bmp), typeid(CPtrY3kBitmapCreator));
        std::unique_ptr<printerkit::CPtrDevicePreparationParts> preparation(f.CreateDevicePreparationParts());
        ASSERT_NE(preparation, nullptr);
        EXPECT_EQ(typeOf(*preparation), typeid(CPtrY3kDevicePreparationParts));
        // With no holder the factory returns null and does not build a part that has no properties
        // to read.
        EXPECT_EQ(f.CreateRcmd(nullptr), nullptr) << "a missing holder";
    }
}

// ---- The information part ----

// A port part that answers each query from a script: the replies of the three buffers by kind.
class ScriptIO : public CPtrIO {
public:
    // The base gets no parts at all. The overrides below stand in for what a query goes through,
    // so a query that needs another method of the port part also needs an override here.
    ScriptIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void PrepareReply(LONG kind, LONG count) override
    {
        prepared.push_back({kind, count});
        // Kind 0 closes a query. It is recorded but does not replace the current kind, so the
        // script still answers for the query just made, whether the replies are fetched before or
        // after the closing.
        if (kind != 0) m_kind = kind;
    }
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override
    {
        sent.push_back(data);
        records.push_back(info);
        // Only the kind 9 query can fail, so the common queries before it succeed and the error is
        // surely that of the printer ID 33 read.
        if (failSend && m_kind == 9) {
            *ext = 10001;
            return OPOS_E_ILLEGAL;
        }
        return 0;
    }
    LONG WaitForReply(DWORD ms) override
    {
        waits.push_back(ms);
        // As with the send, only kind 9 can time out; WAIT_TIMEOUT is not 0 and so counts as no
        // reply.
        return m_kind == 9 && !id33Answers ? static_cast<LONG>(WAIT_TIMEOUT) : 0;
    }
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        // Kind 2 is answered in the first buffer by six replies, each '_', one character and a
        // closing zero.
        a = m_kind == 2 ? bytes({'_', 'T', 0, '_', 'Q', 0, '_', 'S', 0, '_', 'X', 0, '_', '1', 0, '_', 'Y', 0}) : CStringEx{};
        b.clear();
        // The other kinds are answered in the third buffer. The 0x41 that opens the answer to kind
        // 1 is what information number 1 is expected to return.
        c = m_kind == 1 ? bytes({0x41, 0x42, 41}) : m_kind == 3 ? bytes({0x64}) : m_kind == 9 ? id33 : CStringEx{};
    }
    LONG IOCtl(DWORD, const char16_t*, DWORD, void*, DWORD, DWORD*) override { return 0; }

    CStringEx id33;
    bool id33Answers = true;
    bool failSend = false;
    std::vector<CStringEx> sent;
    std::vector<PTR_DATA_INFO> records;
    std::vector<DWORD> waits;
    // Kind and count of each PrepareReply in call order, so that a test can check that a query was
    // closed as well as opened.
    std::vector<std::pair<LONG, LONG>> prepared;

private:
    LONG m_kind = 0;
};

class Y3kInfoTest : public ::testing::Test {
protected:
    // 2 turns on the printer ID 33 read; with 0, as the last test of this part shows, nothing is
    // asked.
    void SetUp() override { property.SetPropertyNumber(pid::InfoKind, 2, -1, 1); }
    LONG number(LONG type)
    {
        LONG value = -1;
        EXPECT_EQ(info.GetInfoNumber(type, &value), 0);
        return value;
    }
    PropertyDouble property;
    // The order of these members matters: they are initialised as declared, and the later ones
    // take the addresses of the earlier ones.
    CPtrBaseProperty* propertyPtr = &property;
    CPtrY3kRcmd rcmd{&propertyPtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    ScriptIO io;
    CPtrY3kInfo info{&propertyPtr, &rcmdPtr, &io};
};

TEST_F(Y3kInfoTest, PrinterId33GivesTheSlipBit)
{
    struct Row {
        int line;
        CStringEx reply;
        LONG bit;
    };
    // The slip bit is 0x20 in the fourth byte. The third row has that bit set, yet gives 0,
    // because a reply has to be longer than four bytes to be used.
    const Row rows[] = {
        {__LINE__, bytes({'=', '!', 0, 0x20, 0}), 1},
        {__LINE__, bytes({'=', '!', 0, 0x04, 0}), 0},   // bit 2 is no slip bit here
        {__LINE__, bytes({'=', '!', 0, 0x20}), 0},      // exactly four bytes: 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        io.id33 = row.reply;
        io.sent.clear();
        io.records.clear();
        // -1 shows that a successful read writes 0 into the code and does not merely leave it
        // alone.
        LONG ext = -1;
        ASSERT_EQ(info.ReadPrinterInfo(&ext), 0);
        EXPECT_EQ(ext, 0);
        ASSERT_FALSE(io.sent.empty());
        EXPECT_EQ(io.sent.back(), bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x21}));
        const PTR_DATA_INFO& r = io.records.back();
        // One comparison of all six fields shows the whole record when it fails. The control value
        // 0x208 contains 0x08, one of the flags with which the port part sends no reselection
        // ahead of the output.
        EXPECT_EQ(std::vector<LONG>({r.Station, r.SecondStation, r.Rotation, r.Control, r.OutputId, r.Options}),
                  std::vector<LONG>({-1, -2, 1, 0x208, -1, 0x350}));
        EXPECT_EQ(io.waits.back(), 5000u);
        // The last two entries are the opening of the query with kind 9 and its closing with kind
        // 0.
        EXPECT_EQ(io.prepared[io.prepared.size() - 2], (std::pair<LONG, LONG>{9, 1}));
        EXPECT_EQ(io.prepared.back(), (std::pair<LONG, LONG>{0, 1}));
        EXPECT_EQ(number(6001), row.bit);
        EXPECT_EQ(number(6002), row.bit) << "6002 is 6001";
        EXPECT_EQ(number(1), 0x41) << "the common numbers stay the common part's";
        LONG common = -1, y3k = -1;
        CPtrCommonInfo plain(&propertyPtr, &rcmdPtr, &io);
        // The plain common part must do its own read first, since numbers are refused until then.
        // Its queries add to the same lists, so this comes after the checks on them.
        plain.ReadPrinterInfo(&ext);
        EXPECT_EQ(info.GetInfoNumber(6000, &y3k), plain.GetInfoNumber(6000, &common)) << "6000 is the common answer";
        EXPECT_EQ(y3k, common);
    }
}

TEST_F(Y3kInfoTest, AFailedReadLeavesTheInformationUnread)
{
    LONG value = -1;
    EXPECT_EQ(info.GetInfoNumber(6001, &value), OPOS_E_ILLEGAL) << "not read yet";
    // The common queries still get their answers, so the read gets as far as printer ID 33 and
    // fails there with the code 10007.
    io.id33Answers = false;
    LONG ext = -1;
    EXPECT_EQ(info.ReadPrinterInfo(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10007);
    // The query is closed with kind 0 after a failure too, so the port part is not left expecting
    // a kind 9 reply.
    EXPECT_EQ(io.prepared.back(), (std::pair<LONG, LONG>{0, 1}));
    // A read that fails in its last step counts as no read: the number is refused just as before
    // the first attempt.
    EXPECT_EQ(info.GetInfoNumber(6001, &value), OPOS_E_ILLEGAL);

    io.id33Answers = true;
    io.failSend = true;
    EXPECT_EQ(info.ReadPrinterInfo(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10001) << "the send's code";
    EXPECT_EQ(io.prepared.back(), (std::pair<LONG, LONG>{0, 1}));
    EXPECT_EQ(info.GetInfoNumber(6002, &value), OPOS_E_ILLEGAL);

    property.SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    io.sent.clear();
    // With InfoKind 0 the read reports success without sending anything, but it does not make the
    // slip numbers available.
    EXPECT_EQ(info.ReadPrinterId33(&ext), 0);
    EXPECT_TRUE(io.sent.empty());
    EXPECT_EQ(info.GetInfoNumber(6001, &value), OPOS_E_ILLEGAL) << "0x10000 at 0";
}

// ---- The property stores ----

class Y3kPropertyTest : public StoreTest {
public:
    template <class P> P& openAs(LONG unicode, LONG version)
    {
        // The old store goes before the old base, because it was built on that base's address;
        // replacing the base first would leave the store with a dangling pointer.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, version);
        auto store = std::make_unique<P>(m_base.get());
        // The reference is taken before the pointer is moved into m_store. The object itself stays
        // in place, so the reference is good until the next openAs.
        P& p = *store;
        m_store = std::move(store);
        // Unicode and version are both given before the settings are read, as a real opening would
        // find them; the expected character sets depend on the first.
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

TEST_F(Y3kPropertyTest, TheFamilysStationsAndValues)
{
    const char16_t kList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
    // Differs from the list above in one entry, 997, which is offered with the Unicode function
    // on.
    const char16_t kUni[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";
    struct Row {
        int line;
        bool ank;
        LONG unicode, version;
        LONG characterSet, capApplication, capMap, versionRead;
        const char16_t* list;
    };
    // The ANK store raises a version below 1014001 to that number, so 1013999 is read as 1014001
    // while 1014002 stays as it is. The plain store gives the base's version unchanged.
    const Row rows[] = {
        {__LINE__, false, 0, 1013999, 437, 998, 0, 1013999, kList},
        {__LINE__, false, 1, 1013999, 997, 997, 1, 1013999, kUni},
        {__LINE__, true, 0, 1013999, 437, 998, 0, 1014001, kList},
        {__LINE__, true, 1, 1014002, 997, 997, 1, 1014002, kUni},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // Both branches give a CPtrY3kProperty reference, as the ANK store derives from that
        // class; the object behind it keeps its own type.
        CPtrY3kProperty& p = row.ank ? openAs<CPtrY3kAnkProperty>(row.unicode, row.version)
                                     : openAs<CPtrY3kProperty>(row.unicode, row.version);
        ASSERT_TRUE(p.Station(0) && p.Station(1) && p.Station(2));
        const auto& receipt = *p.Station(0);
        const auto& slip = *p.Station(1);
        const auto& journal = *p.Station(2);
        EXPECT_EQ(typeid(receipt), typeid(CPtrY3kStReceiptProperty));
        EXPECT_EQ(typeid(slip), typeid(CPtrY3kStSlipProperty));
        EXPECT_EQ(typeid(journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.RearSlip(), nullptr) << "one slip object";
        EXPECT_TRUE(p.Station(1)->Initialised());
        struct Value {
            LONG id, expected;
        };
        // The default asked with is -1, which none of the expected values is, so a property that
        // is not there fails instead of passing for a 0.
        for (const Value& v : {Value{pid::InfoKind, 2}, Value{pid::ModelId, 65},
                               Value{pid::StatusRequests, 0x1101}, Value{pid::CompletionRequest, 3},
                               Value{pid::ClearBufferOnError, 1}, Value{pid::MaintenanceCounters, 1},
                               Value{pid::NvGraphics, 0x60000}, Value{pid::FirmwareVersion, 41},
                               Value{pid::StationsReady, 1}, Value{pid::MultilingualFontSetup, 0},
                               Value{pid::MultilingualFont, 0}, Value{8504, 1},
                               Value{8549, 1}, Value{8501, 0}, Value{504, 1}, Value{505, 1}})
            EXPECT_EQ(p.GetPropertyNumber(v.id, -1, 1), v.expected) << std::hex << "0x" << v.id;
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), 998) << "the kept value";
        // Last argument 0 asks for the value the application sees: with Unicode on that is 997,
        // although the kept value read above stays 998.
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capApplication);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), u"0,1,2,3,4,5,6,7,8,9,10,11,12,13");
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), row.versionRead);
        if (row.ank) {
            EXPECT_EQ(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0),
                      CPtrY3kAnkProperty::kDescription);
        }
        // The endorsement font is the slip object's answer.
        LONG ext = -1, slipExt = -1;
        // The store and the slip object are asked the same question, and both result and code must
        // agree.
        EXPECT_EQ(p.SelectEndorseFont(1, &ext), p.Station(1)->SelectEndorseFont(1, &slipExt));
        EXPECT_EQ(ext, slipExt);
    }
}

TEST_F(Y3kPropertyTest, NoEndorsementFontWithoutASlip)
{
    SoPropertyDouble base;
    // With no slip object to ask, the store answers by itself and refuses the font; it must not
    // reach for station 1.
    CPtrY3kProperty p(&base);   // no station objects before InitProperties
    LONG ext = -1;
    EXPECT_EQ(p.SelectEndorseFont(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
}

}   // namespace
}   // namespace posprinter::testing
