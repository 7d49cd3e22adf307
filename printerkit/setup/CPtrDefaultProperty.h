// The "Printing Properties" page: the default characters per line and line spacing of the receipt
// and of both slip sides, and the default character set. While it is open it sets the chosen
// characters per line on the open device, so that the station's own limits bound the spacing. The
// receipt-only form hides and disables the slip's and the back side's controls, whose handlers do
// nothing.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"
#include "printerkit/setup/SetupPages.h"

namespace printerkit {

class CPtrDefaultProperty : public CPropertyPage {
public:
    CPtrDefaultProperty(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options,
                        SetupStations stations = SetupStations::All);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

    // One characters-per-line list with its spacing edit: receipt, slip face, slip back.
    enum class Side { Receipt, Face, Back };

protected:
    int FillComboFromList(int listId, const std::u16string& list);
    void SelectSlipSide(LONG side);
    void ClampSpacing(Side side);
    void SelectCurrentLineChars(Side side);
    void InitCharacterSetList();
    void OnSelchangeLineChars(Side side);
    void HideStationControls(std::initializer_list<int> ids);

    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    int m_spacing[3] = {0, 0, 0};
    int m_index[3] = {0, 0, 0};
    SetupStations m_stations;
    bool m_receipt = false, m_slip = false, m_bothSides = false;
};

}   // namespace printerkit
