// The application object: start-up, the message loop, the main window, the document templates.
#pragma once

#include "platform/ui/Wnd.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FileNothing = -1 } m_nShellCommand = FileNew;
    CString m_strFileName;
    virtual void ParseParam(LPCWSTR param, BOOL isFlag, BOOL isLast);
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    CString m_pszAppName;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    CString m_lpCmdLine;   // the arguments after the program name, separated by blanks
    std::vector<CString> m_args;
    int m_nCmdShow = SW_SHOWNORMAL;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_exitCode; }
    // The message loop until WM_QUIT; then ExitInstance.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnIdle(LONG) { return FALSE; }

    void AddDocTemplate(CDocTemplate* tmpl);
    virtual void OnFileNew();
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void ParseCommandLine(CCommandLineInfo& info);
    CDocTemplate* firstTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }

protected:
    int m_exitCode = 0;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

namespace plat::ui {

// The program's start: the arguments into the application object, then InitInstance, and Run when
// it succeeded (ExitInstance otherwise). Returns the exit code.
int runApplication(int argc, char** argv);
// The library's PreTranslateMessage walk, installed as the window layer's message filter.
void installMessageFilter();
bool preTranslate(MSG* msg);

}   // namespace plat::ui
