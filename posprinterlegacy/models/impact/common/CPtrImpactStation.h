// The impact families' station whose values are one table (the ZJ-N859's and the QV-N219's
// stations differ only in the table).
#pragma once

#include "posprinterlegacy/models/shared/CPtrTableStation.h"

namespace posprinterlegacy {

class CPtrImpactStation : public CPtrTableStation {
public:
    CPtrImpactStation(LONG station, const Table& table) : CPtrTableStation(station), m_table(table) {}

protected:
    const Table& Values() const override { return m_table; }

private:
    const Table& m_table;
};

}   // namespace posprinterlegacy
