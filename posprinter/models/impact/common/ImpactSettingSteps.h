// The claim-time settings of the N613 impact printers, one function each for both set-up roads:
// the control's claim (SetupRoad::Claim) and the device core's preparation thread through the
// family's preparation parts (SetupRoad::Enable). They make the printer's stored settings agree
// with the logical device's options: the power-on notification (the user-memory record 0x80 0x23
// 0x34), the paper width (customized value 3), on the multilingual models the Chinese font mode
// (memory switch 2) and on the black-mark models the multi-byte print direction (memory switch 8).
// A setting written restarts the printer; the steps wait for its return and report 1, so that the
// caller initialises it again.
//
// The steps run on the thread that claims or prepares the printer; exclusive port use keeps other
// service objects sharing the port away from a write until the printer is back.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/DeviceSetup.h"

namespace posprinter {

class ImpactSettingSteps {
public:
    enum class Model { Single, Multilingual, MarkPaper };

    ImpactSettingSteps(const printerkit::DeviceSetupParts& parts, Model model, printerkit::SetupRoad road)
        : m_parts(parts), m_setup(parts), m_model(model), m_road(road)
    {}

    // The sequence of the model: on the claim road the power-on notification read and switch-on,
    // then the paper width read and write, the font mode (multilingual and black-mark models) and
    // the print direction (black-mark models). report 1 when a write restarted the printer. The
    // first failure ends it.
    LONG CheckPrinterSettings(LONG* report, LONG* ext);
    // The N613II sequence: on the claim road the notification read and switch-on, then the paper
    // width read (an index 0 to 2 goes to 0x40004; the width is not written) and, on the black-mark
    // models, the direction read. report 1 when the switch-on restarted the printer, so that the
    // caller initialises it again.
    LONG CheckSecondGenerationSettings(LONG* report, LONG* ext);

    // Power-on notification (0x10007 set): GS I q, byte 1 of the reply not '0' is on.
    LONG CheckMemorySwitch(LONG* enabled, LONG* ext);
    // Switches it on in the user-memory record (the record byte OR 0x42) and waits for the restart.
    LONG WriteMemorySwitch(LONG* report, LONG* ext);
    // Paper width (receipt 0x4002A bit 0): customized value 3, reply byte 4 '5' 0, '4' 1, '2' 2; an
    // answer of another value leaves -1.
    LONG ReadPaperWidth(LONG* index, LONG* ext);
    // Writes OptionPaperIndex (-1 counts as 0) when it differs from an index read as 0 to 2; an
    // index the printer did not answer writes nothing. Then 0x40004 := the option.
    LONG WritePaperWidth(LONG index, LONG* report, LONG* ext);
    // Chinese font mode (CapCharacterSet 11): "_CHINA GB2312" with OptionGBMode 1 or -1 writes memory
    // switch 2's sixth position '0'; "_CHINA GB18030" with OptionGBMode 2 writes '1'; else nothing.
    LONG ApplyGbModeSetting(LONG* report, LONG* ext);
    // Memory switch 8: an 11-byte '!' reply, byte 8 '0' or '1' (also into receipt 0x80011); any
    // other byte 8 is 111, another reply 106 with 10007.
    LONG ReadMultiByteSetting(LONG* direction, LONG* ext);
    // Writes OptionMultiCharPrintSetting (-1 counts as 0) unless OptionDontSetMultiCharPrint is 1 or
    // it equals the direction read; a direction other than 0 or 1 is 111.
    LONG WriteMultiByteSetting(LONG direction, LONG* report, LONG* ext);
    // The wait for the printer's restart (RestartWaitMs); the black-mark models also take item 6.
    LONG WaitForPrinterReady(LONG* report, LONG* ext);

    // 30000 ms in the sharing group "Ptrs_E", else 10000 ms.
    DWORD RestartWaitMs() const;

    static constexpr LONG kOptionGbMode = 35, kOptionDontSetMultiCharPrint = 36, kOptionMultiCharPrintSetting = 37;

private:
    printerkit::DeviceSetupParts m_parts;
    printerkit::DeviceSetup m_setup;
    Model m_model;
    printerkit::SetupRoad m_road;
};

}   // namespace posprinter
