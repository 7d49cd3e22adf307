// The Y8k5 and Y8k4 controls on the device core's double with a manual clock: the classes by device
// name, the claim-time exchanges byte for byte (memory switch 1 with its restart, the user setting
// and the value it leaves for the printer's other service objects, the set-up string), the values
// another service object stored, the identity, the values at open, DirectIO 170 and 900, the form
// check before a turn-over and the barcode builders.
#include "outside/IoCoreA/include/QVInfo.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/slip/common/CPtrY8k5IO.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "posprinter/models/slip/common/tests/SlipRecording.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Property.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Ctl.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5InstanceFactory.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Rcmd.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

class Y8k5Info : public CPtrBaseInfo {
public:
    std::map<LONG, LONG> numbers{{1, 36}, {6, 1}, {7, 41}, {6000, 1}, {6001, 1}, {6002, 1}};
    std::map<LONG, std::string> texts{{10, "TALVO"}};
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        const auto it = texts.find(type);
        if (it == texts.end()) return OPOS_E_ILLEGAL;
        text = it->second;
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
const std::string kFormValue = str({0x1D, 0x72, 0x50});
const std::string kFaceOne = str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04});
const std::string kFaceTwo = str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44});
constexpr char16_t kDevice[] = u"POSPrinter\\Printer1";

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

size_t Find(const std::vector<std::string>& w, const std::string& bytes, size_t from = 0)
{
    for (size_t i = from; i < w.size(); ++i)
        if (w[i] == bytes) return i;
    return std::string::npos;
}

// The single-byte leaf whose port part records what it is handed.
struct Y8k5Recording : RecordingFactory<CPtrY8k5InstanceFactory, CPtrY8k5IO> {
    Y8k5Recording() : RecordingFactory<CPtrY8k5InstanceFactory, CPtrY8k5IO>(Y8k5Parts{}) {}
};
using RecordingY8k5AnkCtl = RecordingControl<CPtrY8k5AnkCtl, Y8k5Recording>;

// Whether the reply modes end with tail.
bool EndsWith(const std::vector<LONG>& modes, const std::vector<LONG>& tail)
{
    return modes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), modes.end() - tail.size());
}

class Y8k5ControlTest : public CompactClaimFixture<Y8k5Info, CPtrY8k5Ctl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // The user-setting request of the control's builder.
    static std::string UserSettingRequest(CPtrCommonCtl& c) { return kSelect + core(c.CommandBuilder()->GetCommand(79, 0, -1)); }
    // The printer: memory switch 1 as `on`, the user setting's reply; a restart is over at once.
    void Script(CPtrCommonCtl& c, char on, const std::string& setting)
    {
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        fake->script(kSwitch1Request, std::string("7!0000000") + on + "0" + kNul, true);
        fake->script(core(c.CommandBuilder()->GetCommand(79, 0, -1)), setting, true);
    }
    template <class Ctl> Ctl& MakeReading()
    {
        Ctl& c = Make<Ctl>();
        // The receipt's user setting is read at claim.
        c.GetProperty()->SetPropertyNumber(stid::Paper, 0x01, 0, 1);
        return c;
    }
    // The printer's stored number of name (ok false when there is none).
    LONG Stored(CPtrCommonCtl& c, const char16_t* name, DWORD size, bool* ok)
    {
        LONG v = 0;
        DWORD returned = 0;
        *ok = c.PortPart()->IOCtl(0x4007000A, name, size, &v, sizeof v, &returned) == 0;
        return v;
    }
};

const std::string kSetting2 = std::string("7'3") + "\x1F" + "2" + kNul;
// The receipt's 0x40004 as the store answers it: the width of setting 1, of setting 0.
constexpr LONG kNarrow = 360, kWide = 512;

TEST_F(Y8k5ControlTest, TheClassesByName)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& rcmd;
    };
    const Row rows[] = {
        {__LINE__, u"QV-Y8111V", typeid(CPtrY8k5AnkCtl), typeid(CPtrY8k5Rcmd)},
        {__LINE__, u"QV-Y8111VB", typeid(CPtrY8k5AnkCtl), typeid(CPtrY8k5Rcmd)},
        {__LINE__, u"qv-y8111vp", typeid(CPtrY8k5AnkCtl), typeid(CPtrY8k5Rcmd)},
        {__LINE__, u"QV-Y8111VMB", typeid(CPtrY8k5MltCtl), typeid(CPtrY8k5Rcmd)},
        {__LINE__, u"QV-Y8111VP till 2", typeid(CPtrY8k5Ctl), typeid(CPtrY8k5Rcmd)},
        {__LINE__, u"QV-Y8111IV", typeid(CPtrY8k4AnkCtl), typeid(CPtrY8k4Rcmd)},
        {__LINE__, u"QV-Y8111IVME", typeid(CPtrY8k4MltCtl), typeid(CPtrY8k4Rcmd)},
        {__LINE__, u"QV-Y8111IVE till 2", typeid(CPtrY8k4Ctl), typeid(CPtrY8k4Rcmd)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto* c = dynamic_cast<CPtrY8k5Ctl*>(made.get());
        ASSERT_NE(c, nullptr);
        // The line's own builder.
        const CPtrCommonRcmd& rcmd = *c->CommandBuilder();
        EXPECT_EQ(typeid(rcmd), row.rcmd);
        made.reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// Memory switch 1 clear: the common initialisation with the family's GS ( B, the switch read and
// written with the port held and the restart awaited; the initialisation again; the user setting,
// whose fifth byte gives the width and goes to the printer's value store; no paper-index or
// paper-type bytes; the family's set-up string with the slip setting at its end.
TEST_F(Y8k5ControlTest, TheClaimBytes)
{
    SetDeviceValue(u"OptionPanel", 1);
    auto& c = MakeReading<RecordingY8k5AnkCtl>();
    Script(c, '0', kSetting2);
    LONG result = -1, ext = -1;
    iocore::fake::clearOutputCalls();
    HandedCalls::Clear();
    const std::string failed = ClaimSetup(c, &result, &ext);
    const std::vector<std::string> w = fake->writes();
    ASSERT_EQ(result, OPOS_SUCCESS) << failed << " " << ext << "\n" << dump(w);
    ASSERT_FALSE(w.empty());
    EXPECT_NE(w[0].find(str({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37})),
              std::string::npos)
        << dump(w);
    const size_t read = Find(w, kSelect + kSwitch1Request);
    ASSERT_NE(read, std::string::npos) << dump(w);
    const size_t write = Find(w, kSelect + core(c.CommandBuilder()->GetCommand(82, 0)), read);
    ASSERT_NE(write, std::string::npos) << dump(w);
    const size_t setting = Find(w, UserSettingRequest(c), write);
    ASSERT_NE(setting, std::string::npos) << dump(w);
    EXPECT_EQ(w[setting], str({0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03})) << "customize value 3";
    for (const LONG value : {0L, 1L})
        for (const LONG command : {81L, 117L})
            EXPECT_EQ(Find(w, kSelect + core(c.CommandBuilder()->GetCommand(command, 0, value))), std::string::npos)
                << "no paper index or type\n" << dump(w);
    EXPECT_EQ(Get(stid::LineWidthMax, 0), kNarrow);
    bool ok = false;
    EXPECT_EQ(Stored(c, u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", &ok), 0x32);
    EXPECT_TRUE(ok);
    // The family's set-up string: ESC = 1, justification and margin first, the extended status
    // enable, GS ( H 0x40 and the panel setting, the slip setting (command 129) last.
    CPtrCommonRcmd& rcmd = *c.CommandBuilder();
    const std::string& setup = w.back();
    const std::string head = kSelect + core(rcmd.GetCommand(24, 0, -1)) + core(rcmd.GetCommand(25, 0, 0));
    EXPECT_EQ(setup.substr(0, head.size()), head) << dump(w);
    EXPECT_NE(setup.find(core(rcmd.GetCommand(10004, 0))), std::string::npos) << dump(w);
    EXPECT_NE(setup.find(str({0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01}) + core(rcmd.GetCommand(106, 0, 0))),
              std::string::npos)
        << dump(w);
    const std::string slip = core(rcmd.GetCommand(129, 1, Get(stid::EndorseFont, 1)));
    EXPECT_EQ(setup.substr(setup.size() - slip.size()), slip) << dump(w);
    bool held = false;
    for (const auto& call : iocore::fake::outputCalls()) held = held || call.exclusive;
    EXPECT_TRUE(held) << "the switch write holds the port";
    EXPECT_EQ(ext, 0);
    // The records and reply modes: the switch write with the port held (7), the user setting
    // held and awaited (7, 6), the set-up string.
    const std::vector<HandedCall> handed = HandedCalls::All();
    struct Sent {
        const char* what;
        std::string bytes;
        std::vector<LONG> modes, record;
    };
    const Sent sent[] = {
        {"switch write", w[write], {7}, {-1, -2, 1, 520, -1, 0, 784, 0}},
        {"user setting", w[setting], {7, 6}, {-1, -2, 1, 520, -1, 0, 848, 0}},
        {"set-up string", setup, {}, {-2, -2, 1, 520, -1, 0, 800, 0}},
    };
    for (const Sent& one : sent) {
        SCOPED_TRACE(one.what);
        const size_t at = HandedCalls::FindOutput(handed, one.bytes);
        ASSERT_LT(at, handed.size());
        EXPECT_EQ(handed[at].Record(), one.record);
        EXPECT_TRUE(EndsWith(HandedCalls::ModesBefore(handed, at), one.modes));
    }
    CQVInfo::ReleaseInstance(kDevice);
}

// The user setting's replies: the fifth byte decides (the fourth is the separator); a reply under 5
// bytes is refused.
TEST_F(Y8k5ControlTest, TheUserSettingReplies)
{
    struct Row {
        int line;
        std::string reply;
        LONG result, ext, width, stored;
    };
    const Row rows[] = {
        {__LINE__, kSetting2, OPOS_SUCCESS, 0, 1, 0x32},
        {__LINE__, std::string("7'3\x1F") + "6" + kNul, OPOS_SUCCESS, 0, 0, 0x36},
        {__LINE__, std::string("7'3\x1F") + "6x" + kNul, OPOS_SUCCESS, 0, 0, 0x36},
        {__LINE__, std::string("7'3") + kNul, OPOS_E_ILLEGAL, 0, -1, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k5AnkCtl& c = MakeReading<CPtrY8k5AnkCtl>();
        Script(c, '1', row.reply);
        LONG ext = -1;
        Drive([&] { return c.Claim(1000, &ext); });
        ReportReady(c);
        LONG unset = 7;
        DWORD returned = 0;
        c.PortPart()->IOCtl(0x6007000E, u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", &unset, 4, &returned);
        const LONG before = Get(stid::LineWidthMax, 0);
        LONG width = -7;
        EXPECT_EQ(Drive([&] { return c.ReadPaperWidth(&width, &ext); }).first, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(Get(stid::LineWidthMax, 0), row.width == 1 ? kNarrow : row.width == 0 ? kWide : before);
        bool ok = false;
        const LONG stored = Stored(c, u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", &ok);
        EXPECT_EQ(ok ? stored : -1, row.stored);
        Reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// A failed switch write: in "Ptrs_E" the claim goes on when the switch reads set after the restart,
// else (and in any other group) the write's failure is the result.
TEST_F(Y8k5ControlTest, AFailedSwitchWrite)
{
    struct Row {
        int line;
        const char16_t* group;
        char readBack;
        LONG result;
    };
    const Row rows[] = {
        {__LINE__, u"Ptrs_E", '1', OPOS_SUCCESS},
        {__LINE__, u"Ptrs_E", '0', OPOS_E_FAILURE},
        {__LINE__, u"Ptrs_S", '1', OPOS_E_FAILURE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        SetDeviceText(u"GroupID", row.group);
        CPtrY8k5AnkCtl& c = Make<CPtrY8k5AnkCtl>();
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        LONG ext = -1;
        Drive([&] { return c.Claim(1000, &ext); });
        ReportReady(c);
        fake->clearWrites();
        fake->script(kSwitch1Request, std::string("7!0000000") + "0" + "0" + kNul);
        fake->queueSendKinds({0});   // the read
        fake->queueSendKinds({1});   // the write fails in its send report
        fake->script(core(c.CommandBuilder()->GetCommand(79, 0, -1)), kSetting2, true);
        auto [r, ms] = Drive([&] { return c.CheckDeviceSettings(&ext); }, 20, [&] {
            fake->script(kSwitch1Request, std::string("7!0000000") + row.readBack + "0" + kNul);
        });
        if (row.result == OPOS_SUCCESS) {
            EXPECT_EQ(r, OPOS_SUCCESS) << ext << "\n" << dump(fake->writes());
            EXPECT_EQ(ext, 1);
        } else {
            EXPECT_NE(r, OPOS_SUCCESS) << dump(fake->writes());
        }
        Reset();
        DeleteDeviceValue(u"GroupID");
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// What another service object of the printer stored: the user-setting byte (0x36 width 0, else 1;
// the width then counts as read), the type id's both-sides bit and the family information's
// validation bit, read only within its 10-byte record.
TEST_F(Y8k5ControlTest, TheStoredSettings)
{
    struct Row {
        int line;
        LONG setting;        // -1: none stored
        LONG typeId;         // -1: none stored
        std::string id33;    // empty: none stored
        LONG width, bothSides, faceBits, faceValue;
    };
    const Row rows[] = {
        // The stored text begins at the reply's third byte: its byte 1 is the reply's fourth.
        {__LINE__, 0x32, 0x40, std::string("\x01\x64", 2), kNarrow, 1, 96, 90},
        {__LINE__, 0x36, 0x00, std::string("\x01\x04\x20", 3), kWide, 0, 32, 0},
        {__LINE__, 0x32, 0x40, std::string("\x64", 1), kNarrow, 1, 32, 0},
        {__LINE__, 0x32, 0x40, std::string("\x01\x64" "0123456789", 12), kNarrow, 1, 32, 0},
        {__LINE__, 0x32, -1, std::string("\x01\x64", 2), kNarrow, -1, -1, -1},
        {__LINE__, -1, 0x40, std::string("\x01\x64", 2), 0, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k5AnkCtl& c = Make<CPtrY8k5AnkCtl>();
        CPtrIO& io = *c.PortPart();
        DWORD returned = 0;
        // A name that holds bytes reads as no number.
        const auto storeNumber = [&](const char16_t* name, DWORD size, LONG value) {
            std::string none = "-";
            LONG v = value;
            return value >= 0 ? io.IOCtl(0x6007000E, name, size, &v, 4, &returned)
                              : io.IOCtl(0x6007000D, name, size, none.data(), 1, &returned);
        };
        ASSERT_EQ(storeNumber(u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", row.setting), 0);
        ASSERT_EQ(storeNumber(u"QV.PrinterID.2", sizeof u"QV.PrinterID.2", row.typeId), 0);
        if (!row.id33.empty()) {
            std::string bytes = row.id33;
            ASSERT_EQ(io.IOCtl(0x6007000D, u"QV.PrinterID.33", sizeof u"QV.PrinterID.33", bytes.data(),
                               static_cast<DWORD>(bytes.size()), &returned),
                      0);
        }
        const LONG before = Get(stid::LineWidthMax, 0);
        c.GetProperty()->SetPropertyNumber(8555, -1, 1, 1);
        c.GetProperty()->SetPropertyNumber(stid::Paper, -1, 1, 1);
        c.GetProperty()->SetPropertyNumber(stid::ValidationPrintLen, -1, 1, 1);
        LONG ext = -1;
        EXPECT_EQ(c.ReadStoredSettings(&ext), OPOS_SUCCESS);
        EXPECT_EQ(Get(stid::LineWidthMax, 0), row.width == 0 ? before : row.width);
        EXPECT_EQ(Get(8555, 1), row.bothSides);
        EXPECT_EQ(Get(stid::Paper, 1), row.faceBits);
        EXPECT_EQ(Get(stid::ValidationPrintLen, 1), row.faceValue);
        Reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// The identity: the maker text only where 0x10000 is 2, the validation values by 6001, the font's
// code page ("THAI 3 PASS" 874 on both leaves).
TEST_F(Y8k5ControlTest, VerifyDevice)
{
    struct Row {
        int line;
        bool multilingual;
        LONG kind;
        std::string maker;
        LONG n6001;
        LONG result, faceBits, faceValue;
    };
    const Row rows[] = {
        {__LINE__, false, 1, "OTHER", 1, OPOS_SUCCESS, 96, 90},
        {__LINE__, false, 2, "OTHER", 1, OPOS_E_ILLEGAL, -1, -1},
        {__LINE__, false, 2, "TALVO", 0, OPOS_SUCCESS, 32, 0},
        {__LINE__, true, 2, "TALVO", 1, OPOS_SUCCESS, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        plat::ui::clearMessageBoxes();
        info.texts[10] = row.maker;
        info.texts[13] = "THAI 3 PASS  ";
        info.numbers[6001] = row.n6001;
        info.numbers[7] = 41;
        CPtrY8k5Ctl& c = row.multilingual ? static_cast<CPtrY8k5Ctl&>(Make<CPtrY8k5MltCtl>())
                                          : static_cast<CPtrY8k5Ctl&>(Make<CPtrY8k5AnkCtl>());
        c.GetProperty()->SetPropertyNumber(pid::InfoKind, row.kind, -1, 1);
        c.GetProperty()->SetPropertyNumber(8548, 11, -1, 1);
        c.GetProperty()->SetPropertyNumber(pid::FirmwareVersion, 41, -1, 1);
        c.GetProperty()->SetPropertyNumber(stid::Paper, -1, 1, 1);
        c.GetProperty()->SetPropertyNumber(stid::ValidationPrintLen, -1, 1, 1);
        LONG model = -1, ext = -1;
        EXPECT_EQ(c.VerifyDevice(&model, &ext), row.result) << ext;
        if (row.result != OPOS_SUCCESS) {
            EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
        }
        EXPECT_EQ(Get(stid::Paper, 1), row.faceBits);
        EXPECT_EQ(Get(stid::ValidationPrintLen, 1), row.faceValue);
        if (row.result == OPOS_SUCCESS) {
            const std::u16string list = c.GetProperty()->GetPropertyString(1008001, -1, 1);
            EXPECT_TRUE(Get(8002) == 874 || list.find(u"874") != std::u16string::npos) << plat::encode(CP_ACP, list);
        }
        EXPECT_TRUE(plat::ui::messageBoxes().empty()) << "the firmware as supported: no notice";
        Reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// The receipt's paper values at open by OptionPaperType; 2 and -2 write none of them. The
// multilingual leaf's font name is the option's, "CHINA GB2312" when it is empty.
TEST_F(Y8k5ControlTest, TheValuesAtOpen)
{
    struct Row {
        int line;
        LONG option;   // -9: absent
        LONG cap2Colour, raster, twoColourMode;
    };
    const Row rows[] = {{__LINE__, -9, 0, 128, 0}, {__LINE__, 0, 0, 128, 0}, {__LINE__, 1, 1, 64, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        if (row.option != -9) SetDeviceValue(u"OptionPaperType", static_cast<DWORD>(row.option));
        Make<CPtrY8k5AnkCtl>();
        EXPECT_EQ(Get(8515, 0), row.cap2Colour);
        EXPECT_EQ(Get(stid::PageMax, 0), 1662);
        EXPECT_EQ(Get(stid::RasterBandY, 0), row.raster);
        EXPECT_EQ(Get(stid::PaperMode, 0) & 0x2, row.twoColourMode);
        Reset();
        DeleteDeviceValue(u"OptionPaperType");
        CQVInfo::ReleaseInstance(kDevice);
    }
    // Type 2 (and -2) leaves the store's own values, as a store opened alone has them.
    std::unique_ptr<CSoProperty> relay = devcore::BindProperty(&soProperty);
    CPtrY8k5AnkProperty store(relay.get());
    store.ReadRegistrySettings(kDevice);
    std::map<LONG, LONG> alone;
    for (LONG id : {8515, 8553, stid::PageMax, stid::Bitmap, stid::RasterBandY, stid::PageAreaY})
        alone[id] = store.GetPropertyNumber(id, 0, 1);
    for (DWORD other : {2u, static_cast<DWORD>(-2)}) {
        SetDeviceValue(u"OptionPaperType", other);
        Make<CPtrY8k5AnkCtl>();
        for (const auto& [id, value] : alone) EXPECT_EQ(Get(id, 0), value) << other << " " << id;
        Reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
    DeleteDeviceValue(u"OptionPaperType");
    SetDeviceText(u"OptionMultilingualFont", u"");
    CPtrY8k5MltCtl& mlt = Make<CPtrY8k5MltCtl>();
    EXPECT_EQ(mlt.GetProperty()->GetPropertyString(pid::MultilingualFontName, -1, 1), u"CHINA GB2312");
    Reset();
    CQVInfo::ReleaseInstance(kDevice);
}

// At the first enable the stored user setting decides the width; without one the printable width
// does ("360" the narrow paper, any other text the wide one).
TEST_F(Y8k5ControlTest, TheWidthAtTheFirstEnable)
{
    struct Row {
        int line;
        LONG stored;   // -1: none
        const char* printable;
        LONG width;
    };
    const Row rows[] = {
        {__LINE__, -1, "360", kNarrow},
        {__LINE__, -1, "512", kWide},
        {__LINE__, 0x36, "360", kWide},
        {__LINE__, 0x32, "512", kNarrow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        info.texts[15] = row.printable;
        CPtrY8k5AnkCtl& c = Make<CPtrY8k5AnkCtl>();
        DWORD returned = 0;
        std::string none = "-";
        LONG v = row.stored;
        ASSERT_EQ(row.stored >= 0
                      ? c.PortPart()->IOCtl(0x6007000E, u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", &v, 4, &returned)
                      : c.PortPart()->IOCtl(0x6007000D, u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", none.data(), 1,
                                            &returned),
                  0);
        // The other width first, so that the row's shows.
        c.GetProperty()->SetPropertyNumber(stid::LineWidthMax, row.width == kNarrow ? 0 : 1, 0, 1);
        c.ReadDeviceSettingsOnce();
        EXPECT_EQ(Get(stid::LineWidthMax, 0), row.width);
        Reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// DirectIO 170 reports numbers 6001 and 6002 as bits; 900 writes the slip's emphasis, 0 or 1 only.
TEST_F(Y8k5ControlTest, DirectIo170And900)
{
    CPtrY8k5AnkCtl& c = MakeReading<CPtrY8k5AnkCtl>();
    Script(c, '1', kSetting2);
    LONG result = -1, ext = -1;
    const std::string failed = ClaimSetup(c, &result, &ext);
    ASSERT_EQ(result, OPOS_SUCCESS) << failed << " " << ext;
    c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    LONG data = 0;
    BSTR text = nullptr;
    EXPECT_EQ(c.DirectIO(170, &data, &text, &ext), OPOS_SUCCESS);
    EXPECT_EQ(data, 3);
    for (LONG value : {1L, 2L}) {
        data = value;
        c.GetProperty()->SetPropertyNumber(slipid::SlipEmphasis, 5, 1, 1);
        const LONG r = c.DirectIO(900, &data, &text, &ext);
        EXPECT_EQ(r, value == 1 ? OPOS_SUCCESS : OPOS_E_ILLEGAL) << value;
        EXPECT_EQ(ext, value == 1 ? 0 : badArgument(2));
        EXPECT_EQ(Get(slipid::SlipEmphasis, 1), value == 1 ? 1 : 5);
    }
    CQVInfo::ReleaseInstance(kDevice);
}

// The form check before a turn-over, claimed and enabled with a form in place on full slips.
class Y8k5SlipTest : public Y8k5ControlTest {
protected:
    template <class Ctl = CPtrY8k5AnkCtl> CPtrY8k5Ctl& Ready()
    {
        iocore::fake::setStateItem(21, 1, 1);
        Ctl& c = MakeReading<Ctl>();
        Script(c, '1', kSetting2);
        LONG result = -1, ext = -1;
        const std::string failed = ClaimSetup(c, &result, &ext);
        EXPECT_EQ(result, OPOS_SUCCESS) << failed << " " << ext;
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        c.GetProperty()->SetPropertyNumber(8555, 1, 1, 1);
        c.GetProperty()->SetPropertyNumber(8540, 1, 1, 1);
        c.GetProperty()->SetPropertyNumber(PIDX_State, OPOS_S_IDLE, -1, 1);
        // The automatic status: a form held in the station.
        fake->emitData(str({0x10, 0x00, 0x00, 0x24}));
        EXPECT_TRUE(plat::testing::eventually([&] {
            LONG e = 0;
            return c.StatePart()->CheckCondition(1, 0, 0, 0, &e) == OPOS_SUCCESS;
        }));
        fake->clearWrites();
        return c;
    }
};

TEST_F(Y8k5SlipTest, TheFormCheckBeforeATurnOver)
{
    struct Row {
        int line;
        LONG side;            // the side wanted (from the other one)
        std::string reply;    // the form's reply
        bool item22;
        LONG result, ext;
    };
    const Row rows[] = {
        {__LINE__, 2, "7+69" + kNul, false, OPOS_SUCCESS, 0},
        {__LINE__, 2, "7+68" + kNul, false, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {__LINE__, 2, "7+12x" + kNul, false, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},   // reads 12
        {__LINE__, 2, "7+" + kNul, false, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY},
        {__LINE__, 2, "7-99" + kNul, false, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY},
        {__LINE__, 1, "7+0" + kNul, true, OPOS_SUCCESS, 0},
        {__LINE__, 1, "7+0" + kNul, false, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {__LINE__, 1, "7+5" + kNul, false, OPOS_SUCCESS, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k5Ctl& c = Ready<RecordingY8k5AnkCtl>();
        c.GetProperty()->SetPropertyNumber(8042, row.side == 2 ? 1 : 2, 1, 1);
        iocore::fake::setStateItem(22, 1, row.item22 ? 1 : 0);
        fake->script(kFormValue, row.reply);
        HandedCalls::Clear();
        LONG ext = -1;
        const LONG r = Drive([&] { return c.ChangePrintSide(row.side, &ext); }).first;
        const std::vector<std::string> w = fake->writes();
        EXPECT_EQ(r, row.result) << dump(w);
        EXPECT_EQ(ext, row.ext);
        const std::string request = kSelect + (row.side == 1 ? kFaceOne : std::string()) + kFormValue;
        ASSERT_FALSE(w.empty());
        const size_t asked = Find(w, request);
        EXPECT_NE(asked, std::string::npos) << dump(w);
        const bool turned = std::any_of(w.begin(), w.end(), [](const std::string& s) {
            return s.find(str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01})) != std::string::npos;
        });
        EXPECT_EQ(turned, row.result == OPOS_SUCCESS) << dump(w);
        {
            // The form's value asked on the slip's side of the port, one reply awaited (mode 6).
            const std::vector<HandedCall> handed = HandedCalls::All();
            const size_t query = HandedCalls::FindOutput(handed, request);
            ASSERT_LT(query, handed.size());
            EXPECT_EQ(handed[query].Record(), (std::vector<LONG>{1, -2, 1, 8, -1, 0, 848, 0}));
            EXPECT_TRUE(EndsWith(HandedCalls::ModesBefore(handed, query), {6}));
        }
        if (turned) {
            // Sent in reply mode 100, back to 0 at once: the turn-over is awaited in mode 0.
            const std::vector<HandedCall> handed = HandedCalls::All();
            const size_t at = HandedCalls::FindOutput(handed, str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01}));
            ASSERT_LT(at, handed.size());
            EXPECT_TRUE(EndsWith(HandedCalls::ModesBefore(handed, at), {100}));
            ASSERT_LT(at + 1, handed.size());
            EXPECT_FALSE(handed[at + 1].output);
            EXPECT_EQ(handed[at + 1].mode, 0);
            EXPECT_EQ(handed[at + 1].ms, handed[at].ms) << "before the turn-over's wait";
        }
        if (row.result != OPOS_SUCCESS && row.side == 1) {
            // The back face selected alone (behind the slip's station settings the port part keeps).
            ASSERT_NE(asked, std::string::npos);
            ASSERT_GT(w.size(), asked + 1) << dump(w);
            const std::string& back = w[asked + 1];
            EXPECT_TRUE(back.size() >= kFaceTwo.size() && back.substr(back.size() - kFaceTwo.size()) == kFaceTwo)
                << dump(w);
            EXPECT_EQ(back.find(kFormValue), std::string::npos) << dump(w);
        }
        EXPECT_EQ(Get(8042, 1), row.result == OPOS_SUCCESS ? row.side : (row.side == 2 ? 1 : 2));
        Reset();
        iocore::fake::clearStateItems();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// The condition the insertion and removal gates ask: 1003 while the printer runs offline
// execution, else any condition; the removal's end asks 4 either way. A validation form still
// marked then refuses (106/10010) with nothing sent.
TEST_F(Y8k5SlipTest, TheGatesConditionByOfflineExecution)
{
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "offline execution " << offline);
        CPtrY8k5Ctl& c = Ready();
        if (offline) c.StatePart()->EnableOfflineExecutionSetting();
        c.GetProperty()->SetPropertyNumber(8540, 0, 1, 1);
        const LONG gate = offline ? 1003 : -2;
        struct Step {
            const char* name;
            std::function<LONG(LONG*)> run;
            LONG condition;
        };
        const Step steps[] = {
            {"BeginInsertion", [&](LONG* ext) { return c.BeginInsertion(1000, ext); }, gate},
            {"EndInsertion", [&](LONG* ext) { return c.EndInsertion(ext); }, gate},
            {"BeginRemoval", [&](LONG* ext) { return c.BeginRemoval(1000, ext); }, gate},
            {"EndRemoval", [&](LONG* ext) { return c.EndRemoval(ext); }, 4},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            c.GetProperty()->SetPropertyNumber(stid::SlipSideToFeed, 1, 1, 1);
            fake->clearWrites();
            iocore::fake::clearConditionKinds();
            LONG ext = -1;
            const LONG r = Drive([&] { return step.run(&ext); }).first;
            const std::vector<LONG> kinds = iocore::fake::conditionKinds();
            ASSERT_FALSE(kinds.empty());
            EXPECT_EQ(kinds.front(), step.condition);
            if (step.condition != 4) {
                EXPECT_EQ(r, OPOS_E_ILLEGAL);
                EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
                EXPECT_TRUE(fake->writes().empty()) << dump(fake->writes());
            }
        }
        Reset();
        iocore::fake::clearStateItems();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// The multilingual leaf's stored settings: the font name another service object of the printer
// kept ("QV.PrinterID.69", trailing blanks cut) decides the code page; the slip values stay.
TEST_F(Y8k5ControlTest, TheMultilingualLeafReadsTheStoredFontName)
{
    struct Row {
        int line;
        std::string font;   // empty: none stored
        LONG page, gb18030;   // -1: no code page given
    };
    const Row rows[] = {
        {__LINE__, "", -1, 0},   // first: the store keeps what a row before wrote
        {__LINE__, "CHINA GB18030  ", 936, 1},
        {__LINE__, "CHINA GB2312", 936, 0},
        {__LINE__, "TAIWAN BIG-5", 950, 0},
        {__LINE__, "THAI 3 PASS", 874, 0},
        {__LINE__, "KANJI JAPANESE", 932, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k5MltCtl& c = Make<CPtrY8k5MltCtl>();
        CPtrIO& io = *c.PortPart();
        DWORD returned = 0;
        LONG setting = 0x32;
        ASSERT_EQ(io.IOCtl(0x6007000E, u"QV.CustomValue.3", sizeof u"QV.CustomValue.3", &setting, 4, &returned), 0);
        if (!row.font.empty()) {
            std::string bytes = row.font;
            ASSERT_EQ(io.IOCtl(0x6007000D, u"QV.PrinterID.69", sizeof u"QV.PrinterID.69", bytes.data(),
                               static_cast<DWORD>(bytes.size()), &returned),
                      0);
        }
        c.GetProperty()->SetPropertyNumber(pid::Gb18030, 0, -1, 1);
        const LONG pageBefore = Get(8002);
        const std::u16string listBefore = c.GetProperty()->GetPropertyString(1008001, -1, 1);
        c.GetProperty()->SetPropertyNumber(stid::Paper, -1, 1, 1);
        LONG ext = -1;
        EXPECT_EQ(c.ReadStoredSettings(&ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(Get(pid::Gb18030), row.gb18030);
        if (row.page > 0) {
            const std::u16string list = c.GetProperty()->GetPropertyString(1008001, -1, 1);
            const std::u16string page = plat::toUtf16(std::to_string(row.page));
            EXPECT_TRUE(Get(8002) == row.page || list.find(page) != std::u16string::npos)
                << Get(8002) << " " << plat::encode(CP_ACP, list);
        } else {
            EXPECT_EQ(Get(8002), pageBefore) << "no font name, no code page";
            EXPECT_EQ(c.GetProperty()->GetPropertyString(1008001, -1, 1), listBefore);
        }
        EXPECT_EQ(Get(stid::Paper, 1), -1) << "the slip values are the single-byte leaf's";
        Reset();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

// The barcode builders: on validation paper the family's, composite symbols by their own; on the
// receipt and on full slips the common ones (Data Matrix and Aztec among them).
TEST_F(Y8k5SlipTest, TheBarcodeBuilders)
{
    CPtrY8k5Ctl& c = Ready();
    struct Row {
        int line;
        bool validation;
        LONG station, symbology;
        const std::type_info& builder;
    };
    const LONG composite = (PTR_BCS_PDF417 << 16) | PTR_BCS_EAN13_S;
    const Row rows[] = {
        {__LINE__, true, 1, PTR_BCS_PDF417, typeid(printerkit::CPtrBarcodePDF)},
        {__LINE__, true, 1, PTR_BCS_MAXICODE_MODE6, typeid(printerkit::CPtrBarcodeMAXI)},
        {__LINE__, true, 1, PTR_BCS_QRCODE_MODEL2, typeid(printerkit::CPtrBarcodeQR)},
        {__LINE__, true, 1, PTR_BCS_GS1DATABAR_SO, typeid(printerkit::CPtrBarcodeRSS)},
        {__LINE__, true, 1, composite, typeid(printerkit::CPtrBarcodeComposite)},
        // The linear builder of the slip's resolution (below 180 dpi), whose check decides.
        {__LINE__, true, 1, PTR_BCS_DATAMATRIX, typeid(printerkit::CPtrBarcode80)},
        {__LINE__, true, 1, PTR_BCS_AZTEC, typeid(printerkit::CPtrBarcode80)},
        {__LINE__, false, 1, PTR_BCS_DATAMATRIX, typeid(printerkit::CPtrBarcodeDatamatrix)},
        {__LINE__, false, 1, PTR_BCS_AZTEC, typeid(printerkit::CPtrBarcodeAztec)},
        {__LINE__, true, 0, PTR_BCS_DATAMATRIX, typeid(printerkit::CPtrBarcodeDatamatrix)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        c.GetProperty()->SetPropertyNumber(8540, row.validation ? 0 : 1, 1, 1);
        std::unique_ptr<CPtrBaseBarcode> builder = c.MakeBarcodeBuilder(row.symbology, row.station);
        ASSERT_NE(builder, nullptr);
        const CPtrBaseBarcode& b = *builder;
        EXPECT_EQ(typeid(b), row.builder);
    }
}

// On full slips a barcode belongs to the side current, as text does: a transaction holding the
// face's text refuses both on the back, and nothing of them is collected.
TEST_F(Y8k5SlipTest, AFullSlipBarcodeIsBoundToTheSide)
{
    constexpr LONG kTransactionOpen = 11;
    CPtrY8k5Ctl& c = Ready();
    c.GetProperty()->SetPropertyNumber(8042, 1, 1, 1);
    LONG ext = -1;
    ASSERT_EQ(Drive([&] { return c.TransactionPrint(PTR_S_SLIP, kTransactionOpen, &ext); }).first, OPOS_SUCCESS);
    ASSERT_EQ(Drive([&] { return c.PrintNormal(PTR_S_SLIP, "FACE\n", &ext); }).first, OPOS_SUCCESS) << ext;
    c.GetProperty()->SetPropertyNumber(8042, 2, 1, 1);
    EXPECT_EQ(Drive([&] { return c.PrintBarCode(PTR_S_SLIP, "12345", PTR_BCS_Code39, 50, 2, -2, -11, &ext); }).first,
              OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_EQ(Drive([&] { return c.PrintNormal(PTR_S_SLIP, "BACK\n", &ext); }).first, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    // On the face again the barcode goes into the transaction.
    c.GetProperty()->SetPropertyNumber(8042, 1, 1, 1);
    EXPECT_EQ(Drive([&] { return c.PrintBarCode(PTR_S_SLIP, "12345", PTR_BCS_Code39, 50, 2, -2, -11, &ext); }).first,
              OPOS_SUCCESS)
        << ext;
    EXPECT_TRUE(fake->writes().empty()) << "collected, not sent\n" << dump(fake->writes());
    CQVInfo::ReleaseInstance(kDevice);
}

// Registered bitmaps keep the family's checks on the multilingual leaf too; a receipt picture while
// gradation printing is on is refused for a sideways rotation, not for a half turn.
TEST_F(Y8k5SlipTest, RegisteredBitmapsAndGradationPictures)
{
    for (bool multilingual : {false, true}) {
        SCOPED_TRACE(::testing::Message() << (multilingual ? "multilingual" : "single-byte"));
        CPtrY8k5Ctl& c = multilingual ? Ready<CPtrY8k5MltCtl>() : Ready();
        c.GetProperty()->SetPropertyNumber(8517, 1, 0, 1);
        c.GetProperty()->SetPropertyNumber(stid::StationSide, 0, 0, 1);
        LONG ext = -1;
        EXPECT_EQ(c.SetBitmap(1, PTR_S_RECEIPT, "/nonexistent.bmp", -11, -2, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
        Reset();
        iocore::fake::clearStateItems();
        CQVInfo::ReleaseInstance(kDevice);
    }
    for (const LONG rotation : {PtrRotation::Left90, PtrRotation::Right90, PtrRotation::Rotate180}) {
        SCOPED_TRACE(::testing::Message() << "rotation " << rotation);
        CPtrY8k5Ctl& c = Ready();
        for (const LONG cap : {8522L, 8523L, 8524L, 8526L, 8528L}) c.GetProperty()->SetPropertyNumber(cap, 1, 0, 1);
        c.GetProperty()->SetPropertyNumber(8517, 1, 0, 1);
        c.GetProperty()->SetPropertyNumber(pid::MultiToneOutput, 1, -1, 1);
        LONG ext = -1;
        ASSERT_EQ(Drive([&] { return c.RotatePrint(PTR_S_RECEIPT, rotation | PtrRotation::BitmapFlag, &ext); }).first,
                  OPOS_SUCCESS)
            << ext;
        const LONG r = Drive([&] { return c.PrintBitmap(PTR_S_RECEIPT, "/nonexistent.bmp", -11, -2, &ext); }).first;
        EXPECT_NE(r, OPOS_SUCCESS);
        EXPECT_EQ(ext == OPOS_EX_WRONG_MODE, rotation != PtrRotation::Rotate180) << ext;
        Reset();
        iocore::fake::clearStateItems();
        CQVInfo::ReleaseInstance(kDevice);
    }
}

}   // namespace
}   // namespace posprinter::testing
