// A printer control for the service object's tests: every operation is logged by name (with
// CheckState's flags and CountStatistics' values) and answers what the script says.
#pragma once

#include "posprinter/KitNames.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "posprinter/devcore/CoreA.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/tests/OperationsByName.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace posprinter::testing {

using printerkit::testing::Answer;

// One script for the whole test: what each operation answers and what happened.
struct Script {
    std::map<std::string, Answer> answers;
    // Answers for the second control of a model switch (else the same as the first).
    std::map<std::string, Answer> secondAnswers;
    std::vector<LONG> verifyModels;   // VerifyDevice's model values, in order (then -1)
    LONG setupBusyPolls = 0;          // IsSetupBusy answers 1 this many times
    LONG realtimeRc = 0, realtimeExt = 0;
    LONG unicodeFunction = 1;
    bool makeControl = true;
    std::vector<std::string> log;
    std::mutex mutex;
    int controlsMade = 0;
    std::function<void(const std::string&)> during;   // runs inside every logged operation

    void reset()
    {
        std::lock_guard lock(mutex);
        answers.clear();
        secondAnswers.clear();
        verifyModels.clear();
        setupBusyPolls = 0;
        realtimeRc = realtimeExt = 0;
        unicodeFunction = 1;
        makeControl = true;
        log.clear();
        controlsMade = 0;
        during = nullptr;
    }
    void add(const std::string& line)
    {
        std::function<void(const std::string&)> d;
        {
            std::lock_guard lock(mutex);
            log.push_back(line);
            d = during;
        }
        if (d) d(line);
    }
};

Script& script();
// The control maker the service object is given.
CPtrBaseCtl* makeTestControl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events,
                             const std::u16string& deviceName);

}   // namespace posprinter::testing
