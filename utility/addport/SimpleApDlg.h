// The simple access-point dialog: lists the Wi-Fi networks the PC sees (optionally only the
// printers' own), and joins the chosen one, asking for its pass phrase when joining fails.
#pragma once

#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"
#include "platform/ui/ImageList.h"
#include "utility/addport/WlanRoutines.h"

#include <string>

class IRequestApp;
class IMessageBox;
class IAppInfo;
struct WlanRecord;

namespace addport {
constexpr UINT IDD_SIMPLE_AP = 197;
constexpr int IDC_AP_LIST = 1002, IDC_AP_SEARCH = 1013, IDC_AP_PRINTERS_ONLY = 1086, IDC_AP_HEADING = 1087,
              IDC_AP_STEP_FIRST = 1088, IDC_AP_STEP_LAST = 1099, IDC_AP_INSTRUCTION = 1100,
              IDC_AP_INTRO = 1105;
// The connection checks after a connect request.
constexpr int kConnectChecks = 11;
// The rows' signal pictures (bitmaps 6111 to 6114, weakest first), 32 x 32, magenta transparent.
constexpr UINT IDB_SIGNAL_FIRST = 6111;
constexpr int kSignalPictures = 4, kSignalPictureSize = 32;
constexpr DWORD kConnectCheckMs = 500;
void RegisterSimpleApDialog();
// The instruction text from the intro and the twelve step texts, in one of the two layouts.
std::u16string InstructionText(const std::u16string& intro, const std::u16string (&steps)[12], bool fw12);
}   // namespace addport

class CSimpleAp : public CDialog {
public:
    explicit CSimpleAp(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnSearch();
    void OnConnect();

    IRequestApp* m_pBroker = nullptr;
    IMessageBox* m_pMessageBox = nullptr;
    IAppInfo* m_pAppInfo = nullptr;
    WlanRecord* m_pWlan = nullptr;
    std::u16string m_caption;
    CLangResMgr m_lang;
    std::vector<wlanroutines::Row> m_rows;
    CListCtrl m_list;
    CImageList m_images;

protected:
    virtual bool AskPassPhrase(std::u16string& text);

private:
    bool Scan();
    std::u16string Message(int id) const;
    int Show(unsigned kind, const std::u16string& text);
    std::u16string m_lastPassPhrase;
};
