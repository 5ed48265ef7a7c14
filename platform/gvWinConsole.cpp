/*
 * gvWinConsole.cpp --
 *
 *	Console channels: stand-ins for the standard channels of a windowed program that has no
 *	usable standard handles. Input is always at its end; output goes to the console window
 *	when the application has one. Also whether standard input is interactive.
 */
#include "gvWin.h"

GV_LOCAL int ConsoleClose(ClientData, Tcl_Interp *)
{
    return 0;
}

GV_LOCAL int ConsoleInput(ClientData, char *, int, int *errorCode)
{
    *errorCode = 0;
    return 0;
}

GV_LOCAL int ConsoleOutput(ClientData instanceData, const char *buf, int toWrite, int *errorCode)
{
    *errorCode = 0;
    Tcl_SetErrno(0);
    GvConsoleForward((int)(size_t)instanceData, buf, toWrite);
    return toWrite;
}

GV_LOCAL void ConsoleWatch(ClientData, int) {}

GV_LOCAL int ConsoleGetHandle(ClientData, int, ClientData *)
{
    return TCL_ERROR;
}

static Tcl_ChannelType consoleChannelType = {
    (char *)"console",     /* type name */
    TCL_CHANNEL_VERSION_2, /* version */
    ConsoleClose,          /* close */
    ConsoleInput,          /* input */
    ConsoleOutput,         /* output */
    NULL,                  /* seek */
    NULL,                  /* set option */
    NULL,                  /* get option */
    ConsoleWatch,          /* watch */
    ConsoleGetHandle,      /* get handle */
    NULL,                  /* close2 */
    NULL,                  /* block mode */
    NULL,                  /* flush */
    NULL,                  /* handler */
    NULL,                  /* wide seek */
    NULL,                  /* thread action */
    NULL,                  /* truncate */
};

/*
 * ShouldUseConsoleChannel --
 *	Whether the process lacks a usable standard channel of one kind: no handle, a character
 *	device that is neither a console nor a serial port, an unknown type, or a known type
 *	for which Tcl made no channel.
 */
GV_LOCAL int ShouldUseConsoleChannel(int type)
{
    DWORD which = (type == TCL_STDIN)    ? STD_INPUT_HANDLE
                  : (type == TCL_STDOUT) ? STD_OUTPUT_HANDLE
                                         : STD_ERROR_HANDLE;
    HANDLE handle = GetStdHandle(which);
    if (handle == NULL || handle == INVALID_HANDLE_VALUE) {
        return 1;
    }
    DWORD fileType = GetFileType(handle);
    if (fileType == FILE_TYPE_CHAR) {
        DWORD mode;
        DCB dcb;
        dcb.DCBlength = sizeof(DCB);
        if (GetConsoleMode(handle, &mode) || GetCommState(handle, &dcb)) {
            return 0;
        }
        return 1;
    }
    if (fileType == FILE_TYPE_UNKNOWN) {
        return 1;
    }
    return Tcl_GetStdChannel(type) == NULL;
}

/* Whether the console channels are installed (once per process). */
static int consoleChannelsDone;

/*
 * Gv_InitConsoleChannels --
 *	Makes "console0", "console1", "console2" the standard channels the process lacks (once
 *	per process).
 */
extern "C" void Gv_InitConsoleChannels(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.6", 1) == NULL) {
        return;
    }
    if (consoleChannelsDone) {
        return;
    }
    consoleChannelsDone = 1;
    static const struct {
        int type;
        const char *name;
        int mask;
    } kinds[] = {{TCL_STDIN, "console0", TCL_READABLE},
                 {TCL_STDOUT, "console1", TCL_WRITABLE},
                 {TCL_STDERR, "console2", TCL_WRITABLE}};
    for (const auto &k : kinds) {
        if (!ShouldUseConsoleChannel(k.type)) {
            continue;
        }
        Tcl_Channel chan = Tcl_CreateChannel(&consoleChannelType, k.name,
                                             (ClientData)(size_t)k.type, k.mask);
        if (chan != NULL) {
            Tcl_SetChannelOption(NULL, chan, "-translation", "lf");
            Tcl_SetChannelOption(NULL, chan, "-buffering", "none");
            Tcl_SetChannelOption(NULL, chan, "-encoding", "utf-8");
        }
        Tcl_SetStdChannel(chan, k.type);
    }
}

/*
 * GvpStdinIsInteractive --
 *	Whether standard input is a character device; also when it has no handle or its type is
 *	unknown.
 */
extern "C" int GvpStdinIsInteractive(void)
{
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == NULL || handle == INVALID_HANDLE_VALUE) {
        return 1;
    }
    DWORD fileType = GetFileType(handle);
    if (fileType == FILE_TYPE_UNKNOWN) {
        return 1;
    }
    return fileType == FILE_TYPE_CHAR;
}
