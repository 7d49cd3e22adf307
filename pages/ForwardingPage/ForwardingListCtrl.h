// The candidate list of the print-forwarding page: one row per printer of the printer's list,
// column 0 its device ID, columns 1 and 2 the printers that take its jobs when it cannot (each cell
// edited in place with a drop-down choice box that opens over it), column 3 empty, its painting
// drawing the drop-down marks of columns 1 and 2. The page keeps the rows and their boxes; the
// list only borrows them. Rows are 20 pixels high.
#pragma once

#include "pagekit/SettingListCtrl.h"

#include "platform/ui/ImageList.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The in-place choice box of a cell: the no-printer choice and the other printers of the list.
// The setting list's drop-down row with its choices given, a value found by its first match and a
// text looked up among the choices; an edit that ends with nothing chosen keeps the first choice.
class CDeviceIdListItem : public CComboBoxListItem {
public:
    ~CDeviceIdListItem() override;

    // The box (re)made hidden, as a drop-down list child of parent with that control id, in the
    // parent's font, with the choices (data 0) and the first selected. False when it cannot be made.
    bool Create(int id, CWnd* parent, const std::vector<std::u16string>& choices);

    bool SetValue(int value) override;
    // The remembered choice becomes the first whose text equals text exactly (0 when none); the box
    // selects it.
    void SetText(const std::u16string& text) override;
    // The remembered choice's text.
    void ReadEditorText(std::u16string& text) override;

    const std::vector<std::pair<std::u16string, int>>& Choices() const { return Entries(); }

protected:
    void OnEndEdit() override;
};

// A row of the list. flag is 1 when the page found a candidate entry for the device ID.
struct ForwardingRow {
    int flag = 0;
    std::u16string deviceId;
    std::unique_ptr<CDeviceIdListItem> secondary;   // column 1
    std::unique_ptr<CDeviceIdListItem> tertiary;    // column 2
};

class CForwardingListCtrl : public CInPlaceListCtrl {
public:
    static constexpr int kDeviceColumn = 0;
    static constexpr int kSecondaryColumn = 1;
    static constexpr int kTertiaryColumn = 2;
    static constexpr int kMarkColumn = 3;
    static constexpr int kRowHeight = 20;
    using Mark = std::array<POINT, 3>;

    CForwardingListCtrl();
    ~CForwardingListCtrl() override;

    // Keeps the pointer; false for null.
    virtual bool SetRows(std::vector<ForwardingRow>* rows);
    // Rows 20 pixels high (a state image list of that height) and grid lines.
    virtual void Initialize();
    virtual void RefreshAll();
    // The items made anew from the rows; the list hears from every box when it closes.
    virtual void Fill();
    void OnItemChanged() override { RefreshRow(m_nEditRow); }

    // The marks of a row's cells in columns 1 and 2, as they are drawn.
    std::vector<Mark> DropMarks(int row) const;
    // Draws them on the list's window context unless a cell is being opened or refreshed.
    void DrawDropMarks(int row);
    // The box of a row's cell (column 1 or 2); null for any other.
    CDeviceIdListItem* BoxOf(int row, int column) const;

protected:
    bool IsEditColumn(int column) const override
    {
        return column == kSecondaryColumn || column == kTertiaryColumn;
    }
    void BeginEdit(int row, int column) override;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw) override;
    void RefreshRow(int row);
    void OnStateChanged(const NMLISTVIEW* change);

    std::vector<ForwardingRow>* m_pRows = nullptr;
    CImageList m_states;
};
