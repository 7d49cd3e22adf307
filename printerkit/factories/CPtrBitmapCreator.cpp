#include "printerkit/factories/CPtrBitmapCreator.h"

#include "platform/base/File.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpDownload.h"
#include "printerkit/bitmap/CPtrBmpGradation.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <filesystem>
#include <fstream>

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kOptionBmpRaster = 12;

// Deletes a made object whose load failed, leaving out null; the load's result stays.
LONG keepLoaded(CPtrBaseBmp*& out, LONG rc)
{
    if (rc != OPOS_SUCCESS) {
        delete out;
        out = nullptr;
    }
    return rc;
}

// The signatures of the four kinds, as bytes and as the text of BinaryConversion 1 (nibbles) and 2
// (decimal).
struct Signature {
    LONG kind;
    const char* bytes;
    size_t length;
    const char* nibble;
    const char* decimal;
};
constexpr Signature kSignatures[] = {
    {kImageBmp, "BM", 2, "424=", "066077"},
    {kImageJpeg, "\xFF\xD8", 2, "?\?=8", "255216"},
    {kImageGif, "GIF8", 4, "47494638", "071073070056"},
    {kImagePng, "\x89PNG", 4, "89504>47", "137080078071"},
};

LONG refuseImage(LONG& ext) { return posshared::fail(&ext, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT); }

}   // namespace

CPtrBitmapCreator::CPtrBitmapCreator(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                     CPtrBaseOptions* options, const BitmapCommandIds& ids,
                                     const BitmapRules& rules)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options), m_ids(&ids),
      m_rules(&rules)
{}

CPtrBitmapCreator::~CPtrBitmapCreator() { delete m_gradation; }

void CPtrBitmapCreator::SetGradation(CPtrBaseGradation* gradation)
{
    if (gradation == m_gradation) return;
    delete m_gradation;
    m_gradation = gradation;
}

CPtrBaseGradation* CPtrBitmapCreator::GetGradation() { return m_gradation; }

LONG CPtrBitmapCreator::P(LONG id, LONG station) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, station, 1) : 0;
}

LONG CPtrBitmapCreator::GetImageType(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    char head[4] = {};
    if (!in || !in.read(head, 4)) {
        if (!in.eof()) return kImageNone;
    }
    const size_t got = static_cast<size_t>(in.gcount());
    for (const Signature& s : kSignatures)
        if (got >= s.length && std::memcmp(head, s.bytes, s.length) == 0) return s.kind;
    return kImageNone;
}

LONG CPtrBitmapCreator::CheckImageFile(const std::string& fileName, LONG& ext)
{
    ext = 0;
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error) || !std::ifstream(fileName, std::ios::binary)) {
        ExplainRefusedPicture(fileName, OPOS_E_NOEXIST, 0, 0, PictureDepths::TwoLevel);
        return OPOS_E_NOEXIST;
    }
    if (GetImageType(fileName) == kImageBmp) return OPOS_SUCCESS;
    ExplainRefusedPicture(fileName, OPOS_E_EXTENDED, OPOS_EPTR_BADFORMAT, 0, PictureDepths::TwoLevel);
    return refuseImage(ext);
}

LONG CPtrBitmapCreator::GetMemoryImageType(const std::string& data)
{
    const LONG conversion = P(PIDX_BinaryConversion, -1);
    const size_t take = 4 * static_cast<size_t>(conversion >= 0 && conversion <= 2 ? conversion + 1 : 1);
    const std::string head = data.substr(0, take);
    for (const Signature& s : kSignatures) {
        std::string sig;
        if (conversion == 1)
            sig = s.nibble;
        else if (conversion == 2)
            sig = s.decimal;
        else
            sig.assign(s.bytes, s.length);
        if (head.compare(0, sig.size(), sig) == 0 && head.size() >= sig.size()) return s.kind;
    }
    return kImageNone;
}

CPtrBaseBmp* CPtrBitmapCreator::CreateNVBitmap(LONG station)
{
    const LONG flags = P(stid::Bitmap, station);
    if (flags & 0x02)
        return Configured(new (std::nothrow)
                              CPtrBmpRasterGraphicsNV(station, m_propertyHolder, m_rcmdHolder, m_options));
    if (flags & 0x04)
        return Configured(new (std::nothrow)
                              CPtrBmpColumnGraphicsNV(station, m_propertyHolder, m_rcmdHolder, m_options));
    return nullptr;
}

LONG CPtrBitmapCreator::CreateNVFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                         const std::string& fileName, LONG alignment, LONG width, LONG freeNv,
                                         LONG nvKey, LONG speed)
{
    ext = 0;
    std::unique_ptr<CPtrBaseBmp> made(CreateNVBitmap(station));
    auto* nv = dynamic_cast<CPtrBaseBmpNV*>(made.get());
    if (!nv) return OPOS_E_FAILURE;
    LONG rc = nv->LoadWithKey(fileName, alignment, width, freeNv, nvKey, ext, speed);
    if (rc != OPOS_SUCCESS) return rc;
    CStringEx define;
    rc = made->GetDefineData(define);
    if (rc != OPOS_SUCCESS) return rc;
    // A definition that fills the free memory or more is not stored: the picture goes another way.
    if (static_cast<std::int64_t>(define.size()) >= freeNv) return OPOS_SUCCESS;
    out = made.release();
    return OPOS_SUCCESS;
}

CPtrBaseBmp* CPtrBitmapCreator::CreateDownloadBitmap(LONG station)
{
    const LONG flags = P(stid::Bitmap, station);
    if ((flags & 0x40) || !(flags & kBmpMethodGraphics))
        return Configured(new (std::nothrow)
                              CPtrBmpDownload(station, m_propertyHolder, m_rcmdHolder, m_options));
    if (flags & kBmpMethodRaster)
        return Configured(new (std::nothrow)
                              CPtrBmpRasterGraphicsD(station, m_propertyHolder, m_rcmdHolder, m_options));
    if (flags & kBmpMethodColumn)
        return Configured(new (std::nothrow)
                              CPtrBmpColumnGraphicsD(station, m_propertyHolder, m_rcmdHolder, m_options));
    return nullptr;
}

LONG CPtrBitmapCreator::CreateDownloadFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                               const std::string& fileName, LONG alignment, LONG width,
                                               LONG freeDownload, LONG speed)
{
    ext = 0;
    std::unique_ptr<CPtrBaseBmp> made(CreateDownloadBitmap(station));
    auto* download = dynamic_cast<CPtrBaseBmpDownload*>(made.get());
    if (!download) return OPOS_E_FAILURE;
    LONG rc = download->LoadWithCapacity(fileName, alignment, width, freeDownload, ext, speed);
    if (rc != OPOS_SUCCESS) return rc;
    CStringEx define;
    if ((rc = made->GetDefineData(define)) != OPOS_SUCCESS) return rc;
    out = made.release();
    return OPOS_SUCCESS;
}

CPtrBaseBmp* CPtrBitmapCreator::CreateSharingNVBitmap(LONG station)
{
    if (!(P(stid::Bitmap, station) & 0x10)) return nullptr;
    return Configured(new (std::nothrow)
                          CPtrBmpSharingNV(station, m_propertyHolder, m_rcmdHolder, m_options));
}

LONG CPtrBitmapCreator::CreateSharingNVFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                                const std::string& fileName, LONG alignment,
                                                PTR_SHARING_NVIMAGE record, LONG speed)
{
    ext = 0;
    std::unique_ptr<CPtrBaseBmp> made(CreateSharingNVBitmap(station));
    auto* shared = dynamic_cast<CPtrBaseBmpSharingNV*>(made.get());
    if (!shared) return OPOS_E_FAILURE;
    const LONG rc = shared->SetSharedImage(fileName, alignment, record.number, record.kc1, record.kc2,
                                           record.key, record.height, record.width, ext, speed);
    if (rc == OPOS_SUCCESS) out = made.release();
    return rc;
}

LONG CPtrBitmapCreator::CreateSharedNV(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                       const std::string& fileName, LONG alignment,
                                       PTR_SHARING_NVIMAGE record, LONG speed)
{
    ext = 0;
    if (out || !(P(stid::Bitmap, station) & 0x10)) return OPOS_SUCCESS;
    return CreateSharingNVFromFile(out, ext, station, fileName, alignment, record, speed);
}

CPtrBaseBmp* CPtrBitmapCreator::CreatePrintBitmap(LONG station)
{
    const LONG flags = P(stid::Bitmap, station);
    if (flags & kBmpMethodGraphics) {
        if (flags & kBmpMethodRaster)
            return Configured(new (std::nothrow)
                                  CPtrBmpRasterGraphics(station, m_propertyHolder, m_rcmdHolder, m_options));
        if (flags & kBmpMethodColumn)
            return Configured(new (std::nothrow)
                                  CPtrBmpColumnGraphics(station, m_propertyHolder, m_rcmdHolder, m_options));
        return nullptr;
    }
    if (flags & 0x80) {
        LONG raster = 0;
        if (m_options) m_options->GetOption(kOptionBmpRaster, &raster);
        if (raster == 1)
            return Configured(new (std::nothrow)
                                  CPtrBmpRasterNotPage(station, m_propertyHolder, m_rcmdHolder, m_options));
        return Configured(new (std::nothrow) CPtrBmpLine(station, m_propertyHolder, m_rcmdHolder, m_options));
    }
    if (flags & kBmpMethodRaster)
        return Configured(new (std::nothrow)
                              CPtrBmpRaster(station, m_propertyHolder, m_rcmdHolder, m_options));
    if (flags & kBmpMethodColumn)
        return Configured(new (std::nothrow)
                              CPtrBmpVariable(station, m_propertyHolder, m_rcmdHolder, m_options));
    if (flags & kBmpMethodLine)
        return Configured(new (std::nothrow) CPtrBmpLine(station, m_propertyHolder, m_rcmdHolder, m_options));
    return nullptr;
}

CPtrBaseBmp* CPtrBitmapCreator::CreateGradationBitmap(LONG station)
{
    if (!(P(pid::MultiTone, station) & 0x01)) return nullptr;
    return Configured(new (std::nothrow)
                          CPtrBmpGradation(station, m_propertyHolder, m_rcmdHolder, m_options, m_gradation));
}

LONG CPtrBitmapCreator::CreateToneBitmapFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                                 const std::string& fileName, LONG alignment, LONG width,
                                                 LONG rotation, LONG speed)
{
    out = CreateGradationBitmap(station);
    if (!out) {
        ext = 0;
        return OPOS_E_FAILURE;
    }
    return keepLoaded(out, out->PrintToneBitmap(fileName, alignment, width, ext, rotation, speed));
}

LONG CPtrBitmapCreator::CreateToneFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                           const std::string& fileName, LONG width, LONG alignment,
                                           LONG rotation, LONG speed)
{
    if (LONG rc = CheckImageFile(fileName, ext)) return rc;
    if (out) return 0;
    return CreateToneBitmapFromFile(out, ext, station, fileName, alignment, width, rotation, speed);
}

LONG CPtrBitmapCreator::CreatePrintFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                            const std::string& fileName, LONG alignment, LONG width,
                                            LONG speed)
{
    out = CreatePrintBitmap(station);
    if (!out) {
        ext = 0;
        return OPOS_E_FAILURE;
    }
    return keepLoaded(out, out->PrintBitmap(fileName, alignment, width, ext, speed));
}

LONG CPtrBitmapCreator::CreatePrintFromMemory(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                              const std::string& data, LONG type, LONG alignment, LONG width,
                                              LONG speed)
{
    out = CreatePrintBitmap(station);
    if (!out) {
        ext = 0;
        return OPOS_E_FAILURE;
    }
    return keepLoaded(out, out->PrintMemoryBitmap(data, type, alignment, width, ext, speed));
}

LONG CPtrBitmapCreator::CreateFromFile(CPtrBaseBmp*& out, LONG& ext, LONG station,
                                       const std::string& fileName, LONG width, LONG alignment,
                                       LONG freeDownload, LONG freeNv, LONG nvKey, LONG speed)
{
    if (LONG rc = CheckImageFile(fileName, ext)) return rc;
    if (out) return 0;
    const LONG flags = P(stid::Bitmap, station);
    // A picture that cannot be stored in the printer prints from the service object instead.
    if ((flags & kBmpMethodNv) && freeNv != 0 && nvKey >= 0 && nvKey <= kNvKeyLast) {
        CreateNVFromFile(out, ext, station, fileName, alignment, width, freeNv, nvKey, speed);
        if (out) return 0;
    }
    if ((flags & kBmpMethodDownload) && freeDownload != 0) {
        CreateDownloadFromFile(out, ext, station, fileName, alignment, width, freeDownload, speed);
        if (out) return 0;
    }
    return CreatePrintFromFile(out, ext, station, fileName, alignment, width, speed);
}

LONG CPtrBitmapCreator::CreateFromMemory(CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& data,
                                         LONG type, LONG width, LONG alignment, LONG speed)
{
    ext = 0;
    if (GetMemoryImageType(data) != kImageBmp) return refuseImage(ext);
    if (out) return 0;
    return CreatePrintFromMemory(out, ext, station, data, type, alignment, width, speed);
}

}   // namespace printerkit
