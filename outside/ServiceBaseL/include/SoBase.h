// The legacy OPOS service base: the common property object, the tracer, the event queue, the base
// class of every legacy service object (printer, line display, MICR), and the apartment class
// factory. The tracer, the queue and the factory are the device cores' (outside/IoCoreCommon/faces/
// ServiceBaseFace.h).
#pragma once

#include "outside/ServiceBaseL/include/ServiceBaseLExport.h"
#include "outside/IoCoreCommon/TraceWriter.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"
#include "platform/com/Automation.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace iocore {
class ControlLink;
class DeviceKey;
}

namespace servicebasel {

#include "outside/IoCoreCommon/faces/ServiceBaseFace.h"
#define SERVICEBASE_FIRE_HOOKS
#include "outside/IoCoreCommon/faces/CommonBaseFace.h"
#undef SERVICEBASE_FIRE_HOOKS

}   // namespace servicebasel

using servicebasel::CCommonProperty;
using servicebasel::COleObjectFactoryApart;
using servicebasel::COposEvent;
using servicebasel::CSoBase;
using servicebasel::CSoRuntimeClass;
using servicebasel::CSoTrace;
