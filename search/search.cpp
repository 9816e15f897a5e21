// search.cpp - the chunked forward search.
#include "search/search.h"

#include "document/document.h"
#include "dump/render.h"
#include "resources/instance.h"
#include "resources/resource.h"
#include "search/chunk_walk.h"
#include "search/compare.h"
#include "search/screen_pace.h"

#include <cwchar>

SearchPatternRecord SearchPattern;
bool searchActive;

namespace {

uint64_t SteadyMilliseconds()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const uint64_t ticks = static_cast<uint64_t>(count.QuadPart);
    const uint64_t perSecond = static_cast<uint64_t>(frequency.QuadPart);
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

// The one block buffer of every search. A search nested in another one (a
// command handled in the outer one's pump) runs to its end before the outer
// one reads again, and the outer one has compared its whole block before it
// pumps, so they never need the bytes at the same time; and a nesting
// costs no block-sized room on the stack.
uint8_t searchBlock[SEARCH_BLOCK];

// Handles every waiting message, as the main loop would, so that the window
// stays alive and a stop request can arrive. A quit message is put back for
// the main loop; returns false when one came.
bool PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void ShowProgress(HWND mainWindow, const wchar_t* caption, uint32_t position)
{
    wchar_t progress[TEXT_BUFFER_SIZE];
    std::swprintf(progress, TEXT_BUFFER_SIZE, L"%ls(%08X)", caption,
                  static_cast<unsigned>(position));
    SetDlgItemTextW(mainWindow, IDC_VIEW, progress);
}

// Ends a search on its match: makes line, the match's line, the top line.
// An edit made while the search ran (in its pump) is asked about first, as
// before every move; when its save fails, the view stays with the edits.
void ShowMatch(HWND mainWindow, uint32_t line)
{
    const DocumentStamp stamp = TakeStamp();
    const bool settled = !document.modified || MayMoveOn(PromptSave(mainWindow));
    searchActive = false;
    if (!IsWindow(mainWindow))
        return;
    if (settled && StillCurrent(stamp))
        MoveTopLine(mainWindow, line);
    else
        RenderView(mainWindow);
}

// What a scan of the file came to.
struct ScanOutcome {
    bool matched; // line is the match's line
    uint32_t line;
    bool quit;          // a quit message came while messages were handled
    uint32_t lastChunk; // position of the last chunk searched
    bool lastShown;     // the view shows lastChunk's position, or nothing was searched
    bool unread;        // a read failed: bytes of the file were not searched
};

// A scan between its blocks: its window, its pacing and what it came to.
struct Scan {
    HWND mainWindow;
    const wchar_t* caption;
    ScreenPace pace;
    uint64_t since; // clock reading when the block being read began
    bool searched;  // a chunk has been compared
    ScanOutcome outcome;
};

// The screen work: the progress text (once a chunk has been compared) and
// the message pump. Time spent in it is not the block's. Returns false when
// a quit message came.
bool DoScreenWork(Scan& scan)
{
    if (scan.searched) {
        ShowProgress(scan.mainWindow, scan.caption, scan.outcome.lastChunk);
        scan.outcome.lastShown = true;
    }
    if (!PumpMessages()) {
        scan.outcome.quit = true;
        return false;
    }
    scan.pace = {searchClock(), scan.pace.worked || scan.searched};
    scan.since = scan.pace.lastWork;
    return true;
}

// How a block's read ended.
enum class BlockRead {
    Done,      // the buffer holds what ChunkCount says of the file open now
    Discarded, // a command handled meanwhile opened another file or closed
               // it: the bytes read are not that file's
    Stopped,   // a stop request or a quit message came meanwhile
};

// Waits for the read in flight on the reader thread, in steps of
// SCREEN_INTERVAL_MS. After each step that the read outlasts, the screen work
// is done when it is due by the search's clock (SCREEN_INTERVAL_MS after it
// last ran, or after the scan began), and messages that other threads send
// are answered: a slow read never keeps the window from its messages.
// pumped: set when a message was handled.
BlockRead AwaitBlock(Scan& scan, bool* succeeded, uint32_t* got, bool* pumped)
{
    const uint32_t generation = document.generation;
    while (!WaitBackgroundRead(SCREEN_INTERVAL_MS, succeeded, got)) {
        if (ScreenWorkDue({scan.pace.lastWork, true}, searchClock())) {
            *pumped = true;
            if (!DoScreenWork(scan))
                return BlockRead::Stopped;
        }
        if (!searchActive)
            return BlockRead::Stopped; // the read ends on its own; the buffer waits for it
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (!searchActive)
        return BlockRead::Stopped;
    if (document.generation != generation || document.fileHandle == nullptr)
        return BlockRead::Discarded;
    return BlockRead::Done;
}

// Fills searchBlock for a block of chunks chunks at position: the whole
// block read at its position, or the overlap carried to the front and the
// rest read on, on the reader thread (AwaitBlock). *held: the count of the
// file's bytes that the buffer holds from position on; whole: the read got
// all it asked for; failed: the read failed, so that bytes the file holds
// were not searched; pumped: messages were handled while it was in flight.
// carriedFrom, when not 0: the block just searched had that many chunks and
// ended with a whole one, and no message has been handled since, so that
// its buffer ends with this block's first bytes and the file position
// stands right after them. A command handled in the pump may have read the
// file elsewhere (a scroll), searched in this same buffer (a nested
// find-next) or opened another file.
BlockRead ReadBlock(Scan& scan, uint32_t position, uint32_t carriedFrom, uint32_t chunks,
                    uint32_t* held, bool* whole, bool* failed, bool* pumped)
{
    const ChunkRead read = PlanBlockRead(position, document.fileSize, carriedFrom != 0, chunks);
    if (read.kept != 0)
        CarryOverlap(searchBlock, carriedFrom);
    uint32_t got = 0;
    bool succeeded = true;
    if (read.count != 0) {
        StartBackgroundRead(document.fileHandle, document.fileSize, read.offset,
                            searchBlock + read.kept, read.count, read.kept == 0);
        const BlockRead ended = AwaitBlock(scan, &succeeded, &got, pumped);
        if (ended != BlockRead::Done)
            return ended;
    }
    *whole = succeeded && got == read.count;
    *failed = !succeeded;
    *held = ChunkCount(read, succeeded, got);
    return BlockRead::Done;
}

// Compares the chunks that the block at walk holds (held bytes, chunks
// chunks at most) with the pattern, and moves walk to the last one
// compared. Returns whether one matched, its line then in scan.outcome;
// *count: the bytes that the last chunk compared held.
bool CompareBlock(Scan& scan, ChunkWalk& walk, uint32_t held, uint32_t chunks, uint32_t* count)
{
    for (uint32_t index = 0;; ++index) {
        *count = ChunkInBlock(held, index);
        const uint32_t found = FindPattern(searchBlock + index * SEARCH_STEP, *count, SEARCH_STEP,
                                           SearchPattern.patternBytes, SearchPattern.patternLength);
        if (found != NO_MATCH) {
            scan.outcome.matched = true;
            scan.outcome.line = MatchLine(walk.position, found);
            return true;
        }
        scan.outcome.lastChunk = walk.position;
        scan.outcome.lastShown = false;
        scan.searched = true;
        if (*count < SEARCH_CHUNK || index + 1 == chunks)
            return false; // the next chunk is not in the buffer, or not wholly
        walk = NextChunk(walk);
    }
}

// Searches the file chunk by chunk from the line after the top line until a
// match, the end of the file, a stop request or a quit message. Each read
// fills a block of chunks on the reader thread, and the screen work
// (progress text and message pump) is done when it is due: after a block,
// and while a slow read is in flight. The clock is read once a block:
// blocks grow while they read fast, so that it is read seldom where chunks
// are fast and after every chunk where they are slow.
ScanOutcome ScanFile(HWND mainWindow, const wchar_t* caption)
{
    Scan scan = {mainWindow, caption, {searchClock(), false},
                 0,          false,   {false, 0, false, 0, true, false}};
    scan.since = scan.pace.lastWork;
    ChunkWalk walk = FirstChunk(document.topOffset);
    uint32_t chunks = 1;      // in the next block
    uint32_t carriedFrom = 0; // what the next block may carry (ReadBlock)
    // Handle, size and pattern are taken afresh for every block: a command
    // handled in the pump may have changed them, or closed the file.
    while (document.fileHandle != nullptr && ChunkInFile(walk, document.fileSize) && searchActive) {
        uint32_t held = 0;
        bool whole = false;
        bool failed = false;
        bool pumped = false;
        const BlockRead read =
            ReadBlock(scan, walk.position, carriedFrom, chunks, &held, &whole, &failed, &pumped);
        if (read == BlockRead::Stopped)
            return scan.outcome;
        if (read == BlockRead::Discarded) {
            chunks = 1; // the same chunk again, in the file open now
            carriedFrom = 0;
            continue;
        }
        scan.outcome.unread = scan.outcome.unread || failed;
        uint32_t count = 0;
        if (CompareBlock(scan, walk, held, chunks, &count))
            return scan.outcome;
        carriedFrom = count == SEARCH_CHUNK && !pumped ? chunks : 0;
        const uint64_t now = searchClock();
        chunks =
            NextBlockChunks(chunks, whole, now >= scan.since ? now - scan.since : SLOW_BLOCK_MS);
        scan.since = now;
        if (ScreenWorkDue(scan.pace, now)) {
            carriedFrom = 0;
            if (!DoScreenWork(scan))
                return scan.outcome;
        }
        walk = NextChunk(walk);
    }
    return scan.outcome;
}

// Ends a search that found nothing: the last chunk's position and a box
// (none after a quit message): aborted; not found; or, when a read failed,
// that part of the file could not be read and the pattern may lie there.
// Then the dump.
void EndWithoutMatch(HWND mainWindow, const wchar_t* caption, const ScanOutcome& outcome)
{
    if (!outcome.quit && IsWindow(mainWindow)) {
        if (!outcome.lastShown)
            ShowProgress(mainWindow, caption, outcome.lastChunk);
        UINT text = STR_NOT_FOUND;
        if (!searchActive)
            text = STR_ABORTED;
        else if (outcome.unread)
            text = STR_NOT_ALL_READ;
        ShowStringBox(mainWindow, STR_SEARCH, text, MB_OK | MB_ICONWARNING);
    }
    searchActive = false;
    if (IsWindow(mainWindow))
        RenderView(mainWindow);
}

} // namespace

uint64_t (*searchClock)() = SteadyMilliseconds;

void ResetSearchState()
{
    SearchPattern = {};
    searchActive = false;
    searchClock = SteadyMilliseconds;
}

void StopSearch()
{
    searchActive = false;
}

void RunSearch(HWND mainWindow)
{
    if (document.fileHandle == nullptr || SearchPattern.patternLength == 0 ||
        SearchPattern.patternLength > PATTERN_CAPACITY)
        return;
    if (document.modified && !MayMoveOn(PromptSave(mainWindow)))
        return; // the save failed: the edits stay on screen

    wchar_t caption[TEXT_BUFFER_SIZE];
    LoadText(STR_SEARCH, caption, TEXT_BUFFER_SIZE);
    searchActive = true;
    const ScanOutcome outcome = ScanFile(mainWindow, caption);
    if (outcome.matched)
        ShowMatch(mainWindow, outcome.line);
    else
        EndWithoutMatch(mainWindow, caption, outcome);
}
