// The display core's tests on device core B's double: a logical display on a fake printer, its
// output path claimed and enabled, and a fast clock.
#pragma once

#include "graphicdisplay/tests/ReceiverService.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "platform/base/Clock.h"

namespace disptest {

using iocore::fake::FakePrinter;

// A display "LD1" on the fake printer of COM1, its output path claimed and enabled, on a clock
// twenty times faster than real time; the path and the receiver share a process-id manager.
class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture() : m_clock(20.0), m_scope(m_clock) {}
    void SetUp() override
    {
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        writeDisplayKey(u"LD1", u"COM1");
        m_fake = FakePrinter::get(u"COM1");
        m_service = new ReceiverService();
        m_output = std::make_unique<COutputDisp>(&m_ids);
        m_service->m_output = m_output.get();
        m_service->m_processIds = &m_ids;
        LONG ext = 0;
        ASSERT_EQ(m_output->InitPort(u"LineDisplay\\LD1", CSoPort::ModeDisplay,
                                     static_cast<CSoBase*>(m_service), &ext),
                  OPOS_SUCCESS);
        if (!m_claim) return;
        ASSERT_EQ(m_output->Claim(1000), OPOS_SUCCESS);
        ASSERT_EQ(m_output->Enable(31), OPOS_SUCCESS);
    }
    void TearDown() override
    {
        if (m_claim) m_output->Release();
        m_output->ExitPort();
        m_service->m_output = nullptr;
        m_output.reset();
        m_service->Release();
    }
    // Every process-id request of a window slot is answered.
    void answerProcessIds()
    {
        for (int slot = 0; slot < COutputDisp::kWindowSlots; ++slot) {
            const std::string id = COutputDisp::MakeProcessId(slot);
            m_fake->script(std::string("\x1D\x28\x48\x06\x00\x30\x30", 7) + id,
                           std::string("\x37\x22", 2) + id + '\0', true);
        }
    }
    std::uint64_t now() const { return plat::clock().nowMs(); }

    bool m_claim = true;
    plat::ScaledClock m_clock;
    plat::ScopedClock m_scope;
    CDeviceProcessIDManager m_ids;
    std::shared_ptr<FakePrinter> m_fake;
    ReceiverService* m_service = nullptr;
    std::unique_ptr<COutputDisp> m_output;
};

}   // namespace disptest
