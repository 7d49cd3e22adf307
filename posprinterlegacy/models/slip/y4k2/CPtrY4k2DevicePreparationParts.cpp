/*
 * Adds the language and firmware steps of the hybrid slip printers to the common identity check,
 * and makes the parts objects of the three models. The steps change the shared property store, and
 * virtual hooks fit them to each model.
 */
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;
namespace pid = printerkit::pid;

namespace {

constexpr LONG kDevice = -1;
constexpr LONG kInfoFirmware = 7;

}   // namespace

// The identity checks are the common preparation's.
LONG CPtrY4k2DevicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    const LONG rc = CPtrDevicePreparationParts::VerifyDevice(model, ext);
    if (rc != OPOS_SUCCESS || !m_info || m_property->GetPropertyNumber(pid::InfoKind, kDevice, 1) == 0) return rc;
    // The result is not used, so a failed language read does not end the check.
    hybrid::ApplyPrinterLanguage(*m_property, *m_info, LanguageRuleOfCheck());
    if (!ChecksFirmware()) return rc;
    LONG firmware = 0;
    const LONG read = m_info->GetInfoNumber(kInfoFirmware, &firmware);
    // Level 95 drops the barcodes and 96 keeps them. A failed read drops nothing, but its code
    // becomes the result of the check.
    if (read == OPOS_SUCCESS && firmware < hybrid::kSlipBarcodeFirmware)
        hybrid::DropSlipBarcodes(*m_property, KeepsReceiptLineChars());
    return read;
}

CPtrDevicePreparationParts* MakeY4k2PreparationParts() { return new (std::nothrow) CPtrY4k2DevicePreparationParts(); }
CPtrDevicePreparationParts* MakeY4333PreparationParts() { return new (std::nothrow) CPtrY4333DevicePreparationParts(); }
CPtrDevicePreparationParts* MakeN367PreparationParts() { return new (std::nothrow) CPtrN367DevicePreparationParts(); }

}   // namespace posprinterlegacy
