// The controller of a later page library (pagekit::CLaterPageCtrl) over its row of the host's page
// list (utility/include/LaterPages.h), whose names the framework offers as its own.
#pragma once

#include "pagekit/FormViewCtrl.h"
#include "utility/include/LaterPages.h"

namespace pagekit {

using pagelist::kLaterPages;
using pagelist::LaterPage;
using pagelist::laterPage;
using pagelist::PageFlavour;

// The controller of a later page library: its plug-in id and leave form from its row.
class CLaterPageCtrl : public CFormViewCtrl {
public:
    explicit CLaterPageCtrl(const LaterPage& page) : CFormViewCtrl(page.pluginId), m_page(page)
    {
        SetLeaveForm(page.leaveForm);
    }
    const LaterPage& Page() const { return m_page; }

private:
    const LaterPage& m_page;
};

}   // namespace pagekit
