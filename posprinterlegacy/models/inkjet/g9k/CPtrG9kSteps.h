// The inkjet slip family's claim-time steps, written once for both roads that run them: the
// control's claim (CPtrG9kCtl and its descendants) and the shared printer's preparation
// (CPtrG9kDevicePreparationParts). A CPtrG9kSteps is a short-lived view of the parts it is given
// (none owned), made for one run on the thread that runs it; its waits are the pumping waits of
// the platform clock.
#pragma once

#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrSetupSteps.h"
#include "printerkit/parts/DeviceSetup.h"

#include <string>

namespace posprinterlegacy {

class CPtrG9kSteps {
public:
    explicit CPtrG9kSteps(printerkit::DeviceSetupParts parts);

    // How the font size answer is taken: both stations from their byte ("1" large, any other
    // normal), or only "1" switching a station to the large type.
    enum class FontRule { Both, LargeOnly };
    // GS ( E 4 8 and its answer (reply kind 6, 5000 ms): byte 3 the receipt, byte 4 the slip.
    // 106/10007 without an answer, 106 with 0 for an answer of 9 bytes or less or a type the
    // store refuses.
    LONG ReadFontSizeTypes(FontRule rule, LONG* ext);
    // The receipt's paper layout as the printer holds it: -1 (nothing asked) without a settable
    // layout (0x4002A bit 0), else byte 4 of the answer: "2" 3, "4" 2, "5" 0, any other 1.
    // 106/10007 without an answer or with one too short for byte 4. Stored as 0x40004 when
    // OptionPaperInvariable has bit 0.
    LONG ReadPaperLayout(LONG* index, LONG* ext);
    // Writes OptionPaperIndex (-1 counts as 0) when it differs from current, with the exclusive
    // port use around the write and the printer's restart; *changed 1 and 0x40004 the new index.
    LONG ApplyPaperLayout(LONG current, LONG* changed, LONG* ext);
    // The reset of the printer's settings (0x10007 non-zero) and its restart; *flag 1 after it.
    LONG ResetPrinterAndWait(LONG* flag, LONG* ext);
    // The restart wait: up to half the time for the printer to go (items 4, 7, 8), then until the
    // time is up for it to be back (item 5, or 6 with 0x10007; item 9 clear), a "Ptrs_P" printer
    // without power reporting settling 5000 ms more. *out 1, or 10019 with 106.
    LONG WaitForPrinterRestart(LONG timeout, LONG* out);
    // The restart wait's time: 30000 ms for "Ptrs_E", else 15000 ms.
    DWORD RestartTime() const;
    // The capability byte of information text 14 (its first byte): both sides (0x02) and, with
    // ocrB, the OCR-B typeface (0x08).
    void ApplyBothSides(LONG on);
    // The first byte of the printer's information text 14 (the family's capability bits), -1
    // when it was not read.
    static LONG CapabilityByte(CPtrCommonInfo* info);
    // The both-sides capability from that byte (0x02) after the identity was read; a printer
    // whose texts were read (0x10000 2) without that text has none, one whose texts are not asked
    // (0x10000 1) keeps the model's value.
    void ApplyCapabilityText(CPtrCommonInfo* info);
    void ApplyTypeface(LONG byte);
    // The OCR-B models' set-up: the common sequence with every InitDeviceCustom byte, sent with
    // flags 8 (no condition check, ErrorLevel kept as the output sets it), then the statistics
    // started again (a failure clears their capabilities).
    LONG SendOcrbSetup(LONG* ext);
    static constexpr printerkit::PTR_DATA_INFO kOcrbSetupRecord{-2, -2, 1, 8, -1, 0, 0x320, 0};

    // A station's font size type in the model's store; 0 when the store refuses it.
    LONG SetFontSizeType(LONG stationIndex, LONG type);

    printerkit::DeviceSetup& Setup() { return m_setup; }

private:
    // A setting that restarts the printer: sent with the exclusive port use around it and the
    // restart wait; *flag 1 once the printer is back.
    LONG SendRestartingExclusive(const CStringEx& bytes, LONG* flag, LONG* ext);

    printerkit::DeviceSetupParts m_parts;
    printerkit::DeviceSetup m_setup;
};

}   // namespace posprinterlegacy
