// The face through which a legacy service's control holds its statistics object: created at open,
// started at claim, ended at release, deleted at close; the three OPOS statistics methods are
// forwarded to it and counters are bumped with SetValue.
//
// Texts are the service's 8-bit texts (the "ANSI" code page); the retrieval text is the XML
// document in UTF-8, as its declaration says. Every operation with `ext` sets it (0 first).
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace posshared {

class CBaseStatistics {
public:
    virtual ~CBaseStatistics() = default;
    virtual LONG InitStatistics(LONG& ext) = 0;
    virtual LONG ExitStatistics(LONG& ext) = 0;
    virtual LONG ResetStatistics(const std::string& list, LONG& ext) = 0;
    // buffer: the requested list on entry, the retrieval text on success.
    virtual LONG RetrieveStatistics(std::string& buffer, LONG& ext) = 0;
    virtual LONG UpdateStatistics(const std::string& list, LONG& ext) = 0;
    // The text of an equipment item; other ids are ignored.
    virtual void SetValue(LONG id, const std::string& text) = 0;
    // Adds count (a negative count adds 1) to a statistic's pending count.
    virtual void SetValue(LONG id, LONG count) = 0;
    virtual LONG InitInstance() = 0;
    virtual void SetAttribute(LONG id, LONG attribute) = 0;
    // -1 for an id of neither group.
    virtual LONG GetAttribute(LONG id) = 0;
    virtual LONG GetClaimedDevice() = 0;
};

}   // namespace posshared
