// What the multifunction slip printers share in preparing the device: the core's preparation object
// (status block, flags, customize value 12 before the core's initialisation, the creator and its
// registration) on a scripted preparation IO; the user-setting read (customize value 3) and printer
// ID 33 in the value store on the device core's double.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/slip/common/CDevicePreparationY8k5.h"
#include "posprinter/models/slip/common/SlipPreparation.h"

#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreCommon/PortCodes.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Builds the string byte by byte, so zero bytes stay in it; a plain string literal would end at
// the first one.
CoreBytes coreBytes(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

// ---- the preparation object

// Answers a request holding a scripted one with its reply (a '7' block); keeps every send and every
// stored number.
class ScriptedIO : public CDevicePreparationIO {
public:
    std::vector<CoreBytes> sent;
    std::map<CoreBytes, CoreBytes> script;
    std::map<std::u16string, DWORD> stored;
    bool failSends = false;

    // A send is recorded before it can fail, so the tests can count failed ones too. Replies left
    // from the send before are dropped, and a request matches anywhere in the sent bytes, so the
    // prefix in front of it does no harm.
    LONG Send(const CoreBytes& b) override
    {
        sent.push_back(b);
        if (failSends) return 1;
        m_replies.clear();
        for (const auto& [request, reply] : script)
            if (b.find(request) != CoreBytes::npos) m_replies.push_back(reply);
        return 0;
    }
    // Answers at once and ignores the time limit, so the rows without a reply cost no waiting.
    LONG WaitReply(LONG kind, DWORD) override { return kind == ReplyBlock && !m_replies.empty() ? 1 : 0; }
    // Hands the replies out in the order they were queued, and an empty string when there is none
    // or another kind is asked for.
    CoreBytes TakeReply(LONG kind) override
    {
        if (kind != ReplyBlock || m_replies.empty()) return {};
        CoreBytes r = m_replies.front();
        m_replies.pop_front();
        return r;
    }
    LONG StoreNumber(const std::u16string& name, DWORD value) override
    {
        stored[name] = value;
        return 0;
    }

private:
    std::deque<CoreBytes> m_replies;
};

// Counts the two notices the preparation can give to the state, so a test can tell that the right
// one was given and how often.
class RecordingState : public CPtrCommonState {
public:
    RecordingState() : CPtrCommonState(nullptr, nullptr, nullptr) {}
    int offlineEnabled = 0, badDevice = 0;
    void EnableOfflineExecutionSetting() override { ++offlineEnabled; }
    void EnableBadDeviceSetting() override { ++badDevice; }
};

const CoreBytes kPrefix = coreBytes({0x1B, 0x3D, 0x01});
// 02 00 is the length, low byte first, of the two bytes behind it; the last one, 0x0C, is the 12
// of the customize value.
const CoreBytes kCustom12 = coreBytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});

// The '7' block answer to customize value 12: the value at the sixth byte, ended by NUL.
CoreBytes custom12Reply(char value) { return coreBytes({'7', 0x27, 0x0C, 0x1F, 0x00, value, 0x00}); }

// Builds a preparation object that talks to the scripted IO. The family reference is initialised
// from prep, so prep has to be declared before it. The IO, the commands and the flags are set up
// before the state is attached.
struct PreparationRig {
    BoundPreparationA prep{u"QV-Y8111V", &printerkit::MakeFamilyPreparation<CDevicePreparationY8k5>};
    CDevicePreparationY8k5& family = static_cast<CDevicePreparationY8k5&>(prep.Family());
    ScriptedIO* io = nullptr;
    RecordingState state;
    explicit PreparationRig(bool withState = true)
    {
        auto owned = std::make_unique<ScriptedIO>();
        // The plain pointer is taken before the ownership moves to prep; it is how the tests reach
        // the script and the record of sends.
        io = owned.get();
        prep.SetPreparationIO(std::move(owned));
        prep.SetupRcmdCommand();
        prep.SetupDeviceFeatureFlags();
        // Leaves the preparation without a state, for the row that checks that none is needed to
        // set the flag.
        if (!withState) return;
        state.InitInstance();
        prep.UseState(&state);
    }
};

TEST(SlipPreparation, TheStatusBlockAndTheFlags)
{
    PreparationRig rig;
    // 07 00 announces the seven bytes from 0x61 to 0x37, which makes twelve in all.
    EXPECT_EQ(rig.prep.InitBlock(3), coreBytes({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37}));
    EXPECT_EQ(rig.prep.InitBlock(2), coreBytes({0x1B, 0x40})) << "the base's strings stay";
    EXPECT_EQ(rig.prep.CustomValue12Request(), kCustom12);
    EXPECT_EQ(rig.prep.InitializePreparationFlags(), 1);
    const int expected[] = {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    // The list names the first twelve flags. The condition keeps the index inside it and expects 0
    // from the later ones.
    for (int i = 0; i < ::CDevicePreparation::kFeatureFlags; ++i)
        EXPECT_EQ(rig.prep.FeatureFlag(i), i < 12 ? expected[i] : 0) << i;
}

// The automatic status the core makes of a real-time status is the core's (for the QV-Y8111V,
// QV-Y8111IV and QV-Y3111 alike: one class).
TEST(SlipPreparation, TheAutomaticStatusFromTheRealTimeStatusIsTheCores)
{
    // Records as a printer answers DLE EOT 1 to 4: all clear; drawer, cover open and paper end;
    // every error bit.
    const ::CDevicePreparation::RealTimeStatus records[] = {
        {0x12, 0x12, 0x12, 0x12}, {0x16, 0x36, 0x12, 0x7E}, {0x12, 0x12, 0x7E, 0x12}};
    ::CDevicePreparation core{u"QV-Y3111"};
    // Both objects carry the same name and get the same records, so a difference could come only
    // from the family's side.
    BoundPreparationA prep{u"QV-Y3111", &printerkit::MakeFamilyPreparation<CDevicePreparationY3k>};
    for (const auto& record : records)
        EXPECT_EQ(prep.CreateASBDataFromRealTimeStatus(record), core.CreateASBDataFromRealTimeStatus(record));
}

// Runs the read of customize value 12 through each outcome and follows its effects: result, flag,
// notice to the state and stored number. A failure must leave all of them at rest.
TEST(SlipPreparation, CustomValue12Replies)
{
    struct Row {
        int line;
        bool withState;
        bool answers, failSend;
        CoreBytes reply;
        LONG result, flag;
        int told;
        bool stored;
        DWORD value;
        const char* source;
    };
    // The value is the sixth byte, index 5. Cut to six bytes the reply still holds it and only the
    // closing NUL is gone; cut to five it ends just before the value and the read fails. The zero
    // byte at index 4 is part of the reply and does not end it. Any value but '0' sets the flag.
    const Row rows[] = {
        {__LINE__, true, true, false, custom12Reply('0'), 1, 0, 0, true, '0', "'0': the flag clear, no state told"},
        {__LINE__, true, true, false, custom12Reply('1'), 1, 1, 1, true, '1', "'1': the flag set, the state told"},
        {__LINE__, true, true, false, custom12Reply('7').substr(0, 6), 1, 1, 1, true, '7', "six bytes, any other value"},
        {__LINE__, false, true, false, custom12Reply('1'), 1, 1, 0, true, '1', "no category: the flag, no state told"},
        {__LINE__, true, true, false, custom12Reply('1').substr(0, 5), 0, 0, 0, false, 0, "five bytes: fails, nothing kept"},
        {__LINE__, true, false, false, {}, 0, 0, 0, false, 0, "no reply"},
        {__LINE__, true, false, true, {}, 0, 0, 0, false, 0, "the send fails"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << r.line << ": " << r.source);
        PreparationRig rig(r.withState);
        if (r.answers) rig.io->script[kCustom12] = r.reply;
        rig.io->failSends = r.failSend;
        EXPECT_EQ(rig.family.ReadCustomValue12(), r.result);
        EXPECT_EQ(rig.prep.OfflineExecutionFlag(), r.flag);
        // Without a state the count stays 0 while the flag is set all the same.
        EXPECT_EQ(rig.state.offlineEnabled, r.told);
        EXPECT_EQ(rig.state.badDevice, 0);
        // An assertion, since the next line reads the first element. A failed send is recorded
        // too, so one request is expected in every row.
        ASSERT_EQ(rig.io->sent.size(), 1u);
        EXPECT_EQ(rig.io->sent[0], kPrefix + kCustom12);
        const auto kept = rig.io->stored.find(CDevicePreparationY8k5::kCustomValue12Name);
        // Compares being present with being expected, so an entry kept after a failure is caught
        // as well.
        ASSERT_EQ(kept != rig.io->stored.end(), r.stored);
        if (r.stored) {
            EXPECT_EQ(kept->second, r.value);
        }
        // The next read clears the flag first.
        rig.io->script.clear();
        // With the script empty this read fails, yet the flag must be 0: a 1 from the row's first
        // read may not survive a later failure.
        rig.family.ReadCustomValue12();
        EXPECT_EQ(rig.prep.OfflineExecutionFlag(), 0);
    }
}

// The read of the customize value comes before the core's own initialisation and decides whether
// that runs. The first half lets it fail, the second lets it succeed.
TEST(SlipPreparation, AFailedCustomValue12SkipsTheCoresInitialisation)
{
    PreparationRig rig;
    // Five bytes, one short of the value, so the read fails although a reply came.
    rig.io->script[kCustom12] = custom12Reply('0').substr(0, 5);
    EXPECT_EQ(rig.prep.InitializeForCoreDevice(), 0);
    ASSERT_EQ(rig.io->sent.size(), 1u) << "the core's blocks do not go out";

    PreparationRig answered;
    answered.io->script[kCustom12] = custom12Reply('0');
    answered.prep.InitializeForCoreDevice();
    // Element 0 is the customize request; the core's first block has to be element 1, recognised
    // by its 64 leading zero bytes.
    ASSERT_GE(answered.io->sent.size(), 2u);
    EXPECT_EQ(answered.io->sent[1].substr(0, 64), CoreBytes(64, '\0')) << "then the core's initialisation";
}

// The creator goes by the exact name: another letter case, a shortened name or a different ending
// gives null.
TEST(SlipPreparation, CreatorRowsAndRegistration)
{
    struct Row {
        const char16_t* name;
        bool made;
    };
    const Row rows[] = {{u"QV-Y8111V", true},   {u"QV-Y8111VB", true},  {u"QV-Y8111VMB", true},
                        {u"QV-Y8111IV", true},  {u"QV-Y8111IVM", true}, {u"QV-Y3111", true},
                        {u"qv-y8111v", false},  {u"QV-Y8111III", false}, {u"QV-Y8111", false},
                        {u"QV-G9444U", false}};
    for (const Row& r : rows) {
        // Narrows each unit of the name to a char for the message, which works because the names
        // are plain ASCII.
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        std::unique_ptr<::CDevicePreparation> p(CreateSlipDevicePreparation(r.name));
        ASSERT_EQ(p != nullptr, r.made);
        if (!p) continue;
        // A cast to a reference, so an object of another kind would throw here instead of being
        // used.
        const auto& made = dynamic_cast<BoundPreparationA&>(*p).Family();
        // typeid looks at the object's real type; a derived class would not pass as the expected
        // one.
        EXPECT_EQ(typeid(made), typeid(CDevicePreparationY8k5));
        EXPECT_EQ(p->DeviceName(), r.name);
    }
    // Checked when the test is compiled: the families' names must stand for one class, so the rows
    // above need to check only one type.
    static_assert(std::is_same_v<CDevicePreparationY8k4, CDevicePreparationY8k5> &&
                  std::is_same_v<CDevicePreparationY3k, CDevicePreparationY8k5>);
    bool registered = false;
    // The comparison binds tighter than |=, so one match anywhere in the list keeps the flag true.
    for (auto create : DevicePreparationCreators()) registered |= create == &CreateSlipDevicePreparation;
    EXPECT_TRUE(registered) << "the module hands the creator to the device core's factory";
}

// ---- the user setting and printer ID 33 on the device core's double

// Builds the customize value 3 request for command 79, as the families' builders do.
class CustomValue3Rcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    // Ignores its argument: the request is always the one for customize value 3, the 03 at its
    // end.
    void MakeUserSettingCommand(CStringEx& out, LONG) override
    {
        out = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
    }
};

class SlipSharedReadsTest : public OutputFixture {
protected:
    // The recording property store is put in place before the port and the command builder are
    // made, so they work with it from the start. The status bytes are then fed in, and the wait
    // holds the tests back until the state reports the printer as active.
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        // The explicit length keeps the three zero bytes, which would otherwise end the literal.
        fake->emitData(std::string("\x10\x00\x00\x00", 4));
        ASSERT_EQ(WaitForSingleObject(state->GetActiveHandle(), 5000), WAIT_OBJECT_0);
        familyRcmd = std::make_unique<CustomValue3Rcmd>(&propertyPtr);
        // The parts take plain pointers; the fixture's members own the objects and keep them alive
        // for the whole test.
        parts.property = &recording;
        parts.options = options.get();
        parts.rcmd = familyRcmd.get();
        parts.io = io.get();
        parts.state = state.get();
    }
    // size is the name's size in bytes with its closing NUL, the same form the functions under
    // test pass, so both reach the same entry.
    DWORD StoredNumber(const char16_t* name, size_t size)
    {
        DWORD v = 0, returned = 0;
        EXPECT_EQ(io->IOCtl(iocore::IoGetNumber, name, static_cast<DWORD>(size), &v, sizeof v, &returned), 0);
        return v;
    }
    void StoreNumber(const char16_t* name, size_t size, DWORD v)
    {
        DWORD returned = 0;
        ASSERT_EQ(io->IOCtl(iocore::IoSetNumber, name, static_cast<DWORD>(size), &v, sizeof v, &returned), 0);
    }

    RecordingProperty recording;
    std::unique_ptr<CustomValue3Rcmd> familyRcmd;
    std::unique_ptr<TestIO> io;
    DeviceSetupParts parts;
};

// Follows one read through everything it may change: the value, the extended result, the receipt's
// property and the stored number. Each starts from a marker, so a row that should leave one alone
// can show it.
TEST_F(SlipSharedReadsTest, TheUserSettingOfCustomizeValue3)
{
    // Three prefix bytes and the seven of the request. The length is given because the zero byte
    // at index 7 would cut the literal short.
    const std::string request("\x1B\x3D\x01\x1D\x28\x45\x02\x00\x06\x03", 10);
    // Larger than any single byte, so a stored reply byte can never be mistaken for it.
    constexpr DWORD kBefore = 0xBEEF;
    struct Row {
        int line;
        LONG settings;        // the receipt's 0x4002A
        std::string reply;    // empty: none
        LONG result, ext, value;
        LONG stored;          // -1: nothing kept (the value before stays)
        const char* source;
    };
    // The literals are split after \x1F because the escape would otherwise take in the digit
    // behind it. In the third row the appended NUL is itself the fifth byte, so 0 is stored and
    // the value is 0. The fourth row has four bytes in all and fails.
    const Row rows[] = {
        {__LINE__, 0x01, std::string("7'3\x1F" "2", 5) + '\0', OPOS_SUCCESS, 0, 1, 0x32, "fifth byte '2': 1"},
        {__LINE__, 0x01, std::string("7'3\x1F" "6", 5) + '\0', OPOS_SUCCESS, 0, 0, 0x36, "fifth byte '6': 0"},
        {__LINE__, 0x01, std::string("7'3\x1F", 4) + '\0', OPOS_SUCCESS, 0, 0, 0x00,
         "the fourth byte is the separator: the fifth (here the NUL) decides"},
        {__LINE__, 0x01, std::string("7'3", 3) + '\0', OPOS_E_ILLEGAL, 0, -1, -1, "four bytes: 106, extended 0"},
        {__LINE__, 0x01, "", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1, -1, "no reply"},
        {__LINE__, 0x00, std::string("7'3\x1F" "2", 5) + '\0', OPOS_SUCCESS, 0, -1, -1, "bit 0 clear: nothing asked"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        StoreNumber(kCustomValue3Name, sizeof kCustomValue3Name, kBefore);
        recording.SetPropertyNumber(stid::Paper, row.settings, 0, 1);
        // -7 is a value the read never writes, so finding it again shows that the property was
        // left alone.
        recording.SetPropertyNumber(stid::LineWidthMax, -7, 0, 1);
        fake->clearWrites();
        if (!row.reply.empty()) fake->script(request, row.reply);
        LONG value = -7, ext = -7;
        // Run through Drive because the row without a reply has to wait out its time limit.
        auto [r, ms] = Drive([&] { return ReadSlipUserSetting(parts, &value, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(value, row.value);
        const std::vector<std::string> writes = fake->writes();
        if (row.settings & 0x01) {
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0], request);
        } else {
            EXPECT_TRUE(writes.empty());
        }
        // A row that stores nothing must leave the property alone too, so one column decides both
        // checks.
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.stored >= 0 ? row.value : -7);
        EXPECT_EQ(StoredNumber(kCustomValue3Name, sizeof kCustomValue3Name),
                  row.stored >= 0 ? static_cast<DWORD>(row.stored) : kBefore);
    }
}

// Stores a reply and reads the entry back, starting from a known entry each time. The rows lie at
// the edges: a NUL in the middle, exactly ten bytes, eleven, and a reply with no text.
TEST_F(SlipSharedReadsTest, PrinterId33KeptUpToItsNulAndReadBackWithinTheRecord)
{
    struct Row {
        int line;
        std::string reply;
        bool readBack;
        std::string text;
        const char* source;
    };
    // 12 bytes less the two in front leave ten, which just fit. 13 leave eleven: storing still
    // gives 0, but the read fails. With two bytes nothing is written and the text from before is
    // found.
    const Row rows[] = {
        {__LINE__, std::string("_\x21" "A\x24" "BC\0XYZ", 9), true, "A\x24" "BC", "up to the first NUL, none past it"},
        {__LINE__, std::string("_\x21" "0123456789", 12) + '\0', true, "0123456789", "ten bytes: the whole record"},
        {__LINE__, std::string("_\x21" "0123456789A", 13) + '\0', false, "", "eleven bytes: not read back"},
        {__LINE__, std::string("_\x21", 2), true, "before", "nothing after the header: nothing kept"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        std::string before = "before";
        DWORD returned = 0;
        ASSERT_EQ(io->IOCtl(iocore::IoSetBytes, kPrinterId33Name, sizeof kPrinterId33Name, before.data(),
                            static_cast<DWORD>(before.size()), &returned),
                  0);
        ASSERT_EQ(StorePrinterId33(io.get(), CStringEx(row.reply.data(), static_cast<int>(row.reply.size()))), 0);
        // Filled beforehand, so the empty text expected after a failed read shows that the
        // function clears it.
        std::string text = "stale";
        EXPECT_EQ(ReadStoredPrinterId33(io.get(), text), row.readBack);
        EXPECT_EQ(text, row.text);
    }
}

}   // namespace
}   // namespace posprinter::testing
