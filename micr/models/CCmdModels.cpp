#include "micr/models/CCmdModels.h"

#include <initializer_list>

namespace micr {

namespace {

void put(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

bool answers(CCmdSlipValidation::Answers have, CCmdSlipValidation::Answers wanted)
{
    return (static_cast<int>(have) & static_cast<int>(wanted)) != 0;
}

}   // namespace

// ---- the hybrid models

void CCmdY4k2::SetReleaseMicr(LONG param, CStringEx& out) { Loading(param, out); }
void CCmdY4k2::GetPowerNotifyInfo(LONG, CStringEx& out) { put(out, {0x1D, 0x49, 0x71}); }

// The first record turns the notification's bit on, the status set-up between asks for the power
// report, the second record stores it.
void CCmdY4k2::PowerNotifyRecords(BYTE function, CStringEx& out)
{
    put(out, {0x1C, 0x7C, 0x7F, function, 0x01, 0xFE, 0x80, 0x00, 0x00});
    put(out, {0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42});
    put(out, {0x1C, 0x7C, 0x7F, function, 0x02, 0xFD, 0x01, 0x00, 0x00});
}
void CCmdY4k2::SetPowerNotifyOn(LONG, CStringEx& out) { PowerNotifyRecords(0x0F, out); }
void CCmdY4333::SetPowerNotifyOn(LONG, CStringEx& out) { PowerNotifyRecords(0x29, out); }

// ---- the inkjet models

void CCmdG9k::InsertCancel(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x30}); }
void CCmdG9k::GetTypeID(LONG, CStringEx& out) { put(out, {0x1D, 0x49, 0x70}); }
void CCmdG9k::RemoveCheck(LONG param, CStringEx& out) { CCmdG9k::InsertCancel(param, out); }
void CCmdG9k::SetBitcustomize(LONG, CStringEx& out)
{
    put(out, {0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D});
}

// ---- the three-station model

void CCmdN184::InsertCancel(LONG, CStringEx& out) { put(out, {0x10, 0x05, 0x03}); }
void CCmdN184::RecoverError(LONG, CStringEx& out) { put(out, {0x10, 0x05, 0x02}); }

// ---- the slip/validation models

void CCmdSlipValidation::GetTypeID(LONG, CStringEx& out) { put(out, {0x1D, 0x49, 0x21}); }
void CCmdSlipValidation::SetSlipPullCommand(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01}); }
void CCmdSlipValidation::SetScannerBitcustomize(LONG, CStringEx& out)
{
    put(out, {0x1D, 0x28, 0x42, 0x05, 0x00, 0x61, 0x45, 0x38, 0x46, 0x37});
}

bool CCmdSlipValidation::AppendCommand(DWORD id, LONG param, CStringEx& out)
{
    if (id == kCmdSetSlipPullCommand && answers(m_answers, Answers::SlipPull)) {
        SetSlipPullCommand(param, out);
        return true;
    }
    if (id == kCmdSetScannerBitcustomize && answers(m_answers, Answers::ScannerBits)) {
        SetScannerBitcustomize(param, out);
        return true;
    }
    return CCmdCommon::AppendCommand(id, param, out);
}

void CCmdY8k5::ReadingDetails(LONG param, CStringEx& out)
{
    put(out, {0x1C, 0x28, 0x66, 0x0A, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32,
              static_cast<BYTE>(param == 1 ? 0x30 : 0x31), 0x33, 0x31, 0x34, 0x01});
}

}   // namespace micr
