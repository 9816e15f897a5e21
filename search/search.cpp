// search.cpp - the chunked forward search.
#include "search/search.h"

#include "document/document.h"
#include "dump/render.h"
#include "resources/instance.h"
#include "resources/resource.h"
#include "search/chunk_walk.h"
#include "search/compare.h"
#include "search/screen_pace.h"

#include <atomic>
#include <cwchar>

SearchPatternRecord SearchPattern;
std::atomic<bool> searchActive;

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
// command handled in the outer one's pump) runs to its end while the outer
// one's scan stands held between two blocks, and the outer one reads its
// next block afresh, so they never need the bytes at the same time; and a
// nesting costs no block-sized room on the stack.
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
    const bool settled = !Modified() || MayMoveOn(PromptSave(mainWindow));
    searchActive = false;
    if (!IsWindow(mainWindow))
        return;
    if (settled && StillCurrent(stamp))
        MoveTopLine(mainWindow, line);
    else
        RenderView(mainWindow);
}

// How a scan of the file ended.
enum class ScanEnd {
    Unmatched, // the end of the file, a stop request, or the file closed
    Matched,   // line is the match's line
    Quit,      // a quit message came while messages were handled
};

// What a scan of the file came to.
struct ScanOutcome {
    ScanEnd end;
    uint32_t line;
    uint32_t lastChunk; // position of the last chunk searched
    bool lastShown;     // the view shows lastChunk's position, or nothing was searched
    bool unread;        // a read failed: bytes of the file were not searched
};

// A scan: where it stands, its pacing and what it came to. The scan thread
// owns it; the window's thread touches it only while that thread waits for
// the screen work.
struct Scan {
    HWND mainWindow;
    const wchar_t* caption;
    ChunkWalk walk;
    ScreenPace pace;
    uint64_t since; // clock reading when the block being read began
    bool searched;  // a chunk has been compared
    ScanOutcome outcome;
};

// What the scan thread does, as the window's thread sees it.
enum class ScanStep {
    Running, // reading or comparing
    Due,     // between two blocks, waiting for the window's thread to do the screen work
    Held,    // between two blocks, held there (HoldScan) until the window's thread lets it go on
    Ended,   // done; outcome is final
};

// What the two threads share, under the lock. The scan thread waits on
// changed while it is Due or Held; the window's thread waits on it while
// the scan runs, in steps of SCREEN_INTERVAL_MS, so that it takes its
// messages while a read is slow. A lock and a condition variable cost no
// trip to the Wine server, as an event would at every wake.
struct ScanShare {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    bool threadStarted; // the scan thread runs (it lives as long as the process)
    DWORD threadId;
    bool startAsked; // a scan waits for the thread to take it up
    bool scanning;   // the thread has a scan that has not ended
    ScanStep step;
    bool holdAsked;        // the window's thread waits for a Held step
    bool pumped;           // messages were handled while the thread stood still
    bool abandoned;        // the search ended without the thread: it ends at its next stop
    ScanOutcome published; // the thread's outcome, as of its last stop between blocks
};

ScanShare share;

// HoldFileReader's routine while a scan thread runs: returns once the scan
// thread stands still between two blocks (Due or Held) or has ended, or at
// once on that thread itself.
void HoldScan()
{
    AcquireSRWLockExclusive(&share.lock);
    if (share.scanning && GetCurrentThreadId() != share.threadId) {
        while (share.scanning && share.step == ScanStep::Running) {
            share.holdAsked = true;
            SleepConditionVariableSRW(&share.changed, &share.lock, INFINITE, 0);
        }
    }
    ReleaseSRWLockExclusive(&share.lock);
}

// The screen work: the progress text (once a chunk has been compared) and
// the message pump. Time spent in it is not the block's. Returns false when
// a quit message came. On the window's thread.
bool DoScreenWork(Scan& scan)
{
    if (scan.searched) {
        ShowProgress(scan.mainWindow, scan.caption, scan.outcome.lastChunk);
        scan.outcome.lastShown = true;
    }
    if (!PumpMessages()) {
        scan.outcome.end = ScanEnd::Quit;
        return false;
    }
    scan.pace = {searchClock(), true};
    scan.since = scan.pace.lastWork;
    return true;
}

// At a stop between two blocks, with the screen work due or not. threaded:
// the scan runs on its own thread, which then publishes its outcome and, when
// the work is due or the window's thread asked to hold it, waits until the
// window's thread has done the work or lets it go on; otherwise the work is
// done here. Returns whether messages were handled; *go: whether the scan
// goes on.
bool StopBetweenBlocks(Scan& scan, bool due, bool threaded, bool* go)
{
    *go = true;
    if (!threaded) {
        if (!due)
            return false;
        *go = DoScreenWork(scan);
        return true;
    }
    AcquireSRWLockExclusive(&share.lock);
    if (!share.abandoned)
        share.published = scan.outcome;
    if (!share.abandoned && (due || share.holdAsked)) {
        share.step = due ? ScanStep::Due : ScanStep::Held;
        WakeAllConditionVariable(&share.changed);
        while (share.step != ScanStep::Running)
            SleepConditionVariableSRW(&share.changed, &share.lock, INFINITE, 0);
    }
    const bool pumped = share.pumped;
    share.pumped = false;
    *go = !share.abandoned;
    ReleaseSRWLockExclusive(&share.lock);
    return pumped;
}

// Fills searchBlock for a block of chunks chunks at position: the whole
// block read at its position, or the overlap carried to the front and the
// rest read on. Returns the count of the file's bytes that the buffer holds
// from position on; whole: the read got all it asked for; failed: the read
// failed, so that bytes the file holds were not searched.
// carriedFrom, when not 0: the block just searched had that many chunks and
// ended with a whole one, and no message has been handled since, so that
// its buffer ends with this block's first bytes and the file position
// stands right after them. A command handled in the pump may have read the
// file elsewhere (a scroll), searched in this same buffer (a nested
// find-next) or opened another file.
uint32_t ReadBlock(uint32_t position, uint32_t carriedFrom, uint32_t chunks, bool* whole,
                   bool* failed)
{
    const ChunkRead read = PlanBlockRead(position, document.fileSize, carriedFrom != 0, chunks);
    if (read.kept != 0)
        CarryOverlap(searchBlock, carriedFrom);
    uint32_t got = 0;
    bool succeeded = true;
    if (read.count != 0) {
        succeeded = (read.kept != 0 ? FileReadNext : FileReadAt)(
            document.fileHandle, document.fileSize, read.offset, searchBlock + read.kept,
            read.count, &got);
    }
    *whole = succeeded && got == read.count;
    *failed = !succeeded;
    return ChunkCount(read, succeeded, got);
}

// Compares the chunks that the block at scan.walk holds (held bytes, chunks
// chunks at most) with the pattern, and moves scan.walk to the last one
// compared. Returns whether one matched, its line then in scan.outcome;
// *count: the bytes that the last chunk compared held.
bool CompareBlock(Scan& scan, uint32_t held, uint32_t chunks, uint32_t* count)
{
    for (uint32_t index = 0;; ++index) {
        *count = ChunkInBlock(held, index);
        const uint32_t found = FindPattern(searchBlock + index * SEARCH_STEP, *count, SEARCH_STEP,
                                           SearchPattern.patternBytes, SearchPattern.patternLength);
        if (found != NO_MATCH) {
            scan.outcome.end = ScanEnd::Matched;
            scan.outcome.line = MatchLine(scan.walk.position, found);
            return true;
        }
        scan.outcome.lastChunk = scan.walk.position;
        scan.outcome.lastShown = false;
        scan.searched = true;
        if (*count < SEARCH_CHUNK || index + 1 == chunks)
            return false; // the next chunk is not in the buffer, or not wholly
        scan.walk = NextChunk(scan.walk);
    }
}

// Searches the file chunk by chunk from scan.walk until a match, the end of
// the file, a stop request or a quit message. Each read fills a block of
// chunks, and after each block the screen work (progress text and message
// pump) is done when it is due. The clock is read once a block: blocks grow
// while they read fast, so that it is read seldom where chunks are fast and
// after every chunk where they are slow.
void ScanBlocks(Scan& scan, bool threaded)
{
    uint32_t chunks = 1;      // in the next block
    uint32_t carriedFrom = 0; // what the next block may carry (ReadBlock)
    // Handle, size and pattern are taken afresh for every block: a command
    // handled in the pump may have changed them, or closed the file.
    while (document.fileHandle != nullptr && ChunkInFile(scan.walk, document.fileSize) &&
           searchActive) {
        bool whole = false;
        bool failed = false;
        const uint32_t held = ReadBlock(scan.walk.position, carriedFrom, chunks, &whole, &failed);
        scan.outcome.unread = scan.outcome.unread || failed;
        uint32_t count = 0;
        if (CompareBlock(scan, held, chunks, &count))
            return;
        carriedFrom = count == SEARCH_CHUNK ? chunks : 0;
        const uint64_t now = searchClock();
        chunks =
            NextBlockChunks(chunks, whole, now >= scan.since ? now - scan.since : SLOW_BLOCK_MS);
        scan.since = now;
        bool go = true;
        if (StopBetweenBlocks(scan, ScreenWorkDue(scan.pace, now), threaded, &go))
            carriedFrom = 0;
        if (!go)
            return;
        scan.walk = NextChunk(scan.walk);
    }
}

// The scan of the scan thread, and the one a search has asked for
// (startAsked), which the thread takes up when it is free. A scan outlives
// the search that started it: a search that ends without its thread
// (AbandonScan) leaves the thread running into it until its next stop.
Scan threadScan;
Scan askedScan;

// Takes up one scan after another, each when a search asks for it. A scan
// that its search abandoned ends without a word; one asked for meanwhile
// follows at once.
DWORD WINAPI ScanThread(void*)
{
    AcquireSRWLockExclusive(&share.lock);
    for (;;) {
        while (!share.startAsked)
            SleepConditionVariableSRW(&share.changed, &share.lock, INFINITE, 0);
        threadScan = askedScan;
        share.startAsked = false;
        share.abandoned = false;
        ReleaseSRWLockExclusive(&share.lock);
        ScanBlocks(threadScan, true);
        AcquireSRWLockExclusive(&share.lock);
        if (!share.abandoned) {
            share.published = threadScan.outcome;
            share.step = ScanStep::Ended;
        }
        share.scanning = share.startAsked;
        WakeAllConditionVariable(&share.changed);
    }
}

// Ends the search without its thread, which may be in a slow read: it ends
// at its next stop, touching nothing the window's thread uses. Returns the
// outcome as of its last stop. With the lock held.
ScanOutcome AbandonScan(bool quit)
{
    if (share.startAsked)
        share.startAsked = false; // not taken up yet: it never will be
    else
        share.abandoned = true;
    share.step = share.step == ScanStep::Ended ? ScanStep::Ended : ScanStep::Running;
    WakeAllConditionVariable(&share.changed);
    ScanOutcome outcome = share.published;
    outcome.end = quit ? ScanEnd::Quit : ScanEnd::Unmatched;
    return outcome;
}

// The window's thread at a stop of the scan: the screen work when it is Due;
// a Held scan has only waited for the command that held it. Then the scan
// goes on. Returns false when a quit message came. With the lock held on
// entry and on return.
bool ServeStop(uint64_t* lastWork)
{
    const bool due = share.step == ScanStep::Due;
    ReleaseSRWLockExclusive(&share.lock);
    const bool alive = !due || DoScreenWork(threadScan); // the scan waits meanwhile
    *lastWork = threadScan.pace.lastWork;
    AcquireSRWLockExclusive(&share.lock);
    if (alive) {
        share.pumped = true; // the pump, or a hold's command, may have used the file
        share.holdAsked = false;
        share.step = ScanStep::Running;
        WakeAllConditionVariable(&share.changed);
    }
    return alive;
}

// The window's thread while a read of the scan takes long: its messages when
// the screen work is due by the search's clock (lastWork: when they were last
// taken), and at every wake those that other threads send. Returns false
// when a quit message came. With the lock held on entry and on return.
bool TakeMessagesDuringRead(uint64_t* lastWork)
{
    ReleaseSRWLockExclusive(&share.lock);
    bool alive = true;
    const bool pump = ScreenWorkDue({*lastWork, true}, searchClock());
    if (pump) {
        alive = PumpMessages();
        *lastWork = searchClock();
    }
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    AcquireSRWLockExclusive(&share.lock);
    share.pumped = share.pumped || pump; // the file position may have moved
    return alive;
}

// Serves the scan on the scan thread from the window's thread until it ends:
// its stops (ServeStop), and the window's messages while a read takes long
// (TakeMessagesDuringRead). A stop request or a quit message handled there
// ends the search at once, without waiting for the read.
ScanOutcome ServeScanThread(uint64_t startedAt)
{
    uint64_t lastWork = startedAt;
    ScanOutcome outcome;
    AcquireSRWLockExclusive(&share.lock);
    for (;;) {
        if (share.step == ScanStep::Ended) {
            outcome = share.published;
            break;
        }
        bool alive = true;
        if (share.step != ScanStep::Running) {
            alive = ServeStop(&lastWork);
        } else if (!SleepConditionVariableSRW(&share.changed, &share.lock, SCREEN_INTERVAL_MS, 0) &&
                   share.step == ScanStep::Running) {
            alive = TakeMessagesDuringRead(&lastWork);
            if (alive && !searchActive) {
                outcome = AbandonScan(false);
                break;
            }
        }
        if (!alive) {
            outcome = AbandonScan(true);
            break;
        }
    }
    ReleaseSRWLockExclusive(&share.lock);
    return outcome;
}

// Searches the file from the line after the top line (ScanBlocks): on the
// scan thread, so that a slow read never keeps the window from its
// messages; on this thread when another search's scan stands held there
// (this search was started from its pump) or no thread can be had.
ScanOutcome ScanFile(HWND mainWindow, const wchar_t* caption)
{
    Scan scan = {
        mainWindow, caption, FirstChunk(document.topOffset),         {searchClock(), false},
        0,          false,   {ScanEnd::Unmatched, 0, 0, true, false}};
    scan.since = scan.pace.lastWork;
    holdFileReader = HoldScan;
    AcquireSRWLockExclusive(&share.lock);
    // A scan thread that has a scan of a search still going stands held
    // between two blocks, this search started from its pump. One that is
    // still in the last read of an abandoned scan takes this one up after
    // it, while this search serves it already.
    const bool nested = share.scanning && (!share.abandoned || share.startAsked);
    if (!nested && !share.threadStarted) {
        HANDLE thread = CreateThread(nullptr, 0, ScanThread, nullptr, 0, &share.threadId);
        share.threadStarted = thread != nullptr;
        if (thread != nullptr)
            CloseHandle(thread);
    }
    const bool threaded = !nested && share.threadStarted;
    if (threaded) {
        askedScan = scan;
        share.step = ScanStep::Running;
        share.pumped = false;
        share.published = scan.outcome;
        share.scanning = true;
        share.startAsked = true;
        WakeAllConditionVariable(&share.changed);
    }
    ReleaseSRWLockExclusive(&share.lock);
    if (!threaded) {
        ScanBlocks(scan, false);
        return scan.outcome;
    }
    return ServeScanThread(scan.pace.lastWork);
}

// Ends a search that found nothing: the last chunk's position and a box
// (none after a quit message): aborted; not found; or, when a read failed,
// that part of the file could not be read and the pattern may lie there.
// Then the dump.
void EndWithoutMatch(HWND mainWindow, const wchar_t* caption, const ScanOutcome& outcome)
{
    if (outcome.end != ScanEnd::Quit && IsWindow(mainWindow)) {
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
    if (Modified() && !MayMoveOn(PromptSave(mainWindow)))
        return; // the save failed: the edits stay on screen

    wchar_t caption[TEXT_BUFFER_SIZE];
    LoadText(STR_SEARCH, caption, TEXT_BUFFER_SIZE);
    searchActive = true;
    const ScanOutcome outcome = ScanFile(mainWindow, caption);
    if (outcome.end == ScanEnd::Matched)
        ShowMatch(mainWindow, outcome.line);
    else
        EndWithoutMatch(mainWindow, caption, outcome);
}
