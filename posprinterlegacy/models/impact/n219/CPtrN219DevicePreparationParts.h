// The QV-N219's parts of the shared-device preparation: the impact check, then the paper layout
// from information text 14; no settings refresh.
#pragma once

namespace posprinterlegacy {

class CPtrDevicePreparationParts;

CPtrDevicePreparationParts* MakeN219PreparationParts();

}   // namespace posprinterlegacy
