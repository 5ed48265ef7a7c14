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
#include <shellapi.h>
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
 * WinMain --
 *	Splits the command line into arguments in the system encoding and hands them to the
 *	toolkit's main program, which never returns.
 */
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int argc = 0;
    LPWSTR *wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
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
