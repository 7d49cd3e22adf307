/*
 * Switches a printer's electronic journal on or off and opens the viewer for it. Each operation
 * builds its own emulator settings from the host's work folder and binds them to the current
 * printer before using them, so no settings object is kept between calls. The journal state that
 * comes back goes to the check box and to the page's data block, which is then handed to the host.
 * The controller class creates the view, supplies the block's defaults and passes the host's
 * numbered list calls on to the view.
 */
#include "pages/JournalPage/EJView.h"

#include "pagekit/LangBinding.h"
#include "pagekit/PageDefaults.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"
#include "pagekit/workstation/EmulatorSettings.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Afx.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

using namespace journalpage;

namespace journalpage {

// The control IDs here are the ones the view's constructor and DoDataExchange use, so they have to
// change together. The group box has no handler and no member, hence IDC_STATIC.
plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_JOURNAL;
    t.cx = 366;
    t.cy = 259;
    t.style = WS_CHILD | DS_SETFONT;
    t.items = {
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"", 7, 7, 352, 52},
        DialogItem{IDC_ENABLE, ControlKind::CheckBox, u"Enable Electronic Journal", 18, 22, 200, 10,
                   WS_TABSTOP},
        DialogItem{IDC_OPEN, ControlKind::PushButton, u"open", 18, 38, 60, 14, WS_TABSTOP},
    };
    return t;
}

}   // namespace journalpage

CCheckBoxItem::CCheckBoxItem()
{
    // Created once and kept for the life of the control: Windows uses the brush returned from the
    // colour message but does not delete it, so the destructor does.
    m_brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    // Windows sends this message to the parent, and here it comes back to the control. The brush
    // goes out through result, and true marks the message as handled.
    onReflect(WM_CTLCOLORSTATIC, 0, [this](WPARAM wp, LPARAM, LRESULT* result) {
        // Lets the brush show behind the caption; otherwise the text would be drawn on its own
        // background colour.
        SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(m_brush);
        return true;
    });
}

CCheckBoxItem::~CCheckBoxItem()
{
    if (m_brush) DeleteObject(m_brush);
}

CEJView::CEJView() : CCommonFormView(Template(), std::u16string(kPage.section))
{
    onCommand(IDC_ENABLE, [this] { OnJournalCheck(); });
    onCommand(IDC_OPEN, [this] { OnOpenViewer(); });
}

void CEJView::DoDataExchange(CDataExchange* dx)
{
    CCommonFormView::DoDataExchange(dx);
    DDX_Control(dx, IDC_ENABLE, m_check);
    DDX_Control(dx, IDC_OPEN, m_open);
}

void CEJView::OnInitialUpdate()
{
    CCommonFormView::OnInitialUpdate();
    RefreshControls();
    ApplyCaptions(m_pageTexts, m_hWnd);
}

std::u16string CEJView::PageText(const LangTextMap& map, int id) const
{
    std::u16string text;
    LookupLangText(map, id, &text);
    return text;
}

// Ties the settings to the printer and must succeed before their answers are used. It gives false
// when there is no shared information. A paper block that cannot be read is no failure: the paper
// kind then stays 0.
bool CEJView::Bind(CEmulatorSettings& settings)
{
    SharedAppInfo* shared = SharedInfo();
    if (!shared) return false;
    // Read as 32-bit words; word 8 starts at byte 32, so the block read must be at least 36 bytes
    // long.
    std::int32_t paper[kPaperBlockRead / 4] = {};
    int paperKind = 0;
    if (GetPluginDataOf(kPaperBlockId, reinterpret_cast<BYTE*>(paper), kPaperBlockRead) == 0)
        paperKind = paper[8];
    // The model that answered on the selected port, as the host binds the printer after its
    // information is read; the printer name of a settings-file run stands in when there is none.
    auto textOf = [](const auto& field) {
        // Stops at the first zero or at the end of the array, so a name that fills its field
        // without a closing zero is still read within bounds.
        return std::u16string(field, std::find(std::begin(field), std::end(field), 0));
    };
    std::u16string model = textOf(shared->portEntry.szDeviceName);
    if (model.empty()) model = textOf(shared->szPrinterName);
    return settings.BindPrinter(shared->pPortLibrary, model.c_str(), &shared->portEntry, paperKind,
                                shared->nResolution);
}

namespace {

// The host's common work folder, asked for when the view has not done so yet.
std::u16string workFolder(IAppInfo*& info, HWND host)
{
    // info refers to the view's own member, so the answer is kept and later calls send no message.
    // SendMessage returns after the host has handled it, so the pointer can be used on the next
    // line.
    if (!info && host)
        ::SendMessageW(host, WM_REQUEST_INTERFACE, reqif::AppInfo, reinterpret_cast<LPARAM>(&info));
    const char16_t* path = info ? info->GetPath(1) : nullptr;
    return path ? path : u"";
}

}   // namespace

// When the journal is not available both controls are disabled, while the check mark and the block
// keep their last values. The window checks allow a call before the controls exist.
void CEJView::RefreshControls()
{
    CEmulatorSettings settings(workFolder(m_pAppInfo, HostWindow()).c_str());
    const bool available = Bind(settings) && settings.IsJournalAvailable();
    if (available) {
        m_block.journal = settings.JournalEnable() ? 1 : 0;
        if (m_check.m_hWnd) m_check.SetCheck(m_block.journal ? BST_CHECKED : BST_UNCHECKED);
    }
    if (m_check.m_hWnd) m_check.EnableWindow(available);
    if (m_open.m_hWnd) m_open.EnableWindow(available);
}

// The controller fills in the header before the block is handed over, since both go out as one
// piece of kJournalBlockSize bytes.
void CEJView::StoreBlock()
{
    if (m_pController) m_pController->GetPluginDataHeader(&m_block.head);
    SetPluginData(reinterpret_cast<BYTE*>(&m_block), kJournalBlockSize);
}

// Brings the block up to date from the settings without touching the check box; RefreshControls
// does that when the page is shown.
int CEJView::ReadPrinterSettings()
{
    CEmulatorSettings settings(workFolder(m_pAppInfo, HostWindow()).c_str());
    Bind(settings);
    m_block.journal = settings.JournalEnable() ? 1 : 0;
    StoreBlock();
    return 1;
}

void CEJView::OnActivatePage()
{
    RefreshControls();
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 0, 0);
}

void CEJView::OnJournalCheck()
{
    // The box has already changed when this runs, so this is the state the user asks for and not
    // the present one.
    const bool checked = m_check.GetCheck() == BST_CHECKED;
    IMessageBox* box = GetMessageBox();
    // Without a message box nobody can confirm, so the answer counts as No and the click is
    // undone.
    const int answer = box
        ? box->Show(m_hWnd, msgbox::kQuestionYesNo, PageText(m_pageTexts.m_mapMsg, kMsgConfirm), nullptr)
        : IDNO;
    if (answer == IDYES) {
        CEmulatorSettings settings(workFolder(m_pAppInfo, HostWindow()).c_str());
        bool switched = false;
        if (Bind(settings)) {
            switched = settings.SetJournalEnable(checked);
            // What the file holds now, whether the switch went through or not.
            settings.ReadIni();
            // Shows the state that was read back, not the wish. If the user ticks the box and the
            // switch fails with the file still at off, the tick goes away and the warning follows.
            m_check.SetCheck(settings.JournalEnable() ? BST_CHECKED : BST_UNCHECKED);
        } else {
            // With no bound printer there is nothing to read back, so the last known value
            // returns. switched is still false, so the warning appears here too.
            m_check.SetCheck(m_block.journal ? BST_CHECKED : BST_UNCHECKED);
        }
        if (!switched && box)
            box->Show(m_hWnd, msgbox::kWarning, PageText(m_pageTexts.m_mapMsg, kMsgSwitchFailed), nullptr);
    } else {
        m_check.SetCheck(checked ? BST_UNCHECKED : BST_CHECKED);
    }
    // Taken from the box after every branch has settled it, so the block and the display agree.
    m_block.journal = m_check.GetCheck() == BST_CHECKED ? 1 : 0;
    StoreBlock();
}

void CEJView::OnOpenViewer()
{
    HWND owner = GetActiveWindow();
    if (!owner) owner = HostWindow();
    if (!owner) return;
    CEmulatorSettings settings(workFolder(m_pAppInfo, HostWindow()).c_str());
    if (!Bind(settings)) return;

    std::int32_t font[kFontBlockSize / 4] = {};
    // The font settings are optional: if either block cannot be read they are skipped and the
    // viewer still starts. When they are written, it is before the start.
    if (GetPluginDataOf(kFontBlockId, reinterpret_cast<BYTE*>(font), kFontBlockSize) == 0) {
        IPluginDataMgr* store = m_pController ? m_pController->GetPluginDataMgr() : nullptr;
        std::vector<BYTE> printer(kPrinterBlockSize, 0);
        if (store && store->GetData(kPrinterBlockId, printer.data(), kPrinterBlockSize) == 0) {
            std::u16string fontType;
            for (size_t i = 0; i < kFontTypeChars; ++i) {
                char16_t c = 0;
                // Copied byte by byte because a text inside a byte buffer need not be aligned for
                // 16-bit reads. The loop ends at a zero or after kFontTypeChars characters.
                std::memcpy(&c, printer.data() + kFontTypeOffset + 2 * i, 2);
                if (!c) break;
                fontType.push_back(c);
            }
            settings.WriteFontSettings(font[10], font[11], fontType.c_str());
        }
    }
    if (!settings.StartJournalViewer(owner)) {
        if (IMessageBox* box = GetMessageBox())
            box->Show(m_hWnd, msgbox::kWarning, PageText(m_pageTexts.m_mapMsg, kMsgNoViewer), nullptr);
    }
}

int CEJView::GetListCount(int* count)
{
    if (!count) return pageresult::InvalidInput;
    *count = 1;
    return pageresult::Done;
}

int CEJView::GetListTexts(ListRecord* record)
{
    if (!record || !record->entries || record->count == 0) return pageresult::InvalidInput;
    // Clears all entries first, so the text copied below is followed by zeros and further entries
    // stay empty.
    std::memset(record->entries, 0, sizeof(ListEntry) * record->count);
    // Before the dialog exists the block stands in for the check box.
    const bool on = m_check.m_hWnd ? m_check.GetCheck() == BST_CHECKED : m_block.journal != 0;
    const std::u16string text = PageText(m_pageTexts.m_mapStr, on ? 1 : 0);
    // Cuts long texts: of 300 characters the first 254 are copied.
    const size_t n = std::min<size_t>(text.size(), 254);
    std::copy_n(text.begin(), n, record->entries[0].value);
    return pageresult::Done;
}

int CEJView::CheckAvailable()
{
    CEmulatorSettings settings(workFolder(m_pAppInfo, HostWindow()).c_str());
    return Bind(settings) && settings.IsJournalAvailable() ? pageresult::Done : pageresult::NotListed;
}

// Must be the size that StoreBlock and the defaults pass on for this block.
CEJViewCtrl::CEJViewCtrl() : CLaterPageCtrl(kPage) { m_dataSize = kJournalBlockSize; }

// Null when there is no active view or it is of another type; the callers check for that.
CEJView* CEJViewCtrl::View() const { return dynamic_cast<CEJView*>(ActiveView()); }

void CEJViewCtrl::CreateViews() { AddView(new CEJView); }

void CEJViewCtrl::OnPageShown()
{
    if (CEJView* v = View()) v->OnActivatePage();
}

// Builds the block in order: zeros, header, defaults, and then the store. If the defaults cannot
// be filled, nothing is stored.
int CEJViewCtrl::SetDefaltDataToPluginDataMgr(DWORD id0)
{
    // Only this page's own defaults fit the page's block.
    if (id0 != kPage.pluginId) return -1;
    JournalBlock block;
    // Keeps bytes that neither the header nor the defaults set from holding leftover stack
    // contents.
    std::memset(&block, 0, sizeof block);
    GetPluginDataHeader(&block.head);
    if (FillPluginDataDefaults(id0, &block) != 0) return -1;
    IPluginDataMgr* store = GetPluginDataMgr();
    if (!store) return pagectl::NoController;
    return store->SetData(id0, reinterpret_cast<BYTE*>(&block), kJournalBlockSize);
}

// The code decides what data points to: an int for the count, a ListRecord for the lines, and
// nothing for the check. Without a view the check answers NotListed and other codes NoFunction.
int CEJViewCtrl::CallFunction(int code, INT_PTR data)
{
    CEJView* v = View();
    if (!v) return code == pagefn::ListCheck ? pageresult::NotListed : pageresult::NoFunction;
    switch (code) {
    case pagefn::ListCount: return v->GetListCount(reinterpret_cast<int*>(data));
    case pagefn::ListLines: return v->GetListTexts(reinterpret_cast<ListRecord*>(data));
    case pagefn::ListCheck: return v->CheckAvailable();
    default: return pageresult::NoFunction;
    }
}
