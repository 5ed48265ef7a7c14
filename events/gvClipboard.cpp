/*
 * gvClipboard.cpp --
 *
 *	The clipboard: the "CLIPBOARD" selection owned by a hidden window of the display whose
 *	handlers serve the text appended per target, and the clipboard command.
 */
#include "gvSelect.h"
#include <stdio.h>

/*
 * ClipboardHandler --
 *	Serves a clipboard target's appended pieces from byte offset. Returns the bytes stored.
 */
GV_LOCAL int ClipboardHandler(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    GvClipboardTarget *targetPtr = (GvClipboardTarget *)clientData;
    GvClipboardBuffer *cbPtr = targetPtr->firstBufferPtr;
    long skip = offset;
    while (cbPtr != NULL && skip >= cbPtr->length) {
        skip -= cbPtr->length;
        cbPtr = cbPtr->nextPtr;
    }
    int count = 0;
    while (cbPtr != NULL && count < maxBytes) {
        long n = cbPtr->length - skip;
        if (n > maxBytes - count) {
            n = maxBytes - count;
        }
        memcpy(buffer + count, cbPtr->buffer + skip, (size_t)n);
        count += (int)n;
        skip = 0;
        cbPtr = cbPtr->nextPtr;
    }
    return count;
}

/* Serves a string held by the display (the application name) from byte offset. */
GV_LOCAL int ServeString(const char *string, int offset, char *buffer, int maxBytes)
{
    int length = (int)strlen(string);
    if (offset >= length) {
        return 0;
    }
    int count = length - offset;
    if (count > maxBytes) {
        count = maxBytes;
    }
    memcpy(buffer, string + offset, (size_t)count);
    return count;
}

/* GV_APPLICATION of the clipboard: the name of the application that filled it. */
GV_LOCAL int ClipboardAppHandler(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    GvDisplayRec *dispPtr = (GvDisplayRec *)clientData;
    const char *name = "";
    if (dispPtr->clipboardAppPtr != NULL && dispPtr->clipboardAppPtr->mainWindow != NULL) {
        name = dispPtr->clipboardAppPtr->mainWindow->name;
    }
    return ServeString(name, offset, buffer, maxBytes);
}

/* GV_WINDOW of the clipboard: always ".". */
GV_LOCAL int ClipboardWindowHandler(ClientData, int offset, char *buffer, int maxBytes)
{
    return ServeString(".", offset, buffer, maxBytes);
}

/* Lost procedure of the clipboard window: another owner took "CLIPBOARD". */
GV_LOCAL void ClipboardLostSel(ClientData clientData)
{
    ((GvDisplayRec *)clientData)->clipboardActive = 0;
}

/*
 * GvClipInit --
 *	Creates the display's hidden clipboard window and its two fixed handlers. The window has
 *	no application; it lives as long as the display. Returns TCL_OK.
 */
int GvClipInit(Tcl_Interp *, GvDisplayRec *dispPtr)
{
    dispPtr->clipTargetPtr = NULL;
    dispPtr->clipboardActive = 0;
    dispPtr->clipboardAppPtr = NULL;

    GvWindowRec *winPtr = GvAllocWindow(dispPtr, 0, NULL);
    winPtr->name = Gv_GetUid("_clip");
    XSetWindowAttributes atts;
    memset(&atts, 0, sizeof(atts));
    atts.override_redirect = True;
    Gv_ChangeWindowAttributes(winPtr, CWOverrideRedirect, &atts);
    Gv_MakeWindowExist(winPtr);
    dispPtr->clipWindow = winPtr;

    if (dispPtr->multipleAtom == None) {
        GvSelInit(winPtr);
    }
    Gv_CreateSelHandler(winPtr, dispPtr->clipboardAtom, dispPtr->applicationAtom,
                        ClipboardAppHandler, dispPtr, XA_STRING);
    Gv_CreateSelHandler(winPtr, dispPtr->clipboardAtom, dispPtr->windowAtom, ClipboardWindowHandler,
                        dispPtr, XA_STRING);
    return TCL_OK;
}

/* Makes the clipboard window the owner of "CLIPBOARD" again. */
GV_LOCAL void ClaimClipboard(GvDisplayRec *dispPtr)
{
    Gv_OwnSelection(dispPtr->clipWindow, dispPtr->clipboardAtom, ClipboardLostSel, dispPtr);
    dispPtr->clipboardActive = 1;
}

/*
 * Gv_ClipboardClear --
 *	Starts a new clipboard content owned by the window's application: every target and its
 *	text goes, and this process owns "CLIPBOARD". Returns a Tcl result code.
 */
int Gv_ClipboardClear(Tcl_Interp *interp, Gv_Window gvwin)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->clipWindow == NULL && GvClipInit(interp, dispPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    GvClipboardTarget *targetPtr = dispPtr->clipTargetPtr;
    while (targetPtr != NULL) {
        GvClipboardTarget *nextTargetPtr = targetPtr->nextPtr;
        GvClipboardBuffer *cbPtr = targetPtr->firstBufferPtr;
        while (cbPtr != NULL) {
            GvClipboardBuffer *nextPtr = cbPtr->nextPtr;
            Tcl_Free(cbPtr->buffer);
            Tcl_Free((char *)cbPtr);
            cbPtr = nextPtr;
        }
        Gv_DeleteSelHandler(dispPtr->clipWindow, dispPtr->clipboardAtom, targetPtr->type);
        Tcl_Free((char *)targetPtr);
        targetPtr = nextTargetPtr;
    }
    dispPtr->clipTargetPtr = NULL;

    if (!dispPtr->clipboardActive) {
        ClaimClipboard(dispPtr);
    }
    dispPtr->clipboardAppPtr = gvwin->app;
    return TCL_OK;
}

/*
 * Gv_ClipboardAppend --
 *	Appends text to the clipboard's target type (reported as format). Another application's
 *	content is cleared first. Returns TCL_ERROR with a message when the target exists with
 *	another format; the clipboard is then unchanged.
 */
int Gv_ClipboardAppend(Tcl_Interp *interp, Gv_Window gvwin, Atom type, Atom format,
                       const char *buffer)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->clipWindow == NULL || dispPtr->clipboardAppPtr != gvwin->app) {
        if (Gv_ClipboardClear(interp, gvwin) != TCL_OK) {
            return TCL_ERROR;
        }
    } else if (!dispPtr->clipboardActive) {
        ClaimClipboard(dispPtr);
    }

    GvClipboardTarget *targetPtr;
    for (targetPtr = dispPtr->clipTargetPtr; targetPtr != NULL; targetPtr = targetPtr->nextPtr) {
        if (targetPtr->type == type) {
            break;
        }
    }
    if (targetPtr == NULL) {
        targetPtr = (GvClipboardTarget *)Tcl_Alloc(sizeof(GvClipboardTarget));
        targetPtr->type = type;
        targetPtr->format = format;
        targetPtr->firstBufferPtr = NULL;
        targetPtr->lastBufferPtr = NULL;
        targetPtr->nextPtr = dispPtr->clipTargetPtr;
        dispPtr->clipTargetPtr = targetPtr;
        Gv_CreateSelHandler(dispPtr->clipWindow, dispPtr->clipboardAtom, type, ClipboardHandler,
                            targetPtr, format);
    } else if (targetPtr->format != format) {
        Tcl_AppendResult(interp, "format \"", Gv_GetAtomName(gvwin, format),
                         "\" does not match current format \"",
                         Gv_GetAtomName(gvwin, targetPtr->format), "\" for ",
                         Gv_GetAtomName(gvwin, type), (char *)NULL);
        return TCL_ERROR;
    }

    GvClipboardBuffer *cbPtr = (GvClipboardBuffer *)Tcl_Alloc(sizeof(GvClipboardBuffer));
    cbPtr->nextPtr = NULL;
    cbPtr->length = (long)strlen(buffer);
    cbPtr->buffer = Tcl_Alloc((unsigned int)cbPtr->length + 1);
    memcpy(cbPtr->buffer, buffer, (size_t)cbPtr->length + 1);
    if (targetPtr->lastBufferPtr == NULL) {
        targetPtr->firstBufferPtr = cbPtr;
    } else {
        targetPtr->lastBufferPtr->nextPtr = cbPtr;
    }
    targetPtr->lastBufferPtr = cbPtr;

    GvpSelUpdateClipboard(dispPtr->clipWindow);
    return TCL_OK;
}

/* "clipboard append ?-displayof w? ?-format f? ?-type t? ?--? data" */
GV_LOCAL int ClipAppend(Gv_Window gvwin, Tcl_Interp *interp, int argc, const char **argv)
{
    const char *path = NULL;
    const char *targetName = NULL;
    const char *formatName = NULL;
    int count = argc - 2;
    const char **args = argv + 2;
    for (; count > 1; count -= 2, args += 2) {
        const char *string = args[0];
        if (string[0] != '-') {
            break;
        }
        char c = string[1];
        size_t length = strlen(string);
        if (c == '-' && length == 2) {
            args++;
            count--;
            break;
        }
        if (c == 'd' && strncmp(string, "-displayof", length) == 0) {
            path = args[1];
        } else if (c == 'f' && strncmp(string, "-format", length) == 0) {
            formatName = args[1];
        } else if (c == 't' && strncmp(string, "-type", length) == 0) {
            targetName = args[1];
        } else {
            Tcl_AppendResult(interp, "unknown option \"", string, "\"", (char *)NULL);
            return TCL_ERROR;
        }
    }
    if (count != 1) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " append ?options? data\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (path != NULL) {
        gvwin = Gv_NameToWindow(interp, path, gvwin);
        if (gvwin == NULL) {
            return TCL_ERROR;
        }
    }
    Atom target = (targetName != NULL) ? Gv_InternAtom(gvwin, targetName) : XA_STRING;
    Atom format = (formatName != NULL) ? Gv_InternAtom(gvwin, formatName) : XA_STRING;
    return Gv_ClipboardAppend(interp, gvwin, target, format, args[0]);
}

/* "clipboard clear ?-displayof w?" */
GV_LOCAL int ClipClear(Gv_Window gvwin, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 2 && argc != 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " clear ?options?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (argc == 4) {
        size_t length = strlen(argv[2]);
        if (length < 2 || strncmp(argv[2], "-displayof", length) != 0) {
            Tcl_AppendResult(interp, "unknown option \"", argv[2], "\"", (char *)NULL);
            return TCL_ERROR;
        }
        gvwin = Gv_NameToWindow(interp, argv[3], gvwin);
        if (gvwin == NULL) {
            return TCL_ERROR;
        }
    }
    return Gv_ClipboardClear(interp, gvwin);
}

/*
 * Gv_ClipboardCmd --
 *	The "clipboard" command; client data is the main window.
 */
int Gv_ClipboardCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window gvwin = (Gv_Window)clientData;
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option ?arg arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    const char *word = argv[1];
    size_t length = strlen(word);
    char c = word[0];
    if (c == 'a' && strncmp(word, "append", length) == 0) {
        return ClipAppend(gvwin, interp, argc, argv);
    } else if (c == 'c' && strncmp(word, "clear", length) == 0) {
        return ClipClear(gvwin, interp, argc, argv);
    }
    char message[120];
    snprintf(message, sizeof(message), "bad option \"%.50s\": must be clear or append", word);
    Tcl_SetResult(interp, message, TCL_VOLATILE);
    return TCL_ERROR;
}
