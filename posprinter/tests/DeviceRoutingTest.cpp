// Model stations behind the device property object, as a family's property class puts them in
// place: application writes, internal writes routed to the station, and MapMode conversion.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
#include "posprinter/models/wide/v13/CPtrV13StReceiptProperty.h"
#include "printerkit/station/StationIds.h"

using namespace posprinter;
using namespace posprinter::testing;
using namespace plat::opos;

namespace {

// A device property object whose receipt is the model's station class.
template <class ModelStation> class ModelStore : public CPtrCommonProperty {
public:
    explicit ModelStore(CSoProperty* base) : CPtrCommonProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (StationMissing(0)) SetStation(0, std::make_unique<ModelStation>(0));
        return CPtrCommonProperty::InitProperties(deviceName);
    }
};

TEST_F(StoreTest, ModelStationsThroughTheDeviceStore)
{
    {
        // 50 characters need Tackpad's middle cell: 57 of them.
        CPtrCommonProperty& p = open<ModelStore<CPtrC464TackpadStReceiptProperty>>();
        p.SetPropertyNumber(stid::LineChars, 50, 0, 0);
        EXPECT_EQ(rc(), OPOS_SUCCESS);
        EXPECT_EQ(p.GetPropertyNumber(stid::LineChars, 0, 0), 57);
    }
    {
        // Black-mark paper on the 76 mm roll: 180 dots.
        CPtrCommonProperty& p = open<ModelStore<CPtrN613BMltBMStReceiptProperty>>();
        EXPECT_EQ(p.GetPropertyNumber(stid::LineWidth, 0, 1), 200);
        p.SetPropertyNumber(impactid::PaperKind, 1, 0, 1);
        EXPECT_EQ(p.GetPropertyNumber(stid::LineWidth, 0, 1), 180);
    }
    {
        // 58 mm paper: 416 dots, 5206 hundredths of a millimetre at 203 dpi.
        CPtrCommonProperty& p = open<ModelStore<CPtrV13StReceiptProperty>>();
        p.SetPropertyNumber(v13id::PaperWidthMm, 58, 0, 1);
        p.SetPropertyNumber(pid::MapMode, 4, -1, 0);
        EXPECT_EQ(rc(), OPOS_SUCCESS);
        EXPECT_EQ(p.GetPropertyNumber(stid::LineWidth, 0, 0), 5206);
        EXPECT_EQ(p.GetPropertyNumber(stid::LineWidth, 0, 1), 416);
    }
}

}   // namespace
