// The printer state of the inkjet slip printers, over the common state classes: the receipt's
// roll paper reports its near end in ASB byte 2 bit 0 and its end in bit 2 (as a journal does);
// the slip follows its front and back face: the waiting and feeding flags of ASB byte 2, the side
// the extended status reports (byte 1 bit 5 clear: the front), the special event the control
// raises around a side change, and SlpPrintSide (0 no slip, 1 front, 2 back). While the reported
// side does not match the face the store describes (0x80001), or the extended status says the
// printer is busy (byte 1 bit 0 clear), or the special event is raised, the slip's near end
// raises nothing and its paper-ok event comes at most once.
//
// A CPtrG9kState built from a CapASB value alone serves the line display: every station is made
// at InitInstance, the slip's bits are read at the full-slip positions and nothing is queued.
// Every call runs under the device state's lock, as the common state's do.
#pragma once

#include "printerkit/legacystate/CPtrCommonState.h"
#include "platform/base/Sync.h"

#include <string_view>

namespace printerkit::legacystate {

class CPtrG9kInkState : public CPtrInkCommonState {
public:
    using CPtrInkCommonState::CPtrInkCommonState;
};

class CPtrG9kInk2State : public CPtrInk2CommonState {
public:
    using CPtrInk2CommonState::CPtrInk2CommonState;
};

class CPtrG9kRollState : public CPtrRollCommonState {
public:
    using CPtrRollCommonState::CPtrRollCommonState;
    // The family's cartridge states, on the inkjet paper path.
    void InitInstance() override;
    // The receipt's near end in byte 2 bit 0, its end in bit 2.
    void SetAsb(const CoreBytes& record) override;
};

class CPtrG9kSlpState : public CPtrSlpCommonState {
public:
    CPtrG9kSlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events);
    explicit CPtrG9kSlpState(LONG capAsb);
    ~CPtrG9kSlpState() override;

    void InitInstance() override;
    LONG IsState(LONG item) override;
    LONG CheckCondition(LONG station, LONG* extended) override;
    void SetEventSpecial() override;
    void ResetEventSpecial() override;
    void SetAsb(const CoreBytes& record) override;
    void SetExtAsb(const CoreBytes& record) override;
    LONG IsSlipEmpty() override;
    LONG IsSlipNearEnd() override;
    LONG IsSlipItem25() override { return IsSlipSideValid(); }
    LONG IsSlipOut() override { return IsSlipEmptyForEvent(); }

    LONG IsWaitingForSlip() const { return m_waiting; }
    LONG IsSlipFeeding() const { return m_feeding; }
    LONG IsSlipInsertable() const { return !m_topPaper && !m_feeding ? 1 : 0; }
    LONG IsSlipAtEntrance() const { return m_flagB && m_flagC && m_waiting && !m_bottomPaper ? 1 : 0; }
    LONG IsSlipSideValid();
    LONG IsSlipEmptyForEvent() const;
    // The device state's extended-status flag (byte 1 bit 0 clear).
    virtual void SetExtAsbFlag(LONG flag) { m_extAsbFlag = flag; }

private:
    bool SideMismatched();
    void QueueSlipEvent(LONG value);
    void SetSlipNumber(LONG id, LONG value);

    plat::UniqueHandle m_special;
    LONG m_feeding = 0, m_waiting = 0;
    LONG m_lastSlipEvent = 0;
    LONG m_extAsbFlag = 0;
};

class CPtrG9kState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;

    void InitInstance() override;
    void SetEventSpecial() override;
    void ResetEventSpecial() override;
    void SetExtAsb(const CoreBytes& record) override;
    LONG CheckConditionSt(LONG station, LONG* extended) override;
    // Hands the extended-status flag to the slip again (after the port marked the side valid).
    virtual void PassExtAsbFlag();

    // Whether a text (a device key path, a device name) names one of the family's models.
    static bool NamesModel(std::string_view text);

    // The slip's state, null on a printer without a slip.
    CPtrG9kSlpState* SlipState() const { return m_g9kSlip; }

private:
    CPtrG9kSlpState* m_g9kSlip = nullptr;
};

}   // namespace printerkit::legacystate
