// One mobile family control held for the rows on device core B's double with a ManualClock: a step
// run on the clock, the control's numeric properties, a value it handed to the device core's store,
// and the control given back with a fresh printer for the next row.
#pragma once

#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Clock.h"

#include <functional>
#include <memory>
#include <string>

namespace posprinter2::testing {

class MobileLeafFixture : public ControlFixture {
protected:
    LONG run(const std::function<LONG()>& step)
    {
        LONG r = -1;
        clock.run([&] { r = step(); });
        return r;
    }
    LONG property(LONG id, LONG station = -1) { return leaf->GetProperty()->GetPropertyNumber(id, station, 1); }
    void setProperty(LONG id, LONG value, LONG station = -1)
    {
        leaf->GetProperty()->SetPropertyNumber(id, value, station, 1);
    }
    // A value the control handed to the device core's store.
    std::u16string stored(const char16_t* name, DWORD size)
    {
        char16_t text[8] = {};
        DWORD returned = 0;
        leaf->PortPart()->IOCtl(0x4007000B, name, size, text, 8, &returned);
        return text;
    }
    // The control given back, the store emptied and a fresh printer for the next row.
    virtual void next()
    {
        clock.run([&] {
            LONG ext = 0;
            if (leaf) leaf->Release(&ext);
            leaf.reset();
        });
        iocore::fake::clearStateItems();
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(kPortName);
    }
    void TearDown() override
    {
        next();
        ControlFixture::TearDown();
    }

    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    std::unique_ptr<CPtrCommonCtl> leaf;
};

}   // namespace posprinter2::testing
