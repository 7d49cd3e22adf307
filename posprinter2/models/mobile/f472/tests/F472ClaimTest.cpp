// The stand-alone claim of the F472 family and of both multi-font editions on device core B's
// double with a ManualClock: each step's bytes in order. F472 sends no GS P and asks no printer ID,
// so after the switch-8 write the restart's mark initialises the printer a second time; the
// editions put FS ( C 0x30 2 (UTF-8) after ESC @, F172's before its GS P.
#include "posprinter2/control/tests/ControlFixture.h"
#include "posprinter2/models/mobile/f172multifont/CPtrF172MultiFontCtl.h"
#include "posprinter2/models/mobile/f472/CPtrF472Ctl.h"
#include "posprinter2/models/mobile/f472multifont/CPtrF472MultiFontCtl.h"

#include "platform/base/Clock.h"

#include <functional>
#include <vector>

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

const std::string kSelect("\x1B\x3D\x01", 3);
const std::string kRealtimeRequest("\x10\x04\x01", 3);
const std::string kSerialRequest("\x1D\x49\x44", 3);
const std::string kBatteryRequest("\x10\x14\x07\x05", 4);
const std::string kSwitch8Request("\x1D\x28\x45\x02\x00\x04\x08", 7);
const std::string kSwitch8Write = std::string("\x1D\x28\x45\x03\x00\x01\x49\x4E", 8) +
    std::string("\x1D\x28\x45\x0A\x00\x03\x08\x32\x32\x32\x32\x32\x32\x32\x31", 15) +
    std::string("\x1D\x28\x45\x04\x00\x02\x4F\x55\x54", 9);
const std::string kPrinterIdRequest("\x1D\x49\x70", 3);
const std::string kIdsRequest("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9);
const std::string kId4Request("\x1D\x49\x04", 3);
const std::string kMotionUnits("\x1D\x50\xCB\xCB", 4);
const std::string kUtf8("\x1C\x28\x43\x02\x00\x30\x02", 7);
// 64 NULs, ESC = 1, DLE ENQ 2 and ESC @ (the printer is ready: item 6); GS a 255 at the end.
const std::string kInitHead = std::string(64, '\0') + kSelect + "\x10\x05\x02" + "\x1B\x40";
const std::string kAsb("\x1D\x61\xFF", 3);

template <class Control> class Claimed : public Control {
public:
    using Control::Control;
    ~Claimed() override { this->ExitClass(); }
};

class F472ClaimTest : public ControlFixture {
protected:
    template <class Control> CPtrCommonCtl& build()
    {
        auto* c = new Claimed<Control>(nullptr, &base, &events);
        leaf.reset(c);
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
            CPtrBaseProperty* p = c->GetProperty();
            setDeviceValues(p, 1, 32);
            p->SetPropertyNumber(0x10007, 1, -1, 1);
            ASSERT_EQ(c->Claim(1000, &ext), OPOS_SUCCESS);
            c->SetStandAlone();
            fake->emitData(std::string("\x14\x00\x00\x0F", 4));
            ASSERT_EQ(WaitForSingleObject(c->StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
        });
        return *c;
    }
    // The printer of the claim: switch 8 off, every request answered (the initialisation's twice).
    void answerAll()
    {
        fake->script(kRealtimeRequest, "\x16", true);
        fake->script(kSerialRequest, std::string("_S472\0", 6), true);
        fake->script(kBatteryRequest, std::string("7E16\0", 5), true);
        fake->script(kSwitch8Request, std::string("7!00000000\0", 11));
        fake->script(kPrinterIdRequest, std::string("_0\0", 3));
        fake->script(kIdsRequest, std::string("\x20\x02\x01", 3));
        fake->script(kId4Request, std::string("\x07", 1));
        // The printer goes with the write and is back ready.
        iocore::fake::setStateItem(4, -1, 1);
        iocore::fake::setStateItem(6, -1, 1);
    }
    // The service object's stand-alone claim, step by step: the first failing step's result.
    LONG claimSteps(CPtrCommonCtl& c, LONG* ext)
    {
        LONG r = -1;
        clock.run([&] {
            if (c.SynchronizePrinter() == 0) return;
            if ((r = c.InitializeDevice(ext)) != OPOS_SUCCESS) return;
            if ((r = c.ReadPrinterSettings(ext)) != OPOS_SUCCESS) return;
            restarted = *ext;
            if (*ext != 0 && (r = c.InitializeDevice(ext)) != OPOS_SUCCESS) return;
            LONG model = 0;
            if ((r = c.VerifyDevice(&model, ext)) != OPOS_SUCCESS) return;
            r = c.SetupDevice(ext);
        });
        return r;
    }
    // Whether the parts come in this order in what was written.
    ::testing::AssertionResult inOrder(const std::vector<std::string>& parts) const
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
    size_t count(const std::string& part) const
    {
        const std::string all = allWrites();
        size_t n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
        return n;
    }
    void TearDown() override
    {
        clock.run([&] {
            LONG ext = 0;
            if (leaf) leaf->Release(&ext);
            leaf.reset();
        });
        iocore::fake::clearStateItems();
        ControlFixture::TearDown();
    }

    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    std::unique_ptr<CPtrCommonCtl> leaf;
    LONG restarted = -1;
};

TEST_F(F472ClaimTest, F472InitialisesTwiceWithoutMotionUnitsOrPrinterId)
{
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    CPtrCommonCtl& c = build<CPtrF472AnkCtl>();
    answerAll();
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(restarted, 1);
    const std::string init = kInitHead + kAsb;
    EXPECT_TRUE(inOrder({kSelect + kRealtimeRequest, init, kSerialRequest, kBatteryRequest, kSelect + kSwitch8Request,
                         kSelect + kSwitch8Write, init, kSerialRequest, kBatteryRequest, kIdsRequest}));
    EXPECT_EQ(count(init), 2u);
    EXPECT_EQ(count(kMotionUnits), 0u);
    EXPECT_EQ(count(kPrinterIdRequest), 0u);
    EXPECT_EQ(count(kUtf8), 0u);
}

TEST_F(F472ClaimTest, EditionsSwitchTheirPrinterToUtf8)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> make;
        std::string init;
        bool printerId;
    };
    const Row rows[] = {
        /* 0 */ {"F172 multi-font", [&]() -> CPtrCommonCtl& { return build<CPtrF172MultiFontCtl>(); },
                 kInitHead + kUtf8 + kMotionUnits + kAsb, true},
        /* 1 */ {"F472 multi-font", [&]() -> CPtrCommonCtl& { return build<CPtrF472MultiFontCtl>(); },
                 kInitHead + kUtf8 + kAsb, false},
    };
    setString(kDeviceKey, u"GroupID", u"Ptrs_S");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPtrCommonCtl& c = row.make();
        answerAll();
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(claimSteps(c, &ext), OPOS_SUCCESS) << ext;
        std::vector<std::string> steps = {row.init, kBatteryRequest, kSelect + kSwitch8Write};
        if (row.printerId) steps.push_back(kSelect + kPrinterIdRequest);
        steps.insert(steps.end(), {row.init, kBatteryRequest, kIdsRequest});
        EXPECT_TRUE(inOrder(steps));
        EXPECT_EQ(count(kUtf8), 2u);
        clock.run([&] {
            c.Release(&ext);
            leaf.reset();
        });
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(kPortName);
    }
}

}   // namespace

}   // namespace posprinter2::testing
