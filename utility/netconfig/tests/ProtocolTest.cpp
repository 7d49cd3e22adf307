/*
 * Pins three layers of the protocol code: the bytes of each request, the rules that match a reply
 * to its request, and the timing of a whole exchange. Builders write into the send buffer of the
 * session in force and return a length, and the exchange sends from that same buffer, so a request
 * has to be built before it is compared or sent. The exchange tests run the exchange on a worker
 * thread while the test thread plays the printer over loopback and moves a manual clock. The
 * session's counters tell the test thread how far the worker has come.
 */
#include "NcfTestSupport.h"

#include <functional>

namespace {

using namespace ncftest;
using ncf::Req;

// Keeps only the hex digits, so blanks can group the fields of a message: "53 00 0B" gives three
// bytes. Digits are taken in pairs, and an odd one at the end is dropped.
Bytes hex(const char* text)
{
    Bytes b;
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (std::isxdigit(static_cast<unsigned char>(*p))) digits += *p;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return b;
}
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes zeros(std::size_t n) { return Bytes(n, 0); }
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Copies out of the shared send buffer, so it has to be called before the next builder overwrites
// it.
Bytes sent(std::size_t n) { return Bytes(ncf::state().send, ncf::state().send + n); }

const std::uint8_t kMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// Five bytes long, which puts the request letter at offset 5, the index that other tests read or
// patch.
const char* kHead = "54414C564F";   // the magic

class Protocol : public ::testing::Test {
protected:
    // buildControl takes no MAC argument; the expected control requests carry this one from the
    // session.
    void SetUp() override { std::memcpy(ncf::state().targetMac, kMac, 6); }

    FreshSessions m_sessions;
};

TEST_F(Protocol, EveryRequestIsByteExact)
{
    const std::uint8_t opts[2] = {0x01, 0x02};
    const std::uint32_t servers[2] = {ipv4("8.8.8.8"), ipv4("1.1.1.1")};
    // Two five-byte keys back to back. The slot mask 0x05 has bits 0 and 2 set, which select slots
    // 1 and 3, so 10 key bytes follow the fixed part: 6 + 4 + 10 = 20 = 0x14.
    const std::uint8_t keys[10] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22, 0x22};
    // After the magic come the letter, a four-byte command word, two status bytes and a two-byte
    // body length, 14 bytes in all. For the plain "pw" request the body is 6 MAC bytes, 3 fixed
    // bytes, 2 length bytes and 2 characters: 13 = 0x0D.
    auto h = [](const char* letterAndRest) { return hex(kHead) + hex(letterAndRest); };
    struct Row {
        const char* name;
        std::function<std::size_t()> build;
        Bytes expect;
    };
    // Text fields go out at full size, padded with zeros. The DNS names body is 2 + 63 + 252 = 317
    // = 0x013D bytes whatever the names are, and administrator and location texts fill 256 =
    // 0x0100.
    const Row rows[] = {
        /*  0 */ {"MAC query", [] { return ncf::buildRequest(Req::MacQuery); }, h("51 00000100 0000 0000")},
        /*  1 */
        {"probe",
         [] {
             // The template goes in first and the MAC is then written over its place at offset 14,
             // where the body starts. The header's 14 bytes and a body of 0x0B = 11 give the 25
             // returned.
             ncf::buildRequest(Req::Probe);
             ncf::putMac(14, kMac);
             return std::size_t{25};
         },
         h("53 00000100 0000 000B 001122334455 500000 0000")},
        /*  2 */
        {"authenticate, plain",
         [] { return ncf::buildControl(Req::Authenticate, "pw", ncf::AuthKind::Plain); },
         h("53 00000100 0000 000D 001122334455 F0000A 0002") + text("pw")},
        /*  3 */
        {"initialise, no password",
         [] { return ncf::buildControl(Req::Initialise, nullptr, ncf::AuthKind::Plain); },
         h("53 00000100 0000 000B 001122334455 FE0101 0000")},
        /*  4 */
        {"close, plain", [] { return ncf::buildControl(Req::Close, "abc", ncf::AuthKind::Plain); },
         h("53 00000100 0000 000E 001122334455 000000 0003") + text("abc")},
        // MD5 of "abc00:11:22:33:44:55" (md5sum), lower-case hex.
        /*  5 */
        {"close and apply, hashed",
         [] { return ncf::buildControl(Req::CloseApply, "abc", ncf::AuthKind::Hashed); },
         h("53 00000100 0000 002B 001122334455 010012 0020") + text("8987a54820eb1711f8f73cc295deba7d")},
        /*  6 */
        {"template keeps the placeholder MAC", [] { return ncf::buildRequest(Req::Close); },
         h("53 00000100 0000 000B 112233445566 000000 0000")},
        /*  7 */
        {"interface query", [] { return ncf::buildRequest(Req::InterfaceQuery); },
         h("51 00000000 0000 0000")},
        /*  8 */ {"list query", [] { return ncf::buildRequest(Req::ListQuery); }, h("50 00000000 0000 0000")},
        /*  9 */
        {"IP settings query", [] { return ncf::buildRequest(Req::IpQuery); }, h("51 00000010 0000 0000")},
        /* 10 */
        {"IP settings write",
         [] {
             // The body is a leading 01, 6 MAC bytes, the two-byte 0x8000 and three addresses of 4
             // bytes: 1 + 6 + 2 + 12 = 21 = 0x15.
             return ncf::buildIpWrite(kMac, 0x8000, ipv4("192.168.1.100"), ipv4("255.255.255.0"),
                                      ipv4("192.168.1.1"));
         },
         h("53 00000010 0000 0015 01 001122334455 8000 C0A80164 FFFFFF00 C0A80101")},
        /* 11 */
        {"serial number query", [] { return ncf::buildRequest(Req::SerialQuery); },
         h("51 03000003 0000 0000")},
        /* 12 */
        {"wireless query", [] { return ncf::buildRequest(Req::WirelessQuery); }, h("51 00000051 0000 0000")},
        /* 13 */
        {"wireless security query", [] { return ncf::buildRequest(Req::WirelessSecurityQuery); },
         h("51 00000064 0000 0000")},
        /* 14 */
        {"wireless security write", [] { return ncf::buildWirelessSecurityWrite(kMac, 1, 2, 3); },
         h("53 00000064 0000 0009 001122334455 010203")},
        /* 15 */
        {"WEP keys write, slots 1 and 3", [&] { return ncf::buildWepKeysWrite(kMac, 0x05, 2, 5, keys); },
         h("53 00000052 0000 0014 001122334455 05 00 02 05 1111111111 2222222222")},
        /* 16 */
        {"Wi-Fi status query", [] { return ncf::buildRequest(Req::WifiStatusQuery); },
         h("51 00000061 0000 0000")},
        /* 17 */
        {"DNS names query", [] { return ncf::buildRequest(Req::DnsNamesQuery); }, h("51 00000011 0000 0000")},
        /* 18 */
        {"DNS servers query", [] { return ncf::buildRequest(Req::DnsServersQuery); },
         h("51 00000012 0000 0000")},
        /* 19 */
        {"DNS names write", [&] { return ncf::buildDnsNamesWrite(opts, "host1", "example.lan"); },
         h("53 00000011 0000 013D 0102") + text("host1") + zeros(58) + text("example.lan") + zeros(241)},
        /* 20 */
        {"DNS servers write", [&] { return ncf::buildDnsServersWrite(opts, 2, servers); },
         h("53 00000012 0000 000B 0102 02 08080808 01010101")},
        /* 21 */
        {"administrator query", [] { return ncf::buildRequest(Req::AdminQuery); },
         h("51 00000004 0000 0000")},
        /* 22 */
        {"location query", [] { return ncf::buildRequest(Req::LocationQuery); }, h("51 00000003 0000 0000")},
        /* 23 */
        {"administrator write", [] { return ncf::buildTextWrite(Req::AdminWrite, "root"); },
         h("53 00000004 0000 0100") + text("root") + zeros(252)},
        /* 24 */
        {"location write", [] { return ncf::buildTextWrite(Req::LocationWrite, "desk 2"); },
         h("53 00000003 0000 0100") + text("desk 2") + zeros(250)},
        /* 25 */
        {"status-back query", [] { return ncf::buildRequest(Req::StatusBackQuery); },
         h("51 03000010 0000 0000")},
        /* 26 */ {"reset", [] { return ncf::buildRequest(Req::Reset); }, h("43 03000012 0000 0001 01")},
        /* 27 */
        {"clear buffer", [] { return ncf::buildRequest(Req::ClearBuffer); }, h("43 03000013 0000 0000")},
        /* 28 */
        {"buffer size query", [] { return ncf::buildRequest(Req::BufferSizeQuery); },
         h("51 03000014 0000 0000")},
        /* 29 */ {"force send", [] { return ncf::buildForceSend(0x7F); }, h("43 03000015 0000 0001 7F")},
        /* 30 */
        {"clear time-out", [] { return ncf::buildRequest(Req::ClearTimeout); }, h("43 03000016 0000 0000")},
        /* 31 */
        {"connection address query", [] { return ncf::buildRequest(Req::ConnectionQuery); },
         h("51 03000017 0000 0000")},
        /* 32 */
        {"block query 02", [] { return ncf::buildRequest(Req::Block02Query); }, h("51 02000000 0000 0000")},
        /* 33 */
        {"block query 03", [] { return ncf::buildRequest(Req::Block03Query); }, h("51 03000001 0000 0000")},
    };
    // The rows share one session and one buffer, so a builder must lay down its whole message. Row
    // 6 expects the placeholder MAC although the rows before it wrote the real one to the same
    // place.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::size_t n = rows[i].build();
        EXPECT_EQ(sent(n), rows[i].expect) << "row " << i << ": " << rows[i].name;
    }
}

TEST_F(Protocol, HashedAuthenticatorMakesA57ByteRequestAndAbsentPasswordA25ByteOne)
{
    // The header and fixed body make 14 + 11 = 25 bytes, and a hashed authenticator adds 32 hex
    // digits, giving 57. A null password still gets a digest when hashed, but adds nothing when
    // plain.
    EXPECT_EQ(ncf::buildControl(Req::Authenticate, "abc", ncf::AuthKind::Hashed), 57u);
    EXPECT_EQ(ncf::buildControl(Req::Authenticate, nullptr, ncf::AuthKind::Hashed), 57u);
    EXPECT_EQ(ncf::buildControl(Req::Authenticate, nullptr, ncf::AuthKind::Plain), 25u);
}

TEST_F(Protocol, SelfTestMessageIs48BytesOfSetRequest)
{
    // Enterprise number 1000 is 0x87 0x68 in base 128.
    Bytes expect = hex("30 2E 02 01 00 04 05") + text("qorte") +
        hex("A3 22 02 03 00 11 22 02 01 00 02 01 00 30 15 30 13 06 0E 2B 06 01 04 01 87 68"
            " 01 01 03 01 01 23 00 02 01 05");
    // The nested lengths add up from the outside: 2 + 0x2E (46) = 48, and the 46 are 3 for the
    // version, 7 for the community and 36 for the set request.
    ASSERT_EQ(ncf::buildSnmpSelfTest("qorte", 1000, 5), 48u);
    EXPECT_EQ(sent(48), expect);
    // Enterprise number 0 yields length 0, meaning that there is no message to send.
    EXPECT_EQ(ncf::buildSnmpSelfTest("qorte", 0, 5), 0u);
}

TEST(ProtocolMatch, ReplyMatchingRules)
{
    FreshSessions session;
    // Both constructor arguments are evaluated before any byte is copied, so the copy holds the
    // request that the second one has just built.
    Bytes req = Bytes(ncf::state().send, ncf::state().send + ncf::buildRequest(Req::InterfaceQuery));
    // A broadcast query goes out with 'P' in place of 'Q', so the matching reply carries a
    // lower-case 'p'.
    req[5] = 'P';
    Bytes good = replyTo(req, 0, 68);
    std::memcpy(good.data() + 54, kMac, 6);
    const std::uint8_t other[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x56};
    struct Row {
        const char* what;
        std::function<void(Bytes&)> change;
        // Passed apart from the buffer, so a row can claim a shorter reply while the bytes behind
        // it stay valid.
        std::size_t length;
        const std::uint8_t* mac;
        // The filter compares six bytes from this offset, so a reply needs 54 + 6 = 60 bytes: 59
        // is refused and 60 accepted. The rows without a filter pass a null MAC and -1.
        int offset;
        bool match;
    };
    const Row rows[] = {
        /*  0 */ {"answer", [](Bytes&) {}, 68, nullptr, -1, true},
        /*  1 */ {"13 bytes", [](Bytes&) {}, 13, nullptr, -1, false},
        /*  2 */ {"bad magic", [](Bytes& b) { b[0] = 'X'; }, 68, nullptr, -1, false},
        /*  3 */ {"upper-case letter", [](Bytes& b) { b[5] = 'P'; }, 68, nullptr, -1, false},
        /*  4 */ {"other letter", [](Bytes& b) { b[5] = 'q'; }, 68, nullptr, -1, false},
        /*  5 */ {"other command word", [](Bytes& b) { b[9] = 0x10; }, 68, nullptr, -1, false},
        /*  6 */ {"body length not examined", [](Bytes& b) { b[12] = 0xFF; }, 68, nullptr, -1, true},
        /*  7 */ {"MAC filter, same MAC", [](Bytes&) {}, 68, kMac, 54, true},
        /*  8 */ {"MAC filter, another printer", [](Bytes&) {}, 68, other, 54, false},
        /*  9 */ {"MAC filter, shorter than offset + 6", [](Bytes&) {}, 59, kMac, 54, false},
        /* 10 */ {"MAC filter, exactly offset + 6", [](Bytes&) {}, 60, kMac, 54, true},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Each row changes its own copy, so one row's damage does not carry over to the next.
        Bytes r = good;
        rows[i].change(r);
        EXPECT_EQ(ncf::matchReply(req.data(), r.data(), rows[i].length, rows[i].mac, rows[i].offset),
                  rows[i].match)
            << "row " << i << ": " << rows[i].what;
    }
}

// Exchanges against a printer the test plays, on the test clock.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override { m_sock = socket(AF_INET, SOCK_DGRAM, 0); }
    void TearDown() override
    {
        // A failed assertion can leave the test before finish(). Destroying a joinable thread
        // would end the process, and the socket must stay open while the worker uses it.
        if (m_worker.joinable()) m_worker.join();
        close(m_sock);
    }
    void startExchange(std::uint32_t address, Req r, const std::uint8_t* mac = nullptr, int offset = -1)
    {
        // Built on the test thread before the worker starts, so the worker finds the finished
        // request in the send buffer and needs only its length.
        std::size_t len = ncf::buildRequest(r);
        m_worker =
            std::thread([=, this] { m_result = ncf::exchange(m_sock, address, len, mac, offset, &m_from); });
    }
    int finish()
    {
        m_worker.join();
        return m_result.load();
    }

    FreshSessions m_sessions;
    plat::ManualClock m_clock;
    plat::ScopedClock m_scope{m_clock};
    int m_sock = -1;
    std::thread m_worker;
    std::atomic<int> m_result{1};
    // Not atomic: the worker writes it, and the tests read it only after finish() has joined the
    // worker.
    std::uint32_t m_from = 0;
};

TEST_F(Exchange, DroppedRepliesRestartTheFullWaitWithoutCountingAnAttempt)
{
    RawPrinter printer(freshLoopback()), stranger(freshLoopback());
    ASSERT_TRUE(printer.bound() && stranger.bound());
    startExchange(printer.address(), Req::BufferSizeQuery);
    Bytes req = printer.take();
    ASSERT_EQ(req.size(), 14u);
    // Time spent before the drops is what makes a restart visible. With drops at 4000 ms a fresh
    // wait of 6000 ms ends at 10000 ms; without the restart the resend would come at 6000 ms.
    m_clock.advance(4000);

    Bytes interim = replyTo(req, 0x2000, 22), wrongCommand = replyTo(req, 0, 22), good = replyTo(req, 0, 22);
    // Byte 9 ends the command word. The request has 0x14 there, so 0x15 makes this the answer to a
    // different request.
    wrongCommand[9] = 0x15;
    printer.answer(interim);
    // A dropped reply still counts as a read, which lets the test see each one consumed before it
    // sends the next or moves the clock.
    ASSERT_TRUE(eventually([] { return ncf::counters().reads.load() == 1; }));
    printer.answer(wrongCommand);
    ASSERT_TRUE(eventually([] { return ncf::counters().reads.load() == 2; }));
    stranger.answer(good, &printer.peer());   // right bytes, wrong sender
    ASSERT_TRUE(eventually([] { return ncf::counters().reads.load() == 3; }));

    // 9999 ms after the send but less than a full wait after the last drop: no resend yet.
    m_clock.advance(5999);
    letWaitersLook();
    EXPECT_FALSE(printer.pending());
    m_clock.advance(1);
    Bytes again = printer.take();
    EXPECT_EQ(again, req);
    // A mark in the first body byte, looked for in the receive buffer below to show that this
    // reply was the one kept.
    good[14] = 0x42;
    printer.answer(good);
    EXPECT_EQ(finish(), 22);
    EXPECT_EQ(ncf::state().lastStatus, 0);
    EXPECT_EQ(ncf::state().recv[14], 0x42);
    EXPECT_EQ(m_from, printer.address());
    EXPECT_EQ(ncf::counters().sends.load(), 2u);
}

TEST_F(Exchange, AttemptsFollowMaxRetry)
{
    struct Row {
        std::uint32_t retry;
        std::size_t sends;
    };
    const Row rows[] = {{/* 0 */ 1, 1}, {/* 1 */ 2, 2}, {/* 2 */ 3, 3}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // A fresh session starts the row with settings and counters of its own.
        m_sessions.next();
        // The setting is the total number of sends, not the number of repeats: 1 means a single
        // send and no resend.
        ncf::state().maxRetry = rows[i].retry;
        RawPrinter printer(freshLoopback());
        ASSERT_TRUE(printer.bound());
        startExchange(printer.address(), Req::AdminQuery);
        for (std::size_t s = 0; s < rows[i].sends; ++s) {
            ASSERT_FALSE(printer.take().empty()) << "row " << i << " send " << s;
            // One full wait for each send taken: a setting of 3 uses three steps, 18000 ms in all,
            // before the exchange reports no reply.
            m_clock.advance(6000);
        }
        EXPECT_EQ(finish(), ncf::kNoReply) << "row " << i;
        EXPECT_FALSE(printer.pending()) << "row " << i;
    }
}

TEST_F(Exchange, BroadcastTurnsTheLetterAndKeepsOnlyTheAskedMac)
{
    RawPrinter printer(freshLoopback());
    ASSERT_TRUE(printer.bound());
    plat::net::InterfaceAddress lo;
    lo.address = ipv4("127.0.0.1");
    plat::net::FixedAddressSource src({lo}, printer.address());
    plat::net::ScopedAddressSource seam(src);

    startExchange(ncf::kLimitedBroadcast, Req::InterfaceQuery, kMac, 54);
    Bytes req = printer.take();
    ASSERT_EQ(req.size(), 14u);
    EXPECT_EQ(req[5], 'P');
    Bytes otherMac = replyTo(req, 0, 68), cut = replyTo(req, 0, 59), good = replyTo(req, 0, 68);
    otherMac[54] = 0x02;
    // The cut reply has the first five MAC bytes right and ends before the sixth, so only the
    // length check can refuse it.
    std::memcpy(cut.data() + 54, kMac, 5);
    std::memcpy(good.data() + 54, kMac, 6);
    printer.answer(otherMac);
    printer.answer(cut);
    printer.answer(good);
    EXPECT_EQ(finish(), 68);
    // Both refused replies were read before the good one, so they were dropped by the filter and
    // not merely left in the socket.
    EXPECT_EQ(ncf::counters().reads.load(), 3u);
    EXPECT_EQ(m_from, printer.address());
    // The sockets that a broadcast opens for each interface must be gone from the session once the
    // exchange returns.
    EXPECT_TRUE(ncf::state().interfaceSockets.empty());

    ncf::buildRequest(Req::Probe);
    m_worker = std::thread([&] { m_result = ncf::exchange(m_sock, ncf::kLimitedBroadcast, 25, kMac, 14); });
    req = printer.take();
    ASSERT_EQ(req.size(), 25u);
    // The broadcast letter depends on the request: the query's 'Q' became 'P' above, and the
    // probe's 'S' becomes 'I'.
    EXPECT_EQ(req[5], 'I');
    m_clock.advance(12000);
    // Lets the worker act on the first step before the second comes, so that a resend has its own
    // wait run out too.
    letWaitersLook();
    m_clock.advance(12000);
    EXPECT_EQ(finish(), ncf::kNoReply);
}

TEST_F(Exchange, WithoutAnIPv4AddressBroadcastAndListEndWithMinus5)
{
    // With no interface there is nothing to send from, so both calls must return at once. They run
    // on the test thread, where a wait would hang because nobody else moves the clock.
    plat::net::FixedAddressSource none({}, ipv4("127.0.0.1"));
    plat::net::ScopedAddressSource seam(none);
    ncf::buildRequest(Req::MacQuery);
    EXPECT_EQ(ncf::exchange(m_sock, ncf::kLimitedBroadcast, 14, kMac, 14), ncf::kWaitFailed);
    ncf::buildRequest(Req::ListQuery);
    int offered = 0;
    EXPECT_EQ(ncf::collectList(ncf::kLimitedBroadcast, 5,
                               [&](const std::uint8_t*, std::size_t, std::uint32_t) { ++offered; }),
              ncf::kWaitFailed);
    EXPECT_EQ(offered, 0);
}

}   // namespace
