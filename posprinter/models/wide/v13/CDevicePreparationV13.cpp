/*
 * Tells the device core which features a label printer has, whether it is the peeler model and
 * whether an error is over. The model id read sets the peeler answer in two places, the core's
 * feature flags and m_peelerStatusCheck, and the recovery check uses the second to add the taken
 * sensor. The flags have to be copied before the model is read, since the copy puts the peeler
 * entry back to the table's 1.
 */
#include "posprinter/models/wide/v13/CDevicePreparationV13.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

using printerkit::coreBytes;

// The feature flags in the order of the core's members: no slip (the ninth), no ink (the eleventh).
constexpr LONG kFlags[] = {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};
constexpr int kPeelerFlag = 5;   // the sixth

}   // namespace

CDevicePreparationV13::~CDevicePreparationV13() = default;
CDevicePreparationV13LinerFree::~CDevicePreparationV13LinerFree() = default;

LONG CDevicePreparationV13::SetupDeviceFeatureFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 0;
}

LONG CDevicePreparationV13::UpdateDeviceCapability() { return ReadModelId(); }

LONG CDevicePreparationV13::ReadModelId()
{
    if (SendWithPrefix(coreBytes({0x1D, 0x49, 0x01})) != 0) return 0;
    const LONG w = PreparationIO().WaitReply(printerkit::CPtrPreparationIO::ReplyByte, m_replyTimeoutMs);
    // A wait that ends with anything but 1 goes back as it is, and the peeler flag and check keep
    // their earlier values.
    if (w != 1) return w;
    const CoreBytes reply = PreparationIO().TakeReply(printerkit::CPtrPreparationIO::ReplyByte);
    if (reply.empty()) return 0;
    const bool peeler = static_cast<unsigned char>(reply[0]) == kPeelerModelId;
    m_peelerStatusCheck = peeler ? 1 : 0;
    m_featureFlags[kPeelerFlag] = peeler ? 1 : 0;
    return 1;
}

LONG CDevicePreparationV13::GetTakenSensorStatus(LONG* status)
{
    CoreBytes request = m_devicePrefix;
    request += coreBytes({0x10, 0x04, 0x08, 0x03});
    return GetRealTimeStatus(status, request);
}

LONG CDevicePreparationV13::CheckDeviceErrorRecovery()
{
    // Lambdas without captures convert to the plain function pointer in Row, so inherited status
    // reads can stand in one table.
    const auto printer = [](CDevicePreparationV13& d, LONG* s) { return d.GetPrinterStatus(s); };
    const auto offline = [](CDevicePreparationV13& d, LONG* s) { return d.GetOfflineStatus(s); };
    const auto error = [](CDevicePreparationV13& d, LONG* s) { return d.GetErrorStatus(s); };
    const auto paper = [](CDevicePreparationV13& d, LONG* s) { return d.GetPaperStatus(s); };
    using Read = LONG (*)(CDevicePreparationV13&, LONG*);
    struct Row {
        Read read;
        LONG bits;
    };
    // A status passes when none of its row's bits is set: for paper, 0x12 & 0x60 is 0 and passes,
    // 0x72 & 0x60 is 0x60 and ends the check with 0.
    const Row rows[] = {{printer, 0x28}, {offline, 0x0C}, {error, 0x6C}, {paper, 0x60}};
    for (const Row& row : rows) {
        LONG status = 0;
        if (row.read(*this, &status) != 1 || (status & row.bits)) return 0;
    }
    if (m_peelerStatusCheck) {
        LONG status = 0;
        if (GetTakenSensorStatus(&status) != 1 || (status & 0x04)) return 0;
    }
    return 1;
}

printerkit::FamilyPreparationFactory ChooseV13DevicePreparation(const std::u16string& deviceName)
{
    // The longer name is tested first because it contains the shorter one; the other way round a
    // liner-free printer would get the label class.
    if (deviceName.find(u"QV-V13LinerFree") != std::u16string::npos)
        return &printerkit::MakeFamilyPreparation<CDevicePreparationV13LinerFree>;
    if (deviceName.find(u"QV-V13") != std::u16string::npos)
        return &printerkit::MakeFamilyPreparation<CDevicePreparationV13>;
    return nullptr;
}

}   // namespace posprinter
