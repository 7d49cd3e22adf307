/*
 * Prepares a slip printer by setting the base's status block and flags, and by putting one query
 * to the printer ahead of the base's own initialisation. The answer sets m_offlineExecution, may
 * notify the state object and is stored by name through the preparation IO. If the query fails,
 * the base initialisation does not run.
 */
#include "posprinter/models/slip/common/CDevicePreparationY8k5.h"

#include <algorithm>
#include <iterator>

namespace posprinter {

namespace {

constexpr LONG kFlags[printerkit::CPtrFamilyPreparation::kPreparationFlags] = {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1};
// The automatic status block of the base's initialisation.
constexpr int kStatusBlock = 3;
// Customize value 12 sits at the reply's sixth byte.
constexpr size_t kCustomValue12Byte = 5;

}   // namespace

CDevicePreparationY8k5::~CDevicePreparationY8k5() = default;

void CDevicePreparationY8k5::SetupRcmdCommand()
{
    // The base call comes first so that its set-up cannot overwrite the block assigned below.
    CPtrFamilyPreparation::SetupRcmdCommand();
    static constexpr BYTE kGsParenB[] = {0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37};
    m_initBlocks[kStatusBlock].assign(std::begin(kGsParenB), std::end(kGsParenB));
}

LONG CDevicePreparationY8k5::SetupDeviceFeatureFlags() { return InitializePreparationFlags(); }

LONG CDevicePreparationY8k5::InitializePreparationFlags()
{
    std::copy(std::begin(kFlags), std::end(kFlags), m_featureFlags);
    return 1;
}

CoreBytes CDevicePreparationY8k5::CreateASBDataFromRealTimeStatus(const printerkit::RealTimeStatus& status)
{
    return CPtrFamilyPreparation::CreateASBDataFromRealTimeStatus(status);
}

LONG CDevicePreparationY8k5::InitializeForCoreDevice()
{
    if (ReadCustomValue12() == 0) return 0;
    return CPtrFamilyPreparation::InitializeForCoreDevice();
}

LONG CDevicePreparationY8k5::ReadCustomValue12()
{
    // Cleared before asking, so a failed read leaves the flag 0 and not at an earlier printer's
    // value.
    m_offlineExecution = 0;
    printerkit::CPtrPreparationIO& io = PreparationIO();
    LONG result = 0;
    if (io.Send(m_devicePrefix + m_customValue12Request) == 0)
        result = io.WaitReply(printerkit::CPtrPreparationIO::ReplyBlock, m_replyTimeoutMs) == 1 ? 1 : 0;
    // Runs whether or not a reply came, and its result may be null, hence the test before the
    // state is used.
    printerkit::CPtrPreparationState* state = ReportBadDeviceSettings();
    if (result != 1) return 0;
    const CoreBytes reply = io.TakeReply(printerkit::CPtrPreparationIO::ReplyBlock);
    if (reply.size() <= kCustomValue12Byte) return 0;
    // The character code is compared and stored, not the digit: a sixth byte '1' sets the flag and
    // stores 49, while '0' leaves it clear and stores 48.
    const BYTE value = static_cast<BYTE>(reply[kCustomValue12Byte]);
    if (value != '0') {
        m_offlineExecution = 1;
        if (state) state->EnableOfflineExecutionSetting();
    }
    io.StoreNumber(kCustomValue12Name, value);
    return 1;
}

printerkit::FamilyPreparationFactory ChooseSlipDevicePreparation(const std::u16string& deviceName)
{
    // Substring matches: "QV-Y8111II" contains none of the three names and gives null.
    for (const char16_t* model : {u"QV-Y8111V", u"QV-Y8111IV", u"QV-Y3111"})
        if (deviceName.find(model) != std::u16string::npos) return &printerkit::MakeFamilyPreparation<CDevicePreparationY8k5>;
    return nullptr;
}

}   // namespace posprinter
