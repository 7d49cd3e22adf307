// The settings backup library's face: a manager made and released by the two exports, the jobs it
// makes, and their options. Slot numbers count the destructor as 0. Results: 0 done; -5000 an
// option or argument the library does not take; otherwise the device-information engine's code.
#pragma once

#include "platform/base/Types.h"

namespace backuprestore {

constexpr int kOk = 0;
constexpr int kBadArgument = -5000;
constexpr int kJobSaveAll = 255;   // the only job kind CreateJob makes

// Settings of the job's settings object (slot 1 of the job).
constexpr int kSettingOwnerWindow = 16;

// SetOption ids.
namespace option {
constexpr int SecondPath = 4;           // const char16_t*: a file of the host's own
constexpr int RunMode = 6;              // the host's run mode
constexpr int DeviceInfo = 7;           // the host's device-information manager
constexpr int CustomizeValue = 8;       // the host's customize-value manager
constexpr int FrameValue = 11;          // a value of the host's frame, kept as given
constexpr int ModelName = 12;           // const char*: UTF-8
constexpr int NoSecondPath = 13;        // null: the run mode that opens no printer
constexpr int CertificateExport = 14;   // 1 when the model exports certificates, else -1
}   // namespace option

class IJobSettings {
public:
    virtual ~IJobSettings() = default;
    virtual int Set(int id, INT_PTR value) = 0;   // 1
};

class IBakJob {
public:
    virtual ~IBakJob() = default;
    virtual IJobSettings* Settings() = 0;               // 1
    virtual int SetOption(int id, INT_PTR value) = 0;   // 2
    virtual int ReadFile(const char16_t* path) = 0;     // 3: restoring, not offered
    virtual int ApplyToPrinter() = 0;                   // 4: restoring, not offered
    virtual int Progress() = 0;                         // 5
    virtual int Cancel() = 0;                           // 6
    virtual int CollectSettings() = 0;                  // 7: the printer's settings
    virtual int WriteFile(const char16_t* path) = 0;    // 8: the settings file
};

class IBakFileManager {
public:
    virtual ~IBakFileManager() = default;
    virtual int Version() = 0;                  // 1
    virtual IBakJob* CreateJob(int kind) = 0;   // 2: null for any kind but 255
};

}   // namespace backuprestore

extern "C" {
using CREATEBAKFILEMANAGER = int (*)(backuprestore::IBakFileManager** out);
using RELEASEBAKFILEMANAGER = void (*)(backuprestore::IBakFileManager** manager);
}
