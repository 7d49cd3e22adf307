// The OPOS service base of device core B: the common property object, the tracer, the event queue,
// the base class of every service object, and the apartment class factory. The tracer, the queue
// and the factory are device core A's (outside/IoCoreCommon/faces/ServiceBaseFace.h).
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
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

namespace iocoreb {

#include "outside/IoCoreCommon/faces/ServiceBaseFace.h"
#include "outside/IoCoreCommon/faces/CommonBaseFace.h"

}   // namespace iocoreb

using iocoreb::CCommonProperty;
using iocoreb::COleObjectFactoryApart;
using iocoreb::COposEvent;
using iocoreb::CSoBase;
using iocoreb::CSoRuntimeClass;
using iocoreb::CSoTrace;
