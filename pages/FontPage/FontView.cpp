/*
 * Shows two combo boxes whose choices live in one FontBlock, and moves that block between the
 * host's store, the controls and the printer. The host's function codes reach the controller,
 * which hands them to the view's CallFunction; ModelIsJson then decides between the JSON calls and
 * the customize value calls. The item table ties each combo to its key, customize number and block
 * field, so one loop serves both settings. Reading from or writing to the printer needs
 * AcquireManagers to have succeeded first. The saved copy of the block is the baseline against
 * which changes are found.
 */
#include "pages/FontPage/FontView.h"

#include "pages/common/ControlStyles.h"

#include "pagekit/CommLock.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Sync.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

using namespace fontpage;

namespace fontpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    using namespace netpages::style;
    plat::ui::DialogTemplate t;
    t.id = IDD_FONT;
    t.cx = 300;
    t.cy = 120;
    t.style = WS_CHILD | DS_SETFONT;
    t.items = {
        DialogItem{IDC_NOTE, ControlKind::Static,
                   u"When using the printer driver, note that changing the following settings may cause the "
                   u"printer to not print correctly.",
                   12, 10, 276, 20},
        DialogItem{IDC_CODEPAGE_LABEL, ControlKind::Static, u"Code-page:", 12, 40, 110, 8},
        DialogItem{IDC_CODEPAGE, ControlKind::ComboBox, u"", 126, 38, 150, 120, kCombo},
        DialogItem{IDC_CHARSET_LABEL, ControlKind::Static, u"International character set:", 12, 60, 110, 8},
        DialogItem{IDC_CHARSET, ControlKind::ComboBox, u"", 126, 58, 150, 120, kCombo},
        DialogItem{IDC_TEST_PRINT, ControlKind::PushButton, u"Test Print", 206, 88, 70, 16, WS_TABSTOP},
    };
    return t;
}

}   // namespace fontpage

namespace {

// Success is 1 for the value calls and for this view's own results, but GetManager, PortOpen and
// FillPluginDataDefaults report success as 0, so the two kinds of check must not be mixed.
constexpr int kOk = 1;
constexpr int kPortOpenTries = 10;
constexpr int kCustomizeCommandType = 5;
constexpr DWORD kCommandBufferStart = 64;

// Printer states of WM_STATUS_READY the test print goes on with, and those it names.
constexpr int kStateReady = 0;
constexpr int kStateReady18 = 18;
constexpr int kStateOffline = 16;
constexpr int kStateBusy17 = 17;

int readInt(const FontBlock& block, INT FontBlock::*word) { return block.*word; }

}   // namespace

CFontView::CFontView() : CCommonFormView(Template(), kSection)
{
    // The order here is also the order of the list entries, the customize records and the batch
    // commands. The key pointers lead to members of this same view.
    m_items = {
        {IDC_CODEPAGE_LABEL, IDC_CODEPAGE, &m_codetableKey, 8, &FontBlock::codeTable},
        {IDC_CHARSET_LABEL, IDC_CHARSET, &m_characterKey, 9, &FontBlock::characterSet},
    };
    onCommand(IDC_TEST_PRINT, [this] { TestPrint(); });
}

CFontView::~CFontView() { ReleaseManagers(); }

CExComboBox& CFontView::ComboOf(const Item& item)
{
    // Any id other than the code page combo's falls to the character set combo, so a third item
    // would need its own case here.
    return item.combo == IDC_CODEPAGE ? m_cmbCodePage : m_cmbCharSet;
}

void CFontView::OnInitialUpdate()
{
    // A second call must not subclass the combos and fill them again.
    if (m_bReady) return;
    m_bReady = true;
    CCommonFormView::OnInitialUpdate();
    for (const Item& item : m_items) ComboOf(item).SubclassDlgItem(static_cast<UINT>(item.combo), this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    AcquireManagers();
}

bool CFontView::ModelIsJson()
{
    // The answer is kept only once a model info manager has given one. Until then the result is
    // false, which selects the customize path, and the next call asks again.
    if (!m_bModelAsked) {
        IModelInfoManager* model = m_pModelInfo;
        if (!model) {
            if (HWND host = HostWindow())
                ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::ModelInfoAlias,
                               reinterpret_cast<LPARAM>(&model));
        }
        if (model) {
            m_bJsonModel = model->IsSupported(modelkey::DeviceInfoSupport);
            m_bModelAsked = true;
        }
    }
    return m_bJsonModel;
}

// Fetches only what is still missing, so it can be called before each use. A model gets either the
// device information manager or the customize value manager, and the printer test manager in both
// cases. After a failure halfway, the managers already fetched stay held until ReleaseManagers.
int CFontView::AcquireManagers()
{
    if (!m_pEngines) {
        if (HWND host = HostWindow())
            ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager,
                           reinterpret_cast<LPARAM>(&m_pEngines));
    }
    if (!m_pEngines) return kEngineNone;
    void* face = nullptr;
    if (ModelIsJson()) {
        if (!m_pDeviceInfo) {
            if (m_pEngines->GetManager(enginetype::DeviceInfo, &face) != 0 || !face) return kEngineNone;
            m_pDeviceInfo = static_cast<IDeviceInfoManager*>(face);
        }
    } else if (!m_pCustomizeValue) {
        if (m_pEngines->GetManager(enginetype::CustomizeValue, &face) != 0 || !face) return kEngineNone;
        m_pCustomizeValue = static_cast<ICustomizeValueManager*>(face);
    }
    if (!m_pPrinterTest) {
        // face still holds the previous manager. Without the reset, a call that reported success
        // but wrote no pointer would have that manager cast to the wrong type.
        face = nullptr;
        if (m_pEngines->GetManager(enginetype::PrinterTest, &face) != 0 || !face) return kEngineNone;
        m_pPrinterTest = static_cast<IPrinterTestManager*>(face);
    }
    return kOk;
}

// Releases just the managers that were obtained and clears their pointers, so a second call
// releases nothing. The engine manager pointer stays, and a later AcquireManagers can start from
// it.
void CFontView::ReleaseManagers()
{
    if (!m_pEngines) return;
    if (m_pDeviceInfo) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
    if (m_pCustomizeValue) m_pEngines->ReleaseManager(enginetype::CustomizeValue);
    if (m_pPrinterTest) m_pEngines->ReleaseManager(enginetype::PrinterTest);
    m_pDeviceInfo = nullptr;
    m_pCustomizeValue = nullptr;
    m_pPrinterTest = nullptr;
}

void CFontView::LoadBlock(FontBlock& block)
{
    // Whatever GetPluginData leaves unwritten then reads as 0 and not as a value from an earlier
    // load.
    std::memset(&block, 0, sizeof block);
    GetPluginData(reinterpret_cast<BYTE*>(&block), sizeof block);
}

// The block is loaded first because the read methods replace just the two setting words; the head
// and reserved words must go back to the store as they were. A read with any failure is not
// stored, and since OnActivatePage reloads the block, the combos then show the stored values and
// not the substitutes.
int CFontView::ReadPrinterSettings()
{
    if (int r = AcquireManagers(); r != kOk) return r;
    LoadBlock(m_block);
    const int result = ModelIsJson() ? ReadJsonValues() : ReadCustomizeValues();
    if (result == kOk) SetPluginData(reinterpret_cast<BYTE*>(&m_block), sizeof m_block);
    OnActivatePage();
    return result;
}

int CFontView::ReadJsonValues()
{
    // Every item gets a value (its default when unreadable); the first failure is the result.
    int result = kOk;
    for (const Item& item : m_items) {
        IDeviceJsonParser* parser = nullptr;
        // Stands as the result when there is no manager or no parser, so the item takes its
        // default and the failure is reported.
        int r = kEngineBadArgument;
        std::string path, text;
        item.key->GetKeyPath(path);
        if (m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == kOk && parser)
            r = pagekit::ParserGetText(parser, path, text);
        if (r != kOk) item.key->GetDefaultText(text);
        // The default goes through the same conversion as a text that was read. An unknown text
        // that was read successfully becomes 0 without counting as a failure.
        m_block.*item.word = item.key->FromText(text);
        if (r != kOk && result == kOk) result = r;
    }
    return result;
}

int CFontView::ReadCustomizeValues()
{
    int result = kOk;
    for (const Item& item : m_items) {
        int value = 0;
        const int r = m_pCustomizeValue ? m_pCustomizeValue->Get(item.customizeNumber, &value) : kEngineNone;
        // Keeps the 16 bits that WriteCustomizeValues can send: 0x10010 becomes 0x0010, which is
        // 16. A failed read gives 0, so no older value stays behind.
        m_block.*item.word = r == kOk ? (value & 0xFFFF) : 0;
        if (r != kOk && result == kOk) result = r;
    }
    return result;
}

// Goes on after a failure, so one refused setting does not keep the other from being written; the
// first failure is returned. The backup and the batch request pass parser kind 1, and
// FinishBatchSave passes 0, the kind ReadJsonValues reads from.
int CFontView::WriteJsonValues(int parserKind)
{
    if (!m_pDeviceInfo) return kEngineBadArgument;
    int result = kOk;
    for (const Item& item : m_items) {
        std::string path, text;
        item.key->GetKeyPath(path);
        item.key->ToText(readInt(m_block, item.word), text);
        const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, parserKind, path, text);
        if (r != kOk && result == kOk) result = r;
    }
    return result;
}

int CFontView::WriteCustomizeValues()
{
    if (!m_pCustomizeValue) return kEngineNone;
    std::vector<BYTE> records;
    for (const Item& item : m_items) {
        const int value = readInt(m_block, item.word);
        // A record is four bytes: the item number, a zero, then the value with its low byte first.
        // Code table 254 under item 8 becomes 08 00 FE 00.
        records.insert(records.end(),
                       {static_cast<BYTE>(item.customizeNumber), 0, static_cast<BYTE>(value & 0xFF),
                        static_cast<BYTE>((value >> 8) & 0xFF)});
    }
    // The second argument counts records, not bytes: 2 for the eight bytes built here.
    return m_pCustomizeValue->Set(records.data(), static_cast<int>(m_items.size()));
}

// Joins the command bytes of all items in m_batchCommands, where CopyBatchCommands later finds
// them. The first item that fails ends the work with its result.
int CFontView::BuildBatchCommands()
{
    if (!m_pCustomizeValue) return kEngineNone;
    m_batchCommands.clear();
    for (const Item& item : m_items) {
        std::vector<BYTE> bytes(kCommandBufferStart);
        DWORD length = static_cast<DWORD>(bytes.size());
        const int value = readInt(m_block, item.word);
        int r = m_pCustomizeValue->GetCommand(kCustomizeCommandType, item.customizeNumber, value,
                                              bytes.data(), &length);
        // length goes in as the room available and comes back as the size needed. A command of 100
        // bytes fails in the first 64, the buffer grows to 100 and the call is repeated once.
        if (r == kEngineNeedSize && length > bytes.size()) {
            bytes.resize(length);
            r = m_pCustomizeValue->GetCommand(kCustomizeCommandType, item.customizeNumber, value,
                                              bytes.data(), &length);
        }
        if (r != kOk) return r;
        m_batchCommands.insert(m_batchCommands.end(), bytes.begin(),
                               bytes.begin() + std::min<size_t>(length, bytes.size()));
    }
    return kOk;
}

// Hands out what the last BuildBatchCommands left, so the host has to ask for the size before it
// asks for the bytes.
int CFontView::CopyBatchCommands(void* buffer, DWORD size)
{
    const CommandCopyRequest target{buffer, size};
    return pagekit::CopyCommandBytes(&target, m_batchCommands);
}

int CFontView::GetItemCount(int* count) const
{
    if (!count) return kEngineBadArgument;
    *count = static_cast<int>(m_items.size());
    return kOk;
}

int CFontView::GetItemTexts(ItemTextsRequest* request)
{
    // The caller's array may be longer than the item list but not shorter. The entries beyond the
    // items come back zeroed.
    if (!request || !request->entries || request->count < m_items.size()) return kEngineBadArgument;
    auto* entries = static_cast<BYTE*>(request->entries);
    std::memset(entries, 0, request->count * kListEntrySize);
    // Writes no terminator. The cleared buffer ends any text shorter than kListTextChars, and
    // longer texts are cut there.
    auto put = [](BYTE* at, const std::u16string& text) {
        const size_t n = std::min(text.size(), kListTextChars);
        std::memcpy(at, text.data(), n * sizeof(char16_t));
    };
    for (size_t i = 0; i < m_items.size(); ++i) {
        BYTE* entry = entries + i * kListEntrySize;
        put(entry, plat::win::windowText(::GetDlgItem(m_hWnd, m_items[i].label)));
        CExComboBox& combo = ComboOf(m_items[i]);
        std::u16string value;
        const int at = combo.m_hWnd ? combo.GetCurSel() : CB_ERR;
        if (at >= 0) {
            // The extra unit is for the terminator GetLBText writes. An error length of -1 is
            // raised to 0, and the later resize trims the string to the text itself.
            value.resize(static_cast<size_t>(std::max(combo.GetLBTextLen(at), 0)) + 1);
            combo.GetLBText(at, value.data());
            value.resize(std::char_traits<char16_t>::length(value.c_str()));
        }
        put(entry + kListValueOffset, value);
    }
    return kOk;
}

int CFontView::WriteBackupJson()
{
    // Takes the stored settings, so choices on the screen that were not stored yet are not in the
    // backup.
    LoadBlock(m_block);
    return WriteJsonValues(1);
}

// Puts the stored block on the screen in place of any unstored choices. Both copies are equal
// afterwards, which is the state HasChanges measures from.
void CFontView::OnActivatePage()
{
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 1, 0);
    LoadBlock(m_block);
    m_saved = m_block;
    ShowSelections();
}

void CFontView::ShowSelections()
{
    for (const Item& item : m_items) {
        CExComboBox& combo = ComboOf(item);
        if (combo.m_hWnd) combo.SelectByItemData(static_cast<DWORD>(readInt(m_block, item.word)));
    }
}

void CFontView::CollectSelections()
{
    for (const Item& item : m_items) {
        CExComboBox& combo = ComboOf(item);
        // A combo that isn't there or has no entries leaves its word in the block as it was.
        if (!combo.m_hWnd || combo.GetCount() <= 0) continue;
        int at = combo.GetCurSel();
        // No selection counts as the first entry, whose item data then goes into the block.
        if (at < 0) at = 0;
        m_block.*item.word = static_cast<INT>(combo.GetItemData(at));
    }
}

// Not a pure query: m_block takes the current choices before it is compared with the saved copy.
int CFontView::HasChanges()
{
    CollectSelections();
    return std::memcmp(&m_block, &m_saved, sizeof m_block) != 0 ? 1 : 0;
}

int CFontView::StoreSettings()
{
    CollectSelections();
    SetPluginData(reinterpret_cast<BYTE*>(&m_block), sizeof m_block);
    // The stored state becomes the new baseline, so the next HasChanges reports 0 unless a choice
    // is altered.
    m_saved = m_block;
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_SET_MODIFIED, 0, 0);
    return kOk;
}

int CFontView::BuildBatchRequest()
{
    // The request is built from the store, so choices on the screen are included only if
    // CheckAndStore has run before.
    LoadBlock(m_block);
    return WriteJsonValues(1);
}

int CFontView::CheckAndStore() { return HasChanges() ? StoreSettings() : kOk; }

// On JSON models the values are written with parser kind 0 and then read back, leaving in m_block
// what the device data now holds. The customize path only reads. The result is kOk whatever these
// calls return.
int CFontView::FinishBatchSave(INT_PTR)
{
    if (ModelIsJson()) {
        WriteJsonValues(0);
        ReadJsonValues();
    } else {
        ReadCustomizeValues();
    }
    return kOk;
}

// data is a pointer whose type depends on the code: an int for the two size questions, a record
// for the list texts and the command copy. A code that belongs to the other kind of model answers
// NoFunction.
int CFontView::CallFunction(int code, INT_PTR data)
{
    const bool json = ModelIsJson();
    switch (code) {
    case pagefn::ListCheck: return kOk;
    case pagefn::ListCount: return GetItemCount(reinterpret_cast<int*>(data));
    case pagefn::ListLines: return GetItemTexts(reinterpret_cast<ItemTextsRequest*>(data));
    case pagefn::Backup: return json ? WriteBackupJson() : pageresult::NoFunction;
    case pagefn::CommandSize: {
        if (json) return pageresult::NoFunction;
        if (!data) return kEngineBadArgument;
        const int r = BuildBatchCommands();
        if (r == kOk) *reinterpret_cast<int*>(data) = static_cast<int>(m_batchCommands.size());
        return r;
    }
    case pagefn::CommandCopy: {
        if (json) return pageresult::NoFunction;
        auto* copy = reinterpret_cast<CommandCopyRequest*>(data);
        return copy ? CopyBatchCommands(copy->buffer, copy->capacity) : kEngineBadArgument;
    }
    case pagefn::BatchBuild: return json ? BuildBatchRequest() : pageresult::NoFunction;
    case pagefn::BatchStep34: return json ? pageresult::NoFunction : WriteCustomizeValues();
    case pagefn::TakesPartInBatch: return kOk;
    case pagefn::BatchRefresh: return FinishBatchSave(data);
    case pagefn::Activate: OnActivatePage(); return pageresult::NoFunction;
    case pagefn::SaveIfChanged: return CheckAndStore();
    default: return pageresult::NoFunction;
    }
}

// The port is closed first because the mode is given when it is opened. The tries follow each
// other without a pause.
bool CFontView::ReopenPortFor(DWORD mode)
{
    PortClose();
    for (int i = 0; i < kPortOpenTries; ++i)
        if (PortOpen(mode) == 0) return true;
    return false;
}

void CFontView::TestPrint()
{
    // These values stay if there is no host window or it doesn't answer; the test print then stops
    // with the kMsgStateOther warning.
    int state = -1;
    bool usable = false;
    if (HWND host = HostWindow())
        ::SendMessageW(host, WM_STATUS_READY, reinterpret_cast<WPARAM>(&state),
                       reinterpret_cast<LPARAM>(&usable));
    auto warn = [this](int id) {
        std::u16string text;
        LookupLangText(m_pageTexts.m_mapMsg, id, &text);
        ShowBox(m_hWnd, msgbox::kWarning, text);
    };
    // Both conditions must hold. A printer in state 0 that is not usable is refused too, with
    // kMsgStateOther.
    if (!usable || (state != kStateReady && state != kStateReady18)) {
        warn(state == kStateOffline ? kMsgPrintFailed : state == kStateBusy17 ? kMsgState17 : kMsgStateOther);
        return;
    }
    // The port and the printer are the host's: its status poll waits while the tables print.
    SharedAppInfo* block = SharedInfo();
    // Without a printer test manager this value remains and leads to the failure warning.
    int r = kEngineNone;
    {
        // The scope ends before the warning below, so the lock is not held while a message box
        // waits for the user. The port goes back to mode 0 inside it.
        pagekit::CommLockScope hold(block ? block->pCommLock : nullptr);
        ReopenPortFor(1);
        if (m_pPrinterTest) r = m_pPrinterTest->PrintCharacterTest(1, 1);
        ReopenPortFor(0);
    }
    if (r != kOk) warn(kMsgPrintFailed);
}

// ---- the controller ----

CFontViewCtrl::CFontViewCtrl() : CLaterPageCtrl(kPage) { m_dataSize = kFontBlockSize; }

void CFontViewCtrl::CreateViews() { AddView(new CFontView); }

// Gives null if no view has been created, or if the view found is of another class, so callers
// have to check.
CFontView* CFontViewCtrl::View() const
{
    if (auto* v = dynamic_cast<CFontView*>(ActiveView())) return v;
    // The batch codes reach a page that was never shown too.
    return m_views.empty() ? nullptr : dynamic_cast<CFontView*>(m_views.front());
}

void CFontViewCtrl::OnPageShown()
{
    if (CFontView* v = dynamic_cast<CFontView*>(ActiveView())) v->OnActivatePage();
}

int CFontViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    if (id0 != kFontBlockId) return -1;
    FontBlock block{};
    GetPluginDataHeader(&block.head);
    // A failure here returns before the store is touched.
    if (int r = FillPluginDataDefaults(kFontBlockId, &block); r != 0) return r;
    IPluginDataMgr* store = GetPluginDataMgr();
    return store ? store->SetData(kFontBlockId, reinterpret_cast<BYTE*>(&block), sizeof block) : -1;
}

int CFontViewCtrl::CallFunction(int code, INT_PTR data)
{
    CFontView* v = View();
    // Without a view, the two yes-or-no codes still get the 1 that the view itself would answer.
    if (!v) return code == pagefn::ListCheck || code == pagefn::TakesPartInBatch ? 1 : pageresult::NoFunction;
    return v->CallFunction(code, data);
}
