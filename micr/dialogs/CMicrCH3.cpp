/*
 * Runs a check read from the dialog's Read button and shows the resulting line. OnRead waits for a
 * check, ends the insertion, copies the codes to the service properties and then removes the
 * check, all on the dialog's thread. SetRawData works beside this: it stores the text under a lock
 * and posts a message, so the edit box is written only by the dialog's own message handler.
 */
#include "micr/dialogs/CMicrCH3.h"

#include "micr/CProcCommon.h"
#include "micr/base/ServiceBase.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kInsertionWaitMs = 500, kRemovalWaitMs = 5000;

}   // namespace

CMicrCH3::CMicrCH3() : CDialog(checkHealthDialogTemplate(), nullptr)
{
    onCommand(IDC_BUTTON_READ, [this] { OnRead(); });
    onCommand(IDC_BUTTON_CLOSE, [this] { OnClose(); });
    on(kShowDataMessage, [this](WPARAM, LPARAM) {
        OnShowData();
        return LRESULT{0};
    });
}

void CMicrCH3::Init(CProcCommon* model, base::IServiceBase* properties)
{
    if (!m_pModel) m_pModel = model;
    if (!m_pProperties) m_pProperties = properties;
    m_result = m_extended = m_readFlag = 0;
}

LONG CMicrCH3::ReturnValue(LONG& extended, LONG& readFlag) const
{
    extended = m_extended;
    readFlag = m_readFlag;
    return m_result;
}

void CMicrCH3::SetRawData(const std::string& line)
{
    std::u16string text;
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t lower = b >= 'A' && b <= 'Z' ? static_cast<char16_t>(b - 'A' + 'a') : static_cast<char16_t>(b);
        // The letter is lowered before the test, so "D" and "d" both become a dash: "T12D3" is
        // kept as "t12-3".
        text += lower == u'd' ? u'-' : lower;
    }
    if (text.empty()) text = u"   NoData.";
    {
        std::lock_guard lock(m_textLock);
        m_text = std::move(text);
    }
    // The message carries no text; its handler reads the newest line, so two quick reads may both
    // show the second. Without a window the line is only kept.
    if (HWND window = m_window.load()) ::PostMessageW(window, kShowDataMessage, 0, 0);
}

std::u16string CMicrCH3::shownText() const
{
    std::lock_guard lock(m_textLock);
    return m_text;
}

INT_PTR CMicrCH3::DoModal()
{
    const INT_PTR r = CDialog::DoModal();
    // Once the modal loop has ended, later lines must not be posted to a window that is gone.
    m_window = nullptr;
    return r;
}

void CMicrCH3::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EDIT_RAWDATA, m_rawDataBox);
}

BOOL CMicrCH3::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_window = m_hWnd;
    return TRUE;
}

void CMicrCH3::OnShowData() { m_rawDataBox.SetWindowText(shownText().c_str()); }

void CMicrCH3::warnSetup() { ::MessageBoxW(m_hWnd, u"Check the current printer setup.", u"", MB_OK); }

bool CMicrCH3::waitForCheck()
{
    for (;;) {
        // Each try lasts 500 ms; a timeout asks the user, and OK starts another try.
        m_result = m_pModel->BeginInsertion(kInsertionWaitMs, m_extended);
        if (m_result == OPOS_SUCCESS) return true;
        if (m_result == OPOS_E_TIMEOUT) {
            if (::MessageBoxW(m_hWnd, u"Please insert a check.", u"CheckHealth Interactive",
                              MB_OKCANCEL | MB_ICONWARNING) == IDOK)
                continue;
            LONG scratch = 0;
            // The release writes its extended code to a local, and the read then reports "no
            // check" as its result.
            m_pModel->EI_ReleaseInsertWaitMode(scratch);
            m_result = OPOS_E_EXTENDED;
            m_extended = CProcCommon::kMicrNoCheck;
            return false;
        }
        if (m_result == OPOS_E_ILLEGAL && m_extended == OPOS_EX_WRONG_MODE) {
            // A check is still in the path: out with it first. A removal that fails ends the read
            // with its codes, so that a check nobody takes cannot keep the dialog asking.
            m_result = m_pModel->BeginRemoval(kRemovalWaitMs, m_extended);
            if (m_result == OPOS_SUCCESS) continue;
        }
        warnSetup();
        return false;
    }
}

void CMicrCH3::OnRead()
{
    m_result = m_extended = 0;
    m_readFlag = 1;
    if (!m_pModel || !waitForCheck()) return;
    m_result = m_extended = 0;
    m_result = m_pModel->EndInsertion(m_extended);
    if (m_pProperties) {
        m_pProperties->SetNumber(PIDX_ResultCode, m_result);
        m_pProperties->SetNumber(PIDX_ResultCodeExtended, m_extended);
    }
    // A missing check is an ordinary outcome and brings no setup warning.
    if (m_result != OPOS_SUCCESS && !(m_result == OPOS_E_EXTENDED && m_extended == CProcCommon::kMicrNoCheck))
        warnSetup();
    // Removal follows a failed read too. Its extended code goes to a local, so ReturnValue still
    // reports the codes of EndInsertion.
    LONG removal = 0;
    m_pModel->BeginRemoval(kRemovalWaitMs, removal);
    m_pModel->EndRemoval(removal);
}

void CMicrCH3::OnClose() { EndDialog(IDOK); }

}   // namespace micr
