// The interactive check-health dialog of CheckHealth level 3: the user picks a station and presses
// Start as often as wanted; closing leaves the last result, its extended code and a text in the
// device's ResultCode, ResultCodeExtended and CheckHealthText.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrBaseCtl;

class CPtrCHInteractive : public CDialog {
public:
    explicit CPtrCHInteractive(CWnd* parent = nullptr);
    void SetControl(CPtrBaseCtl* control) { m_control = control; }
    void SetProperty(CPtrBaseProperty* property) { m_property = property; }
    BOOL OnInitDialog() override;
    void OnOK() override { StoreResult(); }
    void OnCancel() override { StoreResult(); }

    // "OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN" and the like.
    static std::u16string ResultText(LONG result, LONG extended);

protected:
    // The check Start runs for a station index; the control's interactive check unless a service
    // runs its own.
    virtual LONG RunCheck(LONG stationIndex, LONG* ext);
    // Whether Start does anything: a control is set.
    virtual bool HasCheck() const { return m_control != nullptr; }

private:
    void OnStart();
    void StoreResult();

    CPtrBaseCtl* m_control = nullptr;
    CPtrBaseProperty* m_property = nullptr;
    LONG m_result = 0;
    LONG m_extended = 0;
    std::u16string m_text;
};

}   // namespace printerkit
