// The placeholder view and the batch-save band of the main frame; the status pane is
// UtilStatusView.h.
#pragma once

#include "utility/frame/MenuDLLProc.h"

#include "platform/ui/Frame.h"

// The placeholder view whose window is the parent of every page's views.
class CUtilDummyView : public CView {
    DECLARE_DYNCREATE(CUtilDummyView)
public:
    void OnDraw(CDC* dc) override;
};

class CUtilBatchSaveView : public CView {
    DECLARE_DYNCREATE(CUtilBatchSaveView)
public:
    CUtilBatchSaveView();
    void OnDraw(CDC* dc) override;
    void SetItems(CWnd* frame, const MenuItemList* items)
    {
        m_pFrame = frame;
        m_pItems = items;
    }
    // 1: the program may close without asking.
    virtual int CloseCheck() { return 0; }
    bool IsChanged() const { return m_modified != 0; }

    LPARAM m_modified = 0;
    bool m_bEnabled = true;
    CWnd* m_pFrame = nullptr;
    const MenuItemList* m_pItems = nullptr;
};
