// The printer control's structure: InitClass builds the parts in order through the part factory,
// a failing creator stops it with 106, ExitClass (run as often as wanted) releases exactly what
// exists, a part a model control made first is kept; and the counters of the statistics.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/tests/RecordingFactory.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Creates through the common factory, records every creation and release by kind, and answers null
// for one kind when asked to.
class RecordingFactory : public CPtrCommonInstanceFactory {
public:
    // Kinds are appended as parts are made and given back, so `created` can be compared with
    // kOrder entry by entry, duplicates included. Both lists live in the factory, which lets a
    // test read them after the control is gone.
    std::vector<std::string> created, released;
    // Has to match a kind name of kOrder exactly. It applies to every request for that kind, so a
    // kind that is made several times fails at its first creation.
    std::string failing;

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        // Returns before anything is recorded, so `created` lists only parts that really exist;
        // the null test compares it with the start of kOrder.
        if (failing == "Property") return nullptr;
        CPtrBaseProperty* p = CPtrCommonInstanceFactory::CreateProperty(base);
        created.push_back("Property");
        // Firmware capabilities, as a model with a firmware update would have them.
        p->SetPropertyNumber(PIDX_CapCompareFirmwareVersion, 1, -1, 1);
        // Both capabilities start at 1 so that the zeros expected after InitClass can only come
        // from the control clearing them.
        p->SetPropertyNumber(PIDX_CapUpdateFirmware, 1, -1, 1);
        return p;
    }
    void ReleaseProperty(CPtrBaseProperty* p) override
    {
        // A null is passed on to the base factory but not recorded, so `released` counts real
        // parts only.
        if (p) released.push_back("Property");
        CPtrCommonInstanceFactory::ReleaseProperty(p);
    }
    // Parameter list and argument list each stand in their own parentheses, so that their commas
    // do not split them into further macro arguments. The first argument is the kind name that
    // kOrder uses.
    PTRKIT_RECORD_PART(ShareInfoFactory, CShareInfoFactory, (), ())
    PTRKIT_RECORD_PART(Rcmd, CPtrCommonRcmd, (CPtrBaseProperty * *a), (a))
    PTRKIT_RECORD_PART(Options, CPtrOptions, (const std::u16string& a, CPtrBaseProperty** b), (a, b))
    PTRKIT_RECORD_PART(State, CPtrBaseState, (CPtrBaseProperty * *a, ::COposEvent* b, CPtrStateOwner* c),
                       (a, b, c))
    PTRKIT_RECORD_PART(BitmapCreator, CPtrBitmapCreator,
                       (CPtrBaseProperty * *a, CPtrCommonRcmd** b, CPtrOptions* c), (a, b, c))
    PTRKIT_RECORD_PART(GradationGrayscale, CPtrGradationGrayscale, (CPtrBaseProperty * *a), (a))
    PTRKIT_RECORD_PART(NVInfo, CPtrNVInfo,
                       (const std::u16string& a, CPtrBaseProperty** b, CPtrCommonRcmd** c, CPtrOptions* d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(RegisteredBmpList, CPtrRegisteredBmpList, (), ())
    PTRKIT_RECORD_PART(Text, CPtrText,
                       (CPtrBaseProperty * *a, CPtrCommonRcmd** b, CPtrRegisteredBmpList* c, CPtrOptions** d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(IO, CPtrIO,
                       (CPtrBaseProperty * *a, CPtrBaseState** b, CPtrCommonRcmd** c, CPtrOptions* d,
                        COposEvent* e, IEJPtrStoreAccessPtr** g),
                       (a, b, c, d, e, g))
    PTRKIT_RECORD_PART(Info, CPtrCommonInfo, (CPtrBaseProperty * *a, CPtrCommonRcmd** b, CPtrIO* c),
                       (a, b, c))
    PTRKIT_RECORD_PART(Rotate, CPtrRotate, (LONG a, CPtrBaseProperty** b, CPtrCommonRcmd** c, CPtrText** d),
                       (a, b, c, d))
    PTRKIT_RECORD_PART(Transaction, CPtrTransaction, (LONG a, CPtrBaseProperty** b, CPtrCommonRcmd** c),
                       (a, b, c))
    PTRKIT_RECORD_PART(AsyncProcessID, CPtrAsyncProcessID,
                       (CPtrBaseProperty * *a, CPtrIO** b, COposEvent* c, CPtrOptions* d, CPtrBaseState** e,
                        IEJPtrShareAccessPtr** g),
                       (a, b, c, d, e, g))
    PTRKIT_RECORD_PART(Async, CPtrAsync,
                       (CPtrBaseProperty * *a, CPtrIO** b, COposEvent* c, IEJPtrShareAccessPtr** d,
                        CPtrBaseState** e),
                       (a, b, c, d, e))
    PTRKIT_RECORD_PART(Statistics, CPtrStatistics, (const std::u16string& a), (a))
    PTRKIT_RECORD_PART(PageMode, CPtrPageMode,
                       (LONG a, CPtrBaseProperty** b, CPtrCommonRcmd** c, CPtrText** d), (a, b, c, d))
    PTRKIT_RECORD_PART(DevicePreparationFactory, CDevicePreparationFactory, (), ())
    PTRKIT_RECORD_PART(DevicePreparationParts, CPtrDevicePreparationParts, (), ())
};

// The creations in the order the control makes them (the model defaults ask for process ids).
const std::vector<std::string> kOrder = {
    "Property",
    "ShareInfoFactory",
    "Rcmd",
    "Options",
    "State",
    "BitmapCreator",
    "GradationGrayscale",
    "NVInfo",
    "RegisteredBmpList",
    "Text",
    "IO",
    "Info",
    "Rotate",
    "Rotate",
    "Transaction",
    "Transaction",
    "Transaction",
    "Transaction",
    "Transaction",
    "Transaction",
    "AsyncProcessID",
    "Statistics",
    "PageMode",
    "PageMode",
    "DevicePreparationFactory",
    "DevicePreparationParts",
};

// A control whose factory records; the factory's records outlive it.
class RecordedControl : public CPtrCommonCtl {
public:
    // `factory` is borrowed and has to outlive the control, because the destructor still releases
    // parts through it; the tests declare it first for that reason. `ownPort` makes InitClass
    // build the port part itself before the base step.
    RecordedControl(::CSoProperty* property, ::COposEvent* events, RecordingFactory* factory,
                    bool ownPort = false)
        : CPtrCommonCtl(nullptr, property, events), m_recorder(factory), m_ownPort(ownPort)
    {}
    // ExitClass has to run here: once the base destructor is running, virtual calls no longer
    // reach this class, and ReleaseInstanceFactory would be the base version acting on a factory
    // that belongs to the test.
    ~RecordedControl() override { ExitClass(); }
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return m_recorder; }
    // The recording factory belongs to the test.
    void ReleaseInstanceFactory() override { m_factory = nullptr; }
    LONG InitClass(const std::u16string& key, LONG* ext) override
    {
        // Stands in for a model control that brings its own port part. The part receives the
        // addresses of the control's holders, not their present contents, so it can reach parts
        // that the base InitClass puts there afterwards.
        if (m_ownPort && !m_io)
            m_io = new CPtrIO(&m_property, &m_state, &m_rcmd, nullptr, nullptr, &m_journalStore);
        return CPtrCommonCtl::InitClass(key, ext);
    }
    CPtrIO* Port() const { return m_io; }

    using CPtrCommonCtl::m_bitmapCreator;
    using CPtrCommonCtl::m_property;

private:
    RecordingFactory* m_recorder;
    bool m_ownPort;
};

// What goes back through the factory's releasers: all but the multi-tone converter, which the
// bitmap factory owns and deletes with itself.
std::vector<std::string> releasable(std::vector<std::string> v)
{
    // For the complete kOrder this leaves 25 of 26 entries. The same filter works for a partial
    // list, whether or not the converter had been made yet.
    v.erase(std::remove(v.begin(), v.end(), "GradationGrayscale"), v.end());
    return v;
}

// Used where only the kinds and their number matter: the order of release is left open, but
// duplicates stay, so six Transaction creations need six releases.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Gives each test a machine root of its own in a temporary directory, with one logical printer in
// its registry.
class ControlStructureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/posprinter-control-XXXXXX";
        m_root = ::mkdtemp(tmpl);
        ::setenv("POSSUITE_ROOT", m_root.c_str(), 1);
        // Comes after the environment variable is set and before the first registry call, so that
        // the key below is written under the new root and not under one remembered from an earlier
        // test.
        plat::resetMachineRoot();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        HKEY key = nullptr;
        const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        // The tests here run InitClass and ExitClass on this device but never claim it, so nothing
        // has to listen on the port.
        const std::u16string port = u"TCP:127.0.0.1:9";
        // The size is in bytes and includes the terminating null: 15 characters and the null, two
        // bytes each, make 32.
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        const std::u16string group = u"Ptrs_E";
        RegSetValueExW(key, u"GroupID", 0, REG_SZ, reinterpret_cast<const BYTE*>(group.c_str()),
                       static_cast<DWORD>((group.size() + 1) * 2));
        RegCloseKey(key);
    }
    void TearDown() override
    {
        iocore::fake::FakePrinter::resetAll();
        plat::removeTree(m_root);
    }

    std::string m_root;
    ::CSoProperty soProperty;
    ::COposEvent events{nullptr};
    // The device class and logical name that InitClass takes. It has to agree with the end of the
    // registry path written in SetUp.
    const std::u16string key = u"POSPrinter\\Printer1";
};

TEST_F(ControlStructureTest, InitClassBuildsThePartsInOrderAndExitClassReleasesThem)
{
    RecordingFactory factory;
    {
        // The inner scope destroys the control while the factory is still alive, so the last check
        // can cover the destructor as well.
        RecordedControl control(&soProperty, &events, &factory);
        // Starts at a value other than 0, so the check below shows that InitClass wrote it.
        LONG ext = -1;
        ASSERT_EQ(control.InitClass(key, &ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(factory.created, kOrder);
        EXPECT_EQ(control.GroupId(), u"Ptrs_E");
        EXPECT_EQ(control.DeviceName(), key);
        CPtrBaseProperty* p = control.GetProperty();
        EXPECT_EQ(p->GetPropertyNumber(PIDX_CapStatisticsReporting, -1, 1), 1);
        EXPECT_EQ(p->GetPropertyNumber(PIDX_CapUpdateStatistics, -1, 1), 1);
        EXPECT_EQ(p->GetPropertyNumber(PIDX_CapCompareFirmwareVersion, -1, 1), 0) << "no firmware library";
        EXPECT_EQ(p->GetPropertyNumber(PIDX_CapUpdateFirmware, -1, 1), 0);
        EXPECT_EQ(control.FirmwareLibrary(), nullptr);
        // The port part and the control have to share one asynchronous part. With the model
        // defaults it is the AsyncProcessID kind, which is why kOrder has no plain Async entry.
        EXPECT_EQ(control.PortPart()->Async(), control.AsyncPart());
        ASSERT_NE(control.m_bitmapCreator, nullptr);
        EXPECT_NE(dynamic_cast<CPtrGradationGrayscale*>(control.m_bitmapCreator->GetGradation()), nullptr)
            << "the converter goes to the bitmap factory";
        control.ExitClass();
        // The converter is missing from the expected list because it goes away with the bitmap
        // factory; a releaser call for it as well would show up here as an extra entry.
        EXPECT_EQ(sorted(factory.released), sorted(releasable(kOrder)));
        control.ExitClass();
        EXPECT_EQ(factory.released.size(), releasable(kOrder).size())
            << "a second ExitClass releases nothing";
        EXPECT_EQ(control.GetProperty(), nullptr);
    }
    EXPECT_EQ(factory.released.size(), releasable(kOrder).size()) << "nor does the destructor";
}

TEST_F(ControlStructureTest, ANullFromEachCreatorStopsInitClass)
{
    std::vector<std::string> kinds = kOrder;
    // std::unique drops only adjacent repeats, which is enough because Rotate, Transaction and
    // PageMode each stand together in kOrder; 26 entries become 19 kinds.
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    for (const std::string& kind : kinds) {
        SCOPED_TRACE("creator " + kind);
        RecordingFactory factory;
        factory.failing = kind;
        RecordedControl control(&soProperty, &events, &factory);
        LONG ext = -1;
        EXPECT_EQ(control.InitClass(key, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 0);
        // Finds the first entry of the kind. For Rotate that is index 12, so the twelve parts from
        // Property to Info must have been made and nothing after them.
        const auto stop = std::find(kOrder.begin(), kOrder.end(), kind);
        EXPECT_EQ(factory.created, std::vector<std::string>(kOrder.begin(), stop))
            << "made in order up to it";
        control.ExitClass();
        control.ExitClass();
        // Measured against what was created, not against kOrder: a stopped InitClass leaves a
        // partial set, and two ExitClass calls must give back each of its parts exactly once. When
        // Property fails, both lists are empty.
        EXPECT_EQ(sorted(factory.released), sorted(releasable(factory.created)));
    }
}

TEST_F(ControlStructureTest, APortPartMadeBeforeTheBaseStepIsKept)
{
    RecordingFactory factory;
    RecordedControl control(&soProperty, &events, &factory, true);
    CPtrIO* own = nullptr;
    LONG ext = 0;
    ASSERT_EQ(control.InitClass(key, &ext), OPOS_SUCCESS);
    own = control.Port();
    EXPECT_NE(own, nullptr);
    // The factory must not be asked for a port part at all; a second one would replace or leak the
    // first.
    EXPECT_EQ(std::count(factory.created.begin(), factory.created.end(), "IO"), 0);
    EXPECT_EQ(control.PortPart(), own);
}

TEST(ControlCounters, GraphicStatisticsFromTheStationsCell)
{
    struct Row {
        int line;
        // The font cell and the text height under a barcode. These go into the property store,
        // while the next four values are arguments of the call.
        LONG dotWidth, dotHeight, widthFactor, hriHeight;
        LONG barcode, width, height, hri;
        // As the rows show, the first counter holds characters, the second and third hold lines,
        // and the last is 1 for a barcode.
        PTR_STATS_INFO expected;
        const char* source;
    };
    // Row 0: 48 / 24 = 2 lines and 120 * 48 / (12 * 24) = 20 characters. Row 2: 13 halves to 7,
    // giving 6720 / 168 = 40; rounding down to 6 would give 46. Row 3: the height becomes 48 + 24
    // = 72, so 3 lines and 30 characters. Row 5 still counts its barcode although the cell has no
    // height.
    const Row rows[] = {
        {/* 0 */ __LINE__,
         12,
         24,
         1,
         0,
         0,
         120,
         48,
         0,
         {20, 2, 2, 0, 0, 0, 0},
         "lines = height / h; chars = w*h / cell"},
        {/* 1 */ __LINE__,
         12,
         24,
         2,
         0,
         0,
         120,
         48,
         0,
         {40, 2, 2, 0, 0, 0, 0},
         "narrow font: cell width halved"},
        {/* 2 */ __LINE__,
         13,
         24,
         2,
         0,
         0,
         140,
         48,
         0,
         {40, 2, 2, 0, 0, 0, 0},
         "halved width rounded up (7)"},
        {/* 3 */ __LINE__,
         12,
         24,
         1,
         24,
         1,
         120,
         48,
         1,
         {30, 3, 3, 0, 0, 0, 1},
         "barcode with text: HRI height added"},
        {/* 4 */ __LINE__, 12, 24, 1, 24, 1, 120, 48, 0, {20, 2, 2, 0, 0, 0, 1}, "barcode without text"},
        {/* 5 */ __LINE__,
         12,
         0,
         1,
         0,
         1,
         120,
         48,
         0,
         {0, 0, 0, 0, 0, 0, 1},
         "no cell height: nothing counted"},
        {/* 6 */ __LINE__, 0, 24, 1, 0, 0, 120, 48, 0, {0, 2, 2, 0, 0, 0, 0}, "no cell width: no characters"},
    };
    // Computes without InitClass: the control gets just a property store, so no registry, factory
    // or other parts are needed.
    class Counting : public CPtrCommonCtl {
    public:
        Counting() : CPtrCommonCtl(nullptr, nullptr, nullptr) {}
        // The store is a local of the test, so the pointer is cleared before the base destructor
        // can see it.
        ~Counting() override { m_property = nullptr; }
        void Use(CPtrBaseProperty* p) { m_property = p; }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        // Station 0 in these writes is the station passed to ComputeGraphicStatistics below.
        property.SetPropertyNumber(stid::DefaultFont2Width, row.dotWidth, 0, 1);
        property.SetPropertyNumber(stid::DefaultFont2Height, row.dotHeight, 0, 1);
        property.SetPropertyNumber(stid::FontCharType, row.widthFactor, 0, 1);
        property.SetPropertyNumber(stid::DefaultFontHeight, row.hriHeight, 0, 1);
        Counting control;
        control.Use(&property);
        // Filled with nines so that a counter left unwritten differs from the expected zeros.
        PTR_STATS_INFO stats{9, 9, 9, 9, 9, 9, 9};
        // The result is 1 for every row, also for those where a missing cell size leaves counters
        // at zero.
        EXPECT_EQ(control.ComputeGraphicStatistics(0, row.barcode, row.width, row.height, row.hri, &stats),
                  1);
        EXPECT_EQ(stats, row.expected);
    }
}

}   // namespace
}   // namespace posprinter::testing
