// The "Default Value" page: the optional hardware the printer has (peeler, endorsement unit, auto
// cutter, OCR-B font, N124 compatibility), the font-size and paper-layout types and the multilingual
// font. Choosing a multilingual font switches the open device's multi-byte code page at once; the
// options are written at OK and Apply only. The receipt-only form clears and disables the slip's
// font size, the peeler and the endorsement unit, so it never writes options 30, 26 and 27.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"
#include "printerkit/setup/SetupPages.h"

namespace printerkit {

class CPtrDefaultValuePage : public CPropertyPage {
public:
    CPtrDefaultValuePage(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                         CPtrBaseOptions* options, SetupStations stations = SetupStations::All);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

    static std::vector<std::u16string> SplitList(const std::u16string& text)
    {
        return setup::splitList(text);
    }

private:
    void InitMultilingualFontList();
    // A "n:text" list of a station with its option: the last entry containing the option's number.
    void InitTypeList(int listId, LONG station, LONG listProperty, LONG option);
    void OnSelchangeMultilingualFont();

    std::u16string m_deviceKey;
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    SetupStations m_stations;
};

}   // namespace printerkit
