// The scriptable double of the device core (library IoCoreA_double): the same classes as
// IoCoreA.so, with every port leading to a fake printer that the test drives.
//
//   auto p = iocore::fake::FakePrinter::get(u"Printer1");    // the logical device's fake
//   p->script({0x1D, 0x49, 0x01}, {0x20});                    // reply when a write contains GS I 1
//   p->queueSendKinds({1});                                   // the next write fails
//   ... the code under test opens "Printer1" and sends ...
//   p->waitWrites(1, 2000); EXPECT_EQ(p->writes()[0], ...);
//
// The logical device still needs its registry key (the "Port" value is not read).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreCommon/FakePrinter.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>
