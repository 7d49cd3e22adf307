// A core's state bound to the kit's property holder: the state asks the holder at each use, runs
// unbound while it holds no store, and its reads and writes reach the store the holder holds then.
#include "printerkit/devcore/StateBinding.h"

#include "printerkit/devcore/tests/PropertyDouble.h"

#include <gtest/gtest.h>

namespace {

using namespace printerkit;

// A core's face and state as a core declares them: the state takes the face first.
class CoreProperty {
public:
    virtual ~CoreProperty() = default;
    virtual bool IsBound() = 0;
    virtual LONG GetPropertyNumber(LONG id, LONG station, LONG internal) = 0;
    virtual void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) = 0;
};

class CoreState {
public:
    CoreState(CoreProperty* property, int tag) : tag(tag), m_property(property) {}
    virtual ~CoreState() = default;
    // What the core's state does: -1 while unbound, otherwise the store's value.
    LONG Read(LONG id) { return m_property->IsBound() ? m_property->GetPropertyNumber(id, 0, 1) : -1; }
    void Write(LONG id, LONG value) { m_property->SetPropertyNumber(id, value, -1, 1); }
    int tag;

private:
    CoreProperty* m_property;
};

TEST(StateBinding, TheStateReadsTheStoreTheHolderHoldsAtEachUse)
{
    printerkit::testing::PropertyDouble store;
    store.SetPropertyNumber(8527, 1, 0, 1);
    CPtrBaseProperty* holder = nullptr;
    std::unique_ptr<CoreState> state = std::make_unique<BoundState<CoreState, CoreProperty>>(&holder, 7);
    EXPECT_EQ(state->tag, 7);
    EXPECT_EQ(state->Read(8527), -1);   // no store yet: unbound
    holder = &store;
    EXPECT_EQ(state->Read(8527), 1);
    state->Write(14, 2002);
    EXPECT_EQ(store.GetPropertyNumber(14, -1, 1), 2002);
    holder = nullptr;
    EXPECT_EQ(state->Read(8527), -1);

    BoundState<CoreState, CoreProperty> withoutHolder(nullptr, 0);
    EXPECT_EQ(withoutHolder.Read(8527), -1);
}

}   // namespace
