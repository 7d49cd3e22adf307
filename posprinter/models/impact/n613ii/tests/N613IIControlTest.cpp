// The N613II controls on the device core's double with a manual clock: the class by device name
// with its parts, and the claim-time exchanges (the notification switched on with its restart,
// reported so that the printer is initialised again; the paper width read and never written).
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/impact/n613ii/CPtrN613IICtl.h"
#include "posprinter/models/impact/n613ii/CPtrN613IIDevicePreparationParts.h"
#include "posprinter/models/impact/n613ii/CPtrN613IIParts.h"
#include "posprinter/models/impact/n613ii/CPtrN613II_IO.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Stands in for the information part, so the identity check gets its answers without any exchange
// on the port. Each read succeeds, and the start values, model 13 and number 8 at 0, describe a
// printer that the check accepts; a test changes a field to describe another one.
class N613IIInfo : public CPtrBaseInfo {
public:
    LONG model = 13, item8 = 0;
    std::string font = "CHINA GB18030";
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        // Only type 13 has a text; other types give an empty string, still with success.
        text = type == 13 ? font : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// Built by count, because a std::string made from the literal "\0" would stop at the zero byte and
// be empty.
const std::string kNul(1, '\0');
const std::string kPowerQuery = str({0x1D, 0x49, 0x71});
const std::string kRecordRequest = str({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});
const std::string kEnter = str({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00});
const std::string kLeave = str({0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00});
const std::string kWidthRequest = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
// The write and the leave sequence are expected as one port write, so they are joined here; in the
// same way the test expects kEnter and the record request together.
const std::string kRecordWrite = str({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42}) + kLeave;
// Holds only the beginning of the command, since the claim test compares it with the start of each
// write.
const std::string kSettingIn = kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});

class N613IIControlTest : public CompactClaimFixture<N613IIInfo, CPtrN613IIBCtl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
};

TEST_F(N613IIControlTest, TheClassesByNameAndTheirParts)
{
    // The control type is not only an expected value: it is handed to MakeFromCascade, while the
    // other two types are compared with the parts found on the control.
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& parts;
    };
    // The DU row expects the B preparation parts, and the APM row the B multilingual ones, so only
    // the control and property types follow the letter there. The fourth row is in lower case to
    // show that case does not matter, and the last one shows that an unknown ending gives the B
    // control.
    const Row rows[] = {
        {__LINE__, u"QV-N613IIB", typeid(CPtrN613IIBCtl), typeid(CPtrN613IIBProperty),
         typeid(CPtrN613IIBDevicePreparationParts)},
        {__LINE__, u"QV-N613IIDU", typeid(CPtrN613IIDCtl), typeid(CPtrN613IIDProperty),
         typeid(CPtrN613IIBDevicePreparationParts)},
        {__LINE__, u"QV-N613IIAPM", typeid(CPtrN613IIAMltCtl), typeid(CPtrN613IIAMltProperty),
         typeid(CPtrN613IIBMltDevicePreparationParts)},
        {__LINE__, u"qv-n613iibm_bme", typeid(CPtrN613IIBMltBMCtl), typeid(CPtrN613IIBMltBMProperty),
         typeid(CPtrN613IIBMltBMDevicePreparationParts)},
        {__LINE__, u"QV-N613II unlisted", typeid(CPtrN613IIBCtl), typeid(CPtrN613IIBProperty),
         typeid(CPtrN613IIBDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // The upper-cased name is passed first and the name as written second, which is what lets
        // the lower-case row find its class.
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = dynamic_cast<CPtrCommonCtl&>(*made);
        // typeid on a reference to a polymorphic class gives the type of the object itself. The
        // comparisons are therefore exact: a class derived from the expected one would fail too.
        const CPtrBaseProperty& property = *c.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        const CPtrCommonRcmd& rcmd = *c.CommandBuilder();
        EXPECT_EQ(typeid(rcmd), typeid(CPtrN613IIRcmd));
        const CPtrIO& io = *c.PortPart();
        EXPECT_EQ(typeid(io), typeid(CPtrN613II_IO));
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        ASSERT_NE(parts, nullptr);
        const CPtrDevicePreparationParts& p = *parts;
        EXPECT_EQ(typeid(p), row.parts);
        EXPECT_EQ(c.IsAutoPowerPort(), 1);
    }
}

TEST_F(N613IIControlTest, ClaimReportsTheRestartAndNeverWritesTheWidth)
{
    for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
    fake->script(kPowerQuery, std::string("_0") + kNul, true);
    // The reply carries 0x40, while the record write expected below carries 0x42. Bit 0x02 is thus
    // still off when the claim reads the record, so a write must follow.
    fake->script(kRecordRequest, str({'_', 0x40, 0x00}), true);
    // The literal is split after \x27 because a hex escape takes in every hex digit that follows;
    // unsplit, the 0 and 3 would become part of the escape.
    fake->script(kWidthRequest, std::string("7\x27" "03") + '4' + kNul, true);
    auto& c = Make<CPtrN613IIBCtl>();
    c.OptionsPart()->SetOption(5, 0, 0);
    // Neither -1 is an expected outcome, so a value that the claim leaves unwritten fails the
    // comparisons below.
    LONG result = -1, ext = -1;
    const std::string failed = ClaimSetup(c, &result, &ext);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(result, OPOS_SUCCESS);
    const auto w = fake->writes();
    const std::vector<std::string> expected = {kSelect + kPowerQuery, kSelect + kEnter + kRecordRequest, kRecordWrite,
                                               kSelect + kWidthRequest};
    // The expected writes are matched as a sequence with gaps: the index moves on only when the
    // next one turns up, and other writes may lie between. It reaches 4 only if all four came in
    // this order.
    size_t at = 0, initialisations = 0;
    for (const std::string& x : w) {
        if (at < expected.size() && x == expected[at]) ++at;
        // An initialisation is recognised by its 64 leading zero bytes with more data behind them.
        // Two are expected, the first one and the repeat after the restart.
        if (x.size() > 64 && x.compare(0, 64, std::string(64, '\0')) == 0) ++initialisations;
        // Tested on every write, not only on the expected ones, so a width setting at any point of
        // the claim fails. A write shorter than the prefix compares as different and passes.
        EXPECT_NE(x.compare(0, kSettingIn.size(), kSettingIn), 0) << "the width is never written";
    }
    EXPECT_EQ(at, expected.size());
    EXPECT_EQ(initialisations, 2u) << "initialised again after the restart";
    EXPECT_EQ(w.back(), kSelect + str({0x1B, 0x61, 0x00, 0x1D, 0x4C, 0x00, 0x00})) << "the N613 set-up bytes";
}

// The claim's initialisation by the device key: the offline-execution read (custom value 12)
// unless the group is "Ptrs_B" in any letter case, the extended status switched on with its
// offline form (id 132) when the printer executes offline, and the first-status wait on the
// status the printer is to send: the extended one (0x10002 bit 0x100) while offline execution is
// on, else the automatic status (bit 0x1).
TEST_F(N613IIControlTest, ClaimInitialisationFollowsTheOfflineExecutionSetting)
{
    const std::string customValueRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});
    // The two forms differ only in their last byte, 0x03 against 0xFF, so a search for one cannot
    // find the other.
    const std::string extendedOn = str({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x03});
    const std::string extendedOffline = str({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
    struct Row {
        const char* name;
        const char16_t* group;
        DWORD offlineDevice;
        char answer;        // byte 5 of the custom value's reply
        LONG statusBits;    // 0x10002
        bool statusSent;    // the printer reports its automatic status before the initialisation
        bool asked;         // custom value 12 read
        bool offline;       // the offline form of the extended status sent
        LONG result, ext;
    };
    // The last three rows send no status, so a wait shows up as OPOS_EX_NO_REPLY and its absence
    // as success. With 0x100 alone the offline printer fails and the online one passes; with 0x001
    // alone the online one fails. The rows with 0x101 and a status sent pass in both modes.
    const Row rows[] = {
        {"offline execution on", u"Ptrs_E", 1, '1', 0x101, true, true, true, OPOS_SUCCESS, 0},
        {"the printer answers 0", u"Ptrs_E", 1, '0', 0x101, true, true, false, OPOS_SUCCESS, 0},
        {"not an offline-execution device", u"Ptrs_E", 0, '1', 0x101, true, false, false, OPOS_SUCCESS, 0},
        {"group ptrs_b, any letter case", u"ptrs_b", 1, '1', 0x101, true, false, false, OPOS_SUCCESS, 0},
        {"offline: the wait is on the extended status", u"Ptrs_E", 1, '1', 0x100, false, true, true, OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY},
        {"online: no automatic status, no wait", u"Ptrs_E", 0, '1', 0x100, false, false, false, OPOS_SUCCESS, 0},
        {"online: the wait is on the automatic status", u"Ptrs_E", 0, '1', 0x001, false, false, false,
         OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        // The device key is filled before the control is made and claimed, so the values are there
        // whenever it reads them.
        SetDeviceText(u"GroupID", row.group);
        SetDeviceValue(u"OfflineExecutionDevice", row.offlineDevice);
        // The answer is scripted for every row, also where no request is expected; a stray request
        // then shows in the writes and not as a missing reply.
        fake->script(customValueRequest, std::string("7\x27" "12\x1F") + row.answer + kNul, true);
        auto& c = Make<CPtrN613IIBCtl>();
        // The property class starts with 257, which is 0x101, both bits set; the row's value
        // replaces it so that one of the two statuses can be left out.
        c.GetProperty()->SetPropertyNumber(pid::StatusRequests, row.statusBits, -1, 1);
        LONG ext = -1;
        // The claim must succeed in each row, as the expected failures belong to InitializeDevice
        // alone.
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        if (row.statusSent) ReportReady(c);
        // Drops what was written up to here, so the flags below describe the initialisation only.
        fake->clearWrites();
        EXPECT_EQ(Drive([&] { return c.InitializeDevice(&ext); }).first, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(c.StatePart()->IsOfflineExecution() == 1, row.offline);
        bool asked = false, offlineForm = false, plainForm = false;
        // The custom value request must be a whole write, while the status forms are searched for
        // inside a write and may be joined with other commands.
        for (const std::string& w : fake->writes()) {
            asked = asked || w == customValueRequest;
            offlineForm = offlineForm || w.find(extendedOffline) != std::string::npos;
            plainForm = plainForm || w.find(extendedOn) != std::string::npos;
        }
        EXPECT_EQ(asked, row.asked);
        EXPECT_EQ(offlineForm, row.offline);
        // The plain form needs bit 0x100 and no offline execution: the fourth row (0x101, online)
        // sends it, the last row (0x001) sends neither form.
        EXPECT_EQ(plainForm, !row.offline && (row.statusBits & 0x100) != 0);
    }
    // Deleted so that the last row's settings do not stay in the device key for a later test.
    DeleteDeviceValue(u"GroupID");
    DeleteDeviceValue(u"OfflineExecutionDevice");
}

// DirectIO 1900 reports the receipt alone: its offline item, a cutter or mechanical error as 4.
TEST_F(N613IIControlTest, OfflineStatusOfTheReceipt)
{
    auto& c = Make<CPtrN613IIBCtl>();
    LONG ext = -1;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    ReportReady(c);
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    struct Row {
        const char* name;
        bool initialised, offlineExecution, withData;
        std::string status;   // the automatic status the printer sends (empty: none)
        LONG result, ext, data;
    };
    // In the four rows that succeed the status decides the number: first byte 0x10 gives 0 and
    // 0x18 gives 1, while 0x08 or 0x20 in the second byte gives 4 or 5 although the first byte is
    // still 0x10. A refused call leaves the caller's number at -1.
    const Row rows[] = {
        {"not initialised", false, false, true, "", OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, -1},
        {"no offline execution", true, false, true, "", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, -1},
        {"no data", true, true, false, "", OPOS_E_ILLEGAL, OPOS_EX_BAD_ARGUMENT + 2, -1},
        {"online", true, true, true, str({0x10, 0x00, 0x00, 0x00}), OPOS_SUCCESS, 0, 0},
        {"offline", true, true, true, str({0x18, 0x00, 0x00, 0x00}), OPOS_SUCCESS, 0, 1},
        {"a cutter error", true, true, true, str({0x10, 0x08, 0x00, 0x00}), OPOS_SUCCESS, 0, 4},
        {"an unrecoverable error", true, true, true, str({0x10, 0x20, 0x00, 0x00}), OPOS_SUCCESS, 0, 5},
    };
    // The rows share one control and their order matters: the loop switches states on but never
    // off, so the refusals for missing initialisation and missing offline execution must come
    // before the rows that enable them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.initialised) c.StatePart()->EnableInitialized();
        if (row.offlineExecution) c.StatePart()->EnableOfflineExecutionSetting();
        // The status is put straight into the state part, so no port traffic is needed to bring
        // about each case.
        if (!row.status.empty()) c.StatePart()->SetState(1, row.status);
        LONG data = -1;
        BSTR text = nullptr;
        ext = -1;
        EXPECT_EQ(c.DirectIO(1900, row.withData ? &data : nullptr, &text, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(data, row.data);
    }
}

TEST_F(N613IIControlTest, WrongPrintersAreRefused)
{
    auto& c = Make<CPtrN613IIBCtl>();
    // The model still matches at 13, so number 8 alone causes the refusal.
    info.item8 = 1;
    // Starts at 0 so that the -1 expected below proves the refusal wrote it.
    LONG model = 0, ext = -1;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(model, -1);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    // The same control accepts the printer once the answer changes, so a refusal leaves nothing
    // behind and the information is asked for again.
    info.item8 = 0;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
}

}   // namespace
}   // namespace posprinter::testing
