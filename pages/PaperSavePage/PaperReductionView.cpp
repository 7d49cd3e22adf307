#include "pages/PaperSavePage/PaperReductionView.h"

#include "pages/PaperSavePage/PaperSaveKeys.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace papersave;

namespace {

namespace ARP = JSONKey::Setting::ARP;

// The key class of each value, in block order.
const JSONKey::ISetting& keyOf(int value)
{
    static const ARP::UpperSpaceReduction upper;
    static const ARP::LowerSpaceReduction lower;
    static const ARP::LineSpaceReduction lineSpace;
    static const ARP::LineFeedReduction lineFeed;
    static const ARP::BarCodeHeightReduction barcode;
    static const ARP::BackFeedTopMarginReduction backFeed;
    static const ARP::CharacterHeightReduction character;
    static const JSONKey::ISetting* const keys[kValueCount] = {&upper,   &lower,    &lineSpace, &lineFeed,
                                                               &barcode, &backFeed, &character};
    return *keys[value];
}

constexpr int kNoManager = -5002;
constexpr int kNotCarriedOut = -9999;
constexpr int kCommandBufferSize = 64;

}   // namespace

CPapreReductionView::CPapreReductionView() : CCommonFormView(Template(), kSection)
{
    m_available.fill(true);
    m_bindings = {{IDC_UPPER_LABEL, IDC_UPPER, Upper},
                  {IDC_LOWER_LABEL, IDC_LOWER, Lower},
                  {IDC_LINE_SPACE_LABEL, IDC_LINE_SPACE, LineSpace},
                  {IDC_LINE_FEED_LABEL, IDC_LINE_FEED, LineFeed},
                  {IDC_BARCODE_LABEL, IDC_BARCODE, Barcode},
                  {IDC_BACK_FEED_LABEL, IDC_BACK_FEED, BackFeed},
                  {IDC_CHARACTER_LABEL, IDC_CHARACTER, CharacterHeight}};
    for (int combo :
         {IDC_UPPER, IDC_LOWER, IDC_LINE_SPACE, IDC_LINE_FEED, IDC_BARCODE, IDC_BACK_FEED, IDC_CHARACTER})
        onCommand(static_cast<UINT>(combo), CBN_SELCHANGE, [this, combo] {
            SetSampleParameter(combo);
            m_reducedSample.Invalidate(TRUE);
        });
}

CPapreReductionView::~CPapreReductionView() { ReleaseManagers(); }

// ---- host interfaces ----

int CPapreReductionView::AcquireManagers()
{
    if (!m_pEngines) {
        HWND host = HostWindow();
        if (host)
            ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::EngineManager,
                           reinterpret_cast<LPARAM>(&m_pEngines));
        if (!m_pEngines) return kNoManager;
    }
    if (!m_pDeviceInfo) {
        void* face = nullptr;
        if (m_pEngines->GetManager(enginetype::DeviceInfo, &face) != 0 || !face) return kNoManager;
        m_pDeviceInfo = static_cast<IDeviceInfoManager*>(face);
    }
    if (!m_pCustomizeValue) {
        void* face = nullptr;
        if (m_pEngines->GetManager(enginetype::CustomizeValue, &face) != 0 || !face) return kNoManager;
        m_pCustomizeValue = static_cast<ICustomizeValueManager*>(face);
    }
    return 1;
}

void CPapreReductionView::ReleaseManagers()
{
    if (!m_pEngines) return;
    if (m_pDeviceInfo) m_pEngines->ReleaseManager(enginetype::DeviceInfo);
    if (m_pCustomizeValue) m_pEngines->ReleaseManager(enginetype::CustomizeValue);
    m_pDeviceInfo = nullptr;
    m_pCustomizeValue = nullptr;
}

bool CPapreReductionView::ModelHas(const char* path, std::string* text) const
{
    char value[256] = {};
    if (!m_pModelInfo || !m_pModelInfo->GetByPathA(path, value, sizeof value, nullptr, 0)) return false;
    if (text) *text = value;
    return true;
}

bool CPapreReductionView::IsJsonPrinter() const
{
    return m_pModelInfo && m_pModelInfo->IsSupported(kJsonDeviceInfo);
}

// ---- start ----

void CPapreReductionView::OnInitialUpdate()
{
    if (m_bStarted) return;
    m_bStarted = true;
    CCommonFormView::OnInitialUpdate();
    AcquireManagers();
    m_normalSample.SubclassDlgItem(IDC_NORMAL_SAMPLE, this);
    m_reducedSample.SubclassDlgItem(IDC_REDUCED_SAMPLE, this);
    if (!ModelHas(kBarcodeSupport)) {
        for (int id : {IDC_BARCODE_LABEL, IDC_BARCODE}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        m_available[Barcode] = false;
    }
    ApplyModelCapabilities();
    for (const Binding& b : m_bindings) ::SendMessageW(::GetDlgItem(m_hWnd, b.combo), CB_RESETCONTENT, 0, 0);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    m_normalSample.m_params.backFeedMaximum = m_range.maximum;
    m_reducedSample.m_params.backFeedMaximum = m_range.maximum;
}

void CPapreReductionView::ApplyModelCapabilities()
{
    const auto show = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids) ::ShowWindow(::GetDlgItem(m_hWnd, id), on ? SW_SHOW : SW_HIDE);
    };
    if (ModelHas(kBackFeedSupport)) {
        m_available[BackFeed] = true;
        show({IDC_BACK_FEED_LABEL, IDC_BACK_FEED}, true);
        std::string range;
        if (ModelHas(kBackFeedRange, &range)) ParseBackFeedRange(range, m_range);
    } else {
        m_available[BackFeed] = false;
        std::erase_if(m_bindings, [](const Binding& b) { return b.value == BackFeed; });
        show({IDC_BACK_FEED_LABEL, IDC_BACK_FEED}, false);
    }
    const bool character = ModelHas(kCharacterSupport);
    m_available[CharacterHeight] = character;
    show({IDC_CHARACTER_LABEL, IDC_CHARACTER}, character);
}

// ---- reading ----

int CPapreReductionView::ReadPrinterSettings()
{
    const int managers = AcquireManagers();
    GetPluginData(reinterpret_cast<BYTE*>(&m_current), kBlockSize);
    if (managers != 1) return managers;
    const int r = IsJsonPrinter() ? ReadJsonValues() : ReadCustomizeValues();
    if (r == 1) SetPluginData(reinterpret_cast<BYTE*>(&m_current), kBlockSize);
    return r;
}

int CPapreReductionView::ReadJsonValues()
{
    IDeviceJsonParser* parser = nullptr;
    if (!m_pDeviceInfo) return kNoManager;
    const int got = m_pDeviceInfo->GetJOSNParser(0, &parser);
    if (got != 1 || !parser) return got != 1 ? got : kNoManager;
    INT* values = valuesOf(m_current);
    // Every value is read; a value that cannot be read keeps what the block held and is no longer
    // written. The first failure is the result.
    int result = 1;
    for (int v = 0; v < kValueCount; ++v) {
        if (v >= Barcode && !m_available[static_cast<std::size_t>(v)]) continue;
        std::string key, text;
        keyOf(v).GetKeyPath(key);
        const int r = pagekit::ParserGetText(parser, key, text);
        if (r != 1) {
            m_available[static_cast<std::size_t>(v)] = false;
            if (result == 1) result = r;
            continue;
        }
        if (v == Upper || v == Lower)
            values[v] = text == "Reduce" ? 1 : 0;
        else
            values[v] = keyOf(v).FromText(text);
        if (v == BackFeed) values[v] = RoundBackFeed(values[v], m_range);
    }
    return result;
}

int CPapreReductionView::ReadCustomizeValues()
{
    if (!m_pCustomizeValue) return kNoManager;
    INT* values = valuesOf(m_current);
    for (int v = 0; v < kValueCount; ++v) {
        if (!m_available[static_cast<std::size_t>(v)]) continue;
        int value = 0;
        const int r = m_pCustomizeValue->Get(kCustomizeNumbers[v], &value);
        if (r != 1) return r;
        values[v] = v == BackFeed ? RoundBackFeed(value, m_range) : value;
    }
    return 1;
}

// ---- showing ----

void CPapreReductionView::TakeBlockFromStore()
{
    GetPluginData(reinterpret_cast<BYTE*>(&m_current), kBlockSize);
}

void CPapreReductionView::OnActivatePage()
{
    CCommonFormView::OnActivatePage();
    TakeBlockFromStore();
    m_saved = m_current;
    for (const Binding& b : m_bindings)
        for (int id : {b.label, b.combo}) ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
    for (int id : {IDC_NORMAL_LABEL, IDC_REDUCED_LABEL}) ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
    SelectValues();
    SetAllSampleParameters();
    m_reducedSample.Invalidate(TRUE);
}

void CPapreReductionView::SelectValues()
{
    const INT* values = valuesOf(m_current);
    for (const Binding& b : m_bindings) {
        HWND combo = ::GetDlgItem(m_hWnd, b.combo);
        const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
        LRESULT chosen = CB_ERR;
        for (LRESULT i = 0; i < count && chosen == CB_ERR; ++i)
            if (::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == values[b.value])
                chosen = i;
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    }
}

int CPapreReductionView::SelectedData(int combo, int* data) const
{
    HWND box = ::GetDlgItem(m_hWnd, combo);
    const LRESULT at = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (at < 0) return -1;
    if (data) *data = static_cast<int>(::SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    return static_cast<int>(at);
}

void CPapreReductionView::SetSampleParameter(int combo)
{
    SampleParameters& p = m_reducedSample.m_params;
    int data = 0;
    const int at = SelectedData(combo, &data);
    switch (combo) {
    case IDC_UPPER: p.upperReduced = at == 1 ? 1 : 0; break;
    case IDC_LOWER: p.lowerReduced = at == 1 ? 1 : 0; break;
    case IDC_LINE_SPACE: p.lineSpacePercent = RatePercentAt(at); break;
    case IDC_LINE_FEED: p.lineFeedPercent = RatePercentAt(at); break;
    case IDC_BARCODE: p.barcodePercent = RatePercentAt(at); break;
    case IDC_BACK_FEED:
        // Without a choice the sample keeps its margin.
        if (m_available[BackFeed] && at >= 0) p.backFeed = std::min(data, kNoBackFeed);
        break;
    case IDC_CHARACTER:
        if (m_available[CharacterHeight]) p.characterHeight = CharacterHeightAt(at);
        break;
    default: break;
    }
}

void CPapreReductionView::SetAllSampleParameters()
{
    for (int combo :
         {IDC_UPPER, IDC_LOWER, IDC_LINE_SPACE, IDC_LINE_FEED, IDC_BARCODE, IDC_BACK_FEED, IDC_CHARACTER})
        SetSampleParameter(combo);
}

// ---- changes and storing ----

void CPapreReductionView::CollectValues()
{
    INT* values = valuesOf(m_current);
    for (const Binding& b : m_bindings) {
        if (!::IsWindowVisible(::GetDlgItem(m_hWnd, b.combo))) continue;
        int data = 0;
        if (SelectedData(b.combo, &data) >= 0) values[b.value] = data;
    }
}

int CPapreReductionView::HasChanges()
{
    CollectValues();
    return std::memcmp(&m_current, &m_saved, kBlockSize) != 0 ? 1 : 0;
}

bool CPapreReductionView::ConfirmBackFeed()
{
    std::u16string text;
    for (int id = kConfirmFirstText;; ++id) {
        auto it = m_pageTexts.m_mapCap.find(id);
        if (it == m_pageTexts.m_mapCap.end()) break;
        text += m_pageTexts.GetCaption(id) + u"\r\n";
    }
    return ShowBox(m_hWnd, msgbox::kQuestionYesNo, text) != IDNO;
}

int CPapreReductionView::StoreSettings()
{
    int chosen = kNoBackFeed;
    if (m_available[BackFeed] && SelectedData(IDC_BACK_FEED, &chosen) >= 0 && chosen != kNoBackFeed &&
        m_saved.BackFeedTopMarginReduction == kNoBackFeed && !ConfirmBackFeed())
        return pageresult::AdminPasswordRefused;
    CollectValues();
    SetPluginData(reinterpret_cast<BYTE*>(&m_current), kBlockSize);
    m_saved = m_current;
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_SET_MODIFIED, 0, 0);
    return 1;
}

// ---- writing ----

int CPapreReductionView::WriteJsonValues(int kind)
{
    const INT* values = valuesOf(m_current);
    for (int v = 0; v < kValueCount; ++v) {
        if (!m_available[static_cast<std::size_t>(v)]) continue;
        int value = values[v];
        // No reduction beyond the range is the range's maximum; a model without a range gives the
        // key's own maximum.
        if (v == BackFeed && value == kNoBackFeed)
            value = m_range.maximum > 0 ? m_range.maximum : ARP::BackFeedTopMarginReduction::kMaximum;
        std::string key, text;
        keyOf(v).GetKeyPath(key);
        keyOf(v).ToText(value, text);
        pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, key, text);
    }
    return 1;
}

int CPapreReductionView::WriteCustomizeValues()
{
    if (!m_pCustomizeValue) return kNoManager;
    // Only the values the printer has: a customize value it lacks would be refused or misread.
    std::vector<CustomizeItem> items;
    const INT* values = valuesOf(m_current);
    for (int v = 0; v < kValueCount; ++v)
        if (m_available[static_cast<std::size_t>(v)])
            items.push_back(
                {static_cast<BYTE>(kCustomizeNumbers[v]), 0, static_cast<WORD>(values[v] & 0xFFFF)});
    return m_pCustomizeValue->Set(items.data(), static_cast<int>(items.size()));
}

int CPapreReductionView::BuildBatchCommands()
{
    m_commands.clear();
    if (!m_pCustomizeValue) return kNoManager;
    const INT* values = valuesOf(m_current);
    for (int v = 0; v < kValueCount; ++v) {
        if (!m_available[static_cast<std::size_t>(v)]) continue;
        BYTE bytes[kCommandBufferSize] = {};
        DWORD length = sizeof bytes;
        const int r = m_pCustomizeValue->GetCommand(5, kCustomizeNumbers[v], values[v], bytes, &length);
        if (r != 1) return r;
        m_commands.insert(m_commands.end(), bytes, bytes + std::min<DWORD>(length, sizeof bytes));
    }
    return m_commands.empty() ? kNotCarriedOut : 1;
}

// ---- batch save ----

int CPapreReductionView::BuildBatchRequest()
{
    if (!IsJsonPrinter()) return pageresult::NoFunction;
    TakeBlockFromStore();
    return WriteJsonValues(1);
}

int CPapreReductionView::CheckAndStore() { return HasChanges() ? StoreSettings() : 1; }

int CPapreReductionView::FinishBatchSave(INT_PTR)
{
    if (IsJsonPrinter()) {
        WriteJsonValues(0);
        ReadJsonValues();
    } else {
        ReadCustomizeValues();
    }
    return 1;
}

// ---- function codes ----

int CPapreReductionView::ListCount(INT_PTR data) const
{
    if (!data) return pageresult::InvalidInput;
    *reinterpret_cast<INT*>(data) = BindingCount();
    return 1;
}

int CPapreReductionView::ListLines(INT_PTR data)
{
    auto* record = reinterpret_cast<SettingsListRecord*>(data);
    if (!record || !record->entries || record->count < static_cast<DWORD>(BindingCount())) return pageresult::InvalidInput;
    auto* entries = static_cast<BYTE*>(record->entries);
    std::memset(entries, 0, kListEntrySize * static_cast<std::size_t>(record->count));
    OnActivatePage();
    const auto put = [](BYTE* at, std::u16string text) {
        text.resize(std::min(text.size(), kListTextChars));
        std::memcpy(at, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    };
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        BYTE* entry = entries + i * kListEntrySize;
        put(entry, plat::win::windowText(::GetDlgItem(m_hWnd, m_bindings[i].label)));
        std::u16string chosen;
        HWND combo = ::GetDlgItem(m_hWnd, m_bindings[i].combo);
        const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (at >= 0) {
            const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
            if (length > 0) {
                chosen.resize(static_cast<std::size_t>(length) + 1);
                ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at),
                               reinterpret_cast<LPARAM>(chosen.data()));
                chosen.resize(static_cast<std::size_t>(length));
            }
        }
        put(entry + kListValueOffset, chosen);
    }
    return 1;
}

int CPapreReductionView::CopyCommands(INT_PTR data)
{
    return pagekit::CopyCommandBytes(reinterpret_cast<const CommandBytesBuffer*>(data), m_commands);
}

int CPapreReductionView::CallFunction(int code, INT_PTR data)
{
    const bool json = IsJsonPrinter();
    switch (code) {
    case pagefn::ListCount: return ListCount(data);
    case pagefn::ListLines: return ListLines(data);
    case pagefn::ListCheck: return 1;
    case pagefn::Backup:
    case pagefn::BatchBuild: return BuildBatchRequest();
    case pagefn::CommandSize: {
        if (json) return pageresult::NoFunction;
        if (!data) return pageresult::InvalidInput;
        const int r = BuildBatchCommands();
        if (r == 1) *reinterpret_cast<INT*>(data) = static_cast<INT>(m_commands.size());
        return r;
    }
    case pagefn::CommandCopy: return json ? pageresult::NoFunction : CopyCommands(data);
    case pagefn::BatchStep34: return json ? pageresult::NoFunction : WriteCustomizeValues();
    case pagefn::TakesPartInBatch: return 1;
    case pagefn::BatchRefresh: return FinishBatchSave(data);
    case pagefn::Activate: OnActivatePage(); return 1;
    case pagefn::SaveIfChanged: return CheckAndStore();
    default: return pageresult::NoFunction;
    }
}

// ---- controller ----

CPapreReductionViewCtrl::CPapreReductionViewCtrl() : CLaterPageCtrl(kPage) { m_dataSize = kBlockSize; }

void CPapreReductionViewCtrl::OnPageShown()
{
    if (CPapreReductionView* v = GetView()) v->OnActivatePage();
}

int CPapreReductionViewCtrl::CallFunction(int code, INT_PTR data)
{
    CPapreReductionView* v = GetView();
    if (!v) return code == pagefn::ListCheck ? 1 : pageresult::NoFunction;
    return v->CallFunction(code, data);
}

int CPapreReductionViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    if (id0 != PluginId()) return -1;
    PaperReductionBlock block{};
    GetPluginDataHeader(&block.head);
    if (const int r = FillPluginDataDefaults(id0, &block)) return r;
    IPluginDataMgr* store = GetPluginDataMgr();
    return store ? store->SetData(id0, reinterpret_cast<BYTE*>(&block), kBlockSize) : -1;
}
