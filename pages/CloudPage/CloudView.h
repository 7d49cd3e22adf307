// The cloud merchant-service switch page: the switch family over its row.
#pragma once

#include "pages/common/ServiceSwitchView.h"

class CCloudView : public netpages::CServiceSwitchView {
public:
    CCloudView() : CServiceSwitchView(switchpage::kCloud) {}
};

class CCloudViewCtrl : public netpages::CServiceSwitchCtrl<CCloudView> {
public:
    CCloudViewCtrl() : CServiceSwitchCtrl(pagekit::laterPage("CloudPage")) {}
};
