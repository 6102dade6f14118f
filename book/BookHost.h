// What the book model needs of the program it runs in. Each program implements this interface
// over its application object and main window; console tests implement it with plain values.
// Keeping it this small is what lets the book model build and run without any window code.
#pragma once
#include "platform/framework/Framework.h"
#include "book/CharItem.h"
#include "book/FontItem.h"
#include <vector>

class BookHost
{
public:
    virtual ~BookHost() = default;

    // Screen height / 768: the factor between book-file units and canvas pixels.
    virtual float GetScale() const = 0;
    // Canvas size in pixels: 960 and 640 times the scale, truncated.
    virtual int GetCanvasWidth() const = 0;
    virtual int GetCanvasHeight() const = 0;

    // Program folder, with a trailing backslash (the reader programs to publish lie there).
    virtual CString GetExeDir() const = 0;
    // Per-instance temporary folder, with a trailing backslash (media working copies).
    virtual CString GetTempDir() const = 0;

    // Working-copy numbers: each call returns the current counter and advances it, so no two
    // working copies of a run share a name. User-interface thread only.
    virtual int TakeAudioTempNo() = 0;
    virtual int TakeFlashTempNo() = 0;

    // Status text of the navigation bar; also called from the save and publish worker threads.
    virtual void SetStatusText(const CString& strText) = 0;
    // Tells the user something went wrong that they did not see happen (a picture that could not
    // be taken in, a book that cannot be opened). User-interface thread only.
    virtual void ShowMessage(const CString& strText) = 0;
    // A save or publish worker is about to end (called on its thread): the user-interface thread
    // is to call WaitForBookJob soon, which tells the author of a failure.
    virtual void BookJobEnded() = 0;
    // How long a publish waits for another instance to finish with the temporary book file, which
    // it may hold for as long as it likes. Called on the worker thread.
    virtual DWORD GetTempBookFileWait() const { return 60 * 1000; }
    // After a book was loaded: lay out its texts, show the cover, refill the playlists, reset
    // the section tabs and page buttons.
    virtual void RefreshViews() = 0;

    // Appends one CharItem per character of the text in the font of that size and weight
    // (registered in the font table of the document being built), with measured boxes. Programs
    // measure differently (MeasureCharItems gives both programs' ways).
    virtual void BuildCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                                const CString& strText, int nSize, int bCentered,
                                int nWeight) = 0;
};

// The program installs its host once, before the first book operation; tests install theirs per
// test. Passing nullptr uninstalls.
void SetBookHost(BookHost* pHost);
// The installed host. Calling a book operation with none installed is a programming error and
// throws CInvalidArgException rather than dereferencing nothing.
BookHost& GetBookHost();

// How line ends are measured: the authoring program gives them a fixed width, the reader keeps
// what the font says.
enum class LineEndWidth { Fixed, Measured };

// BuildCharItems of both programs: registers the font in the table and measures each character
// in it on a memory DC (no window needed); with LineEndWidth::Fixed carriage return and line
// feed are 12 wide.
void MeasureCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                      const CString& strText, int nSize, int bCentered, int nWeight,
                      LineEndWidth lineEnds = LineEndWidth::Fixed);
