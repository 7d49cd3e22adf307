// The menu tree on the left of the main frame: one tree item per listed menu entry, the pages'
// plug-ins bound while it is built, and the protocol by which the shown page and the next one may
// refuse a change of page.
#pragma once

#include "utility/frame/MenuFile.h"

#include "pagekit/LangResMgr.h"

#include "platform/ui/Frame.h"

#include <vector>

class CMainFrame;

class CUtilExpandMenuView : public CTreeView {
    DECLARE_DYNCREATE(CUtilExpandMenuView)
public:
    CUtilExpandMenuView();
    ~CUtilExpandMenuView() override;

    void OnInitialUpdate() override;
    void OnSetFocus(CWnd* old) override;
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context) override;

    std::u16string GetMenuFileName() const;
    void ApplyTitle();
    void InsertTreeItems();
    void SelectFirstPage();
    bool SetBranchHighlight(int itemId, bool on);
    void OnSelChanged(HTREEITEM item);
    int CallItemFunction(int itemId, int code, INT_PTR argument);
    static int CopyItemName(const CMenuItem& item, char16_t* buffer);
    // Every entry of the shown list, then of the hidden list, unbound in order.
    void UnbindAll();

    MenuItemList& ShownItems() { return m_items; }
    MenuItemList& HiddenItems() { return m_hidden; }
    CMenuItem* ShownItem() const;
    int ShownIndex() const { return m_nShownItem; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsBusy() const { return m_bBusy; }
    HTREEITEM TreeItemOf(int index) const;
    int MenuWidth() const { return m_nMenuWidth; }
    const std::vector<int>& ProgressTrail() const { return m_progressTrail; }

    // The width of the selected-item bitmap when MENU_ITEM_WIDTH is -1.
    static constexpr int kSelectedBitmapWidth = 200;

private:
    void OnCustomDraw(NMTVCUSTOMDRAW* cd, LRESULT* result);
    CMainFrame* Frame() const;

    MenuItemList m_items;
    MenuItemList m_hidden;
    MenuSettings m_settings;
    std::u16string m_menuPath;
    CLangResMgr m_texts;
    int m_nItemHeight = 0;
    int m_nMenuWidth = 0;
    int m_nHotItem = -1;
    int m_nPressedItem = -1;
    int m_nShownItem = -1;
    bool m_bBusy = false;
    bool m_bBuilt = false;
    HTREEITEM m_previousSelection = nullptr;
    std::vector<HTREEITEM> m_treeItems;   // by index in the shown list
    std::vector<int> m_progressTrail;
};
