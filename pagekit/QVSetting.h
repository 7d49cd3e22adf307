// The faces of a settings view bound to the printer: the page's setting model (IQVSetting), and the
// two faces the page controller serves the host's backup and batch-save function codes through.
// Slot names are the framework's; the names other descriptions use for the same slots stand
// beside each (slot 2 runs only when the page reads the printer, slot 3 wherever the model is put
// back from the printer's data, slot 5 wherever it is shown).
#pragma once

#include "platform/base/Types.h"

class IQVSetting {
public:
    virtual ~IQVSetting() = default;
    virtual void SetParameter(INT_PTR) {}         // 1 Setup: not called by the framework
    virtual int BeforeLoad() { return 1; }        // 2 LoadValues: before the page's data is taken
    virtual int LoadSettings() { return 1; }      // 3 ShowValues: the printer's data into the record
    virtual int BuildRequest(int) { return 1; }   // 4 BuildRequest: 0 the data held, 1 the request
    virtual void ShowSettings() {}                // 5 UpdateControls: the record into the controls
    virtual void CollectSettings() {}             // 6 CollectValues: the controls into the record
    virtual int AfterWrite() { return 1; }        // 7 AfterWrite: the printer's data is loaded again
    virtual int CheckAccess() { return 1; }       // 8 Prepare: 1 go on, 100 nothing to write, else error
    virtual int CommitSettings() { return 1; }    // 9 Commit: saved copy := record
    virtual int IsModified() { return 0; }        // 10 IsChanged
    virtual bool IsValid() { return true; }       // 11 Validate
};

class IBackup {
public:
    virtual ~IBackup() = default;
    virtual int BackupSettings(INT_PTR ignored) = 0;   // ReacquireManagers
};

class IBatchSave {
public:
    virtual ~IBatchSave() = default;
    virtual int BuildBatchRequest() = 0;                // function code 32
    virtual int CheckAndStore() = 0;                    // SaveIfChanged, function code 50
    virtual int FinishBatchSave(INT_PTR ignored) = 0;   // RefreshValues, function code 48
};
