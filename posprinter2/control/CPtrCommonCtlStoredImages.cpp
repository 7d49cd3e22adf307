// The images the printer keeps for the control: NV images deleted by key (DirectIO 116 and the
// registration's replacements), the printer's list of NV keys, and the joined picture of the
// family output mode, written as a file of its own that SetBitmap removes after registering it.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/Refusal.h"
#include "printerkit/bitmap/CPtrUniteData.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PrivateFiles.h"
#include "printerkit/station/StationIds.h"

#include <string>
#include <vector>

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;

namespace {

constexpr LONG kNvGraphics = 0x10, kGraphicsCommands = 0x20;   // bits of the station's bitmap methods
constexpr LONG kNvImagesWritten = printerkit::kServiceBSetupImageIds.nvImagesWritten;
constexpr PTR_DATA_INFO kNvDefinitionRecord{-2, -2, 1, 14, -1, 0, 801, 0};
constexpr LONG kLastNvKey = 8836, kAllNvKeys = -1;
constexpr const char* kKitKey = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

using posshared::fail;

}   // namespace

LONG CPtrCommonCtl::DeleteNVImage(LONG stationIndex, LONG key, LONG* ext)
{
    *ext = 0;
    if (key != kAllNvKeys && (key < 0 || key > kLastNvKey)) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (m_state && m_state->IsRecovering()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckDeviceReady(stationIndex, ext); rc != 0) return rc;
    if (!m_io || !m_rcmd) return OPOS_E_FAILURE;
    return ImageSetup().DeleteNvImages(stationIndex, key, ext);
}

LONG CPtrCommonCtl::RemoveNVImage(LONG stationIndex, LONG key, LONG* ext)
{
    *ext = 0;
    if (stationIndex == -1) stationIndex = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!(Property(printerkit::stid::Bitmap, stationIndex) & kNvGraphics)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    if (const LONG rc = DeleteNVImage(stationIndex, key, ext); rc != 0) return rc;
    if (m_nvInfo) m_nvInfo->RemoveImages(key);
    if (m_registeredBitmaps) m_registeredBitmaps->RemoveNVBitmaps(key);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SendNVImages(LONG* ext)
{
    *ext = 0;
    const LONG bits = kNvGraphics | kGraphicsCommands;
    if ((Property(printerkit::stid::Bitmap, 0) & bits) == bits)
        if (const LONG rc = DeleteNVImageDirect(0, kAllNvKeys, ext); rc != OPOS_SUCCESS) return rc;
    if (!m_nvInfo) return OPOS_SUCCESS;
    if (!m_io) return OPOS_E_ILLEGAL;
    for (LONG n = 0, count = m_nvInfo->GetImageCount(); n < count; ++n) {
        printerkit::CPtrBaseBmp* image = m_nvInfo->GetImage(n);
        if (!image) continue;
        CStringEx define;
        if (image->GetDefineData(define) != OPOS_SUCCESS) continue;
        if (const LONG rc = m_io->OutputCommand(define, kNvDefinitionRecord, ext); rc != OPOS_SUCCESS) return rc;
        SetStatisticsValue(kNvImagesWritten, 1);
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ReadNVKeyCodes(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    if (!m_io || !m_rcmd) return OPOS_E_FAILURE;
    return ImageSetup().QueryNvKeyList(stationIndex, keys, ext);
}

// The joined picture goes into a file created new, under a name of its own, in the kit's
// TemporaryDir (OposDir when there is none), a folder others may not write into; two service
// objects joining at once never share a file, and nobody else's file is written through.
LONG CPtrCommonCtl::UniteBitmapFile(LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                                    std::string* joined, LONG* joinedAlignment, LONG* ext)
{
    *ext = 0;
    printerkit::CPtrBaseOptions* options = m_options;
    printerkit::CPtrUniteData unite(stationIndex, &m_property, &options);
    LONG extended = 0;
    if (const LONG rc = unite.SetFirstImage(fileName, width, alignment, extended); rc != 0)
        return fail(ext, rc, extended);
    CStringEx kept;
    LONG spacing = 0, keptAlignment = 0;
    if (GetKeptBarcodeImage(kept, &spacing, &keptAlignment))
        unite.SetSecondImage(kept.data(), static_cast<LONG>(kept.size()), spacing, keptAlignment);
    std::vector<BYTE> image;
    LONG origin = 0;
    if (const LONG rc = unite.Unite(m_familyOutputMode, image, origin, extended); rc != 0)
        return fail(ext, rc, extended);
    posshared::COposRegistry kit;
    if (kit.Open(HKEY_LOCAL_MACHINE, kKitKey, nullptr, 0) != posshared::kRegOk) return OPOS_E_FAILURE;
    std::string folder;
    if (kit.QueryString("TemporaryDir", folder) != posshared::kRegOk &&
        kit.QueryString("OposDir", folder) != posshared::kRegOk)
        return OPOS_E_FAILURE;
    const std::string path =
        printerkit::CreatePrivateFile(folder, "Unite-", ".bmp", std::string(image.begin(), image.end()));
    if (path.empty()) return OPOS_E_FAILURE;
    *joined = path;
    // The joined picture stands where its canvas begins on the paper.
    *joinedAlignment = printerkit::CPtrMisc::DotsToUnits(origin, Property(PIDXPtr_MapMode),
                                                         Property(stid::DpiX, stationIndex));
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
