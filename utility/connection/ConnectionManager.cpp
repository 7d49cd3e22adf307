/*
 * Runs the port library's session and asks the engines for the printer's name. Connect goes
 * through Open, and Open through Close, so a new connection starts from a closed port. The opened
 * and connected flags move separately, because the port can be open while the library's Initialize
 * has failed. The name lookup needs the broker from SetRequestApp and takes a single route, with
 * no second one tried when it fails.
 */
#include "utility/connection/ConnectionManager.h"

#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IAppInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include "platform/base/Strings.h"

#include <cstring>

namespace {

constexpr DWORD kNameBuffer = 260;

// T must be the face that the type number stands for, since the cast from void* checks nothing. A
// null broker gives null.
template <typename T> T* brokerFace(IRequestApp* broker, unsigned type)
{
    void* out = nullptr;
    if (broker) broker->GetInterface(type, &out);
    return static_cast<T*>(out);
}

// A manager of one engine type, released when the scope ends. The plain binding offers only the
// callback face, so its managers are never taken for typed ones.
template <typename Face> class HeldEngine {
public:
    HeldEngine(IEngineManager& engines, int type) : m_engines(engines), m_type(type)
    {
        auto* concrete = dynamic_cast<CEngineManager*>(&engines);
        if (concrete && !concrete->HandsOutTypedFaces()) return;
        void* out = nullptr;
        // GetManager answers 0 on success. Only a manager really obtained sets m_held, so the
        // destructor releases no reference that was not taken.
        if (engines.GetManager(type, &out) == 0) m_face = static_cast<Face*>(out);
        m_held = m_face != nullptr;
    }
    ~HeldEngine()
    {
        if (m_held) m_engines.ReleaseManager(m_type);
    }
    // A copy would release the same reference a second time.
    HeldEngine(const HeldEngine&) = delete;
    HeldEngine& operator=(const HeldEngine&) = delete;
    Face* operator->() const { return m_face; }
    explicit operator bool() const { return m_face != nullptr; }

private:
    IEngineManager& m_engines;
    int m_type;
    Face* m_face = nullptr;
    bool m_held = false;
};

}   // namespace

CConnectionManager::CConnectionManager() = default;

CConnectionManager::CConnectionManager(const std::string& libraryFolder) : m_qvc(libraryFolder) {}

CConnectionManager::~CConnectionManager()
{
    // m_qvc is destroyed after this body, so the library is still bound for the call.
    if (m_qvc.IsLoaded()) m_qvc.Call(&QVCEntryPoints::Terminate);
}

int CConnectionManager::CheckPort(PortEntry* port, bool reconnect)
{
    if (!m_qvc.IsLoaded()) return static_cast<int>(QVC_NOT_BOUND);
    const DWORD test = m_qvc.Call(&QVCEntryPoints::CommunicationTest, port);
    if (test != 0) return static_cast<int>(test);
    // Reached only when the printer answered; after a failed test the caller's entry is not
    // refreshed.
    m_qvc.Call(&QVCEntryPoints::GetPort, port);
    return reconnect ? Connect(port, 0) : 0;
}

int CConnectionManager::Connect(PortEntry* port, DWORD openArgument)
{
    // Cleared first, so that every early return below leaves the manager not connected.
    m_bConnected = false;
    if (m_qvc.IsLoaded()) {
        // The port has to be set before Open, which passes on only its argument. GetPort then
        // reads back the entry the library holds.
        if (port) m_qvc.Call(&QVCEntryPoints::SetPort, static_cast<const PortEntry*>(port));
        m_qvc.Call(&QVCEntryPoints::GetPort, port);
    }
    const int opened = Open(openArgument);
    if (opened != 0) return opened;
    if (!m_qvc.IsLoaded()) return static_cast<int>(QVC_NOT_BOUND);
    // If this fails the port stays open: IsOpened is true and IsConnected false until Close or
    // Disconnect.
    const DWORD r = m_qvc.Call(&QVCEntryPoints::Initialize);
    if (r == 0) m_bConnected = true;
    return static_cast<int>(r);
}

int CConnectionManager::Disconnect()
{
    // The port is closed before the session ends. The result of Close is dropped, and the caller
    // gets that of Terminate.
    Close();
    const DWORD r = m_qvc.IsLoaded() ? m_qvc.Call(&QVCEntryPoints::Terminate) : QVC_NOT_BOUND;
    m_bConnected = false;
    return static_cast<int>(r);
}

int CConnectionManager::Open(DWORD openArgument)
{
    Close();
    m_bOpened = false;
    DWORD r = QVC_NOT_BOUND;
    // The tries follow each other without a pause, and after the last one its error code is
    // returned.
    for (int i = 0; i < kOpenTries; ++i) {
        r = m_qvc.Open(openArgument);
        if (r == 0) {
            m_bOpened = true;
            return 0;
        }
    }
    return static_cast<int>(r);
}

int CConnectionManager::Close()
{
    const DWORD r = m_qvc.Close();
    m_bOpened = false;
    return static_cast<int>(r);
}

bool CConnectionManager::RealTimeRoute(IEngineManager& engines, char* buffer, DWORD size)
{
    HeldEngine<IRealTimeCmdManager> realTime(engines, enginetype::RealTimeCommand);
    if (!realTime) return false;
    // The engines answer 1 for success, unlike the connection steps above, where 0 is success.
    return realTime->QueryByKind(102, buffer, size) == 1;
}

bool CConnectionManager::DeviceInfoRoute(IEngineManager& engines, bool reload, char* buffer, DWORD size)
{
    HeldEngine<IDeviceInfoManager> info(engines, enginetype::DeviceInfo);
    if (!info) return false;
    // Unloading makes IsLoad false, which forces a fresh Load; otherwise data already loaded are
    // used again.
    if (reload) info->Unload();
    if (!info->IsLoad() && info->Load() != 1) return false;
    int r = info->GetValue("PrinterSpec/Product/TypeName", buffer, size);
    if (r != 1) r = info->GetValue("PrinterSpec/Product/ProductName", buffer, size);
    return r == 1;
}

// The printer is not asked for its name here. If the engine supports the number from the model
// file, the application's own model name is taken as confirmed; the option "98" selects the SP
// form of that question.
bool CConnectionManager::CustomizeValueRoute(IModelInfoManager& model, IEngineManager& engines,
                                             std::u16string& out)
{
    auto* app = brokerFace<IAppInfo>(m_pRequestApp, reqif::AppInfo);
    HeldEngine<ICustomizeValueManager> custom(engines, enginetype::CustomizeValue);
    if (!app || !custom) return false;
    int number = 0;
    char option[kNameBuffer] = {};
    if (!model.GetInt(modelkey::DeviceInfoCheckCommand, &number, option, kNameBuffer)) return false;
    const int supported =
        std::strcmp(option, "98") == 0 ? custom->IsSupportSP(number) : custom->IsSupport(number);
    if (supported != 1) return false;
    out = app->GetModelName();
    return true;
}

bool CConnectionManager::GetPrinterTypeName(std::u16string& out, bool reload)
{
    out.clear();
    auto* model = brokerFace<IModelInfoManager>(m_pRequestApp, reqif::ModelInfo);
    auto* engines = brokerFace<IEngineManager>(m_pRequestApp, reqif::EngineManager);
    if (!model || !engines) return false;
    char buffer[kNameBuffer] = {};
    int byDleDc4 = 0;
    bool found = false;
    // Only a readable 0 leads on to the other routes: a missing key goes the real-time way, just
    // as a 1 does.
    if (!model->GetInt(modelkey::ModelNameDleDc4, &byDleDc4, nullptr, 0) || byDleDc4 != 0)
        found = RealTimeRoute(*engines, buffer, kNameBuffer);
    else if (model->IsSupported(modelkey::DeviceInfoSupport))
        found = DeviceInfoRoute(*engines, reload, buffer, kNameBuffer);
    else
        return CustomizeValueRoute(*model, *engines, out);
    if (found) {
        // Ends the text within the buffer even if an engine filled all 260 bytes.
        buffer[kNameBuffer - 1] = '\0';
        out = plat::toUtf16(buffer);
    }
    return found;
}
