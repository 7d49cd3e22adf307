#include "outside/IoCoreB/include/PtrInputData.h"

namespace iocoreb {

CPtrInputData::CPtrInputData() = default;
CPtrInputData::~CPtrInputData() = default;
CPtrInputData::CPtrInputData(const CPtrInputData&) = default;
CPtrInputData& CPtrInputData::operator=(const CPtrInputData&) = default;

void CPtrInputData::ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces)
{
    m_classifier.classify(data, length, pieces);
}

}   // namespace iocoreb
