// The book model's host for console tests: plain values for the scale, canvas, folders and
// counters, a record of status texts and view refreshes, and character boxes of a fixed size
// (every character 10 wide and as high as its font size) so layouts can be checked exactly.
// Installs itself for the book model while it exists.
#pragma once
#include "book/BookDocument.h"
#include "book/BookHost.h"
#include <vector>

class TestBookHost : public BookHost
{
public:
    static constexpr int kCharWidth = 10;

    explicit TestBookHost(float fScale = 1.0f)
        : fScale(fScale),
          nCanvasWidth(static_cast<int>(960 * fScale)),
          nCanvasHeight(static_cast<int>(640 * fScale))
    {
        SetBookHost(this);
    }
    ~TestBookHost() override { SetBookHost(nullptr); }
    TestBookHost(const TestBookHost&) = delete;
    TestBookHost& operator=(const TestBookHost&) = delete;

    float GetScale() const override { return fScale; }
    int GetCanvasWidth() const override { return nCanvasWidth; }
    int GetCanvasHeight() const override { return nCanvasHeight; }
    CString GetExeDir() const override { return strExeDir; }
    CString GetTempDir() const override { return strTempDir; }
    int TakeAudioTempNo() override { return nAudioTempNo++; }
    int TakeFlashTempNo() override { return nFlashTempNo++; }
    void SetStatusText(const CString& strText) override { arrStatus.push_back(strText); }
    void RefreshViews() override { ++nRefreshCount; }
    // Console tests wait for the workers themselves.
    void BookJobEnded() override {}
    void ShowMessage(const CString& strText) override { arrMessages.push_back(strText); }
    DWORD GetTempBookFileWait() const override { return dwTempBookFileWait; }

    void BuildCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                        const CString& strText, int nSize, int bCentered, int nWeight) override
    {
        const int nFont = FindOrAddSizedFont(arrFonts, nSize, nWeight);
        for (int i = 0; i < strText.GetLength(); ++i)
        {
            CharItem item;
            item.ch = strText[i];
            item.nFont = nFont;
            item.bCentered = bCentered;
            item.rcBox = RECT{0, 0, kCharWidth, nSize};
            items.push_back(item);
        }
    }

    float fScale;
    int nCanvasWidth;
    int nCanvasHeight;
    CString strExeDir = L"C:\\Pagora\\";
    CString strTempDir = L"C:\\Pagora\\Temp0\\";
    int nAudioTempNo = 0;
    int nFlashTempNo = 0;
    std::vector<CString> arrStatus;
    int nRefreshCount = 0;
    std::vector<CString> arrMessages;
    DWORD dwTempBookFileWait = 60 * 1000;
};
