// The control's event side: the values an ErrorEvent carries (station, level, the text of the
// error), the response that goes back to the asynchronous worker, event queueing, and ClearOutput.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/CPtrPageMode.h"
#include "printerkit/parts/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kDevice = -1;
constexpr LONG kEventStatusUpdate = 16;
constexpr LONG kEventError = 4;
constexpr LONG kTransactionNormal = 12;   // leave transaction mode, dropping what was collected
constexpr LONG kLeavePageMode = 3;
constexpr LONG kRemoveAllOutput = 1;

constexpr LONG kAnyExtended = -1;
constexpr LONG kErrorStation = 8004;

// The ErrorString of an error event, by result and extended code; the first matching row counts.
struct ErrorText {
    LONG rc, ext;
    int id;   // number of the text in the string table
    const char16_t* text;
};

const ErrorText kErrorTexts[] = {
    {OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN, 21, u"Printer cover is open."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_EMPTY, 22, u"Journal station is out of paper."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY, 23, u"Receipt station is out of paper."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY, 24, u"A form is not inserted in the slip station."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_CARTRIDGE_REMOVED, 45, u"Journal cartridge is removed."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_CARTRIDGE_EMPTY, 39, u"Replace Journal ink cartridge."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_HEAD_CLEANING, 42, u"Printer is cleaning journal-printing head."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_CARTRIDGE_REMOVED, 46, u"Receipt cartridge is removed."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_CARTRIDGE_EMPTY, 40, u"Replace Receipt ink cartridge."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_HEAD_CLEANING, 43, u"Printer is cleaning receipt-printing head."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_CARTRIDGE_REMOVED, 47, u"Slip cartridge is removed."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_CARTRIDGE_EMPTY, 41, u"Replace Slip ink cartridge."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_HEAD_CLEANING, 44, u"Printer is cleaning slip-printing head."},
    // With OPOS_E_EXTENDED the code means the label waits to be taken off.
    {OPOS_E_EXTENDED, OPOS_EX_LABEL_STATUS, 48, u"Printer is label removal wait condition."},
    {OPOS_E_EXTENDED, OPOS_EX_BUTTON_WAIT, 49, u"Printer is button operation wait condition."},
    {OPOS_E_EXTENDED, kAnyExtended, 52,
     u"The specified firmware files are not files for connected device or are not in the correct format."},
    {OPOS_E_FAILURE, OPOS_EX_MECHANICAL, 25, u"A mechanical error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_CUTTER, 26, u"A cutter error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, 27, u"An unrecoverable error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_AUTO_RECOVERABLE, 28, u"An auto recoverable error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_LABEL_JAM, 50, u"A label jam error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD, 53, u"Firmware download to device has failed."},
    {OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 29, u"Invalid printer mode."},
    {OPOS_E_ILLEGAL, 0, 30, u"Printer is feeding paper."},
    {OPOS_E_ILLEGAL, OPOS_EX_PORT_WRONG_MODE, 31, u"Printer is in MICR mode."},
    {OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 32, u"The handshake error has occurred."},
    {OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 36,
     u"Operation could not be completed within the timeout period."},
    {OPOS_E_ILLEGAL, kAnyExtended, 33, u"Communications error has occurred."},
    {OPOS_E_NOHARDWARE, kAnyExtended, 34, u"The printer is disconnected or is not powered on."},
    {OPOS_E_OFFLINE, OPOS_EX_LABEL_AND_BUTTON_WAIT, 51,
     u"Printer is label removal wait condition and button operation wait condition."},
    {OPOS_E_OFFLINE, kAnyExtended, 35, u"The printer is offline."},
    {OPOS_E_BUSY, kAnyExtended, 32, u"The handshake error has occurred."},
};

const char16_t* errorText(LONG resultCode, LONG extended)
{
    for (const auto& row : kErrorTexts)
        if (row.rc == resultCode && (row.ext == kAnyExtended || row.ext == extended)) return row.text;
    return u"";
}

}   // namespace

void CPtrCommonCtl::PrepareErrorEvent(LONG resultCode, LONG extended, LONG locus)
{
    const bool fatal = extended == OPOS_EX_UNRECOVERABLE || resultCode == OPOS_E_NOHARDWARE;
    SetProperty(kErrorStation, locus);
    SetProperty(pid::ErrorLevel, fatal ? PTR_EL_FATAL : PTR_EL_RECOVERABLE);
    if (m_property)
        m_property->SetPropertyString(pid::ErrorString, errorText(resultCode, extended), kDevice, 1);
}

void CPtrCommonCtl::SetErrorResponse(LONG response)
{
    if (m_async) m_async->SetErrorResponse(response);
}

void CPtrCommonCtl::QueueOposEvent(LONG type, LONG value1, LONG value2, LONG value3,
                                   const std::u16string& text)
{
    if (!m_events) return;
    if (type == kEventStatusUpdate && Property(PIDX_DeviceEnabled) == 0) return;
    m_events->QueueEvent(type, value1, value2, value3, text);
}

LONG CPtrCommonCtl::IsSharedJournalBusy()
{
    return m_ejState && WaitForSingleObject(m_ejState.get(), 0) == WAIT_OBJECT_0 ? 1 : 0;
}

void CPtrCommonCtl::DropPendingOutput()
{
    for (size_t s = 0; s < m_transaction.size(); ++s) {
        if (m_transaction[s]) m_transaction[s]->SetControl(kTransactionNormal);
        if (m_journalTransaction[s]) m_journalTransaction[s]->SetControl(kTransactionNormal);
    }
    for (CPtrRotate* r : m_rotate)
        if (r) r->SetRotation(PtrRotation::Normal);
    for (CPtrPageMode* p : m_pageMode)
        if (p) p->PageModePrint(kLeavePageMode);
    if (m_events) m_events->RemoveAll(kEventError);
    if (m_async) m_async->ClearJobs();
    if (m_io) {
        m_io->RemoveOutput(kRemoveAllOutput, -1);
        // Outputs dropped from the port may carry settings already recorded as sent.
        m_io->GetSetting()->InvalidateAll();
    }
}

LONG CPtrCommonCtl::ClearOutput(LONG* ext)
{
    *ext = 0;
    if (IsSharedJournalBusy()) return OPOS_E_BUSY;
    DropPendingOutput();
    LONG data = 0, recoverExt = 0;
    BSTR text = nullptr;
    RecoverFromError(&data, &text, &recoverExt);   // what is left to recover is the next call's
    if (text) SysFreeString(text);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
