// The two dialogs of the MICR services as template data: the device-specific setting dialog
// (7003) and the interactive check-health dialog (7002). Both services carry the same dialogs;
// only the numbers of the setting dialog's removal and parity boxes differ.
#pragma once

#include "micr/settings/MicrVariant.h"
#include "platform/ui/Resources.h"

namespace micr {

enum : UINT { IDD_MICR_DSS = 7003, IDD_MICR_CH3 = 7002 };

// The setting dialog's controls.
enum : int {
    IDC_RADIO_ERREVENT17 = 7002,   // an error event for every error during the insertion
    IDC_RADIO_ERREVENT15 = 7003,   // an error event for the specified errors only
    IDC_RADIO_E13B = 1058,
    IDC_RADIO_CMC7 = 1059,
    IDC_CHECK_VALIDATION = 9000,
};
// The check-health dialog's controls.
enum : int { IDC_BUTTON_READ = 7000, IDC_BUTTON_CLOSE = 7001, IDC_EDIT_RAWDATA = 1004 };

// The removal box ("Automatic check removal on read error.") and the parity box ("Fire ErrorEvent
// on check digit parity error.") of the service.
int removalBoxId(MicrVariant variant);
int parityBoxId(MicrVariant variant);

plat::ui::DialogTemplate settingDialogTemplate(MicrVariant variant);
plat::ui::DialogTemplate checkHealthDialogTemplate();

}   // namespace micr
