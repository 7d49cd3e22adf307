// The real-time status of the label family and its liner-free sister: the printer status first
// (bit 0x20, waiting for the panel button: 114 with 100009, before the offline bit 0x08), the
// common error, offline, paper and slip checks, then the taken sensor: a label waiting at the
// peeler (DLE EOT 8 3 bit 0x04) gives 114 with 100008. A taken-sensor request that fails counts as
// no label waiting (printers without the sensor). The liner-free family asks the sensor only when
// the device key's "TakenSensorFunction" is 1.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"

namespace posprinter {

class CPtrV13StateRealtime : public CPtrCommonStateRealtime {
public:
    CPtrV13StateRealtime(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrIO** ioHolder)
        : CPtrCommonStateRealtime(propertyHolder, rcmdHolder, ioHolder)
    {}
    ~CPtrV13StateRealtime() override;

    LONG GetRealtimeStatus(LONG* ext) override { return CheckRealtimeStatus(ext); }
    virtual LONG CheckRealtimeStatus(LONG* ext);
    LONG CheckPrinterStatus(LONG* ext) override;
    virtual LONG CheckTakenSensor(LONG* ext);

protected:
    virtual bool HasTakenSensor() const { return true; }
};

class CPtrV13LinerFreeStateRealtime : public CPtrV13StateRealtime {
public:
    // Reads "TakenSensorFunction" of the store's device key once.
    CPtrV13LinerFreeStateRealtime(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                  CPtrIO** ioHolder);
    ~CPtrV13LinerFreeStateRealtime() override;

protected:
    bool HasTakenSensor() const override { return m_takenSensor; }

private:
    bool m_takenSensor = false;
};

}   // namespace posprinter
