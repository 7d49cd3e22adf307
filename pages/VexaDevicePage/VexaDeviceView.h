// The device web-service switch page: the switch family over its row.
#pragma once

#include "pages/common/ServiceSwitchView.h"

class CVexaDeviceView : public netpages::CServiceSwitchView {
public:
    CVexaDeviceView() : CServiceSwitchView(switchpage::kVexaDevice) {}
};

class CVexaDeviceViewCtrl : public netpages::CServiceSwitchCtrl<CVexaDeviceView> {
public:
    CVexaDeviceViewCtrl() : CServiceSwitchCtrl(pagekit::laterPage("VexaDevicePage")) {}
};
