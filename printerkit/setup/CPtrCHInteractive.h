// The interactive check-health dialog of CheckHealth level 3: the user picks a station and presses
// Start as often as wanted; closing leaves the last result, its extended code and a text in the
// device's ResultCode, ResultCodeExtended and CheckHealthText. The receipt-only form keeps the
// journal and slip buttons disabled, checks the receipt for the receipt's station index whatever
// is chosen, and names no journal or slip code in its result text.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"
#include "printerkit/setup/SetupPages.h"

#include <functional>

namespace printerkit {

class CPtrBaseCtl;

class CPtrCHInteractive : public CDialog {
public:
    explicit CPtrCHInteractive(CWnd* parent = nullptr, SetupStations stations = SetupStations::All);
    void SetControl(CPtrBaseCtl* control) { m_control = control; }
    // A service's own interactive check of a station index, in the control's place.
    using Check = std::function<LONG(LONG stationIndex, LONG* ext)>;
    void SetCheck(Check check) { m_check = std::move(check); }
    void SetProperty(CPtrBaseProperty* property) { m_property = property; }
    BOOL OnInitDialog() override;
    void OnOK() override { StoreResult(); }
    void OnCancel() override { StoreResult(); }

    // "OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN" and the like; other codes as ", %ld (0x%.8lx)", the
    // journal's and the slip's (202, 204) among them for a receipt-only service.
    static std::u16string ResultText(LONG result, LONG extended, SetupStations stations = SetupStations::All);

protected:
    // The check Start runs for a station index; the control's interactive check unless a service
    // runs its own.
    virtual LONG RunCheck(LONG stationIndex, LONG* ext);
    // Whether Start does anything: a control or a check is set.
    virtual bool HasCheck() const { return m_control != nullptr || static_cast<bool>(m_check); }

private:
    void OnStart();
    void StoreResult();

    SetupStations m_stations;
    Check m_check;
    CPtrBaseCtl* m_control = nullptr;
    CPtrBaseProperty* m_property = nullptr;
    LONG m_result = 0;
    LONG m_extended = 0;
    std::u16string m_text;
};

}   // namespace printerkit
