// The N576 controls on the device core's double with a manual clock: the class by device name with
// its parts, the claim-time exchanges byte for byte (the notification switched on in the Ank
// builder's setting mode, the paper width read and never written, the multilingual font type),
// the real-time buzzer of DirectIO 1000, the barcode printed in letter quality, the family's QR
// builders, and the device preparation with the model id the printer answers.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/impact/n576/CDevicePreparationN576.h"
#include "posprinter/models/impact/n576/CPtrN576Barcodes.h"
#include "posprinter/models/impact/n576/CPtrN576Ctl.h"
#include "posprinter/models/impact/n576/CPtrN576DevicePreparationParts.h"
#include "posprinter/models/impact/n576/CPtrN576Parts.h"
#include "posprinter/models/impact/n576/CPtrN576Property.h"

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "platform/base/Clock.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The printer's identity as the information part would read it.
class N576Info : public CPtrBaseInfo {
public:
    LONG model = 156, item8 = 0;
    std::string maker = "TALVO", font = "CHINA GB2312";
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : type == 13 ? font : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// A multilingual control noting RecLetterQuality whenever a barcode's output is booked.
class WatchingCtl : public CPtrN576BMltCtl {
public:
    using CPtrN576BMltCtl::CPtrN576BMltCtl;
    void AddGraphicStatistics(LONG i, LONG barcode, const PTR_STATS_INFO& stats) override
    {
        if (barcode == 1) qualityAtOutput.push_back(GetPropertyNumber(8015));
        CPtrN576BMltCtl::AddGraphicStatistics(i, barcode, stats);
    }
    std::vector<LONG> qualityAtOutput;
};

const std::string kNul(1, '\0');
const std::string kPowerQuery = str({0x1D, 0x49, 0x71});
const std::string kRecordRequest = str({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});
const std::string kWidthRequest = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
const std::string kFontRequest = str({0x1D, 0x49, 0x45});
// The initialisation as the claim sends it: 64 NULs first.
const std::string kInit = std::string(64, '\0') + kInitialise;

std::string enter(int m) { return str({0x1C, 0x7C, 0x7F, m, 0x01, 0xFE, 0x80, 0x00, 0x00}); }
std::string leave(int m) { return str({0x1C, 0x7C, 0x7F, m, 0x02, 0xFD, 0x01, 0x00, 0x00}); }
std::string recordWrite(int m)
{
    return str({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42}) + leave(m);
}
std::string widthReply(char value) { return std::string("7\x27" "03") + value + kNul; }

std::string dump(const std::vector<std::string>& writes)
{
    std::string out;
    for (const std::string& w : writes) {
        for (unsigned char ch : w) {
            static const char* hex = "0123456789ABCDEF";
            out += hex[ch >> 4];
            out += hex[ch & 15];
            out += ' ';
        }
        out += "\n";
    }
    return out;
}

bool has(const std::vector<std::string>& w, const std::string& bytes)
{
    for (const std::string& x : w)
        if (x == bytes) return true;
    return false;
}

bool holds(const std::vector<std::string>& w, const std::string& bytes)
{
    for (const std::string& x : w)
        if (x.find(bytes) != std::string::npos) return true;
    return false;
}

class N576ControlTest : public CompactClaimFixture<N576Info, CPtrN576BCtl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // The printer: notification off (the record byte 0x40), width by answer.
    void Script(char width = '5', const char* font = "_CHINA GB18030")
    {
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        fake->script(kPowerQuery, std::string("_0") + kNul, true);
        fake->script(kRecordRequest, str({'_', 0x40, 0x00}), true);
        fake->script(kWidthRequest, widthReply(width), true);
        fake->script(kFontRequest, std::string(font) + kNul, true);
    }
};

TEST_F(N576ControlTest, TheClassesByNameAndTheirParts)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& parts;
        const std::type_info& text;
    };
    const Row rows[] = {
        {__LINE__, u"QV-N576B", typeid(CPtrN576BAnkCtl), typeid(CPtrN576BAnkProperty), typeid(CPtrN576AnkRcmd),
         typeid(CPtrN576BDevicePreparationParts), typeid(CPtrN576AnkText)},
        {__LINE__, u"QV-N576DP", typeid(CPtrN576DCtl), typeid(CPtrN576DProperty), typeid(CPtrN576Rcmd),
         typeid(CPtrN576BDevicePreparationParts), typeid(CPtrText)},
        {__LINE__, u"qv-n576bme", typeid(CPtrN576BMltCtl), typeid(CPtrN576BMltProperty), typeid(CPtrN576Rcmd),
         typeid(CPtrN576BMltDevicePreparationParts), typeid(CPtrN576Text)},
        {__LINE__, u"QV-N576DPM", typeid(CPtrN576DMltCtl), typeid(CPtrN576DMltProperty), typeid(CPtrN576Rcmd),
         typeid(CPtrN576BMltDevicePreparationParts), typeid(CPtrN576Text)},
        {__LINE__, u"QV-N576BM_BMU", typeid(CPtrN576BMltBMCtl), typeid(CPtrN576BMltBMProperty),
         typeid(CPtrN576Rcmd), typeid(CPtrN576BMltBMDevicePreparationParts), typeid(CPtrN576Text)},
        {__LINE__, u"QV-N576DM_BME", typeid(CPtrN576DMltBMCtl), typeid(CPtrN576DMltBMProperty),
         typeid(CPtrN576Rcmd), typeid(CPtrN576BMltBMDevicePreparationParts), typeid(CPtrN576Text)},
        {__LINE__, u"QV-N576 unlisted", typeid(CPtrN576BCtl), typeid(CPtrN576BProperty), typeid(CPtrN576Rcmd),
         typeid(CPtrN576BDevicePreparationParts), typeid(CPtrText)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = dynamic_cast<CPtrCommonCtl&>(*made);
        const CPtrBaseProperty& property = *c.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        ExpectParts(c, *c.GetProperty(), row.rcmd, typeid(CPtrN576IO), typeid(CPtrRotate), row.parts);
        const CPtrText& text = *c.TextPart();
        EXPECT_EQ(typeid(text), row.text);
    }
}

TEST_F(N576ControlTest, AnkClaimSwitchesTheNotificationOnWithItsModelByteAndWritesNoWidth)
{
    Script('4');
    auto& c = Make<CPtrN576BAnkCtl>();
    // Whatever the option asks, the family writes no width.
    c.OptionsPart()->SetOption(5, 2, 0);
    LONG result = -1, ext = -1;
    std::string failed = ClaimSetup(c, &result, &ext);
    const auto w = fake->writes();
    EXPECT_EQ(failed, "") << dump(w);
    EXPECT_EQ(result, OPOS_SUCCESS);
    const std::vector<std::string> expected = {
        kInit,
        kSelect + kPowerQuery,
        kSelect + enter(0x01) + kRecordRequest,
        recordWrite(0x01),
        kSelect + kWidthRequest,
        kInit,
    };
    size_t at = 0;
    for (const std::string& x : w)
        if (at < expected.size() && x == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << dump(w);
    EXPECT_FALSE(holds(w, str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}))) << "no setting written\n" << dump(w);
    EXPECT_EQ(Get(stid::LineWidthMax, 0), 405) << "the 69.5 mm answer (index 1) kept: its paper record";
}

TEST_F(N576ControlTest, MultilingualClaimReadsTheFontTypeAndReportsTheRestart)
{
    Script('5', "_CHINA GB18030");
    auto& c = Make<CPtrN576BMltCtl>();
    info.model = 13;
    // A loaded font that leaves the GB mode as the font type read set it.
    info.font = "KANJI JAPANESE";
    LONG result = -1, ext = -1;
    std::string failed = ClaimSetup(c, &result, &ext);
    const auto w = fake->writes();
    EXPECT_EQ(failed, "") << dump(w);
    EXPECT_TRUE(has(w, kSelect + kFontRequest)) << dump(w);
    EXPECT_EQ(Get(pid::Gb18030), 1) << "GB18030 read";
    size_t initialisations = 0;
    for (const std::string& x : w) initialisations += x == kInit ? 1 : 0;
    EXPECT_EQ(initialisations, 2u) << "initialised again after the restart\n" << dump(w);
}

TEST_F(N576ControlTest, SouthAsiaSwitchesSingleByteModeAndKeepsTheCodePage)
{
    auto& c = Make<CPtrN576BMltCtl>();
    const LONG codePage = Get(8002);
    c.SelectMultilingualCodePage("SOUTH ASIA");
    EXPECT_EQ(Get(pid::SingleByteMultilingual), 1);
    c.SelectMultilingualCodePage("THAI 3 PASS");
    EXPECT_EQ(Get(pid::SingleByteMultilingual), 0);
    EXPECT_NE(Get(8002), codePage);
}

TEST_F(N576ControlTest, RealTimeBuzzerPatterns)
{
    struct Row {
        int line;
        LONG data;
        LONG result, ext;
        std::string sent;
    };
    const Row rows[] = {
        {__LINE__, ';', 0, 0, str({0x10, 0x14, 0x03, 0x00, 0x00, 0x01, 0x08, 0x01})},
        {__LINE__, '0', 0, 0, str({0x10, 0x14, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00})},
        {__LINE__, '?', 0, 0, str({0x10, 0x14, 0x03, 0x00, 0x00, 0x03, 0x02, 0x02})},
        {__LINE__, ':', OPOS_E_EXTENDED, 300002, ""},
        {__LINE__, '1', OPOS_E_EXTENDED, 300002, ""},
    };
    auto& c = Make<CPtrN576BAnkCtl>();
    LONG ext = -1;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    ReportReady(c);
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    c.StatePart()->EnableInitialized();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        fake->clearWrites();
        LONG data = row.data;
        BSTR text = nullptr;
        EXPECT_EQ(Drive([&] { return c.DirectIO(1000, &data, &text, &ext); }).first, row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        if (row.sent.empty()) {
            EXPECT_TRUE(w.empty()) << dump(w);
        } else {
            EXPECT_TRUE(has(w, row.sent)) << dump(w);
        }
    }
}

TEST_F(N576ControlTest, BarcodesPrintInLetterQualityAndTheValueComesBack)
{
    Script();
    auto& c = Make<WatchingCtl>();
    info.model = 13;
    LONG result = -1, ext = -1;
    ASSERT_EQ(ClaimSetup(c, &result, &ext), "");
    CPtrBaseProperty& p = *control->GetProperty();
    p.SetPropertyNumber(PIDX_Claimed, 1, -1, 1);
    p.SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    p.SetPropertyNumber(PIDX_State, OPOS_S_IDLE, -1, 1);
    c.SetPropertyNumber(8015, 0);
    ASSERT_EQ(c.GetPropertyNumber(8015), 0);
    EXPECT_EQ(Drive([&] { return c.PrintBarCode(PTR_S_RECEIPT, "1234", PTR_BCS_Code128, 100, 200, -2, -11, &ext); })
                  .first,
              OPOS_SUCCESS)
        << ext;
    EXPECT_EQ(c.qualityAtOutput, std::vector<LONG>{1}) << "letter quality while the bytes go out";
    EXPECT_EQ(c.GetPropertyNumber(8015), 0);
    // An output refused after the quality was set (the printer busy) restores the value too.
    p.SetPropertyNumber(PIDX_State, OPOS_S_BUSY, -1, 1);
    EXPECT_EQ(Drive([&] { return c.PrintBarCode(PTR_S_RECEIPT, "1234", PTR_BCS_Code128, 100, 200, -2, -11, &ext); })
                  .first,
              OPOS_E_BUSY);
    EXPECT_EQ(c.qualityAtOutput.size(), 1u) << "nothing more went out";
    EXPECT_EQ(c.GetPropertyNumber(8015), 0);
    p.SetPropertyNumber(PIDX_State, OPOS_S_IDLE, -1, 1);
}

// A barcode escape in the print data of the single-byte models: the family's builders (Code 39
// only with Barcode flag 0x1, QR Code with the single-byte models' QR builder: module 2, level
// byte 0x31) inside the letter-quality bracket.
template <class Text> class OpenText : public Text {
public:
    using Text::Text;
    using Text::CreateQrBuilder;
};

TEST_F(N576ControlTest, AnkPrintDataBarcodesTakeTheFamilysBuilders)
{
    auto& c = Make<CPtrN576BAnkCtl>();
    CPtrBaseProperty* property = c.GetProperty();
    CPtrCommonRcmd* rcmd = c.CommandBuilder();
    CPtrOptions* options = c.OptionsPart();
    {
        OpenText<CPtrN576AnkText> ank(&property, &rcmd, nullptr, &options);
        OpenText<CPtrN576Text> mlt(&property, &rcmd, nullptr, &options);
        const auto fromAnk = ank.CreateQrBuilder();
        const auto fromMlt = mlt.CreateQrBuilder();
        EXPECT_NE(dynamic_cast<const CPtrN576BAnkBarcodeQR*>(fromAnk.get()), nullptr);
        EXPECT_NE(dynamic_cast<const CPtrN576BBarcodeQR*>(fromMlt.get()), nullptr);
        EXPECT_EQ(dynamic_cast<const CPtrN576BAnkBarcodeQR*>(fromMlt.get()), nullptr);
    }
    property->SetPropertyNumber(8516, 1, 0, 1);   // CapRecBarCode
    property->SetPropertyNumber(8015, 0, 0, 1);
    property->SetPropertyNumber(stid::Head, 1, 0, 1);   // quality by ESC U
    const std::string on = str({0x1B, 0x55, 0x01}), off = str({0x1B, 0x55, 0x00});
    struct Row {
        int line;
        LONG barcodeFlags;
        const char* escape;
        bool refused;   // the family's builder refuses the symbology: nothing between the brackets
    };
    const Row rows[] = {
        {__LINE__, 0x0, "s108h50w2a-2t0d1234e", true},
        {__LINE__, 0x2040, "s504h100w200a-2t-11dHELLOe", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        property->SetPropertyNumber(stid::Barcode, row.barcodeFlags, 0, 1);
        PTR_DATA_INFO info;
        info.Station = 0;
        info.Rotation = 1;
        const std::string escape = row.escape;
        CStringEx out;
        const LONG rc = c.TextPart()->PrintEscapeBarcode(
            out, info, ByteSpan(reinterpret_cast<const BYTE*>(escape.data()), escape.size()));
        const std::string sent(out.begin(), out.end());
        ASSERT_GE(sent.size(), 6u);
        EXPECT_EQ(sent.substr(0, 3), on) << dump({sent});
        EXPECT_EQ(sent.substr(sent.size() - 3), off) << dump({sent});
        if (row.refused) {
            EXPECT_EQ(rc, OPOS_E_ILLEGAL);
            EXPECT_EQ(sent, on + off);
        }
    }
}

// The owed bytes of an interrupted send go out with the common buffer clear, not the N613's
// recovery request.
TEST_F(N576ControlTest, AnInterruptedSendEndsWithTheBufferClear)
{
    Script('4');
    auto& c = Make<CPtrN576BAnkCtl>();
    LONG result = -1, ext = -1;
    ASSERT_EQ(ClaimSetup(c, &result, &ext), "");
    fake->clearWrites();
    c.PortPart()->SetDummySize(3);
    auto [r, ms] = Drive([&] { return c.FlushPrinterBuffer(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    const auto w = fake->writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], str({0x00, 0x00, 0x00, 0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08}))
        << "the buffer clear, not DLE ENQ 2";
    EXPECT_EQ(c.PortPart()->GetDummySize(), 0);
}

TEST_F(N576ControlTest, PreparationPartsVerifyWithTheFamilysFontTables)
{
    struct Row {
        int line;
        bool multilingual;
        const char* maker;
        LONG result;
        const char* list;   // CharacterSetList afterwards ("" when unchanged)
        LONG gb;
    };
    const Row rows[] = {
        {__LINE__, true, "TALVO", OPOS_SUCCESS, "254,255,437,936", 1},
        {__LINE__, false, "TALVO", OPOS_SUCCESS, "254,255,437,932", 0},
        {__LINE__, true, "OTHER", OPOS_E_ILLEGAL, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto& c = Make<CPtrN576BMltCtl>();
        info.model = 13;
        info.font = "CHINA GB18030";
        info.maker = row.maker;
        c.GetProperty()->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        std::unique_ptr<CPtrDevicePreparationParts> parts;
        if (row.multilingual)
            parts = std::make_unique<CPtrN576BMltDevicePreparationParts>();
        else
            parts = std::make_unique<CPtrN576BDevicePreparationParts>();
        parts->SetParts(c.StatePart(), nullptr, c.GetProperty(), c.OptionsPart(), c.CommandBuilder(), &info, nullptr,
                        c.PortPart(), c.AsyncPart(), nullptr);
        const std::u16string before = c.GetProperty()->GetPropertyString(1008001, -1, 1);
        LONG ext = -1;
        EXPECT_EQ(parts->VerifyDevice(&ext), row.result);
        const std::u16string after = c.GetProperty()->GetPropertyString(1008001, -1, 1);
        if (*row.list)
            EXPECT_EQ(plat::toUtf8(after), row.list);
        else
            EXPECT_EQ(after, before);
        EXPECT_EQ(Get(pid::Gb18030), row.gb);
        Reset();
    }
}

// The QR builders' choices as the measurement and the symbol commands take them.
template <class Qr> class OpenQr : public Qr {
public:
    using Qr::Qr;
    LONG Level() const { return this->ErrorCorrectionLevel(); }
    std::pair<LONG, LONG> Widths(LONG rotation) const
    {
        LONG limit = 0, other = 0;
        this->SymbolWidths(rotation, limit, other);
        return {limit, other};
    }
};

TEST_F(N576ControlTest, QrBuildersMeasureWithTheFamilysModule)
{
    auto& c = Make<CPtrN576BAnkCtl>();
    // Whatever the module-size option says.
    c.OptionsPart()->SetOption(1056, 6, 0);
    CPtrBaseProperty* property = c.GetProperty();
    CPtrCommonRcmd* rcmd = c.CommandBuilder();
    property->SetPropertyNumber(stid::PageMax, 1000, 0, 1);
    // Micro QR (205) offered too.
    property->SetPropertyNumber(stid::Barcode, 0x2040, 0, 1);
    const LONG line = property->GetPropertyNumber(8020, 0, 1);
    LONG ext = -1;
    for (LONG symbology : {205L, 505L}) {
        SCOPED_TRACE(symbology);
        OpenQr<CPtrN576BBarcodeQR> qr(&property, &rcmd, c.OptionsPart());
        OpenQr<CPtrN576BAnkBarcodeQR> ank(&property, &rcmd, c.OptionsPart());
        CStringEx data("HELLO", 5);
        ASSERT_EQ(qr.PrepareData(0, symbology, data, &ext), OPOS_SUCCESS) << ext;
        ASSERT_EQ(ank.PrepareData(0, symbology, data, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(qr.MinimumModule(), 3);
        EXPECT_EQ(ank.MinimumModule(), 2);
        EXPECT_EQ(qr.Level(), 0x30);
        EXPECT_EQ(ank.Level(), 0x31);
        EXPECT_EQ(qr.Widths(PtrRotation::Normal), std::make_pair(line, LONG{1000}));
        EXPECT_EQ(qr.Widths(PtrRotation::Left90), std::make_pair(LONG{1000}, line)) << "swapped sideways";
        for (LONG rotation : {PtrRotation::Normal, PtrRotation::Left90, PtrRotation::Right90})
            EXPECT_EQ(ank.Widths(rotation), std::make_pair(line, line)) << "the line width in every rotation";
    }
}

// ---- the device preparation

CoreBytes bytesOf(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

// Answers each request by its script (kind and reply); every send is kept.
class ScriptedIO : public CDevicePreparationIO {
public:
    std::vector<CoreBytes> sent;
    std::vector<std::pair<CoreBytes, std::pair<LONG, CoreBytes>>> script;
    LONG Send(const CoreBytes& b) override
    {
        sent.push_back(b);
        m_replies.clear();
        for (const auto& [request, answer] : script)
            if (b.size() >= request.size() && b.compare(b.size() - request.size(), request.size(), request) == 0)
                m_replies.push_back(answer);
        return 0;
    }
    LONG WaitReply(LONG kind, DWORD) override
    {
        for (const auto& a : m_replies)
            if (a.first == kind) return 1;
        return 0;
    }
    CoreBytes TakeReply(LONG kind) override
    {
        for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
            if (it->first == kind) {
                CoreBytes r = it->second;
                m_replies.erase(it);
                return r;
            }
        return {};
    }

private:
    std::deque<std::pair<LONG, CoreBytes>> m_replies;
};

// Away from the first read on, back one second later.
class RestartingState : public CPtrCommonState {
public:
    explicit RestartingState(std::uint64_t backAt) : CPtrCommonState(nullptr, nullptr, nullptr), m_backAt(backAt) {}
    LONG IsState(LONG item, LONG station) override
    {
        const bool back = plat::clock().nowMs() >= m_backAt;
        if (item == 4) return back ? 0 : 1;
        if (item == 5) return back ? 1 : 0;
        if (item == 7 || item == 8) return 0;
        return CPtrCommonState::IsState(item, station);
    }

private:
    std::uint64_t m_backAt;
};

TEST(N576Preparation, TheModelIdThePrinterAnswersFramesTheRecordWrite)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    BoundPreparationA prep(u"QV-N576B", &printerkit::MakeFamilyPreparation<CDevicePreparationN576>);
    auto owned = std::make_unique<ScriptedIO>();
    ScriptedIO* io = owned.get();
    prep.SetPreparationIO(std::move(owned));
    prep.SetupRcmdCommand();
    EXPECT_EQ(prep.SetupDeviceFeatureFlags(), 0);
    const std::vector<LONG> flags = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(prep.FeatureFlag(i), flags[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(prep.PowerNotifyQuery(), bytesOf({0x1D, 0x49, 0x71}));
    const CoreBytes prefix = bytesOf({0x1B, 0x3D, 0x01});
    const CoreBytes record = bytesOf({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});
    io->script.push_back({bytesOf({0x1D, 0x49, 0x01}), {CDevicePreparationIO::ReplyByte, bytesOf({0x21})}});
    io->script.push_back({record, {CDevicePreparationIO::ReplyInformation, bytesOf({'_', 0x40, 0})}});
    RestartingState state(clock.nowMs() + 2000);
    state.InitInstance();
    prep.UseState(&state);
    LONG result = -1;
    clock.run([&] { result = prep.EnablePowerNotifySetting(); });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(io->sent.size(), 3u);
    EXPECT_EQ(io->sent[0], prefix + bytesOf({0x1D, 0x49, 0x01}));
    EXPECT_EQ(io->sent[1], prefix + bytesOf({0x1C, 0x7C, 0x7F, 0x21, 0x01, 0xFE, 0x80, 0x00, 0x00}) + record);
    EXPECT_EQ(io->sent[2], bytesOf({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42, 0x1C, 0x7C,
                                    0x7F, 0x21, 0x02, 0xFD, 0x01, 0x00, 0x00}));
    // No model id: nothing more is sent.
    io->sent.clear();
    io->script.erase(io->script.begin());
    EXPECT_EQ(prep.EnablePowerNotifySetting(), 0);
    EXPECT_EQ(io->sent.size(), 1u);
    // The family's creator.
    std::unique_ptr<::CDevicePreparation> made(CreateN576DevicePreparation(u"QV-N576BM"));
    EXPECT_NE(dynamic_cast<CDevicePreparationN576*>(&dynamic_cast<posprinter::BoundPreparationA&>(*made).Family()), nullptr);
    EXPECT_EQ(CreateN576DevicePreparation(u"QV-N613B"), nullptr);
}

}   // namespace
}   // namespace posprinter::testing
