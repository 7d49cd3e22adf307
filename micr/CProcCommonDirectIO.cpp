// DirectIO and CheckHealth of the MICR core: the setting dialog, the head cleaning, the MICR status
// query (its answer comes as a DirectIO event), the error recovery, the A service's check font, and
// the internal and interactive checks.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/Refusal.h"
#include "micr/command/CCmdCommon.h"
#include "micr/dialogs/CMicrCH3.h"
#include "micr/dialogs/CMicrDSS.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <memory>

namespace micr {

using namespace plat::opos;

namespace {

// The DirectIO commands.
enum : LONG {
    kDIDSSetting = -88127,
    kDIClean = 0,
    kDIGetStatus = 1,
    kDIRecoverError = 5,
    kDISelectCheckFont = 6,
    kDINoLoading = 1000,
    kDIReread = 1001,
};
enum : LONG { kCheckHealthInternal = 1, kCheckHealthExternal = 2, kCheckHealthInteractive = 3 };
// The printer waits for a document in the slip path; its two error states.
constexpr LONG kInsertWait = 22, kErrorState = 0, kErrorState2 = 1;
constexpr DWORD kRecoverWaitMs = 5000, kRecoverPollMs = 20, kRecoveredPauseMs = 1000;

// A command sent with the send's code as the extended code: 0, or 106.
LONG sentOr106(LONG sent, LONG& ext)
{
    ext = sent;
    return sent == OPOS_SUCCESS ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

}   // namespace

// ---- DirectIO

LONG CProcCommon::DirectIO(LONG command, LONG& data, std::u16string&, LONG& ext)
{
    ext = 0;
    if (const LONG r = CheckState(kMustBeOpen)) return r;
    if (command == kDIDSSetting) return DI_DSSetting(data, ext);
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
    switch (command) {
    case kDIClean: return DI_Clean(ext);
    case kDIGetStatus: return DI_GetStatus(ext);
    case kDIRecoverError: return DI_RecoverError(ext);
    case kDINoLoading: return DI_NoLoading(ext);
    case kDIReread: return DI_Reread(ext);
    case kDISelectCheckFont:
        if (variant() == MicrVariant::ServiceA) return DI_SelectCheckFont(data, ext);
        break;
    default: break;
    }
    return refuse(ext, OPOS_E_ILLEGAL, badArgument(1));
}

LONG CProcCommon::DI_DSSetting(LONG& data, LONG& ext)
{
    ext = 0;
    if (data == 0) {
        data = 1;
        return OPOS_SUCCESS;
    }
    if (data != 1) return refuse(ext, OPOS_E_ILLEGAL, badArgument(2));
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMicrDSS dialog;
    CRegistryInfo* settings = m_pRegistry.get();
    dialog.Init(settings, AutoRemoveSelectable);
    dialog.DoModal();
    return OPOS_SUCCESS;
}

LONG CProcCommon::DI_Clean(LONG& ext)
{
    if (const LONG r = CheckAsyncMode(m_pRegistry->GetMasterName(), ext)) return r;
    if (const LONG r = CheckPtrError(ext)) return r;
    if (m_pState->IsState(kInsertWait, 1) != 1) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return sentOr106(OutputSync(command(kCmdCleaning, 0, 0), 0, 0, 0), ext);
}

LONG CProcCommon::DI_GetStatus(LONG& ext)
{
    if (const LONG r = CheckAsyncMode(m_pRegistry->GetMasterName(), ext)) return r;
    // The reply comes later, as a DirectIO event (the receive side's status reply).
    SetEventFlag(kAwaitDirectIOStatus);
    const LONG r = sentOr106(OutputSync(command(kCmdGetMicrStatus, 0, 0), 0, 1, 0), ext);
    // A query that did not go out awaits no reply: a later one-byte block is no DirectIO event.
    if (r != OPOS_SUCCESS) SetEventFlag(kAwaitNone);
    return r;
}

LONG CProcCommon::DI_RecoverError(LONG& ext)
{
    if (const LONG r = CheckAsyncMode(m_pRegistry->GetMasterName(), ext)) return r;
    auto inError = [this](LONG state) { return m_pState->IsState(state, 0) == 1; };
    if (!inError(kErrorState) && !inError(kErrorState2)) return OPOS_SUCCESS;
    if (const LONG r = sentOr106(OutputSync(command(kCmdRecoverError, 0, 0), 1, 0, 0), ext)) return r;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kRecoverWaitMs) {
        m_pControl->SleepWPM(kRecoverPollMs);
        if (inError(kErrorState)) continue;
        if (!inError(kErrorState2)) {
            m_pControl->SleepWPM(kRecoveredPauseMs);
            return OPOS_SUCCESS;
        }
    }
    return refuse(ext, OPOS_E_FAILURE, 0);
}

LONG CProcCommon::DI_Reread(LONG& ext) { return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED); }

// Lasts while the device is open: the settings object is read anew at the next Open.
LONG CProcCommon::DI_SelectCheckFont(LONG font, LONG& ext)
{
    ext = 0;
    if (font == 1) m_pRegistry->SetReadFont(CRegistryInfo::kFontE13B);
    else if (font == 2) m_pRegistry->SetReadFont(CRegistryInfo::kFontCMC7);
    else return refuse(ext, OPOS_E_ILLEGAL, badArgument(2));
    return OPOS_SUCCESS;
}

// ---- CheckHealth

LONG CProcCommon::CheckHealth(LONG level, LONG& ext)
{
    ext = 0;
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
    switch (level) {
    case kCheckHealthInternal: return CH_Internal(ext);
    case kCheckHealthInteractive: return CH_Interactive(ext);
    case kCheckHealthExternal: return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    default: return refuse(ext, OPOS_E_ILLEGAL, badArgument(1));
    }
}

LONG CProcCommon::CH_Internal(LONG& ext)
{
    if (const LONG r = CheckPtrError(ext)) return r == OPOS_E_ILLEGAL ? OPOS_E_FAILURE : r;
    if (m_convertibleMode1 == 0 && m_pState->IsInitialized() == 0)
        return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    serviceBase().SetText(PIDX_CheckHealthText, u"Internal HCheck: Complete");
    return OPOS_SUCCESS;
}

LONG CProcCommon::CH_Interactive(LONG& ext)
{
    ext = 0;
    LONG r = OPOS_SUCCESS, readFlag = 0;
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        auto dialog = std::make_unique<CMicrCH3>();
        dialog->Init(this, &serviceBase());
        setCheckHealthDialog(dialog.get());
        dialog->DoModal();
        r = dialog->ReturnValue(ext, readFlag);
        setCheckHealthDialog(nullptr);
    }
    const char16_t* text = readFlag == 0 ? u"Interactive HCheck: Canceled"
                           : readFlag == 1 ? u"Interactive HCheck: Complete"
                                           : u"";
    serviceBase().SetText(PIDX_CheckHealthText, text);
    return r == OPOS_E_ILLEGAL ? OPOS_E_FAILURE : r;
}

// ---- the dialog the receive side shows a read's line in

void CProcCommon::setCheckHealthDialog(CMicrCH3* dialog)
{
    std::lock_guard lock(m_checkHealthDlgLock);
    m_pCheckHealthDlg = dialog;
}

void CProcCommon::showInCheckHealthDialog(const std::string& line)
{
    std::lock_guard lock(m_checkHealthDlgLock);
    if (CMicrCH3* dialog = m_pCheckHealthDlg) dialog->SetRawData(line);
}

}   // namespace micr
