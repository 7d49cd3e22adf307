// The Wi-Fi page's controller: one view, and the host's function codes mapped onto it.
#pragma once

#include "pagekit/FormViewCtrl.h"

class CWiFi12View;

namespace wifipage {
// The host's backup function code (argument ignored).
constexpr int kBackupCode = 16;
}   // namespace wifipage

class CWiFi12ViewCtrl : public CFormViewCtrl {
public:
    CWiFi12ViewCtrl();
    int CallFunction(int code, INT_PTR data) override;
    void OnPageShown() override;
    void CreateViews() override;

protected:
    // The page's view; a test makes one that reaches its own managers.
    virtual CWiFi12View* MakeView();
    CWiFi12View* View() const;
};
