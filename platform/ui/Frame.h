// The single-document frame: documents, views (form views from dialog templates), the frame window
// with its client panes, static splitters, and the template that makes the three.
#pragma once

#include "platform/ui/Ctrl.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

// Declares window classes whose lifetimes differ, which is what a caller has to watch. Views and
// frames delete themselves in PostNcDestroy and so must be made with new, while a splitter leaves
// its deletion to its owner. The template owns its document, and the document only points to its
// views, each of which points back until its destructor removes it. A CCreateContext ties the
// parts together during creation. The tree, list and form views leave painting to default
// handling, whereas a plain view paints through OnDraw.
class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;

// Travels as the void pointer of Create and as the frame's creation parameter. Its pointers are
// borrowed, and OpenDocumentFile keeps the struct on its stack, so a window must copy what it
// needs instead of keeping the address.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Base for the program's data. An override of OnNewDocument must reset the old contents, since the
// template calls it again on the same object; returning FALSE abandons the open.
class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    virtual BOOL OnNewDocument() { return TRUE; }
    virtual void OnCloseDocument() {}
    void AddView(CView* view);
    void RemoveView(CView* view);
    // Refers to the live list: destroying a view changes it, so copy it before a loop that closes
    // views.
    const std::vector<CView*>& views() const { return m_views; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }
    BOOL IsModified() const { return m_modified; }
    void SetTitle(LPCWSTR title) { m_title = title; }
    const CString& GetTitle() const { return m_title; }
    CDocTemplate* GetDocTemplate() const { return m_template; }
    // Set by the template right after construction, so it is still null inside the document's
    // constructor.
    CDocTemplate* m_template = nullptr;

private:
    std::vector<CView*> m_views;
    bool m_modified = false;
    CString m_title;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    // The first update goes through OnUpdate with no sender and no hint, so an override of
    // OnUpdate must accept null for both pointers.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    // Ignores the hint and repaints everything; an override can use the hint to redraw less.
    virtual void OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }
    virtual void OnDraw(CDC*) {}
    void OnPaint() override;
    // Views belong to their window: they go when it goes.
    void PostNcDestroy() override { delete this; }
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context) override;
    CFrameWnd* GetParentFrame() const;
    // Kept in step with the document's list by AddView and RemoveView; setting it by hand would
    // break the pairing. Null when the view was created without a document.
    CDocument* m_pDocument = nullptr;
};

// A view built from a dialog template, taken either by id when Create runs or from the copy given
// to the constructor.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId);
    explicit CFormView(const plat::ui::DialogTemplate& dialog);
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context) override;
    void OnInitialUpdate() override;   // UpdateData(FALSE), then the view's update
    // The dialog paints itself and OnDraw is not called, so drawing put there would not show.
    void OnPaint() override { Default(); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    UINT m_nIDTemplate;

private:
    plat::ui::DialogTemplate m_ownTemplate;
    // Chooses the stored template over a lookup by m_nIDTemplate.
    bool m_hasOwnTemplate = false;
};

// Views that are a control themselves; the control's notifications reach the view reflected.
class CTreeView : public CView {
    DECLARE_DYNCREATE(CTreeView)
public:
    BOOL Create(LPCWSTR, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context) override
    {
        // The caller's class name is dropped for the control's own, so the view's window is the
        // tree control itself. Going through CView::Create still attaches the document.
        return CView::Create(WC_TREEVIEWW, windowName, style, rect, parent, id, context);
    }
    CTreeCtrl& GetTreeCtrl() const
    {
        // The handle is copied on each call, so the reference follows the view's window; before
        // Create it carries a null handle.
        m_tree.m_hWnd = m_hWnd;
        return m_tree;
    }
    // The control draws its own items; CView::OnPaint would replace that with an empty OnDraw.
    void OnPaint() override { Default(); }

private:
    mutable CTreeCtrl m_tree;   // a face on the view's own window, not attached to it
};

// The same arrangement as CTreeView, with the list control as the view's window.
class CListView : public CView {
    DECLARE_DYNCREATE(CListView)
public:
    BOOL Create(LPCWSTR, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context) override
    {
        return CView::Create(WC_LISTVIEWW, windowName, style, rect, parent, id, context);
    }
    CListCtrl& GetListCtrl() const
    {
        m_list.m_hWnd = m_hWnd;
        return m_list;
    }
    void OnPaint() override { Default(); }

private:
    // Mutable because the const accessor refreshes its handle.
    mutable CListCtrl m_list;
};

// A top-level window that fills its client area with one pane and offers commands to the active
// view first.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void PostNcDestroy() override { delete this; }
    BOOL OnCmdMsg(UINT id, int code) override;
    // Sends WM_INITIALUPDATE to the views and shows the frame.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void RecalcLayout(BOOL notify = TRUE);
    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument() const;
    // The default id is the one RecalcLayout looks for; a view made with another id is not resized
    // with the frame.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    UINT m_nIDResource = 0;

private:
    // Set by OnCreateClient when it makes a view. A frame that builds a splitter instead has to
    // call SetActiveView, or commands pass the views by.
    CView* m_activeView = nullptr;
    // Not null only while LoadFrame is creating the window.
    CCreateContext* m_createContext = nullptr;
};

// A splitter with a fixed grid of panes (rows x columns). Pane sizes follow SetRowInfo and
// SetColumnInfo; the last row and column take what is left.
class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                            CCreateContext* context);
    CWnd* GetPane(int row, int col) const;
    // Each row has 16 ids: row 1, column 2 is the first id plus 18. Ids stay distinct only while
    // the column is below 16. Pane 0,0 shares the splitter's default id, which does not clash
    // because the two have different parents.
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int col, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int col, int& current, int& minimum) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    virtual void RecalcLayout();
    void OnSize(UINT type, int cx, int cy) override;
    // Does not delete, so a splitter can be a member of its frame; the object has to outlive its
    // window.
    void PostNcDestroy() override {}

    // Bars, gaps and borders in pixels (the class library's member names).
    int m_cxSplitter = 7, m_cySplitter = 7;
    int m_cxSplitterGap = 7, m_cySplitterGap = 7;
    int m_cxBorder = 2, m_cyBorder = 2;
    int m_cxBorderShare = 0, m_cyBorderShare = 0;

private:
    // What was asked for one row or column, and the size the last layout gave it.
    struct Info {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };
    std::vector<Info> m_rows;
    std::vector<Info> m_cols;
};

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    // Makes the document, the frame and its view; the frame becomes the main window when there is none.
    virtual CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE);
    UINT m_nIDResource;
    // Null class pointers are allowed: no document class gives a plain CDocument, no frame class
    // gives no window, and no view class leaves the client empty.
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CDocument* document() const { return m_document.get(); }

private:
    // Goes with the template, so the views have to be destroyed before it: their destructors call
    // into the document.
    std::unique_ptr<CDocument> m_document;
};

// Adds only the inherited constructors; the reuse of one document is already in the base.
class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
};
