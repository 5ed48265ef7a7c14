// gvtestchild: a console program for the tests of pipehelper. It works through its arguments
// in order:
//   copy       copy standard input to standard output, byte for byte
//   out TEXT   write TEXT to standard output
//   err TEXT   write TEXT to standard error
//   info       for each standard handle, write a line "NAME TYPE POSITION PATH" to standard
//              output (TYPE: disk, pipe, char, unknown or none; POSITION and PATH are "-" for
//              anything but a disk file)
//   args       write each argument after "args" on a line of its own, and stop
//   exit N     end at once with exit code N (decimal, up to 32 bits)
// With no "exit" it ends with code 0. Standard handles are used directly, in binary.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Writes SIZE bytes to the standard handle WHICH; returns FALSE on failure.
static BOOL GvChildWrite(DWORD which, const char *data, DWORD size)
{
    HANDLE handle = GetStdHandle(which);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, size, &written, NULL) || written == 0) {
            return FALSE;
        }
        data += written;
        size -= written;
    }
    return TRUE;
}

// Copies standard input to standard output until the input ends.
static void GvChildCopy(void)
{
    static char buffer[65536];
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(input, buffer, sizeof(buffer), &count, NULL) || count == 0) {
            return;
        }
        if (!GvChildWrite(STD_OUTPUT_HANDLE, buffer, count)) {
            return;
        }
    }
}

typedef DWORD(WINAPI *GvFinalPathProc)(HANDLE, LPSTR, DWORD, DWORD);

// Writes one line describing the standard handle WHICH, called NAME.
static void GvChildInfo(const char *name, DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    const char *type = "none";
    char position[32] = "-";
    char path[MAX_PATH * 2] = "-";
    if (handle != NULL && handle != INVALID_HANDLE_VALUE) {
        switch (GetFileType(handle)) {
        case FILE_TYPE_DISK: {
            type = "disk";
            DWORD at = SetFilePointer(handle, 0, NULL, FILE_CURRENT);
            snprintf(position, sizeof(position), "%lu", (unsigned long)at);
            GvFinalPathProc finalPath =
                reinterpret_cast<GvFinalPathProc>(reinterpret_cast<void (*)(void)>(
                    GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
            if (finalPath != NULL) {
                DWORD length = finalPath(handle, path, sizeof(path), 0);
                if (length == 0 || length >= sizeof(path)) {
                    strcpy(path, "-");
                } else if (strncmp(path, "\\\\?\\", 4) == 0) {
                    memmove(path, path + 4, strlen(path + 4) + 1);
                }
            }
            break;
        }
        case FILE_TYPE_PIPE:
            type = "pipe";
            break;
        case FILE_TYPE_CHAR:
            type = "char";
            break;
        default:
            type = "unknown";
            break;
        }
    }
    char line[MAX_PATH * 2 + 80];
    int length = snprintf(line, sizeof(line), "%s %s %s %s\n", name, type, position, path);
    GvChildWrite(STD_OUTPUT_HANDLE, line, (DWORD)length);
}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        const char *word = argv[i];
        if (strcmp(word, "copy") == 0) {
            GvChildCopy();
        } else if (strcmp(word, "out") == 0 && i + 1 < argc) {
            i++;
            GvChildWrite(STD_OUTPUT_HANDLE, argv[i], (DWORD)strlen(argv[i]));
        } else if (strcmp(word, "err") == 0 && i + 1 < argc) {
            i++;
            GvChildWrite(STD_ERROR_HANDLE, argv[i], (DWORD)strlen(argv[i]));
        } else if (strcmp(word, "info") == 0) {
            GvChildInfo("stdin", STD_INPUT_HANDLE);
            GvChildInfo("stdout", STD_OUTPUT_HANDLE);
            GvChildInfo("stderr", STD_ERROR_HANDLE);
        } else if (strcmp(word, "args") == 0) {
            for (i++; i < argc; i++) {
                GvChildWrite(STD_OUTPUT_HANDLE, argv[i], (DWORD)strlen(argv[i]));
                GvChildWrite(STD_OUTPUT_HANDLE, "\n", 1);
            }
        } else if (strcmp(word, "exit") == 0 && i + 1 < argc) {
            ExitProcess((UINT)strtoul(argv[i + 1], NULL, 10));
        } else {
            GvChildWrite(STD_ERROR_HANDLE, "gvtestchild: bad arguments\n", 27);
            return 2;
        }
    }
    return 0;
}
