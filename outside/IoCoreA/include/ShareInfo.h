// Journal sharing between the service objects of one printer: CEJTransactionData, IEJPtrShareInfo,
// IEJPtrStoreQueue and CShareInfoFactory, written once for both cores in
// outside/IoCoreCommon/faces/ShareInfoFace.h.
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreCommon/JournalShare.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"

#include <memory>

#include "outside/IoCoreCommon/faces/ShareInfoFace.h"
