/*
 * gvWinInit.cpp --
 *
 *	Start-up of the toolkit on Windows: the library entry that registers the child window
 *	class when the library is attached to a process, the platform's part of initialising an
 *	interpreter, the default application name, warnings shown to the user and the server
 *	description given by "winfo server".
 */
#include "gvWin.h"

/* Tcl's characters are passed to the wide Windows calls as they are. */
static_assert(sizeof(Tcl_UniChar) == sizeof(WCHAR), "Tcl_UniChar must be a UTF-16 unit");

/*
 * DllMain --
 *	The library entry. Process attach registers the child class with the library's own
 *	module handle; process detach unregisters the classes. Thread attach and detach do
 *	nothing. Always reports success.
 */
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        GvWinXInit(hInstance);
        break;
    case DLL_PROCESS_DETACH:
        GvWinXCleanup(hInstance);
        break;
    default:
        break;
    }
    return TRUE;
}

/*
 * GvpInit --
 *	Makes sure the child class is registered (with the executable's handle when the library
 *	entry did not run, as when the toolkit is linked into a program), then runs the start-up
 *	script. Returns its result code.
 */
int GvpInit(Tcl_Interp *interp)
{
    GvWinXInit(GetModuleHandleA(NULL));
    return GvRunStartupScript(interp);
}

/*
 * GvpGetAppName --
 *	Appends the default application name: the last element of argv0 as a file path without
 *	its extension, or "gv" when argv0 is unset or that leaves nothing.
 */
void GvpGetAppName(Tcl_Interp *interp, Tcl_DString *namePtr)
{
    const char *argv0 = Tcl_GetVar(interp, "argv0", TCL_GLOBAL_ONLY);
    int appended = 0;
    if (argv0 != NULL) {
        int argc;
        const char **argv;
        Tcl_SplitPath(argv0, &argc, &argv);
        if (argc > 0) {
            const char *name = argv[argc - 1];
            const char *dot = strrchr(name, '.');
            int length = (dot != NULL) ? (int)(dot - name) : (int)strlen(name);
            if (length > 0) {
                Tcl_DStringAppend(namePtr, name, length);
                appended = 1;
            }
        }
        Tcl_Free((char *)argv);
    }
    if (!appended) {
        Tcl_DStringAppend(namePtr, "gv", -1);
    }
}

/*
 * GvpDisplayWarning --
 *	Shows a warning to the user in a system-modal, top-most message box in the foreground.
 *	The texts are UTF-8.
 */
void GvpDisplayWarning(const char *msg, const char *title)
{
    Tcl_DString msgString, titleString;
    Tcl_DStringInit(&msgString);
    Tcl_DStringInit(&titleString);
    const Tcl_UniChar *wideMsg = Tcl_UtfToUniCharDString(msg, -1, &msgString);
    const Tcl_UniChar *wideTitle = Tcl_UtfToUniCharDString(title, -1, &titleString);
    MessageBoxW(NULL, (const WCHAR *)wideMsg, (const WCHAR *)wideTitle,
                MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
    Tcl_DStringFree(&msgString);
    Tcl_DStringFree(&titleString);
}

/*
 * GvGetServerInfo --
 *	Sets the interpreter's result to a description of the window system: "Windows", the
 *	system's major and minor version and build number, and "Win32". Returns TCL_OK.
 */
int GvGetServerInfo(Tcl_Interp *interp, Gv_Window)
{
    OSVERSIONINFOA os;
    memset(&os, 0, sizeof(os));
    os.dwOSVersionInfoSize = sizeof(os);
    GetVersionExA(&os);
    unsigned int build = (unsigned int)os.dwBuildNumber;
    if (os.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        /* Windows 95 and its kin keep the version in the high word. */
        build &= 0xffff;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("Windows %d.%d %d Win32", (int)os.dwMajorVersion,
                                           (int)os.dwMinorVersion, (int)build));
    return TCL_OK;
}
