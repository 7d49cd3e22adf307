// What the preparation tests share: a leaf control claimed on device core B's double with its
// first status taken, and a preparation object of the test's class given the leaf's parts with the
// table's printer information.
#pragma once

#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"
#include "posprinter2/models/shared/tests/MobileLeafFixture.h"
#include "printerkit/parts/tests/TableInfo.h"

#include <memory>

namespace posprinter2::testing {

template <class Leaf> class OpenLeaf : public Leaf {
public:
    using Leaf::Leaf;
    ~OpenLeaf() override { this->ExitClass(); }
    using Leaf::m_rcmd;
};

class PreparationFixture : public MobileLeafFixture {
protected:
    template <class Leaf, class Parts> Parts& build()
    {
        auto* c = new OpenLeaf<Leaf>(nullptr, &base, &events);
        leaf.reset(c);
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), plat::opos::OPOS_SUCCESS);
            setDeviceValues(c->GetProperty(), 2, 148);
            ASSERT_EQ(c->Claim(1000, &ext), plat::opos::OPOS_SUCCESS);
            fake->emitData(std::string("\x14\x00\x00\x0F", 4));
            ASSERT_EQ(WaitForSingleObject(c->StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
        });
        info.texts = {{6, "1.02 TLV"}, {7, "TALVO"}};
        info.numbers = {{1, 148}, {3, 1}};
        auto* parts = new Parts;
        prepared.reset(parts);
        parts->SetParts(c->StatePart(), c->StatisticsPart(), c->GetProperty(), c->OptionsPart(), c->m_rcmd, &info,
                        nullptr, c->PortPart(), c->AsyncPart(), nullptr);
        parts->SetDeviceName(u"POSPrinter\\B46");
        fake->clearWrites();
        return *parts;
    }
    // The preparation object gone first, then the leaf given back and a fresh printer.
    void next() override
    {
        prepared.reset();
        MobileLeafFixture::next();
    }

    printerkit::testing::TableInfo info;
    std::unique_ptr<CPtrMobilePreparationParts> prepared;
};

}   // namespace posprinter2::testing
