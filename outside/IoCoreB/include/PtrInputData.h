// Cuts the bytes the printer sends into pieces, each beginning with its kind byte; the kinds and
// their rules are device core A's (outside/IoCoreA/include/PtrInputData.h): 1 automatic status,
// 2 ink status, 3 extended status, 4 information reply, 5 power notice, 6 header reply, 7 counted
// block, 8 '=' reply, 9 '{' reply, 10 '&' reply, 255 a byte outside any reply.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"
#include "outside/IoCoreCommon/Classifier.h"

#include <vector>

namespace iocoreb {

class IOCOREB_EXPORT CPtrInputData {
public:
    CPtrInputData();
    virtual ~CPtrInputData();
    CPtrInputData(const CPtrInputData&);
    CPtrInputData& operator=(const CPtrInputData&);

    virtual void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces);

private:
    iocore::Classifier m_classifier;
};

}   // namespace iocoreb

using iocoreb::CPtrInputData;
