/*
 * These windows give the tests something to observe: handlers count clicks, selections and initial
 * updates in public fields, and a property page writes its data to a map the test owns. A form
 * view knows its dialog template by id alone, so registerPaneResources has to run before such a
 * view gets its window. The property page instead builds its template in its constructor and needs
 * no registration.
 */
#include "platform/ui/tests/TestWindows.h"

namespace testwin {

PaneView::PaneView() : CFormView(IDD_PANE)
{
    onCommand(IDC_BATCH, [this] { ++clicks; });
}

void PaneView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    ++initialUpdates;
}
IMPLEMENT_DYNCREATE(PaneView, CFormView)

MenuTree::MenuTree()
{
    // The tree handles its own notification; returning true marks it as handled.
    onReflect(WM_NOTIFY, TVN_SELCHANGEDW, [this](WPARAM, LPARAM, LRESULT*) {
        ++selections;
        return true;
    });
    onReflect(WM_NOTIFY, NM_CUSTOMDRAW, [](WPARAM, LPARAM lp, LRESULT* r) {
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lp);
        // Without this answer to the first stage the control would not ask again for each item,
        // and the colour below would not be applied.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) *r = CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (cd->nmcd.uItemState & CDIS_SELECTED))
            cd->clrText = kSelectedText;
        return true;
    });
}

void MenuTree::OnInitialUpdate()
{
    // The base class goes first, then the items are added to the tree control.
    CTreeView::OnInitialUpdate();
    first = GetTreeCtrl().InsertItem(u"Printer Settings");
    second = GetTreeCtrl().InsertItem(u"Operation Check");
}
IMPLEMENT_DYNCREATE(MenuTree, CTreeView)

void registerPaneResources()
{
    DialogTemplate pane;
    pane.id = IDD_PANE;
    pane.cx = 100;
    pane.cy = 30;
    pane.style = WS_CHILD;
    pane.items = {{IDC_BATCH, ControlKind::PushButton, u"Save all", 2, 2, 50, 14}};
    registerDialog(programModule(), pane);
    registerString(programModule(), IDR_MAINFRAME, u"PosUtility");
}

BOOL FrameApp::InitInstance()
{
    // The template must be added before the command line is processed, since that step uses it to
    // create the document, frame and view.
    AddDocTemplate(
        new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CDocument), m_frame, RUNTIME_CLASS(PaneView)));
    CCommandLineInfo info;
    ParseCommandLine(info);
    return ProcessShellCommand(info);
}

namespace {

DialogTemplate pageTemplate(UINT id, const char16_t* caption)
{
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = 200;
    // The last digit of the id varies the height, so that pages of one sheet differ in size: 107
    // gives 100 + 7 * 10 = 170.
    t.cy = 100 + static_cast<int>(id % 10) * 10;
    t.style = WS_CHILD | DS_CONTROL;
    t.items = {{ValuePage::IDC_FLAG, ControlKind::CheckBox, u"Flag", 7, 7, 80, 10},
               {ValuePage::IDC_VALUE, ControlKind::Edit, u"", 7, 25, 40, 14}};
    return t;
}

}   // namespace

ValuePage::ValuePage(std::map<std::u16string, int>& store, const char16_t* name, UINT id)
    : CPropertyPage(pageTemplate(id, name)), m_store(store), m_name(name)
{
    // count() comes first because [] would insert a missing name, and the tests take an empty
    // store to mean that no page was applied.
    m_value = store.count(m_name) ? store[m_name] : 45;
    onCommand(IDC_FLAG, [this] { SetModified(); });
    // Filling the edit at start reports a change too; only the person's changes count.
    onCommand(IDC_VALUE, EN_CHANGE, [this] {
        if (m_ready) SetModified();
    });
}

BOOL ValuePage::OnInitDialog()
{
    // The base call fills the controls and so sets off EN_CHANGE. m_ready may become true only
    // afterwards, or the sheet would open with Apply enabled.
    CPropertyPage::OnInitDialog();
    m_ready = true;
    return TRUE;
}

void ValuePage::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_FLAG, m_flag);
    DDX_Text(dx, IDC_VALUE, m_value);
    // Both limits are allowed. The check stands directly after the exchange of the same edit so
    // that a failure refers to that control.
    DDV_MinMaxInt(dx, m_value, 5, 300);
}

void ValuePage::OnOK()
{
    // Writes the members, not the controls, so the data exchange must have succeeded before this
    // runs.
    m_store[m_name] = m_value;
    m_store[m_name + u".flag"] = m_flag;
}

}   // namespace testwin
