/*
 * gvConsole.cpp --
 *
 *	The console: a second interpreter running the script library's console window, which
 *	receives the application's standard output and error and lets the user type commands for
 *	the application. The commands "console" (in the application) and "consoleinterp" (in the
 *	console) connect the two.
 */
#include "gvPort.h"

/*
 * The link between an application and its console. Allocated by Gv_CreateConsoleWindow,
 * freed when the "console" command is deleted (with the application interpreter or by
 * rename). consoleInterp is NULL once the console interpreter has been deleted.
 */
typedef struct GvConsoleInfo {
    Tcl_Interp *consoleInterp;
    Tcl_Interp *interp; /* the application */
} GvConsoleInfo;

/* This thread's console target: the application interpreter whose console gets output. */
typedef struct GvConsoleThreadData {
    Tcl_Interp *gvConsoleInterp;
} GvConsoleThreadData;

static Tcl_ThreadDataKey consoleKey;

GV_LOCAL GvConsoleThreadData *ConsoleData(void)
{
    return (GvConsoleThreadData *)Tcl_GetThreadData(&consoleKey, sizeof(GvConsoleThreadData));
}

/* Whether a word is a prefix (from its first letter on) of an option name. */
GV_LOCAL int IsPrefix(const char *word, const char *option)
{
    size_t length = strlen(word);
    return length > 0 && strncmp(word, option, length) == 0;
}

/*
 * ConsoleCmd --
 *	"console title ?TEXT?", "console hide", "console show", "console eval SCRIPT".
 */
GV_LOCAL int ConsoleCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvConsoleInfo *info = (GvConsoleInfo *)clientData;
    Tcl_Interp *consoleInterp = info->consoleInterp;
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option ?arg arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    const char *word = argv[1];
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    int result = TCL_OK;
    if (word[0] == 't' && IsPrefix(word, "title")) {
        Tcl_DStringAppend(&ds, "wm title . ", -1);
        if (argc == 3) {
            Tcl_DStringAppendElement(&ds, argv[2]);
        }
    } else if (word[0] == 'h' && IsPrefix(word, "hide")) {
        Tcl_DStringAppend(&ds, "wm withdraw . ", -1);
    } else if (word[0] == 's' && IsPrefix(word, "show")) {
        Tcl_DStringAppend(&ds, "wm deiconify . ", -1);
    } else if (word[0] == 'e' && IsPrefix(word, "eval")) {
        if (argc != 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " eval command\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
        if (consoleInterp == NULL) {
            Tcl_SetResult(interp, (char *)"the console has been deleted", TCL_STATIC);
            return TCL_ERROR;
        }
        Tcl_Preserve(consoleInterp);
        result = Tcl_Eval(consoleInterp, argv[2]);
        /* The script may have set this interpreter's result too (through consoleinterp):
         * only the console's result is the answer. */
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, Tcl_GetStringResult(consoleInterp), (char *)NULL);
        Tcl_Release(consoleInterp);
        return result;
    } else {
        Tcl_AppendResult(interp, "bad option \"", word, "\": should be hide, show, or title",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (consoleInterp != NULL) {
        Tcl_Preserve(consoleInterp);
        Tcl_Eval(consoleInterp, Tcl_DStringValue(&ds));
        Tcl_Release(consoleInterp);
    }
    Tcl_DStringFree(&ds);
    Tcl_ResetResult(interp);
    return result;
}

/*
 * InterpreterCmd --
 *	"consoleinterp eval SCRIPT" and "consoleinterp record SCRIPT", run in the application.
 */
GV_LOCAL int InterpreterCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvConsoleInfo *info = (GvConsoleInfo *)clientData;
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option ?arg arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    const char *word = argv[1];
    int isEval = (word[0] == 'e' && IsPrefix(word, "eval"));
    int isRecord = (word[0] == 'r' && IsPrefix(word, "record"));
    if (!isEval && !isRecord) {
        Tcl_AppendResult(interp, "bad option \"", word, "\": should be eval or record",
                         (char *)NULL);
        return TCL_ERROR;
    }
    /* A missing script is an error in the form of the "console eval" message. */
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ", word, " command\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_Interp *appInterp = info->interp;
    if (appInterp == NULL) {
        Tcl_SetResult(interp, (char *)"the application has been deleted", TCL_STATIC);
        return TCL_ERROR;
    }
    Tcl_Preserve(appInterp);
    int result;
    if (isEval) {
        result = Tcl_GlobalEval(appInterp, argv[2]);
    } else {
        Tcl_RecordAndEval(appInterp, argv[2], TCL_EVAL_GLOBAL);
        result = TCL_OK;
    }
    Tcl_SetObjResult(interp, Tcl_DuplicateObj(Tcl_GetObjResult(appInterp)));
    Tcl_Release(appInterp);
    return result;
}

/* The "console" command is gone: the console interpreter goes with it. */
GV_LOCAL void ConsoleDeleteProc(ClientData clientData)
{
    GvConsoleInfo *info = (GvConsoleInfo *)clientData;
    if (info->consoleInterp != NULL) {
        Tcl_Interp *consoleInterp = info->consoleInterp;
        info->consoleInterp = NULL;
        Tcl_DeleteInterp(consoleInterp);
    }
    GvConsoleThreadData *tsdPtr = ConsoleData();
    if (tsdPtr->gvConsoleInterp == info->interp) {
        tsdPtr->gvConsoleInterp = NULL;
    }
    info->interp = NULL;
    Tcl_EventuallyFree((ClientData)info, TCL_DYNAMIC);
}

/* The "consoleinterp" command is gone with its interpreter: the link forgets it. */
GV_LOCAL void InterpDeleteProc(ClientData clientData)
{
    GvConsoleInfo *info = (GvConsoleInfo *)clientData;
    info->consoleInterp = NULL;
    Tcl_Release((ClientData)info);
}

/*
 * ConsoleEventProc --
 *	When the application's main window is destroyed the console is told to close.
 */
GV_LOCAL void ConsoleEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvConsoleInfo *info = (GvConsoleInfo *)clientData;
    if (eventPtr->type != DestroyNotify) {
        return;
    }
    Tcl_Preserve((ClientData)info);
    Tcl_Interp *consoleInterp = info->consoleInterp;
    if (consoleInterp != NULL && !Tcl_InterpDeleted(consoleInterp)) {
        Tcl_Preserve(consoleInterp);
        Tcl_Eval(consoleInterp, "gvConsoleExit");
        Tcl_Release(consoleInterp);
    }
    Tcl_Release((ClientData)info);
}

/*
 * Gv_CreateConsoleWindow --
 *	Makes the console interpreter (with Tcl and the toolkit) for an application, the
 *	"console" and "consoleinterp" commands, and the console window from the library's
 *	console.tcl. TCL_ERROR when the console interpreter cannot be initialised.
 */
extern "C" int Gv_CreateConsoleWindow(Tcl_Interp *interp)
{
    Tcl_Interp *consoleInterp = Tcl_CreateInterp();
    if (Tcl_Init(consoleInterp) != TCL_OK || Gv_Init(consoleInterp) != TCL_OK) {
        Tcl_DeleteInterp(consoleInterp);
        return TCL_ERROR;
    }
    ConsoleData()->gvConsoleInterp = interp;

    GvConsoleInfo *info = (GvConsoleInfo *)Tcl_Alloc(sizeof(GvConsoleInfo));
    info->consoleInterp = consoleInterp;
    info->interp = interp;
    Tcl_CreateCommand(interp, "console", ConsoleCmd, (ClientData)info, ConsoleDeleteProc);
    Tcl_Preserve((ClientData)info); /* released when "consoleinterp" goes */
    Tcl_CreateCommand(consoleInterp, "consoleinterp", InterpreterCmd, (ClientData)info,
                      InterpDeleteProc);
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin != NULL) {
        Gv_CreateEventHandler(mainWin, StructureNotifyMask, ConsoleEventProc, (ClientData)info);
    }
    Tcl_Preserve(consoleInterp);
    if (Tcl_Eval(consoleInterp, "source $gv_library/console.tcl") == TCL_ERROR) {
        Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT);
        if (out != NULL) {
            Tcl_WriteChars(out, "Eval error: ", -1);
            Tcl_WriteObj(out, Tcl_GetObjResult(consoleInterp));
            Tcl_WriteChars(out, "\n", 1);
        }
    }
    Tcl_Release(consoleInterp);
    return TCL_OK;
}

/*
 * GvConsoleForward --
 *	Sends output written to a console channel (kind TCL_STDOUT or TCL_STDERR) to this
 *	thread's console, when there is one: "gvConsoleOutput stdout|stderr TEXT".
 */
extern "C" void GvConsoleForward(int kind, const char *bytes, int count)
{
    Tcl_Interp *interp = ConsoleData()->gvConsoleInterp;
    if (interp == NULL || Tcl_InterpDeleted(interp)) {
        return;
    }
    Tcl_CmdInfo cmdInfo;
    if (!Tcl_GetCommandInfo(interp, "console", &cmdInfo) || cmdInfo.proc != ConsoleCmd) {
        return;
    }
    GvConsoleInfo *info = (GvConsoleInfo *)cmdInfo.clientData;
    Tcl_Interp *consoleInterp = info->consoleInterp;
    if (consoleInterp == NULL || Tcl_InterpDeleted(consoleInterp)) {
        return;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, kind == TCL_STDERR ? "gvConsoleOutput stderr " : "gvConsoleOutput stdout ",
                      -1);
    Tcl_DString text;
    Tcl_DStringInit(&text);
    Tcl_DStringAppend(&text, bytes, count);
    Tcl_DStringAppendElement(&ds, Tcl_DStringValue(&text));
    Tcl_DStringFree(&text);
    Tcl_Preserve(consoleInterp);
    Tcl_Eval(consoleInterp, Tcl_DStringValue(&ds));
    Tcl_Release(consoleInterp);
    Tcl_DStringFree(&ds);
}
