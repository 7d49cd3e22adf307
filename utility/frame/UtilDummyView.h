// The empty view in the page pane of the main frame, beside the menu tree: every page's views are
// its children and are told of its size.
#pragma once

#include "platform/ui/Frame.h"

class CUtilDummyView : public CView {
    DECLARE_DYNCREATE(CUtilDummyView)
public:
    void OnDraw(CDC* dc) override;
    // After the view's own sizing, each child window receives the same WM_SIZE.
    void OnSize(UINT type, int cx, int cy) override;
};
