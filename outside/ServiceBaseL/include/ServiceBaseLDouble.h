// The scriptable double of the legacy service base (library ServiceBaseL_double): the same classes
// as ServiceBaseL.so, with every port leading to a fake printer, one per port value (a set-up
// record's port name is its port value; no port library is loaded):
//
//   auto p = iocore::fake::FakePrinter::get(u"COM1");      // the fake behind "Port" COM1
//   p->script({0x1D, 0x49, 0x01}, {0x20});                 // reply when a write contains GS I 1
//   p->queueSendKinds({100, 0});                            // the next write: accepted, then sent
//   servicebasel::fake::portEvent(u"COM1", 0x40000);       // every receiver on COM1: PortEvent
//
// Waits run on the platform clock. A logical device needs its registry key and "Port" value.
#pragma once

#include "outside/IoCoreCommon/FakePrinter.h"
#include "outside/ServiceBaseL/include/ServiceBaseLExport.h"

#include <string>

namespace servicebasel::fake {

// The notice code that carries a port condition through the fake's connection (the double's own;
// no real port sends it). The four bytes after it are the condition bits, low byte first.
inline constexpr LONG kPortEventNotice = -0x40000;

// A port condition of the fake printer of a port value: every port object on it hands the bits to
// its receiver as PortEvent on the connection's reader thread (data and conditions are queued
// apart: wait for the data that must come first before raising the condition).
void portEvent(const std::u16string& port, LONG bits);

}   // namespace servicebasel::fake
