// The C38 and C382 command builders, port parts and information part: the bytes of every changed
// command id and their guards, the port part's completion wait (the processing deadline, the
// common lower bound), its reply kinds and the drop of the queued output when a status message
// raises an error item, on the device core's double with a manual clock.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/standard/common/CPtrC38MltSetting.h"
#include "posprinter/models/standard/c38/CPtrC38Parts.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// FS | 0x7F m 01 FE 80 00 00, GS ( C 6 0 0 1 0x80 0x23 0x34 w, FS | 0x7F m 02 FD 01 00 00
CStringEx settingWrite(int m, int w)
{
    return bytes({0x1C, 0x7C, 0x7F, m,    0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                  0x01, 0x80, 0x23, 0x34, w,    0x1C, 0x7C, 0x7F, m,    0x02, 0xFD, 0x01, 0x00, 0x00});
}

enum class Builder { C38, C38Mlt, C382, C382Mlt };

std::unique_ptr<CPtrCommonRcmd> makeBuilder(Builder b, CPtrBaseProperty** holder)
{
    switch (b) {
    case Builder::C38: return std::make_unique<CPtrC38Rcmd>(holder);
    case Builder::C38Mlt: return std::make_unique<CPtrC38MltRcmd>(holder);
    case Builder::C382: return std::make_unique<CPtrC382Rcmd>(holder);
    case Builder::C382Mlt: return std::make_unique<CPtrC382MltRcmd>(holder);
    }
    return nullptr;
}

TEST(C38RcmdTest, TheChangedCommandsAndTheirGuards)
{
    struct Setup {
        LONG notify = 1, fontCommands = 1, alternateFont = 0;
    };
    struct Row {
        int line;
        Builder builder;
        LONG id, p1;
        Setup setup;
        CStringEx expected;
        const char* source;
    };
    const Setup plain{}, quiet{0}, escM{1, 2}, alternate{1, 3, 1};
    const CStringEx gsIn = bytes({0x1D, 0x49, 0x6E});
    const Row rows[] = {
        {__LINE__, Builder::C38, 79, -1, plain, gsIn, "GS I n"},
        {__LINE__, Builder::C38, 79, -1, quiet, gsIn, "GS I n also with 0x10007 at 0"},
        {__LINE__, Builder::C38, 80, -1, plain, bytes({0x1D, 0x49, 0x71}), "GS I q"},
        {__LINE__, Builder::C38, 80, -1, quiet, {}, "0x10007 at 0: no GS I q"},
        {__LINE__, Builder::C38, 82, 58, plain, settingWrite(0x68, 'C'), "58 mm: C, model byte 0x68"},
        {__LINE__, Builder::C38, 82, 80, plain, settingWrite(0x68, 'B'), "80 mm: B"},
        {__LINE__, Builder::C38, 82, 0, plain, settingWrite(0x68, 'B'), "0: B"},
        {__LINE__, Builder::C38, 82, 58, quiet, {}, "0x10007 at 0: no record"},
        {__LINE__, Builder::C382, 82, 58, plain, settingWrite(0x68, 'C'), "C382 the same record"},
        {__LINE__, Builder::C38, 35, 1, plain, bytes({0x1B, 0x21, 0x01}), "font 1: ESC ! 1"},
        {__LINE__, Builder::C38, 35, 0, plain, bytes({0x1B, 0x21, 0x00}), "font 0: ESC ! 0"},
        {__LINE__, Builder::C38, 35, 2, plain, {}, "font 2: nothing"},
        {__LINE__, Builder::C38, 35, 2, escM, {}, "font 2 with ESC M: nothing"},
        {__LINE__, Builder::C38, 35, 1, escM,
         bytes({0x1B, 0x4D, 0x01, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x01}), "0x10006 2: ESC M and FS ( A"},
        {__LINE__, Builder::C382, 35, 0, escM,
         bytes({0x1B, 0x4D, 0x00, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x00}), "C382 the same"},
        {__LINE__, Builder::C38Mlt, 35, 0, plain, bytes({0x1B, 0x4D, 0x00}), "multi-byte font 0"},
        {__LINE__, Builder::C38Mlt, 35, 1, plain, bytes({0x1B, 0x4D, 0x01}), "multi-byte font 1"},
        {__LINE__, Builder::C38Mlt, 35, 0, alternate, bytes({0x1B, 0x4D, 0x61}), "alternate font 0: 0x61"},
        {__LINE__, Builder::C382Mlt, 35, 1, alternate, bytes({0x1B, 0x4D, 0x62}), "alternate font 1: 0x62"},
        {__LINE__, Builder::C38Mlt, 35, 7, alternate, bytes({0x1B, 0x4D, 0x00}), "any other font: 0"},
        {__LINE__, Builder::C38Mlt, 115, -1, plain, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}),
         "custom value 7"},
        {__LINE__, Builder::C38Mlt, 79, -1, quiet, gsIn, "the multi-byte builder keeps GS I n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(pid::MemorySwitch, row.setup.notify, -1, 1);
        property.SetPropertyNumber(pid::MultiByteCommands, row.setup.fontCommands, -1, 1);
        property.SetPropertyNumber(pid::OnePassThai, row.setup.alternateFont, -1, 1);
        property.SetPropertyNumber(pid::ModelId, 104, -1, 1);
        auto rcmd = makeBuilder(row.builder, &holder);
        EXPECT_EQ(rcmd->GetCommand(row.id, 0, row.p1, -1), row.expected);
    }
}

// The C38 port part with the fixture's tagging setting part, counting the drops of queued output.
class C38TestIO : public CPtrC38IO {
public:
    using CPtrC38IO::CPtrC38IO;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
    int drops = 0;

protected:
    void DropQueuedOutput() override
    {
        ++drops;
        CPtrC38IO::DropQueuedOutput();
    }
};

class C38PortTest : public OutputFixture {
protected:
    std::unique_ptr<C38TestIO> Open()
    {
        auto io =
            std::make_unique<C38TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }
};

TEST_F(C38PortTest, TheWaitEndsAtTheProcessingDeadlineOrTheCommonBounds)
{
    constexpr LONG kOutputId = 9;
    const PTR_DATA_INFO waitSend{0, -2, 1, 0x02, kOutputId, 0, 0x10, 0};
    struct Row {
        int line;
        LONG length;
        std::vector<LONG> reports;
        LONG result, ext;
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__,
         100,
         {2},
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         5000,
         6000,
         "100 bytes: the common 5000 ms"},
        {__LINE__,
         20000,
         {100},
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         30000,
         31500,
         "report 100 without completion: 30 s after the report, not the full limit"},
        {__LINE__, 20000, {100, 0}, OPOS_SUCCESS, 0, 0, 1000, "processing, then completed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        fake->queueSendKinds(row.reports);
        const CStringEx data(std::string(static_cast<size_t>(row.length), 'x').data(), row.length);
        LONG ext = -1;
        C38TestIO* port = io.get();
        const auto [r, tookMs] = Drive([&] { return port->OutputCommand(data, waitSend, &ext); }, 100);
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(tookMs, row.atLeastMs);
        EXPECT_LT(tookMs, row.belowMs);
        io->Close();
    }
}

TEST_F(C38PortTest, HeaderRepliesByTheirSecondByte)
{
    options->SetOption(1050, 1000, 0);   // the DirectIO event window
    struct Row {
        int line;
        CStringEx received;
        bool replied;
        size_t events;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, bytes({0x37, 0x55, 0x00}), false, 3, "'U': three data events, the wait goes on"},
        {__LINE__, bytes({0x37, 0x72, 0x00}), true, 0, "'r': the awaited reply"},
        {__LINE__, bytes({0x37, 0x2B, 0x00}), true, 0, "'+': counted"},
        {__LINE__, bytes({0x37, 0x31, 0x00}), true, 0, "'1': counted"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        events.Take();
        io->MarkDirectIO();
        io->PrepareReply(CPtrIO::KindHeader, 1);
        io->DataEvent(row.received.data(), static_cast<LONG>(row.received.size()));
        EXPECT_EQ(io->WaitForReply(0) == 0, row.replied);
        EXPECT_EQ(events.Take().size(), row.events);
        io->Close();
    }
}

// Automatic status: byte 0 0x20 the cover open, byte 1 0x04 a mechanical error.
TEST_F(C38PortTest, ARisingErrorItemDropsTheQueuedOutputOnce)
{
    const CStringEx ready = bytes({0x10, 0x00, 0x00, 0x00});
    const CStringEx mechanical = bytes({0x10, 0x04, 0x00, 0x00});
    const CStringEx mechanicalAndCover = bytes({0x30, 0x04, 0x00, 0x00});
    struct Step {
        CStringEx status;
        int drops;   // the drops after this message
    };
    struct Row {
        int line;
        LONG dropOnError;
        std::vector<Step> steps;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__,
         1,
         {{ready, 0}, {mechanical, 1}, {mechanical, 1}, {ready, 1}, {mechanical, 2}},
         "each rise drops once, a standing error not again"},
        {__LINE__, 1, {{ready, 0}, {mechanicalAndCover, 1}}, "two items rising together: one drop"},
        {__LINE__, 1, {{ready, 0}, {mechanical, 1}, {mechanicalAndCover, 2}}, "a second item rising later"},
        {__LINE__, 0, {{ready, 0}, {mechanical, 0}}, "0x10004 at 0: nothing dropped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        property.SetPropertyNumber(pid::ClearBufferOnError, row.dropOnError, -1, 1);
        property.SetPropertyNumber(8504, 1, -1, 1);   // CapCoverSensor
        auto io = Open();
        for (size_t i = 0; i < row.steps.size(); ++i) {
            io->OnStatusData(row.steps[i].status);
            EXPECT_EQ(io->drops, row.steps[i].drops) << "after status " << i;
        }
        io->Close();
    }
}

TEST_F(C38PortTest, TheMultilingualPortPartsOwnTheMultilingualSetting)
{
    CPtrC38MltIO c38(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
    std::unique_ptr<CPtrBaseSetting> setting(c38.CreateSetting());
    EXPECT_NE(dynamic_cast<CPtrC38MltSetting*>(setting.get()), nullptr);
    CPtrC382MltIO c382(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
    std::unique_ptr<CPtrBaseSetting> setting382(c382.CreateSetting());
    EXPECT_NE(dynamic_cast<CPtrC382MltSetting*>(setting382.get()), nullptr);
}

}   // namespace
}   // namespace posprinter::testing
