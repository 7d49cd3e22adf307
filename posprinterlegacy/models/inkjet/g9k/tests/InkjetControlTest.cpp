// The inkjet slip family's controls on the legacy base's fake printer, with a printer state whose
// items a test scripts: the creator's names, the print side and its change, the restart wait, the
// recovery worker's hold and Release's wait for it. Waits run on the test clock.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kAsync.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kCtl.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTransaction.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"
#include "posprinterlegacy/tests/ControlTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

std::string text(const CStringEx& b) { return std::string(b.begin(), b.end()); }

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
constexpr LONG kSlip = 1;
// The printer's commands as the family's builder makes them.
const std::string kProcessIdRequest("\x1D\x28\x48\x06\x00\x30\x30" "FFFF", 11);
const std::string kProcessIdAnswer("\x37\x22" "FFFF\x00", 7);
const std::string kFront("\x1D\x28\x47\x02\x00\x30\x04", 7), kBack("\x1D\x28\x47\x02\x00\x30\x44", 7);
const std::string kStatusRequest("\x1D\x28\x47\x02\x00\x20\x30", 7);
const std::string kPrintStart("\x1D\x28\x47\x02\x00\x54\x01", 7);
const std::string kSelect("\x1B\x3D\x01", 3);

using ScriptedState = tests::ScriptedState<CPtrG9kState>;

// A family control with the scripted state and a printer that stays faulted after an error.
template <class Ctl> class Scripted final : public Ctl {
public:
    Scripted(CCommonProperty* property, COposEvent* events) : Ctl(nullptr, property, events, "L1", 0) {}
    ~Scripted() override { this->ExitClass(); }
    CPtrCommonState* CreateState() override
    {
        state = new ScriptedState(&this->m_propertyHolder, nullptr, &this->m_stateOwner);
        return state;
    }
    LONG GetRealtimeStatus(LONG* code) override
    {
        *code = 0;
        return faulted ? 1 : 0;
    }
    LONG InitializeDevice(LONG* ext) override
    {
        *ext = 0;
        return faulted ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
    }
    void StartRecovery()
    {
        this->SetConvertibleMode();
        this->StartStatusThread();
    }
    CPtrCommonRcmd* Rcmd() const { return this->m_rcmd.get(); }
    // The shared printer's preparation parts of this control, on its parts.
    std::unique_ptr<CPtrDevicePreparationParts> PreparationParts()
    {
        std::unique_ptr<CPtrDevicePreparationParts> p(this->CreatePreparationParts());
        p->SetParts(this->m_state, this->m_statistics, this->m_ptrProperty.get(), this->m_options.get(),
                    this->m_rcmd.get(), this->m_info.get(), nullptr, this->m_io.get(), this->m_async.get());
        p->SetDeviceKey(this->m_deviceKey);
        return p;
    }
    ScriptedState* state = nullptr;
    std::atomic<bool> faulted{false};
};

class InkjetControl : public tests::FakePrinterControl {
public:
    template <class Ctl = CPtrG9kCtl> Scripted<Ctl>* Make() { return Adopt(new Scripted<Ctl>(&property, &events)); }
};

// The creator: each model's four names in any case; any other name the QV-G9222's control.
TEST(InkjetCreator, TheSixteenNamesInAnyCase)
{
    struct Row {
        const char* name;
        const std::type_info& type;
    };
    const Row rows[] = {
        {"QV-G9222", typeid(CPtrG9kCtl)},     {"qv-g9222e", typeid(CPtrG9kCtl)},   {"QV-G9333P", typeid(CPtrG9333Ctl)},
        {"Qv-G9333u", typeid(CPtrG9333Ctl)},  {"QV-G9666", typeid(CPtrG9666Ctl)},  {"qv-g9666u", typeid(CPtrG9666Ctl)},
        {"QV-G9888E", typeid(CPtrG9888Ctl)},  {"qv-g9888p", typeid(CPtrG9888Ctl)}, {"Receipt printer", typeid(CPtrG9kCtl)},
        {"QV-G9333 ", typeid(CPtrG9kCtl)},    {"", typeid(CPtrG9kCtl)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CPtrCommonCtl> c(CreateInkjetFamilyCtl(nullptr, nullptr, nullptr, row.name, 0));
        ASSERT_NE(c, nullptr);
        const CPtrCommonCtl& made = *c;
        EXPECT_EQ(typeid(made), row.type);
    }
}

// The restart wait of a printer that never goes off: it looks for the printer going for half the
// time, then for it coming back until the time is up.
TEST_F(InkjetControl, ARestartWaitOfAPrinterThatNeverGoesOff)
{
    auto* c = Make();
    LONG out = 0, rc = 0;
    const std::uint64_t start = clock.nowMs();
    OnTheClock([&] { rc = c->WaitForRestart(15000, &out); });
    EXPECT_EQ(rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(out, OPOS_EX_NOT_READY);
    std::uint64_t lastGoing = 0, firstBack = ~std::uint64_t{0};
    for (const auto& [item, at] : c->state->Looks()) {
        if (item == 4) lastGoing = std::max(lastGoing, at - start);
        if (item == 5) firstBack = std::min(firstBack, at - start);
    }
    EXPECT_GE(lastGoing, 7000u);
    EXPECT_LT(lastGoing, 7500u);
    EXPECT_GE(firstBack, 7500u);
    // Back on line with the printer's offline bit clear: done.
    c->state->Set(5, 1);
    OnTheClock([&] { rc = c->WaitForRestart(15000, &out); });
    EXPECT_EQ(rc, OPOS_SUCCESS);
    EXPECT_EQ(out, 1);
}

// A slip in place on a printer that prints both sides; the printer answers the side request
// with `answer` and, once it was told to turn the slip, carries it away for a few looks.
class InkjetSlip : public InkjetControl {
protected:
    void SetUp() override
    {
        InkjetControl::SetUp();
        c = Make();
        store->SetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, 1, kSlip, 1);
        c->state->Set(21, 1);   // the top sensor sees the slip
        c->state->Set(24, 1);   // its front reported
        c->state->Set(11, [this]() -> LONG {
            const bool turned = sent().find(kPrintStart) != std::string::npos;
            return turned && carried++ < 3 ? 1 : 0;
        });
    }
    void Answer(const std::string& block) { fake->script(kStatusRequest, block, true); }
    LONG Change(LONG side, LONG* ext)
    {
        LONG rc = -1;
        carried = 0;
        OnTheClock([&] { rc = c->ChangePrintSide(side, ext); });
        return rc;
    }
    LONG Side() { return store->GetPropertyNumber(PIDXPtr_SlpPrintSide, kSlip, 1); }

    Scripted<CPtrG9kCtl>* c = nullptr;
    std::atomic<int> carried{0};
};

// Side 3 is the other side, both ways: the slip is turned and its status asked, then the side
// change and the print start go and the slip comes back.
TEST_F(InkjetSlip, ChangePrintSideTurnsTheSlipBothWays)
{
    Answer(std::string("\x37:\x02\x00", 4));
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    LONG ext = -1;
    ASSERT_EQ(Change(3, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(Side(), 2);
    std::string all = sent();
    const size_t turn = all.find(kBack), status = all.find(kStatusRequest), change = all.find(kSelect + kBack + kPrintStart);
    ASSERT_NE(change, std::string::npos) << "50, 71 with 2, 72";
    EXPECT_LT(turn, status);
    EXPECT_LT(status, change);

    fake->clearWrites();
    c->state->Set(24, 0);   // the back reported now
    ASSERT_EQ(Change(3, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(Side(), 1);
    all = sent();
    EXPECT_LT(all.find(kFront), all.find(kStatusRequest));
    EXPECT_NE(all.find(kSelect + kPrintStart), std::string::npos) << "side 1: 50 and 72 alone";
    EXPECT_EQ(all.find(kBack), std::string::npos);
}

TEST_F(InkjetSlip, ChangePrintSideSendsNothingItNeedNot)
{
    LONG ext = -1;
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    property.SetNumber(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(Change(1, &ext), OPOS_SUCCESS) << "side 1 on side 1, even while busy";
    property.SetNumber(PIDX_State, OPOS_S_IDLE);
    c->state->Set(21, 0);
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 0, kSlip, 1);
    EXPECT_EQ(Change(3, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0) << "no side to be opposite to";
    EXPECT_EQ(Change(4, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300001);
    EXPECT_TRUE(fake->writes().empty());
}

// A side request answered with three bytes is no answer: 106/10007, and the slip is turned back
// to the side it was on.
TEST_F(InkjetSlip, AShortSideAnswerTurnsTheSlipBack)
{
    Answer(std::string("\x37:\x00", 3));
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    LONG ext = -1;
    EXPECT_EQ(Change(2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(Side(), 1);
    const std::vector<std::string> w = fake->writes();
    ASSERT_FALSE(w.empty());
    EXPECT_NE(w.back().find(kFront), std::string::npos) << "turned back to the front";
    EXPECT_EQ(sent().find(kPrintStart), std::string::npos) << "no side change was sent";
}

// A slip transaction with front data takes no barcode and no finished sideways block once the
// slip shows its back: 106/10010, the transaction kept.
TEST_F(InkjetSlip, TheOtherSideIsRefusedBeforeItIsAdded)
{
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    store->SetPropertyNumber(8528, 1, kSlip, 1);   // the slip prints turned right
    LONG ext = -1;
    ASSERT_EQ(c->TransactionPrint(PTR_S_SLIP, 11, &ext), OPOS_SUCCESS) << ext;   // a transaction begins
    ASSERT_EQ(c->PrintBarCode(PTR_S_SLIP, "12345678901", PTR_BCS_UPCA, 50, 2, -2, -11, &ext),
              OPOS_SUCCESS)
        << ext;
    ASSERT_EQ(c->RotatePrint(PTR_S_SLIP, 257, &ext), OPOS_SUCCESS) << ext;   // turned right
    ASSERT_EQ(c->PrintNormal(PTR_S_SLIP, "TURNED\n", &ext), OPOS_SUCCESS) << ext;
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 2, kSlip, 1);
    ext = -1;
    EXPECT_EQ(c->RotatePrint(PTR_S_SLIP, 1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE) << "the sideways block";
    ext = -1;
    EXPECT_EQ(c->PrintBarCode(PTR_S_SLIP, "12345678901", PTR_BCS_UPCA, 50, 2, -2, -11, &ext),
              OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE) << "the barcode";
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    EXPECT_EQ(c->RotatePrint(PTR_S_SLIP, 1, &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(fake->writes().empty()) << "collected, not printed";
}

// DirectIO 121 is the print side by index.
TEST_F(InkjetSlip, DirectIo121ChangesThePrintSideByIndex)
{
    Answer(std::string("\x37:\x02\x00", 4));
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    LONG data = 2, ext = -1, rc = -1;
    OnTheClock([&] { rc = c->DirectIO(121, &data, nullptr, &ext); });
    EXPECT_EQ(rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    data = 1;
    OnTheClock([&] { rc = c->DirectIO(121, &data, nullptr, &ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(Side(), 2);
}

// The printer's answers as blocks: '7', a kind counted for the waiting request, the bytes, NUL.
std::string block(const std::string& bytes) { return "\x37!" + bytes + std::string(1, '\0'); }
const std::string kLayoutRequest("\x1D\x28\x45\x02\x00\x06\x03", 7);
const std::string kFontRequest("\x1D\x28\x45\x02\x00\x04\x08", 7);

// The receipt's paper layout from byte 4 of the printer's answer; an answer too short for it is
// no answer. The font size answer must hold more than 9 bytes.
TEST_F(InkjetControl, LayoutAndFontAnswers)
{
    auto* c = Make();
    store->SetPropertyNumber(stid::Paper, 0x01, 0, 1);
    struct Row {
        std::string answer;
        LONG rc, ext, index;
    };
    const Row rows[] = {
        {"12" "4", 0, 0, 2}, {"12" "5", 0, 0, 0}, {"12" "2", 0, 0, 3}, {"12" "9", 0, 0, 1}, {"12", 106, 10007, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        fake->script(kLayoutRequest, block(row.answer));
        LONG index = -5, ext = -1, rc = -1;
        OnTheClock([&] { rc = c->QueryPaperWidth(&index, &ext); });
        EXPECT_EQ(rc, row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(index, row.index);
    }
    fake->script(kFontRequest, block("123456"));   // 9 bytes with its frame
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = c->ReadFontSizeTypes(&ext); });
    EXPECT_EQ(rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
}

// The claim-time steps of a QV-G9666: the reset setting read and the reset only after a "0", the
// font size types from the answer, the paper layout "4" (index 2) rewritten to OptionPaperIndex
// with the restart wait, then the set-up with every byte of InitDeviceCustom.
TEST_F(InkjetControl, TheG9666sEnablingBytes)
{
    const std::string custom("\x1B\x00\x7A", 3);
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kKey, u"InitDeviceCustom", REG_BINARY,
                                std::vector<BYTE>(custom.begin(), custom.end())),
              ERROR_SUCCESS);
    auto* c = Make<CPtrG9666Ctl>();
    store->SetPropertyNumber(stid::Paper, 0x01, 0, 1);
    c->Options()->SetOption(5, 0, 0);   // OptionPaperIndex 0
    c->state->Set(5, 1);                 // on line again at once after each restart
    const std::string resetRead = text(c->Rcmd()->GetCommand(81, 0)), reset = text(c->Rcmd()->GetCommand(83, 0, 1));
    ASSERT_FALSE(reset.empty());
    fake->script(resetRead, block("1234567" "0"));   // byte 9: "0", no reset setting
    fake->script(kFontRequest, block("x" "1" "0" "56789"));
    fake->script(kLayoutRequest, block("12" "4"));
    fake->clearWrites();
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = c->ApplyPrinterSettings(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(ext, 1) << "the printer restarted";
    const std::string layoutWrite("\x1D\x28\x45\x04\x00\x05\x03\x05\x00", 9);   // index 0 writes 5
    std::string all = sent();
    const size_t r1 = all.find(resetRead), r2 = all.find(reset), f = all.find(kFontRequest),
                 l1 = all.find(kLayoutRequest), l2 = all.find(layoutWrite);
    ASSERT_NE(r2, std::string::npos);
    ASSERT_NE(l2, std::string::npos);
    EXPECT_LT(r1, r2);
    EXPECT_LT(r2, f);
    EXPECT_LT(f, l1);
    EXPECT_LT(l1, l2);
    EXPECT_EQ(store->GetPropertyString(1008003, 0, 1), u"43,60") << "the receipt's large font size type";

    // A reset setting already in place: no reset.
    fake->script(resetRead, block("1234567" "1"));
    fake->script(kFontRequest, block("x" "0" "0" "56789"));
    fake->script(kLayoutRequest, block("12" "5"));
    fake->clearWrites();
    OnTheClock([&] { rc = c->ApplyPrinterSettings(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(ext, 0) << "nothing changed";
    EXPECT_EQ(sent().find(reset), std::string::npos);

    fake->clearWrites();
    OnTheClock([&] { rc = c->SetupDevice(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    all = sent();
    EXPECT_NE(all.find(custom), std::string::npos) << "every byte, the zero too";
}

// The QV-G9666's identity at the enabling: the model, type and version, then the texts with item 14
// last; its first byte gives both sides (0x02) and the OCR-B typeface (0x08).
TEST_F(InkjetControl, TheG9666sIdentityAndItsCapabilityText)
{
    struct Row {
        char capability;
        LONG bothSides;
        const char16_t* typefaces;
    };
    for (const Row& row : {Row{0x0A, 1, u"OCR-B"}, Row{0x02, 1, u""}, Row{0x08, 0, u"OCR-B"}, Row{0x00, 0, u""}}) {
        SCOPED_TRACE(static_cast<int>(row.capability));
        auto* c = Make<CPtrG9666Ctl>();
        store->SetPropertyNumber(pid::InfoKind, 2, -1, 1);   // the identity with its texts
        store->SetPropertyNumber(pid::ModelId, 71, -1, 1);
        store->SetPropertyNumber(pid::FirmwareVersion, 0x41, -1, 1);
        c->Options()->SetOption(4, 1, 0);   // no firmware notice
        fake->script(std::string("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9), std::string("\x47\x0F\x41", 3));
        fake->script(std::string("\x1D\x49\x04", 3), std::string(1, '\0'));
        std::string texts;
        for (const std::string& t : {std::string("1.00"), std::string("MAKER"), std::string("QV-G9666"),
                                     std::string("SN1"), std::string("KANJI JAPANESE"), std::string(1, row.capability)})
            texts += "_" + t + std::string(1, '\0');
        fake->script(std::string("\x1D\x49\x45\x1D\x49\x70", 6), texts);
        LONG model = -5, ext = -1, rc = -1;
        OnTheClock([&] { rc = c->VerifyDevice(&model, &ext); });
        ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
        EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, kSlip, 1), row.bothSides);
        EXPECT_EQ(store->GetPropertyString(1008006, -1, 1), row.typefaces);
    }
    // Another model's id: the claim's device check fails before anything is taken from item 14.
    auto* c = Make<CPtrG9666Ctl>();
    store->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    store->SetPropertyNumber(pid::ModelId, 67, -1, 1);
    store->SetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, 1, kSlip, 1);
    fake->script(std::string("\x1D\x49\x01", 3), std::string("\x47\x0F\x41", 3));
    LONG model = -5, ext = -1, rc = -1;
    OnTheClock([&] { rc = c->VerifyDevice(&model, &ext); });
    EXPECT_EQ(rc, OPOS_E_ILLEGAL);
    EXPECT_NE(ext, 0);
    EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, kSlip, 1), 1);
}

// A shared QV-G9222's preparation checks the identity as the claim does: the double-byte code page
// from the font a multilingual printer names, both sides from item 14.
TEST_F(InkjetControl, APreparedPrintersCodePageAndSides)
{
    struct Row {
        const char* font;
        const char16_t* list;
    };
    for (const Row& row : {Row{"CHINA GB2312", u"437,936"}, Row{"THAI 3 PASS", u"437,874"}, Row{"TAIWAN BIG-5", u"437,950"}}) {
        SCOPED_TRACE(row.font);
        auto* c = Make();
        store->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        store->SetPropertyNumber(pid::ModelId, 67, -1, 1);
        store->SetPropertyNumber(8548, 11, -1, 1);   // CapCharacterSet: multilingual
        store->SetPropertyString(1008001, u"437,932", -1, 1);
        store->SetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, 0, kSlip, 1);
        fake->script(std::string("\x1D\x49\x01", 3), std::string("\x43\x0F\x41", 3));
        fake->script(std::string("\x1D\x49\x04", 3), std::string(1, '\0'));
        std::string texts;
        for (const std::string& t : {std::string("1.00"), std::string("MAKER"), std::string("QV-G9222"),
                                     std::string("SN1"), std::string(row.font), std::string("\x02")})
            texts += "_" + t + std::string(1, '\0');
        fake->script(std::string("\x1D\x49\x45\x1D\x49\x70", 6), texts);
        auto parts = c->PreparationParts();
        LONG model = -5, ext = -1, rc = -1;
        OnTheClock([&] { rc = parts->VerifyDevice(&model, &ext); });
        ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
        EXPECT_EQ(store->GetPropertyString(1008001, -1, 1), row.list);
        EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, kSlip, 1), 1);
    }
}

// The slip's rotated part collects only sideways blocks, each on the side it started on (0 read
// as 1).
TEST_F(InkjetControl, ASlipRotationKeepsToItsSide)
{
    auto* c = Make();
    store->SetPropertyNumber(8528, 1, kSlip, 1);   // the slip prints turned right, not left
    store->SetPropertyNumber(8524, 0, kSlip, 1);
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 0, kSlip, 1);
    printerkit::CPtrBaseRotate* rotate = c->Rotate(kSlip);
    ASSERT_NE(rotate, nullptr);
    const CStringEx line(reinterpret_cast<const BYTE*>("A\n"), 2);
    CStringEx out;
    rotate->SetRotation(259);
    EXPECT_EQ(rotate->AddPrintData(line), OPOS_E_ILLEGAL) << "a half turn is not collected here";
    EXPECT_EQ(rotate->Flush(out), OPOS_E_ILLEGAL);
    rotate->SetRotation(258);
    EXPECT_EQ(rotate->AddPrintData(line), OPOS_E_ILLEGAL) << "the slip cannot print turned left";
    rotate->SetRotation(257);
    EXPECT_EQ(rotate->Flush(out), OPOS_E_ILLEGAL) << "nothing collected";
    EXPECT_EQ(rotate->AddPrintData(line), OPOS_SUCCESS);
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    EXPECT_EQ(rotate->AddPrintData(line), OPOS_SUCCESS) << "side 0 was side 1";
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 2, kSlip, 1);
    EXPECT_EQ(rotate->AddPrintData(line), OPOS_E_ILLEGAL);
    EXPECT_EQ(rotate->Flush(out), OPOS_E_ILLEGAL) << "not on the other side";
    store->SetPropertyNumber(PIDXPtr_SlpPrintSide, 1, kSlip, 1);
    ASSERT_EQ(rotate->Flush(out), OPOS_SUCCESS);
    EXPECT_FALSE(out.empty());
}

// The OCR-B typeface escape and the attributes it cannot take.
TEST_F(InkjetControl, TheOcrbTypefaceAndItsAttributes)
{
    auto* c = Make<CPtrG9666Ctl>();
    store->SetPropertyString(1008006, u"OCR-B", -1, 1);
    const auto build = [&](const std::string& data) {
        printerkit::PTR_DATA_INFO record = CPtrCommonCtl::TextRecord(0);
        CStringEx out;
        LONG ext = 0;
        EXPECT_EQ(c->BuildPrintData(data, record, out, &ext), OPOS_SUCCESS) << ext;
        return text(out);
    };
    const std::string ocrb("\x1B\x4D\x61\x1B\x55\x01", 6);
    EXPECT_NE(build("\x1B|1fTA").find(ocrb), std::string::npos) << "ESC M a, then ESC U 1";
    EXPECT_EQ(store->GetPropertyNumber(g9kid::OcrbWanted, 0, 1), 1);
    EXPECT_EQ(build("\x1B|bCB"), build("B")) << "bold on under OCR-B: nothing";
    EXPECT_NE(build("\x1B|!bCB"), build("B")) << "bold off goes";
    EXPECT_EQ(build("\x1B|2hCB").substr(0, 1), "B") << "a double width: nothing before the text";
    EXPECT_EQ(build("\x1B|2fTA").substr(0, 1), "A") << "a typeface above 1 sends nothing";

    // Back to the normal font, then the normal font again: the font command and the restore
    // each time; only the change ends the line.
    const std::string lineEnd = text(c->Rcmd()->GetCommand(28, 0, 1));
    const std::string first = build("X\x1B|0fT"), again = build("X\x1B|0fT");
    EXPECT_EQ(store->GetPropertyNumber(g9kid::OcrbWanted, 0, 1), 0);
    ASSERT_GT(again.size(), 1u);
    EXPECT_NE(first.find(again.substr(1)), std::string::npos) << "the same font command and restore";
    EXPECT_EQ(first.substr(0, 1 + lineEnd.size()), "X" + lineEnd) << "the change ends the text's line first";
    EXPECT_EQ(again.find(lineEnd), std::string::npos) << "no change, no line end";
}

// A font size answer of "0" for the receipt, whose type is the large one: the QV-G9222's control
// switches it to the normal type, its preparation leaves it; the QV-G9666's both switch it, the
// QV-G9888's neither. A paper layout that matches OptionPaperIndex is not rewritten.
template <class Ctl> void FontSizeTypesOfBothRoads(InkjetControl& t, Scripted<Ctl>* c, bool control, bool prepared)
{
    CPtrCommonProperty* store = c->PtrProperty();
    auto* models = dynamic_cast<CPtrG9kProperty*>(store);
    ASSERT_NE(models, nullptr);
    store->SetPropertyNumber(stid::Paper, 0x01, 0, 1);
    c->Options()->SetOption(5, 0, 0);
    const auto large = [&] {
        EXPECT_EQ(models->SetFontSizeType(0, 1), 1);
        return store->GetPropertyString(1008003, 0, 1);
    };
    const auto answer = [&] {
        t.fake->script(kFontRequest, block("x" "0" "0" "56789"));
        t.fake->script(kLayoutRequest, block("12" "5"));   // index 0, as configured
    };
    const std::u16string largeList = large();
    answer();
    LONG ext = -1, rc = -1;
    t.OnTheClock([&] { rc = c->ReadFontSizeTypes(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(store->GetPropertyString(1008003, 0, 1) != largeList, control) << "the control's step";
    large();
    answer();
    auto parts = c->PreparationParts();
    t.fake->clearWrites();
    t.OnTheClock([&] { rc = parts->UpdatePaperWidth(&ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(ext, 0) << "the layout matched: nothing rewritten";
    EXPECT_EQ(store->GetPropertyString(1008003, 0, 1) != largeList, prepared) << "the preparation's step";
    EXPECT_EQ(t.sent().find("\x1D\x28\x45\x04\x00\x05\x03"), std::string::npos);
}

TEST_F(InkjetControl, FontSizeTypesOfTheControlsAndTheirPreparations)
{
    {
        SCOPED_TRACE("QV-G9222");
        FontSizeTypesOfBothRoads(*this, Make<CPtrG9kCtl>(), true, false);
    }
    {
        SCOPED_TRACE("QV-G9666");
        FontSizeTypesOfBothRoads(*this, Make<CPtrG9666Ctl>(), true, true);
    }
    {
        SCOPED_TRACE("QV-G9888");
        FontSizeTypesOfBothRoads(*this, Make<CPtrG9888Ctl>(), false, false);
    }
}

// The installation options at open: the endorsement unit for both sides (QV-G9222), the OCR-B
// font (QV-G9666; a missing option counts as installed).
TEST_F(InkjetControl, InstallationOptionsAtOpen)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK",
                                u"PeekRange", 0),
              ERROR_SUCCESS);
    struct Row {
        LONG option;
        LONG bothSides;
    };
    for (const Row& row : {Row{1, 1}, Row{0, 0}}) {
        SCOPED_TRACE(row.option);
        auto* c = Make();
        c->Options()->SetOption(27, row.option, 0);
        ASSERT_EQ(c->Open("POSPrinter", "L1", nullptr), OPOS_SUCCESS);
        EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, kSlip, 1), row.bothSides);
    }
    struct Ocrb {
        LONG option;
        const char16_t* list;
    };
    for (const Ocrb& row : {Ocrb{-1, u"OCR-B"}, Ocrb{0, u""}}) {
        auto* c = Make<CPtrG9666Ctl>();
        store->SetPropertyNumber(pid::OcrbFont, 1, -1, 1);
        c->Options()->SetOption(32, row.option, 0);
        ASSERT_EQ(c->Open("POSPrinter", "L1", nullptr), OPOS_SUCCESS);
        EXPECT_EQ(store->GetPropertyString(1008006, -1, 1), row.list);
    }
}

// The recovery worker holds the asynchronous worker while it runs; Release waits for it to end
// and the hold goes with it.
TEST_F(InkjetControl, ReleaseAwaitsTheRecoveryAndItsHold)
{
    auto* c = Make();
    c->faulted = true;   // every pass fails: the worker keeps trying
    OnTheClock([&] { c->StartRecovery(); });
    CPtrG9kHold* hold = HoldOf(c->Async());
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(c->IsRecoveryRunning(), 1);
    EXPECT_EQ(hold->IsHeld(), 1);
    EXPECT_EQ(c->state->IsRecovering(), 1);
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = c->Release(&ext); });
    EXPECT_EQ(rc, OPOS_SUCCESS);
    EXPECT_EQ(c->IsRecoveryRunning(), 0) << "the worker ended before Release returned";
    EXPECT_EQ(hold->IsHeld(), 0);
    EXPECT_EQ(c->state->IsRecovering(), 0);
    EXPECT_EQ(property.GetNumber(PIDX_Claimed), 0);
}

// Each station's journal copy is of its print transaction's class, the family's: the copy of a
// receipt transaction holds the bytes that transaction prints (on the QV-G9666 the OCR-B models'
// settings with the page area GS ( P), and the slip's copy records the side the slip is on.
TEST_F(InkjetControl, BothTransactionSetsAreTheFamilys)
{
    const struct {
        const char* model;
        std::function<CPtrCommonCtl*(InkjetControl&)> make;
    } rows[] = {
        /* 0 */ {"QV-G9222", [](InkjetControl& t) -> CPtrCommonCtl* { return t.Make<CPtrG9kCtl>(); }},
        /* 1 */ {"QV-G9666", [](InkjetControl& t) -> CPtrCommonCtl* { return t.Make<CPtrG9666Ctl>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        for (LONG side : {1, 2}) {
            CPtrCommonCtl* c = row.make(*this);
            for (LONG i = 0; i < 3; ++i) {
                ASSERT_TRUE(c->Transaction(i) && c->JournalTransaction(i)) << i;
                const CPtrTransaction &printed = *c->Transaction(i), &copy = *c->JournalTransaction(i);
                EXPECT_EQ(typeid(copy), typeid(printed)) << i;
            }
            LONG ext = -1;
            ASSERT_EQ(c->TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS) << ext;
            ASSERT_EQ(c->PrintNormal(PTR_S_RECEIPT, "LINE ONE\n", &ext), OPOS_SUCCESS) << ext;
            ASSERT_EQ(c->PrintNormal(PTR_S_RECEIPT, "LINE TWO\n", &ext), OPOS_SUCCESS) << ext;
            CStringEx printed, copy;
            ASSERT_EQ(c->Transaction(0)->GetData(printed), OPOS_SUCCESS);
            ASSERT_EQ(c->JournalTransaction(0)->GetData(copy), OPOS_SUCCESS);
            EXPECT_NE(text(printed).find("LINE TWO"), std::string::npos);
            EXPECT_EQ(text(copy), text(printed));

            store->SetPropertyNumber(PIDXPtr_SlpPrintSide, side, kSlip, 1);
            ASSERT_EQ(c->TransactionPrint(PTR_S_SLIP, 11, &ext), OPOS_SUCCESS) << ext;
            ASSERT_EQ(c->PrintNormal(PTR_S_SLIP, "SLIP LINE\n", &ext), OPOS_SUCCESS) << ext;
            const auto* slipCopy = dynamic_cast<const CPtrG9kTransaction*>(c->JournalTransaction(kSlip));
            ASSERT_NE(slipCopy, nullptr);
            EXPECT_EQ(slipCopy->RecordedSide(), side);
        }
    }
}

// Release leaves the slip to the printer: a form waiting at the entrance stays there (no eject),
// and with no slip in place the insertion lamp is left alone, though the slip has one and the
// option asks for it.
TEST_F(InkjetControl, ReleaseLeavesTheSlipAsItIs)
{
    const struct {
        const char* slip;
        LONG waiting;   // item 14: the printer holds a form at its entrance
    } rows[] = {
        /* 0 */ {"a form at the entrance", 1},
        /* 1 */ {"no slip in place", 0},
    };
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionLedControl", 1), ERROR_SUCCESS);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slip);
        auto* c = Make();
        store->SetPropertyNumber(stid::FunctionFlags, store->GetPropertyNumber(stid::FunctionFlags, kSlip, 1) | 0x20000,
                                 kSlip, 1);   // the slip's lamp
        c->state->Set(14, row.waiting);
        c->state->Set(21, 0);   // nothing at the top sensor
        fake->clearWrites();
        LONG ext = -1, rc = -1;
        OnTheClock([&] { rc = c->Release(&ext); });
        EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
        EXPECT_EQ(sent(), "");
    }
}

}   // namespace
