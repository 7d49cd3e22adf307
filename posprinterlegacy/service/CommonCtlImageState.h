// What the common control keeps of the printer's graphics memory and its images
// (CPtrCommonCtlNv.cpp, CPtrCommonCtlBitmap.cpp): the count of definitions sent into the printer's
// memory, the NV information, the bitmap creator and the registered bitmaps, and the image
// bookkeeping the shared-use preparation compares the printer with. CPtrCommonCtl derives from it,
// so that these are its own members.
#pragma once

#include "posprinterlegacy/graphics/CPtrBitmapCreator.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"

#include <cstdint>
#include <memory>

namespace posprinterlegacy {

class CPtrNVInfo;
class CPtrPreparedImages;

class CommonCtlImageState {
public:
    // The NV information made at InitClass (null before).
    CPtrNVInfo* NvInfo() const { return m_nvInfo; }

protected:
    CommonCtlImageState() = default;
    ~CommonCtlImageState() = default;

    // Definitions sent into the printer's memory (NV images, download bitmaps): the
    // initialisation gives the printer its settle to take them.
    std::uint32_t m_memorySends = 0;
    // The image bookkeeping the preparation compares the printer with: the NV information part and
    // the registered-bitmap list of the bitmap operations.
    std::unique_ptr<CPtrNVInfo> m_nvInfoObject;
    CPtrNVInfo* m_nvInfo = nullptr;
    printerkit::CPtrRegisteredBmpList* m_registeredBitmaps = nullptr;
    std::unique_ptr<CPtrPreparedImages> m_bookkeptImages;   // over the two, made with the preparation
    // The bitmap creator and the registered bitmaps (m_registeredBitmaps), made by InitClass.
    std::unique_ptr<CPtrBitmapCreator> m_bitmapCreator;
    std::unique_ptr<printerkit::CPtrRegisteredBmpList> m_registeredList;
};

}   // namespace posprinterlegacy
