// The test windows the headless and the Qt tests share: a form view with one button, the menu
// tree, a frame application over a document template, and a property page over a stored value.
// Use the classes unqualified (`using testwin::PaneView;`): RUNTIME_CLASS takes a plain name.
#pragma once

#include "platform/ui/Afx.h"

#include <map>
#include <string>

namespace testwin {

using namespace plat::ui;

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_PANE = 7010;
constexpr int IDC_BATCH = 1026;

// A form view on a small template (IDD_PANE) with one button, IDC_BATCH.
class PaneView : public CFormView {
    DECLARE_DYNCREATE(PaneView)
public:
    PaneView();
    void OnInitialUpdate() override;
    int clicks = 0;
    int initialUpdates = 0;
};

// The menu tree: a tree view whose control's notifications come back to it reflected; custom
// drawing gives the selected item kSelectedText.
class MenuTree : public CTreeView {
    DECLARE_DYNCREATE(MenuTree)
public:
    static constexpr COLORREF kSelectedText = RGB(0, 0, 200);
    MenuTree();
    void OnInitialUpdate() override;
    int selections = 0;
    HTREEITEM first = nullptr, second = nullptr;
};

// The pane's template and the frame's title string ("PosUtility", IDR_MAINFRAME).
void registerPaneResources();

// An application whose document template makes the given frame class with PaneView as its view.
class FrameApp : public CWinApp {
public:
    explicit FrameApp(const CRuntimeClass* frame) : CWinApp(u"Setup Utility"), m_frame(frame) {}
    BOOL InitInstance() override;

private:
    const CRuntimeClass* m_frame;
};

// A page over one stored value (IDC_VALUE, 5 .. 300, 45 when the store has none) and one flag
// (IDC_FLAG); OnOK writes both into the store, as "<name>" and "<name>.flag".
class ValuePage : public CPropertyPage {
public:
    static constexpr int IDC_VALUE = 3011;
    static constexpr int IDC_FLAG = 3000;
    ValuePage(std::map<std::u16string, int>& store, const char16_t* name, UINT id);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    std::map<std::u16string, int>& m_store;
    std::u16string m_name;
    int m_value = 0;
    int m_flag = 0;

private:
    bool m_ready = false;
};

}   // namespace testwin
