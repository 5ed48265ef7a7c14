/*
 * gvSelect.cpp --
 *
 *	Selections inside the process: ownership records, handlers per window, selection and
 *	target, retrieval in chunks with the default targets, handlers and lost procedures that
 *	run scripts, and the selection command. Selections of other programs are reached through
 *	the platform (only the clipboard on Windows).
 */
#include "gvSelect.h"
#include <stdio.h>

/*
 * GvCommandInfo: client data of a handler made by "selection handle". Allocated by the
 * command, released through Tcl_EventuallyFree when the handler is deleted or replaced (a
 * running handler holds it with Tcl_Preserve). interp is NULL once the handler is deleted.
 */
typedef struct GvCommandInfo {
    Tcl_Interp *interp; /* where the command runs; NULL after deletion */
    int cmdLength;      /* bytes in command */
    int charOffset;     /* characters delivered so far */
    int byteOffset;     /* bytes delivered so far */
    char buffer[5];     /* bytes of a character cut at the end of the last chunk, 0-ended */
    char command[1];    /* the command text (the record is allocated to fit it) */
} GvCommandInfo;

/*
 * GvLostCommand: client data of a lost procedure made by "selection own -command".
 * Allocated by the command, freed by LostSelection or when the ownership ends otherwise.
 */
typedef struct GvLostCommand {
    Tcl_Interp *interp; /* where the command runs */
    char command[1];    /* the command text (the record is allocated to fit it) */
} GvLostCommand;

/*
 * GvSelRetrieval: one retrieval in progress, on a thread-wide stack of the caller's frames.
 * selPtr is cleared when the handler in use is deleted.
 */
typedef struct GvSelRetrieval {
    GvSelHandler *selPtr;
    struct GvSelRetrieval *nextPtr;
} GvSelRetrieval;

typedef struct GvSelThreadData {
    GvSelRetrieval *inProgress; /* innermost retrieval first */
} GvSelThreadData;
static Tcl_ThreadDataKey selDataKey;

GV_LOCAL int HandleTclCommand(ClientData clientData, int offset, char *buffer, int maxBytes);
GV_LOCAL void LostSelection(ClientData clientData);

GV_LOCAL GvSelThreadData *SelThreadData(void)
{
    return (GvSelThreadData *)Tcl_GetThreadData(&selDataKey, sizeof(GvSelThreadData));
}

/*
 * GvSelInit --
 *	Interns the selection atoms of the window's display.
 */
void GvSelInit(Gv_Window gvwin)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    dispPtr->multipleAtom = Gv_InternAtom(gvwin, "MULTIPLE");
    dispPtr->incrAtom = Gv_InternAtom(gvwin, "INCR");
    dispPtr->targetsAtom = Gv_InternAtom(gvwin, "TARGETS");
    dispPtr->timestampAtom = Gv_InternAtom(gvwin, "TIMESTAMP");
    dispPtr->textAtom = Gv_InternAtom(gvwin, "TEXT");
    dispPtr->compoundTextAtom = Gv_InternAtom(gvwin, "COMPOUND_TEXT");
    dispPtr->applicationAtom = Gv_InternAtom(gvwin, "GV_APPLICATION");
    dispPtr->windowAtom = Gv_InternAtom(gvwin, "GV_WINDOW");
    dispPtr->clipboardAtom = Gv_InternAtom(gvwin, "CLIPBOARD");
}

/* Releases the client data of a handler that goes away or is replaced. */
GV_LOCAL void FreeHandlerData(GvSelHandler *selPtr)
{
    if (selPtr->proc == HandleTclCommand) {
        ((GvCommandInfo *)selPtr->clientData)->interp = NULL;
        Tcl_EventuallyFree(selPtr->clientData, TCL_DYNAMIC);
    }
}

/* Releases the client data of a lost procedure that will never be called. */
GV_LOCAL void FreeLostData(Gv_LostSelProc *proc, ClientData clientData)
{
    if (proc == LostSelection) {
        Tcl_Free((char *)clientData);
    }
}

/*
 * Gv_CreateSelHandler --
 *	Makes proc serve the window's selection for target, replacing an existing handler of the
 *	same pair in place.
 */
void Gv_CreateSelHandler(Gv_Window gvwin, Atom selection, Atom target, Gv_SelectionProc *proc,
                         ClientData clientData, Atom format)
{
    GvSelHandler *selPtr;
    for (selPtr = gvwin->selectionHandlers; selPtr != NULL; selPtr = selPtr->nextPtr) {
        if (selPtr->selection == selection && selPtr->target == target) {
            FreeHandlerData(selPtr);
            break;
        }
    }
    if (selPtr == NULL) {
        selPtr = (GvSelHandler *)Tcl_Alloc(sizeof(GvSelHandler));
        selPtr->nextPtr = gvwin->selectionHandlers;
        gvwin->selectionHandlers = selPtr;
    }
    selPtr->selection = selection;
    selPtr->target = target;
    selPtr->format = format;
    selPtr->proc = proc;
    selPtr->clientData = clientData;
    selPtr->size = (format == XA_STRING) ? 8 : 32;
}

/* Unlinks nothing: frees one handler already taken out of its window's list. */
GV_LOCAL void FreeHandler(GvSelHandler *selPtr)
{
    for (GvSelRetrieval *ip = SelThreadData()->inProgress; ip != NULL; ip = ip->nextPtr) {
        if (ip->selPtr == selPtr) {
            ip->selPtr = NULL;
        }
    }
    FreeHandlerData(selPtr);
    Tcl_Free((char *)selPtr);
}

/*
 * Gv_DeleteSelHandler --
 *	Removes the window's handler for (selection, target), if any; retrievals using it stop.
 */
void Gv_DeleteSelHandler(Gv_Window gvwin, Atom selection, Atom target)
{
    GvSelHandler *prevPtr = NULL;
    for (GvSelHandler *selPtr = gvwin->selectionHandlers; selPtr != NULL;
         prevPtr = selPtr, selPtr = selPtr->nextPtr) {
        if (selPtr->selection == selection && selPtr->target == target) {
            if (prevPtr == NULL) {
                gvwin->selectionHandlers = selPtr->nextPtr;
            } else {
                prevPtr->nextPtr = selPtr->nextPtr;
            }
            FreeHandler(selPtr);
            return;
        }
    }
}

/* The ownership record of selection on the display, with its predecessor; NULL if none. */
GV_LOCAL GvSelectionInfo *FindInfo(GvDisplayRec *dispPtr, Atom selection, GvSelectionInfo **prevPtr)
{
    GvSelectionInfo *prev = NULL;
    GvSelectionInfo *infoPtr;
    for (infoPtr = dispPtr->selectionInfoPtr; infoPtr != NULL;
         prev = infoPtr, infoPtr = infoPtr->nextPtr) {
        if (infoPtr->selection == selection) {
            break;
        }
    }
    if (prevPtr != NULL) {
        *prevPtr = prev;
    }
    return infoPtr;
}

/* Takes a record out of the display's list. */
GV_LOCAL void UnlinkInfo(GvDisplayRec *dispPtr, GvSelectionInfo *infoPtr, GvSelectionInfo *prevPtr)
{
    if (prevPtr == NULL) {
        dispPtr->selectionInfoPtr = infoPtr->nextPtr;
    } else {
        prevPtr->nextPtr = infoPtr->nextPtr;
    }
}

/*
 * Gv_OwnSelection --
 *	Makes the window the owner of selection; proc is called when it loses it. The previous
 *	owner in this process (another window) has its lost procedure called afterwards. When
 *	the window's Configure bindings destroy it while its native window is made, nothing
 *	changes hands.
 */
void Gv_OwnSelection(Gv_Window gvwin, Atom selection, Gv_LostSelProc *proc, ClientData clientData)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Gv_LostSelProc *clearProc = NULL;
    ClientData clearData = NULL;

    if (dispPtr->multipleAtom == None) {
        GvSelInit(gvwin);
    }
    if (!GvMakeWindowExistChecked(NULL, gvwin, NULL)) {
        FreeLostData(proc, clientData);
        return;
    }

    GvSelectionInfo *infoPtr = FindInfo(dispPtr, selection, NULL);
    if (infoPtr == NULL) {
        infoPtr = (GvSelectionInfo *)Tcl_Alloc(sizeof(GvSelectionInfo));
        infoPtr->selection = selection;
        infoPtr->nextPtr = dispPtr->selectionInfoPtr;
        dispPtr->selectionInfoPtr = infoPtr;
    } else if (infoPtr->owner != gvwin) {
        clearProc = infoPtr->clearProc;
        clearData = infoPtr->clearData;
    } else {
        FreeLostData(infoPtr->clearProc, infoPtr->clearData);
    }
    infoPtr->owner = gvwin;
    infoPtr->time = NextRequest(gvwin->xDisplay);
    infoPtr->clearProc = proc;
    infoPtr->clearData = clientData;
    infoPtr->reserved = 0;

    XSetSelectionOwner(gvwin->xDisplay, selection, gvwin->xid, CurrentTime);
    if (clearProc != NULL) {
        clearProc(clearData);
    }
}

/*
 * Gv_ClearSelection --
 *	Ends this process's ownership of selection (whichever window owns it): the platform is
 *	told there is no owner and the old owner's lost procedure is called.
 */
void Gv_ClearSelection(Gv_Window gvwin, Atom selection)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Gv_LostSelProc *clearProc = NULL;
    ClientData clearData = NULL;

    if (dispPtr->multipleAtom == None) {
        GvSelInit(gvwin);
    }
    GvSelectionInfo *prevPtr;
    GvSelectionInfo *infoPtr = FindInfo(dispPtr, selection, &prevPtr);
    if (infoPtr != NULL) {
        UnlinkInfo(dispPtr, infoPtr, prevPtr);
        clearProc = infoPtr->clearProc;
        clearData = infoPtr->clearData;
        Tcl_Free((char *)infoPtr);
    }
    XSetSelectionOwner(gvwin->xDisplay, selection, None, CurrentTime);
    if (clearProc != NULL) {
        clearProc(clearData);
    }
}

/*
 * DefaultSelection --
 *	The targets every owner in this process answers: TIMESTAMP, TARGETS, GV_APPLICATION and
 *	GV_WINDOW. Stores the text in buffer (maxBytes bytes) and its type in *typePtr; returns
 *	the bytes stored or -1 for any other target or when the answer does not fit.
 */
GV_LOCAL int DefaultSelection(GvSelectionInfo *infoPtr, Atom target, char *buffer, int maxBytes,
                              Atom *typePtr)
{
    GvWindowRec *winPtr = infoPtr->owner;
    GvDisplayRec *dispPtr = winPtr->displayRec;

    if (target == dispPtr->timestampAtom) {
        if (maxBytes < 20) {
            return -1;
        }
        snprintf(buffer, (size_t)maxBytes, "0x%x", (unsigned int)infoPtr->time);
        *typePtr = XA_INTEGER;
        return (int)strlen(buffer);
    }
    if (target == dispPtr->targetsAtom) {
        if (maxBytes < 50) {
            return -1;
        }
        strcpy(buffer, "MULTIPLE TARGETS TIMESTAMP GV_APPLICATION GV_WINDOW");
        int length = (int)strlen(buffer);
        for (GvSelHandler *selPtr = winPtr->selectionHandlers; selPtr != NULL;
             selPtr = selPtr->nextPtr) {
            if (selPtr->selection != infoPtr->selection ||
                selPtr->target == dispPtr->applicationAtom ||
                selPtr->target == dispPtr->windowAtom) {
                continue;
            }
            const char *atomString = Gv_GetAtomName(winPtr, selPtr->target);
            int atomLength = (int)strlen(atomString);
            if (length + 1 + atomLength >= maxBytes) {
                return -1;
            }
            buffer[length++] = ' ';
            memcpy(buffer + length, atomString, (size_t)atomLength + 1);
            length += atomLength;
        }
        *typePtr = XA_ATOM;
        return length;
    }
    const char *string = NULL;
    if (target == dispPtr->applicationAtom) {
        if (winPtr->app != NULL && winPtr->app->mainWindow != NULL) {
            string = winPtr->app->mainWindow->name;
        }
    } else if (target == dispPtr->windowAtom) {
        string = winPtr->path;
    }
    if (string == NULL) {
        return -1;
    }
    int length = (int)strlen(string);
    if (length >= maxBytes) {
        return -1;
    }
    memcpy(buffer, string, (size_t)length + 1);
    *typePtr = XA_STRING;
    return length;
}

/*
 * Gv_GetSelection --
 *	Retrieves selection converted to target and gives it to proc in chunks. Returns TCL_OK,
 *	or TCL_ERROR with a message (or proc's own non-OK result).
 */
int Gv_GetSelection(Tcl_Interp *interp, Gv_Window gvwin, Atom selection, Atom target,
                    Gv_GetSelProc *proc, ClientData clientData)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->multipleAtom == None) {
        GvSelInit(gvwin);
    }
    GvSelectionInfo *infoPtr = FindInfo(dispPtr, selection, NULL);
    if (infoPtr == NULL) {
        return GvpGetSelection(interp, gvwin, selection, target, proc, clientData);
    }

    /* The most a selection handler of this process may deliver to one retrieval. */
    enum { GV_SEL_MAX_LOCAL_BYTES = 64 * 1024 * 1024 };
    char buffer[GV_SEL_BYTES_AT_ONCE + 1];
    GvSelHandler *selPtr;
    for (selPtr = infoPtr->owner->selectionHandlers; selPtr != NULL; selPtr = selPtr->nextPtr) {
        if (selPtr->selection == selection && selPtr->target == target) {
            break;
        }
    }
    if (selPtr == NULL) {
        Atom type;
        int count = DefaultSelection(infoPtr, target, buffer, GV_SEL_BYTES_AT_ONCE, &type);
        if (count > GV_SEL_BYTES_AT_ONCE) {
            Tcl_Panic("selection handler returned too many bytes");
        }
        if (count < 0) {
            goto cantget;
        }
        buffer[count] = 0;
        return proc(clientData, interp, buffer);
    }

    {
        GvSelThreadData *tsdPtr = SelThreadData();
        GvSelRetrieval ip;
        ip.selPtr = selPtr;
        ip.nextPtr = tsdPtr->inProgress;
        tsdPtr->inProgress = &ip;
        int offset = 0;
        while (1) {
            int count = selPtr->proc(selPtr->clientData, offset, buffer, GV_SEL_BYTES_AT_ONCE);
            if (count < 0 || ip.selPtr == NULL) {
                tsdPtr->inProgress = ip.nextPtr;
                goto cantget;
            }
            if (count > GV_SEL_BYTES_AT_ONCE) {
                Tcl_Panic("selection handler returned too many bytes");
            }
            buffer[count] = 0;
            int result = proc(clientData, interp, buffer);
            if (result != TCL_OK || count < GV_SEL_BYTES_AT_ONCE || ip.selPtr == NULL) {
                tsdPtr->inProgress = ip.nextPtr;
                return result;
            }
            offset += count;
            if (offset > GV_SEL_MAX_LOCAL_BYTES) {
                /* A handler that ignores its offset would keep answering for ever. */
                tsdPtr->inProgress = ip.nextPtr;
                Tcl_ResetResult(interp);
                Tcl_SetObjResult(interp, Tcl_ObjPrintf("selection handler returned more than %d "
                                                       "bytes",
                                                       GV_SEL_MAX_LOCAL_BYTES));
                return TCL_ERROR;
            }
        }
    }

cantget:
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, Gv_GetAtomName(gvwin, selection),
                     " selection doesn't exist or form \"", Gv_GetAtomName(gvwin, target),
                     "\" not defined", (char *)NULL);
    return TCL_ERROR;
}

/*
 * HandleTclCommand --
 *	Selection handler of "selection handle": runs the script with the character offset and
 *	the room left, and delivers its result, keeping a character cut at the end of the buffer
 *	for the next chunk. Returns the bytes stored or -1 when the script fails.
 */
GV_LOCAL int HandleTclCommand(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    GvCommandInfo *cmdInfoPtr = (GvCommandInfo *)clientData;
    Tcl_Interp *interp = cmdInfoPtr->interp;
    if (interp == NULL) {
        return -1;
    }
    Tcl_Preserve(cmdInfoPtr);
    Tcl_Preserve(interp);

    int extraBytes = 0;
    if (offset == cmdInfoPtr->byteOffset) {
        extraBytes = (int)strlen(cmdInfoPtr->buffer);
        memcpy(buffer, cmdInfoPtr->buffer, (size_t)extraBytes);
    } else {
        cmdInfoPtr->byteOffset = 0;
        cmdInfoPtr->charOffset = 0;
    }
    cmdInfoPtr->buffer[0] = 0;
    int room = maxBytes - extraBytes;

    Tcl_DString command;
    Tcl_DStringInit(&command);
    Tcl_DStringAppend(&command, cmdInfoPtr->command, cmdInfoPtr->cmdLength);
    char numbers[40];
    snprintf(numbers, sizeof(numbers), " %d %d", cmdInfoPtr->charOffset, room);
    Tcl_DStringAppend(&command, numbers, -1);

    Tcl_SavedResult savedResult;
    Tcl_SaveResult(interp, &savedResult);
    int count;
    if (Tcl_GlobalEval(interp, Tcl_DStringValue(&command)) == TCL_OK) {
        int length;
        const char *string = Tcl_GetStringFromObj(Tcl_GetObjResult(interp), &length);
        if (length > room) {
            memcpy(buffer + extraBytes, string, (size_t)room);
            const char *cut = string + room;
            const char *p = string;
            int chars = 0;
            while (p < cut) {
                p = Tcl_UtfNext(p);
                chars++;
            }
            int pending = (int)(p - cut);
            memcpy(cmdInfoPtr->buffer, cut, (size_t)pending);
            cmdInfoPtr->buffer[pending] = 0;
            cmdInfoPtr->charOffset += chars;
            count = maxBytes;
        } else {
            memcpy(buffer + extraBytes, string, (size_t)length);
            cmdInfoPtr->charOffset += Tcl_NumUtfChars(string, length);
            count = extraBytes + length;
        }
        cmdInfoPtr->byteOffset = offset + count;
    } else {
        count = -1;
    }
    Tcl_RestoreResult(interp, &savedResult);
    Tcl_DStringFree(&command);

    Tcl_Release(interp);
    Tcl_Release(cmdInfoPtr);
    return count;
}

/*
 * LostSelection --
 *	Lost procedure of "selection own -command": runs the script at global level (errors are
 *	background errors), keeps the interpreter's result, and frees the record.
 */
GV_LOCAL void LostSelection(ClientData clientData)
{
    GvLostCommand *lostPtr = (GvLostCommand *)clientData;
    Tcl_Interp *interp = lostPtr->interp;
    Tcl_Preserve(interp);
    Tcl_Obj *resultObj = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(resultObj);
    Tcl_ResetResult(interp);
    if (Tcl_GlobalEval(interp, lostPtr->command) != TCL_OK) {
        Tcl_BackgroundError(interp);
    }
    Tcl_SetObjResult(interp, resultObj);
    Tcl_DecrRefCount(resultObj);
    Tcl_Release(interp);
    Tcl_Free((char *)lostPtr);
}

/*
 * GvSelDeadWindow --
 *	Forgets a dying window's handlers and ownerships; no lost procedure is called.
 */
void GvSelDeadWindow(GvWindowRec *winPtr)
{
    while (winPtr->selectionHandlers != NULL) {
        GvSelHandler *selPtr = winPtr->selectionHandlers;
        winPtr->selectionHandlers = selPtr->nextPtr;
        FreeHandler(selPtr);
    }

    GvDisplayRec *dispPtr = winPtr->displayRec;
    GvSelectionInfo *prevPtr = NULL;
    GvSelectionInfo *infoPtr = dispPtr->selectionInfoPtr;
    while (infoPtr != NULL) {
        GvSelectionInfo *nextPtr = infoPtr->nextPtr;
        if (infoPtr->owner == winPtr) {
            UnlinkInfo(dispPtr, infoPtr, prevPtr);
            FreeLostData(infoPtr->clearProc, infoPtr->clearData);
            Tcl_Free((char *)infoPtr);
        } else {
            prevPtr = infoPtr;
        }
        infoPtr = nextPtr;
    }

    /* The clipboard must not keep pointing at an application that is going away. */
    if (winPtr->app != NULL && winPtr->app->mainWindow == winPtr &&
        dispPtr->clipboardAppPtr == winPtr->app) {
        dispPtr->clipboardAppPtr = NULL;
    }
}

/*
 * GvSelEventProc --
 *	SelectionClear: the window lost a selection to someone else; its record goes and its
 *	lost procedure is called, unless the event is older than the ownership.
 */
void GvSelEventProc(Gv_Window gvwin, XEvent *eventPtr)
{
    if (eventPtr->type != SelectionClear) {
        return;
    }
    GvDisplayRec *dispPtr = gvwin->displayRec;
    GvSelectionInfo *prevPtr;
    GvSelectionInfo *infoPtr = FindInfo(dispPtr, eventPtr->xselectionclear.selection, &prevPtr);
    if (infoPtr == NULL || infoPtr->owner != gvwin ||
        eventPtr->xselectionclear.serial < infoPtr->time) {
        return;
    }
    UnlinkInfo(dispPtr, infoPtr, prevPtr);
    if (infoPtr->clearProc != NULL) {
        infoPtr->clearProc(infoPtr->clearData);
    }
    Tcl_Free((char *)infoPtr);
}

/*
 * GvSelPropProc --
 *	Property events carry no selection traffic on this platform.
 */
void GvSelPropProc(XEvent *) {}

/* Gv_GetSelProc of "selection get": collects the chunks in a dynamic string. */
GV_LOCAL int SelGetProc(ClientData clientData, Tcl_Interp *, char *portion)
{
    Tcl_DStringAppend((Tcl_DString *)clientData, portion, -1);
    return TCL_OK;
}

/* The options of one subcommand: letters after the dash and the full names. */
typedef struct SelOptions {
    const char *displayOf;
    const char *selection;
    const char *type;
    const char *format;
    const char *command;
} SelOptions;

/*
 * ParseOptions --
 *	Reads the leading "-name value" pairs of a subcommand whose options are listed in
 *	allowed (first letters after the dash). Sets *countPtr and *argsPtr to the words after the
 *	options. TCL_ERROR with a message for a missing value or an unknown option.
 */
GV_LOCAL int ParseOptions(Tcl_Interp *interp, const char *allowed, int argc, const char **argv,
                          SelOptions *opts, int *countPtr, const char ***argsPtr)
{
    static const char *const names[] = {"-displayof", "-selection", "-type", "-format", "-command"};
    memset(opts, 0, sizeof(SelOptions));
    int count = argc;
    const char **args = argv;
    for (; count > 0; count -= 2, args += 2) {
        const char *string = args[0];
        if (string[0] != '-') {
            break;
        }
        if (count < 2) {
            Tcl_AppendResult(interp, "value for \"", string, "\" missing", (char *)NULL);
            return TCL_ERROR;
        }
        size_t length = strlen(string);
        const char **slot = NULL;
        char c = string[1];
        if (c != 0 && strchr(allowed, c) != NULL) {
            int which = (int)(strchr("dstfc", c) - "dstfc");
            if (strncmp(string, names[which], length) == 0) {
                const char **slots[] = {&opts->displayOf, &opts->selection, &opts->type,
                                        &opts->format, &opts->command};
                slot = slots[which];
            }
        }
        if (slot == NULL) {
            Tcl_AppendResult(interp, "unknown option \"", string, "\"", (char *)NULL);
            return TCL_ERROR;
        }
        *slot = args[1];
    }
    *countPtr = count;
    *argsPtr = args;
    return TCL_OK;
}

/* Wrong-count message of a subcommand. */
GV_LOCAL int SelWrongArgs(Tcl_Interp *interp, const char *cmdName, const char *rest)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", cmdName, rest, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* The window named path (or gvwin itself for NULL); NULL with a message. */
GV_LOCAL Gv_Window SelWindow(Tcl_Interp *interp, const char *path, Gv_Window gvwin)
{
    return (path == NULL) ? gvwin : Gv_NameToWindow(interp, path, gvwin);
}

GV_LOCAL Atom SelAtom(Gv_Window gvwin, const char *name, Atom defaultAtom)
{
    return (name == NULL) ? defaultAtom : Gv_InternAtom(gvwin, name);
}

/* "selection clear ?-displayof w? ?-selection s? ?w?" */
GV_LOCAL int SelClear(Gv_Window gvwin, Tcl_Interp *interp, int argc, const char **argv)
{
    SelOptions opts;
    int count;
    const char **args;
    if (ParseOptions(interp, "ds", argc - 2, argv + 2, &opts, &count, &args) != TCL_OK) {
        return TCL_ERROR;
    }
    if (count == 1) {
        opts.displayOf = args[0];
    } else if (count > 1) {
        return SelWrongArgs(interp, argv[0], " clear ?options?");
    }
    Gv_Window win = SelWindow(interp, opts.displayOf, gvwin);
    if (win == NULL) {
        return TCL_ERROR;
    }
    Gv_ClearSelection(win, SelAtom(win, opts.selection, XA_PRIMARY));
    return TCL_OK;
}

/* "selection get ?-displayof w? ?-selection s? ?-type t? ?t?" */
GV_LOCAL int SelGet(Gv_Window gvwin, Tcl_Interp *interp, int argc, const char **argv)
{
    SelOptions opts;
    int count;
    const char **args;
    if (ParseOptions(interp, "dst", argc - 2, argv + 2, &opts, &count, &args) != TCL_OK) {
        return TCL_ERROR;
    }
    if (count == 1) {
        opts.type = args[0];
    } else if (count > 1) {
        return SelWrongArgs(interp, argv[0], " get ?options?");
    }
    Gv_Window win = SelWindow(interp, opts.displayOf, gvwin);
    if (win == NULL) {
        return TCL_ERROR;
    }
    Tcl_DString selBytes;
    Tcl_DStringInit(&selBytes);
    int result = Gv_GetSelection(interp, win, SelAtom(win, opts.selection, XA_PRIMARY),
                                 SelAtom(win, opts.type, XA_STRING), SelGetProc, &selBytes);
    if (result == TCL_OK) {
        Tcl_DStringResult(interp, &selBytes);
    } else {
        Tcl_DStringFree(&selBytes);
    }
    return result;
}

/* "selection handle ?-format f? ?-selection s? ?-type t? window command ?type? ?format?" */
GV_LOCAL int SelHandle(Gv_Window gvwin, Tcl_Interp *interp, int argc, const char **argv)
{
    SelOptions opts;
    int count;
    const char **args;
    if (ParseOptions(interp, "fst", argc - 2, argv + 2, &opts, &count, &args) != TCL_OK) {
        return TCL_ERROR;
    }
    if (count < 2 || count > 4) {
        return SelWrongArgs(interp, argv[0], " handle ?options? window command");
    }
    Gv_Window win = Gv_NameToWindow(interp, args[0], gvwin);
    if (win == NULL) {
        return TCL_ERROR;
    }
    if (count > 2) {
        opts.type = args[2];
    }
    if (count > 3) {
        opts.format = args[3];
    }
    Atom selection = SelAtom(win, opts.selection, XA_PRIMARY);
    Atom target = SelAtom(win, opts.type, XA_STRING);
    Atom format = SelAtom(win, opts.format, XA_STRING);
    int cmdLength = (int)strlen(args[1]);
    if (cmdLength == 0) {
        Gv_DeleteSelHandler(win, selection, target);
        return TCL_OK;
    }
    GvCommandInfo *cmdInfoPtr =
        (GvCommandInfo *)Tcl_Alloc((unsigned int)(sizeof(GvCommandInfo) + (size_t)cmdLength));
    cmdInfoPtr->interp = interp;
    cmdInfoPtr->cmdLength = cmdLength;
    cmdInfoPtr->charOffset = 0;
    cmdInfoPtr->byteOffset = 0;
    cmdInfoPtr->buffer[0] = 0;
    memcpy(cmdInfoPtr->command, args[1], (size_t)cmdLength + 1);
    Gv_CreateSelHandler(win, selection, target, HandleTclCommand, cmdInfoPtr, format);
    return TCL_OK;
}

/* "selection own ?-command c? ?-displayof w? ?-selection s? ?window? ?command?" */
GV_LOCAL int SelOwn(Gv_Window gvwin, Tcl_Interp *interp, int argc, const char **argv)
{
    SelOptions opts;
    int count;
    const char **args;
    if (ParseOptions(interp, "cds", argc - 2, argv + 2, &opts, &count, &args) != TCL_OK) {
        return TCL_ERROR;
    }
    if (count > 2) {
        return SelWrongArgs(interp, argv[0], " own ?options? ?window?");
    }
    if (count == 0) {
        Gv_Window win = SelWindow(interp, opts.displayOf, gvwin);
        if (win == NULL) {
            return TCL_ERROR;
        }
        GvDisplayRec *dispPtr = win->displayRec;
        GvSelectionInfo *infoPtr =
            FindInfo(dispPtr, SelAtom(win, opts.selection, XA_PRIMARY), NULL);
        if (infoPtr != NULL && infoPtr->owner != dispPtr->clipWindow &&
            infoPtr->owner->path != NULL) {
            Tcl_SetResult(interp, infoPtr->owner->path, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    Gv_Window win = Gv_NameToWindow(interp, args[0], gvwin);
    if (win == NULL || !GvMakeWindowExistChecked(interp, win, NULL)) {
        return TCL_ERROR;
    }
    if (count == 2) {
        opts.command = args[1];
    }
    Atom selection = SelAtom(win, opts.selection, XA_PRIMARY);
    if (opts.command == NULL) {
        Gv_OwnSelection(win, selection, NULL, NULL);
        return TCL_OK;
    }
    size_t cmdLength = strlen(opts.command);
    GvLostCommand *lostPtr =
        (GvLostCommand *)Tcl_Alloc((unsigned int)(sizeof(GvLostCommand) + cmdLength));
    lostPtr->interp = interp;
    memcpy(lostPtr->command, opts.command, cmdLength + 1);
    Gv_OwnSelection(win, selection, LostSelection, lostPtr);
    return TCL_OK;
}

/*
 * Gv_SelectionCmd --
 *	The "selection" command; client data is the main window.
 */
int Gv_SelectionCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window gvwin = (Gv_Window)clientData;
    if (argc < 2) {
        return SelWrongArgs(interp, argv[0], " option ?arg arg ...?");
    }
    const char *word = argv[1];
    size_t length = strlen(word);
    char c = word[0];
    if (c == 'c' && strncmp(word, "clear", length) == 0) {
        return SelClear(gvwin, interp, argc, argv);
    } else if (c == 'g' && strncmp(word, "get", length) == 0) {
        return SelGet(gvwin, interp, argc, argv);
    } else if (c == 'h' && strncmp(word, "handle", length) == 0) {
        return SelHandle(gvwin, interp, argc, argv);
    } else if (c == 'o' && strncmp(word, "own", length) == 0) {
        return SelOwn(gvwin, interp, argc, argv);
    }
    Tcl_AppendResult(interp, "bad option \"", word, "\": must be clear, get, handle, or own",
                     (char *)NULL);
    return TCL_ERROR;
}
