// Image lists: pictures of one size that list views draw beside their rows. A list keeps its own
// copies of what it is given; a colour given as the mask is drawn transparent.
#pragma once

#include "platform/gdi/Image.h"
#include "platform/ui/CommCtrl.h"
#include "platform/window/Window.h"

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// The new picture's index, or -1 (no list, no bitmap, or one of another size).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
int ImageList_GetImageCount(HIMAGELIST list);
// The pictures' size; FALSE for no list.
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);

namespace plat::ui {
// The picture at index, and its transparent colour (CLR_NONE without); null out of range.
const plat::gdi::Dib* imageListPicture(HIMAGELIST list, int index, COLORREF* mask);
}   // namespace plat::ui

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        DeleteImageList();
        m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
        return m_hImageList != nullptr;
    }
    int Add(HBITMAP bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, bitmap, mask); }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL DeleteImageList()
    {
        const BOOL had = m_hImageList ? ImageList_Destroy(m_hImageList) : FALSE;
        m_hImageList = nullptr;
        return had;
    }

    HIMAGELIST m_hImageList = nullptr;
};
