// The port-library wrapper: binds PortCommLib at construction and offers it as a table of its entry
// points and as the IPortLibrary / IQVCommEx faces. Exactly one lives in the connection manager.
#pragma once

#include "outside/PortCommLib/PortCommLib.h"
#include "utility/include/IPortLibrary.h"

#include <string>

// The 46 required entry points, in binding order.
#define QVC_REQUIRED_ENTRY_POINTS(X)                                                                         \
    X(EnumPort)                                                                                              \
    X(AddPort) X(RemovePort) X(SetPort) X(GetPort) X(PortSetting) X(Open) X(Close) X(Read) X(Write)          \
        X(GetStatus) X(Initialize) X(Purge) X(Reset) X(RegisterStatusProc) X(UnregisterStatusProc)           \
            X(CommunicationTest) X(EnumDevPort) X(Backup) X(Restore) X(FileCheck) X(SetDisableOffOffline)    \
                X(SetResponseACK) X(GetDeviceName) X(GetPortName) X(SetFlowCtrlForced) X(Terminate)          \
                    X(GetSerialNumber) X(GetAccessVersion) X(FindPort) X(RegisterDeviceStateCallback)        \
                        X(UnregisterDeviceStateCallback) X(RecoverySending) X(ReopenPort) X(GetFirmVersion)  \
                            X(SetModelType) X(IsWatermarkSupported) X(IsARPSupported) X(SetPortConnector)    \
                                X(IsSupported) X(IsPortConnectorEnabled) X(RegisterBatStatusProc)            \
                                    X(UnregisterBatStatusProc) X(IsEnableCommand) X(SetCaller) X(GetCaller)

#define QVC_OPTIONAL_ENTRY_POINTS(X)                                                                         \
    X(RegistRawStatusCallBack)                                                                               \
    X(UnregistRawStatusCallback) X(RegistReciveDataCallBack) X(UnregistReciveDataCallBack)

struct QVCEntryPoints {
#define QVC_POINTER(name) decltype(&::QVC_##name) name = nullptr;
    QVC_REQUIRED_ENTRY_POINTS(QVC_POINTER)
#undef QVC_POINTER
};

class QVC : public IPortLibrary {
public:
    // The library file the wrapper binds, in the program folder.
    static constexpr const char* kLibraryFile = "PortCommLib.so";

    // Binds the library from the program folder.
    QVC();
    // Binds the library from the given folder (tests name a folder of their own).
    explicit QVC(const std::string& folder);
    ~QVC() override;
    QVC(const QVC&) = delete;
    QVC& operator=(const QVC&) = delete;

    DWORD Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs) override;
    DWORD Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs) override;
    DWORD Purge() override;
    DWORD SetFlowCtrlForced(DWORD on) override;
    DWORD RecoverySending() override;
    bool IsLoaded() const override { return m_module != nullptr; }
    DWORD Open(DWORD mode) override;
    DWORD Close() override;
    DWORD Initialize() override;
    DWORD GetStatus(DWORD* status) override;
    DWORD SetPort(const PortEntry* entry) override;
    DWORD GetPort(PortEntry* entry) override;
    DWORD PortSetting(const PortEntry* entry) override;
    DWORD CommunicationTest(PortEntry* entry) override;
    DWORD EnumDevPort(const WCHAR* kind, PortEntry** list, DWORD capacity, DWORD* count) override;
    DWORD IsEnableCommand(DWORD kind, DWORD group, DWORD function, DWORD* enabled) override;
    DWORD IsSupported(DWORD function, DWORD* supported) override;
    DWORD SetPortConnector(DWORD on) override;
    DWORD IsPortConnectorEnabled(DWORD* state) override;
    virtual DWORD Reset();
    virtual DWORD SetDisableOffOffline();
    virtual DWORD SetResponseACK(DWORD on);

    // The result of the binding: 0, or 0x80000000.
    DWORD BindResult() const { return m_module ? 0 : QVC_NOT_BOUND; }
    // The entry points for the direct callers (connection manager, selection and port pages).
    const QVCEntryPoints& EntryPoints() const { return m_fn; }
    // A direct call of one entry point; 0x80000000 when the library is not loaded.
    template <typename Fn, typename... Args> DWORD Call(Fn QVCEntryPoints::*entry, Args... args) const
    {
        if (!m_module) return QVC_NOT_BOUND;
        return (m_fn.*entry)(args...);
    }

protected:
    HMODULE module() const { return m_module; }

private:
    DWORD BindLibrary(const std::string& folder);

    HMODULE m_module = nullptr;
    QVCEntryPoints m_fn;
};

class CQVCEx : public QVC, public IQVCommEx {
public:
    CQVCEx();
    explicit CQVCEx(const std::string& folder);

    virtual DWORD RegistRawStatusCallBack(QVC_RAWSTATUS_CALLBACK callback, void* context);
    virtual void UnregistRawStatusCallback();

    DWORD Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs) override
    {
        return QVC::Read(buffer, length, received, timeoutMs);
    }
    DWORD Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs) override
    {
        return QVC::Write(buffer, length, written, timeoutMs);
    }
    DWORD Purge() override { return QVC::Purge(); }
    DWORD SetFlowCtrlForced(DWORD on) override { return QVC::SetFlowCtrlForced(on); }
    DWORD RecoverySending() override { return QVC::RecoverySending(); }
    DWORD RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength, QVC_RECEIVEDATA_PROC callback,
                                   void** registration, void* context) override;
    DWORD UnregistReciveDataCallBack(void* registration) override;
    // The driver of a spooler queue (platform/spooler's installed backend; on CUPS the queue's make
    // and model) into 260 characters; false with the buffer cleared when the queue cannot be opened.
    bool GetPrinterDriverName(const char16_t* printerName, char16_t* buffer) override;

    IQVCommEx* Ex() { return this; }

private:
    void BindOptional();

#define QVC_POINTER(name) decltype(&::QVC_##name) m_##name = nullptr;
    QVC_OPTIONAL_ENTRY_POINTS(QVC_POINTER)
#undef QVC_POINTER
};
