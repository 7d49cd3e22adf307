// The details dialog of the printer-information page (template 3000): a tab control whose one
// page is the receipt printer's maintenance counters (template 4100, a child without frame): the
// paper feed (counter 22, in kilometres) and the autocutter operations (counter 50), each
// resettable and cumulative, read and reset through the printer-information library's handle.
#pragma once

#include "pagekit/LangResMgr.h"
#include "utility/include/IEngineManagerFaces.h"

#include "platform/base/Sync.h"
#include "platform/ui/Afx.h"

#include <memory>
#include <string>
#include <vector>

class IMessageBox;
class IPortLibrary;

namespace printerinfopage {

constexpr UINT IDD_DETAIL = 3000;
constexpr int IDC_DETAIL_TAB = 3001;
constexpr UINT IDD_COUNTER = 4100;
constexpr int IDC_FEED_GROUP = 4101;
constexpr int IDC_FEED_RESETTABLE_LABEL = 4102;
constexpr int IDC_FEED_RESETTABLE = 4103;
constexpr int IDC_FEED_RESET = 4104;
constexpr int IDC_FEED_CUMULATIVE_LABEL = 4105;
constexpr int IDC_FEED_CUMULATIVE = 4106;
constexpr int IDC_CUT_GROUP = 4107;
constexpr int IDC_CUT_RESETTABLE_LABEL = 4108;
constexpr int IDC_CUT_RESETTABLE = 4109;
constexpr int IDC_CUT_RESET = 4110;
constexpr int IDC_CUT_CUMULATIVE_LABEL = 4111;
constexpr int IDC_CUT_CUMULATIVE = 4112;

constexpr const char16_t* kDetailSection = u"PRN_IF_DETAIL_DLG";
constexpr const char16_t* kCounterSection = u"PRN_IF_MENTE_DETAIL_DLG";
constexpr const char16_t* kCounterBaseSection = u"PRN_IF_MENTE_BASE_DLG";
constexpr int kDetailTitleText = 1100;
constexpr int kCounterTabText = 3;
constexpr int kConfirmResetText = 0;
constexpr int kResetFailedText = 1;

// Counter numbers of the printer-information library.
constexpr int kPaperFeedCounter = 22;
constexpr int kAutocutterCounter = 50;
constexpr int kResettable = 0;
constexpr int kCumulative = 1;

constexpr int kNoHandle = -5000;
constexpr int kNotCarriedOut = -9999;
constexpr int kAnsweredNo = -8000;

plat::ui::DialogTemplate DetailTemplate();
plat::ui::DialogTemplate CounterTemplate();

// The library's counter entries (its ordinals 30 and 31), found by the page's controller.
struct CounterFunctions {
    int (*get)(void* handle, int number, int kind, DWORD* value) = nullptr;
    int (*reset)(void* handle, int number) = nullptr;
};

// What the dialog needs of the host's shared block.
struct DetailContext {
    std::u16string langFolder;
    int langId = 0x0409;
    DWORD resolution = 0;
    IPortLibrary* port = nullptr;
    CRITICAL_SECTION* commLock = nullptr;
};

}   // namespace printerinfopage

class CMaintenanceCounterBase : public CDialog {
public:
    explicit CMaintenanceCounterBase(const plat::ui::DialogTemplate& dialog) : CDialog(dialog, nullptr) {}

    virtual void SetHandle(void* handle) { m_handle = handle; }
    virtual void SetResolution(DWORD resolution) { m_resolution = resolution; }
    virtual void SetPortObject(IPortLibrary* port) { m_port = port; }

    void SetCounterFunctions(const printerinfopage::CounterFunctions& f) { m_functions = f; }
    void SetCommLock(CRITICAL_SECTION* lock) { m_commLock = lock; }
    void SetMessageBox(IMessageBox* box) { m_box = box; }
    void LoadTexts(const std::u16string& folder, int langId);

protected:
    BOOL OnInitDialog() override;
    // The printer can be asked: a port object that gives its status, and the printer on line.
    bool PrinterAnswers();

    void* m_handle = nullptr;
    DWORD m_resolution = 0;
    IPortLibrary* m_port = nullptr;
    IMessageBox* m_box = nullptr;
    CRITICAL_SECTION* m_commLock = nullptr;
    printerinfopage::CounterFunctions m_functions;
    CLangResMgr m_texts;
    CLangResMgr m_baseTexts;
};

class CMaintenanceCounterReciptDlg : public CMaintenanceCounterBase {
public:
    CMaintenanceCounterReciptDlg();

    void HideAutocutter(bool hide) { m_bHideAutocutter = hide; }
    void OnResetPaperFeed();
    void OnResetAutocutter();
    int ReadCounter(int number, DWORD* resettable, DWORD* cumulative);
    int ConfirmAndReset(int number);

    // Without a handle the page closes itself at its start.
    bool IsClosed() const { return m_bClosed; }

protected:
    BOOL OnInitDialog() override;

private:
    void ReadValues();
    void ShowTexts();

    bool m_bHideAutocutter = false;
    bool m_bClosed = false;
    std::u16string m_feedResettable;
    std::u16string m_feedCumulative;
    std::u16string m_cutResettable;
    std::u16string m_cutCumulative;
};

class CDetailDlg : public CDialog {
public:
    explicit CDetailDlg(CWnd* parent);

    void SetContext(const printerinfopage::DetailContext& context) { m_context = context; }
    void SetDeviceInfo(IDeviceInfoManager* manager) { m_pDeviceInfo = manager; }
    void SetMessageBox(IMessageBox* box) { m_box = box; }
    void SetMode(int mode) { m_mode = mode; }
    void LoadTexts();
    CMaintenanceCounterReciptDlg& CounterPage() { return m_counter; }

protected:
    BOOL OnInitDialog() override;

private:
    void ShowSelectedPage();

    CWnd* m_pView;
    int m_mode = 0;
    printerinfopage::DetailContext m_context;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IMessageBox* m_box = nullptr;
    CLangResMgr m_texts;
    std::vector<CWnd*> m_pages;
    CMaintenanceCounterReciptDlg m_counter;
};
