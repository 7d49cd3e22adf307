/*
 * Puts the buzzer choice and the lists of each printer event on the screen and moves them between
 * controls, record and printer. m_current is the working record: a read fills it, OnActivatePage
 * shows it, and CollectValues takes the controls back into it before a compare or a store; m_saved
 * is the copy that changes are measured against. IsJsonPrinter splits the way to the printer: JSON
 * parsers on one side, customize values or their command bytes on the other. The record has to be
 * read before the page is activated, because BuildRows decides from it whether the internal buzzer
 * exists. Function codes from the host reach the view through the controller.
 */
#include "pages/BuzzerPage/BuzzerView.h"

#include "pages/common/ControlStyles.h"

#include "pagekit/CommLock.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

using namespace buzzerpage;
using buzzer::BuzzerRow;

namespace buzzerpage {

// The three radio buttons have consecutive ids in the order of the Select values 0, 1 and 2;
// OnBuzzerSelect and ListLines convert between the two by adding or subtracting IDC_NO_BUZZER.
plat::ui::DialogTemplate Template()
{
    using netpages::style::kCombo;
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_BUZZER;
    t.cx = 380;
    t.cy = 263;
    t.style = WS_CHILD | DS_SETFONT;
    t.items = {
        DialogItem{IDC_NO_BUZZER, ControlKind::RadioButton, u"_Disable Buzzer_", 9, 10, 110, 10, WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_OPTIONAL_BUZZER, ControlKind::RadioButton, u"_Option Buzzer_", 125, 10, 110, 10},
        DialogItem{IDC_INTERNAL_BUZZER, ControlKind::RadioButton, u"_Internal Buzzer_", 241, 10, 120, 10},
        DialogItem{IDC_GROUP, ControlKind::GroupBox, u"", 7, 26, 366, 178},
    };
    struct Line {
        int label, count, pattern, y;
        const char16_t* text;
    };
    // The battery row lies over the automatic-cut row: a model has one or the other.
    const Line lines[] = {
        {IDC_ERROR_LABEL, IDC_ERROR_COUNT, IDC_ERROR_PATTERN, 40, u"_When error occur:_"},
        {IDC_PAPER_END_LABEL, IDC_PAPER_END_COUNT, IDC_PAPER_END_PATTERN, 60, u"_When the roll paper ends:_"},
        {IDC_AUTO_CUT_LABEL, IDC_AUTO_CUT_COUNT, IDC_AUTO_CUT_PATTERN, 80, u"_When automatic paper cut drive:_"},
        {IDC_BATTERY_LABEL, IDC_BATTERY_COUNT, IDC_BATTERY_PATTERN, 80, u"_When printer is battery low:_"},
        {IDC_DRAWER1_LABEL, IDC_DRAWER1_COUNT, IDC_DRAWER1_PATTERN, 100, u"_When drawer 1 drive:_"},
        {IDC_DRAWER2_LABEL, IDC_DRAWER2_COUNT, IDC_DRAWER2_PATTERN, 120, u"_When drawer 2 drive:_"},
        {IDC_WAIT_LABEL, IDC_WAIT_COUNT, IDC_WAIT_PATTERN, 140, u"_Waite Paper Removal_"},
        {IDC_POWER_ON_LABEL, IDC_POWER_ON_COUNT, IDC_POWER_ON_PATTERN, 160, u"_When printer is powered on:_"},
    };
    // Each line becomes three controls. The label sits 2 units lower than its lists to line up
    // with their text: the error row at y 40 has its label at 42.
    for (const Line& l : lines) {
        t.items.push_back(DialogItem{l.label, ControlKind::Static, l.text, 16, l.y + 2, 150, 9});
        t.items.push_back(DialogItem{l.count, ControlKind::ComboBox, u"", 170, l.y, 95, 80, kCombo});
        // The error row's pattern list is hidden until a buzzer offers it.
        t.items.push_back(DialogItem{l.pattern, ControlKind::ComboBox, u"", 272, l.y, 95, 100, kCombo,
                                     l.pattern == IDC_ERROR_PATTERN ? WS_VISIBLE : 0u});
    }
    t.items.push_back(DialogItem{IDC_TEST_LABEL, ControlKind::Static, u"_Buzzer Test:_", 16, 216, 150, 9});
    t.items.push_back(DialogItem{IDC_TEST_PATTERN, ControlKind::ComboBox, u"", 170, 214, 95, 100, kCombo});
    t.items.push_back(DialogItem{IDC_PLAY, ControlKind::PushButton, u"_Play_", 272, 213, 60, 14, WS_TABSTOP});
    return t;
}

}   // namespace buzzerpage

namespace {

// The result when the engine manager or one of the managers this model needs cannot be had.
constexpr int kNoManager = -5002;
// The room for one customize command; AppendCustomizeCommands copies no more than this per item.
constexpr int kCommandBufferSize = 64;
constexpr int kCommandKind = 5;

// The event table of the loaded module: what the model database offers, once found, stays
// offered while the module is loaded.
std::vector<BuzzerRow>& rowTable()
{
    static std::vector<BuzzerRow> table = buzzer::InitialRows();
    return table;
}

}   // namespace

CBuzzerView::CBuzzerView() : CCommonFormView(Template(), std::u16string(kPage.section))
{
    // The id is captured by value, so each button's handler keeps its own id after the loop has
    // ended.
    for (int id : {IDC_NO_BUZZER, IDC_OPTIONAL_BUZZER, IDC_INTERNAL_BUZZER})
        onCommand(static_cast<UINT>(id), BN_CLICKED, [this, id] { OnBuzzerSelect(id); });
    onCommand(IDC_PLAY, BN_CLICKED, [this] { OnPlay(); });
}

CBuzzerView::~CBuzzerView()
{
    // Without the engine manager no other manager was obtained. Otherwise just those held are
    // released, each once.
    if (!m_pEngines) return;
    if (m_pDeviceInfo) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
    if (m_pCustomizeValue) m_pEngines->ReleaseManager(enginetype::CustomizeValue);
    if (m_pTest) m_pEngines->ReleaseManager(enginetype::PrinterTest);
}

// ---- host interfaces ----

int CBuzzerView::AcquireManagers()
{
    // May be called again at any time: pointers already held are kept, so a later call asks only
    // for what is still lacking. OnInitialUpdate ignores a failure because ReadPrinterSettings
    // calls this again.
    if (!m_pEngines) {
        if (HWND host = HostWindow())
            ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager, reinterpret_cast<LPARAM>(&m_pEngines));
        if (!m_pEngines) return kNoManager;
    }
    // Fills the member pointer given by reference and casts to that member's own type. GetManager
    // reports success with 0, unlike the page's own methods, which use 1.
    const auto get = [this](int type, auto*& face) {
        if (face) return true;
        void* got = nullptr;
        if (m_pEngines->GetManager(type, &got) != 0 || !got) return false;
        face = static_cast<std::remove_reference_t<decltype(face)>>(got);
        return true;
    };
    // A model uses just one of the two settings managers, and the other pointer stays null. Code
    // further down therefore tests its manager before use.
    const bool engine = IsJsonPrinter() ? get(enginetype::DeviceInfo, m_pDeviceInfo)
                                        : get(enginetype::CustomizeValue, m_pCustomizeValue);
    if (!engine || !get(enginetype::PrinterTest, m_pTest)) return kNoManager;
    return 1;
}

// Without model information the answer is false, and the page takes the customize value way.
bool CBuzzerView::IsJsonPrinter() const { return m_pModelInfo && m_pModelInfo->IsSupported(kJsonDeviceInfo); }

// Both outputs are optional, and they are left untouched when the path is not found.
bool CBuzzerView::ModelHas(const std::string& path, std::string* value, std::string* option) const
{
    char v[32] = {}, o[32] = {};
    if (!m_pModelInfo || !m_pModelInfo->GetByPathA(path.c_str(), v, sizeof v, o, sizeof o)) return false;
    if (value) *value = v;
    if (option) *option = o;
    return true;
}

// Gives null when the manager is lacking or has no such parser. Kind 1 receives the batch request;
// kind 0 is the one read from, and also written after a successful save.
IDeviceJsonParser* CBuzzerView::Parser(int kind) const
{
    IDeviceJsonParser* parser = nullptr;
    if (!m_pDeviceInfo || m_pDeviceInfo->GetJOSNParser(kind, &parser) != 1) return nullptr;
    return parser;
}

// ---- start ----

void CBuzzerView::OnInitialUpdate()
{
    // The captions and list entries are filled once, however often the framework calls this.
    if (m_bStarted) return;
    m_bStarted = true;
    CCommonFormView::OnInitialUpdate();
    AcquireManagers();
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
}

void CBuzzerView::Show(int id, bool on) { ::ShowWindow(::GetDlgItem(m_hWnd, id), on ? SW_SHOW : SW_HIDE); }

void CBuzzerView::BuildRows()
{
    const bool internal = m_current[buzzer::InternalPresent] == 1;
    Show(IDC_INTERNAL_BUZZER, internal);
    if (ModelHas("Buzzer/InternalBuzzer/Built-in")) {
        Show(IDC_NO_BUZZER, false);
        Show(IDC_OPTIONAL_BUZZER, false);
    }
    // A reference to the module's table, so the flags set below outlast this view; m_rows gets a
    // copy at the end.
    std::vector<BuzzerRow>& table = rowTable();
    const auto offer = [this, &table](const char* group, int buzzer) {
        for (BuzzerRow& row : table) {
            std::string value, option;
            // A path the model does not have leaves the row as it is; flags are only ever set
            // here, not cleared.
            if (!ModelHas(std::string("Buzzer/") + group + "/" + row.event, &value, &option)) continue;
            row.offered[buzzer] = true;
            // The value decides the first column, the option the second and its pattern kind. With
            // value "1" and option "2" both columns are offered and patternKind becomes 2; with
            // option "0" the second column is not offered and the kind stays as it was.
            if (value.starts_with('1')) row.columns[0].offered[buzzer] = true;
            if (option.starts_with('1') || option.starts_with('2')) {
                row.columns[1].offered[buzzer] = true;
                row.patternKind[buzzer] = option[0] - '0';
            }
        }
    };
    offer("OptionalBuzzer", 1);
    if (internal) offer("InternalBuzzer", 2);
    m_rows = table;
}

// ---- the drop-down lists ----

int CBuzzerView::SelectedData(int combo, int fallbackFirst) const
{
    // Returns the data of the selected entry, not its position. With no selection the first entry
    // counts, unless fallbackFirst is 0; an empty list gives -1, the record's mark for a field
    // that is not set.
    HWND box = ::GetDlgItem(m_hWnd, combo);
    LRESULT at = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (at < 0 && fallbackFirst) at = 0;
    if (at < 0 || at >= ::SendMessageW(box, CB_GETCOUNT, 0, 0)) return -1;
    return static_cast<int>(::SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void CBuzzerView::SelectData(int combo, int data)
{
    HWND box = ::GetDlgItem(m_hWnd, combo);
    const LRESULT count = ::SendMessageW(box, CB_GETCOUNT, 0, 0);
    // Data that no entry has, such as the -1 of an unset field, selects the first entry. An empty
    // list gets no selection.
    LRESULT chosen = 0;
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<int>(::SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            chosen = i;
            break;
        }
    ::SendMessageW(box, CB_SETCURSEL, count > 0 ? static_cast<WPARAM>(chosen) : static_cast<WPARAM>(-1), 0);
}

// ---- choosing the buzzer ----

void CBuzzerView::OnBuzzerSelect(int id)
{
    // Under the internal buzzer the drawer count lists hold the pins' functions. They are saved
    // while m_radio still names the buzzer being left, since UpdateRows changes the lists.
    if (m_current[buzzer::Pin2] != -1 && m_current[buzzer::Pin5] != -1 && m_radio == 2) {
        m_current[buzzer::Pin2] = SelectedData(IDC_DRAWER1_COUNT);
        m_current[buzzer::Pin5] = SelectedData(IDC_DRAWER2_COUNT);
    }
    m_radio = id - IDC_NO_BUZZER;
    UpdateRows(m_radio);
}

void CBuzzerView::UpdateRows(int m)
{
    // A column shows only when both its row and the column itself are offered for this buzzer. An
    // m outside 0 to 2 hides all rows, and the range test comes first so that it never indexes the
    // arrays.
    for (const BuzzerRow& row : m_rows) {
        const bool shown = m >= 0 && m < buzzer::kBuzzers && row.offered[m];
        Show(row.label, shown);
        for (const buzzer::BuzzerColumn& c : row.columns) Show(c.combo, shown && c.offered[m]);
    }
    // Remembered before the two lists are emptied, as a reset also loses the selection; the end of
    // this method selects the same data again.
    const int errorPattern = SelectedData(IDC_ERROR_PATTERN);
    const int paperEndPattern = SelectedData(IDC_PAPER_END_PATTERN);
    for (int combo : {IDC_ERROR_PATTERN, IDC_PAPER_END_PATTERN}) {
        ::SendMessageW(::GetDlgItem(m_hWnd, combo), CB_RESETCONTENT, 0, 0);
        FillComboBoxesOf(m_pageTexts, m_hWnd, combo);
    }
    // For the internal buzzer a leading entry with data 0 is taken out of both lists. Refilling
    // them first, for whichever buzzer, brings that entry back when another one is chosen.
    if (m == 2) {
        for (int combo : {IDC_ERROR_PATTERN, IDC_PAPER_END_PATTERN}) {
            HWND box = ::GetDlgItem(m_hWnd, combo);
            if (::SendMessageW(box, CB_GETCOUNT, 0, 0) > 0 && ::SendMessageW(box, CB_GETITEMDATA, 0, 0) == 0)
                ::SendMessageW(box, CB_DELETESTRING, 0, 0);
        }
        if (m_current[buzzer::Pin2] != -1 && m_current[buzzer::Pin5] != -1) {
            SelectData(IDC_DRAWER1_COUNT, m_current[buzzer::Pin2]);
            SelectData(IDC_DRAWER2_COUNT, m_current[buzzer::Pin5]);
        }
    }
    // The pattern-kind-2 entry goes first in the list once: a list that has it already (from an
    // earlier choice of buzzer) keeps its one copy.
    std::u16string first;
    LookupLangText(m_pageTexts.m_mapStr, kTextPatternKind2, &first);
    // The new entry gets data 0 and goes to the front; the other entries keep their data. The
    // selection is made after the insertion, so that a record value of 0 can find it.
    for (const BuzzerRow& row : m_rows) {
        const int combo = row.columns[1].combo;
        HWND box = ::GetDlgItem(m_hWnd, combo);
        if (m >= 0 && m < buzzer::kBuzzers && row.patternKind[m] == 2 &&
            ::SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(first.c_str())) ==
                CB_ERR) {
            ::SendMessageW(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(first.c_str()));
            ::SendMessageW(box, CB_SETITEMDATA, 0, 0);
        }
        SelectData(combo, m_current[row.columns[1].field]);
    }
    // Overrides the record's patterns set in the loop with what was on the screen before the
    // refill. If that entry is gone, SelectData falls back to the first one.
    SelectData(IDC_ERROR_PATTERN, errorPattern);
    SelectData(IDC_PAPER_END_PATTERN, paperEndPattern);
    // The test controls belong to the optional buzzer alone.
    for (int id : {IDC_TEST_LABEL, IDC_TEST_PATTERN, IDC_PLAY}) Show(id, m == 1);
}

// ---- showing ----

void CBuzzerView::OnActivatePage()
{
    CCommonFormView::OnActivatePage();
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 1, 0);
    // The record as it stands on activation becomes the base for HasChanges.
    m_saved = m_current;
    BuildRows();
    for (int id : {IDC_NO_BUZZER, IDC_OPTIONAL_BUZZER, IDC_INTERNAL_BUZZER})
        ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, BST_UNCHECKED, 0);
    // When the internal buzzer was the last choice and both pins drive drawers, the page opens
    // with no buzzer selected.
    if (m_radio == 2 && m_current[buzzer::Pin2] == 0 && m_current[buzzer::Pin5] == 0) m_current[buzzer::Select] = 0;
    const int select = m_current[buzzer::Select];
    // Any Select other than 1 or 2, including an unset -1, checks the "no buzzer" button. All
    // three are unchecked first because a check set by message does not clear the others in the
    // group.
    const int id = select == 1 ? IDC_OPTIONAL_BUZZER : select == 2 ? IDC_INTERNAL_BUZZER : IDC_NO_BUZZER;
    ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, BST_CHECKED, 0);
    // Setting a check by message sends no click, so the handler is called directly.
    OnBuzzerSelect(id);
    // Has to follow OnBuzzerSelect, which refills lists and would otherwise undo these selections.
    for (const BuzzerRow& row : m_rows)
        for (const buzzer::BuzzerColumn& c : row.columns) SelectData(c.combo, m_current[c.field]);
    // The pins share the drawer count lists with the drawer rows, so for the internal buzzer they
    // are selected last and win.
    if (m_current[buzzer::Pin2] != -1 && m_current[buzzer::Pin5] != -1 && m_radio == 2) {
        SelectData(IDC_DRAWER1_COUNT, m_current[buzzer::Pin2]);
        SelectData(IDC_DRAWER2_COUNT, m_current[buzzer::Pin5]);
    }
    SelectData(IDC_TEST_PATTERN, 1);
}

// ---- changes and storing ----

void CBuzzerView::CollectValues()
{
    m_current[buzzer::Select] = m_radio;
    for (const BuzzerRow& row : m_rows)
        for (const buzzer::BuzzerColumn& c : row.columns) {
            // Columns this buzzer does not offer keep their earlier values in the record.
            if (!row.offered[m_radio] || !c.offered[m_radio]) continue;
            // A list that is not visible makes its field -1. IsWindowVisible also looks at the
            // parent windows, so the page itself has to be on the screen for the values to be
            // taken.
            m_current[c.field] = ::IsWindowVisible(::GetDlgItem(m_hWnd, c.combo)) ? SelectedData(c.combo) : -1;
        }
    // With both pins unset the record has no pin functions, and they stay unset.
    if (m_current[buzzer::Pin2] == -1 && m_current[buzzer::Pin5] == -1) return;
    if (m_radio == 2) {
        m_current[buzzer::Pin2] = SelectedData(IDC_DRAWER1_COUNT);
        m_current[buzzer::Pin5] = SelectedData(IDC_DRAWER2_COUNT);
    } else {
        // Without the internal buzzer both pins go back to driving the drawers.
        m_current[buzzer::Pin2] = 0;
        m_current[buzzer::Pin5] = 0;
    }
}

int CBuzzerView::HasChanges()
{
    // Not a mere query: the controls are copied into m_current before the comparison.
    CollectValues();
    return buzzer::Differ(m_current, m_saved) ? 1 : 0;
}

int CBuzzerView::StoreSettings()
{
    CollectValues();
    // Storing only moves the base of comparison and tells the host; the printer gets the record
    // later through the batch codes.
    m_saved = m_current;
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_SET_MODIFIED, 0, 0);
    return 1;
}

// ---- reading and writing ----

int CBuzzerView::ReadPrinterSettings()
{
    if (const int r = AcquireManagers(); r != 1) return r;
    int r = 1;
    if (IsJsonPrinter())
        r = buzzer::LoadBuzzerSettings(Parser(0), m_current);
    else
        r = LoadCustomizeValues();
    // A failed read leaves the base of comparison alone.
    if (r == 1) m_saved = m_current;
    return r;
}

int CBuzzerView::LoadCustomizeValues()
{
    if (!m_pCustomizeValue) return kNoManager;
    int value = 0;
    int r = m_pCustomizeValue->Get(buzzer::kSelectCustomizeId, &value);
    if (r == 1) m_current[buzzer::Select] = value;
    // Uses the buttons' current choice, m_radio, not the Select value just read. Until BuildRows
    // has filled m_rows, only Select is read.
    for (const BuzzerRow& row : m_rows)
        for (const buzzer::BuzzerColumn& c : row.columns) {
            if (!c.offered[m_radio]) continue;
            r = m_pCustomizeValue->Get(c.customizeId, &value);
            if (r != 1) break;
            // A customize value is 16 bits wide, as in CustomizeItem: 0x10003 becomes 3.
            m_current[c.field] = value & 0xFFFF;
        }
    return r;
}

int CBuzzerView::WriteCustomizeValues()
{
    if (!m_pCustomizeValue) return kNoManager;
    std::vector<buzzer::CustomizeItem> items;
    // The groups matter only when commands are built one by one; Set takes all items in one call,
    // in the same order.
    for (const auto& group : buzzer::CustomizeGroups(m_current, m_rows)) items.insert(items.end(), group.begin(), group.end());
    return m_pCustomizeValue->Set(items.data(), static_cast<int>(items.size()));
}

int CBuzzerView::AppendCustomizeCommands()
{
    if (!m_pCustomizeValue) return kNoManager;
    // Each call builds the page's commands anew: a second call gives the same bytes.
    m_commands.clear();
    int r = 1;
    for (const auto& group : buzzer::CustomizeGroups(m_current, m_rows))
        for (const buzzer::CustomizeItem& item : group) {
            // The length goes in as the buffer's capacity and comes back as the count of bytes to
            // copy.
            BYTE bytes[kCommandBufferSize] = {};
            DWORD length = sizeof bytes;
            r = m_pCustomizeValue->GetCommand(kCommandKind, item.number, item.value, bytes, &length);
            // The bytes of the select item are taken whatever its result; other items count only
            // on success. The length is capped at 64, so the copy stays inside the buffer.
            if (r == 1 || item.number == buzzer::kSelectCustomizeId)
                m_commands.insert(m_commands.end(), bytes, bytes + std::min<DWORD>(length, sizeof bytes));
            // Ends this group only; the next row's group is still tried, and r holds the result of
            // the last command asked for.
            if (r != 1) break;
        }
    return r;
}

int CBuzzerView::BuildBatchRequest()
{
    if (!IsJsonPrinter()) return pageresult::NoFunction;
    return buzzer::StoreBuzzerSettings(Parser(1), m_current);
}

int CBuzzerView::CheckAndStore()
{
    // HasChanges has already collected the controls; an unchanged page sends no modified message
    // to the host.
    if (HasChanges()) StoreSettings();
    return 1;
}

int CBuzzerView::FinishBatchSave(INT_PTR data)
{
    if (!IsJsonPrinter()) {
        // Reads back what the printer now holds, whatever the result of the save.
        LoadCustomizeValues();
        return 1;
    }
    // After a save that succeeded, the record goes into parser 0 first, because the load below
    // would otherwise bring back that parser's older values. After any other result the load
    // replaces the record with them.
    if (data == 1) buzzer::StoreBuzzerSettings(Parser(0), m_current);
    buzzer::LoadBuzzerSettings(Parser(0), m_current);
    return 1;
}

// ---- the test ----

void CBuzzerView::OnPlay()
{
    const int pattern = SelectedData(IDC_TEST_PATTERN);
    SharedAppInfo* shared = SharedInfo();
    // Starts as a failure, so a missing test manager leads to the same message as a failed test.
    int sounded = kNoManager;
    {
        // The port is the host's: no other request may use it while the test has it open alone.
        pagekit::CommLockScope hold(shared ? shared->pCommLock : nullptr);
        ReopenPortMode(1);   // ten tries at the most, as the reopening below
        if (m_pTest) sounded = m_pTest->SoundBuzzer(pattern, 1);
        ReopenPortMode(0);
    }
    // The message waits for the user, so it is shown after the scope above has released the port.
    if (sounded != 1)
        if (IMessageBox* box = GetMessageBox()) {
            std::u16string text;
            LookupLangText(m_pageTexts.m_mapMsg, kMsgTestFailed, &text);
            box->Show(m_hWnd, msgbox::kWarning, text, nullptr);
        }
}

// ---- function codes ----

int CBuzzerView::ListLines(INT_PTR data)
{
    auto* record = reinterpret_cast<SettingsListRecord*>(data);
    const int select = m_current[buzzer::Select];
    // Select picks the button whose caption is listed, so an unset -1 is refused along with a
    // missing or empty buffer.
    if (!record || !record->entries || record->count == 0 || select < 0 || select > 2)
        return pageresult::InvalidInput;
    auto* entries = static_cast<BYTE*>(record->entries);
    // Clears every entry the caller provided, though just the first gets text.
    std::memset(entries, 0, kListEntrySize * record->count);
    std::u16string text = plat::win::windowText(::GetDlgItem(m_hWnd, IDC_NO_BUZZER + select));
    // Cuts the text to kListTextChars; the copy below adds one character for the terminating zero,
    // so an entry needs room for kListTextChars + 1.
    text.resize(std::min(text.size(), kListTextChars));
    std::memcpy(entries + kListValueOffset, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return 1;
}

int CBuzzerView::CopyCommands(INT_PTR data)
{
    // Hands out what the last CommandSize call built, so that code has to come first; before it
    // the list is empty.
    return pagekit::CopyCommandBytes(reinterpret_cast<const CommandBytesBuffer*>(data), m_commands);
}

int CBuzzerView::CallFunction(int code, INT_PTR data)
{
    // The printer's kind decides which codes apply: a JSON model answers Backup and BatchBuild,
    // any other CommandSize, CommandCopy and BatchStep34. The wrong kind gets NoFunction.
    const bool json = IsJsonPrinter();
    switch (code) {
    case pagefn::ListCount:
        if (!data) return pageresult::InvalidInput;
        *reinterpret_cast<INT*>(data) = 1;
        return 1;
    case pagefn::ListLines: return ListLines(data);
    case pagefn::ListCheck: return 1;
    case pagefn::Backup:
    case pagefn::BatchBuild: return json ? BuildBatchRequest() : pageresult::NoFunction;
    case pagefn::CommandSize: {
        if (json) return pageresult::NoFunction;
        if (!data) return pageresult::InvalidInput;
        // Building comes before the size is known. The size is written even when a command failed,
        // and the result tells the caller so.
        const int r = AppendCustomizeCommands();
        *reinterpret_cast<INT*>(data) = static_cast<INT>(m_commands.size());
        return r;
    }
    case pagefn::CommandCopy: return json ? pageresult::NoFunction : CopyCommands(data);
    case pagefn::BatchStep34: return json ? pageresult::NoFunction : WriteCustomizeValues();
    case pagefn::TakesPartInBatch: return 1;
    case pagefn::BatchRefresh: return FinishBatchSave(data);
    // The page is activated although the answer is NoFunction.
    case pagefn::Activate: OnActivatePage(); return pageresult::NoFunction;
    case pagefn::SaveIfChanged: return CheckAndStore();
    default: return pageresult::NoFunction;
    }
}

// ---- controller ----

CBuzzerViewCtrl::CBuzzerViewCtrl() : CLaterPageCtrl(kPage) { m_dataSize = 0; }

void CBuzzerViewCtrl::OnPageShown()
{
    // GetView gives null when there is no active view of this page's type.
    if (CBuzzerView* v = GetView()) v->OnActivatePage();
}

int CBuzzerViewCtrl::CallFunction(int code, INT_PTR data)
{
    CBuzzerView* v = GetView();
    // Without a view ListCheck still answers 1, the same as the view would; other codes report
    // NoFunction.
    if (!v) return code == pagefn::ListCheck ? 1 : pageresult::NoFunction;
    return v->CallFunction(code, data);
}
