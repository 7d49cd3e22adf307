// Message boxes and file dialogs without a person: each is answered by a policy that the program or
// test sets (a fixed answer, a script, or a callback; by default the box's default button, and
// Cancel for file dialogs), and every message box is recorded. A presentation that can ask a person
// installs a callback.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/Messages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
#define MessageBox MessageBoxW
// The class library's box: the caption is the application's name.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

namespace plat::ui {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = MB_OK;
    int answer = 0;
};

// The answer a person gets by pressing Enter: the default button of the box.
int defaultAnswer(UINT type);
// The buttons of a box type, in order (IDOK, IDCANCEL, ...).
std::vector<int> buttonsOf(UINT type);

void answerMessageBoxesWith(int fixed);
// Answers from the script in order, then by the default button.
void answerMessageBoxesFrom(std::vector<int> script);
void answerMessageBoxesBy(std::function<int(const MessageBoxRecord&)> callback);
void answerMessageBoxesByDefault();
std::vector<MessageBoxRecord> messageBoxes();
void clearMessageBoxes();

// Told of every box the policy answered (not those a callback answered): a program that runs where
// nobody sees its boxes reports them, so that what they said is not lost. Null: nobody is told.
using MessageBoxReporter = std::function<void(const MessageBoxRecord&)>;
void reportMessageBoxesTo(MessageBoxReporter reporter);
// The reporter of such programs: one line on standard error per box, "<caption>: <text>", the
// text's line breaks as spaces.
void reportMessageBoxToStandardError(const MessageBoxRecord& box);

struct FileDialogRequest {
    bool open = true;
    std::u16string title;
    std::u16string defaultExtension;
    std::u16string fileName;
    std::u16string filter;   // "Text (*.txt)|*.txt||" as the class library takes it
    std::u16string initialFolder;
    DWORD flags = 0;
    // The emulated machine's view: the folder and the answer are drive paths ("C:\Temp"), drive C:
    // being the machine root.
    bool machineDrive = false;
    // The filter shown first (1 for the first pair of the filter); an answer may set the one chosen.
    int* filterIndex = nullptr;
    // A folder is asked for (the folder chooser, FolderChooser.h): initialFolder is the one to
    // start in, the answer a folder's path.
    bool folder = false;
};
// The chosen path, or nothing for Cancel.
using FileDialogAnswer = std::function<std::optional<std::u16string>(const FileDialogRequest&)>;
void answerFileDialogsBy(FileDialogAnswer callback);
std::optional<std::u16string> askFileDialog(const FileDialogRequest& request);

// Drive C: of the emulated machine is its root. The machine path of a drive path ("C:\Temp\a.log",
// "C:", "c:\"): nullopt for another drive, a path without a drive, or a "." or ".." component.
std::optional<std::string> machinePathOfDrive(std::u16string_view drivePath);
// The drive path of a path at or below the machine root (the root itself "C:\"); nullopt outside
// it, for a relative path, or for a name holding a backslash.
std::optional<std::u16string> drivePathOfMachine(std::string_view path);

// Called on the dialog's thread when a modal dialog (or property sheet) has been initialised and
// shown, before its loop runs: a test drives the dialog here, a presentation may show it. Ending the
// dialog inside the call ends the loop at once. Null by default.
using ModalHandler = std::function<void(HWND dialog)>;
void setModalHandler(ModalHandler handler);
void runModalHandler(HWND dialog);

}   // namespace plat::ui
