// The viewer's binding of the code-page mapper: single printer bytes to UTF-16 units under the
// code table and international set the renderer reports. The mapper and its settings file come
// from the program folder (CodePageMapper.so, InformationFiles/QV-C47_ank_QVCUC.txt).
//
// A failing mapper call leaves the mapper loaded: a failed selection keeps the previous one (and a
// failed code-table selection skips the set selection), a failed conversion gives a space for that
// byte only. Without the mapper every byte is a space. Not thread-safe: one receipt at a time.
#pragma once

#include "codepagemap/CodePageMapper.h"
#include "platform/base/Types.h"

#include <string>

namespace journalviewer {

class CCmdToUnicode {
public:
    explicit CCmdToUnicode(const std::string& programFolder);
    ~CCmdToUnicode();
    CCmdToUnicode(const CCmdToUnicode&) = delete;
    CCmdToUnicode& operator=(const CCmdToUnicode&) = delete;

    void select(std::int32_t codeTable, std::int32_t charSet);
    char16_t convertByte(std::uint8_t byte);

    bool bound() const { return m_module != nullptr; }
    bool initialized() const { return m_initialized; }

    static constexpr const char* kMapperName = "CodePageMapper.so";
    static constexpr const char* kSettingsName = "InformationFiles/QV-C47_ank_QVCUC.txt";

private:
    HMODULE m_module = nullptr;
    bool m_initialized = false;
    QVCUC_Convert_t m_convert = nullptr;
    QVCUC_ConvertSingleByte_t m_convertSingleByte = nullptr;
    QVCUC_Finalize_t m_finalize = nullptr;
    QVCUC_Initialize_t m_initialize = nullptr;
    QVCUC_RegistNotifyResultCallback_t m_registNotifyResultCallback = nullptr;
    QVCUC_SetCodeTable_t m_setCodeTable = nullptr;
    QVCUC_SetEncodeType_t m_setEncodeType = nullptr;
    QVCUC_SetInternationalCharSet_t m_setInternationalCharSet = nullptr;
    QVCUC_UnregistNotifyResultCallback_t m_unregistNotifyResultCallback = nullptr;
};

}   // namespace journalviewer
