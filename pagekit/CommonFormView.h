// The base of every setting page's view: the host's interfaces, the port object, the host's and
// the page's texts, the page's block in the data store, and the reconnect logic that runs on a
// request runner's worker after a write made the printer restart.
#pragma once

#include "pagekit/EngineCommCtrl.h"
#include "pagekit/LangResMgr.h"
#include "pagekit/PageView.h"

#include "outside/PortCommLib/PortCommLib.h"

#include <string>

class ICommandLineInfo;
class IAppInfo;
class IModelInfoManager;
class IPortLibrary;
struct SharedAppInfo;

// The two empty hooks every view carries (no page of the suite fills them).
class ILocalResource {
public:
    virtual ~ILocalResource() = default;
    virtual void BeginDialog() {}
    virtual void EndDialog() {}
};

// Filled by GetApplyTiming and GetWriteTiming.
struct PageTiming {
    int nWaitMs;
    int nSteps;
    int nIntervalMs;
};

namespace pageview {
constexpr int NoController = -24;       // ReopenPort
constexpr int NoRunner = -25;           // WaitAndReconnect
constexpr int PortNotOpened = -60;      // ten opens failed ("Communication error." shown)
constexpr int NotReady = -64;           // no ready report within the limit, or no status
constexpr int NoAnswer = -66;           // no communication test succeeded
constexpr int PortNotBound = -68;       // binding or initialisation failed, or no port library
constexpr int kHostTextCommError = 5;   // message of "QV_UTILITY_APP"
inline constexpr char16_t kCommErrorText[] = u"Communication error.";
constexpr DWORD kReopenTries = 10;
constexpr DWORD kReopenPauseMs = 500;
constexpr DWORD kPollReadyEveryMs = 200;
constexpr DWORD kPollReadyLimitMs = 60000;
constexpr DWORD kRestartRoundMs = 500;
constexpr int kDefaultReconnectTries = 3;
// The printer's return after leaving its setting mode: it goes away within kGoneWaitMs (a printer
// that does not restart is taken as back then), answers again within kReturnLimitMs.
constexpr DWORD kGoneWaitMs = 2000;
constexpr DWORD kReturnLimitMs = 60000;
constexpr DWORD kReturnPollMs = 100;
}   // namespace pageview

class CCommonFormView : public CPageView, public ILocalResource {
    DECLARE_DYNAMIC(CCommonFormView)
public:
    // pageSection: the page's own section family ("PRINTER_SETTING_VIEW" for the utility's view).
    // The runner is the page's copy unless the host's own view says otherwise.
    CCommonFormView(UINT templateId, std::u16string pageSection, RunnerCopy copy = RunnerCopy::Page);
    CCommonFormView(const plat::ui::DialogTemplate& dialog, std::u16string pageSection,
                    RunnerCopy copy = RunnerCopy::Page);
    ~CCommonFormView() override = default;

    int ApplySettings() override { return 1; }
    virtual int GetApplyTiming(PageTiming* timing);
    int SetPluginDataOf(DWORD id0, BYTE* data, DWORD size);
    int SetPluginData(BYTE* data, DWORD size);
    int GetPluginDataOf(DWORD id0, BYTE* buffer, DWORD size);
    int GetPluginData(BYTE* buffer, DWORD size);
    void SetReconnectParameters(int tries1, int interval1, int tries2, int interval2);
    virtual void OnSizeFit(UINT type, int cx, int cy);
    virtual void CloseApplication();
    virtual int GetWriteTiming(PageTiming* timing);

    void OnInitialUpdate() override;
    void OnSize(UINT type, int cx, int cy) override;
    int LoadPageTexts();
    // Worker-side steps of a write's restart wait.
    int ReopenPort();
    int PollReady();
    int WaitAndReconnect(CEngineCommCtrl::StepCallback callback, int from, int to);
    // After a read that left the printer's setting mode (the printer restarts): the port closed
    // until the printer answers again, then opened as the host's reading holds it, so that the reads after it reach
    // the printer. 1, NoAnswer when it did not come back in time, or the failed open.
    int WaitForPrinterReturn();

    bool IsTextsLoaded() const { return m_bInitialized; }
    bool EnglishShown() const { return m_bEnglishShown; }
    CEngineCommCtrl& Runner() { return m_runner; }
    const CLangResMgr& PageTexts() const { return m_pageTexts; }
    const CLangResMgr& HostTexts() const { return m_hostTexts; }
    SharedAppInfo* SharedInfo() const;
    HWND HostWindow() const;
    // Shows a host message box from any thread (the box belongs to this view's thread).
    int ShowBox(HWND owner, unsigned kind, const std::u16string& text);

protected:
    // The port object's calls, one place for each (the port object is the host's wrapper; a test
    // view replaces them to inject failures).
    virtual bool PortLoaded();
    virtual DWORD PortClose();
    virtual DWORD PortOpen(DWORD mode);
    virtual DWORD PortBind(const PortEntry& entry);   // QVC_SetPort, then QVC_GetPort
    virtual DWORD PortInitialize();
    virtual DWORD PortCommunicationTest(PortEntry& entry);
    virtual DWORD PortStatus(DWORD* status);
    // Closes the port and opens it with the mode, up to ten tries without pause; the last result.
    DWORD ReopenPortMode(DWORD mode);
    void Step(CEngineCommCtrl::StepCallback callback, int position);

    CEngineCommCtrl m_runner;
    CLangResMgr m_pageTexts;
    bool m_bInitialized = false;
    ICommandLineInfo* m_pCommandLine = nullptr;
    IAppInfo* m_pAppInfo = nullptr;
    IModelInfoManager* m_pModelInfo = nullptr;
    IPortLibrary* m_pPort = nullptr;
    CLangResMgr m_hostTexts;
    bool m_bEnglishShown = false;
    int m_reconnect[4] = {0, 0, 0, 0};

private:
    void Construct();
    std::u16string m_pageSection;
};
