// The receipt renderer's exports and callback records, as the viewer binds them: the records are the
// library's own, the exports become pointer types for binding by name.
#pragma once

#include "outside/ReceiptRenderLib/ReceiptRenderLib.h"

#include <cstdint>

namespace journalviewer {

// Callbacks get a value the viewer ignores and a pointer to their record.
using ::QVS_Callback;

enum class RenderCallback : std::int32_t {
    Line = QVS_CB_LINE,
    Feed = QVS_CB_FEED,
    Rule = QVS_CB_RULE,
    Character = QVS_CB_CHARACTER,
    Ready = QVS_CB_READY,
    Received = QVS_CB_RECEIVED
};
constexpr int kRenderCallbacks = QVS_CALLBACKS;

using ::QVS_CharacterRecord;
using ::QVS_FeedRecord;
using ::QVS_LineRecord;
using ::QVS_ReceivedRecord;
using ::QVS_RuleRecord;

constexpr std::int32_t kRenderBufferSize = 1048576;

using QVS_Init_t = decltype(&::QVS_Init);
using QVS_Start_t = decltype(&::QVS_Start);
using QVS_Exit_t = decltype(&::QVS_Exit);
using QVS_SetCallbackFunc_t = decltype(&::QVS_SetCallbackFunc);
using QVS_WriteCmd_t = decltype(&::QVS_WriteCmd);
using QVS_SetExtFactor_t = decltype(&::QVS_SetExtFactor);
using QVS_SetParameter_t = decltype(&::QVS_SetParameter);

}   // namespace journalviewer
