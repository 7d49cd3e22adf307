// The mobile family controls on device core B's double with a ManualClock: a control of any class
// opened with its parts open to the rows, claimed and enabled as the service object leaves it, or
// claimed stand-alone and taken through the claim's steps; the bytes of those steps.
#pragma once

#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Clock.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace posprinter2::testing {

template <class Control> class OpenControl : public Control {
public:
    using Control::Control;
    ~OpenControl() override { this->ExitClass(); }
    using Control::m_factory;
    using Control::m_pageMode;
    using Control::m_preparationParts;
    using Control::m_property;
    using Control::m_rcmd;
    using Control::m_rotate;
    using Control::m_text;
};

// What the claim's steps send.
namespace claim {
inline const std::string kSelect("\x1B\x3D\x01", 3);
inline const std::string kRealtimeRequest("\x10\x04\x01", 3);
inline const std::string kSerialRequest("\x1D\x49\x44", 3);
inline const std::string kBatteryRequest("\x10\x14\x07\x05", 4);
inline const std::string kSwitch8Request("\x1D\x28\x45\x02\x00\x04\x08", 7);
inline const std::string kSwitch8Write = std::string("\x1D\x28\x45\x03\x00\x01\x49\x4E", 8) +
    std::string("\x1D\x28\x45\x0A\x00\x03\x08\x32\x32\x32\x32\x32\x32\x32\x31", 15) +
    std::string("\x1D\x28\x45\x04\x00\x02\x4F\x55\x54", 9);
inline const std::string kPrinterIdRequest("\x1D\x49\x70", 3);
inline const std::string kIdsRequest("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9);
inline const std::string kId4Request("\x1D\x49\x04", 3);
// 64 NULs, ESC = 1, DLE ENQ 2: the initialisation's head; ESC @ follows while the printer is ready.
inline const std::string kInitHead = std::string(64, '\0') + kSelect + "\x10\x05\x02";
inline const std::string kMotionUnits("\x1D\x50\xCB\xCB", 4);
inline const std::string kAsb("\x1D\x61\xFF", 3);
}   // namespace claim

class MobileControlFixture : public ControlFixture {
protected:
    // Opened (no process ids: an output is complete once sent).
    template <class Control> OpenControl<Control>& build()
    {
        auto* c = new OpenControl<Control>(nullptr, &base, &events);
        leaf.reset(c);
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), plat::opos::OPOS_SUCCESS);
            c->GetProperty()->SetPropertyNumber(printerkit::pid::CompletionRequest, 0, -1, 1);
        });
        return *c;
    }
    // Claimed and enabled as the service object leaves it, the first status taken.
    void enable(CPtrCommonCtl& c)
    {
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c.Claim(1000, &ext), plat::opos::OPOS_SUCCESS);
            claimed = true;
            fake->emitData(std::string("\x14\x00\x00\x0F", 4));
            ASSERT_EQ(WaitForSingleObject(c.StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
        });
        c.StatePart()->EnableInitialized();
        markClaimed(true);
        base.SetNumber(plat::opos::PIDX_State, plat::opos::OPOS_S_IDLE);
        fake->clearWrites();
    }
    // Opened and claimed stand-alone (switch 8 known to the store), the first status taken.
    template <class Control> OpenControl<Control>& buildClaimed()
    {
        auto* c = new OpenControl<Control>(nullptr, &base, &events);
        leaf.reset(c);
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), plat::opos::OPOS_SUCCESS);
            CPtrBaseProperty* p = c->GetProperty();
            setDeviceValues(p, 1, 32);
            p->SetPropertyNumber(printerkit::pid::MemorySwitch, 1, -1, 1);
            ASSERT_EQ(c->Claim(1000, &ext), plat::opos::OPOS_SUCCESS);
            claimed = true;
            c->SetStandAlone();
            fake->emitData(std::string("\x14\x00\x00\x0F", 4));
            ASSERT_EQ(WaitForSingleObject(c->StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
        });
        return *c;
    }
    // The service object's stand-alone claim, step by step: the first failing step's result;
    // `restarted` the restart's mark the settings' read left.
    LONG claimSteps(CPtrCommonCtl& c, LONG* ext)
    {
        LONG r = -1;
        clock.run([&] {
            if (c.SynchronizePrinter() == 0) return;
            if ((r = c.InitializeDevice(ext)) != plat::opos::OPOS_SUCCESS) return;
            if ((r = c.ReadPrinterSettings(ext)) != plat::opos::OPOS_SUCCESS) return;
            restarted = *ext;
            if (*ext != 0 && (r = c.InitializeDevice(ext)) != plat::opos::OPOS_SUCCESS) return;
            LONG model = 0;
            if ((r = c.VerifyDevice(&model, ext)) != plat::opos::OPOS_SUCCESS) return;
            r = c.SetupDevice(ext);
        });
        return r;
    }
    LONG run(const std::function<LONG()>& step)
    {
        LONG r = -1;
        clock.run([&] { r = step(); });
        return r;
    }
    // The control released and gone, the printer double new (a row of its own).
    void dropControl()
    {
        release();
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(kPortName);
    }
    // Whether the parts come in this order in what was written (the missing step named).
    ::testing::AssertionResult writtenInOrder(const std::vector<std::string>& parts) const
    {
        const std::string all = allWrites();
        size_t at = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const size_t found = all.find(parts[i], at);
            if (found == std::string::npos) return ::testing::AssertionFailure() << "step " << i << " missing";
            at = found + parts[i].size();
        }
        return ::testing::AssertionSuccess();
    }
    void release()
    {
        clock.run([&] {
            LONG ext = 0;
            if (leaf && claimed) leaf->Release(&ext);
            leaf.reset();
        });
        claimed = false;
    }
    void TearDown() override
    {
        release();
        iocore::fake::clearStateItems();
        ControlFixture::TearDown();
    }

    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    std::unique_ptr<CPtrCommonCtl> leaf;
    LONG restarted = -1;
    bool claimed = false;
};

}   // namespace posprinter2::testing
