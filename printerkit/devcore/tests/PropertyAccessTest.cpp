// A core's four-accessor face of the property store answered from the kit's holder: the holder is
// asked at each use, and while it holds no store reads answer 0 or an empty text and writes reach
// nothing.
#include "printerkit/devcore/PropertyAccess.h"

#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

namespace {

namespace stid = printerkit::stid;
using printerkit::AccessRelay;
using printerkit::CPtrBaseProperty;

// The store's face as a core declares it.
class CoreProperty {
public:
    virtual ~CoreProperty() = default;
    virtual LONG GetPropertyNumber(LONG id, LONG station, LONG internal) = 0;
    virtual std::u16string GetPropertyString(LONG id, LONG station, LONG internal) = 0;
    virtual void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) = 0;
    virtual void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) = 0;
};

TEST(PropertyAccess, RelayAsksTheHolderAtEachUse)
{
    printerkit::testing::PropertyDouble store;
    CPtrBaseProperty* holder = nullptr;
    AccessRelay<CoreProperty, CPtrBaseProperty> relay(&holder);
    CoreProperty& core = relay;

    // No store yet: nothing reaches one.
    core.SetPropertyNumber(stid::Paper, 7, 0, 1);
    core.SetPropertyString(stid::FontSizeList, u"42,56", 0, 1);
    EXPECT_EQ(core.GetPropertyNumber(stid::Paper, 0, 1), 0);
    EXPECT_EQ(core.GetPropertyString(stid::FontSizeList, 0, 1), u"");

    holder = &store;
    EXPECT_EQ(store.GetPropertyNumber(stid::Paper, 0, 1), 0);
    core.SetPropertyNumber(stid::Paper, 7, 0, 1);
    core.SetPropertyString(stid::FontSizeList, u"42,56", 1, 1);
    EXPECT_EQ(store.GetPropertyNumber(stid::Paper, 0, 1), 7);
    EXPECT_EQ(store.GetPropertyString(stid::FontSizeList, 1, 1), u"42,56");
    EXPECT_EQ(core.GetPropertyNumber(stid::Paper, 0, 1), 7);
    EXPECT_EQ(core.GetPropertyNumber(stid::Paper, 1, 1), 0);
    EXPECT_EQ(core.GetPropertyString(stid::FontSizeList, 1, 1), u"42,56");

    holder = nullptr;
    EXPECT_EQ(core.GetPropertyNumber(stid::Paper, 0, 1), 0);

    // A relay over no holder at all.
    AccessRelay<CoreProperty> unheld(nullptr);
    EXPECT_EQ(unheld.GetPropertyNumber(1, 0, 0), 0);
    unheld.SetPropertyString(1, u"x", 0, 0);
}

}   // namespace
