// The set-up steps the two set-up roads share: the claim-time set-up of the common control and
// the enable-time preparation that DeviceShareL's thread runs (CPtrDevicePreparationParts). Each
// step is here once, over the kit's exchanges (DeviceSetup) with this service's command ids.
//
// A CPtrSetupSteps is a short-lived view of the parts it is given (none is owned), made for one run
// of steps on the thread that runs them.
#pragma once

#include "printerkit/parts/DeviceSetup.h"

#include <string>

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrSetupSteps {
public:
    // The output records of the steps: a query that is answered, a setting that restarts the
    // printer, the set-up sequence, image data.
    static constexpr printerkit::PTR_DATA_INFO kQueryRecord{-1, -2, 1, 520, -1, 0, 848, 0};
    static constexpr printerkit::PTR_DATA_INFO kRestartRecord{-1, -2, 1, 520, -1, 0, 784, 0};
    static constexpr printerkit::PTR_DATA_INFO kSetupRecord{-2, -2, 1, 520, -1, 0, 800, 0};
    static constexpr printerkit::PTR_DATA_INFO kImageRecord{-2, -2, 1, 526, -1, 0, 801, 0};
    // The longest a query waits for its answer.
    static constexpr DWORD kReplyWaitMs = 5000;

    explicit CPtrSetupSteps(printerkit::DeviceSetupParts parts);

    // The set-up sequence: printer selection, left justification, margin 0, the clear-on-error
    // settings (0x10004 1 without OptionSendSync), the panel buttons off (OptionPanel 1), the
    // slip's removal settings, then the device key's InitDeviceCustom; then the statistics are
    // started (a failure clears CapStatisticsReporting and CapUpdateStatistics).
    LONG SendSetup(LONG* ext);
    CStringEx SetupSequence() const;
    // The device key's InitDeviceCustom: a binary value whole, a text value up to its end (a
    // value over the kit's limit gives nothing); empty when there is none.
    static CStringEx InitDeviceCustom(const std::u16string& deviceKey);
    // The device key's "GroupID" (empty when it cannot be read).
    static std::u16string GroupId(const std::u16string& deviceKey);

    // The receipt's paper width setting as the printer holds it: -1 when the receipt has none
    // (0x4002A without 0x01), else 0 or 1 from the answer's eighth byte. 106 with 10007 without
    // an answer, 106 with 0 for an answer of 9 bytes or less.
    LONG QueryPaperWidth(LONG* answer, LONG* ext);
    // Writes OptionPaperIndex (-1 counts as 0) when it differs from current and waits for the
    // printer's restart; *changed 1 then.
    LONG ApplyPaperIndex(LONG current, LONG* changed, LONG* ext);

    printerkit::DeviceSetup& Setup() { return m_setup; }
    const printerkit::DeviceSetupParts& Parts() const { return m_parts; }

private:
    printerkit::DeviceSetupParts m_parts;
    printerkit::DeviceSetup m_setup;
};

}   // namespace posprinterlegacy
