// The simulated printer in this process (sim://MODEL ports): the one way that knows devsim, kept
// in a library of its own (portcommlib_sim) so that the rest of the port library never does.
#pragma once

#include "outside/PortCommLib/Transport.h"

#include <memory>
#include <string>

namespace portcomm {

// The folder of the simulator's model files: devsim-models beside this library.
std::string simModelsFolder();

std::unique_ptr<Transport> makeSimTransport(const Target& target);
// Makes sim:// ports open through makeSimTransport.
void installSimTransport();

}   // namespace portcomm
