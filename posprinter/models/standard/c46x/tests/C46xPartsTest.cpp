// The C46x command builders, port part, information part and Japanese bitmap factory: the bytes of
// every changed command id and their guards, the C464 port part's completion wait (the processing
// deadline, the lower bound) and reply kinds on the device core's double with a manual clock, the
// five identification texts on a scripted port part, and the bitmap classes by the station's flags.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/standard/c46x/CPtrC46xParts.h"
#include "posprinter/models/standard/common/CPtrC464MltSetting.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// FS | 0x7F m 01 FE 80 00 00, GS ( C 6 0 0 1 0x80 0x23 0x34 r, FS | 0x7F m 02 FD 01 00 00
CStringEx settingWrite(int m, int r)
{
    // The argument m appears in both the opening and the closing FS | sequence, so the two must
    // carry the same value. The length 06 00 is low byte first and counts the six bytes after it,
    // 00 01 80 23 34 r; r is the last of them and the only part of the GS ( C command that varies.
    return bytes({0x1C, 0x7C, 0x7F, m,    0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                  0x01, 0x80, 0x23, 0x34, r,    0x1C, 0x7C, 0x7F, m,    0x02, 0xFD, 0x01, 0x00, 0x00});
}

// One enumerator for each builder class under test. A new one also needs its case in makeBuilder,
// or its rows get a null builder.
enum class Builder { C462, C462R274, C464, C464Mlt, Tackpad };

// The builder receives the address of the caller's property pointer and nothing else, so both that
// pointer and the property behind it must outlive the returned object.
std::unique_ptr<CPtrCommonRcmd> makeBuilder(Builder b, CPtrBaseProperty** holder)
{
    switch (b) {
    case Builder::C462: return std::make_unique<CPtrC462Rcmd>(holder);
    case Builder::C462R274: return std::make_unique<CPtrC462R274Rcmd>(holder);
    case Builder::C464: return std::make_unique<CPtrC464Rcmd>(holder);
    case Builder::C464Mlt: return std::make_unique<CPtrC464MltRcmd>(holder);
    case Builder::Tackpad: return std::make_unique<CPtrC464TackpadRcmd>(holder);
    }
    // Reached only by a value without a case above. The caller dereferences the result unchecked,
    // so a null here ends the test run rather than failing a single row.
    return nullptr;
}

TEST(C46xRcmdTest, TheChangedCommandsAndTheirGuards)
{
    // The rows fill this aggregate by position and leave the trailing fields at their defaults, so
    // a field inserted in the middle would shift the meaning of existing rows. For example,
    // Setup{-1, 0x1, 1, 0, 0x1, 203, 0, 1} differs from the default only in its last field,
    // alternateFont.
    struct Setup {
        LONG settingStation = -1;   // the station whose 0x4002A holds settingBits, -1 none
        LONG settingBits = 0x1;
        // The first value is stored as pid::MemorySwitch, the property that the row texts call
        // 0x10007; 0 there is expected to silence ids 80 and 82.
        LONG notify = 1, lineStartForm = 0;
        LONG bitmapMethods = 0x1, dpi = 203, twoColour = 0, alternateFont = 0;
    };
    // An empty expected value means that the builder must return no bytes at all, which is how a
    // guard that refuses a command is checked.
    struct Row {
        int line;
        Builder builder;
        // The parameters p1 and p2 reach GetCommand unchanged, with -1 where a row gives none. For
        // id 52, p1 picks fine (1) or speed (0) and p2 is the width in dots, sent low byte first:
        // 300 is 0x012C and goes out as 2C 01. The width has two bytes, so 65535 (FF FF) is the
        // last accepted value and 65536 yields nothing.
        LONG id, p1, p2;
        Setup setup;
        CStringEx expected;
        const char* source;
    };
    // These differ in where the paper bits sit: paper sets 0x1 on station 0, paperJournal sets 0x1
    // on station 2 and paperType sets 0x200 on station 1. Both none and quiet leave the bits unset
    // on all stations, and quiet also turns the notify value to 0.
    const Setup paper{0, 0x1}, paperJournal{2, 0x1}, none{}, quiet{-1, 0x1, 0}, paperType{1, 0x200};
    // The longest expectation, id 117 with 1, is three GS ( E commands in a row: 01 'I' 'N' enters
    // the setting mode, 05 74 01 01 writes custom value 0x74 (116), and 02 'O' 'U' 'T' leaves the
    // mode. Their lengths 03 00, 04 00 and 04 00 count the bytes that follow each. The order
    // matters, since the write has to fall between entering and leaving.
    const Row rows[] = {
        {__LINE__, Builder::C462, 79, -1, -1, paper, bytes({0x1D, 0x49, 0x70}), "GS I p with the receipt's bit"},
        {__LINE__, Builder::C462, 79, -1, -1, paperJournal, bytes({0x1D, 0x49, 0x70}), "the journal's bit too"},
        {__LINE__, Builder::C462, 79, -1, -1, none, {}, "no station reads its width: nothing"},
        {__LINE__, Builder::C462, 80, -1, -1, none, bytes({0x1D, 0x49, 0x71}), "GS I q with 0x10007"},
        {__LINE__, Builder::C462, 80, -1, -1, quiet, {}, "0x10007 at 0: nothing"},
        {__LINE__, Builder::C462, 81, 0, -1, paper, settingWrite(0x20, 'B'), "81 with 0: B"},
        {__LINE__, Builder::C462, 81, 1, -1, paper, settingWrite(0x20, 'C'), "81 with 1: C"},
        {__LINE__, Builder::C462, 81, 2, -1, paper, {}, "81 with 2: nothing"},
        {__LINE__, Builder::C462, 81, 0, -1, none, {}, "81 without the paper bit: nothing"},
        {__LINE__, Builder::C462, 82, 0x3A, -1, none, settingWrite(0x20, 'C'), "82 with 0x3A (58): C"},
        {__LINE__, Builder::C462, 82, 0x50, -1, none, settingWrite(0x20, 'B'), "82 with 0x50: B"},
        {__LINE__, Builder::C462, 82, 0x3A, -1, quiet, {}, "82 with 0x10007 at 0: nothing"},
        {__LINE__, Builder::C462, 110, 1, -1, none, bytes({0x1B, 0x64, 0x01}), "C462: the common line start"},
        {__LINE__, Builder::C464, 110, 1, -1, none, bytes({0x1B, 0x4A, 0x00}), "C464: ESC J 0"},
        {__LINE__, Builder::C464, 110, 0, -1, none, bytes({0x1B, 0x4A, 0x00}), "ESC J 0 whatever n"},
        {__LINE__, Builder::C464, 110, 1, -1, Setup{-1, 0x1, 1, 1}, bytes({0x1D, 0x54, 0x01}), "GS T 1"},
        {__LINE__, Builder::C464, 110, 0, -1, Setup{-1, 0x1, 1, 1}, bytes({0x1D, 0x54, 0x00}), "GS T 0"},
        {__LINE__, Builder::C464, 81, 1, -1, paper, settingWrite(0x20, 'C'), "the C464 keeps the C462's 81"},
        // Bit images of the Japanese builder: width, density, the line-bitmap flag.
        {__LINE__, Builder::C462R274, 52, 1, 300, none, bytes({0x1B, 0x2A, 0x21, 0x2C, 0x01}),
         "300 dots at 203 dpi, fine"},
        {__LINE__, Builder::C462R274, 52, 0, 300, none, bytes({0x1B, 0x2A, 0x00, 0x2C, 0x01}), "at speed: m 0"},
        {__LINE__, Builder::C462R274, 52, 1, 300, Setup{-1, 0x1, 1, 0, 0x1, 360}, bytes({0x1B, 0x2A, 0x51, 0x2C, 0x01}),
         "360 dpi: 0x51"},
        {__LINE__, Builder::C462R274, 52, 1, 300, Setup{-1, 0x1, 1, 0, 0x1, 170}, bytes({0x1B, 0x2A, 0x00, 0x2C, 0x01}),
         "below 180 dpi: 0"},
        {__LINE__, Builder::C462R274, 52, 1, 0, none, {}, "width 0: nothing"},
        {__LINE__, Builder::C462R274, 52, 1, 65536, none, {}, "width 65536: nothing"},
        {__LINE__, Builder::C462R274, 52, 1, 65535, none, bytes({0x1B, 0x2A, 0x21, 0xFF, 0xFF}), "width 65535"},
        {__LINE__, Builder::C462R274, 52, 1, 300, Setup{-1, 0x1, 1, 0, 0x2}, {}, "no line bitmap: nothing"},
        // Font selection of the three builders (id 35).
        {__LINE__, Builder::C462R274, 35, 0, -1, none, bytes({0x1B, 0x21, 0x00, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x00}),
         "R274 font 0"},
        {__LINE__, Builder::C462R274, 35, 1, -1, none, bytes({0x1B, 0x21, 0x01, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x01}),
         "R274 font 1"},
        {__LINE__, Builder::C462R274, 35, 2, -1, none, {}, "R274 font 2: nothing"},
        {__LINE__, Builder::C464Mlt, 35, 0, -1, none, bytes({0x1B, 0x4D, 0}), "multilingual font 0"},
        {__LINE__, Builder::C464Mlt, 35, 1, -1, none, bytes({0x1B, 0x4D, 1}), "multilingual font 1"},
        {__LINE__, Builder::C464Mlt, 35, 0, -1, Setup{-1, 0x1, 1, 0, 0x1, 203, 0, 1}, bytes({0x1B, 0x4D, 97}),
         "alternate fonts: font 0 is 97"},
        {__LINE__, Builder::C464Mlt, 35, 1, -1, Setup{-1, 0x1, 1, 0, 0x1, 203, 0, 1}, bytes({0x1B, 0x4D, 98}),
         "alternate fonts: font 1 is 98"},
        {__LINE__, Builder::C464Mlt, 35, 5, -1, Setup{-1, 0x1, 1, 0, 0x1, 203, 0, 1}, bytes({0x1B, 0x4D, 0}),
         "any other font: 0"},
        {__LINE__, Builder::Tackpad, 35, 0, -1, none, bytes({0x1B, 0x4D, 0}), "Tackpad font 0"},
        {__LINE__, Builder::Tackpad, 35, 1, -1, none, bytes({0x1B, 0x4D, 2}), "Tackpad font 1 is ESC M 2"},
        {__LINE__, Builder::Tackpad, 35, 2, -1, none, bytes({0x1B, 0x4D, 1}), "Tackpad font 2 is ESC M 1"},
        {__LINE__, Builder::Tackpad, 35, 3, -1, none, {}, "Tackpad font 3: nothing"},
        // The C464's colour, customized value and information commands.
        {__LINE__, Builder::C464, 39, 1, -1, Setup{-1, 0x1, 1, 0, 0x1, 203, 1},
         bytes({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32}), "second colour"},
        {__LINE__, Builder::C464, 39, 0, -1, Setup{-1, 0x1, 1, 0, 0x1, 203, 1},
         bytes({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x31}), "first colour"},
        {__LINE__, Builder::C464, 39, 2, -1, Setup{-1, 0x1, 1, 0, 0x1, 203, 1}, {}, "colour 2: nothing"},
        {__LINE__, Builder::C464, 39, 1, -1, none, {}, "single-colour station: nothing"},
        {__LINE__, Builder::C464, 116, -1, -1, paperType, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}),
         "custom value 116 asked"},
        {__LINE__, Builder::C464, 116, -1, -1, paper, {}, "no paper-type bit: nothing"},
        {__LINE__, Builder::C464, 117, 1, -1, paperType,
         bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01,
                0x01, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}),
         "custom value 116 := 1 in the user setting mode"},
        {__LINE__, Builder::C464, 117, 2, -1, paperType, {}, "custom value 2: nothing"},
        {__LINE__, Builder::C464, 117, 0, -1, paper, {}, "no paper-type bit: no write"},
        {__LINE__, Builder::C464, 118, -1, -1, none, bytes({0x1D, 0x49, 0x6F}), "GS I 0x6F"},
        {__LINE__, Builder::C464Mlt, 115, -1, -1, none, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}),
         "custom value 7 asked"},
    };
    // Rows are independent of each other: the property double, the holder and the builder are all
    // made anew inside the loop, so a paper bit set for one row cannot satisfy the guard of the
    // next.
    for (const Row& row : rows) {
        // Every row fails at the same EXPECT line below, so the trace adds the row's own line and
        // text to tell which one it was.
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        // The holder is declared before the builder and is therefore destroyed after it, which
        // keeps the address handed to the builder valid for its whole life.
        CPtrBaseProperty* holder = &property;
        const Setup& s = row.setup;
        // The value -1 doubles as the index for properties without a station, as in the calls
        // below. Without this test, a row with no paper station would write its bits there instead
        // of leaving them unset.
        if (s.settingStation >= 0)
            property.SetPropertyNumber(stid::Paper, s.settingBits, s.settingStation, 1);
        property.SetPropertyNumber(pid::MemorySwitch, s.notify, -1, 1);
        property.SetPropertyNumber(pid::LineStartForm, s.lineStartForm, -1, 1);
        property.SetPropertyNumber(pid::ModelId, 32, -1, 1);
        // From here on the picture and font values go to station 0, except the alternate font
        // flag, which is stored without a station.
        property.SetPropertyNumber(stid::Bitmap, s.bitmapMethods, 0, 1);
        property.SetPropertyNumber(stid::DpiY, s.dpi, 0, 1);
        property.SetPropertyNumber(stid::CapJrn2Color, s.twoColour, 0, 1);
        property.SetPropertyNumber(pid::OnePassThai, s.alternateFont, -1, 1);
        // The builder is made only after all properties are in place, so it sees the row's values
        // whether it reads them on construction or in GetCommand.
        auto rcmd = makeBuilder(row.builder, &holder);
        // The second argument is 0 in every row, although the paper bits may sit on station 0, 1
        // or 2. Id 79 must still answer to the journal's bit on station 2, and id 116 to the
        // paper-type bit on station 1.
        EXPECT_EQ(rcmd->GetCommand(row.id, 0, row.p1, row.p2), row.expected);
    }
}

// The C464 port part with the fixture's tagging setting part.
class C464TestIO : public CPtrC464IO {
public:
    using CPtrC464IO::CPtrC464IO;
    // The object is handed over as a raw pointer that the caller has to delete; the multilingual
    // test below takes the result of the same method into a unique_ptr for that reason.
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
};

class C464PortTest : public OutputFixture {
protected:
    // The port works on the fixture's own properties, options, event list and store, so these
    // outlast a single port. What opening leaves in the event list is still there for the next
    // check unless the test takes it out first.
    std::unique_ptr<C464TestIO> Open()
    {
        auto io =
            std::make_unique<C464TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        // EXPECT is used because the fatal ASSERT macros need a function returning void. A failed
        // open therefore does not stop the test here, but shows up as a failure before the later
        // ones.
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }
};

TEST_F(C464PortTest, TheWaitEndsAtTheProcessingDeadlineOrTheCommonBounds)
{
    constexpr LONG kOutputId = 9;
    // One descriptor serves all rows, so the data length and the reports queued on the fake are
    // the only inputs that change between them.
    const PTR_DATA_INFO waitSend{0, -2, 1, 0x02, kOutputId, 0, 0x10, 0};
    struct Row {
        int line;
        LONG length;
        // These are the kinds the fake reports for the send, in order. In these rows 100 means
        // that processing has begun and 0 that the output is complete; a list without 0 leaves the
        // send to run into a time limit.
        std::vector<LONG> reports;
        LONG result, ext;
        // The window includes its lower end and excludes its upper end. It is narrow enough to
        // tell the limits apart: 5000 to 6000 rules out a limit of 10000, and 30000 to 31500 rules
        // out 180000.
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    // Both timeouts end with the same result and extended code, so only the elapsed time shows
    // which limit was applied.
    const Row rows[] = {
        {__LINE__, 100, {2}, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 5000, 6000,
         "100 bytes: the common 5000 ms, not the compact 10000"},
        {__LINE__, 20000, {100}, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 30000, 31500,
         "report 100 without completion: 30 s after the report, not 180 s"},
        {__LINE__, 20000, {100, 0}, OPOS_SUCCESS, 0, 0, 1000, "processing, then completed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        // The reports are queued after Open and just before the output, so nothing that opening or
        // claiming sends can use up a report meant for the row.
        fake->queueSendKinds(row.reports);
        const CStringEx data(std::string(static_cast<size_t>(row.length), 'x').data(), row.length);
        // Starting from -1, a value neither outcome expects, proves that ext is written on success
        // too, where it must become 0.
        LONG ext = -1;
        C464TestIO* port = io.get();
        // The time is taken from the fixture's manual clock, which is what makes a 30 second limit
        // practical to test. The lambda captures by reference, so port, data and ext have to stay
        // alive until Drive returns.
        const auto [r, tookMs] = Drive([&] { return port->OutputCommand(data, waitSend, &ext); }, 100);
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(tookMs, row.atLeastMs);
        EXPECT_LT(tookMs, row.belowMs);
        // The port is closed before the next row opens another one on the same fake.
        io->Close();
    }
    // The bound is also asked for directly: for 100 bytes and the common minimum it is 5000 ms,
    // the same figure the first row finds by the clock.
    EXPECT_EQ(CPtrC464IO::SendLimitMs(100, CPtrIO::kCommonSendLimitMinMs), 5000u);
}

TEST_F(C464PortTest, AUReplyIsUncountedAnRReplyCounted)
{
    // Set once before the loop, so that each port opened below already finds the option.
    options->SetOption(1050, 1000, 0);   // the DirectIO event window
    struct Row {
        int line;
        CStringEx received;
        bool replied;
        size_t events;
        const char* source;
    };
    // The two inputs differ only in the middle byte, 0x55 against 0x72. That byte alone decides
    // whether the data is passed on as events or satisfies the pending wait, and the rows expect
    // exactly one of the two effects.
    const Row rows[] = {
        {__LINE__, bytes({0x37, 0x55, 0x00}), false, 3, "'U': three data events, the wait goes on"},
        {__LINE__, bytes({0x37, 0x72, 0x00}), true, 0, "'r': the awaited reply"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        // Drops whatever opening and claiming have put in the list; otherwise those entries would
        // be added to the count checked at the end of the row.
        events.Take();
        io->MarkDirectIO();
        // One reply of the header kind is announced before the data comes in. The wait must be
        // prepared first, because the test is about whether the incoming bytes count towards it.
        io->PrepareReply(CPtrIO::KindHeader, 1);
        io->DataEvent(row.received.data(), static_cast<LONG>(row.received.size()));
        // With a timeout of 0 the call only looks at the present state, so the reply has to be
        // counted by the time DataEvent returns.
        EXPECT_EQ(io->WaitForReply(0) == 0, row.replied);
        EXPECT_EQ(events.Take().size(), row.events);
        io->Close();
    }
}

TEST_F(C464PortTest, TheMultilingualPortPartOwnsTheMultilingualSetting)
{
    CPtrC464MltIO io(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
    // The part is neither opened nor claimed, since the kind of setting depends on the class
    // alone. The unique_ptr takes over the new object.
    std::unique_ptr<CPtrBaseSetting> setting(io.CreateSetting());
    // The cast gives null for a setting of another kind as well as for no setting at all, so this
    // one check covers both.
    EXPECT_NE(dynamic_cast<CPtrC464MltSetting*>(setting.get()), nullptr);
}

// A port part that answers every send from a script.
class ScriptedIO : public CPtrIO {
public:
    // The base gets null for all its collaborators. Code driven through this double must therefore
    // stay with the methods overridden here, as a base method that uses one of those pointers
    // would fail.
    ScriptedIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    // Nothing is armed; the request is only logged as "kind count", so that a test can check the
    // order and size of the waits.
    void PrepareReply(LONG kind, LONG count) override
    {
        prepared.push_back(std::to_string(kind) + " " + std::to_string(count));
    }
    // Each send consumes one scripted entry, whatever its bytes are, so the script must follow the
    // order in which the code under test sends. The send itself succeeds even when the entry
    // stands for silence; that shows only in WaitForReply.
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO&, LONG*) override
    {
        sends.push_back(data);
        // An exhausted script behaves like a printer that does not answer, which keeps an
        // unexpected extra send from reading an empty queue.
        current = replies.empty() ? std::make_pair(false, CStringEx()) : replies.front();
        if (!replies.empty()) replies.pop_front();
        return 0;
    }
    // The timeout argument is ignored, so a missing answer is reported at once and the tests do
    // not wait.
    LONG WaitForReply(DWORD) override { return current.first ? 0 : static_cast<LONG>(WAIT_TIMEOUT); }
    // Texts come in the first buffer, ID bytes in the third.
    void GetReplies(CStringEx& a, CStringEx& b, CStringEx& c) override
    {
        // The script does not know which kind of reply was prepared, so the same bytes go to both
        // places and the caller picks the buffer it needs.
        a = current.second;
        b.clear();
        c = current.second;
    }
    LONG IOCtl(DWORD, const char16_t*, DWORD, void*, DWORD, DWORD*) override { return 0; }

    // The flag tells whether an answer arrives and the string holds its bytes; {false, {}} is a
    // timeout.
    std::deque<std::pair<bool, CStringEx>> replies;
    std::pair<bool, CStringEx> current;
    std::vector<CStringEx> sends;
    std::vector<std::string> prepared;
};

// Builds the printer's answer to several text questions as one buffer, each text framed by '_' and
// a zero byte: "1.00" becomes 5F 31 2E 30 30 00. The frames follow each other directly, so the
// zero byte is the only thing that separates two texts.
CStringEx texts(std::initializer_list<const char*> list)
{
    CStringEx out;
    for (const char* t : list) {
        out.push_back('_');
        for (const char* p = t; *p; ++p) out.push_back(static_cast<BYTE>(*p));
        out.push_back(0);
    }
    return out;
}

TEST(C462InfoTest, FiveTextsAreReadAndTheSixthStaysEmpty)
{
    struct Row {
        int line;
        std::vector<std::pair<bool, CStringEx>> textReplies;
        LONG result, ext;
        const char* source;
    };
    // Four complete texts count as little as none: the read is all or nothing, and both failures
    // give the same pair of codes.
    const Row rows[] = {
        {__LINE__, {{true, texts({"1.00", "TALVO", "QV-C46III", "S123", "GB18030"})}}, OPOS_SUCCESS, 0,
         "five texts"},
        {__LINE__, {{true, texts({"1.00", "TALVO", "QV-C46III", "S123"})}}, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY,
         "four texts: unusable"},
        {__LINE__, {{false, {}}}, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, "no answer in time"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        CPtrC464Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        ScriptedIO io;
        // The two identification answers come first because they are asked for first; the text
        // reply of the row is then the answer to the third send.
        io.replies.push_back({true, bytes({0x20, 0x02, 0x41})});   // model, type, version
        io.replies.push_back({true, bytes({0x05})});               // GS I 4
        for (const auto& r : row.textReplies) io.replies.push_back(r);
        CPtrC462Info info(&propertyPtr, &rcmdPtr, &io);
        LONG ext = -1;
        EXPECT_EQ(info.ReadPrinterInfo(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        // This has to be fatal because the third send is indexed next. The count is the same for
        // the failing rows, so an unusable or missing answer must not lead to a repeated question.
        ASSERT_EQ(io.sends.size(), 3u);
        // The five questions follow one ESC = 1 in a single write, with n running from 0x41 to
        // 0x45, and are matched by a single wait for five replies.
        EXPECT_EQ(io.sends[2], bytes({0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x41, 0x1D, 0x49, 0x42, 0x1D, 0x49, 0x43, 0x1D,
                                      0x49, 0x44, 0x1D, 0x49, 0x45}))
            << "GS I 65 to 69 at once, no GS I 0x70";
        EXPECT_EQ(io.prepared[3], "2 5") << "after the ID bytes (1 3, 0 1) and GS I 4 (3 1)";
        // The last wait prepared must be kind 0 with count 1 in the failing rows too, so the text
        // read has to put this back on every way out.
        EXPECT_EQ(io.prepared.back(), "0 1");
        if (row.result != OPOS_SUCCESS) continue;
        // Indexed by type minus 9: type 9 gives "1.00", type 13 gives "GB18030" and type 14 the
        // empty string. The sixth item is a successful read with no text, not an error.
        const char* expected[] = {"1.00", "TALVO", "QV-C46III", "S123", "GB18030", ""};
        for (LONG type = 9; type <= 14; ++type) {
            // A new string for each type, so that the text of type 13 cannot linger and hide a
            // wrong result for type 14.
            std::string text;
            EXPECT_EQ(info.GetInfoString(type, text), OPOS_SUCCESS);
            EXPECT_EQ(text, expected[type - 9]) << type;
        }
    }
}

TEST(C462R274BitmapTest, TheClassByTheStationsFlagsAndNoneWithoutEither)
{
    struct Row {
        int line;
        LONG flags, raster;
        // Holding the type_info address is sound because typeid refers to an object that lives
        // until the program ends.
        const std::type_info* made;   // null: none
        const char* source;
    };
    // The raster class needs both its flag 0x2 and the option. When the option is off, only the
    // line flag 0x1 can still give a bitmap: flags 0x3 fall back to the line class, while 0x2
    // alone leaves nothing.
    const Row rows[] = {
        {__LINE__, 0x2, 1, &typeid(CPtrBmpRasterNotPage), "raster flag and OptionBmpRaster 1: GS v 0"},
        {__LINE__, 0x3, 0, &typeid(CPtrC462R274BmpLine), "raster flag without the option: the line bitmap"},
        {__LINE__, 0x1, 1, &typeid(CPtrC462R274BmpLine), "the line flag: the Japanese line bitmap"},
        {__LINE__, 0x2, 0, nullptr, "raster flag alone without the option: none"},
        {__LINE__, 0x0, 1, nullptr, "neither: none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(stid::Bitmap, row.flags, 0, 1);
        CPtrC462Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        CPtrOptions options(u"POSPrinter\\Printer1", &propertyPtr);
        options.SetOption(12, row.raster, 0);
        CPtrC462R274JpnBitmapCreator creator(&propertyPtr, &rcmdPtr, &options);
        // The creator returns a raw pointer which the caller owns, and null when no class fits the
        // station.
        std::unique_ptr<CPtrBaseBmp> made(creator.CreatePrintBitmap(0));
        if (!row.made) {
            EXPECT_EQ(made, nullptr);
            CPtrBaseBmp* out = nullptr;
            LONG ext = -1;
            // Without a class the load is refused with exactly OPOS_E_FAILURE and the output
            // pointer stays null, so a caller can tell by either that there is no bitmap to use.
            EXPECT_EQ(creator.CreateLineBitmap(out, 0, "receipt.bmp", 0, 0, ext, 0), OPOS_E_FAILURE);
            EXPECT_EQ(out, nullptr);
            continue;
        }
        // Stops the test before the null pointer would be dereferenced below.
        ASSERT_NE(made, nullptr);
        const CPtrBaseBmp& bitmap = *made;
        // Applied to a reference to a polymorphic base, typeid gives the exact class of the
        // object. A class derived from the expected one would fail here, which a dynamic_cast
        // would let through.
        EXPECT_EQ(typeid(bitmap), *row.made);
        CPtrBaseBmp* out = nullptr;
        LONG ext = 0;
        // Here a class is available but the file does not exist. The creator must then report an
        // error and leave the output pointer null, so that no half-loaded bitmap reaches the
        // caller.
        EXPECT_NE(creator.CreateLineBitmap(out, 0, "/nonexistent/receipt.bmp", 0, 0, ext, 0), OPOS_SUCCESS)
            << "a load that fails";
        EXPECT_EQ(out, nullptr);
    }
}

}   // namespace
}   // namespace posprinter::testing
