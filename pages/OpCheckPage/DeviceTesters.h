// The device testers of the operation-check page (communication, cash drawer, buzzer, customer
// display, printer reset) and the two choice dialogs of the drawers.
#pragma once

#include "pages/OpCheckPage/Testers.h"

#include "pagekit/LangResMgr.h"
#include "platform/ui/Dialog.h"

#include "outside/PortCommLib/PortCommLib.h"

#include <string>
#include <vector>

class IConnectionManager;
class IKDManager;
class IRealTimeCmdManager;
struct SharedAppInfo;

namespace opcheck {

// Drawer kick pins: 0 connector pin 2 (drawer 1), 1 connector pin 5 (drawer 2).
using PinList = std::vector<int>;

// Buzzer modes.
constexpr int kBuzzerOff = 0, kBuzzerOptional = 1, kBuzzerOnDrawer = 2, kBuzzerBuiltIn = 3, kBuzzerNone = -1;

// Dialog ids.
constexpr UINT IDD_OPEN_DRAWER = 7100;
constexpr int IDC_DRAWER_LABEL = 7101;
constexpr int IDC_DRAWER_2 = 7102;
constexpr int IDC_DRAWER_1 = 7103;
constexpr UINT IDD_INTERNAL_BUZZER = 12346;
constexpr int IDC_BUZZER_DRAWER_1 = 11001;
constexpr int IDC_BUZZER_DRAWER_2 = 11002;

plat::ui::DialogTemplate OpenDrawerTemplate();
plat::ui::DialogTemplate InternalBuzzerTemplate();

// Opens the language file of the host for one section (English when the host's is missing).
void OpenSection(CLangResMgr& texts, const SharedAppInfo* shared, const char16_t* section);

// Two check boxes of drawers: OK while one is checked; the list of the checked ones' pins.
class CDrawerChoiceDlg : public CDialog {
public:
    CDrawerChoiceDlg(const plat::ui::DialogTemplate& t, int first, int second, const CLangResMgr& texts,
                     CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    const PinList& Pins() const { return m_pins; }

protected:
    virtual void SetTexts() = 0;
    void UpdateOk();
    const CLangResMgr& m_texts;

private:
    int m_first, m_second;
    PinList m_pins;
};

class COpenDrawerDlg : public CDrawerChoiceDlg {
public:
    COpenDrawerDlg(const CLangResMgr& texts, CWnd* parent);

protected:
    void SetTexts() override;
};

class CInternalBuzzerDlg : public CDrawerChoiceDlg {
public:
    CInternalBuzzerDlg(const CLangResMgr& texts, CWnd* parent);

protected:
    void SetTexts() override;
};

class CCommunicationDeviceTester : public IDeviceTester {
public:
    CCommunicationDeviceTester(const PortEntry& port, IConnectionManager* connection)
        : m_port(port), m_pConnection(connection)
    {}
    ~CCommunicationDeviceTester() override;
    int GetKind() override { return 1; }
    int Bind(IEngineManager* engines) override;
    void SetModelInfo(IModelInfoManager* model) override { m_pModel = model; }
    void SetProgress(ProgressFn fn, void* context) override
    {
        m_progress = fn;
        m_context = context;
    }
    int Run() override;

private:
    void Step(int p) const
    {
        if (m_progress) m_progress(p, m_context);
    }
    std::u16string ModelName() const;

    PortEntry m_port;
    IConnectionManager* m_pConnection;
    IEngineManager* m_pEngines = nullptr;
    IRealTimeCmdManager* m_pRealTime = nullptr;
    IModelInfoManager* m_pModel = nullptr;
    ProgressFn m_progress = nullptr;
    void* m_context = nullptr;
};

// What the drawer, buzzer and reset testers share: the view, the printer-test manager and texts.
class CPrinterTestTester : public IDeviceTester {
public:
    CPrinterTestTester(CWnd* view, SharedAppInfo* shared, const char16_t* section);
    ~CPrinterTestTester() override;
    int Bind(IEngineManager* engines) override;
    void SetMessageBox(IMessageBox* box) override { m_pBox = box; }
    void SetProgress(ProgressFn fn, void* context) override
    {
        m_progress = fn;
        m_context = context;
    }
    const CLangResMgr& Texts() const { return m_texts; }

protected:
    void Step(int p) const
    {
        if (m_progress) m_progress(p, m_context);
    }
    // Shows the information text of the id of the tester's section.
    void Inform(int id);
    int PulsePins(const PinList& pins);

    CWnd* m_pView;
    SharedAppInfo* m_pShared;
    CLangResMgr m_texts;
    IEngineManager* m_pEngines = nullptr;
    IPrinterTestManager* m_pTest = nullptr;
    IMessageBox* m_pBox = nullptr;
    ProgressFn m_progress = nullptr;
    void* m_context = nullptr;
};

class CDrawerDeviceTester : public CPrinterTestTester {
public:
    CDrawerDeviceTester(CWnd* view, SharedAppInfo* shared);
    int GetKind() override { return 2; }
    int Prepare(int) override;
    int Run() override;
    int Finish(int result) override;
    const PinList& Pins() const { return m_pins; }

private:
    CLangResMgr m_dialogTexts;
    PinList m_pins;
};

class CBuzzerDeviceTester : public CPrinterTestTester {
public:
    CBuzzerDeviceTester(CWnd* view, SharedAppInfo* shared)
        : CPrinterTestTester(view, shared, u"DEV_TEST_BUZZER")
    {}
    ~CBuzzerDeviceTester() override;
    int GetKind() override { return 3; }
    int Bind(IEngineManager* engines) override;
    bool IsEnabled(bool enable) override;
    int Prepare(int) override;
    int Run() override;
    int Finish(int result) override;
    int Mode() const { return m_mode; }

private:
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    int m_mode = kBuzzerNone;
    PinList m_pins;
};

class CKDDeviceTester : public IDeviceTester {
public:
    ~CKDDeviceTester() override;
    int GetKind() override { return 4; }
    int Bind(IEngineManager* engines) override;
    bool IsEnabled(bool enable) override;
    int Run() override;

private:
    IEngineManager* m_pEngines = nullptr;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IKDManager* m_pDisplay = nullptr;
};

class CPrinterResetTester : public CPrinterTestTester {
public:
    CPrinterResetTester(CWnd* view, SharedAppInfo* shared)
        : CPrinterTestTester(view, shared, u"QVURUNTST_DLL")
    {}
    // Kind 9, the list's number of the reset test (never the refused kind 7).
    int GetKind() override { return 9; }
    int Run() override;
    int Finish(int result) override;

    static constexpr DWORD kStepWaitMs = 1000;
};

}   // namespace opcheck
