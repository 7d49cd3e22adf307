// A setup page of a service driven headless as a person drives it, for the setup-page tests of the
// services: the page shown in a sheet of its own, its controls found, read and pressed.
#pragma once

#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <functional>

namespace printerkit::testing {

struct PageSheet {
    // Shows one page in a sheet of its own and drives it, then cancels unless the drive closed it;
    // the sheet's result.
    static INT_PTR run(CPropertyPage& page, const std::function<void(HWND sheet)>& drive)
    {
        CPropertySheet sheet(u"Device Specific Settings");
        sheet.AddPage(&page);
        plat::ui::setModalHandler([&](HWND h) {
            drive(h);
            if (IsWindow(h)) plat::ui::user::click(GetDlgItem(h, IDCANCEL));
        });
        return sheet.DoModal();
    }
    static HWND item(CPropertyPage& page, int id) { return GetDlgItem(page.m_hWnd, id); }
    static bool enabled(CPropertyPage& page, int id) { return IsWindowEnabled(item(page, id)) != 0; }
    static bool visible(CPropertyPage& page, int id) { return IsWindowVisible(item(page, id)) != 0; }
    static bool checked(CPropertyPage& page, int id)
    {
        return SendMessageW(item(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static void press(HWND sheet, int id) { plat::ui::user::click(GetDlgItem(sheet, id)); }
};

}   // namespace printerkit::testing
