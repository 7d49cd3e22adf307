// The printer kit's classes are the service's own: the service's code names them as it names its
// families' classes, which derive from them. The kit's faces of the device core go before the
// core's classes of the same names wherever the service sees both.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/devcore/DevicePreparation.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"

namespace posprinter {
using namespace printerkit;
using printerkit::CBaseDevicePreparation;
using printerkit::CBaseDevicePreparationParts;
using printerkit::CBaseStatistics;
using printerkit::CDevicePreparationParts;
using printerkit::CEJTransactionData;
using printerkit::COposEvent;
using printerkit::CoreBytes;
using printerkit::CPortEvents;
using printerkit::CPtrBaseProperty;
using printerkit::CPtrBaseState;
using printerkit::CPtrInputData;
using printerkit::CPtrStateOwner;
using printerkit::CPtrStatistics;
using printerkit::CSoPort;
using printerkit::CSoProperty;
using printerkit::IEJPtrShareAccessPtr;
using printerkit::IEJPtrShareInfo;
using printerkit::IEJPtrStoreAccessPtr;
using printerkit::IEJPtrStoreQueue;
}   // namespace posprinter
