// The classifier's bodies (InputDataFace.h): the pieces are iocore::Classifier's.

CPtrInputData::CPtrInputData() = default;
CPtrInputData::~CPtrInputData() = default;
CPtrInputData::CPtrInputData(const CPtrInputData&) = default;
CPtrInputData& CPtrInputData::operator=(const CPtrInputData&) = default;

int CPtrInputData::KindOf(BYTE b) { return iocore::Classifier::kindOf(b); }

void CPtrInputData::ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces)
{
    m_classifier.classify(data, length, pieces);
}
