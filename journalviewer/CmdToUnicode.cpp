/*
 * Loads the mapper module at run time and forwards to the functions looked up in it. The
 * constructor resolves the symbols and initialises the mapper with its settings file; select()
 * then sets code table and character set, and convertByte() converts under whatever was set last.
 * That selection is kept in the mapper, not in this object, so select() has to come before the
 * bytes it is meant for.
 */
#include "journalviewer/CmdToUnicode.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"

namespace journalviewer {

namespace {
constexpr char16_t kSpace = u' ';
}

CCmdToUnicode::CCmdToUnicode(const std::string& programFolder)
{
    m_module = plat::loadModule(plat::joinPath(programFolder, kMapperName));
    if (!m_module) return;
    m_convert = plat::symbol<QVCUC_Convert_t>(m_module, "QVCUC_Convert");
    m_convertSingleByte = plat::symbol<QVCUC_ConvertSingleByte_t>(m_module, "QVCUC_ConvertSingleByte");
    m_finalize = plat::symbol<QVCUC_Finalize_t>(m_module, "QVCUC_Finalize");
    m_initialize = plat::symbol<QVCUC_Initialize_t>(m_module, "QVCUC_Initialize");
    m_registNotifyResultCallback =
        plat::symbol<QVCUC_RegistNotifyResultCallback_t>(m_module, "QVCUC_RegistNotifyResultCallback");
    m_setCodeTable = plat::symbol<QVCUC_SetCodeTable_t>(m_module, "QVCUC_SetCodeTable");
    m_setEncodeType = plat::symbol<QVCUC_SetEncodeType_t>(m_module, "QVCUC_SetEncodeType");
    m_setInternationalCharSet =
        plat::symbol<QVCUC_SetInternationalCharSet_t>(m_module, "QVCUC_SetInternationalCharSet");
    m_unregistNotifyResultCallback =
        plat::symbol<QVCUC_UnregistNotifyResultCallback_t>(m_module, "QVCUC_UnregistNotifyResultCallback");
    // The module stays loaded when it has no initialise function or that function fails: bound()
    // is then true while initialized() is false.
    if (!m_initialize) return;
    std::string settings = plat::joinPath(programFolder, kSettingsName);
    if (m_initialize(settings.c_str()) == QVCUC_SUCCESS)
        m_initialized = true;
    else if (m_finalize)
        m_finalize();
}

CCmdToUnicode::~CCmdToUnicode()
{
    if (!m_module) return;
    if (m_finalize) m_finalize();
    // Unloading comes last, because the function pointers lead into the module's code.
    FreeLibrary(m_module);
}

void CCmdToUnicode::select(std::int32_t codeTable, std::int32_t charSet)
{
    if (!m_setCodeTable || !m_setInternationalCharSet) return;
    if (m_setCodeTable(codeTable) != QVCUC_SUCCESS) return;
    m_setInternationalCharSet(charSet);
}

char16_t CCmdToUnicode::convertByte(std::uint8_t byte)
{
    if (!m_convertSingleByte) return kSpace;
    char16_t unit = 0;
    return m_convertSingleByte(byte, &unit) == QVCUC_SUCCESS ? unit : kSpace;
}

}   // namespace journalviewer
