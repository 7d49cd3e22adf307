// The bitmap factory of one device: it recognises an image's kind (from a file or from OPOS data),
// chooses from the station's bitmap-method flags (0x4000E) the printable-bitmap class that prints
// it, constructs the object and loads the image into it. The caller owns what it receives.
//
// The classes of this build: the line bitmap (ESC * bands), the print-buffered classes (GS Q 0,
// GS v 0, GS 8 L), the multi-tone bitmap, the NV graphics in raster and column form and the
// downloaded bitmaps (the bit image, download graphics in raster and column form). A choice that
// names another class makes no object, which the caller reports as 111.
#pragma once

#include "printerkit/bitmap/CPtrBmp.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/parts/PartHolders.h"

#include <string>

namespace printerkit {

class CPtrBaseBmp;
class CPtrBaseGradation;

// Image kinds of GetImageType and GetMemoryImageType.
enum : LONG { kImageNone = 0, kImageBmp = 1, kImageJpeg = 2, kImageGif = 3, kImagePng = 4 };

class CPtrBitmapCreator {
public:
    // ids and rules: the service's, handed to every bitmap made (the first service's by default).
    CPtrBitmapCreator(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                      CPtrBaseOptions* options, const BitmapCommandIds& ids = kServiceABitmapIds,
                      const BitmapRules& rules = kServiceABitmapRules);
    virtual ~CPtrBitmapCreator();
    CPtrBitmapCreator(const CPtrBitmapCreator&) = delete;
    CPtrBitmapCreator& operator=(const CPtrBitmapCreator&) = delete;

    // out must be null on entry. 109 for a missing file, 114 with 207 for an image that is not a BMP;
    // 111 when the station
    // offers no class for it; otherwise the load's result. A key outside 0..8836 (the NV images
    // have no free key) goes the download or printing way.
    virtual LONG CreateFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName,
                                LONG width, LONG alignment, LONG freeDownload, LONG freeNv, LONG nvKey,
                                LONG speed);
    virtual LONG CreateFromMemory(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& data,
                                  LONG type, LONG width, LONG alignment, LONG speed);
    // A multi-tone picture: 109 for a missing file, 114 with 207 for an image that is not a BMP; 111
    // when the station has
    // no multi-tone printing; otherwise the load's result.
    virtual LONG CreateToneFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName,
                                    LONG width, LONG alignment, LONG rotation, LONG speed);
    // The same operations under the names the second service's control calls them by.
    LONG CreateBitmapFromFile(CPtrBaseBmp*& bitmap, LONG& extended, LONG station, const std::string& fileName,
                              LONG width, LONG alignment, LONG downloadCapacity, LONG nvCapacity,
                              LONG nvKeyCode, LONG printSpeed)
    {
        return CreateFromFile(bitmap, extended, station, fileName, width, alignment, downloadCapacity,
                              nvCapacity, nvKeyCode, printSpeed);
    }
    LONG CreateBitmapFromMemory(CPtrBaseBmp*& bitmap, LONG& extended, LONG station, const std::string& data,
                                LONG type, LONG width, LONG alignment, LONG printSpeed)
    {
        return CreateFromMemory(bitmap, extended, station, data, type, width, alignment, printSpeed);
    }
    LONG CreateGradationBitmapFromFile(CPtrBaseBmp*& bitmap, LONG& extended, LONG station,
                                       const std::string& fileName, LONG width, LONG alignment, LONG rotation,
                                       LONG printSpeed)
    {
        return CreateToneFromFile(bitmap, extended, station, fileName, width, alignment, rotation,
                                  printSpeed);
    }
    LONG CreateSharingNVBitmapFromFile(CPtrBaseBmp*& bitmap, LONG& extended, LONG station,
                                       const std::string& fileName, LONG alignment,
                                       const PTR_SHARING_NVIMAGE& record, LONG printSpeed)
    {
        return CreateSharedNV(bitmap, extended, station, fileName, alignment, record, printSpeed);
    }

    // Takes ownership of the multi-tone converter, deleting the one held before.
    virtual void SetGradation(CPtrBaseGradation* gradation);
    virtual CPtrBaseGradation* GetGradation();
    virtual LONG CreatePrintFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName,
                                     LONG alignment, LONG width, LONG speed);
    virtual LONG CreatePrintFromMemory(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& data,
                                       LONG type, LONG alignment, LONG width, LONG speed);
    // An NV bitmap loaded under nvKey. It is not kept (out null, the load's result 0) when its
    // definition needs freeNv bytes or more.
    virtual LONG CreateNVFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName,
                                  LONG alignment, LONG width, LONG freeNv, LONG nvKey, LONG speed);
    // A downloaded bitmap loaded against freeDownload bytes of the download area; deleted (out
    // null) when the load or its definition fails.
    virtual LONG CreateDownloadFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                        const std::string& fileName, LONG alignment, LONG width,
                                        LONG freeDownload, LONG speed);
    // The unloaded objects of each method, or null when the station's flags name a class this build
    // does not have.
    virtual CPtrBaseBmp* CreateNVBitmap(LONG station);
    virtual CPtrBaseBmp* CreateDownloadBitmap(LONG station);
    // The NV graphic of the sharing table's record: made when out is null and the station keeps NV
    // graphics (flag 0x10), otherwise 0 without an object.
    virtual LONG CreateSharedNV(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName,
                                LONG alignment, PTR_SHARING_NVIMAGE record, LONG speed);
    virtual LONG CreateSharingNVFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                         const std::string& fileName, LONG alignment,
                                         PTR_SHARING_NVIMAGE record, LONG speed);
    virtual CPtrBaseBmp* CreateSharingNVBitmap(LONG station);
    virtual LONG CreateToneBitmapFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                          const std::string& fileName, LONG alignment, LONG width,
                                          LONG rotation, LONG speed);
    virtual CPtrBaseBmp* CreatePrintBitmap(LONG station);
    // The multi-tone bitmap, borrowing the factory's converter, when bit 0x01 of the station's
    // multi-tone value (0x103FD) is set.
    virtual CPtrBaseBmp* CreateGradationBitmap(LONG station);
    virtual LONG GetImageType(const std::string& fileName);
    // 0 for a BMP file; 109 for a file that cannot be opened, as the bitmap's own load answers it;
    // 114 with 207 for any other kind.
    LONG CheckImageFile(const std::string& fileName, LONG& ext);
    // data: the application's string before BinaryConversion (property 11) turned it into bytes.
    virtual LONG GetMemoryImageType(const std::string& data);

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrCommonRcmd** RcmdHolder() const { return m_rcmdHolder; }
    CPtrBaseOptions* Options() const { return m_options; }
    const BitmapCommandIds& CommandIds() const { return *m_ids; }
    const BitmapRules& Rules() const { return *m_rules; }

protected:
    // A bitmap just made, given the service's ids and rules; null stays null.
    template <class Bitmap> Bitmap* Configured(Bitmap* bitmap) const
    {
        if (bitmap) {
            bitmap->SetCommandIds(*m_ids);
            bitmap->SetRules(*m_rules);
        }
        return bitmap;
    }

private:
    LONG P(LONG id, LONG station) const;

    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    CPtrBaseOptions* m_options;
    CPtrBaseGradation* m_gradation = nullptr;
    const BitmapCommandIds* m_ids;
    const BitmapRules* m_rules;
};

}   // namespace printerkit
