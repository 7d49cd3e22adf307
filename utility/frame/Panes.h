// The panes around the menu tree. The status pane and the batch-save view have parts of their
// own; until those exist these keep the frame's contract: what is sent to them is answered.
#pragma once

#include "utility/frame/MenuDLLProc.h"

#include "platform/ui/Frame.h"

// The placeholder view whose window is the parent of every page's views.
class CUtilDummyView : public CView {
    DECLARE_DYNCREATE(CUtilDummyView)
public:
    void OnDraw(CDC* dc) override;
};

class CUtilStatusView : public CView {
    DECLARE_DYNCREATE(CUtilStatusView)
public:
    CUtilStatusView();
    void OnDraw(CDC* dc) override;
    void SetItems(const MenuItemList* items) { m_pItems = items; }
    // Reads every page's settings from the printer.
    virtual void ReadAllSettings() {}
    virtual void ResumeReports() { m_bPaused = false; }
    virtual void PauseReports() { m_bPaused = true; }

    int m_nState = 0;          // the printer state WM_STATUS_QUERY reports
    int m_nPrevState = 0;
    bool m_bPaused = false;
    int m_nReloads = 0;
    const MenuItemList* m_pItems = nullptr;
};

class CUtilBatchSaveView : public CView {
    DECLARE_DYNCREATE(CUtilBatchSaveView)
public:
    CUtilBatchSaveView();
    void OnDraw(CDC* dc) override;
    void SetItems(CWnd* frame, const MenuItemList* items) { m_pFrame = frame; m_pItems = items; }
    // 1: the program may close without asking.
    virtual int CloseCheck() { return 0; }
    bool IsChanged() const { return m_modified != 0; }

    LPARAM m_modified = 0;
    bool m_bEnabled = true;
    CWnd* m_pFrame = nullptr;
    const MenuItemList* m_pItems = nullptr;
};
