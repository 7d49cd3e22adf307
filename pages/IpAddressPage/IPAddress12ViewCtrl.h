// The IPv4 address page's controller: one view, and the host's function codes mapped onto it.
#pragma once

#include "pagekit/LaterPageCtrl.h"

class CIPAddress12View;

class CIPAddress12ViewCtrl : public pagekit::CLaterPageCtrl {
public:
    CIPAddress12ViewCtrl();
    int CallFunction(int code, INT_PTR data) override;
    void OnPageShown() override;
    void CreateViews() override;

    CIPAddress12View* View() const;
};
