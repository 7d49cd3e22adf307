// What the session asks a printer for itself: the capabilities of a printer the way knows nothing
// about, told by the printer's identity replies. The printer here is a double behind the
// simulator's slot, so that the test needs no simulator.
#include "outside/PortCommLib/PortSession.h"

#include "platform/base/Clock.h"
#include "outside/testing/OutsideTesting.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace portcomm;

// Answers GS I 2 with its type id (or not at all), counts the questions.
struct AskedPrinter {
    std::optional<std::uint8_t> typeId;
    std::mutex mutex;
    std::condition_variable_any cv;
    std::deque<std::uint8_t> out;
    int questions = 0;
};
AskedPrinter* g_printer = nullptr;

class AskedTransport final : public Transport {
public:
    DWORD open() override { return QVC_SUCCESS; }
    void close() override {}
    DWORD write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t) override
    {
        std::lock_guard<std::mutex> l(g_printer->mutex);
        const std::vector<std::uint8_t> bytes(data, data + n);
        if (bytes == std::vector<std::uint8_t>{0x1D, 'I', 2}) {
            ++g_printer->questions;
            if (g_printer->typeId) g_printer->out.push_back(*g_printer->typeId);
            g_printer->cv.notify_all();
        }
        *done = n;
        return QVC_SUCCESS;
    }
    DWORD read(std::uint8_t* buf, size_t max, size_t* got, std::uint64_t deadlineMs) override
    {
        *got = 0;
        std::unique_lock<std::mutex> l(g_printer->mutex);
        while (g_printer->out.empty() && !m_interrupted)
            if (!plat::clock().waitUntil(g_printer->cv, l, deadlineMs)) return QVC_ERR_TIMEOUT;
        m_interrupted = false;
        while (*got < max && !g_printer->out.empty()) {
            buf[(*got)++] = g_printer->out.front();
            g_printer->out.pop_front();
        }
        return *got ? QVC_SUCCESS : QVC_ERR_TIMEOUT;
    }
    void interrupt() override
    {
        std::lock_guard<std::mutex> l(g_printer->mutex);
        m_interrupted = true;
        g_printer->cv.notify_all();
    }

private:
    bool m_interrupted = false;
};

std::unique_ptr<Transport> makeAsked(const Target&) { return std::make_unique<AskedTransport>(); }

class SessionTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        setSimTransportMaker(makeAsked);
    }
    void TearDown() override
    {
        setSimTransportMaker(nullptr);
        g_printer = nullptr;
        MachineRootTest::TearDown();
    }
    // Ten times faster: a printer that does not answer costs a tenth of its time-out.
    plat::ScaledClock m_clock{10.0};
    plat::ScopedClock m_scoped{m_clock};
};

TEST_F(SessionTest, APrinterTheWayDoesNotKnowIsAskedForItsCapabilities)
{
    struct Row {
        std::optional<std::uint8_t> typeId;   // the printer's GS I 2 reply; none: it does not answer
        PortKind kind;
        std::vector<std::string> capabilities;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {0x02, PortKind::Net, {"autocutter"}, "type id bit 1: autocutter fitted"},
        /* 1 */ {0x00, PortKind::Net, {}, "no type id bit: nothing known"},
        /* 2 */ {0x03, PortKind::Serial, {"autocutter"}, "bit 0 (two-byte characters) is no capability"},
        /* 3 */ {0x00, PortKind::Bluetooth, {"bluetooth"}, "the port is a Bluetooth one"},
        /* 4 */ {std::nullopt, PortKind::Net, {}, "no answer: nothing known"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        AskedPrinter printer;
        printer.typeId = rows[i].typeId;
        g_printer = &printer;
        Target t;
        t.way = Target::Way::Sim;
        t.kind = rows[i].kind;
        t.model = "asked" + std::to_string(i);
        std::shared_ptr<PortSession> s;
        ASSERT_EQ(PortSession::open(t, SerialSettings{}, Sharing::Shared, Reporting::Quiet, s), QVC_SUCCESS);
        EXPECT_EQ(s->capabilities(), rows[i].capabilities);
        // An answer is kept for the session; a missing one is asked for again.
        EXPECT_EQ(s->capabilities(), rows[i].capabilities);
        EXPECT_EQ(printer.questions, rows[i].typeId ? 1 : 2);
        s->close();
    }
}

TEST_F(SessionTest, WithoutTheSimulatorModuleSimulatedPortsDoNotOpen)
{
    setSimTransportMaker(nullptr);
    Target t;
    t.way = Target::Way::Sim;
    t.model = "RC80T";
    std::shared_ptr<PortSession> s;
    EXPECT_EQ(PortSession::open(t, SerialSettings{}, Sharing::Shared, Reporting::Quiet, s),
              QVC_ERR_NOT_SUPPORTED);
    EXPECT_FALSE(s);
}

}   // namespace
