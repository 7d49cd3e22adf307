// The legacy printer's command builder: the printer's command bytes by this service's own command
// ids (0 to 115), over the kit's builder: a row either builds its few bytes itself or calls the
// kit's byte builder of the same command, which reads the capabilities from the property store
// at that moment; the rows this service builds its own way (barcode symbology, two-dimensional
// symbols, character size, sideways page, downloaded images and graphics, memory switch 8, print
// quality, printer id, code table, GS ( J and GS ( H) are this file's. A station other than 0 to 2
// and an id above 115 build nothing. Each call builds into a fresh string.
#pragma once

#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/CPtrCommonRcmd.h"

#include <mutex>

namespace posprinterlegacy {

using posshared::CStringEx;

class CPtrCommonRcmd : public printerkit::CPtrCommonRcmd {
public:
    // The highest id this builder builds (PtrCommandIds.h names every id).
    enum : LONG { kLastId = 115 };

    explicit CPtrCommonRcmd(printerkit::CPtrBaseProperty** propertyHolder);
    ~CPtrCommonRcmd() override;

    using printerkit::CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1,
                         LONG p5 = -1) override;
    // A store value as the rows read it (raw, by station; 0 without a store).
    LONG Value(LONG id, LONG station) const { return P(id, station); }
    // What a command id builds ("cut"); null for an id without a row.
    static const char* CommandName(LONG id);

    struct Row;

private:
    static const Row* findRow(LONG id);

    std::recursive_mutex m_lock;
};

}   // namespace posprinterlegacy
