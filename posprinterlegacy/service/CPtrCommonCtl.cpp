#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"

#include <utility>

namespace posprinterlegacy {

using namespace plat::opos;

CPtrCommonCtl::CPtrCommonCtl(CReDovCtl* service, CCommonProperty* property, COposEvent* events,
                             std::string deviceName, LONG modelIndex)
    : m_service(service), m_property(property), m_events(events), m_deviceName(std::move(deviceName)),
      m_modelIndex(modelIndex)
{}

CPtrCommonCtl::~CPtrCommonCtl() = default;

LONG CPtrCommonCtl::notAvailable(LONG* ext)
{
    *ext = OPOS_EX_NOT_SUPPORTED;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::InitClass(const std::u16string&, LONG* ext)
{
    *ext = 0;
    return OPOS_SUCCESS;
}
// The kit key's message range and remove-key flag, then the device's internal version: only the
// version this service was written for opens.
LONG CPtrCommonCtl::Open(const std::string&, const std::string& deviceName, IDispatch*)
{
    posshared::COposRegistry kit;
    if (kit.OpenKey("\\ServiceInfo", kKitKey, 0) != posshared::kRegOk) return OPOS_E_NOEXIST;
    DWORD v = 0;
    if (kit.QueryDword("PeekRange", &v) == posshared::kRegOk && HIWORD(v) >= LOWORD(v)) {
        m_messageRangeLow = LOWORD(v);
        m_messageRangeHigh = HIWORD(v);
    }
    if (kit.QueryDword("RemoveKeyMessage", &v) == posshared::kRegOk) m_removeKeyMessage = v != 0 ? 1 : 0;

    posshared::COposRegistry device;
    if (device.OpenKey("\\ServiceOPOS\\POSPrinter", deviceName.c_str(), 0) != posshared::kRegOk ||
        device.QueryDword("InternalVersion", &v) != posshared::kRegOk)
        return OPOS_E_NOEXIST;
    if (v != kInternalVersion) {
        if (m_property) m_property->SetNumber(PIDX_ResultCodeExtended, OPOS_EX_IMAGE_NOT_FOUND);
        return OPOS_E_NOSERVICE;
    }
    return OPOS_SUCCESS;
}
void CPtrCommonCtl::SetConvertibleMode() {}
void CPtrCommonCtl::Close()
{
    LONG ignored = 0;
    if (m_property && m_property->GetNumber(PIDX_Claimed) != 0) Release(&ignored);
}

LONG CPtrCommonCtl::CheckState(LONG flags)
{
    if ((flags & CSoBase::kMustBeClaimed) && (!m_property || m_property->GetNumber(PIDX_Claimed) == 0))
        return OPOS_E_NOTCLAIMED;
    if ((flags & CSoBase::kMustBeEnabled) && (!m_property || m_property->GetNumber(PIDX_DeviceEnabled) == 0))
        return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::Claim(LONG timeout, LONG* ext)
{
    if (timeout < -1) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    return notAvailable(ext);
}
LONG CPtrCommonCtl::Release(LONG* ext)
{
    *ext = 0;
    if (m_property) m_property->SetNumber(PIDX_Claimed, 0);
    return OPOS_SUCCESS;
}
void CPtrCommonCtl::BeginJournalSetup() {}
void CPtrCommonCtl::EndJournalSetup() {}
void CPtrCommonCtl::BeginJournalClaim() {}
void CPtrCommonCtl::EndJournalClaim() {}
LONG CPtrCommonCtl::IsJournalBusy() { return 0; }
LONG CPtrCommonCtl::InitializeDevice(LONG*) { return OPOS_SUCCESS; }
LONG CPtrCommonCtl::GetRealtimeStatus(LONG* code)
{
    *code = 0;
    return 0;
}
LONG CPtrCommonCtl::ApplyPrinterSettings(LONG*) { return OPOS_SUCCESS; }
LONG CPtrCommonCtl::VerifyDevice(LONG* modelIndex, LONG*)
{
    *modelIndex = -1;
    return OPOS_SUCCESS;
}
LONG CPtrCommonCtl::SetupDevice(LONG*) { return OPOS_SUCCESS; }
const void* CPtrCommonCtl::GetProperty() const { return m_property; }
void CPtrCommonCtl::CopyProperties(const void*) {}

LONG CPtrCommonCtl::GetPropertyNumber(LONG index) { return m_property ? m_property->GetNumber(index) : 0; }
std::u16string CPtrCommonCtl::GetPropertyString(LONG index)
{
    std::u16string text;
    if (m_property) m_property->GetString(text, index);
    return text;
}
void CPtrCommonCtl::SetPropertyNumber(LONG index, LONG value)
{
    if (!m_property) return;
    m_property->SetNumber(index, value);
    m_property->SetNumber(PIDX_ResultCode, OPOS_SUCCESS);
    m_property->SetNumber(PIDX_ResultCodeExtended, 0);
}
void CPtrCommonCtl::SetPropertyString(LONG index, const std::u16string& value)
{
    if (!m_property) return;
    m_property->SetString(index, value);
    m_property->SetNumber(PIDX_ResultCode, OPOS_SUCCESS);
    m_property->SetNumber(PIDX_ResultCodeExtended, 0);
}
// Without a statistics core there is nothing to count.
LONG CPtrCommonCtl::CountStatistic(LONG, LONG) { return OPOS_E_FAILURE; }

void CPtrCommonCtl::PrepareErrorEvent(LONG, LONG, LONG) {}
void CPtrCommonCtl::SetErrorResponse(LONG) {}

LONG CPtrCommonCtl::CheckHealth(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::DirectIO(LONG, LONG*, BSTR*, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ClearOutput(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PrintNormal(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PrintTwoNormal(LONG, const std::string&, const std::string&, LONG* ext)
{
    return notAvailable(ext);
}
LONG CPtrCommonCtl::PrintImmediate(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::BeginInsertion(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::EndInsertion(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::BeginRemoval(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::EndRemoval(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::CutPaper(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::RotatePrint(LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PrintBarCode(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG, LONG* ext)
{
    return notAvailable(ext);
}
LONG CPtrCommonCtl::PrintBitmap(LONG, const std::string&, LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::TransactionPrint(LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ValidateData(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::SetBitmap(LONG, LONG, const std::string&, LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::SetLogo(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::MarkFeed(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ChangePrintSide(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ResetStatistics(const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::RetrieveStatistics(BSTR*, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::UpdateStatistics(const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::CompareFirmwareVersion(const std::string&, LONG*, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::UpdateFirmware(const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ClearPrintArea(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PageModePrint(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PrintMemoryBitmap(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return notAvailable(ext);
}

}   // namespace posprinterlegacy
