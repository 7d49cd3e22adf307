// The menu tree on the left of the main frame: one tree item per listed menu entry, the pages'
// plug-ins bound while it is built, and the protocol by which the shown page and the next one may
// refuse a change of page.
#pragma once

#include "utility/frame/MenuFile.h"
#include "utility/frame/MenuPictures.h"

#include "pagekit/LangResMgr.h"

#include "platform/ui/Frame.h"

#include <vector>

class CMainFrame;

// How one entry of the tree is drawn: its state, which bar lies under it, where it begins, and the
// font and colour of its text.
namespace menudraw {
enum class ItemState { Plain = 0, Shown = 1, Focused = 2, Expanded = 3 };
enum class Bar { None, Selected, Selecting, Hot };
constexpr int kTextOffset = 12;   // the text begins this far right of the entry's indent
constexpr COLORREF kHeadingColor = 0xA00000;
constexpr int kHeadingPoints = 10;
constexpr int kWindowFontPoints = 9;   // the tree's font when the menu file gives no size
inline constexpr char16_t kFace[] = u"Meiryo UI";

struct ItemLook {
    ItemState state = ItemState::Plain;
    Bar bar = Bar::None;
    int indent = 0;   // where the bar and a heading's marker begin
    int textLeft = 0;
    bool bold = false;
    int points = 0;
    COLORREF color = 0;
    UINT marker = 0;   // the group marker of a heading; 0 for a page's entry
};
struct ItemFacts {
    bool expanded = false;
    bool focused = false;
    bool pressed = false;
    bool hot = false;
};
// shown: the entry of the page on view.
ItemState StateOf(const ItemFacts& facts, bool shown);
// The shown entry's bar before the pressed one's before the hot one's.
Bar BarOf(const ItemFacts& facts, bool shown);
// Levels above 4 use the last indent.
int IndentOf(const MenuSettings& settings, int level);
// DEFALT_FONT_SIZE + 4 points, or the window's size when the file gives none.
int TreeFontPoints(const MenuSettings& settings);
ItemLook LookOf(const CMenuItem& item, const MenuSettings& settings, int treePoints, const ItemFacts& facts);
// The size a bar is drawn at: its own, or stretched to at least MENU_ITEM_WIDTH x MENU_ITEM_HEIGHT.
SIZE BarSize(int width, int height, const MenuSettings& settings);
}   // namespace menudraw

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
    int HotIndex() const { return m_nHotItem; }
    int PressedIndex() const { return m_nPressedItem; }
    bool HasCapture() const { return m_bCaptured; }
    int TreeFontPoints() const { return m_nTreePoints; }
    const MenuSettings& Settings() const { return m_settings; }
    const MenuPictures& Pictures() const { return m_pictures; }

    // The width of the program's selected-item bitmap, the menu's width when MENU_ITEM_WIDTH is -1
    // and the menu file names no picture of its own.
    static constexpr int kSelectedBitmapWidth = menupic::kBarWidth;

private:
    void OnCustomDraw(NMTVCUSTOMDRAW* cd, LRESULT* result);
    void DrawEntry(const NMTVCUSTOMDRAW& cd, size_t index);
    HFONT FontOf(bool bold, int points);
    // The pointer at `point`; the left button down or not.
    void OnMouse(LPARAM point, bool buttonDown);
    void SetHotAndPressed(int hot, int pressed);
    void InvalidateItem(int index);
    int IndexAt(LPARAM point) const;
    void RedrawAfterExpansion();
    CMainFrame* Frame() const;

    MenuItemList m_items;
    MenuItemList m_hidden;
    MenuSettings m_settings;
    MenuPictures m_pictures;
    int m_nTreePoints = menudraw::kWindowFontPoints;
    HFONT m_treeFont = nullptr;
    std::vector<std::pair<int, HFONT>> m_fonts;   // by points, negative for bold
    bool m_bCaptured = false;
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
