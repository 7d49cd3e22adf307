// Journal sharing of core B between the service objects of one printer: CEJTransactionData,
// IEJPtrShareInfo, IEJPtrStoreQueue and CShareInfoFactory, as device core A's
// (outside/IoCoreCommon/faces/ShareInfoFace.h), in namespace iocoreb.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
#include "outside/IoCoreCommon/JournalShare.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"

#include <memory>

namespace iocoreb {

#include "outside/IoCoreCommon/faces/ShareInfoFace.h"

}   // namespace iocoreb

using iocoreb::CEJTransactionData;
using iocoreb::CShareInfoFactory;
using iocoreb::IEJPtrShareAccessPtr;
using iocoreb::IEJPtrShareInfo;
using iocoreb::IEJPtrStoreAccessPtr;
using iocoreb::IEJPtrStoreQueue;
