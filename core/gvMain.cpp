/*
 * gvMain.cpp --
 *
 *	The main program of a windowing shell: sets argv, argc, argv0 and tcl_interactive, runs
 *	the application's initialisation, then a start-up script or commands read from standard
 *	input with prompts, serves events until the last main window is gone and ends the process.
 */
#include "gvPort.h"
#include <stdio.h>

/* This thread's main-program state (zero-filled at first use). */
typedef struct GvMainThreadData {
    Tcl_Interp *interp; /* the interpreter Gv_MainEx was given */
    Tcl_DString command; /* the command being typed */
    Tcl_DString line;    /* the line just read */
    int tty;             /* standard input is interactive */
} GvMainThreadData;

static Tcl_ThreadDataKey mainKey;

/* Whether the last line read left a command incomplete (process-wide). */
static int partialCommand;

GV_LOCAL void ReadStdinLine(ClientData clientData, int mask);

GV_LOCAL GvMainThreadData *MainData(void)
{
    return (GvMainThreadData *)Tcl_GetThreadData(&mainKey, sizeof(GvMainThreadData));
}

/*
 * IssuePrompt --
 *	Shows the prompt of tcl_prompt2 (partial) or tcl_prompt1, or "% " for a complete command
 *	when the variable is unset or its script fails (the failure is written to stderr).
 */
GV_LOCAL void IssuePrompt(Tcl_Interp *interp, int partial)
{
    const char *script = Tcl_GetVar(interp, partial ? "tcl_prompt2" : "tcl_prompt1", TCL_GLOBAL_ONLY);
    Tcl_Channel outChannel = Tcl_GetStdChannel(TCL_STDOUT);
    if (script != NULL) {
        if (Tcl_Eval(interp, script) == TCL_OK) {
            if (outChannel != NULL) {
                Tcl_Flush(outChannel);
            }
            return;
        }
        Tcl_AddErrorInfo(interp, "\n    (script that generates prompt)");
        Tcl_Channel errChannel = Tcl_GetStdChannel(TCL_STDERR);
        if (errChannel != NULL) {
            Tcl_WriteObj(errChannel, Tcl_GetObjResult(interp));
            Tcl_WriteChars(errChannel, "\n", 1);
        }
    }
    if (outChannel != NULL) {
        if (!partial) {
            Tcl_WriteChars(outChannel, "% ", 2);
        }
        Tcl_Flush(outChannel);
    }
}

/*
 * ReadStdinLine --
 *	The readable handler of standard input: collects lines until a command is complete,
 *	evaluates it with history, prints its result (always on error, else when interactive)
 *	and prompts again. End of input ends an interactive process, else only the handler.
 */
GV_LOCAL void ReadStdinLine(ClientData clientData, int)
{
    GvMainThreadData *tsdPtr = MainData();
    Tcl_Interp *interp = tsdPtr->interp;
    Tcl_Channel chan = (Tcl_Channel)clientData;

    int count = Tcl_Gets(chan, &tsdPtr->line);
    if (count < 0 && !partialCommand) {
        if (tsdPtr->tty) {
            Tcl_Exit(0);
        }
        Tcl_DeleteChannelHandler(chan, ReadStdinLine, (ClientData)chan);
        return;
    }
    if (count >= 0) {
        Tcl_DStringAppend(&tsdPtr->command, Tcl_DStringValue(&tsdPtr->line), -1);
        Tcl_DStringAppend(&tsdPtr->command, "\n", -1);
    }
    Tcl_DStringSetLength(&tsdPtr->line, 0);
    const char *cmd = Tcl_DStringValue(&tsdPtr->command);
    if (Tcl_CommandComplete(cmd) || count < 0) {
        partialCommand = 0;
        Tcl_CreateChannelHandler(chan, 0, ReadStdinLine, (ClientData)chan);
        int code = Tcl_RecordAndEval(interp, cmd, TCL_EVAL_GLOBAL);
        Tcl_Channel inChannel = Tcl_GetStdChannel(TCL_STDIN);
        if (inChannel != NULL) {
            Tcl_CreateChannelHandler(inChannel, TCL_READABLE, ReadStdinLine, (ClientData)inChannel);
        }
        Tcl_DStringFree(&tsdPtr->command);
        const char *result = Tcl_GetStringResult(interp);
        if (result[0] != '\0' && (code != TCL_OK || tsdPtr->tty)) {
            Tcl_Channel outChannel = Tcl_GetStdChannel(TCL_STDOUT);
            if (outChannel != NULL) {
                Tcl_WriteObj(outChannel, Tcl_GetObjResult(interp));
                Tcl_WriteChars(outChannel, "\n", 1);
            }
        }
        if (count < 0) {
            /* The input ended inside a command: it has been run as it stood. */
            if (tsdPtr->tty) {
                Tcl_Exit(0);
            }
            Tcl_DeleteChannelHandler(chan, ReadStdinLine, (ClientData)chan);
            return;
        }
    } else {
        partialCommand = 1;
    }
    if (tsdPtr->tty) {
        IssuePrompt(interp, partialCommand);
    }
    Tcl_ResetResult(interp);
}

/* Sets a global variable to a string in the system encoding, converted to UTF-8. */
GV_LOCAL void SetSystemVar(Tcl_Interp *interp, const char *name, const char *value)
{
    Tcl_DString ds;
    Tcl_ExternalToUtfDString(NULL, value, -1, &ds);
    Tcl_SetVar(interp, name, Tcl_DStringValue(&ds), TCL_GLOBAL_ONLY);
    Tcl_DStringFree(&ds);
}

/*
 * Gv_MainEx --
 *	The main program of a windowing shell. Never returns: the process exits with 0 when the
 *	last main window is gone, or 1 when the start-up script fails.
 */
extern "C" void Gv_MainEx(int argc, char **argv, Tcl_AppInitProc *appInitProc, Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.6", 1) == NULL) {
        abort();
    }
    tclStubsPtr->tcl_FindExecutable(argv[0]); /* the macro form links the library itself */
    GvMainThreadData *tsdPtr = MainData();
    tsdPtr->interp = interp;
    Gv_InitConsoleChannels(interp);

    /* The script: registered by the host, or "-file NAME", or a first word not an option. */
    const char *encodingName = NULL;
    Tcl_Obj *pathPtr = Tcl_GetStartupScript(&encodingName);
    int first = 1;
    if (argc > first) {
        size_t length = strlen(argv[first]);
        if (length >= 2 && strncmp("-file", argv[first], length) == 0) {
            first++;
        }
    }
    if (pathPtr == NULL && argc > first && argv[first][0] != '-') {
        Tcl_DString ds;
        Tcl_ExternalToUtfDString(NULL, argv[first], -1, &ds);
        pathPtr = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
        Tcl_DStringFree(&ds);
        first++;
    }
    if (pathPtr != NULL) {
        Tcl_IncrRefCount(pathPtr);
    }

    Tcl_Obj *argvPtr = Tcl_NewListObj(0, NULL);
    for (int i = first; i < argc; i++) {
        Tcl_DString ds;
        Tcl_ExternalToUtfDString(NULL, argv[i], -1, &ds);
        Tcl_ListObjAppendElement(NULL, argvPtr,
                                 Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds)));
        Tcl_DStringFree(&ds);
    }
    Tcl_SetVar2Ex(interp, "argv", NULL, argvPtr, TCL_GLOBAL_ONLY);
    char buf[32];
    snprintf(buf, sizeof(buf), "%d", argc - first);
    Tcl_SetVar(interp, "argc", buf, TCL_GLOBAL_ONLY);
    if (pathPtr != NULL) {
        Tcl_SetVar2Ex(interp, "argv0", NULL, pathPtr, TCL_GLOBAL_ONLY);
    } else {
        SetSystemVar(interp, "argv0", argv[0]);
    }

    tsdPtr->tty = GvpStdinIsInteractive();
    Tcl_SetVar(interp, "tcl_interactive", (pathPtr == NULL && tsdPtr->tty) ? "1" : "0",
               TCL_GLOBAL_ONLY);

    if (appInitProc(interp) != TCL_OK) {
        GvpDisplayWarning(Tcl_GetStringResult(interp), "Application initialization failed");
    }

    if (pathPtr != NULL) {
        Tcl_ResetResult(interp);
        /* Scripts are read as UTF-8 unless the host registered another encoding. */
        if (Tcl_FSEvalFileEx(interp, pathPtr, encodingName != NULL ? encodingName : "utf-8") !=
            TCL_OK) {
            Tcl_AddErrorInfo(interp, "");
            const char *info = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
            GvpDisplayWarning(info != NULL ? info : Tcl_GetStringResult(interp),
                              "Error in startup script");
            Tcl_DeleteInterp(interp);
            Tcl_Exit(1);
        }
        tsdPtr->tty = 0;
    } else {
        Tcl_SourceRCFile(interp);
        Tcl_Channel inChannel = Tcl_GetStdChannel(TCL_STDIN);
        if (inChannel != NULL) {
            Tcl_CreateChannelHandler(inChannel, TCL_READABLE, ReadStdinLine, (ClientData)inChannel);
        }
        if (tsdPtr->tty) {
            IssuePrompt(interp, 0);
        }
    }

    Tcl_Channel outChannel = Tcl_GetStdChannel(TCL_STDOUT);
    if (outChannel != NULL) {
        Tcl_Flush(outChannel);
    }
    Tcl_DStringInit(&tsdPtr->command);
    Tcl_DStringInit(&tsdPtr->line);
    Tcl_ResetResult(interp);
    Gv_MainLoop();
    Tcl_DeleteInterp(interp);
    Tcl_Exit(0);
}
