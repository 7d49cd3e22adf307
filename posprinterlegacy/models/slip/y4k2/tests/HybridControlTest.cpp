// The hybrid slip family's controls on the legacy base's fake printer: the creator's names, the
// device check (identity, firmware warnings, the slip's barcodes by firmware, the language), the
// reset setting query, the installation options, the preparation's check, the QV-N367's
// insertion and release, and a slip barcode refused while the printer recovers. Waits run on the
// test clock.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Ctl.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Parts.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"
#include "posprinterlegacy/tests/ControlTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace posprinterlegacy;
using namespace plat::opos;

namespace {

const char16_t* const kKey = tests::FakePrinterControl::kDeviceKey;
constexpr LONG kDevice = -1, kReceipt = 0, kSlip = 1;
const std::string kNumbers("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9), kNumber8("\x1D\x49\x04", 3);
const std::string kTexts("\x1D\x49\x44\x1D\x49\x45", 6);
const std::string kResetQuery("\x1B\x3D\x01\x1D\x49\x71", 6);

struct Warnings {
    int newer = 0, older = 0;
};

// A family control that counts its firmware warnings and has the item state.
template <class Ctl, class State> class Counted final : public Ctl {
public:
    Counted(CCommonProperty* property, COposEvent* events, const char* name = "L1")
        : Ctl(nullptr, property, events, name, 0)
    {}
    ~Counted() override { this->ExitClass(); }
    LONG WarnFirmwareNewer() override
    {
        if (warnings) ++warnings->newer;
        return 0;
    }
    LONG WarnFirmwareOlder() override
    {
        if (warnings) ++warnings->older;
        return 0;
    }
    CPtrCommonState* CreateState() override
    {
        state = new tests::ScriptedState<State>(&this->m_propertyHolder, nullptr, &this->m_stateOwner);
        return state;
    }
    std::unique_ptr<CPtrDevicePreparationParts> PreparationParts()
    {
        std::unique_ptr<CPtrDevicePreparationParts> p(this->CreatePreparationParts());
        p->SetParts(this->m_state, this->m_statistics, this->m_ptrProperty.get(), this->m_options.get(),
                    this->m_rcmd.get(), this->m_info.get(), nullptr, this->m_io.get(), this->m_async.get());
        p->SetDeviceKey(this->m_deviceKey);
        return p;
    }
    tests::ScriptedState<State>* state = nullptr;
    Warnings* warnings = nullptr;
};

class HybridControl : public tests::FakePrinterControl {
public:
    template <class Ctl = CPtrY4k2Ctl, class State = CPtrY4k2State> Counted<Ctl, State>* Make(const char* name = "L1")
    {
        auto* c = new Counted<Ctl, State>(&property, &events, name);
        warnings = Warnings{};
        c->warnings = &warnings;
        return Adopt(c);
    }
    // The printer's identity: model, firmware and the language text (number 8 0).
    void Identity(BYTE model, BYTE firmware, const std::string& language)
    {
        fake->script(kNumbers, std::string{char(model), 0x0F, char(firmware)}, true);
        fake->script(kNumber8, std::string(1, '\0'), true);
        std::string texts;
        for (const std::string& t : {std::string("1.00"), std::string("MAKER"), std::string("QV-Y4111II"),
                                     std::string("SN1"), language})
            texts += "_" + t + std::string(1, '\0');
        fake->script(kTexts, texts, true);
    }
    LONG Verify(LONG* ext)
    {
        LONG model = -5, rc = -1;
        OnTheClock([&] { rc = ctl->VerifyDevice(&model, ext); });
        return rc;
    }
    LONG Number(LONG id, LONG station = kDevice) { return store->GetPropertyNumber(id, station, 1); }

    Warnings warnings;
};

TEST(HybridCreator, EveryNameInAnyCaseAndAnyOtherTheY4k2Control)
{
    struct Row {
        const char* name;
        const std::type_info& type;
    };
    const Row rows[] = {
        {"QV-Y4111II", typeid(CPtrY4k2Ctl)},    {"qv-y4111iie", typeid(CPtrY4k2Ctl)},
        {"QV-Y4111IIM", typeid(CPtrY4k2MltCtl)}, {"qv-y4111iipm", typeid(CPtrY4k2MltCtl)},
        {"QV-Y4111IIMU", typeid(CPtrY4k2MltCtl)}, {"QV-Y4111IIME", typeid(CPtrY4k2MltCtl)},
        {"QV-Y4333", typeid(CPtrY4333Ctl)},     {"QV-Y4333U", typeid(CPtrY4333Ctl)},
        {"QV-N367", typeid(CPtrN367Ctl)},       {"qv-n367p", typeid(CPtrN367Ctl)},
        {"QV-N367M", typeid(CPtrN367MltCtl)},   {"QV-N367ME", typeid(CPtrN367MltCtl)},
        {"QV-Y4333 counter 2", typeid(CPtrY4k2Ctl)},     {"Slip printer", typeid(CPtrY4k2Ctl)},
        {"", typeid(CPtrY4k2Ctl)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CPtrCommonCtl> c(CreateHybridFamilyCtl(nullptr, nullptr, nullptr, row.name, 0));
        EXPECT_TRUE(suitetest::madeAs(c.get(), row.type));
    }
}

// The device check: the language before the firmware (a Japanese printer is compared with 73),
// no warning for level 68, the slip's barcodes only from level 96.
TEST_F(HybridControl, TheDeviceCheckByFirmwareAndLanguage)
{
    struct Row {
        bool multiLanguage;
        BYTE firmware;
        const char* language;
        int newer, older;
        LONG slipBarcode, supported, characterSet;
    };
    const Row rows[] = {
        {false, 100, "", 0, 0, 1, 100, 437},   {false, 101, "", 1, 0, 1, 100, 437},
        {false, 68, "", 0, 0, 0, 100, 437},    {false, 79, "", 0, 1, 0, 100, 437},
        {false, 96, "", 0, 1, 1, 100, 437},    {true, 73, "KANJI JAPANESE  ", 0, 0, 0, 73, 932},
        {true, 69, "CHINA GB2312", 0, 0, 0, 69, 936}, {true, 72, "TAIWAN BIG-5", 1, 0, 0, 69, 950},
        {true, 73, "KOREAN", 0, 0, 0, 73, 932},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.firmware) << " " << r.language);
        if (r.multiLanguage)
            Make<CPtrY4k2MltCtl>();
        else
            Make();
        if (r.multiLanguage) store->SetPropertyNumber(8533, 1, kSlip, 1);   // to see it dropped
        const LONG receiptChars = Number(8016, kReceipt);
        Identity(15, r.firmware, r.language);
        LONG ext = -1;
        ASSERT_EQ(Verify(&ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(warnings.newer, r.newer);
        EXPECT_EQ(warnings.older, r.older);
        EXPECT_EQ(Number(8533, kSlip), r.slipBarcode);
        EXPECT_EQ(Number(stid::Barcode, kSlip) != 0, r.slipBarcode == 1);
        EXPECT_EQ(Number(pid::FirmwareVersion), r.supported);
        EXPECT_EQ(Number(8002), r.characterSet);
        EXPECT_EQ(Number(8016, kReceipt), receiptChars);
    }
}

// Another model's id fails the check; without the texts' level only the numbers are asked, and
// without an identity check nothing.
TEST_F(HybridControl, AnotherPrinterFailsTheCheck)
{
    Make();
    Identity(33, 100, "");
    LONG ext = -1;
    EXPECT_EQ(Verify(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10003);
    // 0x10000 1: the numbers alone, no text is asked.
    store->SetPropertyNumber(pid::InfoKind, 1, kDevice, 1);
    store->SetPropertyNumber(pid::ModelId, 33, kDevice, 1);
    fake->clearWrites();
    EXPECT_EQ(Verify(&ext), OPOS_SUCCESS) << ext;
    EXPECT_NE(sent().find(kNumbers), std::string::npos);
    EXPECT_EQ(sent().find(kTexts), std::string::npos);
    store->SetPropertyNumber(pid::InfoKind, 0, kDevice, 1);
    fake->clearWrites();
    EXPECT_EQ(Verify(&ext), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty()) << "no identity check asks nothing";
}

// The QV-Y4333 checks as the common control: every older firmware warns, its slip keeps its
// barcodes, and a Japanese printer leaves the supported level alone.
TEST_F(HybridControl, TheY4333ChecksAsTheCommonControl)
{
    Make<CPtrY4333Ctl>();
    store->SetPropertyNumber(8548, 11, kDevice, 1);
    Identity(41, 68, "KANJI JAPANESE");
    LONG ext = -1;
    ASSERT_EQ(Verify(&ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(warnings.newer, 1) << "68 against the supported level 4";
    EXPECT_EQ(Number(8533, kSlip), 1);
    EXPECT_EQ(Number(pid::FirmwareVersion), 4);
}

// The reset setting query: '0' as the second byte asks for the reset, any other byte not; a
// shorter reply is no answer.
TEST_F(HybridControl, TheResetSettingQuery)
{
    struct Row {
        std::string reply;
        LONG rc, ext, flag;
    };
    const Row rows[] = {{std::string("_0\0", 3), OPOS_SUCCESS, 0, 0},
                        {std::string("_1\0", 3), OPOS_SUCCESS, 0, 1},
                        {std::string("_", 1), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reply.size());
        auto* c = Make();
        fake->script(kResetQuery, r.reply);
        LONG flag = -1, ext = -1, rc = -1;
        OnTheClock([&] { rc = c->QueryMemorySwitch(&flag, &ext); });
        EXPECT_EQ(rc, r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(flag, r.flag);
    }
    auto* c = Make<CPtrN367Ctl, CPtrN367State>();
    store->SetPropertyNumber(pid::MemorySwitch, 0, kDevice, 1);
    fake->clearWrites();
    LONG flag = -1, ext = -1;
    EXPECT_EQ(c->QueryMemorySwitch(&flag, &ext), OPOS_SUCCESS);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(fake->writes().empty());
}

// The reset: the setting record after ESC = 1, then the restart waited for 30000 ms in the group
// "Ptrs_E", else 10000 ms; a printer that never comes back ends it with 106/10019.
TEST_F(HybridControl, TheResetAndItsRestartWaitByGroup)
{
    const std::string record("\x1B\x3D\x01\x1C\x7C\x7F\x0F\x01\xFE\x80\x00\x00", 12);
    for (const char16_t* group : {u"Ptrs_E", u"Ptrs_P", u""}) {
        SCOPED_TRACE(plat::encode(CP_UTF8, group));
        if (*group) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"GroupID", group), ERROR_SUCCESS);
        }
        auto* c = Make();
        c->state->Set(4, 1);   // gone at once, never back
        fake->clearWrites();
        LONG ext = -1, rc = -1;
        const std::uint64_t start = clock.nowMs();
        OnTheClock([&] { rc = c->SetMemorySwitch(&ext); });
        const std::uint64_t waited = clock.nowMs() - start;
        EXPECT_EQ(rc, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NOT_READY);
        EXPECT_NE(sent().find(record), std::string::npos);
        const std::uint64_t expected = std::u16string_view(group) == u"Ptrs_E" ? 30000 : 10000;
        EXPECT_GE(waited, expected);
        EXPECT_LT(waited, expected + 1000);
    }
}

// An "M" model reads OptionMultilingualFont at the open; the printer's own language at the check
// wins.
TEST_F(HybridControl, TheMultilingualOptionThenThePrintersLanguage)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"OptionMultilingualFont", u"CHINA GB2312"), ERROR_SUCCESS);
    auto* c = Make<CPtrY4k2MltCtl>();
    c->ApplyInstallationOptions();
    EXPECT_EQ(Number(8002), 936);
    EXPECT_EQ(Number(pid::FirmwareVersion), 69);
    Identity(15, 73, "KANJI JAPANESE");
    LONG ext = -1;
    ASSERT_EQ(Verify(&ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(Number(8002), 932);
    EXPECT_EQ(Number(pid::FirmwareVersion), 73);
}

// The shared printer's check: the hybrid's with the Japanese level, the QV-Y4333's the common
// one's with the language alone.
TEST_F(HybridControl, ThePreparationsDeviceCheck)
{
    {
        auto* c = Make<CPtrY4k2MltCtl>();
        Identity(15, 79, "KANJI JAPANESE");
        auto parts = c->PreparationParts();
        LONG model = -5, ext = -1, rc = -1;
        OnTheClock([&] { rc = parts->VerifyDevice(&model, &ext); });
        ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
        EXPECT_EQ(Number(pid::FirmwareVersion), 73);
        EXPECT_EQ(Number(8002), 932);
        EXPECT_EQ(Number(stid::PageMax, kSlip), 0) << "below 96";
        EXPECT_EQ(warnings.older, 0) << "no warnings on the preparation's thread";
    }
    auto* c = Make<CPtrY4333Ctl>();
    store->SetPropertyNumber(8548, 11, kDevice, 1);
    store->SetPropertyString(1008001, u"437,932", kDevice, 1);
    Identity(41, 79, "CHINA GB2312");
    auto parts = c->PreparationParts();
    LONG model = -5, ext = -1, rc = -1;
    OnTheClock([&] { rc = parts->VerifyDevice(&model, &ext); });
    ASSERT_EQ(rc, OPOS_SUCCESS) << ext;
    EXPECT_EQ(Number(pid::FirmwareVersion), 4);
    EXPECT_EQ(store->GetPropertyString(1008001, kDevice, 1), u"437,936");
    EXPECT_EQ(Number(stid::PageMax, kSlip), 902);
}

// The QV-N367's EndInsertion by the slip's items: a printer still waiting ejects, a slip in place
// is refused, one at the entrance is taken in, none gives the lamp and 114/204.
TEST_F(HybridControl, TheN367sEndInsertion)
{
    struct Row {
        LONG waiting, atEntrance, inPlace;
        LONG rc, ext;
        bool sends;
    };
    const Row rows[] = {
        {0, 0, 1, OPOS_E_ILLEGAL, 10010, false},
        {0, 0, 0, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY, true},
        {0, 1, 0, OPOS_SUCCESS, 0, true},
        {1, 0, 0, OPOS_SUCCESS, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.waiting << r.atEntrance << r.inPlace);
        auto* c = Make<CPtrN367Ctl, CPtrN367State>();
        store->SetPropertyNumber(stid::FunctionFlags, 0x30003 | 0x20000, kSlip, 1);   // the slip has a lamp
        c->Options()->SetOption(10, 1, 0);                               // OptionLedControl
        store->SetPropertyNumber(stid::SlipRemovalWait, 1, kSlip, 1);
        fake->clearWrites();
        c->state->Set(14, r.waiting);
        c->state->Set(17, r.atEntrance);
        // A slip at the entrance is in place once the printer was told to take it.
        c->state->Set(11, [this, r]() -> LONG { return r.inPlace || (r.atEntrance && !fake->writes().empty()) ? 0 : 1; });
        LONG ext = -1, rc = -1;
        OnTheClock([&] { rc = c->EndInsertion(&ext); });
        EXPECT_EQ(rc, r.rc);
        EXPECT_EQ(ext, r.ext);
        EXPECT_EQ(!fake->writes().empty(), r.sends);
        if (r.atEntrance) {
            EXPECT_EQ(Number(stid::SlipRemovalWait, kSlip), 0);
        }
    }
    // Without a slip station, with a printer that answers no status, while busy.
    auto* c = Make<CPtrN367Ctl, CPtrN367State>();
    store->SetPropertyNumber(8544, 0, kSlip, 1);
    LONG ext = -1;
    EXPECT_EQ(c->EndInsertion(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 100002);
    store->SetPropertyNumber(8544, 1, kSlip, 1);
    property.SetNumber(PIDX_State, OPOS_S_BUSY);
    EXPECT_EQ(c->EndInsertion(&ext), OPOS_E_BUSY);
    store->SetPropertyNumber(pid::StatusRequests, 0, kDevice, 1);
    EXPECT_EQ(c->EndInsertion(&ext), OPOS_SUCCESS);
}

// The QV-N367's Release clears the output first and ejects a slip the printer still waits for;
// otherwise it asks for the lamp (which the cleared port part refuses, as it does any output
// right after a clear), and releases in both cases.
TEST_F(HybridControl, TheN367sRelease)
{
    for (LONG waiting : {1, 0}) {
        SCOPED_TRACE(waiting);
        auto* c = Make<CPtrN367Ctl, CPtrN367State>();
        store->SetPropertyNumber(stid::FunctionFlags, 0x30003 | 0x20000, kSlip, 1);
        c->Options()->SetOption(10, waiting ? 0 : 1, 0);
        c->state->Set(14, waiting);
        fake->clearWrites();
        LONG ext = -1, rc = -1;
        OnTheClock([&] { rc = c->Release(&ext); });
        EXPECT_EQ(rc, OPOS_SUCCESS) << ext;
        EXPECT_EQ(!fake->writes().empty(), waiting == 1) << "the eject";
        EXPECT_EQ(property.GetNumber(PIDX_Claimed), 0);
    }
}

// A slip barcode waits for a recovery to end as every output does: 106/10019.
TEST_F(HybridControl, ASlipBarcodeIsRefusedWhileThePrinterRecovers)
{
    auto* c = Make();
    c->state->Set(21, 1);
    c->state->EnableRecovering();
    fake->clearWrites();
    LONG ext = -1, rc = -1;
    OnTheClock([&] { rc = c->PrintBarCode(PTR_S_SLIP, "01234567890", PTR_BCS_UPCA, 40, 200, -2, -11, &ext); });
    EXPECT_EQ(rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_TRUE(fake->writes().empty());
}

}   // namespace
