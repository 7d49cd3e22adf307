// The framework's IP-address control: its fields show black text while IsInputValid holds and red
// text when it does not. Derived controls check the address.
#pragma once

#include "platform/ui/Ctrl.h"

class CExIPAddressCtrl : public CIPAddressCtrl {
public:
    CExIPAddressCtrl();
    ~CExIPAddressCtrl() override;

    virtual BOOL IsInputValid() { return TRUE; }
    // A colour request of one of the field edits (ctlColor: the request's kind).
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* field, UINT ctlColor);

protected:
    HBRUSH m_hBackBrush = nullptr;
};
