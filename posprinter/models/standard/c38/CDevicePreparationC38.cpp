/*
 * Adapts the inherited device preparation to this family by replacing its setting record and width
 * query, and picks the preparation class from the device name. The query built in SetupRcmdCommand
 * is what GetPaperWidthSetting sends, so the setup has to run first.
 */
#include "posprinter/models/standard/c38/CDevicePreparationC38.h"


namespace posprinter {

CDevicePreparationC38::~CDevicePreparationC38() = default;
CDevicePreparationC382::~CDevicePreparationC382() = default;

void CDevicePreparationC38::SetupRcmdCommand()
{
    // The base runs first so that the family's two sequences are the ones left standing.
    CDevicePreparationC464::SetupRcmdCommand();
    m_powerNotifySetSequence = SettingRecordSequence(0x68);
    m_settingQuery = CoreBytes("\x1D\x49\x6E", 3);
}

LONG CDevicePreparationC38::GetPaperWidthSetting(LONG* millimetres)
{
    if (millimetres) *millimetres = 0;
    // Only a return of 1 comes with a width. A failed send and a reply of three bytes or fewer
    // give 0, and any other wait result is passed on unchanged.
    if (SendWithPrefix(m_settingQuery) != 0) return 0;
    const LONG w = PreparationIO().WaitReply(printerkit::CPtrPreparationIO::ReplyEqual, m_replyTimeoutMs);
    if (w != 1) return w;
    const CoreBytes reply = PreparationIO().TakeReply(printerkit::CPtrPreparationIO::ReplyEqual);
    if (reply.size() <= 3) return 0;
    // Only bit 0 counts: 0x41 gives 58 and 0x40 gives 80.
    if (millimetres) *millimetres = (static_cast<unsigned char>(reply[2]) & 0x01) ? 58 : 80;
    return 1;
}

printerkit::FamilyPreparationFactory ChooseC38DevicePreparation(const std::u16string& deviceName)
{
    const auto has = [&](const char16_t* part) { return deviceName.find(part) != std::u16string::npos; };
    // "QV-C38II" also contains "QV-C38", so the longer name must be tested first or the second
    // class would never be chosen.
    if (has(u"QV-C38II")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC382>;
    if (has(u"QV-C38")) return &printerkit::MakeFamilyPreparation<CDevicePreparationC38>;
    return nullptr;
}

}   // namespace posprinter
