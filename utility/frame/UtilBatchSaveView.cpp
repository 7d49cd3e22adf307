#include "utility/frame/UtilBatchSaveView.h"

#include "utility/frame/BandBackground.h"
#include "utility/frame/BatchSaveView.h"
#include "utility/frame/FrameContext.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

#include "pagekit/LangBinding.h"

#include "platform/gdi/Gdi.h"

IMPLEMENT_DYNCREATE(CUtilBatchSaveView, CFormView)

namespace {

constexpr int kMsgFailed = 1;
constexpr int kMsgOther = 2;
constexpr int kMsgBadArgument = 100;
constexpr int kMsgRestartFailed = 110;
constexpr int kMsgRenewed = 120;
constexpr int kMsgConfirm1 = 200;
constexpr int kMsgConfirm2 = 201;
constexpr int kMsgNetNote = 202;
constexpr int kMsgDone = 203;
constexpr int kMsgRetry = 204;
constexpr int kMsgReconnect = 300;

}   // namespace

CUtilBatchSaveView::CUtilBatchSaveView() : CFormView(batchsave::Template())
{
    on(WM_BATCH_SET_MODIFIED, [this](WPARAM w, LPARAM l) -> LRESULT {
        m_anModified[w == 1 ? 1 : 0] |= l ? static_cast<DWORD>(l) : 1u;
        return 0;
    });
    on(WM_BATCH_CLEAR_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT {
        ClearModified();
        return 0;
    });
    on(WM_BATCH_GET_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT { return IsChanged() ? 1 : 0; });
    on(WM_BATCH_ENABLE, [this](WPARAM w, LPARAM) -> LRESULT {
        m_bEnabled = w != 0;
        if (CWnd* b = GetDlgItem(static_cast<int>(IDC_BATCH_SAVE_BUTTON))) b->EnableWindow(m_bEnabled);
        return 1;
    });
    onCommand(IDC_BATCH_SAVE_BUTTON, [this] { OnBatchSave(); });
}

CUtilBatchSaveView::~CUtilBatchSaveView() = default;

void CUtilBatchSaveView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    AcquireHostParts();
    if (m_pBlock &&
        m_texts.Open(std::u16string(m_pBlock->szLangFolder), m_pBlock->nLangId, kEnglishLangId) != -1) {
        m_texts.LoadSection(u"UTIL_BATCH_SAVE_VIEW");
        ApplyCaptions(m_texts, m_hWnd);
    }
    m_pCtrl = std::make_unique<CBatchSaveViewCtrl>();
    if (m_pCtrl->Initialize(GetTopLevelParent(), this, m_pBlock) != 0) m_pCtrl.reset();
    PlaceBackground();
    UpdateButton();
}

void CUtilBatchSaveView::AcquireHostParts()
{
    if (!m_pBlock) m_pBlock = frameContext().block;
    IRequestApp* broker = frameContext().broker;
    if (!broker || m_pCommandLine) return;
    broker->GetInterface(reqif::MessageBox, reinterpret_cast<void**>(&m_pBox));
    broker->GetInterface(reqif::AppInfo, reinterpret_cast<void**>(&m_pAppInfo));
    broker->GetInterface(reqif::CommandLine, reinterpret_cast<void**>(&m_pCommandLine));
    broker->GetInterface(reqif::ModelInfo, reinterpret_cast<void**>(&m_pModelInfo));
}

void CUtilBatchSaveView::SetItems(CWnd* frame, const MenuItemList* items)
{
    m_pFrame = frame;
    m_pItems = items;
    // The frame may hand the list in before the band's first update.
    AcquireHostParts();
    UpdateButton();
}

void CUtilBatchSaveView::UpdateButton()
{
    CWnd* button = GetDlgItem(static_cast<int>(IDC_BATCH_SAVE_BUTTON));
    // The pages of a list are asked once.
    if (!button || (m_pItems && m_pItems == m_pAsked)) return;
    m_pAsked = m_pItems;
    // The run mode as the command-line reader gives it.
    const int mode = m_pCommandLine ? m_pCommandLine->GetMode()
        : m_pBlock                  ? m_pBlock->nRunMode
                                    : runmode::Normal;
    bool shown = false;
    if (mode != runmode::Reserved4 && mode != runmode::File && mode != runmode::FileCert && m_pItems) {
        CMenuItem* first = nullptr;
        for (const auto& item : *m_pItems) {
            if (!item || !item->IsBound()) continue;
            if (!first) first = item.get();
            if (item->m_proc.m_pCallFunction && item->CallFunction(pagefn::TakesPartInBatch, 0) == 1) {
                shown = true;
                break;
            }
        }
        if (first) first->CallFunction(pagefn::Activate, 0);
    }
    button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

bool CUtilBatchSaveView::ButtonShown() const
{
    CWnd* button = GetDlgItem(static_cast<int>(IDC_BATCH_SAVE_BUTTON));
    return button && (button->GetStyle() & WS_VISIBLE) != 0;
}

int CUtilBatchSaveView::GetCloseCheck() const
{
    CBatchSaveView* view = m_pCtrl ? m_pCtrl->View() : nullptr;
    return view ? view->CertRenewFlag() : 0;
}

std::u16string CUtilBatchSaveView::Msg(int id) const
{
    std::u16string text;
    LookupLangText(m_texts.m_mapMsg, id, &text);
    return text;
}

std::u16string CUtilBatchSaveView::MultiLine(int firstId) const
{
    std::u16string text;
    m_texts.GetMultiLineMessage(firstId, text);
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0) text.resize(text.size() - 2);
    return text;
}

bool CUtilBatchSaveView::IsNetPort() const { return m_pBlock && m_pBlock->nInterfaceType == iftype::Net; }

std::u16string CUtilBatchSaveView::UtilityName() const
{
    return m_pAppInfo ? m_pAppInfo->GetUtilityName() : std::u16string();
}

int CUtilBatchSaveView::ShowMessage(unsigned kind, const std::u16string& text)
{
    HWND owner = m_pFrame ? m_pFrame->m_hWnd : m_hWnd;
    return m_pBox ? m_pBox->Show(owner, kind, text, nullptr) : 0;
}

void CUtilBatchSaveView::CloseAfterReport()
{
    ClearModified();
    if (m_pFrame && m_pFrame->m_hWnd) m_pFrame->PostMessage(WM_CLOSE);
}

void CUtilBatchSaveView::OnBatchSave()
{
    const std::u16string name = UtilityName();
    std::u16string question = Msg(kMsgConfirm1) + u"\r\n" + Msg(kMsgConfirm2);
    if (IsNetPort()) question += u"\r\n\r\n" + FormatLangText(Msg(kMsgNetNote), name);
    if (ShowMessage(msgbox::kQuestionYesNo, question) != IDYES) return;

    int r = m_pFrame ? static_cast<int>(m_pFrame->SendMessage(WM_ACTIVE_PAGE_SAVE)) : pageresult::Done;
    if (r != pageresult::Done && r != pageresult::NoFunction) {
        if (ReportResult(r) && m_pFrame)
            m_pFrame->SendMessage(WM_ACTIVE_PAGE_ACTIVATE, static_cast<WPARAM>(r));
        return;
    }
    CBatchSaveView* view = m_pCtrl ? m_pCtrl->View() : nullptr;
    r = view ? view->BatchSave(m_pItems) : pageresult::InvalidInput;
    if (r == pageresult::Done) ClearModified();
    bool stays = true;
    if (m_pModelInfo && m_pModelInfo->Exists("Support/RebootCheck")) {
        if (m_pFrame) m_pFrame->PostMessage(WM_STATUS_RELOAD);
        stays = ReportResultAfterRestart(r);
    } else {
        stays = ReportResult(r);
    }
    if (stays && m_pFrame && m_pFrame->m_hWnd)
        m_pFrame->SendMessage(WM_ACTIVE_PAGE_ACTIVATE, static_cast<WPARAM>(r));
}

bool CUtilBatchSaveView::Report(int result, bool afterRestart)
{
    const std::u16string name = UtilityName();
    const std::u16string gap = u"\r\n\r\n";
    if (GetCloseCheck() == 1) {
        ShowMessage(msgbox::kInformation2, FormatLangText(FormatLangText(Msg(kMsgRenewed), name), name));
        CloseAfterReport();
        return false;
    }
    const bool marked = (m_anModified[1] & 1u) != 0;
    switch (result) {
    case pageresult::Done: {
        std::u16string text = Msg(kMsgDone);
        if (!afterRestart && IsNetPort()) text += gap + FormatLangText(Msg(kMsgNetNote), name);
        ShowMessage(msgbox::kInformation, text);
        return true;
    }
    case 100: return true;
    case pageresult::InvalidInput: ShowMessage(msgbox::kWarning, MultiLine(kMsgBadArgument)); return true;
    case batchsave::Reconnect:
        ShowMessage(msgbox::kWarning2,
                    Msg(kMsgReconnect) + u"\r\n" + Msg(kMsgReconnect + 1) + u"\r\n" + Msg(kMsgReconnect + 2));
        CloseAfterReport();
        return false;
    case batchsave::NoPrinter:
    case batchsave::NoAnswer:
        if (marked) {
            ShowMessage(msgbox::kWarning, FormatLangText(MultiLine(kMsgRestartFailed), name));
            CloseAfterReport();
            return false;
        }
        ShowMessage(msgbox::kWarning,
                    afterRestart ? Msg(kMsgFailed) : Msg(kMsgFailed) + gap + Msg(kMsgRetry));
        return true;
    case batchsave::FormatFailed:
        if (afterRestart) {
            ShowMessage(msgbox::kWarning, FormatLangText(MultiLine(kMsgRestartFailed), name));
            CloseAfterReport();
            return false;
        }
        break;
    default: break;
    }
    ShowMessage(msgbox::kWarning, afterRestart ? Msg(kMsgOther) : Msg(kMsgOther) + gap + Msg(kMsgRetry));
    return true;
}

void CUtilBatchSaveView::OnDraw(CDC* dc) { OnEraseBkgnd(dc); }

void CUtilBatchSaveView::OnEraseBkgnd(CDC* dc)
{
    RECT rc;
    GetClientRect(&rc);
    const int top = batchsave::kTopLineY - batchsave::kTopLineWidth / 2;
    CBandBackground::Paint(*this, dc, RECT{0, top, rc.right, top + batchsave::kTopLineWidth}, batchsave::kTopLineColour);
}

void CUtilBatchSaveView::PlaceBackground()
{
    m_background.Place(*this, [this](CDC* dc) { OnEraseBkgnd(dc); });
}

void CUtilBatchSaveView::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    m_background.Resize(cx, cy);
    if (CWnd* button = GetDlgItem(static_cast<int>(IDC_BATCH_SAVE_BUTTON))) {
        RECT r;
        button->GetWindowRect(&r);
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        button->MoveWindow(cx > w + 12 ? cx - w - 12 : 0, cy > h ? (cy - h) / 2 + 1 : 0, w, h);
    }
}

void CUtilBatchSaveView::OnDestroy()
{
    // The hidden page is a child of this band: it goes before the band's children.
    m_pCtrl.reset();
    CFormView::OnDestroy();
}
