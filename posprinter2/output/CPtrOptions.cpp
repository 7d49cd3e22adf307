/*
 * Gives the kit's option object this service's lists of readable and settable named options, and
 * offers the receipt's own setup pages before the kit's. The table is a constant shared by all
 * option objects and by ServiceOptionTable.
 */
#include "posprinter2/output/CPtrOptions.h"

#include "platform/ui/Afx.h"
#include "posprinter2/setup/SetupDialogs.h"

namespace posprinter2 {

namespace {

constexpr LONG kNamed[] = {1034, 1035, 1038, 1039, 1041, 1042, 1050, 1052,
                           1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060};
constexpr LONG kSettable[] = {1034, 1035, 1038, 1039, 1041, 1042};
const printerkit::OptionTable kTable{kNamed, kSettable, false, false};

}   // namespace

const printerkit::OptionTable& ServiceOptionTable() { return kTable; }

CPtrOptions::CPtrOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrOptions(deviceKey, propertyHolder, kTable)
{}

std::unique_ptr<CPropertyPage> CPtrOptions::CreateSetupPage(printerkit::SetupPageKind kind)
{
    // A null page means that the receipt has no form of this kind, and the kit's page is made
    // instead.
    if (auto page = CreateReceiptSetupPage(kind, DeviceKey(), PropertyHolder(), this)) return page;
    return printerkit::CPtrOptions::CreateSetupPage(kind);
}

}   // namespace posprinter2
