/*
 * Answers the set-up roads' questions about the kept NV images and brings the printer's stored set
 * into line with them. SyncNvImageList compares the printer's key list with the kept order place
 * by place, then leaves the printer alone, sends the missing tail or has the whole set rewritten.
 * The first callback that does not succeed ends the run, and its result is returned.
 */
#include "posprinterlegacy/output/CPtrPreparedImages.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/CPtrMisc.h"

namespace posprinterlegacy {

using namespace plat::opos;
namespace stid = printerkit::stid;
namespace setupoption = printerkit::setupoption;

LONG CPtrBookkeptImages::NvImageCount() { return m_nvInfo ? m_nvInfo->GetImageCount() : 0; }

LONG CPtrBookkeptImages::NvImageKey(LONG index)
{
    CPtrBmpNV* image = m_nvInfo ? m_nvInfo->GetImage(index) : nullptr;
    return image ? image->GetKeyCode() : -1;
}

LONG CPtrBookkeptImages::NvImageBytes(LONG index, CStringEx& bytes)
{
    bytes.clear();
    CPtrBmpNV* image = m_nvInfo ? m_nvInfo->GetImage(index) : nullptr;
    return image ? image->GetStoredData(bytes) : OPOS_E_ILLEGAL;
}

LONG CPtrBookkeptImages::NvCheckResult() { return m_nvInfo ? m_nvInfo->GetCheckLevel() : 0; }

LONG SyncNvImageList(printerkit::DeviceSetup& s, CPtrPreparedImages* images, const NvSyncRoad& road, LONG* ext)
{
    *ext = 0;
    if (!(s.Property(stid::Bitmap, 0) & 0x10) && !(s.Property(stid::Bitmap, 1) & 0x10))
        return OPOS_SUCCESS;
    if (s.Option(setupoption::BmpNvram) != 1) return OPOS_SUCCESS;
    if (!images || images->HasNvList() == 0) return OPOS_SUCCESS;
    const LONG checked = images->NvCheckResult();
    CStringEx keys;
    if (const LONG r = road.readKeys(keys, ext); r != OPOS_SUCCESS) return r;
    // A key takes two bytes, so a list of 6 bytes stands for 3 images.
    const LONG n = static_cast<LONG>(keys.size() / 2);
    const LONG m = images->NvImageCount();
    if (m < n) return road.rewriteAll(ext);
    // At least n images are kept here, so every index i exists in the kept list.
    for (LONG i = 0; i < n; ++i) {
        const CStringEx code = printerkit::NvKeyCode(images->NvImageKey(i));
        if (keys[2 * i] != code[0] || keys[2 * i + 1] != code[1]) return road.rewriteAll(ext);
    }
    if (n == m) return OPOS_SUCCESS;
    if (checked != 1 && checked != -1) return road.rewriteAll(ext);
    // With 3 keys on the printer and 5 images kept, images 3 and 4 are sent. An error stops the
    // loop, and the images sent before it are not taken back.
    for (LONG i = n; i < m; ++i) {
        CStringEx definition;
        if (const LONG r = images->NvImageBytes(i, definition); r != OPOS_SUCCESS) return r;
        CStringEx b = s.Command(cmd::SelectPrinter);
        b.Append(definition);
        if (const LONG r = road.addOne(b, ext); r != OPOS_SUCCESS) return r;
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
