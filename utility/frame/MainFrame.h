// The one top-level window of the utility: the status pane on top, the menu tree and the page pane
// in the middle, the batch-save view at the bottom. It answers the pages' messages, runs the
// communication dialog while a request's worker works, and guards closing against lost changes.
#pragma once

#include "utility/frame/FrameContext.h"
#include "utility/frame/MenuDLLProc.h"

#include "pagekit/LangResMgr.h"

#include "platform/ui/Frame.h"

#include <memory>

class CUtilExpandMenuView;
class CUtilStatusView;
class CUtilBatchSaveView;

class CUtilSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CUtilSplitterWnd)
public:
    CUtilSplitterWnd();
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    virtual int ForwardStatusReady(WPARAM wParam, LPARAM lParam);
    virtual int CallPageFunction(WPARAM wParam, LPARAM lParam);
    virtual int GetHostInterface(unsigned type, void** out);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void OnClose() override;

    void LayoutPanes();
    LRESULT OnCommBegin(WPARAM parent);
    LRESULT OnCommRun(WPARAM block, LPARAM window);
    void LoadPrinterAllSetting(const MenuItemList* items);
    void SetMenuSize(int width, int height);

    CUtilExpandMenuView* MenuTree() const;
    const MenuItemList* Items() const { return m_pItems; }
    CUtilStatusView* StatusPane() const;
    CUtilBatchSaveView* BatchSaveView() const;
    CWnd* PagePane() const;
    double ScaleX() const { return m_dScaleX; }
    double ScaleY() const { return m_dScaleY; }
    bool CommDialogActive() const { return m_pCommDialog != nullptr; }
    // Whether the close protocol let the window go (for the host's message loop).
    bool Closing() const { return m_bClosing; }

    CUtilSplitterWnd m_wndOuter;
    CUtilSplitterWnd m_wndInner;

    static constexpr int kMinWidth = 925;
    static constexpr int kMinHeight = 640;
    static constexpr int kBandHeight = 65;

private:
    void OnSizing(RECT* rect);
    void SaveSettingsFile();
    bool AskYesNo(const std::u16string& text);

    std::unique_ptr<IFrameCommDialog> m_pCommDialog;
    int m_nMenuWidth = 0;
    int m_nMenuHeight = 0;
    const MenuItemList* m_pItems = nullptr;
    CLangResMgr m_texts;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    bool m_bClosing = false;
    // A close asked for while a printer request runs: taken up once the request has ended.
    bool m_bCloseAfterRequest = false;
};
