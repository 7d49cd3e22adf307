// The reply classifier both cores export alike (see outside/IoCoreA/include/PtrInputData.h for the
// kinds). Included by each core's PtrInputData.h inside its namespace (see FaceExport.h).

class IOCORE_FACE_EXPORT CPtrInputData {
public:
    CPtrInputData();
    virtual ~CPtrInputData();
    CPtrInputData(const CPtrInputData&);
    CPtrInputData& operator=(const CPtrInputData&);

    virtual void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces);

    // The kind a first byte starts (255 for none).
    static int KindOf(BYTE first);

private:
    iocore::Classifier m_classifier;
};
