// Cuts the bytes the printer sends into pieces, each beginning with its kind byte; the kinds and
// their rules are device core A's (outside/IoCoreA/include/PtrInputData.h): 1 automatic status,
// 2 ink status, 3 extended status, 4 information reply, 5 power notice, 6 header reply, 7 counted
// block, 8 '=' reply, 9 '{' reply, 10 '&' reply, 255 a byte outside any reply. The class is core A's
// (outside/IoCoreCommon/faces/InputDataFace.h).
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
#include "outside/IoCoreCommon/Classifier.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"

#include <vector>

namespace iocoreb {

#include "outside/IoCoreCommon/faces/InputDataFace.h"

}   // namespace iocoreb

using iocoreb::CPtrInputData;
