// The common control's bitmap operations: PrintBitmap and PrintMemoryBitmap print a picture now on
// the receipt or the slip by the class the bitmap creator chooses from the station's `Bitmap` bits,
// routed as a text is (transaction, asynchronous worker or at once; sideways into the rotated
// lines; in page mode onto the page) and counted as a bitmap. SetBitmap registers a picture under
// a number 1 to 20: kept in the service, defined in the printer's download area, or stored in its
// NV graphics memory (the NV images' part, CPtrCommonCtlNv.cpp); the registered download bitmaps
// are defined again after a reset, and the download area and NV keys are deleted here too.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/output/PtrCommandIds.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBitmapCreator.h"
#include "posprinterlegacy/graphics/CPtrBmpNVGraphics.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "printerkit/bitmap/CPtrBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace plat::opos;
using printerkit::OutputRecord;

namespace {

// The station properties are read by their receipt names at the station's index (CapRecBitmap: the
// station prints bitmaps; RecBitmapRotationList: its rotations).
constexpr LONG kNoConversion = 0;
constexpr LONG kTypeBmp = 1;   // PrintMemoryBitmap's one picture type
constexpr LONG kHasDownloadArea = 0x08, kHasNv = 0x10, kGraphicsMemory = 0x20, kFixedDownload = 0x40;
constexpr LONG kKindDownload = 0x08, kKindNv = 0x10, kKindGraphics = 0x20, kKindPrintModes = 0x07;
constexpr LONG kOptionBmpNvram = 13;
constexpr LONG kNvNumbers = 9;   // NV images go under the numbers 1 to 9, at most 9 of them
constexpr LONG kBitmapEvent = 110;                      // the DirectIO event after SetBitmap
constexpr LONG kKeptInService = 1, kKeptInDownload = 2, kKeptInNv = 3;

constexpr LONG kBitmapJob = printerkit::PtrControl::AtLineStart | printerkit::PtrControl::EndsLine;
constexpr LONG kBitmapPortMode = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;
// The definitions and deletes: sent at once, waited for until printed, errors checked.
constexpr LONG kDefinitionPortMode = 801;
constexpr LONG kDefinitionJob = 6, kDownloadJob = 8, kRedefinitionJob = 526;

// The token of the bitmap rotation list a rotation needs; none for the normal one.
const char16_t* rotationToken(LONG rotation)
{
    switch (rotation) {
    case 257: return u"R90";
    case 258: return u"L90";
    case 259: return u"180";
    }
    return nullptr;
}

// The job flags of a printed bitmap by its kind: the print-buffer graphics count their lines, the
// other print modes their length.
LONG bitmapJob(LONG kind)
{
    if (kind & kKindGraphics) return kBitmapJob | printerkit::PtrControl::DummyLines;
    if (kind & kKindPrintModes) return kBitmapJob | printerkit::PtrControl::DummyLength;
    return kBitmapJob;
}

LONG lineCount(printerkit::CPtrBaseBmp* bitmap)
{
    auto* rows = dynamic_cast<printerkit::CPtrBmp*>(bitmap);
    return rows ? static_cast<LONG>(rows->Rows().size()) : 0;
}

}   // namespace

void CPtrCommonCtl::InitBitmapParts()
{
    if (!m_bitmapCreator)
        m_bitmapCreator = std::make_unique<CPtrBitmapCreator>(&m_propertyHolder, &m_rcmdHolder, m_options.get());
    m_bitmapCreator->SetNvMaker([this](LONG station) -> printerkit::CPtrBaseBmp* {
        return NewNvBitmap(station, &m_propertyHolder, &m_rcmdHolder, m_options.get());
    });
    if (!m_registeredList) m_registeredList = std::make_unique<printerkit::CPtrRegisteredBmpList>();
    m_registeredBitmaps = m_registeredList.get();
}

void CPtrCommonCtl::ExitBitmapParts()
{
    m_registeredBitmaps = nullptr;
    m_registeredList.reset();
    m_bitmapCreator.reset();
}

LONG CPtrCommonCtl::CheckBitmapRotation(LONG stationIndex, LONG rotation, LONG* ext)
{
    const char16_t* token = rotationToken(rotation);
    if (!token ||
        m_ptrProperty->GetPropertyString(PIDXPtr_RecBitmapRotationList, stationIndex, 1).find(token) !=
            std::u16string::npos)
        return OPOS_SUCCESS;
    *ext = OPOS_EX_WRONG_MODE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::BitmapRotation(LONG stationIndex)
{
    printerkit::CPtrBaseRotate* rotate = Rotate(stationIndex);
    return rotate && rotate->IsBitmapRotation() == 1 ? rotate->GetRotation() : 1;
}

LONG CPtrCommonCtl::PrintMadeBitmap(LONG stationIndex, printerkit::CPtrBaseBmp* bitmap, LONG rotation, LONG* ext)
{
    CStringEx bytes;
    if (const LONG rc = bitmap->MakePrintData(bytes, -1, rotation, 0); rc != OPOS_SUCCESS) return rc;
    const LONG width = bitmap->GetPrintWidth(), height = bitmap->GetPrintHeight(), lines = lineCount(bitmap);
    if (rotation == 257 || rotation == 258) return AddRotatedBitmap(stationIndex, bytes, width, height, lines, ext);

    printerkit::PTR_DATA_INFO record =
        OutputRecord(stationIndex, bitmapJob(bitmap->GetPrintMethod()), kBitmapPortMode);
    record.Rotation = rotation;
    record.DummySize = lines;
    printerkit::PTR_STATS_INFO counts;
    CountBitmapStatistics(stationIndex, 0, width, height, 0, &counts);
    const LONG rc = RouteCollected(bytes, record, counts, ext);
    if (rc == OPOS_SUCCESS) CountOutputStatistics(stationIndex, 0, counts);
    return rc;
}

LONG CPtrCommonCtl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    LONG index = 0;
    if (CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (printerkit::CPtrBasePageMode* page = PageMode(index); page && page->IsPageMode() == 1)
        return PrintPageModeBitmap(index, fileName, width, alignment, ext);
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecBitmap, index, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (!m_bitmapCreator) return notAvailable(ext);
    printerkit::CPtrBaseBmp* made = nullptr;
    if (const LONG rc = m_bitmapCreator->CreatePrintFromFile(made, *ext, index, fileName, alignment, width, 0);
        rc != OPOS_SUCCESS)
        return rc;
    std::unique_ptr<printerkit::CPtrBaseBmp> bitmap(made);
    if (!bitmap) return OPOS_E_FAILURE;
    const LONG rotation = BitmapRotation(index);
    if (const LONG rc = CheckBitmapRotation(index, rotation, ext); rc != OPOS_SUCCESS) return rc;
    return PrintMadeBitmap(index, bitmap.get(), rotation, ext);
}

LONG CPtrCommonCtl::PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                                      LONG* ext)
{
    LONG index = 0;
    if (CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (type != kTypeBmp) {
        *ext = OPOS_EPTR_BADFORMAT;
        return OPOS_E_EXTENDED;
    }
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecBitmap, index, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (m_ptrProperty->GetPropertyNumber(PIDX_BinaryConversion, -1, 1) == kNoConversion) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    // In page mode the picture goes on the page.
    if (GetStationRoute(index) == 2) return PrintPageModeMemoryBitmap(index, type, data, width, alignment, ext);
    const LONG rotation = BitmapRotation(index);
    if (const LONG rc = CheckBitmapRotation(index, rotation, ext); rc != OPOS_SUCCESS) return rc;
    if (!m_bitmapCreator) return notAvailable(ext);
    printerkit::CPtrBaseBmp* made = nullptr;
    if (const LONG rc = m_bitmapCreator->CreatePrintFromMemory(made, *ext, index, data, type, alignment, width, 0);
        rc != OPOS_SUCCESS)
        return rc;
    std::unique_ptr<printerkit::CPtrBaseBmp> bitmap(made);
    if (!bitmap) return OPOS_E_FAILURE;
    return PrintMadeBitmap(index, bitmap.get(), rotation, ext);
}

LONG CPtrCommonCtl::SendDefinition(LONG stationIndex, const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                                   LONG* ext)
{
    if (m_state && m_state->IsRecovering() == 1) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (stationIndex >= 0)
        if (const LONG ready = CheckReady(stationIndex, ext); ready != OPOS_SUCCESS) return ready;
    if (!m_io) return notAvailable(ext);
    // No queued job may come between the definition's bytes.
    if (m_async) m_async->Hold(TRUE);
    m_io->PrepareReply(printerkit::kExclusiveOn, 0);
    const LONG rc = m_io->OutputCommand(bytes, record, ext);
    m_io->PrepareReply(printerkit::kExclusiveOff, 0);
    if (m_async) m_async->Hold(FALSE);
    return rc;
}

// The trial object is loaded only to be compared; an equal image gets a new copy of its own.
LONG CPtrCommonCtl::PrepareNvRegistration(LONG number, LONG stationIndex, const std::string& fileName, LONG width,
                                          LONG alignment, LONG& nvCapacity, LONG& nvKey, bool& registered, LONG* ext)
{
    *ext = 0;
    nvCapacity = 0;
    registered = false;
    nvKey = m_nvInfo ? m_nvInfo->NewKeyCode() : -1;
    if (nvKey < 0) return OPOS_SUCCESS;   // every key in use: the picture goes another way
    nvCapacity = m_ptrProperty->GetPropertyNumber(pid::NvGraphics, -1, 1);
    std::unique_ptr<CPtrBmpNV> trial(NewNvBitmap(stationIndex, &m_propertyHolder, &m_rcmdHolder, m_options.get()));
    LONG trialExt = 0;
    if (trial && trial->LoadFileNV(fileName, alignment, width, nvCapacity, nvKey, trialExt, 0) == OPOS_SUCCESS) {
        if (CPtrBmpNV* same = m_nvInfo->FindRegistered(trial.get())) {
            const LONG key = same->GetKeyCode();
            m_registeredBitmaps->StoreBitmap(stationIndex, number, same);
            if (m_events)
                m_events->QueueEvent(printerkit::COposEvent::DirectIO, kBitmapEvent, kKeptInNv, 0,
                                     plat::toUtf16(std::to_string(key)));
            registered = true;
            return OPOS_SUCCESS;
        }
    }
    if (m_nvInfo->GetImageCount() < kNvNumbers && number <= kNvNumbers)
        return QueryNvGraphicsFree(stationIndex, &nvCapacity, ext);
    nvCapacity = 0;
    return OPOS_SUCCESS;
}

printerkit::CPtrBaseBmp* CPtrCommonCtl::StoreNvRegistration(LONG stationIndex,
                                                            std::unique_ptr<printerkit::CPtrBaseBmp>& bitmap, LONG* rc,
                                                            LONG* ext)
{
    auto* nv = dynamic_cast<CPtrBmpNV*>(bitmap.get());
    std::unique_ptr<CPtrBmpNV> copy;
    if (auto* raster = dynamic_cast<CPtrBmpRasterGraphicsNV*>(nv))
        copy = std::make_unique<CPtrBmpRasterGraphicsNV>(static_cast<CPtrBmpNV&>(*raster));
    else if (auto* column = dynamic_cast<CPtrBmpColumnGraphicsNV*>(nv))
        copy = std::make_unique<CPtrBmpColumnGraphicsNV>(static_cast<CPtrBmpNV&>(*column));
    if (!copy) {
        *rc = OPOS_E_FAILURE;
        return nullptr;
    }
    *rc = StoreNvBitmap(stationIndex, nv, ext);
    if (*rc != OPOS_SUCCESS) return nullptr;
    bitmap.release();   // the NV information keeps it now
    return copy.release();
}

LONG CPtrCommonCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                              LONG* ext)
{
    *ext = 0;
    if (number < 1 || number > printerkit::CPtrRegisteredBmpList::kCount) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    LONG index = 0;
    if (CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecBitmap, index, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (IsJournalStateSet() == 1) return OPOS_E_BUSY;
    if (!m_registeredBitmaps || !m_bitmapCreator) return notAvailable(ext);

    LONG held = 0;
    const bool heldDownload = m_registeredBitmaps->GetBitmap(index, number) &&
        (m_registeredBitmaps->GetBitmap(index, number)->GetPrintMethod() & kKindDownload) &&
        m_registeredBitmaps->CheckDownloadArea(index, number, held) == 1;
    if (fileName.empty()) {
        if (heldDownload)
            if (const LONG rc = DeleteDownloadedBitmap(index, ext); rc != OPOS_SUCCESS) return rc;
        m_registeredBitmaps->RemoveBitmap(index, number);
        return OPOS_SUCCESS;
    }

    const LONG bits = m_ptrProperty->GetPropertyNumber(stid::Bitmap, index, 1);
    LONG nvOption = -1;
    m_options->GetOption(kOptionBmpNvram, &nvOption);
    LONG nvCapacity = 0, nvKey = -1;
    if ((bits & (kHasNv | kGraphicsMemory)) == (kHasNv | kGraphicsMemory) && nvOption == 1) {
        bool registered = false;
        if (const LONG rc = PrepareNvRegistration(number, index, fileName, width, alignment, nvCapacity, nvKey, registered, ext);
            rc != OPOS_SUCCESS || registered)
            return rc;
    }

    LONG downloadCapacity = 0;
    if ((bits & kHasDownloadArea) && m_registeredBitmaps->CheckDownloadArea(index, number, held) == 1) {
        if ((bits & kFixedDownload) || !(bits & kGraphicsMemory)) {
            downloadCapacity = m_ptrProperty->GetPropertyNumber(stid::DownloadMemorySize, index, 1);
        } else {
            LONG free = 0;
            if (const LONG rc = QueryDownloadGraphicsFree(index, &free, ext); rc != OPOS_SUCCESS) return rc;
            downloadCapacity = free + held;
        }
    }

    printerkit::CPtrBaseBmp* made = nullptr;
    if (const LONG rc = m_bitmapCreator->CreateFromFile(made, *ext, index, fileName, width, alignment, downloadCapacity,
                                                        nvCapacity, nvKey, 0);
        rc != OPOS_SUCCESS) {
        // The creator's argument positions are PrintBitmap's: one more in SetBitmap.
        if (*ext >= badArgument(1) && *ext <= badArgument(4)) ++*ext;
        return rc;
    }
    std::unique_ptr<printerkit::CPtrBaseBmp> bitmap(made);
    if (!bitmap) return OPOS_E_FAILURE;
    const LONG kind = bitmap->GetPrintMethod();
    LONG kept = kKeptInService;
    std::u16string keyText;
    if (kind & kKindNv) {
        LONG rc = OPOS_SUCCESS;
        printerkit::CPtrBaseBmp* registered = StoreNvRegistration(index, bitmap, &rc, ext);
        if (!registered) return rc;
        bitmap.reset(registered);
        kept = kKeptInNv;
        keyText = plat::toUtf16(std::to_string(nvKey));
    } else if (kind & kKindDownload) {
        CStringEx define;
        if (const LONG rc = bitmap->GetDefineData(define); rc != OPOS_SUCCESS) return rc;
        const LONG job = (kind & kKindGraphics) ? kDefinitionJob : kDownloadJob;
        if (const LONG rc = SendDefinition(index, define, OutputRecord(-2, job, kDefinitionPortMode), ext);
            rc != OPOS_SUCCESS)
            return rc;
        kept = kKeptInDownload;
    }
    if (heldDownload && !(kind & kKindDownload))
        if (const LONG rc = DeleteDownloadedBitmap(index, ext); rc != OPOS_SUCCESS) return rc;
    m_registeredBitmaps->StoreBitmap(index, number, bitmap.release());
    if (m_events) m_events->QueueEvent(printerkit::COposEvent::DirectIO, kBitmapEvent, kept, 0, keyText);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::DownloadRegisteredBitmaps(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_registeredBitmaps || !m_io) return OPOS_SUCCESS;
    for (LONG number = 1; number <= printerkit::CPtrRegisteredBmpList::kCount; ++number) {
        printerkit::CPtrBaseBmp* bitmap = m_registeredBitmaps->GetBitmap(stationIndex, number);
        if (!bitmap || !(bitmap->GetPrintMethod() & kKindDownload) || (bitmap->GetPrintMethod() & kKindNv)) continue;
        CStringEx define;
        if (bitmap->GetDefineData(define) != OPOS_SUCCESS || define.empty()) continue;
        ++m_memorySends;
        if (const LONG rc =
                m_io->OutputCommand(define, OutputRecord(-2, kRedefinitionJob, kDefinitionPortMode), ext);
            rc != OPOS_SUCCESS)
            return rc;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::DeleteDownloadedBitmap(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    const CStringEx bytes =
        m_rcmd->GetCommand(cmd::DeleteDownloadGraphics, stationIndex, stationIndex == 1 ? 2 : 1);
    m_io->PrepareReply(printerkit::kExclusiveOn, 0);
    const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-2, kDefinitionJob, kDefinitionPortMode), ext);
    m_io->PrepareReply(printerkit::kExclusiveOff, 0);
    return rc;
}

}   // namespace posprinterlegacy
