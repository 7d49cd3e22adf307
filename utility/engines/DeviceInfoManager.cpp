// The device-information manager (type 1) over its engine's exports.
#include "utility/engines/ExportCall.h"

#include <cstdlib>
#include <vector>

using engines_detail::callExport;
using engines_detail::kMaxIntText;
using engines_detail::textLength;

// Loads the engine library and starts the engine; the device data is a separate step, made by
// LoadData.
int CDeviceInfoManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::DeviceInfo));
}

bool CDeviceInfoManager::BindExports(const ExportLookup& lookup)
{
    m_x.getJOSNParser = bind<engineexport::GetJOSNParser>(lookup, "GetJOSNParser");
    m_x.load = bind<engineexport::Load>(lookup, "Load");
    m_x.unload = bind<engineexport::Unload>(lookup, "Unload");
    m_x.isLoad = bind<engineexport::IsLoad>(lookup, "IsLoad");
    m_x.getValueLength = bind<engineexport::GetValueLength>(lookup, "GetValueLength");
    m_x.getValue = bind<engineexport::GetValue>(lookup, "GetValue");
    m_x.setValue = bind<engineexport::SetValue>(lookup, "SetValue");
    m_x.setDeviceInfo = bind<engineexport::SetDeviceInfo>(lookup, "SetDeviceInfo");
    // Left out of the test below: without these two the engine still starts, and ModeIn and
    // ModeOut answer 0.
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.getCommand = bind<engineexport::DeviceGetCommand>(lookup, "GetCommand");
    m_x.setBlockData = bind<engineexport::SetBlockData>(lookup, "SetBlockData");
    m_x.getBlockData = bind<engineexport::GetBlockData>(lookup, "GetBlockData");
    m_x.deleteBlockData = bind<engineexport::DeleteBlockData>(lookup, "DeleteBlockData");
    m_x.getBlockDataInfo = bind<engineexport::GetBlockDataInfo>(lookup, "GetBlockDataInfo");
    // ModeIn and ModeOut are optional.
    return m_x.getJOSNParser && m_x.load && m_x.unload && m_x.isLoad && m_x.getValueLength && m_x.getValue &&
        m_x.setValue && m_x.setDeviceInfo && m_x.getCommand && m_x.setBlockData && m_x.getBlockData &&
        m_x.deleteBlockData && m_x.getBlockDataInfo;
}

int CDeviceInfoManager::GetJOSNParser(int kind, IDeviceJsonParser** parser)
{
    return callExport(m_engine, m_x.getJOSNParser, kEngineNone, kind, parser);
}

// m_loadFlag is also what GetBlockData sends, so both calls must see the same value to speak of
// the same load.
int CDeviceInfoManager::LoadData() { return callExport(m_engine, m_x.load, kEngineNone, m_loadFlag); }

void CDeviceInfoManager::UnloadData()
{
    // Written out by hand because the export returns void, and callExport needs a value to give
    // back when nothing is bound.
    if (m_engine && m_x.unload) m_x.unload(m_engine);
}

bool CDeviceInfoManager::IsLoad() { return callExport(m_engine, m_x.isLoad, false); }

int CDeviceInfoManager::GetCommand(int command, int option, const void* input, DWORD inputSize, BYTE* output,
                                   DWORD* size)
{
    // The fallback here is 0, not kEngineNone, so a caller that tests only for kEngineNone would
    // miss an absent engine.
    return callExport(m_engine, m_x.getCommand, 0, command, option, input, inputSize, output, size);
}

int CDeviceInfoManager::ModeIn() { return callExport(m_engine, m_x.modeIn, 0); }

int CDeviceInfoManager::ModeOut() { return callExport(m_engine, m_x.modeOut, 0); }

int CDeviceInfoManager::SetDeviceInfo(int value) { return callExport(m_engine, m_x.setDeviceInfo, 0, value); }

int CDeviceInfoManager::GetValueLength(const char* key, DWORD* length)
{
    // The binding is tested first, so the key is not measured when there is nothing to call. A
    // null key goes on as null with length 0.
    return m_engine && m_x.getValueLength ? m_x.getValueLength(m_engine, key, textLength(key), length)
                                          : kEngineNone;
}

// Asks for the length, reads the text into a buffer of that size and parses it as decimal. For
// "120" with a reported length of 3, the buffer has 4 bytes and the result is 120.
int CDeviceInfoManager::GetValueAsInt(const char* key, int* out)
{
    if (!out) return kEngineBadArgument;
    DWORD length = 0;
    int r = GetValueLength(key, &length);
    // Any answer but 1 goes back unchanged, and *out keeps its old value.
    if (r != 1) return r;
    // An empty value counts as the number 0 and as success, without a call to GetValue.
    if (length == 0) {
        *out = 0;
        return 1;
    }
    // Tested before the addition below: the largest DWORD plus 1 would wrap to 0 and give an empty
    // buffer.
    if (length > kMaxIntText) return kEngineBadArgument;
    // One more than the engine's length, so the text is terminated whether or not it counted the zero.
    std::vector<char> buffer(length + 1, 0);
    r = GetValue(key, buffer.data(), length + 1);
    // strtol stops at the first character that is no digit, so "12ab" gives 12 and "abc" gives 0,
    // both with result 1.
    if (r == 1) *out = static_cast<int>(std::strtol(buffer.data(), nullptr, 10));
    return r;
}

int CDeviceInfoManager::GetValue(const char* key, char* buffer, DWORD size)
{
    if (!m_engine || !m_x.getValue) return kEngineNone;
    if (!buffer || size == 0) return kEngineBadArgument;
    // Clears the whole buffer, so an engine that writes less than size leaves zeros behind its
    // text and not the caller's old bytes.
    std::memset(buffer, 0, size);
    return m_x.getValue(m_engine, key, textLength(key), buffer, size);
}

int CDeviceInfoManager::SetBlockData(const char* name, const char* key, const BYTE* data, DWORD length,
                                     int flag)
{
    if (!m_engine || !m_x.setBlockData) return kEngineNone;
    // name and key travel as pointer and length, while data has the caller's own length because it
    // may hold zero bytes.
    return m_x.setBlockData(m_engine, name, textLength(name), key, textLength(key), data, length, flag);
}

int CDeviceInfoManager::GetBlockData(const char* name, const char* key, BYTE* buffer, DWORD size,
                                     DWORD* needed, int)
{
    if (!m_engine || !m_x.getBlockData) return kEngineNone;
    // The caller's last argument is unnamed and ignored; m_loadFlag takes its place.
    return m_x.getBlockData(m_engine, name, textLength(name), key, textLength(key), buffer, size, needed,
                            m_loadFlag);
}

int CDeviceInfoManager::DeleteBlockData(const char* name, const char* key)
{
    if (!m_engine || !m_x.deleteBlockData) return kEngineNone;
    return m_x.deleteBlockData(m_engine, name, textLength(name), key, textLength(key));
}

int CDeviceInfoManager::GetBlockDataInfo(IDeviceJsonParser** parser)
{
    return callExport(m_engine, m_x.getBlockDataInfo, kEngineNone, parser);
}

int CDeviceInfoManager::SetValue(const char* key, const char* value, int option)
{
    if (!m_engine || !m_x.setValue) return kEngineNone;
    return m_x.setValue(m_engine, key, textLength(key), value, textLength(value), option);
}
