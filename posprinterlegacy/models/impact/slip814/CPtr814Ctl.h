// The controls of the QV-814 slip printers: CPtr814Ctl (QV-814, QV-814P and every name this
// family's creator does not know) and CPtr814SACtl (QV-814M, QV-814PM), which differ only in their
// property store. The printer has one slip station with a full-slip path; its parts are the
// common control's but for the property store, the command builder and the printer state, which
// the control puts into the common slots.
//
// The slip: before an insertion the printer lets the paper go (ESC q); a removal feeds the form out
// (FF, ESC q) or, with no form in, only lets the paper go, without a reply to wait for. A form is
// taken once it stands on both path sensors; the common insertion's further checks are not made.
#pragma once

#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>

namespace posprinterlegacy {

class CPtr814Ctl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtr814Ctl() override;

    // 113 while State is not idle; 114 with 204 while no form stands at the entrance; else the
    // station selection and the wait for the form, which ends the removal mark.
    LONG EndInsertion(LONG* ext) override;
    // ESC q with the record (-1, -2, 1, 6, -1, 0, 289, 0); the send's result.
    LONG BeforeSlipInsertion(LONG* ext) override;
    // FF ESC q with a form in, ESC q without, with the record (-1, -2, 1, 6, -1, 0, 273, 0).
    LONG ReleaseSlip(LONG* ext) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrCommonState* CreateState() override;
    // The receipt's and slip's page-mode part: the page's area, not a vertical position, in front.
    printerkit::CPtrBasePageMode* CreatePageMode(LONG stationIndex) override;
};

class CPtr814SACtl : public CPtr814Ctl {
public:
    using CPtr814Ctl::CPtr814Ctl;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

// The family's creator: "QV-814M" and "QV-814PM" (any case) a CPtr814SACtl, every other name a
// CPtr814Ctl; null when it cannot be made.
CPtrCommonCtl* CreateSlip814Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
