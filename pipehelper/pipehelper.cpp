// pipehelper: runs a child program on behalf of a host whose standard handles are pipes that the
// child cannot use. Every standard handle that is a pipe is replaced by an inheritable temporary
// file (standard input is spooled into its file first), the child runs with those files, and its
// output is copied back into the pipes once it has ended. The exit code is the child's, or 1 when
// the child could not be run. Nothing of its own is printed.
//
// Command line: the helper's path, one space, the child's command line. The path ends at the
// first space; a path in double quotes ends at its closing quote, so it may contain spaces.
//
// The program uses kernel32 only and no C runtime: its entry point is GvPipeHelperEntry.
#include <windows.h>

// Size of the copy buffer used for every copy in both directions.
#define GV_COPY_BUFFER_SIZE 8192

// The one copy buffer (static: it is larger than a page and must not need stack probing).
static char gvCopyBuffer[GV_COPY_BUFFER_SIZE];

// The standard handles: the one received, and the temporary file replacing it (or
// INVALID_HANDLE_VALUE when it was not a pipe or no file could be made).
typedef struct GvStdSlot {
    DWORD which;      // STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE
    HANDLE inherited; // as received from the host
    HANDLE tempFile;  // the replacement, closed (and so deleted) at the end
} GvStdSlot;

// Fills SIZE bytes at START with zeros (there is no C runtime to do it).
static void GvZero(void *start, DWORD size)
{
    volatile char *p = static_cast<volatile char *>(start);
    while (size-- > 0) {
        *p++ = 0;
    }
}

// Returns the child's command line: the text after the first space that follows the helper's
// own path, or NULL when there is none.
static char *GvChildCommandLine(char *commandLine)
{
    char *p = commandLine;
    if (*p == '"') {
        // A quoted path may hold spaces: its end is the closing quote.
        p++;
        while (*p != '\0' && *p != '"') {
            p++;
        }
        if (*p == '"') {
            p++;
        }
    }
    while (*p != '\0' && *p != ' ') {
        p++;
    }
    return *p == ' ' ? p + 1 : NULL;
}

// Creates an inheritable temporary file that the system deletes when its last handle closes.
// Returns its handle, or INVALID_HANDLE_VALUE on failure.
static HANDLE GvCreateTempFile(void)
{
    char directory[MAX_PATH];
    char name[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, directory);
    if (length == 0 || length >= MAX_PATH) {
        return INVALID_HANDLE_VALUE;
    }
    if (GetTempFileNameA(directory, "tcl", 0, name) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    SECURITY_ATTRIBUTES security;
    security.nLength = sizeof(security);
    security.lpSecurityDescriptor = NULL;
    security.bInheritHandle = TRUE;
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, &security, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        // GetTempFileNameA made the file: do not leave it behind.
        DeleteFileA(name);
    }
    return file;
}

// Writes all SIZE bytes of DATA to TARGET. Returns FALSE when a write fails.
static BOOL GvWriteAll(HANDLE target, const char *data, DWORD size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(target, data, size, &written, NULL) || written == 0) {
            return FALSE;
        }
        data += written;
        size -= written;
    }
    return TRUE;
}

// Copies SOURCE to TARGET through the copy buffer until a read fails or finds the end.
// Returns FALSE when a write fails.
static BOOL GvCopy(HANDLE source, HANDLE target)
{
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(source, gvCopyBuffer, GV_COPY_BUFFER_SIZE, &count, NULL) || count == 0) {
            return TRUE;
        }
        if (!GvWriteAll(target, gvCopyBuffer, count)) {
            return FALSE;
        }
    }
}

// Standard input: when it is a pipe, spools it into a temporary file, rewinds the file and makes
// it the standard input. Returns FALSE when the file cannot be made or written.
static BOOL GvSpoolInput(GvStdSlot *slot)
{
    if (GetFileType(slot->inherited) != FILE_TYPE_PIPE) {
        return TRUE;
    }
    slot->tempFile = GvCreateTempFile();
    if (slot->tempFile == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    if (!GvCopy(slot->inherited, slot->tempFile)) {
        return FALSE;
    }
    SetFilePointer(slot->tempFile, 0, NULL, FILE_BEGIN);
    SetStdHandle(slot->which, slot->tempFile);
    return TRUE;
}

// Standard output or error: when it is a pipe, makes a temporary file the standard handle.
// Returns FALSE when the file cannot be made.
static BOOL GvRedirectOutput(GvStdSlot *slot)
{
    if (GetFileType(slot->inherited) != FILE_TYPE_PIPE) {
        return TRUE;
    }
    slot->tempFile = GvCreateTempFile();
    if (slot->tempFile == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    SetStdHandle(slot->which, slot->tempFile);
    return TRUE;
}

// Returns TRUE when the program has a console (its console output can be opened).
static BOOL GvHasConsole(void)
{
    HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (console == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    CloseHandle(console);
    return TRUE;
}

// Runs the child command line COMMANDLINE with the current standard handles, waits for it to end
// and stores its exit code in *exitCodePtr. Returns FALSE when it cannot be started.
static BOOL GvRunChild(char *commandLine, const GvStdSlot slots[3], DWORD *exitCodePtr)
{
    STARTUPINFOA startup;
    GvZero(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    // Hand the standard handles over explicitly: a console child of a process without a console
    // would otherwise get a console of its own instead of them.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(slots[0].which);
    startup.hStdOutput = GetStdHandle(slots[1].which);
    startup.hStdError = GetStdHandle(slots[2].which);

    // With a console the child shares it. Without one (a host without a console starts the helper
    // detached) the child is started the same way rather than with a new console of its own.
    DWORD flags = GvHasConsole() ? 0 : DETACHED_PROCESS;

    PROCESS_INFORMATION process;
    GvZero(&process, sizeof(process));
    if (!CreateProcessA(NULL, commandLine, NULL, NULL, TRUE, flags, NULL, NULL, &startup,
                        &process)) {
        return FALSE;
    }
    // No wait for the child's first input idle: that needs user32, and waiting for its end
    // without a time limit makes it moot.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    if (GetExitCodeProcess(process.hProcess, &exitCode)) {
        *exitCodePtr = exitCode;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return TRUE;
}

// Copies the child's output from the temporary file of SLOT (if any) into the inherited handle.
// A failing read or write ends the copy silently.
static void GvCopyBack(GvStdSlot *slot)
{
    if (slot->tempFile == INVALID_HANDLE_VALUE) {
        return;
    }
    SetFilePointer(slot->tempFile, 0, NULL, FILE_BEGIN);
    GvCopy(slot->tempFile, slot->inherited);
}

// Spools, runs and copies back; returns the exit code (1 when the child was not run).
static DWORD GvPipeHelperRun(char *childCommandLine, GvStdSlot slots[3])
{
    DWORD exitCode = 1;
    if (!GvSpoolInput(&slots[0])) {
        return exitCode;
    }
    if (!GvRedirectOutput(&slots[1]) || !GvRedirectOutput(&slots[2])) {
        return exitCode;
    }
    if (!GvRunChild(childCommandLine, slots, &exitCode)) {
        return exitCode;
    }
    GvCopyBack(&slots[1]);
    GvCopyBack(&slots[2]);
    return exitCode;
}

// The program's entry point (there is no C runtime): never returns.
extern "C" void GvPipeHelperEntry(void)
{
    char *childCommandLine = GvChildCommandLine(GetCommandLineA());
    if (childCommandLine == NULL) {
        ExitProcess(1);
    }

    GvStdSlot slots[3] = {
        {STD_INPUT_HANDLE, GetStdHandle(STD_INPUT_HANDLE), INVALID_HANDLE_VALUE},
        {STD_OUTPUT_HANDLE, GetStdHandle(STD_OUTPUT_HANDLE), INVALID_HANDLE_VALUE},
        {STD_ERROR_HANDLE, GetStdHandle(STD_ERROR_HANDLE), INVALID_HANDLE_VALUE},
    };
    DWORD exitCode = GvPipeHelperRun(childCommandLine, slots);

    // Closing the temporary files deletes them.
    for (int i = 0; i < 3; i++) {
        if (slots[i].tempFile != INVALID_HANDLE_VALUE) {
            CloseHandle(slots[i].tempFile);
        }
    }
    for (int i = 0; i < 3; i++) {
        if (slots[i].inherited != NULL && slots[i].inherited != INVALID_HANDLE_VALUE) {
            CloseHandle(slots[i].inherited);
        }
    }
    ExitProcess(exitCode);
}
