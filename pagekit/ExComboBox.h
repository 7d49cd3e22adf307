// The framework's combo box: items addressed by their item data, and an optional tool tip that
// mouse moves are relayed to.
#pragma once

#include "platform/ui/Ctrl.h"

#include <memory>

// The relay request an attached tool tip receives: lParam points to the MSG of the mouse move.
constexpr UINT kToolTipRelayEvent = WM_USER + 7;

// Selects the first item of the combo box that carries value and returns its index; -1, with no
// item selected, when none does (or for a null box).
int SelectComboItemByData(CComboBox* box, DWORD_PTR value);

class CExComboBox : public CComboBox {
public:
    CExComboBox();
    ~CExComboBox() override;

    // Selects the first item carrying value; item 0 and false when none does.
    BOOL SelectByItemData(DWORD value);
    // Of the selected item, or of item 0 when nothing is selected.
    DWORD GetComboSelectedItemData() const;
    CString GetComboSelectedText() const;
    void ClearComboBox();

    // The combo box owns the tool tip from here on and destroys it with itself.
    void SetToolTip(std::unique_ptr<CWnd> toolTip);
    CWnd* GetToolTip() const { return m_pToolTip.get(); }

    virtual void OnMouseMove(UINT flags, POINT point);

protected:
    std::unique_ptr<CWnd> m_pToolTip;
};
