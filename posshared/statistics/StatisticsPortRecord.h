// The set-up record of the statistics port as CCommonStatistics::SetPortInfo makes it: the legacy
// service base's PORT_INIT_INFO, or its SERIAL_INIT_INFO for a port whose name holds "COM" (the
// size field tells them apart), with the port library's path and the port name as texts the
// record owns. FreePortInfo frees the record and its texts.
#pragma once

#include "outside/ServiceBaseL/include/PortInitInfo.h"
#include "platform/base/Types.h"

#include <string>

namespace posshared {

// The port library of a "Port" value: the file name of the first of "COM", "LPT", "USB", "NET",
// "WIR" it holds ("LegacyComIo.Dll", ...), empty for none.
std::string StatisticsPortLibrary(const std::string& port);
// The record values of the registry's index values; an index outside a table gives 0.
DWORD BaudRateOfIndex(DWORD index);
BYTE BitLengthOfIndex(DWORD index);
BYTE ParityOfIndex(DWORD index);
BYTE StopBitsOfIndex(DWORD index);

void FreePortInfo(PORT_INIT_INFO* info);

}   // namespace posshared
