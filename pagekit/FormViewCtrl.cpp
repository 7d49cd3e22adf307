#include "pagekit/FormViewCtrl.h"

#include "utility/include/HostMessages.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPageView, CFormView)

void CPageView::OnActivatePage()
{
    if (m_pController && m_pController->GetHostWnd())
        m_pController->GetHostWnd()->SendMessage(WM_BATCH_ENABLE, 1, 0);
}

IMessageBox* CPageView::GetMessageBox()
{
    if (!m_pMessageBox && m_pController && m_pController->GetHostWnd())
        m_pController->GetHostWnd()->SendMessage(WM_REQUEST_INTERFACE, reqif::MessageBox,
                                                 reinterpret_cast<LPARAM>(&m_pMessageBox));
    return m_pMessageBox;
}

namespace {
CFormViewCtrl* g_moduleController = nullptr;
}

namespace pagekit {
void setModuleController(CFormViewCtrl* ctrl) { g_moduleController = ctrl; }
CFormViewCtrl* moduleController() { return g_moduleController; }
}   // namespace pagekit

CFormViewCtrl::CFormViewCtrl(DWORD id0) : m_id0(id0) {}

CFormViewCtrl::~CFormViewCtrl()
{
    Finalize();
    ReleaseEngine();
    if (m_hEngineLib) FreeLibrary(m_hEngineLib);
}

int CFormViewCtrl::InitializeEngine(SharedAppInfo* block)
{
    if (!m_engineLib.file || m_engineHandle) return 0;
    // Without the host's port object there is nothing to drive; the page still stores settings.
    if (!block || !block->pPortLibrary) return 0;
    if (!m_hEngineLib) {
        std::string folder = plat::toUtf8(std::u16string(block->szProgramFolder));
        if (folder.empty()) folder = plat::programFolder();
        m_hEngineLib = plat::loadModuleFromFolder(folder, m_engineLib.file);
        if (!m_hEngineLib) return pagectl::EngineFailed;
        m_pCreateEngine = plat::symbol<void* (*)(void*)>(m_hEngineLib, m_engineLib.createName);
        m_pReleaseEngine = plat::symbol<void (*)(void*)>(m_hEngineLib, m_engineLib.releaseName);
    }
    if (!m_pCreateEngine || !m_pReleaseEngine) return pagectl::EngineFailed;
    // The port wrapper's first face is its read/write face, which is what the engine takes.
    void* handle = m_pCreateEngine(static_cast<void*>(block->pPortLibrary));
    if (!handle) return pagectl::EngineFailed;
    m_engineHandle = reinterpret_cast<INT_PTR>(handle);
    HandEngineToViews();
    return 0;
}

void CFormViewCtrl::ReleaseEngine()
{
    if (!m_engineHandle) return;
    void* handle = reinterpret_cast<void*>(m_engineHandle);
    if (m_pReleaseEngine) m_pReleaseEngine(&handle);
    m_engineHandle = 0;
    HandEngineToViews();
}

void CFormViewCtrl::HandEngineToViews()
{
    for (CPageView* v : m_views)
        if (v) v->SetEngineHandle(m_engineHandle);
}

int CFormViewCtrl::SetDefaltDataToPluginDataMgr(DWORD) { return 1; }

int CFormViewCtrl::GetDependPluginData(PluginInfo*, int* count)
{
    if (count) *count = 0;
    return 1;
}

int CFormViewCtrl::CallFunction(int code, INT_PTR)
{
    return code == pagefn::ListCheck ? pageresult::Done : pagectl::NoFunction;
}

int CFormViewCtrl::CheckMenuState()
{
    int answer = 0;
    for (CPageView* v : m_views)
        if (v) answer = v->CheckMenuState();
    return answer;
}

void CFormViewCtrl::GetPluginDataHeader(PluginDataBlock* head) const
{
    MakePluginDataHeader(head, m_id0, m_id1, m_dataSize);
}

void CFormViewCtrl::MakePluginDataHeader(PluginDataBlock* head, DWORD id0, DWORD id1, DWORD word) const
{
    if (!head) return;
    std::memset(head, 0, sizeof *head);
    std::memcpy(head->signature, kPluginDataSignature, sizeof head->signature);
    head->id0 = id0;
    head->id1 = id1;
    head->size = word;
}

IPluginDataMgr* CFormViewCtrl::GetPluginDataMgr() const
{
    return m_pSharedInfo ? m_pSharedInfo->pPluginDataMgr : nullptr;
}

int CFormViewCtrl::Initialize(CWnd* host, CWnd* parent, SharedAppInfo* block)
{
    m_pSharedInfo = block;
    if (m_bInitialized == 1) return pagectl::AlreadyInitialized;
    // Views cannot exist without the pane they live in.
    if (!parent || !parent->m_hWnd) return pagectl::NoController;
    m_pParentWnd = parent;
    m_pHostWnd = host;
    if (host && host->m_hWnd)
        host->SendMessage(WM_REQUEST_INTERFACE, reqif::CommandLine,
                          reinterpret_cast<LPARAM>(&m_pCommandLine));
    if (int r = OnInitializePlugin(); r != 0) return r;
    if (int r = InitializeEngine(block); r != 0) return r;
    SetInitialized();
    CreateViews();
    CreateViewWindows();
    m_nActiveView = 0;
    m_bInitialized = 1;
    if (block) {
        // A missing language file leaves the common texts empty; the page still works.
        if (m_commonTexts.Open(std::u16string(block->szLangFolder), block->nLangId, kEnglishLangId) != -1)
            m_commonTexts.LoadSection(u"PLUGIN_COMMON");
    }
    return 0;
}

void CFormViewCtrl::CreateViewWindows()
{
    if (!m_pParentWnd) return;
    const DWORD style = m_pParentWnd->GetStyle() | 0x40000400u;
    RECT rc{};
    m_pParentWnd->GetClientRect(&rc);
    for (CPageView* v : m_views) {
        if (!v) continue;
        v->SetController(this);
        v->SetEngineHandle(m_engineHandle);
        v->Create(nullptr, nullptr, style, rc, m_pParentWnd, v->GetDialogId(), nullptr);
        v->ShowWindow(SW_HIDE);
        v->OnInitialUpdate();
        m_bViewsCreated = 1;
    }
}

int CFormViewCtrl::ShowPage(CPageView* view)
{
    if (!view) return 0;
    if (!m_bViewsCreated) view->OnInitialUpdate();
    CWnd* parent = view->GetParent();
    if (!parent) return 0;
    RECT rc{};
    parent->GetClientRect(&rc);
    view->MoveWindow(&rc, TRUE);
    view->EnableWindow(TRUE);
    view->ShowWindow(SW_SHOW);
    SetActiveWindow(view->m_hWnd);
    view->SetFocus();
    OnPageShown();
    m_bViewsCreated = 1;
    return 1;
}

int CFormViewCtrl::FocusPage(CPageView* view)
{
    if (!view || !m_bViewsCreated || !view->GetParent()) return 0;
    view->SetFocus();
    return 1;
}

int CFormViewCtrl::LeavePage(CPageView* view)
{
    if (!view) return 0;
    return m_leaveForm == LeaveForm::SaveQuestion ? LeaveWithSaveQuestion(view)
                                                  : LeaveWithRefusalQuestion(view);
}

int CFormViewCtrl::LeaveWithSaveQuestion(CPageView* view)
{
    bool changed = false;
    for (CPageView* v : m_views)
        if (v && v->HasChanges() == 1) {
            changed = true;
            break;
        }
    if (changed) {
        const int mode = m_pCommandLine ? m_pCommandLine->GetMode() : 0;
        const bool fileMode = mode == 4 || mode == 6 || mode == 7;
        std::u16string text;
        if (LookupLangText(m_commonTexts.m_mapMsg,
                           fileMode ? pagectl::kSaveQuestionFileText : pagectl::kSaveQuestionText,
                           &text) != 0)
            text = pagectl::kSaveQuestionDefault;
        IMessageBox* box = view->GetMessageBox();
        // Without a box to ask, nothing is written and the page stays.
        if (!box) return pagectl::LeaveRefused;
        if (box->Show(view->m_hWnd, msgbox::kQuestionYesNo, text, nullptr) == IDYES) {
            const int written = fileMode ? view->StoreSettings() : view->ApplySettings();
            if (written != 1) return pagectl::LeaveRefused;
        }
    }
    view->EnableWindow(FALSE);
    view->ShowWindow(SW_HIDE);
    return 0;
}

int CFormViewCtrl::LeaveWithRefusalQuestion(CPageView* view)
{
    bool allow = true;
    for (CPageView* v : m_views)
        if (v && !v->CanLeavePage()) {
            allow = false;
            break;
        }
    if (!allow) {
        std::u16string text;
        m_commonTexts.GetMultiLineMessage(100, text);
        CPageView* active = ActiveView();
        IMessageBox* box = active ? active->GetMessageBox() : nullptr;
        // Without a box to ask, the unfinished input is kept.
        if (!box || box->Show(active->m_hWnd, msgbox::kQuestionYesNo, text, nullptr) != IDYES)
            return pagectl::LeaveRefused;
        view->EnableWindow(FALSE);
        view->ShowWindow(SW_HIDE);
        return 0;
    }
    for (CPageView* v : m_views)
        if (v && v->HasChanges()) {
            view->StoreSettings();
            break;
        }
    view->EnableWindow(FALSE);
    view->ShowWindow(SW_HIDE);
    return 0;
}

int CFormViewCtrl::Finalize()
{
    // A handle made by the engine entry alone goes too.
    if (!m_bInitialized) {
        ReleaseEngine();
        return pagectl::NotInitialized;
    }
    while (!m_views.empty()) {
        CPageView* v = m_views.front();
        m_views.erase(m_views.begin());
        if (!v || v->KeepWindowOnFinalize()) continue;
        // A view deletes itself with its window; one whose window never came is deleted here.
        if (v->m_hWnd)
            v->DestroyWindow();
        else
            delete v;
    }
    ReleaseEngine();
    return 0;
}

int CFormViewCtrl::ReadPrinterSettings()
{
    int answer = 1;
    for (CPageView* v : m_views)
        if (v) answer = v->ReadPrinterSettings();
    return answer;
}

void CFormViewCtrl::GetPluginInfo(PluginInfo* info) const
{
    info->id0 = m_id0;
    info->id1 = m_id1;
    info->size = m_dataSize;
}

CPageView* CFormViewCtrl::ActiveView() const
{
    if (m_nActiveView < 0 || static_cast<size_t>(m_nActiveView) >= m_views.size()) return nullptr;
    return m_views[static_cast<size_t>(m_nActiveView)];
}
