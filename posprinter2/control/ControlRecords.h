// The records the control's outputs carry, and its print counters as the statistics record and
// back: one form for the text, cut and barcode methods.
#pragma once

#include "posprinter2/control/CPtrCommonCtl.h"
#include "printerkit/parts/PtrTextRecords.h"

namespace posprinter2::records {

// An output's record: the station, no second station, the rotation, the job's control flags and
// the port options; no output id of its own.
inline printerkit::PTR_DATA_INFO output(LONG station, LONG rotation, LONG control, LONG options)
{
    return printerkit::RotatedOutputRecord(station, rotation, control, options);
}

inline printerkit::PTR_STATS_INFO statistics(const PrintCounters& c)
{
    printerkit::PTR_STATS_INFO s;
    s.Characters = c.value[0];
    s.LineFeeds = c.value[1];
    s.Lines = c.value[2];
    s.Cuts = c.value[3];
    s.Stamps = c.value[4];
    s.Content = c.value[5];
    s.Barcodes = c.value[6];
    return s;
}

inline PrintCounters counters(const printerkit::PTR_STATS_INFO& s)
{
    PrintCounters c;
    c.value[0] = s.Characters;
    c.value[1] = s.LineFeeds;
    c.value[2] = s.Lines;
    c.value[3] = s.Cuts;
    c.value[4] = s.Stamps;
    c.value[5] = s.Content;
    c.value[6] = s.Barcodes;
    return c;
}

}   // namespace posprinter2::records
