// A printer control for the service object's tests: every operation is logged as "<n>:<name>"
// (n counts the controls made, from 1) and answers what the script says: "Name" for every control,
// "<n>:Name" for control n alone.
#pragma once

#include "posprinter2/CPtrFamilyApps.h"
#include "printerkit/parts/tests/OperationsByName.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace posprinter2::testing {

using printerkit::testing::Answer;

struct Script {
    std::map<std::string, Answer> answers;
    std::vector<LONG> otherModels;   // VerifyDevice's other-model values in turn, then kSameModel
    int busyReplies = 0;             // GetJournalShareReply answers 1 this often (-1: always)
    LONG synchronize = 1;            // SynchronizePrinter's answer
    Answer realtime;                 // GetRealtimeStatus: rc (0: none read) and the status
    LONG settingsChanged = 0;        // ReadPrinterSettings' extended code on success
    LONG unicodeFunction = 1;
    bool makeControl = true;
    std::map<LONG, LONG> numbers;    // GetPropertyNumber
    std::vector<std::string> log;
    std::vector<std::string> models;   // the model names the creators were given, with the other-model value
    int controlsMade = 0;
    std::mutex mutex;

    void reset();
    void add(const std::string& line);
    Answer answer(int control, const std::string& name);
    // The log lines of one operation, in order.
    std::vector<std::string> named(const std::string& name);
};

Script& script();

// The maker a test puts in a creator's place.
CPtrBaseCtl* makeScriptedControl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                 const std::string& modelName, LONG otherModel);

// Puts the scripted maker in every creator's place for the scope.
class ScriptedFamilies {
public:
    ScriptedFamilies();
    ~ScriptedFamilies();
    ScriptedFamilies(const ScriptedFamilies&) = delete;
    ScriptedFamilies& operator=(const ScriptedFamilies&) = delete;
};

}   // namespace posprinter2::testing
