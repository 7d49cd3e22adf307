/*
 * Carries a document window from creation to layout. OpenDocumentFile makes the document and the
 * frame, then sends a CCreateContext through LoadFrame and OnCreate to CreateView, whose view
 * joins the document before its own window exists. Once the frame stands, InitialUpdateFrame gives
 * the views their first update and fits the client area. Later size messages take a similar route:
 * the frame resizes its pane, and a splitter used as that pane divides the space among its own
 * children. Panes are found by child id, not through stored pointers.
 */
#include "platform/ui/Frame.h"

#include "platform/ui/App.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CFormView, CView)
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)
IMPLEMENT_DYNCREATE(CTreeView, CView)
IMPLEMENT_DYNCREATE(CListView, CView)

// ---------------------------------------------------------------- Documents

void CDocument::AddView(CView* view)
{
    // A view enters the list once, so a repeated call cannot make UpdateAllViews reach it twice.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
        view->m_pDocument = this;
    }
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // The back pointer is cleared only if it names this document; a view attached to another one
    // keeps its link.
    if (view && view->m_pDocument == this) view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // Walks a copy, because an OnUpdate that adds or removes views would invalidate iterators into
    // m_views. A view added during the pass is first told in the next one. With a null sender no
    // view is left out.
    for (CView* v : std::vector<CView*>(m_views))
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

// ---------------------------------------------------------------- Views

CView::~CView()
{
    // Leaves the document's list before the memory goes, or the next UpdateAllViews would call a
    // dead view.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

BOOL CView::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id, void* context)
{
    auto* ctx = static_cast<CCreateContext*>(context);
    // Attached before the window is made, so handlers that run during creation already find
    // GetDocument() set. If creation fails, the destructor takes the view off the list again.
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
    return CWnd::Create(className, windowName, style, rect, parent, id, context);
}

CFrameWnd* CView::GetParentFrame() const
{
    // The walk starts at the parent and passes over windows that are not frames, so a view inside
    // a splitter still finds the frame around it.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

namespace plat::ui::detail {
HWND buildDialog(CWnd* object, const DialogTemplate& t, HWND parent, bool child, UINT childId);
}   // namespace plat::ui::detail

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

CFormView::CFormView(const plat::ui::DialogTemplate& dialog) : m_nIDTemplate(dialog.id)
{
    m_ownTemplate = dialog;
    m_hasOwnTemplate = true;
}

BOOL CFormView::Create(LPCWSTR, LPCWSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context)
{
    const plat::ui::DialogTemplate* t =
        m_hasOwnTemplate ? &m_ownTemplate : plat::ui::findDialog(m_nIDTemplate);
    // A form needs a template and can be built only once; both checks come before the document
    // learns of the view.
    if (!t || m_hWnd) return FALSE;
    auto* ctx = static_cast<CCreateContext*>(context);
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
    if (!plat::ui::detail::buildDialog(this, *t, parent ? parent->m_hWnd : nullptr, true, id)) return FALSE;
    // An empty rectangle keeps the size the dialog was built with; only a rectangle with positive
    // width and height moves it.
    if (rect.right > rect.left && rect.bottom > rect.top) MoveWindow(&rect);
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    // Fills the controls from the members first, so the OnUpdate that the base call leads to works
    // on a form that already shows its data.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

// ---------------------------------------------------------------- Frames

CFrameWnd::CFrameWnd() = default;

// The hook for overrides to change style, position or size before LoadFrame reads them back;
// returning FALSE stops the frame from being created.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    CString title;
    title.LoadString(resourceId);
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(style);
    // Only x and cx ask for defaults; y and cy stay 0 unless PreCreateWindow sets them.
    cs.x = CW_USEDEFAULT;
    cs.cx = CW_USEDEFAULT;
    cs.lpszName = title.GetString();
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    if (!PreCreateWindow(cs)) return FALSE;
    // CreateEx runs OnCreate before it returns, and OnCreate falls back on this member. It is
    // reset afterwards because the context belongs to the caller and may live on its stack.
    m_createContext = context;
    RECT r{cs.x, cs.y, cs.x == CW_USEDEFAULT ? 640 : cs.x + cs.cx,
           cs.x == CW_USEDEFAULT ? 480 : cs.y + cs.cy};
    // With x left at the default, the frame starts at 0,0 and is 640 by 480 unless cx was set as
    // well. With x 10, y 20, cx 300 and cy 200, the rectangle above stands: 10, 20, 310, 220.
    if (cs.x == CW_USEDEFAULT)
        r = RECT{0, 0, cs.cx == CW_USEDEFAULT ? 640 : cs.cx, cs.cx == CW_USEDEFAULT ? 480 : cs.cy};
    BOOL ok =
        CreateEx(cs.dwExStyle, nullptr, cs.lpszName, static_cast<DWORD>(cs.style), r, parent, 0, context);
    m_createContext = nullptr;
    return ok;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // Default handling comes first, and its refusal is passed on before any client view is built.
    if (Default() == -1) return -1;
    auto* ctx = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    // Returning -1 makes the window creation fail, so a frame whose client could not be built does
    // not stay half made.
    return OnCreateClient(cs, ctx ? ctx : m_createContext) ? 0 : -1;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* obj = context->m_pNewViewClass->CreateObject();
    // The cast is unchecked: the class in the context must derive from CWnd.
    auto* view = static_cast<CWnd*>(obj);
    if (!view) return nullptr;
    RECT client;
    GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context)) {
        delete view;
        return nullptr;
    }
    return view;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // Without a view class the frame is created with an empty client area, and that counts as
    // success. An override can build something else here, such as a splitter.
    if (context && context->m_pNewViewClass) {
        CWnd* view = CreateView(context);
        if (!view) return FALSE;
        // The pane may be a window that is not a view, so the kind is tested before the cast.
        if (view->IsKindOf(RUNTIME_CLASS(CView))) m_activeView = static_cast<CView*>(view);
    }
    return TRUE;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    RECT client;
    // The pane with the first id gets the whole client area. Moving a splitter there sends it a
    // size message, and its own OnSize then places its panes.
    GetClientRect(&client);
    if (HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)))
        ::MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
}

void CFrameWnd::OnSize(UINT, int, int)
{
    Default();
    RecalcLayout();
}

// Destroying the window ends in PostNcDestroy, which deletes the frame, so the object must not be
// used after this.
void CFrameWnd::OnClose() { DestroyWindow(); }

BOOL CFrameWnd::OnCmdMsg(UINT id, int code)
{
    // Commands go to the active view, then the frame itself.
    if (m_activeView && m_activeView->OnCmdMsg(id, code)) return TRUE;
    return CWnd::OnCmdMsg(id, code);
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_activeView = view; }

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_activeView ? m_activeView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    // Handles are gathered before any update runs, since OnInitialUpdate may create or destroy
    // windows. Each one is looked up again at its turn, and those without a view object are passed
    // over.
    std::vector<HWND> all;
    EnumChildWindows(
        m_hWnd,
        [](HWND h, LPARAM lp) {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CView)))
            static_cast<CView*>(w)->OnInitialUpdate();
    // Layout follows the updates and precedes showing, so the frame appears with its pane already
    // in place.
    RecalcLayout();
    if (makeVisible) ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------- Splitters

CSplitterWnd::CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    if (!parent || rows < 1 || cols < 1) return FALSE;
    // The grid is sized before the window exists, because a size message during creation already
    // runs RecalcLayout over it.
    m_rows.assign(static_cast<size_t>(rows), Info{});
    m_cols.assign(static_cast<size_t>(cols), Info{});
    RECT client;
    parent->GetClientRect(&client);
    return Create(nullptr, nullptr, style | WS_CHILD, client, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context)
{
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || !viewClass) return FALSE;
    // The initial size becomes the ideal of the whole row and column. When panes share a row, the
    // one created last decides its height.
    m_rows[static_cast<size_t>(row)].ideal = initialSize.cy;
    m_cols[static_cast<size_t>(col)].ideal = initialSize.cx;
    auto* view = static_cast<CWnd*>(viewClass->CreateObject());
    if (!view) return FALSE;
    // The pane starts at 0,0 and is put in its place by the next RecalcLayout, which finds it by
    // this id.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, initialSize.cx, initialSize.cy},
                      this, static_cast<UINT>(IdFromRowCol(row, col)), context)) {
        delete view;
        return FALSE;
    }
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    return CWnd::FromHandle(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row < 0 || row >= GetRowCount()) return;
    // Only stores the wish; nothing moves until RecalcLayout runs.
    m_rows[static_cast<size_t>(row)].ideal = ideal;
    m_rows[static_cast<size_t>(row)].minimum = minimum;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    if (col < 0 || col >= GetColumnCount()) return;
    m_cols[static_cast<size_t>(col)].ideal = ideal;
    m_cols[static_cast<size_t>(col)].minimum = minimum;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    // Both outputs are set before the range check, so a bad index yields zeros. The current size
    // is also 0 until the first layout.
    current = minimum = 0;
    if (row < 0 || row >= GetRowCount()) return;
    current = m_rows[static_cast<size_t>(row)].current;
    minimum = m_rows[static_cast<size_t>(row)].minimum;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const
{
    current = minimum = 0;
    if (col < 0 || col >= GetColumnCount()) return;
    current = m_cols[static_cast<size_t>(col)].current;
    minimum = m_cols[static_cast<size_t>(col)].minimum;
}

namespace {
// Sizes along one axis: each pane its ideal size, the last what is left; gaps between them.
void layoutAxis(std::vector<int>& sizes, std::vector<int>& starts, const std::vector<int>& ideal, int total,
                int border, int gap)
{
    // With total 200, border 2, gap 7 and ideals 50, 60 and any third value, the panes start at 2,
    // 59 and 126 with sizes 50, 60 and 72; the last ends at 198, just inside the far border.
    int pos = border, n = static_cast<int>(ideal.size());
    sizes.assign(ideal.size(), 0);
    starts.assign(ideal.size(), 0);
    for (int i = 0; i < n; ++i) {
        int left = std::max(0, total - border - pos);
        // Negative ideals count as 0 and no pane takes more than is left, so in a window too small
        // the later panes shrink to 0.
        int s = (i == n - 1) ? left : std::min(std::max(ideal[static_cast<size_t>(i)], 0), left);
        starts[static_cast<size_t>(i)] = pos;
        sizes[static_cast<size_t>(i)] = s;
        pos += s + gap;
    }
}
}   // namespace

void CSplitterWnd::RecalcLayout()
{
    // Without a window there is no client area to divide.
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    std::vector<int> ideal, rowSize, rowStart, colSize, colStart;
    for (auto& r : m_rows) ideal.push_back(r.ideal);
    layoutAxis(rowSize, rowStart, ideal, client.bottom, m_cyBorder, m_cySplitterGap);
    ideal.clear();
    for (auto& c : m_cols) ideal.push_back(c.ideal);
    layoutAxis(colSize, colStart, ideal, client.right, m_cxBorder, m_cxSplitterGap);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].current = rowSize[r];
        for (size_t c = 0; c < m_cols.size(); ++c) {
            m_cols[c].current = colSize[c];
            // A cell whose pane has not been created is skipped; its row and column still take up
            // their space.
            if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(static_cast<int>(r), static_cast<int>(c))))
                ::MoveWindow(pane, colStart[c], rowStart[r], colSize[c], rowSize[r], TRUE);
        }
    }
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    Default();
    RecalcLayout();
}

// ---------------------------------------------------------------- Document templates

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{}

CDocument* CDocTemplate::OpenDocumentFile(LPCWSTR, BOOL makeVisible)
{
    // The document is made once and reused: a later call runs OnNewDocument on the same object.
    // Without a document class a plain CDocument serves.
    if (!m_document) {
        CObject* d = m_pDocClass ? m_pDocClass->CreateObject() : new CDocument;
        m_document.reset(static_cast<CDocument*>(d));
        if (!m_document) return nullptr;
        m_document->m_template = this;
    }
    if (!m_document->OnNewDocument()) return nullptr;
    auto* frame = static_cast<CFrameWnd*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
    // A template without a frame class gives a document with no window.
    if (!frame) return m_document.get();
    CCreateContext ctx;
    ctx.m_pNewViewClass = m_pViewClass;
    ctx.m_pCurrentDoc = m_document.get();
    ctx.m_pNewDocTemplate = this;
    ctx.m_pCurrentFrame = frame;
    CWinApp* app = AfxGetApp();
    // Set before LoadFrame, so code that runs while the frame is being created already finds a
    // main window; the failure path takes it back.
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &ctx)) {
        if (app && app->m_pMainWnd == frame) app->m_pMainWnd = nullptr;
        delete frame;
        return nullptr;
    }
    frame->InitialUpdateFrame(m_document.get(), makeVisible);
    return m_document.get();
}
