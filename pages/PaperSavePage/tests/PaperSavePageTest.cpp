// The paper-saving page against a host double: what a JSON printer's keys and a customize-value
// printer's values read as, what the store asks and keeps, what each function code writes, and
// the lists the host gets.
#include "pages/PaperSavePage/PaperReductionView.h"
#include "pages/common/testing/PageHost.h"

#include "pagekit/PageDefaults.h"
#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/PageContract.h"
#include "utility/plugindata/PluginDataMgr.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace papersave;

namespace {

namespace user = plat::ui::user;

// Stands in for the engine's customize values: Get answers from a map that a test fills, and Set
// records its items instead of sending them.
class Values : public ICustomizeValueManager {
public:
    int RegisterCallback(EngineCallback, void*) override { return 0; }
    int UnregisterCallback() override { return 0; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int Set(const void* items, int count) override
    {
        const auto* it = static_cast<const CustomizeItem*>(items);
        // Copies the items, since the caller's array need not outlive the call; each call adds one
        // list, so a test can count the calls as well.
        sets.emplace_back(it, it + count);
        return 1;
    }
    int SetSP(const void*, int) override { return 1; }
    int Get(int number, int* value) override
    {
        auto it = values.find(number);
        // A number missing from the map plays a value the printer cannot give. The tests expect
        // this same code as the result of the page's read.
        if (it == values.end()) return -5003;
        *value = it->second;
        return 1;
    }
    int GetSP(int, int*) override { return 1; }
    int IsSupport(int) override { return 1; }
    int IsSupportSP(int) override { return 1; }
    // "n=v" as the command bytes of a value.
    int GetCommand(int type, int number, int value, BYTE* output, DWORD* size) override
    {
        if (type != 5) return -5000;
        // Readable text in place of real command bytes, so that a test can check number, value and
        // order in one string: 103 and 32 give "103=32;".
        const std::string bytes = std::to_string(number) + "=" + std::to_string(value) + ";";
        std::memcpy(output, bytes.data(), bytes.size());
        *size = DWORD(bytes.size());
        return 1;
    }
    std::map<int, int> values;
    std::vector<std::vector<CustomizeItem>> sets;
};

class Engines : public IEngineManager {
public:
    // info takes log in its constructor, and members are made in the order of declaration, so log
    // must stay declared before info.
    Engines() : info(log) {}
    int GetManager(int type, void** out) override
    {
        // The caller gets the address as a bare void pointer and uses it as the interface, so the
        // cast to exactly that interface has to happen here.
        if (type == enginetype::DeviceInfo) *out = static_cast<IDeviceInfoManager*>(&info);
        if (type == enginetype::CustomizeValue) *out = static_cast<ICustomizeValueManager*>(&values);
        ++held;
        return 0;
    }
    int ReleaseManager(int) override
    {
        --held;
        return 0;
    }
    std::vector<std::string> log;
    pvtest::KeyMapDeviceInfo info;
    Values values;
    int held = 0;
};

// Plays a model that supports everything by default. Tests erase an entry or clear json before
// start() to get a lesser model.
class Models : public pagehost::ModelTable {
public:
    Models()
    {
        keys = {{kBarcodeSupport, "1"}, {kBackFeedSupport, "1"}, {kBackFeedRange, "20,150"}, {kCharacterSupport, "1"}};
    }
    // The one capability that decides between the two ways of holding the values: JSON keys when
    // true, customize values when false.
    bool IsSupported(DWORD key) override { return key == kJsonDeviceInfo && json; }
    bool json = true;
};

// The host window: the page asks it for its services by message, and it answers with the doubles
// it owns, which a test can then inspect.
class Host : public CWnd {
public:
    Host()
    {
        on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            // The reply travels through the pointer in LPARAM, not through the result; for a type
            // not listed here the caller's pointer stays as it was.
            void** p = reinterpret_cast<void**>(out);
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&commandLine);
            if (type == reqif::EngineManager) *p = static_cast<IEngineManager*>(&engines);
            if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
                *p = static_cast<IModelInfoManager*>(&models);
            return 0;
        });
        // Counts how often the page reports a change, so a test can tell a refused save from a
        // stored one.
        on(WM_BATCH_SET_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT {
            ++modified;
            return 1;
        });
    }
    pvtest::RecordingBox box;
    pvtest::FixedCommandLine commandLine;
    Engines engines;
    Models models;
    int modified = 0;
};

// A printer with a different kind of value in nearly every key; it reads as 1, 0, 2, 1, 3, 145 and
// 64 in block order. 14.5 mm is the largest back-feed that the range 20 to 150 does not turn into
// 255.
const std::map<std::string, std::string> kPrinter = {
    {"Setting/ARP/UpperSpaceReduction", "Reduce"},
    {"Setting/ARP/LowerSpaceReduction", "NotReduce"},
    {"Setting/ARP/LineSpaceReduction", "50%Reduce"},
    {"Setting/ARP/LineFeedReduction", "25%Reduce"},
    {"Setting/ARP/BarCodeHeightReduction", "75%Reduce"},
    {"Setting/ARP/BackFeedTopMarginReduction", "14.5mm"},
    {"Setting/ARP/CharacterHeightReduction", "0dot&Height"},
};

class PaperSavePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // The zeroes also end the language folder's text, since the copy below writes no
        // terminator.
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        const std::u16string lang = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
        m_block.pPluginDataMgr = &m_store;
        const PluginDataEntry entry{kPluginId, kPluginDataVersion, 0, kBlockSize};
        // The store must know the block's id and size before start() puts the defaults into it.
        ASSERT_EQ(m_store.Register(&entry), 0);
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED, RECT{0, 0, 800, 600}, nullptr, 0));
        // The pane is created visible because IsWindowVisible is false for a child of a hidden
        // window; the checks for hidden combos would then hold for every combo.
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 780, 560},
                                    nullptr, 0));
        held() = kPrinter;
    }
    void TearDown() override
    {
        // The controller goes first, since it was given both windows and its view lives in the
        // pane.
        m_ctrl.reset();
        m_pane.DestroyWindow();
        m_host.DestroyWindow();
    }
    // held() is the device information as read from the printer, request() the keys collected for
    // writing. Tests change the first before start() and look at the second after a build.
    std::map<std::string, std::string>& held() { return m_host.engines.info.held.values; }
    std::map<std::string, std::string>& request() { return m_host.engines.info.request.values; }

    // Loaded, read and shown as the host does; the read's result.
    int start()
    {
        // The assignment destroys an earlier controller only after the new one exists, so a test
        // that starts twice resets m_ctrl itself first.
        m_ctrl = std::make_unique<CPapreReductionViewCtrl>();
        EXPECT_EQ(m_ctrl->Initialize(&m_host, &m_pane, &m_block), 0);
        // Defaults go in before the read, so a read that fails leaves them in the store.
        EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(kPluginId), 0);
        m_view = m_ctrl->GetView();
        // ASSERT macros work only in functions returning void; 0 differs from the 1 that callers
        // expect and so fails their check.
        if (!m_view) return 0;
        const int read = m_ctrl->ReadPrinterSettings();
        EXPECT_EQ(m_ctrl->ShowPage(m_view), 1);
        return read;
    }
    // Asks the store itself and not the view's copies, so a test sees what the host would get.
    PaperReductionBlock stored()
    {
        PaperReductionBlock b{};
        m_store.GetData(kPluginId, reinterpret_cast<BYTE*>(&b), kBlockSize);
        return b;
    }
    HWND item(int id) const { return ::GetDlgItem(m_view->m_hWnd, id); }
    std::u16string chosen(int id) const
    {
        const LRESULT at = ::SendMessageW(item(id), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected.
        if (at < 0) return u"<none>";
        char16_t text[128] = {};
        ::SendMessageW(item(id), CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Picks the entry by its text, as a user does, so the view hears of the choice; CB_SETCURSEL
    // alone sends no notification and the sample would not follow.
    void choose(int id, const std::u16string& text) { ASSERT_TRUE(user::chooseItemText(item(id), text)); }
    std::map<std::string, std::string> built(int expected = 1)
    {
        // Without this, keys left from an earlier build would count as written by this one.
        request().clear();
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), expected);
        return request();
    }

    Host m_host;
    CWnd m_pane;
    CPluginDataMgr m_store;
    SharedAppInfo m_block;
    std::unique_ptr<CPapreReductionViewCtrl> m_ctrl;
    // Belongs to the controller: after m_ctrl.reset() it is not valid until start() sets it again.
    CPapreReductionView* m_view = nullptr;
};

TEST_F(PaperSavePage, ReadsThePrinterShowsItAndListsItForTheHost)
{
    // An assertion and not an expectation, because everything after it uses the view that start()
    // finds.
    ASSERT_EQ(start(), 1);
    const PaperReductionBlock b = stored();
    EXPECT_EQ(std::memcmp(b.head.signature, "PND", 4), 0);
    EXPECT_EQ(b.head.id0, kPluginId);
    // In block order, from the words of kPrinter: "50%Reduce" is 2, "14.5mm" is 145, "0dot&Height"
    // is 64.
    const INT expected[kValueCount] = {1, 0, 2, 1, 3, 145, 64};
    for (int v = 0; v < kValueCount; ++v) EXPECT_EQ(valuesOf(b)[v], expected[v]) << "value " << v;
    EXPECT_EQ(chosen(IDC_UPPER), u"Reduce");
    EXPECT_EQ(chosen(IDC_LINE_SPACE), u"50%");
    EXPECT_EQ(chosen(IDC_BACK_FEED), u"14.5mm");
    EXPECT_EQ(chosen(IDC_CHARACTER), u"0 dot and height");
    EXPECT_EQ(plat::win::windowText(item(IDC_UPPER_LABEL)), u"Extra Upper Space Reduction:");
    // The reduced sample follows the choices; the normal one keeps its creation values.
    const SampleParameters& r = m_view->m_reducedSample.m_params;
    EXPECT_EQ(r.upperReduced, 1);
    EXPECT_EQ(r.lineSpacePercent, 50);
    EXPECT_EQ(r.barcodePercent, 75);
    EXPECT_EQ(r.backFeed, 145);
    // The stored 64 is the sixth entry of its combo, and position 5 draws as 180.
    EXPECT_EQ(r.characterHeight, 180);
    EXPECT_EQ(r.backFeedMaximum, 150);
    EXPECT_EQ(m_view->m_normalSample.m_params.backFeed, 255);
    // Changes the combo and the sample but saves nothing; the list further down relies on that
    // when it expects 25%.
    choose(IDC_LINE_FEED, u"75%");
    EXPECT_EQ(r.lineFeedPercent, 75);

    INT count = 0;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCount, reinterpret_cast<INT_PTR>(&count)), 1);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCount, 0), pageresult::InvalidInput);
    // Filled with 0xFF and one entry longer than the seven bindings, so that the zeroing of the
    // spare entry shows.
    std::vector<BYTE> entries(kListEntrySize * 8, 0xFF);
    SettingsListRecord list{};
    list.entries = entries.data();
    // Room for six of seven entries is refused; a count above seven is accepted.
    list.count = 6;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListLines, reinterpret_cast<INT_PTR>(&list)),
              pageresult::InvalidInput);
    list.count = 8;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListLines, reinterpret_cast<INT_PTR>(&list)), 1);
    // Reads the zero-terminated text at an offset within one entry: the label is at 0, the value
    // at kListValueOffset.
    const auto textAt = [&](std::size_t entry, std::size_t offset) {
        return std::u16string(
            reinterpret_cast<const char16_t*>(entries.data() + entry * kListEntrySize + offset));
    };
    EXPECT_EQ(textAt(5, 0), u"Amount of top margin reduced by backfeed");
    EXPECT_EQ(textAt(5, kListValueOffset), u"14.5mm");
    EXPECT_EQ(textAt(3, kListValueOffset), u"25%") << "the list shows the stored value again";
    EXPECT_EQ(textAt(7, 0), u"") << "entries beyond the bindings are zeroed";
}

// Both kinds of printer pass through the same rounding with the range 20 to 150. "14.7mm" is no
// word of the key and reads 255 already; "15.0mm" reads 150 and becomes 255 because it is above
// 145.
TEST_F(PaperSavePage, BackFeedReadsAgainstTheRange)
{
    const struct {
        bool json;
        const char* text;   // JSON printer
        int customize;      // customize-value printer
        int block;
    } rows[] = {
        /* 0: not in the list */ {true, "14.7mm", 0, 255},
        /* 1 */ {true, "14.5mm", 0, 145},
        /* 2: 150 is above 145 */ {true, "15.0mm", 0, 255},
        /* 3: below the minimum */ {false, nullptr, 3, 20},
        /* 4 */ {false, nullptr, 148, 255},
        /* 5: up to the next step */ {false, nullptr, 42, 45},
    };
    for (const auto& r : rows) {
        const int n = int(&r - rows);
        // Set before start(), as the page learns the model's kind while it loads and reads.
        m_host.models.json = r.json;
        if (r.text) held()["Setting/ARP/BackFeedTopMarginReduction"] = r.text;
        m_host.engines.values.values = {{101, 0}, {102, 1},          {103, 0}, {104, 0},
                                        {105, 0}, {13, r.customize}, {106, 0}};
        EXPECT_EQ(start(), 1) << "row " << n;
        EXPECT_EQ(stored().BackFeedTopMarginReduction, r.block) << "row " << n;
        // The customize values hold 1 for this setting where kPrinter says "NotReduce", so a 1
        // proves that the keys were not used.
        if (!r.json) {
            EXPECT_EQ(stored().LowerSpaceReduction, 1) << "row " << n;
        }
        // Ends this row's page before the next start() puts a new one into the same pane.
        m_ctrl.reset();
    }
}

TEST_F(PaperSavePage, ChoosingABackFeedAsksFirstAndTheBatchWritesTheChoices)
{
    // Starts from no reduction, since the question comes up when a back-feed is chosen. 150 is
    // stored as 255 and has a list entry of its own.
    held()["Setting/ARP/BackFeedTopMarginReduction"] = "15.0mm";
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(chosen(IDC_BACK_FEED), u"15.0mm (no reduction)");
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1) << "nothing changed";
    EXPECT_TRUE(m_host.box.calls.empty());

    choose(IDC_BACK_FEED, u"5.0mm");
    choose(IDC_LINE_SPACE, u"75%");
    m_host.box.questionAnswer = IDNO;
    // 100 is the result for a save the user declined, distinct from the 1 for stored or unchanged.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 100);
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kQuestionYesNo);
    EXPECT_NE(m_host.box.calls[0].text.find(u"back-feeding"), std::u16string::npos);
    EXPECT_EQ(m_host.box.calls[0].text.substr(m_host.box.calls[0].text.size() - 2), u"\r\n");
    EXPECT_EQ(stored().BackFeedTopMarginReduction, 255) << "No stores nothing";
    EXPECT_EQ(m_host.modified, 0);

    // Nothing is chosen again here: after No the combos keep the user's choices, and the second
    // save stores them as 50 and 3.
    m_host.box.questionAnswer = IDYES;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_EQ(stored().BackFeedTopMarginReduction, 50);
    EXPECT_EQ(stored().LineSpaceReduction, 3);
    EXPECT_EQ(m_host.modified, 1);
    auto r = built();
    EXPECT_EQ(r["Setting/ARP/BackFeedTopMarginReduction"], "5.0mm");
    EXPECT_EQ(r["Setting/ARP/LineSpaceReduction"], "75%Reduce");
    EXPECT_EQ(r["Setting/ARP/UpperSpaceReduction"], "Reduce");
    // A build writes every readable key, the unchanged ones too, and not just the two that were
    // chosen.
    EXPECT_EQ(r.size(), 7u);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::Backup, 0), 1);
    // These two codes serve customize-value printers; a JSON printer answers that it has no such
    // function.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep34, 0), pageresult::NoFunction);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::CommandSize, 0), pageresult::NoFunction);
    // The reload puts the values into the data held and reads them back.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchRefresh, 1), 1);
    EXPECT_EQ(held()["Setting/ARP/LineSpaceReduction"], "75%Reduce");
}

// Each range runs twice: first with a printer that gives no keys, then with a readable one whose
// block is replaced by the defaults. The back-feed's default follows the model's maximum, so 20 to
// 100 writes "10.0mm"; without a range it is "15.0mm".
TEST_F(PaperSavePage, TheDefaultBlockWritesTheKeysDefaultTexts)
{
    const struct {
        const char* range;   // nullptr: the model gives none
        const char* backFeedText;
    } rows[] = {{"20,150", "15.0mm"}, {"20,100", "10.0mm"}, {nullptr, "15.0mm"}};
    for (const auto& r : rows) {
        if (r.range)
            m_host.models.keys[kBackFeedRange] = r.range;
        else
            m_host.models.keys.erase(kBackFeedRange);
        held().clear();   // nothing read: the store keeps the defaults
        EXPECT_NE(start(), 1);
        // The build still succeeds with 1; it just has no key to write, as none could be read.
        auto written = built();
        EXPECT_EQ(written.size(), 0u) << "keys that cannot be read are not written";
        m_ctrl.reset();
        held() = kPrinter;
        // A new read marks the keys as readable again; without it the next build would also be
        // empty.
        start();
        PaperReductionBlock defaults{};
        m_ctrl->GetPluginDataHeader(&defaults.head);
        ASSERT_EQ(FillPluginDataDefaults(kPluginId, &defaults), 0);
        // Goes past the view, straight into the store. The build then writes "NotReduce" where the
        // printer held "Reduce", which shows that it takes its values from the store.
        m_store.SetData(kPluginId, reinterpret_cast<BYTE*>(&defaults), kBlockSize);
        written = built();
        EXPECT_EQ(written["Setting/ARP/BackFeedTopMarginReduction"], r.backFeedText)
            << (r.range ? r.range : "none");
        for (const char* k : {"UpperSpaceReduction", "LowerSpaceReduction", "LineSpaceReduction",
                              "LineFeedReduction", "BarCodeHeightReduction", "CharacterHeightReduction"})
            EXPECT_EQ(written[std::string("Setting/ARP/") + k], "NotReduce") << k;
        m_ctrl.reset();
    }
    m_ctrl = std::make_unique<CPapreReductionViewCtrl>();
    // The controller answers only for its own block; the id of another one is refused even before
    // Initialize.
    EXPECT_EQ(m_ctrl->SetDefaltDataToPluginDataMgr(0x10005), -1);
}

// A missing JSON key does not stop the read: the later keys are still tried and stay writable, but
// the first failure is the result. Customize values behave differently and stop at the failure.
TEST_F(PaperSavePage, AKeyThatCannotBeReadIsTheResultAndIsNoLongerWritten)
{
    held().erase("Setting/ARP/UpperSpaceReduction");
    EXPECT_EQ(start(), -5003);
    EXPECT_FALSE(m_view->IsAvailable(Upper));
    for (int v = Lower; v < kValueCount; ++v)
        EXPECT_TRUE(m_view->IsAvailable(v)) << "the later keys are read: " << v;
    // The printer holds "25%Reduce", which would be 1, so the 0 is the default put in before the
    // read.
    EXPECT_EQ(stored().LineFeedReduction, 0) << "a failed read stores nothing";
    const auto r = built();
    EXPECT_EQ(r.count("Setting/ARP/UpperSpaceReduction"), 0u);
    EXPECT_EQ(r.size(), 6u);
}

// An unsupported setting loses its combo, its list entry and its key together. The entries after
// it move up, so the character height is at index 5 instead of 6.
TEST_F(PaperSavePage, AModelWithoutBackFeedHasSixBindings)
{
    m_host.models.keys.erase(kBackFeedSupport);
    ASSERT_EQ(start(), 1);
    EXPECT_FALSE(::IsWindowVisible(item(IDC_BACK_FEED)));
    INT count = 0;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCount, reinterpret_cast<INT_PTR>(&count)), 1);
    EXPECT_EQ(count, 6);
    std::vector<BYTE> entries(kListEntrySize * 6);
    SettingsListRecord list{};
    list.entries = entries.data();
    list.count = 6;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListLines, reinterpret_cast<INT_PTR>(&list)), 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(entries.data() + 5 * kListEntrySize)),
              u"Reduction ratio of character height");
    const auto r = built();
    EXPECT_EQ(r.size(), 6u);
    EXPECT_EQ(r.count("Setting/ARP/BackFeedTopMarginReduction"), 0u);
}

TEST_F(PaperSavePage, ACustomizeValuePrinterWritesItsAvailableValues)
{
    m_host.models.json = false;
    m_host.models.keys.erase(kBarcodeSupport);
    // 105 is left out on purpose: asking for it would give -5003, so the 1 from start() shows that
    // an unsupported value is not even read.
    m_host.engines.values.values = {{101, 1}, {102, 0}, {103, 32}, {104, 2}, {13, 100}, {106, 13}};
    ASSERT_EQ(start(), 1);
    EXPECT_FALSE(::IsWindowVisible(item(IDC_BARCODE)));
    EXPECT_EQ(chosen(IDC_LINE_SPACE), u"Maximum");
    // The counterpart of the JSON printer: backup and build work on keys, which this printer does
    // not have.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::Backup, 0), pageresult::NoFunction);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), pageresult::NoFunction);

    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchStep34, 0), 1);
    // All values go out in one call, not in one call for each value.
    ASSERT_EQ(m_host.engines.values.sets.size(), 1u);
    const auto& items = m_host.engines.values.sets[0];
    ASSERT_EQ(items.size(), 6u) << "the barcode height is not the model's";
    // Block order, not numeric order: 13 is the back-feed and comes before 106.
    const int numbers[] = {101, 102, 103, 104, 13, 106};
    const int values[] = {1, 0, 32, 2, 100, 13};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].number, numbers[i]) << i;
        EXPECT_EQ(items[i].value, values[i]) << i;
        EXPECT_EQ(items[i].zero, 0) << i;
    }

    INT size = 0;
    // Asking for the size builds the bytes and keeps them for the copy that follows, so this call
    // has to come first.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::CommandSize, reinterpret_cast<INT_PTR>(&size)), 1);
    const std::string expected = "101=1;102=0;103=32;104=2;13=100;106=13;";
    ASSERT_EQ(size, INT(expected.size()));
    // One byte too short, to show that the refused copy reports the need for more room and does
    // not drop the bytes.
    std::string copy(expected.size() - 1, '\0');
    CommandBytesBuffer target{copy.data(), DWORD(copy.size())};
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&target)),
              pagekit::util::NeedsSize);
    copy.resize(expected.size());
    // Set again because resize may have moved the string's buffer, and the size has changed too.
    target = {copy.data(), DWORD(copy.size())};
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&target)), 1)
        << "the bytes were kept";
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&target)),
              pageresult::InvalidInput)
        << "copied once";

    // 104 sits in the middle of the walk, with readable values before and after it.
    m_host.engines.values.values.erase(104);
    m_ctrl.reset();
    EXPECT_EQ(start(), -5003) << "a value that cannot be read ends the walk";
}

}   // namespace
