// The control's way to the text part: the text record, the build, the filtered build and the
// validation of print data.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

// The station's settings in front, the printer's error and the station's condition checked before
// the send, and the wait for the print (801).
constexpr LONG kTextPortMode = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;

CStringEx bytesOf(const std::string& data)
{
    return CStringEx(reinterpret_cast<const BYTE*>(data.data()), static_cast<int>(data.size()));
}

}   // namespace

printerkit::PTR_DATA_INFO CPtrCommonCtl::TextRecord(LONG stationIndex)
{
    return printerkit::OutputRecord(stationIndex, printerkit::txf::TextJob, kTextPortMode);
}

LONG CPtrCommonCtl::BuildPrintData(LONG stationIndex, const std::string& data, CStringEx& out, LONG* ext)
{
    printerkit::PTR_DATA_INFO record = TextRecord(stationIndex);
    return BuildPrintData(data, record, out, ext);
}

LONG CPtrCommonCtl::BuildPrintData(const std::string& data, printerkit::PTR_DATA_INFO& record, CStringEx& out,
                                   LONG* ext)
{
    *ext = 0;
    if (!m_text) return notAvailable(ext);
    out = m_text->MakePrintData(bytesOf(data), record);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::BuildFilteredPrintData(const std::string& data, printerkit::PTR_DATA_INFO& record,
                                           CStringEx& out, LONG* ext)
{
    *ext = 0;
    if (!m_text) return notAvailable(ext);
    out = m_text->MakeFilteredPrintData(bytesOf(data), record);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ValidatePrintData(LONG stationIndex, const std::string& data, LONG pageMode, LONG* ext)
{
    *ext = 0;
    if (!m_text) return notAvailable(ext);
    return m_text->ValidateData(stationIndex, bytesOf(data), pageMode);
}

}   // namespace posprinterlegacy
