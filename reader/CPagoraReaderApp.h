// The reader's application object: the one book, the program and temporary folders, the screen
// scale with the page size and line pitch derived from it, the working-copy counters and the four
// settings. It is also the book model's host in the reader.
#pragma once
#include "platform/framework/FrameworkWindows.h"
#include "book/BookHost.h"
#include "book/ReaderBook.h"

#include <atomic>

class CPagoraReaderDlg;

class CPagoraReaderApp : public CWinApp, public BookHost
{
public:
    CPagoraReaderApp();
    ~CPagoraReaderApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The folders of InitInstance's steps: the program's folder and "\Pagora\Temp<n>\" in the
    // common application data folder, created.
    void SetUpFolders(int nInstance);

    // BookHost
    float GetScale() const override { return fScale; }
    int GetCanvasWidth() const override { return nCanvasWidth; }
    int GetCanvasHeight() const override { return nCanvasHeight; }
    CString GetExeDir() const override { return strExeDir; }
    CString GetTempDir() const override { return strTempDir; }
    // The loader thread and the background-music dialog both take numbers: atomically.
    int TakeAudioTempNo() override { return nAudioTempNo++; }
    int TakeFlashTempNo() override { return nFlashTempNo++; }
    // The reader's loader reports through its main window, not through the book model.
    void SetStatusText(const CString&) override {}
    void RefreshViews() override {}
    void BookJobEnded() override {}  // the reader neither saves nor publishes
    // What the shared windows refuse (a song the background music or the music box cannot take
    // in) is told over the window the reader is in, owned by it. The loader never tells through
    // here: what it found is told by the main window once the book is handed over.
    void ShowMessage(const CString& strText) override;
    // Line ends keep the width the font gives them.
    void BuildCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                        const CString& strText, int nSize, int bCentered, int nWeight) override;

    CString strExeDir;
    CString strTempDir;
    float fScale;
    int nCanvasWidth;
    int nCanvasHeight;
    int nLinePitch;
    std::atomic<int> nFlashTempNo{0};
    std::atomic<int> nAudioTempNo{0};
    ReaderBookDocument doc;
    CPagoraReaderDlg* pMainDlg = nullptr;  // while InitInstance runs the main window
    int iAutoFlip = 0;
    int iAutoFlipTime = 0;
    int iShowLine = 0;
    int iShowLineWordNum = 0;

protected:
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    ULONG_PTR m_gdiplusToken = 0;
};

// The program's one application object.
CPagoraReaderApp& GetReaderApp();
