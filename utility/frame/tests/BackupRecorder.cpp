// A recording settings backup library for the tests of CFileSaveMode: every call becomes a line
// of calls.log beside the module (the module is unloaded at the end of each run). The file
// "answers" beside it, when present, holds "nojob", or "collect N" and "write N" lines.
#include "outside/BackupRestoreLib/BackupRestoreLib.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace backuprestore;

// The static's address lies inside this module, which is how the folder of this library is found
// instead of that of the program that loaded it.
std::string besideMe(const char* name)
{
    static const int anchor = 0;
    return plat::joinPath(plat::moduleFolder(&anchor), name);
}

// Each call opens, appends and closes, so a line is in the file before the recorded call goes on,
// and lines from an earlier load of the module stay.
void record(const std::string& line) { std::ofstream(besideMe("calls.log"), std::ios::app) << line << "\n"; }

// The file is read again on each call, so a test can change the answers between calls. Words that
// don't match are skipped, numbers included: with "collect 3 write 7", asking for "write" passes
// over "collect" and "3" and returns 7. Without the file or the word the caller's default holds.
int answer(const std::string& what, int otherwise)
{
    std::ifstream in(besideMe("answers"));
    std::string word;
    int value = 0;
    while (in >> word) {
        // This word has no number after it, so it must be handled before the line that reads one.
        if (word == "nojob" && what == "nojob") return 1;
        if (word == what && in >> value) return value;
    }
    return otherwise;
}

std::string pointer(INT_PTR v) { return v ? "set" : "null"; }

class RecordingSettings final : public IJobSettings {
public:
    int Set(int id, INT_PTR value) override
    {
        record("Settings " + std::to_string(id) + " " + pointer(value));
        return kOk;
    }
};

class Job final : public IBakJob {
public:
    IJobSettings* Settings() override { return &m_settings; }
    int SetOption(int id, INT_PTR v) override
    {
        // What v holds depends on the id: UTF-16 text, narrow text, a pointer or a plain number.
        // An option that carries a pointer needs its own case, since the default would log an
        // address that changes from run to run.
        std::string shown;
        switch (id) {
        case option::SecondPath:
            shown = v ? plat::toUtf8(reinterpret_cast<const char16_t*>(v)) : "null";
            break;
        case option::ModelName: shown = v ? reinterpret_cast<const char*>(v) : "null"; break;
        case option::DeviceInfo:
        case option::CustomizeValue:
        case option::NoSecondPath: shown = pointer(v); break;
        default: shown = std::to_string(v); break;
        }
        record("SetOption " + std::to_string(id) + " " + shown);
        return kOk;
    }
    int ReadFile(const char16_t*) override { return kBadArgument; }
    int ApplyToPrinter() override { return kBadArgument; }
    int Progress() override { return 0; }
    int Cancel() override { return kOk; }
    int CollectSettings() override
    {
        record("Collect");
        return answer("collect", kOk);
    }
    int WriteFile(const char16_t* path) override
    {
        record("Write " + plat::toUtf8(path ? path : u""));
        return answer("write", kOk);
    }

private:
    RecordingSettings m_settings;
};

class Manager final : public IBakFileManager {
public:
    int Version() override { return 1; }
    IBakJob* CreateJob(int kind) override
    {
        record("CreateJob " + std::to_string(kind));
        // The job is a member of the manager: repeated calls hand out the same one, the caller
        // must not delete it, and it ends with the manager.
        return answer("nojob", 0) ? nullptr : &m_job;
    }

private:
    Job m_job;
};

}   // namespace

extern "C" __attribute__((visibility("default"))) int CreateBakFileManager(IBakFileManager** out)
{
    record("Create");
    *out = new Manager;
    return kOk;
}

extern "C" __attribute__((visibility("default"))) void ReleaseBakFileManager(IBakFileManager** m)
{
    record("Release");
    delete *m;
    *m = nullptr;
}
