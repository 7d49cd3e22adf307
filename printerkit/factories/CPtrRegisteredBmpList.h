// The bitmaps stored by SetBitmap: numbers 1 to 20 for the receipt (station index 0) and for the
// slip (1), or for the receipt alone in a service that prints on nothing else. The list owns what
// it stores. A number outside 1..20 or another station changes nothing and finds nothing.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <memory>

namespace printerkit {

class CPtrBaseBmp;

class CPtrRegisteredBmpList {
public:
    static constexpr LONG kCount = 20;

    // stations: 2 (receipt and slip) or 1 (the receipt alone).
    explicit CPtrRegisteredBmpList(LONG stations = 2);
    virtual ~CPtrRegisteredBmpList();
    CPtrRegisteredBmpList(const CPtrRegisteredBmpList&) = delete;
    CPtrRegisteredBmpList& operator=(const CPtrRegisteredBmpList&) = delete;

    virtual CPtrBaseBmp* GetBitmap(LONG station, LONG number);
    virtual void RemoveBitmap(LONG station, LONG number);
    // Takes the bitmap (deleted when the place is not valid); the one stored there before goes.
    virtual void StoreBitmap(LONG station, LONG number, CPtrBaseBmp* bitmap);
    // 1 when the station's download area is free or held by `number` (size: its definition bytes
    // less 3), 0 when another number holds it.
    virtual LONG CheckDownloadArea(LONG station, LONG number, LONG& size);
    // Every stored NV bitmap (both stations) goes when key is -1.
    virtual void RemoveNVBitmaps(LONG key);
    void ClearAll();

    // The operations under the names the second service's control calls them by.
    // Stores the bitmap and answers true; at a place the list does not have it stores nothing and
    // answers false, and the caller keeps the bitmap.
    bool RegisterBitmap(LONG station, LONG number, CPtrBaseBmp* bitmap);
    // CheckDownloadArea for a station the list keeps; 0 (size 0) for any other.
    LONG GetDownloadedBitmapSize(LONG station, LONG number, LONG& size);
    void RemoveAllBitmaps() { ClearAll(); }

private:
    std::unique_ptr<CPtrBaseBmp>* Place(LONG station, LONG number);

    std::array<std::array<std::unique_ptr<CPtrBaseBmp>, kCount>, 2> m_bitmaps;
    LONG m_stations;
};

}   // namespace printerkit
