// The inkjet slip family's print transactions: a slip transaction stays on one side of the form.
// The first piece of data records the side it was added for (0 read as 1); later pieces for the
// other side, and a read for another side while something printable is collected, are refused
// (106, nothing changed). The recorded side outlives the transaction's opening and closing until
// the next first piece. CPtrG9666SlipTransaction and CPtrG9666Transaction (receipt and journal of
// the OCR-B models) differ only in their setting part.
#pragma once

#include "posprinterlegacy/output/CPtrTransaction.h"

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrG9kTransaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    ~CPtrG9kTransaction() override;

    printerkit::CPtrBaseSetting* CreateSetting() override;
    // The slip's data is added for the slip's SlpPrintSide; the other stations' as the base.
    LONG AddData(const CStringEx& data, const printerkit::PTR_DATA_INFO& info) override;

    // AddData for a side (the base's rules, then the side rule); 0 or 106.
    virtual LONG AddDataForSide(const CStringEx& data, const printerkit::PTR_DATA_INFO& info, LONG side);
    // GetData for a side: with something printable collected the side must be the recorded one
    // exactly (no 0-to-1 reading); 0 or 106, the output empty on refusal.
    virtual LONG GetDataForSide(CStringEx& out, LONG side);
    // 1 when the side (0 read as 1) is the recorded side.
    virtual LONG IsSameSide(LONG side);

    LONG RecordedSide() const { return m_side; }
    static LONG SideOf(LONG side) { return side == 0 ? 1 : side; }

private:
    LONG m_side = 1;
};

class CPtrG9666SlpTransaction : public CPtrG9kTransaction {
public:
    using CPtrG9kTransaction::CPtrG9kTransaction;
    ~CPtrG9666SlpTransaction() override;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

class CPtrG9666Transaction : public CPtrG9kTransaction {
public:
    using CPtrG9kTransaction::CPtrG9kTransaction;
    ~CPtrG9666Transaction() override;
    printerkit::CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinterlegacy
