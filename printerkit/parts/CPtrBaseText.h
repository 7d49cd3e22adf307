// The text part's face: what the other parts and the control ask of a text part. CPtrText is the
// kit's one; a service whose text part differs derives its own. Exported from the service module
// like the other interface classes.
#pragma once

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace printerkit {

class CPtrRuledLine;

class PRINTERKIT_EXPORT CPtrBaseText {
public:
    virtual ~CPtrBaseText();
    virtual CStringEx MakePrintData(const CStringEx& data, PTR_DATA_INFO& info) = 0;
    virtual CStringEx MakeJournalData(const CStringEx& data, PTR_DATA_INFO& info) = 0;
    virtual LONG ValidatePrintData(LONG station, const CStringEx& data, LONG sideways) = 0;
    virtual LONG SetLogoData(LONG location, const CStringEx& data, LONG* ext) = 0;
    virtual CStringEx GetLogoData(LONG location) = 0;
    virtual LONG GetColumn() = 0;
    virtual LONG NextToken(const CStringEx& data, size_t& pos, PtrToken& token, LONG sideways) = 0;
    virtual LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info,
                                 PtrTextAttributes& attr, LONG& aux, ByteSpan attached, LONG pageMode) = 0;
    virtual LONG ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) = 0;
    virtual LONG IsLeadByte(BYTE b) = 0;
    virtual LONG IsTrailByte(BYTE b) = 0;
    virtual PTR_STATS_INFO GetStatistics() = 0;
    virtual void ResetStatistics() = 0;
    virtual LONG GetGb18030TrailLength(ByteSpan run, size_t position) = 0;
    virtual CPtrRuledLine* GetRuledLine() = 0;
};

}   // namespace printerkit
