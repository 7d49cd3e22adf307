// The images the shared-device preparation and the claim's set-up keep in order on the printer,
// and the NV synchronisation both roads run over them.
#pragma once

#include "posshared/CStringEx.h"
#include "platform/base/Types.h"
#include "printerkit/factories/BookkeptImages.h"
#include "printerkit/parts/DeviceSetup.h"

#include <functional>

namespace printerkit {
class CPtrNVInfo;
class CPtrRegisteredBmpList;
}

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrNVInfo;

// The images the preparation keeps in order, as the control's image bookkeeping answers: the NV
// images in the order they were defined (key number, definition bytes) with the result of the
// bookkeeping's own file check (1 or -1: the list may be trusted for what the printer lacks), and
// the registered bitmaps of a station (number 1 to 20; kind flags 0x8 for a download image).
class CPtrPreparedImages {
public:
    virtual ~CPtrPreparedImages() = default;
    virtual LONG NvImageCount() = 0;
    virtual LONG NvImageKey(LONG index) = 0;
    virtual LONG NvImageBytes(LONG index, CStringEx& bytes) = 0;
    virtual LONG NvCheckResult() = 0;
    virtual LONG BitmapKind(LONG stationIndex, LONG number) = 0;
    virtual LONG BitmapDownloadBytes(LONG stationIndex, LONG number, CStringEx& bytes) = 0;
    // 0 when the control keeps no NV image list at all: then the printer's images are left as
    // they are (an absent list is no empty one).
    virtual LONG HasNvList() { return 1; }
};

// The control's image bookkeeping as the preparation reads it: this service's NV information
// (key numbers, define bytes, check level) and the kit's bookkeeping over the registered-bitmap
// list (references to the control's part pointers, so it follows the parts as they are made and
// released). Without an NV information part it keeps no NV list, and the printer's images are
// left alone.
class CPtrBookkeptImages : public CPtrPreparedImages {
public:
    CPtrBookkeptImages(CPtrNVInfo* const& nvInfo, printerkit::CPtrRegisteredBmpList* const& bitmaps)
        : m_nvInfo(nvInfo), m_kept(m_noKitNvInfo, bitmaps)
    {}
    LONG NvImageCount() override;
    LONG NvImageKey(LONG index) override;
    LONG NvImageBytes(LONG index, CStringEx& bytes) override;
    LONG NvCheckResult() override;
    LONG BitmapKind(LONG stationIndex, LONG number) override { return m_kept.BitmapKind(stationIndex, number); }
    LONG BitmapDownloadBytes(LONG stationIndex, LONG number, CStringEx& bytes) override
    {
        return m_kept.BitmapDownloadBytes(stationIndex, number, bytes);
    }
    LONG HasNvList() override { return m_nvInfo ? 1 : 0; }

private:
    CPtrNVInfo* const& m_nvInfo;
    printerkit::CPtrNVInfo* m_noKitNvInfo = nullptr;
    printerkit::BookkeptImages m_kept;
};

// The NV synchronisation both set-up roads run, over the printer's key list of the receipt and
// the kept images: nothing without a station with NV memory, OptionBmpNvram 1 and a kept list;
// fewer images kept than the printer holds, or a key that differs at its place, sends the whole
// set again (rewriteAll); a printer that lacks the tail gets it image by image (addOne, each
// after the printer selection) when the check result trusts the list (1 or -1), else the whole
// set. The roads differ in how they read the key list and send.
struct NvSyncRoad {
    std::function<LONG(CStringEx& keys, LONG* ext)> readKeys;
    std::function<LONG(LONG* ext)> rewriteAll;
    std::function<LONG(const CStringEx& bytes, LONG* ext)> addOne;
};
LONG SyncNvImageList(printerkit::DeviceSetup& setup, CPtrPreparedImages* images, const NvSyncRoad& road, LONG* ext);

}   // namespace posprinterlegacy
