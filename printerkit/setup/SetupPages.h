// The page kinds and stations of the "Device Specific Settings" sheet, for the pages' files (the
// kinds are the options' own vocabulary: printerkit/parts/SetupPageKinds.h).
#pragma once

#include "printerkit/parts/SetupPageKinds.h"
