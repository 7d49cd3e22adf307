// The page libraries the host lists that are built on the later page framework with one view each:
// the flavour of framework each carries, and its fixed constants (plug-in id, the view's dialog
// template, the page's language section and how its controller answers a request to leave the
// page). Every library reports the version kPluginDataVersion and a reserved word 0. A page's
// controller takes its row by name:
//   static constexpr const pagekit::LaterPage& kPage = pagekit::laterPage("IpAddressPage");
#pragma once

#include "utility/include/PageContract.h"

#include "platform/base/Types.h"

#include <string_view>

namespace pagelist {

// Network pages carry the settings views (CQVJSONFormView, CQVNetworkAuthFormView), the password
// dialog and the envelope cipher; utility pages derive their view from CCommonFormView and carry
// neither.
enum class PageFlavour { Network, Utility };

struct LaterPage {
    std::string_view library;   // the module's file name without ".so" / ".dll"
    std::string_view viewClass;
    DWORD pluginId;
    UINT dialogId;
    std::u16string_view section;
    LeaveForm leaveForm;
    PageFlavour flavour;
};

inline constexpr LaterPage kLaterPages[] = {
    {"StatusNotifyPage", "CStatusNotificationView", 0x10069, 103, u"QVI_STATUS_NOTIFICATION_DLL",
     LeaveForm::RefusalQuestion, PageFlavour::Network},
    {"ServerPullPage", "CServerPullPrintView", 0x10066, 101, u"QVI_SERVER_PULL_PRINT_DLL",
     LeaveForm::RefusalQuestion, PageFlavour::Network},
    {"CustDisplayPage", "CKDView", 0x10012, 101, u"QVU_KD_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Utility},
    {"CertRenewPage", "CAutoCertUpdateView", 0x100D7, 101, u"QVN_AUTO_CERT_UPDATE_DLL",
     LeaveForm::RefusalQuestion, PageFlavour::Network},
    {"WifiDirectPage", "CWiFiDirectView", 0x100D4, 101, u"QVN_WIFI_DIRECT", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"BonjourPage", "CBonjour12View", 0x100D0, 101, u"QVN_BONJOUR", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"TimeoutPage", "CTimeoutView", 0x100CF, 101, u"QVN_TIMEOUT_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"IpAddressPage", "CIPAddress12View", 0x100C9, 101, u"QVN_IP_ADDRESS_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"OpCheckPage", "COperationCheckView", 0x10008, 8, u"QVURUNTST_DLL", LeaveForm::SaveQuestion,
     PageFlavour::Utility},
    {"ForwardingPage", "CPrintForwardingView", 0x10065, 101, u"QVI_PRINT_FORWARDING_DLL",
     LeaveForm::RefusalQuestion, PageFlavour::Network},
    {"VexaPrintPage", "CVexaPrintView", 0x1006C, 101, u"QVI_VEXA_PRINT_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"VexaDevicePage", "CVexaDeviceView", 0x1006E, 101, u"QVI_VEXA_DEVICE_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"EthernetPage", "CEthernetView", 0x100CC, 101, u"QVN_ETHERNET_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"CloudPage", "CCloudView", 0x10072, 101, u"QVI_CLOUD_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"NetPrinterPage", "CNetworkPrinterView", 0x10064, 101, u"QVI_NETWORK_PRINTER_DLL",
     LeaveForm::RefusalQuestion, PageFlavour::Network},
    {"KeyInputPage", "CKeyInputDeviceView", 0x1006F, 101, u"QVI_KI_DEVICE_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Network},
    {"AutoConnectPage", "CAutoConnectionView", 0x100D8, 101, u"QVN_AUTO_CONNECTION_DLL",
     LeaveForm::RefusalQuestion, PageFlavour::Network},
    {"PaperSavePage", "CPapreReductionView", 0x10006, 6, u"QVUPAPERSTG_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Utility},
    {"BuzzerPage", "CBuzzerView", 0x1000A, 1001, u"QVUBUZZERSTG_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Utility},
    {"FontPage", "CFontView", 0x10003, 3, u"QVUFNTSET_DLL", LeaveForm::RefusalQuestion, PageFlavour::Utility},
    {"PrinterInfoPage", "PrinterInformationView", 0x10001, 1, u"PRINTERINFOPAGE_DLL", LeaveForm::SaveQuestion,
     PageFlavour::Utility},
    {"JournalPage", "CEJView", 0x10010, 8, u"JOURNALPAGE_DLL", LeaveForm::SaveQuestion, PageFlavour::Utility},
    {"FiscalDePage", "CFiscalDeView", 0x101F5, 101, u"QVS_FISCAL_INFORMATION_DE_DLL", LeaveForm::RefusalQuestion,
     PageFlavour::Utility},
};

// The row of a library; a name that has none stops the build where it is used as a constant.
constexpr const LaterPage& laterPage(std::string_view library)
{
    for (const LaterPage& p : kLaterPages)
        if (p.library == library) return p;
    throw "not a page library of this framework";
}

}   // namespace pagelist
