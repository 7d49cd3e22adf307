// The control's image bookkeeping as the set-up steps see it: the NV images of CPtrNVInfo and the
// bitmaps SetBitmap registered. It holds references to the control's part pointers, so it follows
// the parts as they are made and released; a missing part holds no image.
#pragma once

#include "printerkit/parts/DeviceSetup.h"

namespace printerkit {

class CPtrNVInfo;
class CPtrRegisteredBmpList;

class BookkeptImages : public StoredImages {
public:
    BookkeptImages(CPtrNVInfo* const& nvInfo, CPtrRegisteredBmpList* const& bitmaps)
        : m_nvInfo(nvInfo), m_bitmaps(bitmaps)
    {}

    LONG NvImageCount() override;
    LONG NvImageKey(LONG index) override;
    LONG NvImageBytes(LONG index, CStringEx& bytes) override;
    void RemoveNvImage(LONG key) override;
    LONG BitmapKind(LONG stationIndex, LONG number) override;
    LONG BitmapDownloadBytes(LONG stationIndex, LONG number, CStringEx& bytes) override;

private:
    CPtrNVInfo* const& m_nvInfo;
    CPtrRegisteredBmpList* const& m_bitmaps;
};

}   // namespace printerkit
