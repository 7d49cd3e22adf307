// The rotated-print interface of one station: RotatePrint blocks are collected and printed as one.
#pragma once

#include "printerkit/parts/PtrRecords.h"
#include "posshared/CStringEx.h"

namespace printerkit {

using posshared::CStringEx;

class CPtrBaseRotate {
public:
    virtual ~CPtrBaseRotate();
    // The bytes that print what was collected.
    virtual LONG Flush(CStringEx& out) = 0;
    virtual LONG AddPrintData(const CStringEx& data) = 0;
    virtual LONG IsEmpty() = 0;
    // The RotatePrint value: the rotation with the barcode (0x1000) and bitmap (0x2000) flags.
    virtual void SetRotation(LONG rotation) = 0;
    // The rotation without the flags.
    virtual LONG GetRotation() = 0;
    virtual LONG IsSideways() = 0;
    virtual LONG IsBitmapRotation() = 0;
    virtual LONG IsBarcodeRotation() = 0;
    virtual LONG AddBitmap(const CStringEx& line, LONG value) = 0;
    virtual LONG AddBarcode(const CStringEx& image, LONG length) = 0;
    virtual LONG AddStatistics(const PTR_STATS_INFO& stats) = 0;
    virtual void GetStatistics(PTR_STATS_INFO& stats) = 0;
    virtual void RaiseJobDummySize(LONG value) = 0;
    virtual LONG GetJobDummySize() = 0;
    virtual LONG GetDataDummySize() = 0;
};

}   // namespace printerkit
