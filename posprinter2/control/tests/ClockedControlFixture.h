// A claimed control on device core B's double whose every step runs inside a ManualClock's run, so
// that the steps' waits (replies, restarts, polls) cost no real time.
#pragma once

#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Clock.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <functional>

namespace posprinter2::testing {

template <typename Control> class ClockedControlFixture : public ControlFixture {
protected:
    // Made, its device values set (identity requests as `infoKind`, automatic status back, no
    // process ids, the receipt's dot pitch for the margin), claimed, and its first status taken.
    Control& build(LONG infoKind)
    {
        clock.run([&] {
            auto* c = new Control(&base, &events, &factory);
            control.reset(c);
            LONG ext = 0;
            ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), plat::opos::OPOS_SUCCESS);
            CPtrBaseProperty* p = c->GetProperty();
            p->SetPropertyNumber(printerkit::pid::InfoKind, infoKind, -1, 1);
            p->SetPropertyNumber(printerkit::pid::ModelId, 32, -1, 1);
            p->SetPropertyNumber(printerkit::pid::StatusRequests, 1, -1, 1);
            p->SetPropertyNumber(printerkit::pid::CompletionRequest, 0, -1, 1);
            p->SetPropertyNumber(printerkit::stid::DpiX, 203, 0, 1);
            p->SetPropertyNumber(printerkit::stid::BasePitchX, 203, 0, 1);
            ASSERT_EQ(c->Claim(1000, &ext), plat::opos::OPOS_SUCCESS);
            reportReady(*c);
        });
        return static_cast<Control&>(*control);
    }
    // A fresh printer and factory for the next control.
    void freshPrinter()
    {
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(kPortName);
        factory = RecordingFactory{};
    }
    LONG run(const std::function<LONG()>& step)
    {
        LONG r = -1;
        clock.run([&] { r = step(); });
        return r;
    }
    void finish()
    {
        clock.run([&] {
            LONG ext = 0;
            control->Release(&ext);
            control.reset();
        });
    }
    std::vector<std::string> writesWith(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const std::string& w : fake->writes())
            if (w.find(part) != std::string::npos) found.push_back(w);
        return found;
    }

    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
};

}   // namespace posprinter2::testing
