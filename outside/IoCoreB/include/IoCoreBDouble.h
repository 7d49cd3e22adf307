// The scriptable double of device core B (library IoCoreB_double): the same classes as IoCoreB.so,
// with every port leading to a fake printer, one per port value, so the logical devices of one
// printer (printer, drawer, display with the same "Port") share it:
//
//   auto p = iocore::fake::FakePrinter::get(u"COM1");      // the fake behind "Port" COM1
//   p->script({0x1D, 0x49, 0x01}, {0x20});                 // reply when a write contains GS I 1
//   p->queueSendKinds({100, 0});                            // the next write: accepted, then sent
//   p->emitData({0x14, 0x00, 0x00, 0x0F});                  // an automatic status
//   p->setReachable(false);                                 // every object sees power 2
//   p->setPower(3);                                         // the line reports power 3
//   iocore::fake::setStateItem(10, -1, 1);                  // IsState(10, any) answers 1
//
// Waits run on the platform clock. The logical device needs its registry key and "Port" value.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
#include "outside/IoCoreCommon/FakePrinter.h"
