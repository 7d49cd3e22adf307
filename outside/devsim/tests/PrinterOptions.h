// What the in-process printer tests start a printer with: the model files of this build.
#pragma once

#include "outside/devsim/Printer.h"

namespace devsim::testing {

inline Options options()
{
    Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    return o;
}

}   // namespace devsim::testing
