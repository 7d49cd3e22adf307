/*
 * Keeps image lists behind plain handles. A registry of live lists, guarded by one mutex, is
 * consulted before a handle is dereferenced, so a destroyed handle gets a failure value instead of
 * a read of freed memory.
 */
#include "platform/ui/ImageList.h"

#include "platform/ui/CommCtrl.h"

#include <mutex>
#include <set>
#include <vector>

// The two vectors run in parallel: masks[i] belongs to pictures[i], so both must grow together.
struct IMAGELIST_ {
    int cx = 0, cy = 0;
    UINT flags = 0;
    std::vector<plat::gdi::Dib> pictures;
    std::vector<COLORREF> masks;
};

namespace {

// The lists alive, so that a stale handle is told apart from a list.
std::mutex g_lock;
// Built on first use, so it is ready even for lists created during static initialisation. Callers
// hold g_lock.
std::set<HIMAGELIST>& lists()
{
    static std::set<HIMAGELIST> s;
    return s;
}

// Compares the pointer value only. The caller must keep g_lock held while it goes on to use the
// list.
bool alive(HIMAGELIST list) { return list && lists().count(list) != 0; }

}   // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    auto* list = new IMAGELIST_;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // Only reserves room, with a negative count taken as 0; the list starts empty.
    list->pictures.reserve(static_cast<size_t>(std::max(initial, 0)));
    std::lock_guard<std::mutex> g(g_lock);
    lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    std::lock_guard<std::mutex> g(g_lock);
    if (!alive(list)) return FALSE;
    lists().erase(list);
    delete list;
    return TRUE;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask)
{
    // Converted before the lock is taken, so the work does not hold up other lists.
    auto dib = bitmap ? plat::gdi::toDib(bitmap) : std::nullopt;
    std::lock_guard<std::mutex> g(g_lock);
    if (!alive(list) || !dib || dib->width != list->cx || dib->height != list->cy) return -1;
    list->pictures.push_back(std::move(*dib));
    // Without ILC_MASK the colour is stored as CLR_NONE, so the picture has no transparent colour.
    list->masks.push_back((list->flags & ILC_MASK) ? mask : CLR_NONE);
    return static_cast<int>(list->pictures.size()) - 1;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    std::lock_guard<std::mutex> g(g_lock);
    return alive(list) ? static_cast<int>(list->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    std::lock_guard<std::mutex> g(g_lock);
    if (!alive(list)) return FALSE;
    if (cx) *cx = list->cx;
    if (cy) *cy = list->cy;
    return TRUE;
}

namespace plat::ui {

const plat::gdi::Dib* imageListPicture(HIMAGELIST list, int index, COLORREF* mask)
{
    std::lock_guard<std::mutex> g(g_lock);
    if (!alive(list) || index < 0 || index >= static_cast<int>(list->pictures.size())) return nullptr;
    if (mask) *mask = list->masks[static_cast<size_t>(index)];
    // Points into the list's own storage, so it holds only until a picture is added or the list is
    // destroyed.
    return &list->pictures[static_cast<size_t>(index)];
}

}   // namespace plat::ui
