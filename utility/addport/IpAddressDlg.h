// The two network dialogs of the Add Port pages: the password prompt (also the simple access
// point's pass-phrase prompt) and the IP-address dialog, which reads a printer at one address and
// applies a change of its network identity on a worker thread.
#pragma once

#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"
#include "utility/addport/IpChange.h"

#include <functional>
#include <string>

class IRequestApp;
class IMessageBox;

namespace addport {

constexpr UINT IDD_IP_ADDRESS = 198;
constexpr UINT IDD_INPUT_PASSWORD = 203;
// The IP-address dialog's controls.
constexpr int IDC_IP_ADDRESS = 1074, IDC_SUBNET_MASK = 1075, IDC_GATEWAY = 1076, IDC_LOCATION = 1077,
              IDC_ADMIN_NAME = 1078, IDC_USE_DHCP = 1079, IDC_APPLY_PROGRESS = 1080, IDC_LABEL_IP = 1081,
              IDC_LABEL_MASK = 1082, IDC_LABEL_GATEWAY = 1083, IDC_LABEL_LOCATION = 1084,
              IDC_LABEL_ADMIN = 1085, IDC_SERIAL_NUMBER = 1102, IDC_LABEL_SERIAL = 1103;
// The prompt's controls.
constexpr int IDC_PASSWORD_EDIT = 11030, IDC_AP_LABEL = 11031, IDC_AP_PROMPT = 11032, IDC_PW_LABEL = 11033,
              IDC_PW_PROMPT = 11034, IDC_PW_NOTE = 11035, IDC_AP_NOTE = 11036;
// Posted by the worker with its result; sent by it to ask for a password (wParam: the mode,
// lParam: the std::u16string to prefill and fill; answer 1 for OK).
constexpr UINT WM_IPCHANGE_DONE = WM_USER + 3289;
constexpr UINT WM_IPCHANGE_ASK_PASSWORD = WM_USER + 3290;

// Registers the two dialog templates with the program.
void RegisterAddPortDialogs();

}   // namespace addport

class CInputPasswordDlg : public CDialog {
public:
    enum Mode { kSimpleAp = 0, kRefused = 1, kRefusedSecondMode = 2 };
    explicit CInputPasswordDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    IRequestApp* m_pBroker = nullptr;
    std::u16string m_text;
    int m_mode = kRefused;
    CLangResMgr m_lang;
};

class CIpAddressDlg : public CDialog {
public:
    explicit CIpAddressDlg(CWnd* parent = nullptr);
    ~CIpAddressDlg() override;

    BOOL OnInitDialog() override;
    void OnUseDhcp();
    void OnApply();
    void OnApplyDone(int result);

    IRequestApp* m_pBroker = nullptr;
    IMessageBox* m_pMessageBox = nullptr;
    std::u16string m_caption;
    std::string m_address;   // dotted text

    // What the dialog read and applies.
    IpChangeRequest m_request{};
    int m_lastResult = 0;
    CLangResMgr m_lang;

protected:
    // The prompt, run on the dialog's thread; tests replace it.
    virtual bool AskPassword(int mode, std::u16string& text);
    // The printer found by broadcast through its MAC when its address does not answer: its MAC
    // text into the request and the read by MAC (tests outside a network namespace replace it).
    virtual bool ReadByMacFallback(IpChangeRequest& request);

private:
    void RunWorker(IpChangeRequest request);
    std::u16string Message(int id) const;
    int Show(unsigned kind, const std::u16string& text);
    void EnableInputs(bool on);

    HANDLE m_worker = nullptr;
};
