/*
 * gvsh.cpp --
 *
 *	gvsh.exe, the toolkit's windowing shell: a GUI program that runs the script named on its
 *	command line with argv, argc and argv0 set, or, without one, reads commands from standard
 *	input or (when it has none) opens the console window.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tcl.h>
#include <string.h>
#include "gv.h"

/*
 * AppInit --
 *	Tcl and the toolkit; the console when the shell is interactive with no standard input of
 *	its own.
 */
static int AppInit(Tcl_Interp *interp)
{
    if (Tcl_Init(interp) != TCL_OK || Gv_Init(interp) != TCL_OK) {
        return TCL_ERROR;
    }
    const char *interactive = Tcl_GetVar(interp, "tcl_interactive", TCL_GLOBAL_ONLY);
    Tcl_Channel in = Tcl_GetStdChannel(TCL_STDIN);
    int noInput = (in == NULL || strcmp(Tcl_GetChannelName(in), "console0") == 0);
    if (interactive != NULL && strcmp(interactive, "1") == 0 && noInput) {
        if (Gv_CreateConsoleWindow(interp) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    Tcl_SetVar(interp, "tcl_rcFileName", "~/gvshrc.tcl", TCL_GLOBAL_ONLY);
    return TCL_OK;
}

/*
 * SplitCommandLine --
 *	Splits a command line into arguments by the system's rules: the program name ends at
 *	its closing quote or at the first blank; in the arguments, blanks outside quotes
 *	separate, 2n backslashes before a quote give n and the quote opens or closes a quoted
 *	part, 2n+1 give n and a literal quote, other backslashes stand for themselves, and in a
 *	run of quotes every third one is literal. (The shell's own splitter follows the same
 *	rules; it is not used because loading the shell library costs every start.) Returns
 *	an array of argc wide strings and a NULL, in one LocalAlloc block the caller frees.
 */
static WCHAR **SplitCommandLine(const WCHAR *line, int *argcPtr)
{
    size_t length = wcslen(line);
    /* At most one argument per two characters and one more; the texts fit in the line. */
    size_t slots = length / 2 + 3;
    WCHAR **argv = (WCHAR **)LocalAlloc(LPTR, slots * sizeof(WCHAR *) +
                                                  (length + slots) * sizeof(WCHAR));
    if (argv == NULL) {
        *argcPtr = 0;
        return NULL;
    }
    WCHAR *d = (WCHAR *)(argv + slots);
    const WCHAR *s = line;
    int argc = 0;

    /* The program name: no escapes. */
    argv[argc++] = d;
    if (*s == L'"') {
        s++;
        while (*s != 0 && *s != L'"') {
            *d++ = *s++;
        }
        if (*s == L'"') {
            s++;
        }
    } else {
        while (*s != 0 && *s != L' ' && *s != L'\t') {
            *d++ = *s++;
        }
    }
    *d++ = 0;

    while (*s == L' ' || *s == L'\t') {
        s++;
    }
    if (*s != 0) {
        argv[argc++] = d;
    }
    int quotes = 0, backslashes = 0;
    while (*s != 0) {
        if ((*s == L' ' || *s == L'\t') && quotes == 0) {
            *d++ = 0;
            while (*s == L' ' || *s == L'\t') {
                s++;
            }
            if (*s != 0) {
                argv[argc++] = d;
            }
            backslashes = 0;
        } else if (*s == L'\\') {
            *d++ = *s++;
            backslashes++;
        } else if (*s == L'"') {
            if ((backslashes & 1) == 0) {
                d -= backslashes / 2;
                quotes++;
            } else {
                d -= backslashes / 2 + 1;
                *d++ = L'"';
            }
            s++;
            backslashes = 0;
            while (*s == L'"') {
                if (++quotes == 3) {
                    *d++ = L'"';
                    quotes = 0;
                }
                s++;
            }
            if (quotes == 2) {
                quotes = 0;
            }
        } else {
            *d++ = *s++;
            backslashes = 0;
        }
    }
    *d = 0;
    argv[argc] = NULL;
    *argcPtr = argc;
    return argv;
}

/*
 * WinMain --
 *	Splits the command line into arguments in the system encoding and hands them to the
 *	toolkit's main program, which never returns.
 */
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int argc = 0;
    WCHAR **wargv = SplitCommandLine(GetCommandLineW(), &argc);
    char **argv = (char **)LocalAlloc(LPTR, (argc + 1) * sizeof(char *));
    for (int i = 0; i < argc; i++) {
        int n = WideCharToMultiByte(CP_ACP, 0, wargv[i], -1, NULL, 0, NULL, NULL);
        argv[i] = (char *)LocalAlloc(LPTR, n > 0 ? n : 1);
        WideCharToMultiByte(CP_ACP, 0, wargv[i], -1, argv[i], n, NULL, NULL);
    }
    LocalFree(wargv);
    /* The main program wants the full path of the program for Tcl. */
    char self[MAX_PATH];
    if (GetModuleFileNameA(NULL, self, MAX_PATH) > 0 && argc > 0) {
        argv[0] = self;
    }
    Gv_MainEx(argc, argv, AppInit, Tcl_CreateInterp());
    return 0;
}
