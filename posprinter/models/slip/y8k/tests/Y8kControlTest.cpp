// The slip family's controls on the device core's double with a manual clock: the class by device
// name with its parts, the claim-time exchanges byte for byte (memory switch 8's paper index and
// paper type written with their restarts, the family's set-up string), the read-back of the shared
// group "Ptrs_E", the third generation's restart confirmation for "Ptrs_U" and its shared flag, the
// paper-type values at open, the firmware notice, the GroupID rule and DirectIO 170 and 900.
#include "outside/IoCoreA/include/QVInfo.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/slip/common/CPtrY8kIO.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "posprinter/models/slip/common/CPtrY8kCtl.h"
#include "posprinter/models/slip/common/CPtrY8kDevicePreparationParts.h"
#include "posprinter/models/slip/common/CPtrY8kProperty.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The printer's identity as the information part would read it (the information part's own
// exchange, GS I 33 among the common reads, is the information part's row in Y8kPartsTest).
class Y8kInfo : public CPtrBaseInfo {
public:
    std::map<LONG, LONG> numbers{{1, 36}, {6, 1}, {7, 41}, {6000, 1}, {6001, 1}, {6002, 1}};
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? "TALVO" : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        const auto it = numbers.find(type);
        if (it == numbers.end()) return OPOS_E_ILLEGAL;
        *value = it->second;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

const std::string kNul(1, '\0');
const std::string kSwitch1Request = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
const std::string kSwitch8Request = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
const std::string kPaperTypeWrite =
    str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32,
         0x32, 0x31, 0x32, 0x32, 0x32, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});

std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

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

class Y8kControlTest : public CompactClaimFixture<Y8kInfo, CPtrY8kCtl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // The printer: memory switch 1 set, memory switch 8 with its paper type (seventh byte) and
    // paper index (eighth byte); a restart is over at once.
    void Script(char type = '0', char index = '0', bool restarts = true)
    {
        if (restarts)
            for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        fake->script(kSwitch1Request, std::string("7!0000000") + "1" + "0" + kNul, true);
        fake->script(kSwitch8Request, std::string("7!0000") + type + index + "00" + kNul, true);
    }
    // The index of the first write from `from` on equal to bytes (npos when none).
    static size_t Find(const std::vector<std::string>& w, const std::string& bytes, size_t from = 0)
    {
        for (size_t i = from; i < w.size(); ++i)
            if (w[i] == bytes) return i;
        return std::string::npos;
    }
    static size_t FindInitialisation(const std::vector<std::string>& w, size_t from = 0)
    {
        for (size_t i = from; i < w.size(); ++i)
            if (w[i].find(kSelect + str({0x10, 0x05, 0x02, 0x1B, 0x40})) != std::string::npos) return i;
        return std::string::npos;
    }
    template <class Ctl> Ctl& MakeWith(LONG paperIndex, LONG paperType)
    {
        if (paperIndex >= 0) SetDeviceValue(u"OptionPaperIndex", static_cast<DWORD>(paperIndex));
        if (paperType != -9) SetDeviceValue(u"OptionPaperType", static_cast<DWORD>(paperType));
        Ctl& c = Make<Ctl>();
        // The receipt keeps its paper index and paper type in the printer.
        c.GetProperty()->SetPropertyNumber(stid::Paper, 0x201, 0, 1);
        return c;
    }
};

TEST_F(Y8kControlTest, TheClassesByNameAndTheirParts)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& io;
        const std::type_info& parts;
    };
    const Row rows[] = {
        {__LINE__, u"QV-Y8111II", typeid(CPtrY8k2Ctl), typeid(CPtrY8k2Property), typeid(CPtrY8k2Rcmd),
         typeid(CPtrY8kIO), typeid(CPtrY8k2DevicePreparationParts)},
        {__LINE__, u"QV-Y8111IIPM", typeid(CPtrY8k2MltCtl), typeid(CPtrY8k2MltProperty), typeid(CPtrY8k2Rcmd),
         typeid(CPtrY8kIO), typeid(CPtrY8k2DevicePreparationParts)},
        {__LINE__, u"qv-y8111iiie", typeid(CPtrY8k3Ctl), typeid(CPtrY8k3Property), typeid(CPtrY8k3Rcmd),
         typeid(CPtrY8k3IO), typeid(CPtrY8k3DevicePreparationParts)},
        {__LINE__, u"QV-Y8111IIIMU", typeid(CPtrY8k3MltCtl), typeid(CPtrY8k3MltProperty), typeid(CPtrY8k3Rcmd),
         typeid(CPtrY8k3IO), typeid(CPtrY8k3DevicePreparationParts)},
        // A name of the family that no row lists: the first generation's control.
        {__LINE__, u"QV-Y8111II unlisted", typeid(CPtrY8kCtl), typeid(CPtrY8kProperty), typeid(CPtrY8kRcmd),
         typeid(CPtrY8kIO), typeid(CPtrY8kDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = dynamic_cast<CPtrCommonCtl&>(*made);
        const CPtrBaseProperty& property = *c.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        ExpectParts(c, *c.GetProperty(), row.rcmd, row.io, typeid(CPtrRotate), row.parts);
    }
    // The first generation's multilingual leaf is reached by no name the family lists.
    CPtrY8kMltCtl& mlt = Make<CPtrY8kMltCtl>();
    const CPtrBaseProperty& property = *mlt.GetProperty();
    EXPECT_EQ(typeid(property), typeid(CPtrY8kMltProperty));
}

// Both switch bits off and options 5 and 6 at 1: the initialisation, the paper index read and
// written, the paper type read and written with the port held, each with its restart; the
// initialisation again; then the family's set-up string.
TEST_F(Y8kControlTest, TheSecondGenerationsClaimBytes)
{
    Script();
    CPtrY8k2Ctl& c = MakeWith<CPtrY8k2Ctl>(1, 1);
    LONG result = -1, ext = -1;
    iocore::fake::clearOutputCalls();
    const std::string failed = ClaimSetup(c, &result, &ext);
    const std::vector<std::string> w = fake->writes();
    ASSERT_EQ(result, OPOS_SUCCESS) << failed << " " << ext << "\n" << dump(w);
    CPtrCommonRcmd& rcmd = *c.CommandBuilder();
    const size_t first = FindInitialisation(w);
    ASSERT_NE(first, std::string::npos) << dump(w);
    EXPECT_NE(w[first].find(str({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37})),
              std::string::npos)
        << "the family's GS ( B";
    const size_t indexRead = Find(w, kSelect + kSwitch8Request, first);
    ASSERT_NE(indexRead, std::string::npos) << dump(w);
    const size_t indexWrite = Find(w, kSelect + core(rcmd.GetCommand(81, 0, 1)), indexRead);
    ASSERT_NE(indexWrite, std::string::npos) << dump(w);
    const size_t typeRead = Find(w, kSelect + kSwitch8Request, indexWrite);
    ASSERT_NE(typeRead, std::string::npos) << dump(w);
    const size_t typeWrite = Find(w, kSelect + kPaperTypeWrite, typeRead);
    ASSERT_NE(typeWrite, std::string::npos) << dump(w);
    const size_t again = FindInitialisation(w, typeWrite);
    ASSERT_NE(again, std::string::npos) << "initialised again after the restart\n" << dump(w);
    const std::string setup = kSelect + core(rcmd.GetCommand(24, 0, -1)) + core(rcmd.GetCommand(25, 0, 0)) +
        str({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x07, 0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x46, 0x37, 0x45, 0x38,
             0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01, 0x1D, 0x28, 0x48,
             0x03, 0x00, 0x31, 0x30, 0x01});
    ASSERT_EQ(w.back(), setup) << "no slip setting (GS ( z)\n" << dump(w);
    bool heldForTheType = false;
    for (const auto& call : iocore::fake::outputCalls()) heldForTheType = heldForTheType || call.exclusive;
    EXPECT_TRUE(heldForTheType) << "the switch writes hold the port";

    // The third generation adds GS ( H 0x40 after the clear-on-error settings.
    Reset();
    Script('1', '1');
    CPtrY8k3Ctl& third = MakeWith<CPtrY8k3Ctl>(1, 1);
    ClaimSetup(third, &result, &ext);
    ASSERT_EQ(result, OPOS_SUCCESS) << dump(fake->writes());
    EXPECT_EQ(fake->writes().back(), setup + str({0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01}));
    EXPECT_EQ(Find(fake->writes(), kSelect + kPaperTypeWrite), std::string::npos) << "the switch is as wanted";
}

// A printer that does not come back within the family's 30000 ms.
TEST_F(Y8kControlTest, TheSwitchWriteWaitsThirtySecondsForTheRestart)
{
    Script('0', '0', false);
    CPtrY8k2Ctl& c = MakeWith<CPtrY8k2Ctl>(1, 0);
    std::uint64_t ms = 0;
    LONG result = -1, ext = -1;
    const std::string failed = ClaimSetup(c, &result, &ext, &ms);
    EXPECT_EQ(failed, "CheckDeviceSettings");
    EXPECT_EQ(result, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_GE(ms, 30000u);
    EXPECT_LT(ms, 31000u);
}

// In the group "Ptrs_E" a failed switch write is accepted when the switch reads back as wanted
// after the restart (the printer restarted for another service object); read back otherwise, the
// write's failure is the result. Other groups give the failure at once.
TEST_F(Y8kControlTest, AFailedWriteOfTheSharedGroupIsReadBack)
{
    struct Row {
        int line;
        const char16_t* group;
        bool paperType;   // the type's write fails, else the index's
        LONG option;      // the option of the switch written (-1: absent)
        char before;      // the bit as read first
        char readBack;    // the bit after the restart
        LONG result, ext;
    };
    const Row rows[] = {
        {__LINE__, u"Ptrs_E", false, 1, '0', '1', OPOS_SUCCESS, 1},
        {__LINE__, u"Ptrs_E", false, 1, '0', '0', OPOS_E_ILLEGAL, -1},
        // An absent option 5 is index 0 in the write and in the comparison alike.
        {__LINE__, u"Ptrs_E", false, -1, '1', '0', OPOS_SUCCESS, 1},
        {__LINE__, u"Ptrs_E", false, -1, '1', '1', OPOS_E_ILLEGAL, -1},
        {__LINE__, u"Ptrs_E", true, 1, '0', '1', OPOS_SUCCESS, 1},
        {__LINE__, u"Ptrs_E", true, 1, '0', '0', OPOS_E_ILLEGAL, -1},
        {__LINE__, u"Ptrs_U", false, 1, '0', '1', OPOS_E_ILLEGAL, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        SetDeviceText(u"GroupID", row.group);
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        CPtrY8k2Ctl& c = MakeWith<CPtrY8k2Ctl>(row.paperType ? 1 : row.option, row.paperType ? row.option : 1);
        // One switch bit at a time, memory switch 1 not asked.
        c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
        c.GetProperty()->SetPropertyNumber(stid::Paper, row.paperType ? 0x200 : 0x01, 0, 1);
        const auto reply = [&](char bit) {
            return std::string("7!0000") + (row.paperType ? bit : '0') + (row.paperType ? '0' : bit) + "00" + kNul;
        };
        LONG ext = -1;
        Drive([&] { return c.Claim(1000, &ext); });
        ReportReady(c);
        fake->clearWrites();
        fake->script(kSwitch8Request, reply(row.before));
        fake->queueSendKinds({0});   // the read
        fake->queueSendKinds({1});   // the write fails in its send report
        // The read-back's answer is scripted once the first read has been answered.
        auto [r, ms] = Drive([&] { return c.CheckDeviceSettings(&ext); }, 20,
                             [&] { fake->script(kSwitch8Request, reply(row.readBack)); });
        EXPECT_EQ(r, row.result) << ext << "\n" << dump(fake->writes());
        if (row.ext >= 0) {
            EXPECT_EQ(ext, row.ext);
        }
        Reset();
        DeleteDeviceValue(u"GroupID");
        DeleteDeviceValue(u"OptionPaperIndex");
    }
}

// The third generation's restart: "Ptrs_U" must show the printer back twice, 1000 ms apart; a
// wait for item 5 also ends on item 6.
TEST_F(Y8kControlTest, TheThirdGenerationConfirmsTheRestartForPtrsU)
{
    struct Row {
        int line;
        const char16_t* group;
        LONG readyItem;
        bool confirmed;
    };
    const Row rows[] = {
        {__LINE__, u"Ptrs_U", 5, true},
        {__LINE__, u"Ptrs_E", 5, false},
        {__LINE__, u"Ptrs_E", 6, false},
        {__LINE__, nullptr, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        if (row.group) SetDeviceText(u"GroupID", row.group);
        iocore::fake::setStateItem(4, -1, 1);
        iocore::fake::setStateItem(row.readyItem, -1, 1);
        CPtrY8k3Ctl& c = Make<CPtrY8k3Ctl>();
        c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return c.WaitForPrinterReady(30000, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(ext, 1);
        if (row.confirmed) {
            EXPECT_GE(ms, CPtrY8k3Ctl::kConfirmMs);
        } else {
            EXPECT_LT(ms, CPtrY8k3Ctl::kConfirmMs);
        }
        Reset();
        DeleteDeviceValue(u"GroupID");
    }
    // The second generation's common wait has no confirmation and waits out item 5 alone.
    SetDeviceText(u"GroupID", u"Ptrs_U");
    iocore::fake::setStateItem(4, -1, 1);
    iocore::fake::setStateItem(5, -1, 1);
    CPtrY8k2Ctl& second = Make<CPtrY8k2Ctl>();
    second.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
    LONG ext = -1;
    EXPECT_LT(Drive([&] { return second.WaitForPrinterReady(30000, &ext); }).second, CPtrY8k3Ctl::kConfirmMs);
}

// Flag bit 0x1 of the printer's shared flags is set from the claim until the end of the release;
// ClearOutput is refused while the journal share is busy, Release clears whatever.
TEST_F(Y8kControlTest, TheThirdGenerationsClaimFlag)
{
    Script('1', '1');
    CPtrY8k3Ctl& c = Make<CPtrY8k3Ctl>();
    ASSERT_NE(c.SharedInfo(), nullptr);
    CQVInfo* shared = CQVInfo::Instance(u"POSPrinter\\Printer1");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetFlags() & 1, 0);
    LONG ext = -1;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    EXPECT_EQ(shared->GetFlags() & 1, 1);
    ReportReady(c);
    fake->clearWrites();
    EXPECT_EQ(Drive([&] { return c.ClearOutput(&ext); }).first, OPOS_SUCCESS);
    // The printer's buffers cleared after the output was dropped.
    EXPECT_NE(Find(fake->writes(), kSelect + core(c.CommandBuilder()->GetCommand(109, 0))), std::string::npos)
        << dump(fake->writes());
    EXPECT_EQ(Drive([&] { return c.Release(&ext); }).first, OPOS_SUCCESS);
    EXPECT_EQ(shared->GetFlags() & 1, 0);
    // A failed claim sets nothing.
    fake->setReachable(false);
    EXPECT_NE(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    EXPECT_EQ(shared->GetFlags() & 1, 0);
    fake->setReachable(true);
    CQVInfo::ReleaseInstance(u"POSPrinter\\Printer1");
}

// The receipt's paper values at open by OptionPaperType: 2 (or -2) touches none of them.
TEST_F(Y8kControlTest, ThePaperTypeValuesAtOpen)
{
    struct Row {
        int line;
        bool third;
        LONG option;   // -9: absent
        LONG cap2Colour, page, raster, area;
    };
    const Row rows[] = {
        {__LINE__, false, -9, 0, 831, 415, 831},  {__LINE__, false, 0, 0, 831, 415, 831},
        {__LINE__, false, 1, 1, 415, 207, 415},   {__LINE__, true, 0, 0, 1662, 415, 1662},
        {__LINE__, true, 1, 1, 1662, 207, 1662},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        if (row.third)
            MakeWith<CPtrY8k3Ctl>(-1, row.option);
        else
            MakeWith<CPtrY8k2Ctl>(-1, row.option);
        EXPECT_EQ(Get(8515, 0), row.cap2Colour);
        EXPECT_EQ(Get(stid::PageMax, 0), row.page);
        EXPECT_EQ(Get(stid::RasterBandY, 0), row.raster);
        EXPECT_EQ(Get(stid::PageAreaY, 0), row.area);
        EXPECT_EQ((Get(stid::PaperMode, 0) & 0x2) != 0, row.option == 1);
        Reset();
        DeleteDeviceValue(u"OptionPaperType");
    }
    // Type 2 (and -2) leaves the store's own values, as a store opened alone has them.
    std::unique_ptr<CSoProperty> relay = devcore::BindProperty(&soProperty);
    CPtrY8k2Property alone(relay.get());
    alone.ReadRegistrySettings(u"POSPrinter\\Printer1");
    for (DWORD other : {2u, static_cast<DWORD>(-2)}) {
        SetDeviceValue(u"OptionPaperType", other);
        Make<CPtrY8k2Ctl>();
        for (LONG id : {8515, 8553, stid::PageMax, stid::Bitmap, stid::RasterBandY, stid::PageAreaY})
            EXPECT_EQ(Get(id, 0), alone.GetPropertyNumber(id, 0, 1)) << other << " " << id;
        Reset();
    }
}

// A version 9 firmware below the supported one: no notice on the first generation, a notice on
// the later ones.
TEST_F(Y8kControlTest, FirmwareNineIsQuietOnlyOnTheFirstGeneration)
{
    struct Row {
        int line;
        bool first;
        LONG firmware;
        bool notice;
    };
    const Row rows[] = {
        {__LINE__, true, 9, false},
        {__LINE__, true, 8, true},
        {__LINE__, false, 9, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        plat::ui::clearMessageBoxes();
        info.numbers[7] = row.firmware;
        CPtrY8kCtl& c = row.first ? Make<CPtrY8kCtl>() : static_cast<CPtrY8kCtl&>(Make<CPtrY8k2Ctl>());
        LONG model = -1, ext = -1;
        EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(!plat::ui::messageBoxes().empty(), row.notice);
        Reset();
    }
}

// The clear-on-error setting stays on only for the group "Ptrs_S" exactly.
TEST_F(Y8kControlTest, TheGroupRuleComparesExactly)
{
    for (const char16_t* group : {u"Ptrs_S", u"ptrs_s", u"Ptrs_E"}) {
        SCOPED_TRACE(::testing::Message() << plat::encode(CP_ACP, group));
        SetDeviceText(u"GroupID", group);
        Make<CPtrY8kCtl>();
        EXPECT_EQ(Get(pid::ClearBufferOnError), std::u16string(group) == u"Ptrs_S" ? 1 : 0);
        Reset();
    }
}

// DirectIO 170 reports numbers 6001 and 6002 as bits; 900 writes the slip's emphasis where 6002 is
// set.
TEST_F(Y8kControlTest, DirectIo170And900)
{
    struct Row {
        int line;
        LONG n6001, n6002;
        LONG bits;
        LONG value;               // DirectIO 900's data
        LONG result900, ext900;
    };
    const Row rows[] = {
        {__LINE__, 0, 0, 0, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED},
        {__LINE__, 1, 0, 1, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED},
        {__LINE__, 1, 1, 3, 1, OPOS_SUCCESS, 0},
        {__LINE__, 0, 1, 2, 0, OPOS_SUCCESS, 0},
        {__LINE__, 1, 1, 3, 2, OPOS_E_ILLEGAL, badArgument(2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        info.numbers[6001] = row.n6001;
        info.numbers[6002] = row.n6002;
        Script('0', '0');
        CPtrY8k2Ctl& c = MakeWith<CPtrY8k2Ctl>(0, 0);
        LONG data = 0, ext = -1;
        BSTR text = nullptr;
        EXPECT_EQ(c.DirectIO(170, &data, &text, &ext), OPOS_E_NOTCLAIMED) << "claimed and enabled only";
        LONG result = -1;
        const std::string failed = ClaimSetup(c, &result, &ext);
        ASSERT_EQ(result, OPOS_SUCCESS) << failed << " " << ext;
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        data = 77;
        EXPECT_EQ(c.DirectIO(170, &data, &text, &ext), OPOS_SUCCESS);
        EXPECT_EQ(data, row.bits);
        data = row.value;
        c.GetProperty()->SetPropertyNumber(slipid::SlipEmphasis, 5, 1, 1);
        EXPECT_EQ(c.DirectIO(900, &data, &text, &ext), row.result900);
        EXPECT_EQ(ext, row.ext900);
        EXPECT_EQ(Get(slipid::SlipEmphasis, 1), row.result900 == OPOS_SUCCESS ? row.value : 5);
        Reset();
    }
}

}   // namespace
}   // namespace posprinter::testing

namespace posprinter::testing {
namespace {

using namespace plat::opos;

// The barcode text positions: none, above, below.
constexpr LONG kTextNone = -11, kTextAbove = -12, kTextBelow = -13;
const std::string kFormValue = str({0x1D, 0x72, 0x50});
const std::string kTurnToBack =
    kSelect + str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44, 0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01});

// The slip operations on a claimed and enabled second generation with a form in place (slip
// item 21), on both sides unless a row says otherwise.
class Y8kSlipTest : public Y8kControlTest {
protected:
    CPtrY8k2Ctl& Ready(bool multilingual = false)
    {
        Script('0', '0');
        iocore::fake::setStateItem(21, 1, 1);
        fake->script(kFormValue, std::string("7+120") + kNul, true);
        CPtrY8k2Ctl& c = multilingual ? MakeWith<CPtrY8k2MltCtl>(0, 0) : MakeWith<CPtrY8k2Ctl>(0, 0);
        LONG result = -1, ext = -1;
        const std::string failed = ClaimSetup(c, &result, &ext);
        EXPECT_EQ(result, OPOS_SUCCESS) << failed << " " << ext;
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        // The automatic status without the slip sensor's form: the face query, which goes to the
        // receipt's side of the port, is not held behind the form (the slip items are the rows').
        // The automatic status: a form held in the station.
        fake->emitData(str({0x10, 0x00, 0x00, 0x24}));
        EXPECT_TRUE(plat::testing::eventually([&] {
            LONG e = 0;
            return c.StatePart()->CheckCondition(1, 0, 0, 0, &e) == OPOS_SUCCESS;
        }));
        c.GetProperty()->SetPropertyNumber(8555, 1, 1, 1);   // both sides
        c.GetProperty()->SetPropertyNumber(8042, 1, 1, 1);   // on the face
        c.GetProperty()->SetPropertyNumber(8540, 1, 1, 1);   // full slips
        c.GetProperty()->SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
        c.GetProperty()->SetPropertyNumber(PIDX_State, OPOS_S_IDLE, -1, 1);
        fake->clearWrites();
        return c;
    }
};

TEST_F(Y8kSlipTest, ChangePrintSide)
{
    struct Row {
        int line;
        LONG current, side;
        bool bothSides, turning;
        LONG result, ext, sideAfter;
        bool turned;
    };
    const Row rows[] = {
        {__LINE__, 1, 1, true, false, OPOS_SUCCESS, 0, 1, false},                          // the same side
        {__LINE__, 0, 3, true, false, OPOS_E_ILLEGAL, 0, 0, false},                        // opposite of none
        {__LINE__, 1, 4, true, false, OPOS_E_ILLEGAL, badArgument(1), 1, false},
        {__LINE__, 1, 2, false, false, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, 1, false},
        {__LINE__, 1, 2, true, true, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 1, false},      // turning already
        {__LINE__, 1, 2, true, false, OPOS_SUCCESS, 0, 2, true},
        {__LINE__, 1, 3, true, false, OPOS_SUCCESS, 0, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k2Ctl& c = Ready();
        c.GetProperty()->SetPropertyNumber(8042, row.current, 1, 1);
        c.GetProperty()->SetPropertyNumber(8555, row.bothSides ? 1 : 0, 1, 1);
        if (row.turning) iocore::fake::setStateItem(11, 1, 1);
        LONG ext = -1;
        EXPECT_EQ(Drive([&] { return c.ChangePrintSide(row.side, &ext); }).first, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(Get(8042, 1), row.sideAfter);
        EXPECT_EQ(Find(fake->writes(), kTurnToBack) != std::string::npos, row.turned) << dump(fake->writes());
        iocore::fake::setStateItem(11, 1, -2);
        Reset();
    }
    // The side follows only while a form is in place; without one it is none.
    CPtrY8k2Ctl& c = Ready();
    c.SetSlipPrintSide(2);
    EXPECT_EQ(Get(8042, 1), 2);
    iocore::fake::setStateItem(21, 1, 0);
    c.SetSlipPrintSide(2);
    EXPECT_EQ(Get(8042, 1), 0);
}

// A slip transaction collected on the face is kept while the back is current: its printing and
// more text for it are refused (106/10010), the side change back sends nothing of it before the
// turn-over, and once the face is current again it prints.
TEST_F(Y8kSlipTest, TheTransactionKeptAcrossASideChange)
{
    constexpr LONG kTransactionOpen = 11, kTransactionClose = 12;
    CPtrY8k2Ctl& c = Ready();
    auto printed = [&] {
        for (const std::string& w : fake->writes())
            if (w.find("KEPT") != std::string::npos) return true;
        return false;
    };
    LONG ext = -1;
    ASSERT_EQ(c.TransactionPrint(PTR_S_SLIP, kTransactionOpen, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintNormal(PTR_S_SLIP, "KEPT\n", &ext), OPOS_SUCCESS);
    // The form turned to the back by the port part (a form laid in for both sides).
    c.GetProperty()->SetPropertyNumber(8042, 2, 1, 1);
    EXPECT_EQ(c.TransactionPrint(PTR_S_SLIP, kTransactionClose, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.PrintNormal(PTR_S_SLIP, "MORE\n", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // Pictures and barcodes for it are refused the same way.
    EXPECT_EQ(c.PrintMemoryBitmap(PTR_S_SLIP, "00", 1, -11, -2, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(c.PrintBarCode(PTR_S_SLIP, "12345", PTR_BCS_Code39, 50, 2, -2, kTextNone, &ext),
              OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_FALSE(printed()) << dump(fake->writes());
    const std::string toFace = kSelect + str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01});
    EXPECT_EQ(Drive([&] { return c.ChangePrintSide(1, &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_EQ(Get(8042, 1), 1);
    EXPECT_NE(Find(fake->writes(), toFace), std::string::npos) << dump(fake->writes());
    EXPECT_FALSE(printed()) << "nothing of it before the turn-over\n" << dump(fake->writes());
    // A barcode on the face goes into it, its rotation RotateSpecial's (0x80006 1).
    c.GetProperty()->SetPropertyNumber(stid::BarcodeOutsideRotation, 0, 1, 1);
    EXPECT_EQ(c.PrintBarCode(PTR_S_SLIP, "12345", PTR_BCS_Code39, 50, 2, -2, kTextNone, &ext),
              OPOS_SUCCESS) << ext;
    EXPECT_EQ(Get(stid::BarcodeOutsideRotation, 1), 1);
    EXPECT_EQ(c.TransactionPrint(PTR_S_SLIP, kTransactionClose, &ext), OPOS_SUCCESS) << ext;
    EXPECT_TRUE(printed()) << dump(fake->writes());
    for (const std::string& w : fake->writes()) EXPECT_EQ(w.find("MORE"), std::string::npos) << dump(fake->writes());
}

// DirectIO 121: 0 the face, 1 the back; another value is a bad data argument (300002).
TEST_F(Y8kSlipTest, DirectIo121SelectsTheSide)
{
    CPtrY8k2Ctl& c = Ready();
    LONG data = 2, ext = -1;
    BSTR text = nullptr;
    EXPECT_EQ(c.DirectIO(121, &data, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    data = 1;
    EXPECT_EQ(Drive([&] { return c.DirectIO(121, &data, &text, &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_EQ(Get(8042, 1), 2);
    EXPECT_NE(Find(fake->writes(), kTurnToBack), std::string::npos) << dump(fake->writes());
}

// DirectIO 120 switches between full slips (0) and validation paper (1).
TEST_F(Y8kSlipTest, DirectIo120SelectsTheFeedMode)
{
    CPtrY8k2Ctl& c = Ready();
    c.GetProperty()->SetPropertyNumber(stid::Paper, 0x60, 1, 1);
    BSTR text = nullptr;
    LONG ext = -1;
    for (LONG data : {1, 0}) {
        LONG d = data;
        EXPECT_EQ(c.DirectIO(120, &d, &text, &ext), OPOS_SUCCESS);
        EXPECT_EQ(Get(8540, 1), data == 0 ? 1 : 0);
    }
    LONG bad = 2;
    EXPECT_EQ(c.DirectIO(120, &bad, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
    c.GetProperty()->SetPropertyNumber(stid::Paper, 0x20, 1, 1);
    LONG one = 1;
    EXPECT_EQ(c.DirectIO(120, &one, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "the station cannot switch";
}

// On validation paper a slip barcode is at most 90 dots high with its text line of 9 counted:
// with text up to 81, without up to 90. What is allowed goes on as on full slips.
TEST_F(Y8kSlipTest, BarcodeHeightsOnValidationPaper)
{
    struct Row {
        int line;
        LONG height, textPosition;
        bool refused;
    };
    const Row rows[] = {
        {__LINE__, 81, kTextBelow, false},
        {__LINE__, 82, kTextBelow, true},
        {__LINE__, 82, kTextAbove, true},
        {__LINE__, 90, kTextNone, false},
        {__LINE__, 91, kTextNone, true},
    };
    CPtrY8k2Ctl& c = Ready();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        LONG fullExt = -1, ext = -1;
        c.GetProperty()->SetPropertyNumber(8540, 1, 1, 1);
        const LONG full = Drive([&] {
                              return c.PrintBarCode(PTR_S_SLIP, "12345", PTR_BCS_Code39, row.height, 2, -2,
                                                    row.textPosition, &fullExt);
                          }).first;
        c.GetProperty()->SetPropertyNumber(8540, 0, 1, 1);
        const LONG validation = Drive([&] {
                                    return c.PrintBarCode(PTR_S_SLIP, "12345", PTR_BCS_Code39, row.height, 2, -2,
                                                          row.textPosition, &ext);
                                }).first;
        if (row.refused) {
            EXPECT_EQ(validation, OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, badArgument(4));
        } else {
            EXPECT_EQ(validation, full);
            EXPECT_EQ(ext, fullExt);
        }
    }
}

// The family's barcode classes: no Data Matrix, Aztec or composite builder (those symbologies get
// the linear builder of the station's resolution, which refuses them).
TEST_F(Y8kSlipTest, TheBarcodeClasses)
{
    CPtrY8k2Ctl& c = Ready();
    struct Row {
        int line;
        LONG symbology;
        const std::type_info& builder;
    };
    const Row rows[] = {
        {__LINE__, PTR_BCS_GS1DATABAR_SO, typeid(printerkit::CPtrBarcodeRSS)},
        {__LINE__, PTR_BCS_PDF417, typeid(printerkit::CPtrBarcodePDF)},
        {__LINE__, PTR_BCS_MAXICODE_MODE6, typeid(printerkit::CPtrBarcodeMAXI)},
        {__LINE__, PTR_BCS_QRCODE_MODEL2, typeid(printerkit::CPtrBarcodeQR)},
        {__LINE__, PTR_BCS_DATAMATRIX, typeid(printerkit::CPtrBarcode)},
        {__LINE__, PTR_BCS_AZTEC, typeid(printerkit::CPtrBarcode)},
        {__LINE__, PTR_BCS_Code39, typeid(printerkit::CPtrBarcode)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseBarcode> builder = c.MakeBarcodeBuilder(row.symbology, 0);
        ASSERT_NE(builder, nullptr);
        const CPtrBaseBarcode& b = *builder;
        EXPECT_EQ(typeid(b), row.builder);
    }
}

// On validation paper a form printed and still marked inserted (0x80007) refuses a new insertion
// until it was taken out; full slips do not wait for the mark.
TEST_F(Y8kSlipTest, InsertionWhileTheValidationFormIsMarked)
{
    CPtrY8k2Ctl& c = Ready();
    iocore::fake::setStateItem(21, 1, 0);
    iocore::fake::setStateItem(16, 1, 1);
    c.GetProperty()->SetPropertyNumber(8540, 0, 1, 1);
    c.GetProperty()->SetPropertyNumber(stid::SlipSideToFeed, 1, 1, 1);
    LONG ext = -1;
    EXPECT_EQ(Drive([&] { return c.BeginInsertion(0, &ext); }).first, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_TRUE(fake->writes().empty()) << dump(fake->writes());
    c.GetProperty()->SetPropertyNumber(8540, 1, 1, 1);
    EXPECT_EQ(Drive([&] { return c.BeginInsertion(0, &ext); }).first, OPOS_E_TIMEOUT) << ext;
    // On validation paper the paper is let go first.
    c.GetProperty()->SetPropertyNumber(8540, 0, 1, 1);
    c.GetProperty()->SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
    fake->clearWrites();
    EXPECT_EQ(Drive([&] { return c.BeginInsertion(0, &ext); }).first, OPOS_E_TIMEOUT) << ext;
    const std::vector<std::string> w = fake->writes();
    const std::string letGo = kSelect + str({0x1B, 0x71});
    EXPECT_TRUE(!w.empty() && w.front().size() >= letGo.size() &&
                w.front().compare(w.front().size() - letGo.size(), letGo.size(), letGo) == 0)
        << dump(w);
}

// A registered bitmap needs the station's 0x80001 at 1, except on the multilingual leaves.
TEST_F(Y8kSlipTest, RegisteredBitmapsOfTheMultilingualLeaves)
{
    for (bool multilingual : {false, true}) {
        SCOPED_TRACE(::testing::Message() << (multilingual ? "multilingual" : "single-byte"));
        CPtrY8k2Ctl& c = Ready(multilingual);
        c.GetProperty()->SetPropertyNumber(8517, 1, 0, 1);
        c.GetProperty()->SetPropertyNumber(stid::StationSide, 0, 0, 1);
        LONG ext = -1;
        c.SetBitmap(1, PTR_S_RECEIPT, "/nonexistent.bmp", -11, -2, &ext);
        EXPECT_EQ(ext == OPOS_EX_WRONG_MODE, !multilingual) << ext;
        if (!multilingual) {
            EXPECT_EQ(c.SetBitmap(21, PTR_S_RECEIPT, "/nonexistent.bmp", -11, -2, &ext), OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, badArgument(1));
        }
        Reset();
    }
}

}   // namespace
}   // namespace posprinter::testing
