// The liner-free bitmap factory over the compact receipt's table: BMP only, the direct print form
// whatever download and NV room the station offers, and the full line width written around the
// build in paper-width mode 5 with a width adjustment.
#include "posprinter/models/wide/v13/CPtrV13LinerFreeBitmapCreator.h"

#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace posprinter;
using namespace plat::opos;

namespace {

namespace stid = printerkit::stid;

using Bytes = std::vector<BYTE>;

// The receipt's values with the writes kept in order.
class Recording : public printerkit::testing::StationValues {
public:
    // Repeated writes to one property stay separate in writes, while set holds just the latest
    // value for later reads.
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG) override
    {
        writes.emplace_back(id, value, station);
        set[{id, station}] = value;
    }
    std::vector<std::tuple<LONG, LONG, LONG>> writes;
};

class V13LinerFreeBitmap : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        values.set[{8013, -1}] = 1;
        values.set[{stid::Bitmap, 0}] = 0x3A;   // NV, download and raster graphics
        values.set[{stid::ThaiGapA, 0}] = 576;
        values.set[{stid::ThaiGapB, 0}] = 400;
        // Differs from the 576 of FullLineWidth, so the two writes expected in mode 5 can be told
        // apart by value.
        values.set[{8020, 0}] = 420;
        values.set[{v13id::FullLineWidth, 0}] = 576;
        // The process id keeps test processes running side by side from overwriting or removing
        // one another's picture.
        m_file = "/tmp/v13-linerfree-" + std::to_string(::getpid()) + ".bmp";
        // A row of 16 one-bit pixels takes 2 bytes, and BMP pads rows to a multiple of 4, so 8
        // rows need 4 * 8 = 32 bytes.
        Bytes pixels(4 * 8, 0x00);
        const Bytes image = printerkit::testing::bmp(16, 8, 1, 0, {0x000000, 0xFFFFFF}, pixels);
        // The unnamed stream closes at the end of the statement, so the data is in the file before
        // a test opens it.
        std::ofstream(m_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        m_text = m_file + ".txt";
        std::ofstream(m_text) << "not a picture";
    }
    void TearDown() override
    {
        std::remove(m_file.c_str());
        std::remove(m_text.c_str());
        MachineRootTest::TearDown();
    }

    Recording values;
    printerkit::testing::Options options;
    CPtrBaseProperty* m_propertyPtr = &values;
    CPtrCommonRcmd m_rcmd{&m_propertyPtr};
    CPtrCommonRcmd* m_rcmdPtr = &m_rcmd;
    std::string m_file, m_text;
};

TEST_F(V13LinerFreeBitmap, TheDirectPrintFormWhateverTheStationOffers)
{
    CPtrV13LinerFreeBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &options);
    // The common factory's direct print object serves as the reference, so the test compares print
    // methods without naming a number for them.
    CPtrBitmapCreator common(&m_propertyPtr, &m_rcmdPtr, &options);
    CPtrBaseBmp* direct = nullptr;
    LONG ext = 0;
    ASSERT_EQ(common.CreatePrintFromFile(direct, ext, 0, m_file, kBmpLeft, kBmpAsIs, 0), OPOS_SUCCESS);
    // The caller owns what a factory hands out, hence the unique_ptr straight after creation.
    std::unique_ptr<CPtrBaseBmp> directOwned(direct);
    ASSERT_NE(direct, nullptr);

    CPtrBaseBmp* out = nullptr;
    // The large room arguments would leave space for a stored picture, yet the direct form is
    // expected. kBmpAsIs comes before kBmpLeft here, the reverse of CreatePrintFromFile above.
    EXPECT_EQ(creator.CreateFromFile(out, ext, 0, m_file, kBmpAsIs, kBmpLeft, 100000, 100000, 95, 1), OPOS_SUCCESS);
    std::unique_ptr<CPtrBaseBmp> owned(out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPrintMethod(), direct->GetPrintMethod()) << "neither NV nor download";

    // A refused picture leaves the pointer null, so there is nothing to delete after the two
    // failing calls.
    CPtrBaseBmp* none = nullptr;
    EXPECT_EQ(creator.CreateFromFile(none, ext, 0, m_text, kBmpAsIs, kBmpLeft, 0, 0, 0, 0), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(creator.CreateFromMemory(none, ext, 0, "not a picture", 0, kBmpAsIs, kBmpLeft, 0), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
}

TEST_F(V13LinerFreeBitmap, TheFullLineWidthAroundTheBuildInMode5)
{
    struct Row {
        LONG mode, adjust;
        bool writes;
    };
    // Mode 5 and a non-zero adjustment are both needed: the second row lacks the adjustment, the
    // third lacks the mode, and neither writes the width.
    for (const Row& r : {Row{5, 10, true}, Row{5, 0, false}, Row{3, 10, false}}) {
        values.writes.clear();
        // Assigning to set directly bypasses SetPropertyNumber, so these preparations do not
        // appear among the recorded writes.
        values.set[{v13id::ColumnMode, 0}] = r.mode;
        values.set[{v13id::ColumnModeWidth, 0}] = r.adjust;
        // Restored per row, because the mode 5 row ends with 420 stored under this id.
        values.set[{v13id::FullLineWidth, 0}] = 576;
        CPtrV13LinerFreeBitmapCreator creator(&m_propertyPtr, &m_rcmdPtr, &options);
        CPtrBaseBmp* out = nullptr;
        LONG ext = 0;
        EXPECT_EQ(creator.CreateFromFile(out, ext, 0, m_file, kBmpAsIs, kBmpLeft, 0, 0, 0, 0), OPOS_SUCCESS);
        delete out;
        // The build may write other properties as well, so the check narrows the record to the
        // full line width and keeps its order.
        std::vector<std::tuple<LONG, LONG, LONG>> full;
        for (const auto& w : values.writes)
            if (std::get<0>(w) == v13id::FullLineWidth) full.push_back(w);
        if (!r.writes) {
            EXPECT_TRUE(full.empty()) << r.mode << "/" << r.adjust;
            continue;
        }
        // Stops the test before the two elements are indexed if the count differs. The tuples read
        // id, value, station: 576 is written back first, then the 420 set up under 8020.
        ASSERT_EQ(full.size(), 2u);
        EXPECT_EQ(full[0], std::make_tuple(0x4003C, 576, 0)) << "its own value first";
        EXPECT_EQ(full[1], std::make_tuple(0x4003C, 420, 0)) << "then the line width";
    }
}

}   // namespace
