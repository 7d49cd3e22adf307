// The statistics engine of the device cores: counters by UnifiedPOS name and the device texts,
// kept per device in <CommonAppData>/<core>/Statistics/<class>.<name>.xml (the UnifiedPOS statistics
// document, read with libxml2, written atomically). Counter ids are 0x20000 + the position in the
// table the core hands over; ids 0..7 are the device texts. Thread-safe.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <span>
#include <string>

namespace iocore {

class StatisticsEngine {
public:
    static constexpr LONG kFirstCounter = 0x20000;
    // counters: the names in id order (static storage); category: the default DeviceCategory.
    StatisticsEngine(std::string coreFolder, std::u16string deviceKey, std::span<const char* const> counters,
                     std::string category);
    ~StatisticsEngine();
    StatisticsEngine(const StatisticsEngine&);
    StatisticsEngine& operator=(const StatisticsEngine&);

    // 0, or OPOS_E_ILLEGAL when the device key makes no file name.
    LONG init();
    LONG exit();
    // "" or "U_" or "M_": every counter; else a comma-separated list. OPOS_E_ILLEGAL with
    // OPOS_EX_BAD_ARGUMENT + position (from 0) of a name that is unknown.
    LONG reset(const std::u16string& names, LONG* extended);
    LONG retrieve(std::u16string& xml, LONG* extended);
    // "Name=value,Name=value".
    LONG update(const std::u16string& settings, LONG* extended);
    LONG setText(LONG id, const std::u16string& text);
    // Adds count to a counter.
    LONG add(LONG id, LONG count);
    LONG setDeviceInfo(const std::u16string& name, const std::u16string& value);
    // The first counter (HoursPoweredCount) runs between portOpen and portClose on the platform clock.
    void portOpen();
    void portClose();
    LONG value(LONG id) const;
    LONG claimed() const;
    // The name of a counter id, empty when none.
    std::string nameOf(LONG id) const;

private:
    struct Data;
    std::unique_ptr<Data> m_d;
};

}   // namespace iocore
