// The print web-service switch page: the switch family over its row.
#pragma once

#include "pages/common/ServiceSwitchView.h"

class CVexaPrintView : public netpages::CServiceSwitchView {
public:
    CVexaPrintView() : CServiceSwitchView(switchpage::kVexaPrint) {}
};

class CVexaPrintViewCtrl : public netpages::CServiceSwitchCtrl<CVexaPrintView> {
public:
    CVexaPrintViewCtrl() : CServiceSwitchCtrl(pagekit::laterPage("VexaPrintPage")) {}
};
