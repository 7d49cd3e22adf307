// The part factory: every creator makes its part from valid arguments and its releaser frees it,
// every creator refuses a missing argument, an empty holder or an empty name, a releaser frees a
// family's own part, and a family factory that overrides one creator keeps the common classes for
// the others.
#include "outside/IoCoreA/include/SoBase.h"
#include "platform/registry/Registry.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace posprinter;

namespace {

// Builds printer parts through a factory and checks what comes back: a part, null, or a family's
// own class. The fixture makes the base parts in dependency order, property first, and passes most
// of them on as holders, the addresses of its own pointer members, so a part reaches its
// neighbours through the fixture. The tests create further parts from these members and free them
// before the fixture tears down. Refusal is tried by swapping one argument for null, an empty
// holder or an empty name. The owner class here is the control side that a state is given, with
// empty callbacks.
class Owner : public posprinter::CPtrStateOwner {
public:
    void StartStatusThread() override {}
    void CountStatistics(LONG, LONG) override {}
    void SaveStatistics() override {}
};

// The control's members that hold parts, as a control would have them.
class Factory : public plat::testing::MachineRootTest {
protected:
    // Later calls use parts made by earlier ones: rcmd needs the property, text needs property,
    // rcmd, bitmaps and options, and IO needs the state as well. Moving a creator up would hand it
    // a holder whose pointer is still null, which the refusal test shows being turned down.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        m_property = factory.CreateProperty(&m_base);
        // A fatal failure here ends SetUp and skips the test body, but gtest still calls TearDown;
        // the null member initialisers keep the later pointers defined for the releasers.
        ASSERT_NE(m_property, nullptr);
        m_rcmd = factory.CreateRcmd(&m_property);
        m_options = factory.CreateOptions(u"POSPrinter\\Dev1", &m_property);
        m_state = factory.CreateState(&m_property, &m_stateEvents, &m_owner);
        m_bitmaps = factory.CreateRegisteredBmpList();
        m_text = factory.CreateText(&m_property, &m_rcmd, m_bitmaps, &m_options);
        m_io = factory.CreateIO(&m_property, &m_state, &m_rcmd, m_options, &m_events, &m_store);
    }
    void TearDown() override
    {
        // Exact reverse of creation: IO and text go first because they were given the addresses of
        // other parts, and the property goes last because most of the rest were built on it.
        factory.ReleaseIO(m_io);
        factory.ReleaseText(m_text);
        factory.ReleaseRegisteredBmpList(m_bitmaps);
        factory.ReleaseState(m_state);
        factory.ReleaseOptions(m_options);
        factory.ReleaseRcmd(m_rcmd);
        factory.ReleaseProperty(m_property);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }

    CPtrCommonInstanceFactory factory;
    printerkit::testing::SoPropertyDouble m_base;
    ::COposEvent m_stateEvents{nullptr};   // the service base's queue, for the core's state
    printerkit::testing::RecordingEvents m_events;
    Owner m_owner;
    // The doubles are owned by these smart pointers; m_store points at the first, and the creators
    // receive &m_store, a holder one level further out. That gives two distinct ways to be
    // missing: a null holder, and a holder with null inside.
    posprinter::IEJPtrStoreAccessPtr m_storeQueue = std::make_shared<printerkit::testing::StoreQueueDouble>();
    posprinter::IEJPtrStoreAccessPtr* m_store = &m_storeQueue;   // what the control's member holds
    posprinter::IEJPtrShareAccessPtr m_shareInfo = std::make_shared<printerkit::testing::ShareDouble>();
    posprinter::IEJPtrShareAccessPtr* m_share = &m_shareInfo;
    // These members are the holders themselves, so their addresses must stay the same while a part
    // lives. They start as null, which is what an unfilled holder looks like.
    CPtrBaseProperty* m_property = nullptr;
    CPtrCommonRcmd* m_rcmd = nullptr;
    CPtrOptions* m_options = nullptr;
    posprinter::CPtrBaseState* m_state = nullptr;
    CPtrRegisteredBmpList* m_bitmaps = nullptr;
    CPtrText* m_text = nullptr;
    CPtrIO* m_io = nullptr;
};

TEST_F(Factory, CreatesAndReleasesEveryPart)
{
    ASSERT_NE(m_rcmd, nullptr);
    ASSERT_NE(m_options, nullptr);
    ASSERT_NE(m_state, nullptr);
    ASSERT_NE(m_bitmaps, nullptr);
    ASSERT_NE(m_text, nullptr);
    ASSERT_NE(m_io, nullptr);
    EXPECT_EQ(m_text->OptionsHolder(), &m_options);   // parts keep holders, not parts
    EXPECT_EQ(m_io->StateHolder(), &m_state);

    // These locals are made from fixture parts, so they are released in the test body, before
    // TearDown frees what they were built on.
    auto* shareFactory = factory.CreateShareInfoFactory();
    auto* creator = factory.CreateBitmapCreator(&m_property, &m_rcmd, m_options);
    auto* nv = factory.CreateNVInfo(u"POSPrinter\\Dev1", &m_property, &m_rcmd, m_options);
    auto* info = factory.CreateInfo(&m_property, &m_rcmd, m_io);
    auto* rotate = factory.CreateRotate(7, &m_property, &m_rcmd, &m_text);
    auto* transaction = factory.CreateTransaction(2, &m_property, &m_rcmd);
    auto* asyncId =
        factory.CreateAsyncProcessID(&m_property, &m_io, &m_events, m_options, &m_state, &m_share);
    auto* async = factory.CreateAsync(&m_property, &m_io, &m_events, &m_share, &m_state);
    auto* statistics = factory.CreateStatistics(u"POSPrinter\\Dev1");
    auto* pageMode = factory.CreatePageMode(1, &m_property, &m_rcmd, &m_text);
    auto* prepFactory = factory.CreateDevicePreparationFactory();
    auto* prepParts = factory.CreateDevicePreparationParts();
    auto* gray = factory.CreateGradationGrayscale(&m_property);
    for (const void* p :
         std::initializer_list<const void*>{shareFactory, creator, nv, info, rotate, transaction, asyncId,
                                            async, statistics, pageMode, prepFactory, prepParts, gray})
        EXPECT_NE(p, nullptr);
    EXPECT_EQ(rotate->Station(), 7);   // the index is passed on unchecked
    EXPECT_EQ(transaction->Station(), 2);
    EXPECT_EQ(nv->DeviceKey(), u"POSPrinter\\Dev1");
    EXPECT_EQ(prepParts->IsThisDeviceCategory(0), 1);

    // Released in the exact reverse of creation, each through the releaser paired with its
    // creator.
    factory.ReleaseGradationGrayscale(gray);
    factory.ReleaseDevicePreparationParts(prepParts);
    factory.ReleaseDevicePreparationFactory(prepFactory);
    factory.ReleasePageMode(pageMode);
    factory.ReleaseStatistics(statistics);
    factory.ReleaseAsync(async);
    factory.ReleaseAsyncProcessID(asyncId);
    factory.ReleaseTransaction(transaction);
    factory.ReleaseRotate(rotate);
    factory.ReleaseInfo(info);
    factory.ReleaseNVInfo(nv);
    factory.ReleaseBitmapCreator(creator);
    factory.ReleaseShareInfoFactory(shareFactory);
}

TEST_F(Factory, RefusesMissingArguments)
{
    // Empty holders: their addresses are valid but the pointer inside is null. Passing &noProperty
    // therefore tests a different condition than passing nullptr.
    CPtrBaseProperty* noProperty = nullptr;
    CPtrCommonRcmd* noRcmd = nullptr;
    CPtrText* noText = nullptr;
    CPtrIO* noIo = nullptr;
    posprinter::CPtrBaseState* noState = nullptr;
    CPtrOptions* noOptions = nullptr;
    posprinter::IEJPtrShareAccessPtr* noShare = nullptr;
    posprinter::IEJPtrStoreAccessPtr* noStore = nullptr;
    struct Case {
        const char* what;
        // True when the creator returned null. The lambdas capture by reference and run in the
        // loop below, so the fixture parts and the empty pointers must outlive the table.
        std::function<bool()> createdNothing;
    } cases[] = {
        /*  0 */ {"property without base", [&] { return !factory.CreateProperty(nullptr); }},
        /*  1 */ {"rcmd, empty holder", [&] { return !factory.CreateRcmd(&noProperty); }},
        /*  2 */ {"rcmd, null holder", [&] { return !factory.CreateRcmd(nullptr); }},
        /*  3 */ {"options, empty name", [&] { return !factory.CreateOptions(u"", &m_property); }},
        /*  4 */
        {"options, empty holder", [&] { return !factory.CreateOptions(u"POSPrinter\\Dev1", &noProperty); }},
        /*  5 */ {"state, no events", [&] { return !factory.CreateState(&m_property, nullptr, &m_owner); }},
        /*  6 */
        {"state, no control", [&] { return !factory.CreateState(&m_property, &m_stateEvents, nullptr); }},
        /*  7 */
        {"bitmap creator, empty rcmd",
         [&] { return !factory.CreateBitmapCreator(&m_property, &noRcmd, m_options); }},
        /*  8 */
        {"bitmap creator, no options",
         [&] { return !factory.CreateBitmapCreator(&m_property, &m_rcmd, nullptr); }},
        /*  9 */
        {"NV info, empty name", [&] { return !factory.CreateNVInfo(u"", &m_property, &m_rcmd, m_options); }},
        /* 10 */
        {"text, no bitmaps", [&] { return !factory.CreateText(&m_property, &m_rcmd, nullptr, &m_options); }},
        /* 11 */
        {"text, empty options",
         [&] { return !factory.CreateText(&m_property, &m_rcmd, m_bitmaps, &noOptions); }},
        /* 12 */
        {"IO, empty state",
         [&] { return !factory.CreateIO(&m_property, &noState, &m_rcmd, m_options, &m_events, &m_store); }},
        /* 13 */
        {"IO, empty store",
         [&] { return !factory.CreateIO(&m_property, &m_state, &m_rcmd, m_options, &m_events, &noStore); }},
        /* 14 */ {"info, no IO", [&] { return !factory.CreateInfo(&m_property, &m_rcmd, nullptr); }},
        /* 15 */
        {"rotate, empty text", [&] { return !factory.CreateRotate(0, &m_property, &m_rcmd, &noText); }},
        /* 16 */
        {"transaction, empty property", [&] { return !factory.CreateTransaction(0, &noProperty, &m_rcmd); }},
        /* 17 */
        {"async id, empty IO",
         [&] {
             // Differs from the accepted call in CreatesAndReleasesEveryPart in the IO holder
             // alone, so a null result can be put down to that argument.
             return !factory.CreateAsyncProcessID(&m_property, &noIo, &m_events, m_options, &m_state,
                                                  &m_share);
         }},
        /* 18 */
        {"async id, empty share",
         [&] {
             return !factory.CreateAsyncProcessID(&m_property, &m_io, &m_events, m_options, &m_state,
                                                  &noShare);
         }},
        /* 19 */
        {"async, no events",
         [&] { return !factory.CreateAsync(&m_property, &m_io, nullptr, &m_share, &m_state); }},
        /* 20 */ {"statistics, empty name", [&] { return !factory.CreateStatistics(u""); }},
        /* 21 */
        {"page mode, empty text", [&] { return !factory.CreatePageMode(0, &m_property, &m_rcmd, &noText); }},
        /* 22 */
        {"gradation, empty property", [&] { return !factory.CreateGradationGrayscale(&noProperty); }},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.createdNothing()) << c.what;
}

// A family's own gradation class: the one creator it overrides.
class FamilyGradation : public CPtrGradationGrayscale {
public:
    using CPtrGradationGrayscale::CPtrGradationGrayscale;
    // The override compiles because the base destructor is virtual, which is also what lets a
    // releaser working through the base pointer reach this count.
    ~FamilyGradation() override { ++destroyed; }
    // Static, so it can be read after the object is gone; it carries over between tests in one
    // process.
    static inline int destroyed = 0;
};
class FamilyFactory : public CPtrCommonInstanceFactory {
public:
    CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** property) override
    {
        return new FamilyGradation(property);
    }
};

TEST_F(Factory, FamilyOverridesOnlyOneCreator)
{
    FamilyFactory family;
    // Calls go through the base interface, as virtual dispatch has to pick the family's creator
    // for gradation and the common ones for the rest.
    CPtrBaseInstanceFactory& f = family;
    auto* gray = f.CreateGradationGrayscale(&m_property);
    // A dynamic_cast of null gives null, so one check covers both no part and a part of another
    // class.
    EXPECT_NE(dynamic_cast<FamilyGradation*>(gray), nullptr);
    auto* rcmd = f.CreateRcmd(&m_property);
    EXPECT_NE(dynamic_cast<CPtrCommonRcmd*>(rcmd), nullptr);
    auto* property = f.CreateProperty(&m_base);
    EXPECT_NE(dynamic_cast<CPtrCommonProperty*>(property), nullptr);   // the common property store
    f.ReleaseGradationGrayscale(gray);
    f.ReleaseRcmd(rcmd);
    f.ReleaseProperty(property);
}

// The common releaser frees a family's part as the family made it: its own destructor runs.
TEST_F(Factory, ReleaserDestroysAFamilysPart)
{
    FamilyFactory family;
    CPtrGradationGrayscale* gray = family.CreateGradationGrayscale(&m_property);
    ASSERT_NE(gray, nullptr);
    // Cleared because FamilyOverridesOnlyOneCreator also destroys a FamilyGradation; without this
    // the count could be 2 here.
    FamilyGradation::destroyed = 0;
    factory.ReleaseGradationGrayscale(gray);
    EXPECT_EQ(FamilyGradation::destroyed, 1);
}

}   // namespace
