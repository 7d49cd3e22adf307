// The two NV graphics methods: the picture defined in the printer's NV memory in raster form
// (kind 0x32; the definition first deletes the key) or in column form (kind 0x34). Each is made
// from a station, as a copy of a listed image, or from a record of the NV information file.
#pragma once

#include "posprinterlegacy/graphics/CPtrBmpNV.h"

namespace posprinterlegacy {

class CPtrBmpRasterGraphicsNV : public CPtrBmpNV {
public:
    CPtrBmpRasterGraphicsNV(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                            printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);
    explicit CPtrBmpRasterGraphicsNV(CPtrBmpNV& source);
    CPtrBmpRasterGraphicsNV(const PTR_NVIMAGE_INFO& record, printerkit::CPtrBaseProperty** propertyHolder,
                            printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);
    ~CPtrBmpRasterGraphicsNV() override;

protected:
    // The line width, the largest NV graphic (0x4001A wide, 0x4001B high) and the free capacity
    // against height x ceil(width / 8): 114 with 206.
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    // Two planes only where the station prints two colours (CapRec2Color).
    void BuildImageData() override;
};

class CPtrBmpColumnGraphicsNV : public CPtrBmpNV {
public:
    CPtrBmpColumnGraphicsNV(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                            printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);
    explicit CPtrBmpColumnGraphicsNV(CPtrBmpNV& source);
    CPtrBmpColumnGraphicsNV(const PTR_NVIMAGE_INFO& record, printerkit::CPtrBaseProperty** propertyHolder,
                            printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);
    ~CPtrBmpColumnGraphicsNV() override;

protected:
    // As the raster form, the capacity against width x ceil(height / 8).
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void BuildImageData() override;
};

}   // namespace posprinterlegacy
