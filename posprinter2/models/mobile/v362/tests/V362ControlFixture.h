// What the label family's control tests share: the V362 control on device core B's double with a
// ManualClock, opened on the logical device "B46", claimed stand-alone with its first automatic
// status taken; its parts open to the rows.
#pragma once

#include "posprinter2/models/shared/tests/MobileLeafFixture.h"
#include "posprinter2/models/mobile/v362/CPtrV362Ctl.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <string>
#include <vector>

namespace posprinter2::testing {

inline const std::string kSelect("\x1B\x3D\x01", 3);
inline const std::string kRealtimeRequest("\x10\x04\x01", 3);
inline const std::string kSerialRequest("\x1D\x49\x44", 3);
inline const std::string kNoticeRequest("\x1D\x49\x71", 3);
inline const std::string kPrinterIdRequest("\x1D\x49\x70", 3);
inline const std::string kLayoutRequest("\x1C\x28\x4C\x02\x00\x22\x40", 7);
inline const std::string kIdsRequest("\x1D\x49\x01\x1D\x49\x02\x1D\x49\x03", 9);
inline const std::string kId4Request("\x1D\x49\x04", 3);
// A paper-layout reply: 0x37 'K' "40", then the kind and six values each after a 0x1F, NUL.
inline std::string layoutReply(char kind, const char* length = "0", const char* gap = "0")
{
    const std::string us(1, '\x1F');
    return "7K40" + us + kind + us + length + us + gap + us + "0" + us + "0" + us + "0" + us + "800" +
        std::string(1, '\0');
}

class V362Open : public CPtrV362Ctl {
public:
    using CPtrV362Ctl::CPtrV362Ctl;
    ~V362Open() override { ExitClass(); }
    using CPtrV362Ctl::m_factory;
    using CPtrV362Ctl::m_preparationParts;
    using CPtrV362Ctl::m_property;
    using CPtrV362Ctl::m_rcmd;
    using CPtrV362Ctl::m_rotate;
};

class V362ControlFixture : public MobileLeafFixture {
protected:
    // Opened; claimed stand-alone with the first status taken unless only opened.
    enum class Claimed { Yes, No };
    V362Open& build(Claimed claimed = Claimed::Yes)
    {
        auto* c = new V362Open(nullptr, &base, &events);
        leaf.reset(c);
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), plat::opos::OPOS_SUCCESS);
            // The identity by the model id alone, no process ids: an output is complete once sent.
            setProperty(printerkit::pid::InfoKind, 1);
            setProperty(printerkit::pid::ModelId, 32);
            setProperty(printerkit::pid::CompletionRequest, 0);
            if (claimed == Claimed::No) return;
            ASSERT_EQ(c->Claim(1000, &ext), plat::opos::OPOS_SUCCESS);
            c->SetStandAlone();
            // A status without the stop condition (bit 0 of the fourth byte).
            fake->emitData(std::string("\x14\x00\x00\x00", 4));
            ASSERT_EQ(WaitForSingleObject(c->StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
        });
        return *c;
    }
    // Enabled and idle as the service object leaves it, the writes so far forgotten.
    void enable(V362Open& c)
    {
        c.StatePart()->EnableInitialized();
        markClaimed(true);
        base.SetNumber(plat::opos::PIDX_State, plat::opos::OPOS_S_IDLE);
        fake->clearWrites();
    }
    // The parts in order in everything the printer received: the index of the first missing one,
    // or the number of parts when all came.
    size_t inOrder(const std::vector<std::string>& parts) const
    {
        const std::string all = allWrites();
        size_t at = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const size_t found = all.find(parts[i], at);
            if (found == std::string::npos) return i;
            at = found + parts[i].size();
        }
        return parts.size();
    }
};

}   // namespace posprinter2::testing
