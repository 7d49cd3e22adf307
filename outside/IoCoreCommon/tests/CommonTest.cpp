// The shared parts of the device cores: the value store, the shared connection and the claim's line.
#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/Connection.h"
#include "outside/IoCoreCommon/FakePrinter.h"
#include "outside/IoCoreCommon/PortCodes.h"
#include "outside/IoCoreCommon/PropertyStore.h"
#include "outside/IoCoreCommon/SlipNotices.h"
#include "outside/IoCoreCommon/ValueControl.h"
#include "outside/IoCoreCommon/ValueStore.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace plat::opos;

namespace {

class Root {
public:
    Root()
    {
        char tmpl[] = "/tmp/iocore-common-XXXXXX";
        m_path = ::mkdtemp(tmpl);
        ::setenv("POSSUITE_ROOT", m_path.c_str(), 1);
        plat::resetMachineRoot();
    }
    ~Root() { plat::removeTree(m_path); }

private:
    std::string m_path;
};

template <typename P> bool eventually(P pred)
{
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

struct Recorder : iocore::Connection::Receiver {
    std::mutex mutex;
    std::condition_variable changed;
    std::string data;
    std::vector<LONG> power;
    void connectionData(const BYTE* d, size_t n) override
    {
        std::lock_guard<std::mutex> l(mutex);
        data.append(reinterpret_cast<const char*>(d), n);
        changed.notify_all();
    }
    void connectionPower(LONG state) override
    {
        std::lock_guard<std::mutex> l(mutex);
        power.push_back(state);
        changed.notify_all();
    }
    // Waits (at most a minute) until what came holds `enough`.
    bool waitFor(const std::function<bool(const std::string& data, const std::vector<LONG>& power)>& enough)
    {
        std::unique_lock<std::mutex> l(mutex);
        return changed.wait_for(l, std::chrono::minutes(1), [&] { return enough(data, power); });
    }
};

// Claims that find the printer held get it in the order they began, one at each release; a claim
// without a time-out is refused while others wait, even in the moment the printer is free.
TEST(ClaimLock, WaitingClaimsTakeTheClaimInTheOrderTheyBegan)
{
    Root root;
    const std::string key = "tcp:127.0.0.1:9100";
    iocore::ClaimLock holder(key);
    ASSERT_EQ(holder.take(0), iocore::ClaimWait::Taken);
    // Each waiter's own wake-up event is there once it stands in line (ticket 1 is the holder's).
    const auto waiting = [](int ticket) {
        return eventually([&] {
            HANDLE e = OpenEventW(
                SYNCHRONIZE, FALSE,
                plat::toUtf16("IoCore claim tcp_127.0.0.1_9100 " + std::to_string(ticket)).c_str());
            if (e) CloseHandle(e);
            return e != nullptr;
        });
    };
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&, i] {
            iocore::ClaimLock lock(key);
            if (lock.take(60000) != iocore::ClaimWait::Taken) return;
            {
                std::lock_guard<std::mutex> l(mutex);
                order.push_back(i);
            }
            lock.release();
        });
        ASSERT_TRUE(waiting(i + 2)) << "waiter " << i;
    }
    iocore::ClaimLock late(key);
    EXPECT_EQ(late.take(0), iocore::ClaimWait::TimedOut);
    EXPECT_TRUE(late.heldElsewhere());
    holder.release();
    for (std::thread& t : waiters) t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(late.heldElsewhere());
    EXPECT_EQ(late.take(0), iocore::ClaimWait::Taken);
}

TEST(ValueStore, OneStorePerPrinterKeptInAPrivateFile)
{
    Root root;
    auto name = iocore::ValueStore::nameOf(u"QV.CustomValue.12", sizeof u"QV.CustomValue.12");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, u"qv.customvalue.12");
    ASSERT_TRUE(iocore::ValueStore("tcp:127.0.0.1:9100").setNumber(*name, 0x31));
    ASSERT_TRUE(iocore::ValueStore("tcp:127.0.0.1:9100").setBytes(u"id", std::string("A\0B", 3)));
    // Another object (or process) of the same printer reads it from the file.
    iocore::ValueStore again("tcp:127.0.0.1:9100");
    EXPECT_EQ(again.number(*name), std::optional<DWORD>(0x31));
    EXPECT_EQ(again.bytes(u"id"), std::optional<std::string>(std::string("A\0B", 3)));
    EXPECT_EQ(again.number(u"id"), std::nullopt) << "a text is no number";
    EXPECT_EQ(iocore::ValueStore("tcp:127.0.0.1:9101").number(*name), std::nullopt) << "another printer";
    struct stat st {};
    std::string file =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::Private), "IoCore-values-tcp_127.0.0.1_9100.dat");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Storing a value again as it stands leaves the file as it is (each claim stores the printer's texts
// again); a changed value, or the same bytes as the other kind, is written.
TEST(ValueStore, AValueStoredAgainAsItStandsLeavesTheFileAlone)
{
    Root root;
    iocore::ValueStore store("tcp:127.0.0.1:9100");
    const std::string file =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::Private), "IoCore-values-tcp_127.0.0.1_9100.dat");
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ASSERT_TRUE(store.setBytes(u"qv.printerid.65", "TALVO"));
    ASSERT_TRUE(store.setNumber(u"n", 7));
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));
    EXPECT_TRUE(store.setBytes(u"qv.printerid.65", "TALVO"));
    EXPECT_TRUE(store.setNumber(u"n", 7));
    EXPECT_EQ(inode(), written);
    std::string four(4, '\0');
    four[0] = 7;
    EXPECT_TRUE(store.setBytes(u"n", four));
    EXPECT_NE(inode(), written) << "the same bytes as a text";
    EXPECT_EQ(store.bytes(u"n"), std::optional<std::string>(four));
    EXPECT_EQ(store.number(u"n"), std::nullopt);
    const ino_t again = inode();
    EXPECT_TRUE(store.setBytes(u"qv.printerid.65", "TALVO2"));
    EXPECT_NE(inode(), again);
    EXPECT_EQ(store.bytes(u"qv.printerid.65"), std::optional<std::string>("TALVO2"));
}

// An empty text is a value like any other: it reads back empty, the values written after it in
// the file read back as they were, and storing it again leaves the file alone.
TEST(ValueStore, AnEmptyTextKeepsItselfAndTheValuesAfterIt)
{
    Root root;
    iocore::ValueStore store("tcp:127.0.0.1:9100");
    ASSERT_TRUE(store.setBytes(u"a.empty", ""));
    ASSERT_TRUE(store.setNumber(u"b.number", 2));
    ASSERT_TRUE(store.setBytes(u"c.text", "TALVO"));
    iocore::ValueStore again("tcp:127.0.0.1:9100");
    EXPECT_EQ(again.bytes(u"a.empty"), std::optional<std::string>(""));
    EXPECT_EQ(again.number(u"b.number"), std::optional<DWORD>(2));
    EXPECT_EQ(again.bytes(u"c.text"), std::optional<std::string>("TALVO"));
    const std::string file =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::Private), "IoCore-values-tcp_127.0.0.1_9100.dat");
    struct stat before {}, after {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_TRUE(again.setBytes(u"a.empty", ""));
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// What another process writes (a new file renamed in) is read, also where this process holds the
// values it read or wrote before; a value stored again as the new file has it stays unwritten.
TEST(ValueStore, AFileWrittenElsewhereIsReadAgain)
{
    Root root;
    iocore::ValueStore store("tcp:127.0.0.1:9100");
    ASSERT_TRUE(store.setNumber(u"a", 1));
    ASSERT_EQ(store.number(u"a"), std::optional<DWORD>(1));
    const std::string file =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::Private), "IoCore-values-tcp_127.0.0.1_9100.dat");
    ASSERT_TRUE(plat::writeFileAtomic(file, "n 61 02000000\nt 62 414243\n", 0600));
    EXPECT_EQ(store.number(u"a"), std::optional<DWORD>(2));
    EXPECT_EQ(iocore::ValueStore("tcp:127.0.0.1:9100").bytes(u"b"), std::optional<std::string>("ABC"));
    struct stat before {}, after {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_TRUE(store.setNumber(u"a", 2));
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(store.setNumber(u"a", 1));
    EXPECT_EQ(iocore::ValueStore("tcp:127.0.0.1:9100").number(u"a"), std::optional<DWORD>(1));
    EXPECT_EQ(store.bytes(u"b"), std::optional<std::string>("ABC")) << "the other values kept";
}

// Bytes with their length: the same for both cores' text units, NULs kept, a short buffer told the
// length it needs.
TEST(ValueStore, BytesWithTheirLength)
{
    Root root;
    const char16_t name[] = u"QV.PrinterID.33";
    for (iocore::TextUnit unit : {iocore::TextUnit::Byte, iocore::TextUnit::Utf16}) {
        char in[] = {'7', 0, 'A', 0x20};
        EXPECT_EQ(iocore::valueStoreControl("tcp:127.0.0.1:9100", unit, iocore::IoSetBytes, name, sizeof name, in,
                                            sizeof in, nullptr),
                  0);
        char out[10] = {};
        DWORD got = 0;
        EXPECT_EQ(iocore::valueStoreControl("tcp:127.0.0.1:9100", unit, iocore::IoGetBytes, name, sizeof name, out,
                                            sizeof out, &got),
                  0);
        EXPECT_EQ(got, 4u);
        EXPECT_EQ(std::string(out, got), std::string(in, sizeof in));
        EXPECT_EQ(iocore::valueStoreControl("tcp:127.0.0.1:9100", unit, iocore::IoGetBytes, name, sizeof name, out,
                                            3, &got),
                  static_cast<LONG>(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(got, 4u);
    }
    char out[4];
    DWORD got = 0;
    EXPECT_EQ(iocore::valueStoreControl("tcp:127.0.0.1:9100", iocore::TextUnit::Byte, iocore::IoGetBytes, u"none",
                                        sizeof u"none", out, sizeof out, &got),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST(ValueStore, NamesMustBeTerminatedInsideTheirSize)
{
    const char16_t unterminated[] = {u'a', u'b'};
    EXPECT_FALSE(iocore::ValueStore::nameOf(unterminated, sizeof unterminated));
    EXPECT_FALSE(iocore::ValueStore::nameOf(u"", sizeof u""));
    EXPECT_FALSE(iocore::ValueStore::nameOf(u"abc", 5)) << "odd size";
    EXPECT_FALSE(iocore::ValueStore::nameOf(nullptr, 8));
}

TEST(Connection, OneConnectionPerPrinterReachesEveryReceiver)
{
    Root root;
    plat::ScaledClock clock(20.0);
    plat::ScopedClock scope(clock);
    // A printer of its own each run: the fake's open count stays with its name.
    static int run = 0;
    auto fake = iocore::fake::FakePrinter::get(u"shared " + plat::toUtf16(std::to_string(++run)));
    auto a = iocore::Connection::acquire(fake->makeLink());
    auto b = iocore::Connection::acquire(fake->makeLink());
    ASSERT_EQ(a.get(), b.get());
    ASSERT_EQ(a->open(), OPOS_SUCCESS);
    ASSERT_EQ(b->open(), OPOS_SUCCESS);
    EXPECT_EQ(fake->opens(), 1u);
    Recorder ra, rb;
    const auto bytes = [](size_t n) { return [n](const std::string& d, const std::vector<LONG>&) { return d.size() == n; }; };
    const auto powers = [](std::vector<LONG> want) {
        return [want](const std::string&, const std::vector<LONG>& p) { return p == want; };
    };
    fake->emitData(std::string("\x14\x00\x00\x00", 4));
    a->subscribe(&ra);
    ASSERT_TRUE(ra.waitFor(bytes(4))) << "input before the first receiver is kept";
    b->subscribe(&rb);
    fake->emitData(std::string("\x16\x00\x00\x00", 4));
    ASSERT_TRUE(ra.waitFor(bytes(8)));
    ASSERT_TRUE(rb.waitFor(bytes(4)));
    fake->setReachable(false);
    ASSERT_TRUE(ra.waitFor(powers({2})));
    ASSERT_TRUE(rb.waitFor(powers({2})));
    EXPECT_EQ(a->write(reinterpret_cast<const BYTE*>("x"), 1), std::vector<LONG>{1});
    fake->setReachable(true);
    ASSERT_TRUE(ra.waitFor(powers({2, 0})));
    ASSERT_TRUE(rb.waitFor(powers({2, 0})));
    EXPECT_EQ(a->write(reinterpret_cast<const BYTE*>("x"), 1), std::vector<LONG>{0});
    a->unsubscribe(&ra);
    b->unsubscribe(&rb);
    a.reset();
    b.reset();
    auto c = iocore::Connection::acquire(fake->makeLink());
    ASSERT_EQ(c->open(), OPOS_SUCCESS);
    EXPECT_EQ(fake->opens(), 3u) << "the last holder closed it; a new one opens again";
}

}   // namespace

// The slip station's notices from the automatic status a real link reads: a form taken hold of is
// notice 1, a moving form that stops notice 3; the first status after a connection only starts,
// a status cut over two reads counts once whole, and other replies between them count for nothing.
TEST(PropertyStore, CommonNumbersInTheirSlotsAndTheOthersByIndexAnswerAlike)
{
    // The common numbers (1-14, 501-505) have slots of their own; the indices around them do not.
    static constexpr LONG kIndices[] = {/* 0*/ 0,   /* 1*/ 1,   /* 2*/ 14,  /* 3*/ 15,   /* 4*/ 500,
                                        /* 5*/ 501, /* 6*/ 505, /* 7*/ 506, /* 8*/ 8002, /* 9*/ -1};
    iocore::PropertyStore store;
    for (size_t i = 0; i < std::size(kIndices); ++i) {
        EXPECT_EQ(store.number(kIndices[i]), 0) << "row " << i << ": nothing stored";
        store.setNumber(kIndices[i], 100 + static_cast<LONG>(i));
    }
    for (size_t i = 0; i < std::size(kIndices); ++i)
        EXPECT_EQ(store.number(kIndices[i]), 100 + static_cast<LONG>(i)) << "row " << i;
    store.clear();
    for (size_t i = 0; i < std::size(kIndices); ++i) EXPECT_EQ(store.number(kIndices[i]), 0) << "row " << i;
}

TEST(SlipNotices, FromTheStatusSensorsOfTheSlip)
{
    const auto asb = [](int slip) { return std::string{0x10, 0x00, 0x00, static_cast<char>(slip)}; };
    struct Row {
        std::vector<std::string> reads;
        std::vector<LONG> notices;
        const char* why;
    };
    const Row rows[] = {
        {{asb(0x00), asb(0x01), asb(0x2E)}, {1}, "a form put in: held, and moving"},
        {{asb(0x01), asb(0x2E), asb(0x26)}, {1, 3}, "taken hold of, then fed to its place"},
        {{asb(0x2E), asb(0x26)}, {3}, "held at the first status: only its stop"},
        {{asb(0x26), asb(0x26), asb(0x20), asb(0x00)}, {}, "held, ejected and taken away"},
        {{asb(0x01), std::string{0x10, 0x00}, std::string{0x00, 0x2E}}, {1}, "one status over two reads"},
        {{asb(0x01), std::string{0x37, 0x22, 0x04, 0x00}, asb(0x26)}, {1}, "a reply between two statuses"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        iocore::SlipNotices slip;
        for (const std::string& r : row.reads) slip.feed(reinterpret_cast<const BYTE*>(r.data()), r.size());
        std::vector<LONG> got;
        LONG code = 0;
        std::string bytes = "x";
        while (slip.take(&code, &bytes)) {
            got.push_back(code);
            EXPECT_TRUE(bytes.empty());
        }
        EXPECT_EQ(got, row.notices);
    }
    // A new connection starts afresh: the form it finds held is no new one.
    iocore::SlipNotices slip;
    for (int bits : {0x01, 0x2E}) {
        const std::string s = asb(bits);
        slip.feed(reinterpret_cast<const BYTE*>(s.data()), s.size());
    }
    slip.reset();
    const std::string held = asb(0x26);
    slip.feed(reinterpret_cast<const BYTE*>(held.data()), held.size());
    LONG code = 0;
    std::string bytes;
    EXPECT_FALSE(slip.take(&code, &bytes));
}
