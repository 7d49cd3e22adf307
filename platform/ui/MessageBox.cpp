/*
 * Keeps one mutex-guarded set of policies that decides how boxes and dialogs are answered. The
 * setters change the policies, and MessageBoxW picks an answer by the current mode, informs the
 * reporter and then logs the box. Callbacks are copied out under the lock and called after it is
 * released, because they may open boxes themselves and the mutex is not recursive. Two further
 * functions translate between drive C: paths and paths below the machine root.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Resources.h"
#include "platform/window/Window.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <filesystem>
#include <deque>
#include <mutex>

namespace plat::ui {

namespace detail {

struct Policies {
    std::mutex m;
    int mode = 0;   // 0 default button, 1 fixed, 2 script, 3 callback
    int fixed = IDOK;
    std::deque<int> script;
    std::function<int(const MessageBoxRecord&)> callback;
    std::vector<MessageBoxRecord> log;
    FileDialogAnswer fileAnswer;
    ModalHandler modal;
    MessageBoxReporter reporter;
};

// One set of policies for the process.
__attribute__((visibility("default"))) Policies& policies()
{
    // Never deleted, so a box raised from a static destructor at exit still finds its policies.
    static Policies* p = new Policies;
    return *p;
}

}   // namespace detail

using detail::policies;

std::vector<int> buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

int defaultAnswer(UINT type)
{
    std::vector<int> b = buttonsOf(type);
    // The default button is held in bits 8 to 11: MB_DEFBUTTON2 is 0x100, which gives index 1, so
    // with MB_YESNO the answer is IDNO. MB_DEFBUTTON3 on the same box points past its two buttons
    // and falls back to IDYES.
    size_t i = (type & MB_DEFMASK) >> 8;
    return b[i < b.size() ? i : 0];
}

void answerMessageBoxesWith(int fixed)
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.mode = 1;
    p.fixed = fixed;
}

void answerMessageBoxesFrom(std::vector<int> script)
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.mode = 2;
    // Replaces what was left of an earlier script instead of adding to it.
    p.script.assign(script.begin(), script.end());
}

void answerMessageBoxesBy(std::function<int(const MessageBoxRecord&)> callback)
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.mode = 3;
    p.callback = std::move(callback);
}

void answerMessageBoxesByDefault()
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    // The reporter, the log and the file dialog answer are kept; only the way boxes are answered
    // is reset.
    p.mode = 0;
    p.script.clear();
    p.callback = nullptr;
}

std::vector<MessageBoxRecord> messageBoxes()
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    return p.log;
}

void clearMessageBoxes()
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.log.clear();
}

void reportMessageBoxesTo(MessageBoxReporter reporter)
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.reporter = std::move(reporter);
}

void reportMessageBoxToStandardError(const MessageBoxRecord& box)
{
    // A text of "A", CR LF, "B", LF gives "A B" after the caption. An empty text leaves the
    // caption and its colon.
    std::u16string line = box.caption + u": ";
    for (size_t i = 0; i < box.text.size(); ++i) {
        const char16_t c = box.text[i];
        if (c == u'\r' && i + 1 < box.text.size() && box.text[i + 1] == u'\n') continue;   // CR LF: one break
        line += c == u'\r' || c == u'\n' ? u' ' : c;
    }
    // Trailing breaks would leave trailing spaces.
    while (!line.empty() && line.back() == u' ') line.pop_back();
    const std::string out = plat::toUtf8(line) + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

void answerFileDialogsBy(FileDialogAnswer callback)
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.fileAnswer = std::move(callback);
}

std::optional<std::u16string> askFileDialog(const FileDialogRequest& request)
{
    // An empty function, the state before one is set, counts as Cancel.
    FileDialogAnswer answer;
    {
        auto& p = policies();
        std::lock_guard lk(p.m);
        answer = p.fileAnswer;
    }
    return answer ? answer(request) : std::nullopt;
}

std::optional<std::string> machinePathOfDrive(std::u16string_view drivePath)
{
    if (drivePath.size() < 2 || (drivePath[0] != u'C' && drivePath[0] != u'c') || drivePath[1] != u':')
        return std::nullopt;
    std::string path = plat::machineRoot();
    // The rest begins right after the colon, so "C:Temp" and "C:\Temp" give the same path, and
    // "C:" alone gives the root.
    std::u16string_view rest = drivePath.substr(2);
    while (!rest.empty()) {
        const size_t cut = rest.find(u'\\');
        const std::u16string_view part = rest.substr(0, cut);
        rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
        // Leading, doubled and trailing backslashes leave empty parts, which are skipped.
        if (part.empty()) continue;
        // A dot component could lead out of the root, and a slash inside a part would split it in
        // two on the machine's side, so these are refused.
        if (part == u"." || part == u".." || part.find(u'/') != std::u16string_view::npos)
            return std::nullopt;
        path = plat::joinPath(path, plat::toUtf8(part));
    }
    return path;
}

std::optional<std::u16string> drivePathOfMachine(std::string_view path)
{
    namespace fs = std::filesystem;
    const fs::path given(path);
    if (!given.is_absolute()) return std::nullopt;
    std::error_code error;
    // Both paths are brought to canonical form, with links resolved as far as the path exists, so
    // that they can be compared component by component. The last components may not exist yet.
    const fs::path root = fs::weakly_canonical(fs::path(plat::machineRoot()), error);
    if (error) return std::nullopt;
    const fs::path full = fs::weakly_canonical(given, error);
    if (error) return std::nullopt;
    const fs::path below = full.lexically_relative(root);
    // A path outside the root starts with ".." when made relative to it. With root /m,
    // /m/Temp/a.log becomes Temp/a.log and then C:\Temp\a.log, while /x becomes ../x and is
    // refused.
    if (below.empty() || *below.begin() == "..") return std::nullopt;
    std::u16string drive = u"C:";
    for (const fs::path& part : below) {
        if (part == ".") continue;
        const std::u16string name = plat::toUtf16(part.string());
        // A backslash is legal in a machine file name but would read as a separator in the drive
        // path.
        if (name.empty() || name.find(u'\\') != std::u16string::npos) return std::nullopt;
        drive += u'\\';
        drive += name;
    }
    // The root relative to itself is ".", which the loop skips, so the bare drive gets its
    // backslash here.
    if (drive.size() == 2) drive += u'\\';
    return drive;
}

void setModalHandler(ModalHandler handler)
{
    auto& p = policies();
    std::lock_guard lk(p.m);
    p.modal = std::move(handler);
}

void runModalHandler(HWND dialog)
{
    ModalHandler h;
    {
        auto& p = policies();
        std::lock_guard lk(p.m);
        // Copied so that the handler can open boxes or replace itself while it runs.
        h = p.modal;
    }
    if (h) h(dialog);
}

}   // namespace plat::ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    plat::ui::MessageBoxRecord r;
    r.owner = owner;
    r.text = text ? text : u"";
    // A null caption becomes "Error", while an empty one stays empty.
    r.caption = caption ? caption : u"Error";
    r.type = type;
    auto& p = plat::ui::detail::policies();
    std::function<int(const plat::ui::MessageBoxRecord&)> callback;
    plat::ui::MessageBoxReporter reporter;
    {
        std::lock_guard lk(p.m);
        // In callback mode no reporter is taken, so a box that a callback answers is logged but
        // not reported.
        if (p.mode != 3) reporter = p.reporter;
        switch (p.mode) {
        case 1: r.answer = p.fixed; break;
        case 2:
            // Each box uses up one entry. With a script of IDYES and IDNO, the third box gets its
            // own default button.
            if (!p.script.empty()) {
                r.answer = p.script.front();
                p.script.pop_front();
            } else {
                r.answer = plat::ui::defaultAnswer(type);
            }
            break;
        case 3: callback = p.callback; break;
        default: r.answer = plat::ui::defaultAnswer(type); break;
        }
    }
    // The callback may run a loop of its own (a presentation asking a person), so no lock is held;
    // a reporter may picture the box.
    if (callback) r.answer = callback(r);
    if (reporter) reporter(r);
    {
        std::lock_guard lk(p.m);
        // Logged after the answer is known, so a box opened inside the callback comes before the
        // outer one in the log.
        p.log.push_back(r);
    }
    return r.answer;
}
