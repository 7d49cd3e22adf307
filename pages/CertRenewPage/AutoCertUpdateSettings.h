// The automatic update of the printer's CA-signed certificates: on or off, and an optional daily
// update time, under "Setting/CertCfg/AutoCertUpdate/". An enable text is read without regard to
// case; a text that is neither word stays unknown (-1) and is written only once the user sets
// it, and a time the printer did not report is never sent unless the user sets one.
#pragma once

#include "pagekit/FrameworkUtil.h"

#include <string>

class IDeviceInfoManager;

namespace certrenewpage {

inline constexpr char kValidityKey[] = "Setting/CertCfg/AutoCertUpdate/Validity_Select";
inline constexpr char kTimeSelectKey[] = "Setting/CertCfg/AutoCertUpdate/UpdateTime_Select";
inline constexpr char kTimeKey[] = "Setting/CertCfg/AutoCertUpdate/UpdateTime";
inline constexpr char kDefaultTime[] = "00:00";
constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;

struct AutoCertUpdateSettings {
    int autoUpdate = 0;                      // 1 on, 0 off, -1 a text that is neither word
    int updateTimeSelect = 0;                // a fixed update time: 1, 0, -1 as above
    std::string updateTime = kDefaultTime;   // "hh:mm"
    bool timeKnown = false;                  // the printer reported a time, or the user set one
    bool operator==(const AutoCertUpdateSettings&) const = default;
};

// "Enable" 1 and "Disable" 0, without regard to case; another text -1; no text (a key that
// cannot be read) 0.
int EnableValue(const std::string* text);
// The record from the printer's data; the data missing reads as the initial record.
void LoadAutoCertUpdate(const pagekit::JsonParserRef* data, AutoCertUpdateSettings& out);
// Writes the record into the settings data of the given kind (set, else add): "Validity_Select";
// while on, "UpdateTime_Select" and then "UpdateTime". The first refused write ends it with its
// result; -5000 without a manager or data. Unknown values and an unknown time are left out.
int StoreAutoCertUpdate(const AutoCertUpdateSettings& record, IDeviceInfoManager* manager, int kind);
// Changed against the saved record: the switch, or while on in both, the time's choice or text.
bool IsModified(const AutoCertUpdateSettings& current, const AutoCertUpdateSettings& saved);
// "%02d:%02d".
std::string FormatTime(int hour, int minute);
// The hour and minute of "h:m" (each brought into its range); 0 and 0 without ":" or digits.
void SplitTime(const std::string& text, int& hour, int& minute);
// Whether a save of this record switches the automatic update on against what the printer last
// reported (the host's code 38: the program ends after such a save).
int SwitchesUpdateOn(const AutoCertUpdateSettings& current, int printerAutoUpdate);

}   // namespace certrenewpage
