#include "pages/common/NetworkPageView.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/ICommandLineInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

namespace netpages {

int CNetworkPageView::BackupSettings(INT_PTR)
{
    AcquireEngineManagers();
    return BuildRequest(1);
}

int CNetworkPageView::RunMode() const { return m_pCommandLine ? m_pCommandLine->GetMode() : runmode::Normal; }

bool CNetworkPageView::ModelHas(const char* key) const
{
    char value[32] = {};
    return m_pModelInfo && m_pModelInfo->GetByPathA(key, value, sizeof value, nullptr, 0);
}

bool CNetworkPageView::ReadHeld(const std::string& key, std::string& text) const
{
    return pagekit::GetDeviceJsonText(m_pDeviceInfo, key, text) == pagekit::util::Ok;
}

IDeviceJsonParser* CNetworkPageView::SettingsParser(int kind) const
{
    IDeviceJsonParser* parser = nullptr;
    if (!m_pDeviceInfo || m_pDeviceInfo->GetJOSNParser(kind, &parser) != pagekit::util::Ok) return nullptr;
    return parser;
}

int CNetworkPageView::CheckKeyReadable(const char* key) const
{
    if (RunMode() == runmode::Reserved4) return pageresult::Done;
    std::string text;
    return ReadHeld(key, text) ? pageresult::Done : pageresult::NotListed;
}

void CNetworkPageView::EnableItems(std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(enabled);
}

void CNetworkPageView::ShowItems(std::initializer_list<int> ids, bool shown)
{
    for (int id : ids)
        if (CWnd* c = GetDlgItem(id)) c->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

bool CNetworkPageView::IsChecked(int id) const { return m_hWnd && IsDlgButtonChecked(id) == BST_CHECKED; }

void CNetworkPageView::SetChecked(int id, bool checked)
{
    if (m_hWnd) CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CNetworkPageView::BindUpDown(int spinId, CExEdit& edit, int minimum, int maximum)
{
    edit.SetRange(minimum, maximum);
    if (CWnd* spin = GetDlgItem(spinId)) {
        ::SendMessageW(spin->m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.m_hWnd), 0);
        ::SendMessageW(spin->m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
    }
}

void CNetworkPageView::SetUpDownPosition(int spinId, int position)
{
    if (CWnd* spin = GetDlgItem(spinId)) ::SendMessageW(spin->m_hWnd, UDM_SETPOS32, 0, position);
}

int CNetworkPageView::UpDownPosition(int spinId, int otherwise) const
{
    CWnd* spin = GetDlgItem(spinId);
    return spin ? static_cast<int>(::SendMessageW(spin->m_hWnd, UDM_GETPOS32, 0, 0)) : otherwise;
}

}   // namespace netpages
