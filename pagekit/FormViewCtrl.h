// The page controller: one per page plug-in. It owns the page's views, creates their windows in
// the host's page pane, shows and hides them as the host's menu moves, and carries the page's
// identity in the host's data store. Every entry point of the plug-in forwards to it.
#pragma once

#include "pagekit/LangResMgr.h"
#include "pagekit/PageView.h"
#include "utility/include/IPluginDataMgr.h"
#include "utility/include/PageContract.h"

#include "platform/ui/Wnd.h"

#include <vector>

struct SharedAppInfo;
class ICommandLineInfo;

namespace pagectl {
constexpr int NoController = -1;
constexpr int NotInitialized = -2;
constexpr int AlreadyInitialized = -3;
constexpr int EngineFailed = -4;
constexpr int LeaveRefused = pageresult::LeaveRefused;
constexpr int NullRecord = -6;
constexpr int NoFunction = pageresult::NoFunction;
}   // namespace pagectl

// An outside engine library whose handle a page's controller keeps for its views: the library's
// file in the program folder, the name that makes a handle from the host's port object and the
// one that releases it (given the address of the handle, which it clears).
struct OutsideEngineLib {
    const char* file = nullptr;
    const char* createName = nullptr;
    const char* releaseName = nullptr;
};

namespace pagectl {
constexpr int kSaveQuestionText = 0;
constexpr int kSaveQuestionFileText = 2;
inline constexpr char16_t kSaveQuestionDefault[] =
    u"Do you want to save your changes to the settings to the printer?";
}   // namespace pagectl

class CFormViewCtrl {
public:
    explicit CFormViewCtrl(DWORD id0);
    virtual ~CFormViewCtrl();
    CFormViewCtrl(const CFormViewCtrl&) = delete;
    CFormViewCtrl& operator=(const CFormViewCtrl&) = delete;

    virtual int SetDefaltDataToPluginDataMgr(DWORD id0);
    virtual int GetDependPluginData(PluginInfo* buffer, int* count);
    virtual int CallFunction(int code, INT_PTR data);
    virtual int CheckMenuState();
    virtual int OnInitializePlugin() { return 0; }
    virtual void OnPageShown() {}
    virtual void SetInitialized() { m_bPageInitialized = 1; }
    virtual void CreateViews() {}
    // The block head: "PND", the ids and the data size (the given word), the rest zero.
    virtual void GetPluginDataHeader(PluginDataBlock* head) const;
    virtual void MakePluginDataHeader(PluginDataBlock* head, DWORD id0, DWORD id1, DWORD word) const;

    int Initialize(CWnd* host, CWnd* parent, SharedAppInfo* block);
    int Finalize();
    // The outside engine's handle, made from the host's port object when the page names an engine
    // and has no handle yet, and handed to every view: 0, also without an engine or without a port
    // object (the views then have no handle); EngineFailed when the library, its names or the
    // handle cannot be had. Initialize makes it too; Finalize and the destructor release it.
    int InitializeEngine(SharedAppInfo* block);
    INT_PTR EngineHandle() const { return m_engineHandle; }
    void CreateViewWindows();
    int ShowPage(CPageView* view);
    int FocusPage(CPageView* view);
    int LeavePage(CPageView* view);
    LeaveForm GetLeaveForm() const { return m_leaveForm; }

    // What the entry points read.
    int ReadPrinterSettings();
    void GetPluginInfo(PluginInfo* info) const;
    CPageView* ActiveView() const;
    int ActiveIndex() const { return m_nActiveView; }

    CWnd* GetHostWnd() const { return m_pHostWnd; }
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    SharedAppInfo* GetSharedInfo() const { return m_pSharedInfo; }
    ICommandLineInfo* GetCommandLine() const { return m_pCommandLine; }
    IPluginDataMgr* GetPluginDataMgr() const;
    const std::vector<CPageView*>& Views() const { return m_views; }
    const CLangResMgr& CommonTexts() const { return m_commonTexts; }
    DWORD PluginId() const { return m_id0; }
    bool IsInitialized() const { return m_bInitialized != 0; }

protected:
    void AddView(CPageView* view) { m_views.push_back(view); }
    // Set by a page of an outside engine in its constructor.
    void SetOutsideEngine(const OutsideEngineLib& lib) { m_engineLib = lib; }
    // Chosen by the page's controller in its constructor; the refusal question unless it says.
    void SetLeaveForm(LeaveForm form) { m_leaveForm = form; }
    int LeaveWithRefusalQuestion(CPageView* view);
    int LeaveWithSaveQuestion(CPageView* view);

    int m_bPageInitialized = 0;
    CWnd* m_pParentWnd = nullptr;
    CWnd* m_pHostWnd = nullptr;
    std::vector<CPageView*> m_views;
    SharedAppInfo* m_pSharedInfo = nullptr;
    DWORD m_id0;
    DWORD m_id1 = kPluginDataVersion;
    DWORD m_dataSize = 0;
    INT_PTR m_engineHandle = 0;
    int m_nActiveView = -1;
    int m_bInitialized = 0;
    int m_bViewsCreated = 0;
    CLangResMgr m_commonTexts;
    ICommandLineInfo* m_pCommandLine = nullptr;
    LeaveForm m_leaveForm = LeaveForm::RefusalQuestion;

private:
    void ReleaseEngine();
    void HandEngineToViews();

    OutsideEngineLib m_engineLib;
    HMODULE m_hEngineLib = nullptr;
    void* (*m_pCreateEngine)(void* port) = nullptr;
    void (*m_pReleaseEngine)(void* handleAddress) = nullptr;
};

namespace pagekit {

// The controller of the module that links this copy of the framework: the page's application
// object sets it when the module is loaded and clears it when it goes.
void setModuleController(CFormViewCtrl* ctrl);
CFormViewCtrl* moduleController();

// The application object of a page module: creates the controller at load, deletes it at unload.
//   static pagekit::PageModule<CMyPageCtrl> thePage;
template <typename Ctrl> class PageModule {
public:
    PageModule() { setModuleController(new Ctrl); }
    ~PageModule()
    {
        CFormViewCtrl* c = moduleController();
        setModuleController(nullptr);
        delete c;
    }
    PageModule(const PageModule&) = delete;
    PageModule& operator=(const PageModule&) = delete;
};

}   // namespace pagekit
