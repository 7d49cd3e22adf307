// The scriptable double of the legacy service base (library ServiceBaseL_double): the same classes
// as ServiceBaseL.so, with every port leading to a fake printer, one per port value (a set-up
// record's port name is its port value; no port library is loaded):
//
//   auto p = iocore::fake::FakePrinter::get(u"COM1");      // the fake behind "Port" COM1
//   p->script({0x1D, 0x49, 0x01}, {0x20});                 // reply when a write contains GS I 1
//   p->queueSendKinds({100, 0});                            // the next write: accepted, then sent
//
// Waits run on the platform clock. A logical device needs its registry key and "Port" value.
#pragma once

#include "outside/IoCoreCommon/FakePrinter.h"
#include "outside/ServiceBaseL/include/ServiceBaseLExport.h"
