// The legacy service base's port and this service's reply classifier as the kit's port part opens
// them: BindLegacyCore makes them the device core of the kit's parts in this module (each control
// binds it when it opens).
#pragma once

namespace posprinterlegacy::devcore {

void BindLegacyCore();

}   // namespace posprinterlegacy::devcore
