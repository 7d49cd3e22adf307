// The control's operations for the core DirectIO handlers and the flushing of collected print data: the ones this
// service does not offer answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrOptions.h"
#include "posprinter/parts/CPtrCommonRcmd.h"
#include "posprinter/parts/CPtrIO.h"

namespace posprinter {

using namespace plat::opos;

namespace {

// The station the builder makes device commands for (it builds nothing for "no station").
constexpr LONG kDeviceCommands = 0;
constexpr LONG kCapRecBitmap = 8517, kCapSlpBitmap = 8534, kCapRecBarCode = 8516, kCapSlpPresent = 8544;
constexpr LONG kImageBits = 0x4000E;
constexpr LONG kOptionBmpDownload = 11, kOptionBmpRaster = 12, kOptionCode128Type = 23;
constexpr LONG kLastNvKey = 8836;

LONG fail(LONG* ext, LONG rc, LONG extended)
{
    *ext = extended;
    return rc;
}

LONG value(const LONG* data) { return data ? *data : 0; }

}   // namespace

// Clears a recoverable error of the printer and waits, at most 5 s, for it to go; a port claimed
// only for this is given back.
LONG CPtrCommonCtl::RecoverFromError(LONG*, BSTR*, LONG* ext)
{
    if (Property(0x10002) == 0) return NotSupported(ext);
    const bool claimed = Property(PIDX_Claimed, -2) != 0;
    if (!claimed && m_io->Claim(1000) != 0) return fail(ext, OPOS_E_ILLEGAL, 0);
    auto giveBack = [&] {
        if (claimed) return;
        m_io->RemoveOutput(1, -1);
        m_io->Release();
    };
    auto errorShown = [&] { return m_state->IsState(0, 0) == 1 || m_state->IsState(1, 0) == 1; };
    if (!errorShown()) {
        giveBack();
        return 0;
    }
    CStringEx bytes = m_rcmd->GetCommand(49, kDeviceCommands);
    bytes.Append(m_rcmd->GetCommand(Property(0x10004) == 1 ? 109 : 96, kDeviceCommands));
    CPtrBaseSetting* setting = m_io->GetSetting();
    LONG station = setting ? setting->GetSelectedStation() : -2;
    if (station == -2) station = -1;
    LONG both = 0;
    const LONG options = m_io->GetPortProperty(7, &both) == 0 && both == 1 ? 0x1010 : 0x10;
    PTR_DATA_INFO r;
    r.Station = station;
    r.SecondStation = -2;
    r.Rotation = 1;
    r.Control = 6;
    r.OutputId = -1;
    r.Options = options;
    if (m_state->IsRecovering() || !m_state->IsInitialized()) {
        giveBack();
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    }
    if (const LONG rc = m_io->OutputCommand(bytes, r, ext); rc != 0) {
        giveBack();
        return rc;
    }
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 5000) {
        PauseUnlessStopped(20);
        if (!errorShown()) {
            PauseUnlessStopped(1000);
            giveBack();
            return 0;
        }
    }
    giveBack();
    return fail(ext, OPOS_E_FAILURE, 0);
}

LONG CPtrCommonCtl::ShowSetupSheet(LONG* data, BSTR*, LONG*)
{
    if (!data) return 0;
    if (*data == 0)
        *data = 1;
    else if (*data == 1 && m_options)
        m_options->ShowSetupDialog();
    return 0;
}

LONG CPtrCommonCtl::SetBitmapMethod(LONG* data, BSTR*, LONG* ext)
{
    if (Property(kCapRecBitmap, 0) == 0 && Property(kCapSlpBitmap, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    const LONG flags = value(data);
    if (flags < 0 || flags > 2) return fail(ext, OPOS_E_ILLEGAL, 300002);
    const LONG bits = Property(kImageBits, 0) | Property(kImageBits, 1);
    if (((flags & 0x01) && !(bits & 0x08)) || ((flags & 0x02) && !(bits & 0x02))) return NotSupported(ext);
    if (m_options) {
        m_options->SetOption(kOptionBmpDownload, flags & 0x01, 0);
        m_options->SetOption(kOptionBmpRaster, (flags & 0x02) ? 1 : 0, 0);
    }
    return 0;
}

LONG CPtrCommonCtl::SetCode128Type(LONG* data, BSTR*, LONG* ext)
{
    if (Property(kCapRecBarCode, 0) == 0 && Property(kCapRecBarCode, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    const LONG n = value(data);
    if (n < 0 || n > 2) return fail(ext, OPOS_E_ILLEGAL, 300002);
    if (m_options) m_options->SetOption(kOptionCode128Type, n, 0);
    return 0;
}

LONG CPtrCommonCtl::RejectSlipCommand(LONG* data, BSTR*, LONG* ext)
{
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, 300002);
    return fail(ext, OPOS_E_ILLEGAL, Property(kCapSlpPresent, 1) ? OPOS_EX_NO_CAPABILITY : 100002);
}

// The key is checked before the printer is asked; deleting itself needs the NV part.
LONG CPtrCommonCtl::DeleteNvImage(LONG* data, BSTR*, LONG* ext)
{
    const LONG key = value(data);
    if (key != -1 && (key < 0 || key > kLastNvKey)) return fail(ext, OPOS_E_ILLEGAL, 300002);
    return NotSupported(ext);
}

LONG CPtrCommonCtl::SetDirectIO1600Value(LONG* data, BSTR*, LONG* ext)
{
    const LONG f = Property(0x103FD);
    if (f == 0) return NotSupported(ext);
    const LONG n = value(data);
    if (n != 0 && n != 1) return fail(ext, OPOS_E_ILLEGAL, 300002);
    if (n == 1 && !(f & 0x01)) return NotSupported(ext);
    SetProperty(0x203ED, n);
    return 0;
}

LONG CPtrCommonCtl::SetDirectIO2000Value(LONG* data, BSTR*, LONG* ext)
{
    if (Property(kCapSlpPresent, 1) == 0) return fail(ext, OPOS_E_ILLEGAL, 100002);
    if (Property(0x10400) == 0) return NotSupported(ext);
    if (m_state && m_state->IsState(21, 1) == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG n = value(data);
    if (n != 1 && n != 2) return fail(ext, OPOS_E_ILLEGAL, 300002);
    SetProperty(0x80013, n);
    return 0;
}

LONG CPtrCommonCtl::SendRawData(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetSlipFullMode(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetDirectIO180Value(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteDownloadImages(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteNvGraphics(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetMultilingualFontMode(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetDirectIO1700Value(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::GetOfflineStatus(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetNetworkPortFlag(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteNvGraphicsDirect(LONG, LONG, LONG* ext) { return NotSupported(ext); }

}   // namespace posprinter
