// The shared framework: builders, parsers, the port-result map and the exchange algorithm against
// a scripted port on a manual clock.
#include "engines/common/EngineComm.h"
#include "engines/common/tests/ScriptedPort.h"

#include <gtest/gtest.h>

namespace {

using engines::Bytes;
using engines::CEngineBase;
using enginestest::hex;
using enginestest::PumpedClock;
using enginestest::ScriptedPort;
namespace result = engines::result;

// A parser that answers from a list, one answer per Parse, and remembers what it saw.
class ListParser final : public engines::CBaseParser {
public:
    explicit ListParser(std::vector<int> answers) : m_answers(std::move(answers)) {}
    int Parse(const Bytes& reply) override
    {
        seen.push_back(reply);
        // Once the list is spent the answer is NotAccepted, so an exchange that parses more often
        // than the test planned sees a rejection, not a read past the end of the list.
        const int answer = m_next < m_answers.size() ? m_answers[m_next] : result::NotAccepted;
        ++m_next;
        return answer;
    }
    std::vector<Bytes> seen;

private:
    std::vector<int> m_answers;
    size_t m_next = 0;
};

class FixedCommand final : public engines::CBaseCommand {
public:
    // Sets the bytes directly, so the exchange tests don't depend on any builder.
    explicit FixedCommand(Bytes bytes) { m_command = std::move(bytes); }
};

TEST(EngineFramework, PortResultMap)
{
    struct Row {
        DWORD port;
        int engine;
    };
    // Several port results share one engine result: 0x80000001 and 0x80000002 both give -60,
    // 0x80000005 and 0x8000000A both give -50. The map can't be turned back into a port result,
    // and whatever it doesn't list, such as a plain 5, becomes -9999.
    const Row rows[] = {
        /*  0 */ {0, 1},                 // table: success
        /*  1 */ {0x80000000u, -9999},   // library not loaded
        /*  2 */ {0x80000001u, -60},
        /*  3 */ {0x80000002u, -60},
        /*  4 */ {0x80000003u, -64},
        /*  5 */ {0x80000004u, -45},
        /*  6 */ {0x80000005u, -50},
        /*  7 */ {0x8000000Au, -50},
        /*  8 */ {0x8000000Bu, -71},
        /*  9 */ {0x8000000Cu, -5000},
        /* 10 */ {0x8000000Du, -6000},
        /* 11 */ {0x8000000Eu, -9999},   // not in the table
        /* 12 */ {0xFFFFFFFFu, -9999},   // the table's end mark is no entry
        /* 13 */ {5, -9999},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(engines::MapPortResult(rows[i].port), rows[i].engine) << "row " << i;
}

TEST(EngineFramework, BuildersAndParsers)
{
    engines::CBaseCommand fn;
    // The two bytes after the prefix are a length, low byte first, that counts the function byte
    // and its parameters: 0x30, 0x00 and 0x01 make 3, hence 03 00.
    ASSERT_EQ(fn.MakeFunctionCommand({0x1C, 0x28, 0x50}, 0x30, {0x00, 0x01}), 1);
    Bytes out;
    ASSERT_EQ(fn.GetCommand(out), 1);
    EXPECT_EQ(hex(out), "1C 28 50 03 00 30 00 01");   // engine framework's own example
    engines::CBaseCommand none;
    // An empty prefix is refused and leaves nothing built, which is why GetCommand then answers
    // -6000.
    EXPECT_EQ(none.MakeFunctionCommand({}, 0x30, {}), -5000);
    EXPECT_EQ(none.GetCommand(out), -6000);
    EXPECT_EQ(none.Create(1, 2, nullptr), -9999);

    engines::CTransmitStatusCommand gsr;
    // A type the builder doesn't know is refused with -9995. A known one goes out as the last
    // byte: 81 is 0x51.
    EXPECT_EQ(gsr.Create(2, 0, nullptr), -9995);
    ASSERT_EQ(gsr.Create(81, 0, nullptr), 1);
    ASSERT_EQ(gsr.GetCommand(out), 1);
    EXPECT_EQ(hex(out), "1D 72 51");

    // The zero that ends a reply also ends the kept bytes: a following reply is not data.
    struct ExtractRow {
        Bytes reply;
        size_t offset;
        int result;
        std::string kept;
    };
    // The offset skips the header byte. Row 3 finds the zero at once, which is a success with no
    // data, while row 4 starts beyond a one-byte reply and has to fail without reading there.
    const ExtractRow extract[] = {
        /* 0 */ {{0x37, 0x41, 0x42, 0x00}, 1, 1, "41 42"},
        /* 1 */ {{0x37, 0x41, 0x00, 0x37, 0x42, 0x00}, 1, 1, "41"},
        /* 2 */ {{0x37, 0x41, 0x42}, 1, -9991, ""},
        /* 3 */ {{0x37, 0x00}, 1, 1, ""},
        /* 4 */ {{0x37}, 3, -9991, ""},
    };
    for (size_t i = 0; i < std::size(extract); ++i) {
        struct Probe : engines::CBaseParser {
        } p;
        EXPECT_EQ(p.ExtractToNul(extract[i].reply, extract[i].offset), extract[i].result) << "row " << i;
        // The buffer is shared by all rows, so a failed row passes only if GetData empties it: row
        // 2 would otherwise still show the 41 of row 1.
        p.GetData(out);
        EXPECT_EQ(hex(out), extract[i].kept) << "row " << i;
    }

    // Transmit-status replies (engine framework, transmit-status reply).
    struct StatusRow {
        BYTE type;
        Bytes reply;
        int result;
        std::string kept;
    };
    // Type 1 takes exactly one byte with bits 0x10 and 0x80 clear, so 0x6F, with every other bit
    // set, is the largest accepted value. Type 81 needs the header 37 42 and a closing zero, and
    // keeps only what lies between. An unknown type gives -9995 even for a reply that type 1 would
    // accept.
    const StatusRow status[] = {
        /* 0 */ {1, {0x00}, 1, "00"},
        /* 1 */ {1, {0x6F}, 1, "6F"},
        /* 2 */ {1, {0x10}, -9991, ""},         // bit 0x10 set
        /* 3 */ {1, {0x80}, -9991, ""},         // bit 0x80 set
        /* 4 */ {1, {0x00, 0x00}, -9991, ""},   // more than one byte
        /* 5 */ {1, {}, -6000, ""},
        /* 6 */ {81, {0x37, 0x42, 0x31, 0x32, 0x00}, 1, "31 32"},
        /* 7 */ {81, {0x37, 0x43, 0x31, 0x00}, -9991, ""},
        /* 8 */ {81, {0x37, 0x42, 0x31}, -9991, ""},   // no terminator
        /* 9 */ {2, {0x00}, -9995, ""},
    };
    for (size_t i = 0; i < std::size(status); ++i) {
        engines::CTransmitStatusParser p;
        p.SetType(status[i].type);
        EXPECT_EQ(p.Parse(status[i].reply), status[i].result) << "row " << i;
        p.GetData(out);
        EXPECT_EQ(hex(out), status[i].kept) << "row " << i;
    }

    engines::CRealTimeStatusCommand eot;
    ASSERT_EQ(eot.CreateRealTime(0x12, {0x02}), 1);
    eot.GetCommand(out);
    EXPECT_EQ(hex(out), "10 04 12 02");
    engines::CRealTimeStatusParser rt;
    // The accepted 0x16 and the rejected 0x06 differ only in bit 0x10.
    EXPECT_EQ(rt.Parse({0x16}), 1);
    EXPECT_EQ(rt.Parse({0x06}), -9991);
    EXPECT_EQ(rt.Parse({}), -6000);
}

class Exchange : public ::testing::Test {
protected:
    // The order of these members matters: the port keeps a reference to the clock and the engine a
    // pointer to the port, so each has to be built after, and destroyed before, the one it uses.
    PumpedClock time;
    ScriptedPort port{time.clock};
    CEngineBase engine{&port};
    FixedCommand command{{0x1B, 0x40}};
};

TEST_F(Exchange, CommandsWithoutParsersReturnAfterTheWrite)
{
    const auto start = time.now();
    EXPECT_EQ(engine.SendAndParse(&command, nullptr, 5000, nullptr), 1);
    EXPECT_EQ(port.reads, 0);
    // A read on an empty script would move the clock by its whole time-out. The bound of 50 leaves
    // room for a few of the 10 ms steps the clock takes by itself.
    EXPECT_LT(time.now() - start, 50u);
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(hex(port.writes[0]), "1B 40");
}

TEST_F(Exchange, ParsersWithoutCommandsReadAtOnce)
{
    port.queueReply({0x41});
    ListParser parser({1});
    EXPECT_EQ(engine.SendAndParse(nullptr, &parser, 5000, nullptr), 1);
    EXPECT_EQ(port.purges, 0);
    EXPECT_TRUE(port.writes.empty());
    ASSERT_EQ(parser.seen.size(), 1u);
}

TEST_F(Exchange, RejectionsSleepOutTheTimeOutAndGiveTheLastResult)
{
    port.queueReply({0x41});
    ListParser first({-9991}), second({-6000});
    const auto start = time.now();
    // Both parsers reject the reply, and the result is that of the last one, -6000 and not -9991.
    // A rejection doesn't end the exchange early.
    EXPECT_EQ(engine.Exchange({&command}, {&first, &second}, 2000, nullptr), -6000);
    EXPECT_GE(time.now() - start, 2000u);

    port.queueReply({0x41});
    const auto again = time.now();
    // With nothing but null parsers no reply can be accepted, so this too lasts the full time-out
    // and ends in -9991.
    EXPECT_EQ(engine.Exchange({&command}, {nullptr, nullptr}, 1000, nullptr), -9991);
    EXPECT_GE(time.now() - again, 1000u);

    // A silent printer: the read's time-out comes back, in detail too.
    int detail = 0;
    // Nothing is queued now, so the port answers 0x80000003, which maps to -64.
    EXPECT_EQ(engine.SendAndParse(&command, &first, 500, &detail), -64);
    EXPECT_EQ(detail, -64);
}

TEST_F(Exchange, AcknowledgedBlocksAreReadAfresh)
{
    port.setResponder([n = 0](const Bytes& w) mutable -> std::vector<enginestest::ReadStep> {
        if (n++ == 0) return {{0, {0x3F, 0x73, 0x41, 0x30, 0x00}}};
        if (w == Bytes{0x06}) return {{0, {0x3F, 0x73, 0x40, 0x30, 0x00}}};
        return {};
    });
    // The answer 2 asks for another block: the exchange writes 06, which makes the responder
    // supply the second block, and parses again until the answer is 1. The parser gets the second
    // block alone, not appended to the first.
    ListParser parser({2, 1});
    EXPECT_EQ(engine.SendAndParse(&command, &parser, 1000, nullptr), 1);
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(hex(port.writes[1]), "06");
    ASSERT_EQ(parser.seen.size(), 2u);
    EXPECT_EQ(hex(parser.seen[1]), "3F 73 40 30 00");
}

TEST_F(Exchange, StalledWrites)
{
    // The port takes no bytes and doesn't move the clock, so time passes only while WriteAll waits
    // between tries. The queue has to outlast the 300 ms, because with no scripted result left the
    // port would accept the whole write.
    for (int i = 0; i < 100; ++i) port.queueWriteResult(0x80000007u, 0);
    const auto start = time.now();
    // Starts at 7 so that the 0 checked below must come from WriteAll.
    DWORD written = 7;
    EXPECT_EQ(engine.WriteAll({1, 2, 3}, &written, 300), -64);
    EXPECT_GT(time.now() - start, 300u);
    EXPECT_EQ(written, 0u);

    ScriptedPort refusing{time.clock};
    CEngineBase other{&refusing};
    // One of three bytes is taken, then the port refuses. The refusal comes back at once as -71,
    // and the count keeps the one byte that did go out.
    refusing.queueWriteResult(0, 1);
    refusing.queueWriteResult(0x8000000Bu, 0);
    EXPECT_EQ(other.WriteAll({1, 2, 3}, &written, 300), -71);
    EXPECT_EQ(written, 1u);
}

TEST_F(Exchange, ReadsAndArguments)
{
    // A time-out of zero still makes one read.
    EXPECT_EQ(engine.ReadReply(0), -64);
    EXPECT_EQ(port.reads, 1);

    // Receive treats 0x8000000D as more to come, not as a failure: it keeps 01 and reads on to 02.
    // A real failure such as 0x80000004 empties the buffer, even of the byte that came with it.
    port.queueRead(0x8000000Du, {0x01});
    port.queueRead(0, {0x02});
    Bytes got;
    EXPECT_EQ(engine.Receive(got, 1000), 1);
    EXPECT_EQ(hex(got), "01 02");
    port.queueRead(0x80000004u, {0x01});
    EXPECT_EQ(engine.Receive(got, 1000), -45);
    EXPECT_TRUE(got.empty());

    DWORD written = 0;
    EXPECT_EQ(engine.WriteAll({}, &written, 100), -9998);
    EXPECT_EQ(engine.WriteAll({1}, nullptr, 100), -9998);

    // An engine may be built without a port. Its port operations then answer -9998, while the
    // callback functions still work.
    CEngineBase orphan{nullptr};
    EXPECT_EQ(orphan.WriteAll({1}, &written, 100), -9998);
    EXPECT_EQ(orphan.ReadReply(0), -9998);
    EXPECT_EQ(orphan.SendAndParse(&command, nullptr, 100, nullptr), -9998);
    EXPECT_EQ(orphan.GetContext(), nullptr);

    int token = 0;
    auto cb = +[](int, void*) { return 0; };
    EXPECT_EQ(orphan.StoreCallback(cb, &token), 1);
    // A refused call leaves the stored pair as it was, which the checks of callback and context
    // below rely on.
    EXPECT_EQ(orphan.StoreCallback(nullptr, &token), -9998);
    EXPECT_EQ(orphan.StoreCallback(cb, nullptr), -9998);
    EXPECT_EQ(orphan.callback(), cb);
    EXPECT_EQ(orphan.callbackContext(), &token);
    EXPECT_EQ(orphan.ClearCallback(), 1);
    EXPECT_EQ(orphan.callback(), nullptr);
}

TEST_F(Exchange, ProbedExchange)
{
    FixedCommand ask{{0x1C, 0x28, 0x50}};
    // The printer answers only the status request: not supported.
    port.setResponder([](const Bytes& w) -> std::vector<enginestest::ReadStep> {
        // The status request 1D 72 01 is expected at the end of the same write as the command, so
        // its 1D is the third byte from the end. The reply 00 answers that request and not the
        // caller's parser, hence -9995.
        if (w.size() > 3 && w[w.size() - 3] == 0x1D) return {{0, {0x00}}};
        return {};
    });
    engines::CTransmitStatusParser caller;
    caller.SetType(81);
    EXPECT_EQ(engine.SendAndParseProbed(&ask, &caller), -9995);
    ASSERT_FALSE(port.writes.empty());
    EXPECT_EQ(hex(port.writes.back()), "1C 28 50 1D 72 01");

    // A printer that takes a while still answers within the probe's time-out.
    port.setResponder([](const Bytes&) -> std::vector<enginestest::ReadStep> {
        // Three reads time out before the reply comes, so a single read's time-out must not end
        // the probe.
        return {{0x80000003u, {}}, {0x80000003u, {}}, {0x80000003u, {}}, {0, {0x37, 0x42, 0x35, 0x00}}};
    });
    EXPECT_EQ(engine.SendAndParseProbed(&ask, &caller), 1);
    Bytes kept;
    caller.GetData(kept);
    EXPECT_EQ(hex(kept), "35");

    EXPECT_EQ(engine.SendAndParseProbed(nullptr, &caller), -5000);
    EXPECT_EQ(engine.SendAndParseProbed(&ask, nullptr), -5000);
}

}   // namespace
