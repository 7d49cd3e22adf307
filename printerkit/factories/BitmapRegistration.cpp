/*
 * Turns a picture file or a shared NV record into a bitmap object, sends its definition to the
 * printer where its print method needs one, and puts it in the list of registered bitmaps under
 * its number and station. The room offered for download and NV storage goes to the creator, and
 * the print method of the bitmap it returns decides the rest of the path. Printer traffic and
 * reports go through the hooks. List entries are stored after the needed sends have succeeded, and
 * each step returns its nonzero code at once. A bitmap is owned by a unique_ptr or handed on, so a
 * failed step deletes it.
 */
#include "printerkit/factories/BitmapRegistration.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace printerkit {

using namespace plat::opos;

namespace {

// Passed to SendDefinition along with the bytes: 6 for NV images and graphics downloads, 8 for
// other downloads.
constexpr LONG kGraphicControl = 6, kDownloadControl = 8;

}   // namespace

// Moves the creator's codes for arguments 1 to 4 up by one; a code outside that range passes
// unchanged.
LONG BitmapRegistration::RenumberedExtended(LONG extended)
{
    return extended >= badArgument(1) && extended <= badArgument(4) ? extended + 1 : extended;
}

// Without a property object this answers 0, which the callers then use as no room.
LONG BitmapRegistration::Property(LONG id, LONG i) const
{
    return m_property ? m_property->GetPropertyNumber(id, i, 1) : 0;
}

// On success the caller owns out; on failure out is left alone and ext is set. A bitmap that comes
// back along with an error code is deleted here, and a zero code without a bitmap becomes
// OPOS_E_FAILURE.
LONG BitmapRegistration::Create(CPtrBaseBmp*& out, LONG i, const std::string& fileName, LONG width, LONG alignment,
                                LONG freeDownload, LONG freeNv, LONG key, LONG* ext)
{
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc =
        m_creator.CreateFromFile(made, extended, i, fileName, width, alignment, freeDownload, freeNv, key, 0);
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0 || !bitmap) {
        *ext = RenumberedExtended(extended);
        return rc != 0 ? rc : OPOS_E_FAILURE;
    }
    out = bitmap.release();
    return 0;
}

LONG BitmapRegistration::RegisterFile(LONG number, LONG i, const std::string& fileName, LONG width, LONG alignment,
                                      LONG flags, LONG freeNv, LONG key, LONG* ext)
{
    LONG room = 0;
    // The room must be known first, because Create is given it to make the bitmap.
    if (const LONG rc = DownloadRoom(number, i, flags, &room, ext); rc != 0) return rc;
    CPtrBaseBmp* made = nullptr;
    if (const LONG rc = Create(made, i, fileName, width, alignment, room, freeNv, key, ext); rc != 0) return rc;
    made->SetBitmapNumber(number);
    return Register(number, i, made, ext);
}

LONG BitmapRegistration::RegisterNvFile(LONG number, LONG i, const std::string& fileName, LONG width,
                                        LONG alignment, LONG flags, LONG* ext)
{
    // With every key in use no NV image can be added: the picture goes the download or the print
    // way.
    const LONG key = m_nvInfo->CreateKey();
    LONG freeNv = 0;
    LONG replacedKey = -1;
    if (key >= 0) {
        // A picture the printer already keeps as it would be stored now is registered by its key;
        // nothing is sent.
        CPtrBaseBmp* made = nullptr;
        // The trial gets no download room, and the NvGraphics value instead of the free NV space,
        // which has not been queried yet. A failure here ends the registration.
        if (const LONG rc =
                Create(made, i, fileName, width, alignment, 0, Property(pid::NvGraphics, -1), key, ext);
            rc != 0)
            return rc;
        std::unique_ptr<CPtrBaseBmp> trial(made);
        if (CPtrBaseBmp* same = m_nvInfo->FindSameImage(trial.get())) {
            same->SetBitmapNumber(number);
            return m_hooks.RegisterKept(number, i, same, ext);
        }
        trial.reset();
        if (const LONG rc = m_hooks.QueryNvFree(i, &freeNv, ext); rc != 0) return rc;
        // Must follow QueryNvFree, which fills the freeNv this hook may change. A result of 0 or
        // more is the key of an image to remove later.
        replacedKey = m_hooks.ReplacedNvImage(number, i, fileName, &freeNv);
    }
    LONG room = 0;
    if (const LONG rc = DownloadRoom(number, i, flags, &room, ext); rc != 0) return rc;
    CPtrBaseBmp* made = nullptr;
    if (const LONG rc = Create(made, i, fileName, width, alignment, room, key >= 0 ? freeNv : 0, key, ext); rc != 0)
        return rc;
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    bitmap->SetBitmapNumber(number);
    if (!(bitmap->GetPrintMethod() & kBmpMethodNv)) return Register(number, i, bitmap.release(), ext);

    // The old image is removed this late so that it survives when creating the new one fails or
    // the picture takes another way.
    if (replacedKey >= 0)
        if (const LONG rc = m_hooks.RemoveNvImage(i, replacedKey, ext); rc != 0) return rc;
    CStringEx define;
    if (const LONG rc = bitmap->GetDefineData(define); rc != 0) return rc;
    // The image enters the bookkeeping after this succeeds; a failed send deletes the bitmap and
    // leaves m_nvInfo without it.
    if (const LONG rc = m_hooks.SendDefinition(i, define, kGraphicControl, ext); rc != 0) return rc;
    m_hooks.CountNvImageWritten();
    // The bookkeeping keeps the defined image; the registration gets a copy of its own, so no
    // object is in both lists.
    CPtrBaseBmp* defined = bitmap.release();
    m_nvInfo->AddImage(i, defined);
    CPtrBaseBmp* copy = m_nvInfo->FindSameImage(defined);
    if (!copy) return OPOS_E_FAILURE;
    copy->SetBitmapNumber(number);
    // Register sends no definition for a bitmap with the NV bit, so the image sent above is not
    // sent again.
    return Register(number, i, copy, ext);
}

// Makes the bitmap from the shared record and stores it without sending a definition or asking for
// room. The report carries the record's key as text.
LONG BitmapRegistration::RegisterShared(LONG number, LONG i, const std::string& fileName, LONG alignment,
                                        const PTR_SHARING_NVIMAGE& record, LONG speed, LONG* ext)
{
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_creator.CreateSharedNV(made, extended, i, fileName, alignment, record, speed);
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0 || !bitmap) {
        *ext = RenumberedExtended(extended);
        return rc != 0 ? rc : OPOS_E_FAILURE;
    }
    bitmap->SetBitmapNumber(number);
    m_list.StoreBitmap(i, number, bitmap.release());
    m_hooks.Report(kRegisteredNv, plat::toUtf16(std::to_string(record.key)));
    return 0;
}

// Takes ownership from the first line, so the caller must not use or delete the bitmap afterwards,
// even on failure.
LONG BitmapRegistration::Register(LONG number, LONG i, CPtrBaseBmp* bitmap, LONG* ext)
{
    std::unique_ptr<CPtrBaseBmp> owned(bitmap);
    const LONG kind = owned->GetPrintMethod();
    // When both bits are set, NV wins and no download definition is sent.
    if ((kind & kBmpMethodDownload) && !(kind & kBmpMethodNv)) {
        CStringEx define;
        if (const LONG rc = owned->GetDefineData(define); rc != 0) return rc;
        const LONG control = (kind & kBmpMethodGraphics) ? kGraphicControl : kDownloadControl;
        if (const LONG rc = m_hooks.SendDefinition(i, define, control, ext); rc != 0) return rc;
    }
    // A number that held the station's downloaded image and now gets another kind frees the area.
    LONG held = 0;
    // Asked before StoreBitmap puts the new bitmap under this number, while the list still
    // describes the old one.
    if (!(kind & kBmpMethodDownload) && m_list.GetDownloadedBitmapSize(i, number, held) == 1 && held != 0)
        if (const LONG rc = m_hooks.DeleteDownload(i, ext); rc != 0) return rc;
    std::u16string text;
    LONG data = kRegisteredInMemory;
    if (kind & kBmpMethodNv) {
        data = kRegisteredNv;
        if (auto* nv = dynamic_cast<CPtrBaseBmpNV*>(owned.get())) text = plat::toUtf16(std::to_string(nv->GetKey()));
    } else if (kind & kBmpMethodDownload) {
        data = kRegisteredDownload;
    }
    // From here the list owns the bitmap, and the kind and key text needed for the report have
    // already been read.
    m_list.StoreBitmap(i, number, owned.release());
    m_hooks.Report(data, text);
    return 0;
}

// A room of 0 with a result of 0 is not an error: it means no download is possible or wanted, and
// the creator must choose another way.
LONG BitmapRegistration::DownloadRoom(LONG number, LONG i, LONG flags, LONG* room, LONG* ext)
{
    *room = 0;
    LONG held = 0;
    if (!(flags & kBmpMethodDownload) || m_list.GetDownloadedBitmapSize(i, number, held) != 1) return 0;
    if (flags & 0x40 || !(flags & kBmpMethodGraphics)) {
        *room = Property(stid::DownloadMemorySize, i);
        return 0;
    }
    LONG free = 0;
    // The bytes this number already holds count as available, since the new picture takes their
    // place: with 1000 free and 300 held the room is 1300.
    if (const LONG rc = m_hooks.QueryDownloadFree(i, &free, ext); rc != 0) return rc;
    *room = free + held;
    return 0;
}

// Sends the bytes with the asynchronous output, if there is one, held back and the exclusive mode
// on. Both are undone in reverse order whether or not the output succeeded, and the result
// returned is that of OutputCommand.
LONG BitmapRegistration::SendHeld(CPtrIO& io, CPtrAsync* async, const CStringEx& bytes, const PTR_DATA_INFO& record,
                                  LONG* ext)
{
    if (async) async->Hold(TRUE);
    io.PrepareReply(kExclusiveOn, 0);
    const LONG rc = io.OutputCommand(bytes, record, ext);
    io.PrepareReply(kExclusiveOff, 0);
    if (async) async->Hold(FALSE);
    return rc;
}

}   // namespace printerkit
