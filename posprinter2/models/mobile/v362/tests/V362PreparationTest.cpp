// The label family's device preparation on device core B's double with a ManualClock, over the
// parts of a claimed control: the paper index of the printer's value 112 (asked only while
// 0x4002A has bit 0), the initial settings with the response mode 2, and CapRecMarkFeed read
// again from the paper layout when the printer came back from a reset.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/tests/V362ControlFixture.h"

#include "posprinter2/models/mobile/v362/CPtrV362DevicePreparationParts.h"
#include "printerkit/parts/tests/TableInfo.h"
#include "printerkit/station/StationIds.h"

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class V362PreparationTest : public V362ControlFixture {
protected:
    CPtrV362DevicePreparationParts& prepare()
    {
        V362Open& c = build();
        info.texts = {{6, "1.01 TLV"}, {7, "TALVO"}};
        info.numbers = {{1, 164}};
        parts = std::make_unique<CPtrV362DevicePreparationParts>();
        parts->SetParts(c.StatePart(), c.StatisticsPart(), c.GetProperty(), c.OptionsPart(), c.m_rcmd, &info,
                        nullptr, c.PortPart(), c.AsyncPart(), nullptr);
        parts->SetDeviceName(u"POSPrinter\\B46");
        fake->clearWrites();
        return *parts;
    }
    void TearDown() override
    {
        parts.reset();
        V362ControlFixture::TearDown();
    }

    printerkit::testing::TableInfo info;
    std::unique_ptr<CPtrV362DevicePreparationParts> parts;
};

// Without bit 0 of 0x4002A nothing is asked and the index is -1; a '2' is index 2, handed on.
TEST_F(V362PreparationTest, PaperIndexOfValue112)
{
    struct Row {
        LONG settings;
        std::string reply;
        LONG rc, ext, index;
        bool asked;
        const char16_t* stored;   // empty: nothing handed on
    };
    const Row rows[] = {
        /* 0 */ {16, std::string("_2\0", 3), OPOS_SUCCESS, 0, -1, false, u""},
        /* 1 */ {17, std::string("_", 1), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1, true, u""},
        /* 2 */ {17, std::string("_1\0", 3), OPOS_SUCCESS, 0, 1, true, u"1"},
        /* 3 */ {17, std::string("_2\0", 3), OPOS_SUCCESS, 0, 2, true, u"2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        CPtrV362DevicePreparationParts& p = prepare();
        setProperty(stid::Paper, row.settings, 0);
        fake->script(kPrinterIdRequest, row.reply);
        LONG index = -5, ext = -1;
        EXPECT_EQ(run([&] { return p.ReadPaperWidth(&index, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(allWrites().find(kPrinterIdRequest) != std::string::npos, row.asked);
        EXPECT_EQ(stored(u"QV.PrinterID.112", 34), row.stored);
        parts.reset();
        next();
    }
}

// After the printer came back the preparation sends the initial settings (response mode 2) and
// reads the layout again: the paper the printer now has decides CapRecMarkFeed.
TEST_F(V362PreparationTest, RecoverReadsTheLayoutAgain)
{
    CPtrV362DevicePreparationParts& p = prepare();
    const std::string responseMode("\x1D\x28\x48\x03\x00\x31\x30\x02", 8);
    for (const auto& [kind, markFeed] : {std::pair{'3', 2L}, std::pair{'1', 0L}, std::pair{'3', 2L}}) {
        SCOPED_TRACE(kind);
        fake->script(kLayoutRequest, layoutReply(kind));
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return p.Recover(&ext); }), 1) << ext;
        EXPECT_NE(allWrites().find(responseMode), std::string::npos);
        EXPECT_NE(allWrites().find(kSelect + kLayoutRequest), std::string::npos);
        EXPECT_EQ(property(PIDXPtr_CapRecMarkFeed, 0), markFeed);
    }
}

}   // namespace

}   // namespace posprinter2::testing
