// The setting list: a report-style list view whose rows are settings (column 0 the name, column 1
// the value, a narrow empty column 2). A click on a value cell opens the row's own editor over the
// cell (a drop-down list, an edit box, or an edit box with an up-down control); when the editor
// loses the focus it takes the new value and the cell shows it again. The owner creates the
// items, fills them from its language texts and keeps them; the list never owns them.
#pragma once

#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Told by an item when its editor has taken a new value.
class ISettingItem {
public:
    virtual ~ISettingItem() = default;
    virtual void OnItemChanged() = 0;
};

// One row of the list.
class IListItem {
public:
    enum TextKind : int { kTitle = 1, kValueText = 2 };
    virtual ~IListItem() = default;
    virtual bool SetValue(int value) = 0;
    virtual int GetValue() = 0;
    virtual void SetText(const std::u16string& text) = 0;
    virtual void ReadEditorText(std::u16string& text) = 0;
    // kTitle or kValueText; false and an empty text for other kinds.
    virtual bool GetText(int kind, std::u16string& text) = 0;
    // Shows the editor at that rectangle of the list's client area and gives it the focus.
    virtual bool ShowEditor(int x, int y, int width, int height) = 0;
    virtual void SetNotifyTarget(ISettingItem* target) = 0;
};

class ISettingList {
public:
    virtual ~ISettingList() = default;
    virtual bool AddItem(IListItem* item) = 0;   // false for null
    virtual void Build() = 0;
    virtual void RefreshAll() = 0;
};

// The in-place mechanics of the lists whose cells open an editor: a click on an editable cell
// opens it; the focus that a press of the mouse button gives the list opens the cell under the
// press (focus from the keyboard opens nothing); a scroll or a heading divider's drag gives the list
// the focus, which closes an open editor through its focus loss and opens no other. A derived list
// names its editable columns and opens a cell; the lock keeps its drawing out while a cell opens.
class CInPlaceListCtrl : public CListCtrl, public ISettingItem {
public:
    CInPlaceListCtrl();
    ~CInPlaceListCtrl() override;

    int GetEditRow() const { return m_nEditRow; }
    // The rectangle of an editor over the cell in the list's client area: one pixel inside its
    // top-left corner, as high as the cell, ending at the cell's right or, for a cell reaching
    // beyond the list, 4 pixels inside the list's width. False when the cell has no rectangle.
    bool CellEditorRect(int row, int column, RECT& out) const;
    // The list window's width.
    LONG ListWidth() const;

protected:
    virtual bool IsEditColumn(int column) const = 0;
    virtual void BeginEdit(int row, int column) = 0;
    virtual LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw) = 0;

    void OnClick(NMHDR* header);
    void OnListSetFocus();
    void OnBeginScrollOrTrack();
    // A filled black triangle on the list's window context (a pen and a brush made for it).
    void DrawMark(const POINT (&corners)[3]);

    int m_nEditRow = -1;
    bool m_bSuppressEdit = false;
    bool m_bPressed = false;
    POINT m_ptPress{};
    std::recursive_mutex m_lock;
};

class CSettingListCtrl : public CInPlaceListCtrl, public ISettingList {
public:
    static constexpr int kNameColumn = 0;
    static constexpr int kValueColumn = 1;
    static constexpr int kMarkColumn = 2;

    CSettingListCtrl();
    ~CSettingListCtrl() override;

    bool AddItem(IListItem* item) override;
    void Build() override;
    void RefreshAll() override;
    void OnItemChanged() override;

    // Opens the editor of row over its value cell.
    virtual void StartEdit(int row);
    // The editor's rectangle for row in the list's client area; false for a row without a cell.
    bool EditorRect(int row, RECT& out) const;
    // The corners of row's drop-down mark; false when the row gets none.
    bool DropDownMarkPoints(int row, POINT (&corners)[3]) const;
    // Draws row's mark on the list's window context unless the list is busy.
    void DrawDropDownMark(int row);

    const std::vector<IListItem*>& Items() const { return m_items; }

protected:
    bool IsEditColumn(int column) const override { return column == kValueColumn; }
    void BeginEdit(int row, int) override { StartEdit(row); }
    void RefreshRow(int row);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw) override;

    std::vector<IListItem*> m_items;
    bool m_bBuilt = false;
};

// A row whose value is one entry of a drop-down list.
class CComboBoxListItem : public CExComboBox, public IListItem {
public:
    CComboBoxListItem();
    // The drop-down as a child of list with control id id; the title is string id of the page's
    // texts, the entries the combo items of id + 1. False without a title.
    bool Create(int id, CWnd* list, const CLangResMgr& texts);

    bool SetValue(int value) override;
    int GetValue() override;
    void SetText(const std::u16string&) override {}
    void ReadEditorText(std::u16string&) override {}
    bool GetText(int kind, std::u16string& text) override;
    bool ShowEditor(int x, int y, int width, int height) override;
    void SetNotifyTarget(ISettingItem* target) override { m_pTarget = target; }

    void AddEntry(std::u16string text, int value) { m_entries.emplace_back(std::move(text), value); }
    const std::vector<std::pair<std::u16string, int>>& Entries() const { return m_entries; }
    int GetCurrentIndex() const { return m_nCurrent; }

protected:
    // The edit ended (focus left the box): the choice is taken and the target told.
    virtual void OnEndEdit();

    std::u16string m_strTitle;
    std::vector<std::pair<std::u16string, int>> m_entries;
    int m_nCurrent = 0;
    ISettingItem* m_pTarget = nullptr;
    std::recursive_mutex m_lock;
};

// A row whose value is typed into an edit box.
class CEditListItem : public CExEdit, public IListItem {
public:
    CEditListItem();
    // A bordered edit, hidden until it edits, as a child of list with control id id; the title is
    // string id of the page's texts. False without a title.
    virtual bool Create(int id, CWnd* list, const CLangResMgr& texts);

    bool SetValue(int value) override;
    int GetValue() override { return m_nValue; }
    void SetText(const std::u16string& text) override { m_strText = text; }
    void ReadEditorText(std::u16string& text) override;
    bool GetText(int kind, std::u16string& text) override;
    bool ShowEditor(int x, int y, int width, int height) override;
    void SetNotifyTarget(ISettingItem* target) override { m_pTarget = target; }
    void OnKillFocus(CWnd* next) override;

protected:
    virtual void TakeEditorValue();

    std::u16string m_strTitle;
    int m_nValue = -1;
    std::u16string m_strText;
    ISettingItem* m_pTarget = nullptr;
};

// An edit row with an up-down control; its value is a signed 16-bit number.
class CSpinEditListItem : public CEditListItem {
public:
    // Set before Create.
    void SetLimits(int minimum, int maximum)
    {
        m_nMinimum = minimum;
        m_nMaximum = maximum;
    }
    bool Create(int id, CWnd* list, const CLangResMgr& texts) override;
    bool GetText(int kind, std::u16string& text) override;
    bool ShowEditor(int x, int y, int width, int height) override;

    CSpinButtonCtrl m_spin;

protected:
    void TakeEditorValue() override;

    int m_nMinimum = 0;
    int m_nMaximum = 0;
    CLangResMgr m_texts;
};
