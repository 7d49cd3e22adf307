// The top pane of the main frame: which printer, through which port, and the printer's state as
// a text. The port library reports the status bytes through a callback on its own thread; they are
// evaluated on the pane's thread, answer the pages' state questions, show one error box at a
// time, and make the pane read every page's settings again when the printer comes back.
#pragma once

#include "utility/frame/BandBackground.h"
#include "utility/frame/MenuDLLProc.h"

#include "pagekit/LangResMgr.h"

#include "platform/ui/Frame.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QVC;
class CPrinterSettingViewCtrl;
class CQVCEx;
class ICommandLineInfo;
class IModelInfoManager;
struct SharedAppInfo;

constexpr UINT IDD_STATUS_PANE = 135;
constexpr UINT IDC_STATUS_LOGO = 1017;
constexpr UINT IDC_STATUS_PRINTER = 1021;
constexpr UINT IDC_STATUS_PORT = 1022;
constexpr UINT IDC_STATUS_LABEL = 1025;
constexpr UINT IDC_STATUS_INDICATOR = 1033;
constexpr UINT IDC_STATUS_LINE2 = 1039;
constexpr UINT IDC_STATUS_TEXT = 1040;

namespace statuspane {

struct Decoded {
    int state;
    int textId;
    bool clearsUnavailable;
};
// The state of an automatic-status report whose first byte is not 0.
Decoded DecodeStatus(BYTE b0, BYTE b1, BYTE b2);
// The detailed cause in a DLE DC4 7 4 reply ("7#" and at least five bytes), else false.
bool DecodeDetail(const BYTE* reply, size_t length, int* state, int* textId);

struct PrinterError {
    int state;
    const char16_t* code;   // empty: none
    int textId;
    int group;   // the correction texts' control in "DLG_ERR_CORR_MSG"
};
const PrinterError* FindPrinterError(int state);
// The indicator bitmap of a code (WM_STATUS_SET_INDICATOR), with the variant flag.
UINT IndicatorBitmap(unsigned code, bool secondSet);

constexpr COLORREF kBottomLineColour = 0x8B2110;
constexpr int kBottomLineWidth = 3;

}   // namespace statuspane

class CUtilStatusView : public CFormView {
    DECLARE_DYNCREATE(CUtilStatusView)
public:
    CUtilStatusView();
    ~CUtilStatusView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

    virtual LRESULT OnStatusQuery(WPARAM state, LPARAM);
    virtual void OnEraseBackground(CDC* dc);
    virtual int OnStatusReload();
    virtual int OnLoadAllSettings();
    virtual void OnMonitorOn() { m_bMonitoring = true; }
    virtual void OnMonitorOff() { m_bMonitoring = false; }
    virtual int OnSetIndicator(unsigned code);
    virtual int OnStatusChanged(int reason);
    virtual int OnStatusReady(int* state, bool* usable);

    static int StatusCallback(DWORD type, void* data, void* view);
    void ResumeStatusReports();
    void StopStatusReports();
    int LoadAllSettings();

    // What the main frame calls.
    void SetItems(const MenuItemList* items) { m_pItems = items; }
    void ReadAllSettings() { LoadAllSettings(); }
    void ResumeReports() { ResumeStatusReports(); }
    void PauseReports() { StopStatusReports(); }

    // The reading of every page's settings; by default the printer-information view's request.
    void SetReadAll(std::function<int(const MenuItemList*)> readAll) { m_readAll = std::move(readAll); }
    // Whether a communication dialog runs (no reading again meanwhile).
    void SetCommDialogCheck(std::function<bool()> running) { m_commRunning = std::move(running); }

    std::u16string PrinterLine() const { return m_strPrinter; }
    std::u16string PortLine() const { return m_strPort; }
    std::u16string StateText() const;
    bool IsUnavailable() const { return m_bUnavailable; }
    int Reloads() const { return m_nReloads; }
    UINT IndicatorShown() const { return m_nIndicatorBitmap; }
    CPrinterSettingViewCtrl* PrinterInfoController() const { return m_pInfoCtrl.get(); }

    int m_nState = -1;   // what WM_STATUS_QUERY reports
    int m_nPrevState = -1;

    std::u16string PortText() const;

protected:
    std::u16string Text(int id, const char16_t* fallback = u"") const;
    void ReadExtendedStatus(int* state, int* textId);
    void ShowPrinterError(int state);
    std::u16string ModelName() const;
    void PlaceBackground();
    void RegisterPrinterInfoData();
    int RunReadAll(const MenuItemList* items);
    void WriteRealTime(const BYTE* bytes, DWORD length);
    SharedAppInfo* Block() const;

private:
    QVC* m_pPort = nullptr;
    CQVCEx* m_pPortEx = nullptr;
    const MenuItemList* m_pItems = nullptr;
    int m_nThird = 100;
    int m_nLastIndicator = -1;
    bool m_bMonitoring = true;
    bool m_bUnavailable = true;
    std::u16string m_strPrinter;
    std::u16string m_strPort;
    CLangResMgr m_texts;
    // The latest report, written by the port library's thread, and whether the printer went away
    // since the window last looked (a restart can be over before it looks); the one last
    // evaluated, the window's own.
    std::mutex m_statusLock;
    std::array<BYTE, 4> m_status{};
    bool m_bGoneSeen = false;
    std::array<BYTE, 4> m_prevStatus{};
    std::atomic<DWORD> m_second{0};
    ICommandLineInfo* m_pCommandLine = nullptr;
    IModelInfoManager* m_pModelInfo = nullptr;
    int m_nShownState = -1;
    bool m_bErrorBox = false;
    bool m_bForce = false;
    bool m_bCallbackRegistered = false;
    int m_nReloads = 0;
    UINT m_nIndicatorBitmap = 0;
    std::function<int(const MenuItemList*)> m_readAll;
    std::function<bool()> m_commRunning;
    CBandBackground m_background;
    std::unique_ptr<CPrinterSettingViewCtrl> m_pInfoCtrl;
};
