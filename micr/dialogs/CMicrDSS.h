// The device-specific setting dialog (7003): the insertion error handling, the check font and the
// validation option of one logical device, read from and written to its CRegistryInfo. Modal,
// without a parent; OK writes every box as it stands (a disabled one too), Cancel writes nothing.
#pragma once

#include "micr/dialogs/DialogTemplates.h"
#include "platform/ui/Afx.h"

namespace micr {

class CRegistryInfo;

class CMicrDSS : public CDialog {
public:
    CMicrDSS();
    // Keeps both for the dialog's life (the settings are not owned); the template follows the
    // settings' service.
    void Init(CRegistryInfo*& info, int autoRemoveSelectable);

    BOOL OnInitDialog() override;
    // A refused write says so and leaves the dialog open, nothing changed.
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    MicrVariant variant() const;
    void OnRadioErrevent17();
    void OnRadioErrevent15();
    void OnRadioE13b();
    void OnRadioCmc7();
    bool checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

    CButton m_removalBox, m_parityBox;
    CRegistryInfo* m_pRegistry = nullptr;
    int m_autoRemoveSelectable = 0;
};

}   // namespace micr
