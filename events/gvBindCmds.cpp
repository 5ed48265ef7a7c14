/*
 * gvBindCmds.cpp --
 *
 *	The script side of the binding engine: the bind, bindtags and event commands, the
 *	application's virtual-event table (event add, delete and info) and event generate with
 *	its pointer warp.
 */
#include "gvBindInt.h"
#include <stdio.h>

/*
 * Gv_BindCmd --
 *	"bind tag ?sequence? ?script?": creates, deletes, reports or lists bindings.
 */
int Gv_BindCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    if (argc < 2 || argc > 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " window ?pattern? ?command?\"", (char *)NULL);
        return TCL_ERROR;
    }
    ClientData object;
    if (argv[1][0] == '.') {
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[1], mainWin);
        if (winPtr == NULL) {
            return TCL_ERROR;
        }
        object = (ClientData)winPtr->path;
    } else {
        object = (ClientData)Gv_GetUid(argv[1]);
    }
    Gv_BindingTable table = mainWin->app->bindingTable;

    if (argc == 4) {
        const char *script = argv[3];
        if (script[0] == '\0') {
            return Gv_DeleteBinding(interp, table, object, argv[2]);
        }
        int append = 0;
        if (script[0] == '+') {
            script++;
            append = 1;
        }
        if (Gv_CreateBinding(interp, table, object, argv[2], script, append) == 0) {
            return TCL_ERROR;
        }
        return TCL_OK;
    }
    if (argc == 3) {
        const char *command = Gv_GetBinding(interp, table, object, argv[2]);
        if (command == NULL) {
            Tcl_ResetResult(interp);
            return TCL_OK;
        }
        Tcl_SetResult(interp, (char *)command, TCL_VOLATILE);
        return TCL_OK;
    }
    Gv_GetAllBindings(interp, table, object);
    return TCL_OK;
}

/*
 * Gv_BindtagsCmd --
 *	"bindtags window ?tagList?": reports or sets the window's binding tags.
 */
int Gv_BindtagsCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    if (argc < 2 || argc > 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " window ?tags?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[1], mainWin);
    if (winPtr == NULL) {
        return TCL_ERROR;
    }
    if (argc == 2) {
        if (winPtr->bindTags == NULL) {
            Tcl_AppendElement(interp, winPtr->path);
            if (winPtr->className != NULL) {
                Tcl_AppendElement(interp, winPtr->className);
            }
            GvWindowRec *topPtr = winPtr;
            while (topPtr != NULL && !(topPtr->flags & GV_WIN_TOPLEVEL)) {
                topPtr = topPtr->parent;
            }
            if (topPtr != NULL && topPtr != winPtr) {
                Tcl_AppendElement(interp, topPtr->path);
            }
            Tcl_AppendElement(interp, "all");
        } else {
            for (int i = 0; i < winPtr->bindTagCount; i++) {
                Tcl_AppendElement(interp, (const char *)winPtr->bindTags[i]);
            }
        }
        return TCL_OK;
    }
    int tagArgc;
    const char **tagArgv;
    if (Tcl_SplitList(interp, argv[2], &tagArgc, &tagArgv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (winPtr->bindTags != NULL) {
        GvFreeBindingTags(winPtr);
    }
    if (argv[2][0] == '\0' || tagArgc == 0) {
        Tcl_Free((char *)tagArgv);
        return TCL_OK;
    }
    winPtr->bindTags = (ClientData *)Tcl_Alloc((unsigned)tagArgc * sizeof(ClientData));
    for (int i = 0; i < tagArgc; i++) {
        const char *p = tagArgv[i];
        if (p[0] == '.') {
            size_t length = strlen(p);
            char *copy = Tcl_Alloc((unsigned)length + 1);
            memcpy(copy, p, length + 1);
            winPtr->bindTags[i] = (ClientData)copy;
        } else {
            winPtr->bindTags[i] = (ClientData)Gv_GetUid(p);
        }
    }
    winPtr->bindTagCount = tagArgc;
    Tcl_Free((char *)tagArgv);
    return TCL_OK;
}

/*
 * GvInitVirtualEventTable --
 *	Empties a new virtual-event table.
 */
void GvInitVirtualEventTable(GvVirtualEventTable *vetPtr)
{
    Tcl_InitHashTable(&vetPtr->patternTable, sizeof(GvPatternKey) / sizeof(int));
    Tcl_InitHashTable(&vetPtr->nameTable, TCL_ONE_WORD_KEYS);
}

/*
 * GvDeleteVirtualEventTable --
 *	Frees every sequence of the table with its owners and every owned list.
 */
void GvDeleteVirtualEventTable(GvVirtualEventTable *vetPtr)
{
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&vetPtr->patternTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
        while (psPtr != NULL) {
            GvBindingSequence *nextPtr = psPtr->nextSeqPtr;
            GvFreeSequence(psPtr);
            psPtr = nextPtr;
        }
    }
    Tcl_DeleteHashTable(&vetPtr->patternTable);
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&vetPtr->nameTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        Tcl_Free((char *)Tcl_GetHashValue(hPtr));
    }
    Tcl_DeleteHashTable(&vetPtr->nameTable);
}

/*
 * GetVirtualEventUid --
 *	The uid of the name inside "<<name>>", or NULL with "virtual event "TEXT" is badly
 *	formed".
 */
GV_LOCAL Gv_Uid GetVirtualEventUid(Tcl_Interp *interp, const char *virtString)
{
    size_t length = strlen(virtString);
    if (length < 5 || virtString[0] != '<' || virtString[1] != '<' ||
        virtString[length - 2] != '>' || virtString[length - 1] != '>') {
        Tcl_AppendResult(interp, "virtual event \"", virtString, "\" is badly formed",
                         (char *)NULL);
        return NULL;
    }
    Tcl_DString name;
    Tcl_DStringInit(&name);
    Tcl_DStringAppend(&name, virtString + 2, (int)length - 4);
    Gv_Uid uid = Gv_GetUid(Tcl_DStringValue(&name));
    Tcl_DStringFree(&name);
    return uid;
}

/*
 * CreateVirtualEvent --
 *	Makes eventString one of the physical sequences of the virtual event. TCL_ERROR with a
 *	message when either cannot be parsed.
 */
GV_LOCAL int CreateVirtualEvent(Tcl_Interp *interp, GvVirtualEventTable *vetPtr,
                                const char *virtString, const char *eventString)
{
    Gv_Uid virtUid = GetVirtualEventUid(interp, virtString);
    if (virtUid == NULL) {
        return TCL_ERROR;
    }
    unsigned long mask;
    GvBindingSequence *psPtr =
        GvFindSequence(interp, &vetPtr->patternTable, NULL, eventString, 1, 0, &mask);
    if (psPtr == NULL) {
        return TCL_ERROR;
    }
    /* The sequence is a definition, never called. */
    psPtr->eventProc = GV_SCRIPT_BINDING;

    int isNew;
    Tcl_HashEntry *vhPtr = Tcl_CreateHashEntry(&vetPtr->nameTable, (char *)virtUid, &isNew);
    GvPhysicalsOwned *poPtr = (GvPhysicalsOwned *)Tcl_GetHashValue(vhPtr);
    if (isNew) {
        poPtr = NULL;
    } else {
        for (int i = 0; i < poPtr->numOwned; i++) {
            if (poPtr->patSeqs[i] == psPtr) {
                return TCL_OK;
            }
        }
    }
    int owned = poPtr ? poPtr->numOwned : 0;
    poPtr = (GvPhysicalsOwned *)Tcl_Realloc(
        (char *)poPtr, (unsigned)(sizeof(GvPhysicalsOwned) + owned * sizeof(GvBindingSequence *)));
    poPtr->numOwned = owned + 1;
    poPtr->patSeqs[owned] = psPtr;
    Tcl_SetHashValue(vhPtr, poPtr);

    GvVirtualOwners *voPtr = psPtr->voPtr;
    int owners = voPtr ? voPtr->numOwners : 0;
    voPtr = (GvVirtualOwners *)Tcl_Realloc(
        (char *)voPtr, (unsigned)(sizeof(GvVirtualOwners) + owners * sizeof(Tcl_HashEntry *)));
    voPtr->numOwners = owners + 1;
    voPtr->owners[owners] = vhPtr;
    psPtr->voPtr = voPtr;
    return TCL_OK;
}

/* Removes a sequence from its pattern chain in a virtual-event table. */
GV_LOCAL void UnlinkVirtualSequence(GvBindingSequence *psPtr)
{
    GvBindingSequence *headPtr = (GvBindingSequence *)Tcl_GetHashValue(psPtr->hPtr);
    if (headPtr == psPtr) {
        if (psPtr->nextSeqPtr == NULL) {
            Tcl_DeleteHashEntry(psPtr->hPtr);
        } else {
            Tcl_SetHashValue(psPtr->hPtr, psPtr->nextSeqPtr);
        }
        return;
    }
    for (GvBindingSequence *prevPtr = headPtr;; prevPtr = prevPtr->nextSeqPtr) {
        if (prevPtr == NULL) {
            Tcl_Panic("DeleteVirtualEvent couldn't find on hash chain");
        }
        if (prevPtr->nextSeqPtr == psPtr) {
            prevPtr->nextSeqPtr = psPtr->nextSeqPtr;
            return;
        }
    }
}

/*
 * DeleteVirtualEvent --
 *	Removes one physical sequence (eventString) or all (NULL) from a virtual event.
 *	TCL_ERROR only for a bad name or a sequence that cannot be parsed.
 */
GV_LOCAL int DeleteVirtualEvent(Tcl_Interp *interp, GvVirtualEventTable *vetPtr,
                                const char *virtString, const char *eventString)
{
    Gv_Uid virtUid = GetVirtualEventUid(interp, virtString);
    if (virtUid == NULL) {
        return TCL_ERROR;
    }
    Tcl_HashEntry *vhPtr = Tcl_FindHashEntry(&vetPtr->nameTable, (char *)virtUid);
    GvBindingSequence *eventPSPtr = NULL;
    if (eventString != NULL) {
        unsigned long mask;
        Tcl_ResetResult(interp);
        eventPSPtr = GvFindSequence(interp, &vetPtr->patternTable, NULL, eventString, 0, 0, &mask);
        if (eventPSPtr == NULL) {
            const char *string = Tcl_GetStringResult(interp);
            return (string[0] != '\0') ? TCL_ERROR : TCL_OK;
        }
    }
    if (vhPtr == NULL) {
        return TCL_OK;
    }
    GvPhysicalsOwned *poPtr = (GvPhysicalsOwned *)Tcl_GetHashValue(vhPtr);
    for (int iPhys = poPtr->numOwned; --iPhys >= 0;) {
        GvBindingSequence *psPtr = poPtr->patSeqs[iPhys];
        if (eventPSPtr != NULL && psPtr != eventPSPtr) {
            continue;
        }
        GvVirtualOwners *voPtr = psPtr->voPtr;
        int iVirt;
        for (iVirt = 0; iVirt < voPtr->numOwners; iVirt++) {
            if (voPtr->owners[iVirt] == vhPtr) {
                break;
            }
        }
        if (iVirt == voPtr->numOwners) {
            Tcl_Panic("DeleteVirtualEvent: couldn't find owner");
        }
        voPtr->numOwners--;
        if (voPtr->numOwners == 0) {
            UnlinkVirtualSequence(psPtr);
            GvFreeSequence(psPtr);
        } else {
            voPtr->owners[iVirt] = voPtr->owners[voPtr->numOwners];
        }
        if (eventPSPtr != NULL) {
            poPtr->numOwned--;
            poPtr->patSeqs[iPhys] = poPtr->patSeqs[poPtr->numOwned];
            break;
        }
        poPtr->numOwned--;
    }
    if (poPtr->numOwned == 0) {
        Tcl_Free((char *)poPtr);
        Tcl_DeleteHashEntry(vhPtr);
    }
    return TCL_OK;
}

/*
 * GetVirtualEventInfo --
 *	Sets the result to the text forms of the virtual event's sequences (empty when it is
 *	not defined). TCL_ERROR only for a badly formed name.
 */
GV_LOCAL int GetVirtualEventInfo(Tcl_Interp *interp, GvVirtualEventTable *vetPtr,
                                 const char *virtString)
{
    Gv_Uid virtUid = GetVirtualEventUid(interp, virtString);
    if (virtUid == NULL) {
        return TCL_ERROR;
    }
    Tcl_HashEntry *vhPtr = Tcl_FindHashEntry(&vetPtr->nameTable, (char *)virtUid);
    if (vhPtr != NULL) {
        GvPhysicalsOwned *poPtr = (GvPhysicalsOwned *)Tcl_GetHashValue(vhPtr);
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        for (int i = 0; i < poPtr->numOwned; i++) {
            Tcl_DStringSetLength(&ds, 0);
            GvGetPatternString(poPtr->patSeqs[i], &ds);
            Tcl_AppendElement(interp, Tcl_DStringValue(&ds));
        }
        Tcl_DStringFree(&ds);
    }
    return TCL_OK;
}

/* Sets the result to the list of all virtual events, each as <<name>>. */
GV_LOCAL void GetAllVirtualEvents(Tcl_Interp *interp, GvVirtualEventTable *vetPtr)
{
    Tcl_HashSearch search;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&vetPtr->nameTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        Tcl_DStringSetLength(&ds, 0);
        Tcl_DStringAppend(&ds, "<<", 2);
        Tcl_DStringAppend(&ds, (const char *)Tcl_GetHashKey(&vetPtr->nameTable, hPtr), -1);
        Tcl_DStringAppend(&ds, ">>", 2);
        Tcl_AppendElement(interp, Tcl_DStringValue(&ds));
    }
    Tcl_DStringFree(&ds);
}

/*
 * NameToWindow --
 *	A window option's value: a path, or a native id (None when it is no toolkit window).
 *	Returns 1 with *gvwinPtr set, or 0 with a message.
 */
GV_LOCAL int NameToWindow(Tcl_Interp *interp, GvWindowRec *mainWin, Tcl_Obj *objPtr,
                          GvWindowRec **gvwinPtr)
{
    const char *name = Tcl_GetString(objPtr);
    if (name[0] == '.') {
        GvWindowRec *gvwin = Gv_NameToWindow(interp, name, mainWin);
        if (gvwin == NULL) {
            return 0;
        }
        *gvwinPtr = gvwin;
        return 1;
    }
    Window id;
    if (GvpScanWindowId(NULL, name, &id) != TCL_OK) {
        Tcl_AppendResult(interp, "bad window name/identifier \"", name, "\"", (char *)NULL);
        return 0;
    }
    *gvwinPtr = (id == None) ? NULL : Gv_IdToWindow(mainWin->xDisplay, id);
    return 1;
}

/* The pointer warp asked for by event generate -warp: done at idle time. */
GV_LOCAL void DoWarp(ClientData clientData)
{
    GvDisplayRec *dispPtr = (GvDisplayRec *)clientData;
    if (dispPtr->warpWindow != NULL && dispPtr->warpWindow->xid != None) {
        XWarpPointer(dispPtr->xDisplay, None, dispPtr->warpWindow->xid, 0, 0, 0, 0, dispPtr->warpX,
                     dispPtr->warpY);
    }
    XForceScreenSaver(dispPtr->xDisplay, ScreenSaverReset);
    dispPtr->warpInProgress = 0;
}

/* Options of event generate. */
static const char *const fieldStrings[] = {
    "-when",  "-above",  "-borderwidth", "-button",    "-count",  "-delta",    "-detail",
    "-focus", "-height", "-keycode",     "-keysym",    "-mode",   "-override", "-place",
    "-root",  "-rootx",  "-rooty",       "-sendevent", "-serial", "-state",    "-subwindow",
    "-time",  "-warp",   "-width",       "-window",    "-x",      "-y",        NULL};
enum {
    EVENT_WHEN,
    EVENT_ABOVE,
    EVENT_BORDER,
    EVENT_BUTTON,
    EVENT_COUNT,
    EVENT_DELTA,
    EVENT_DETAIL,
    EVENT_FOCUS,
    EVENT_HEIGHT,
    EVENT_KEYCODE,
    EVENT_KEYSYM,
    EVENT_MODE,
    EVENT_OVERRIDE,
    EVENT_PLACE,
    EVENT_ROOT,
    EVENT_ROOTX,
    EVENT_ROOTY,
    EVENT_SEND,
    EVENT_SERIAL,
    EVENT_STATE,
    EVENT_SUBWINDOW,
    EVENT_TIME,
    EVENT_WARP,
    EVENT_WIDTH,
    EVENT_WINDOW,
    EVENT_X,
    EVENT_Y
};

static const GvStateMapEntry queuePosition[] = {
    {-1, "now"}, {TCL_QUEUE_HEAD, "head"}, {TCL_QUEUE_MARK, "mark"}, {TCL_QUEUE_TAIL, "tail"},
    {-2, NULL},
};

#define GV_EV_POINTER_FIELDS (GV_EV_KEY_BUTTON_MOTION_VIRTUAL | GV_EV_CROSSING)
#define GV_EV_STRUCTURE                                                                            \
    (GV_EV_CREATE | GV_EV_DESTROY | GV_EV_UNMAP | GV_EV_MAP | GV_EV_REPARENT | GV_EV_CONFIG |      \
     GV_EV_GRAVITY | GV_EV_CIRC)

/*
 * HandleEventGenerate --
 *	"event generate window event ?option value ...?" (objv[0] is the window): builds the
 *	event and dispatches it now or queues it.
 */
GV_LOCAL int HandleEventGenerate(Tcl_Interp *interp, GvWindowRec *mainWin, int objc,
                                 Tcl_Obj *const objv[])
{
    const char *name = Tcl_GetString(objv[0]);
    GvWindowRec *gvwin = NULL;
    if (name[0] == '\0') {
        gvwin = mainWin;
    } else if (!NameToWindow(interp, mainWin, objv[0], &gvwin)) {
        return TCL_ERROR;
    }
    if (gvwin == NULL || gvwin->app != mainWin->app) {
        Tcl_AppendResult(interp, "window id \"", name, "\" doesn't exist in this application",
                         (char *)NULL);
        return TCL_ERROR;
    }

    const char *eventString = Tcl_GetString(objv[1]);
    const char *p = eventString;
    GvEventPattern pat;
    unsigned long eventMask = 0;
    int count = GvParseEventDescription(interp, &p, &pat, &eventMask);
    if (count == 0) {
        return TCL_ERROR;
    }
    if (count != 1) {
        Tcl_SetResult(interp, (char *)"Double or Triple modifier not allowed", TCL_STATIC);
        return TCL_ERROR;
    }
    if (*p != '\0') {
        Tcl_SetResult(interp, (char *)"only one event specification allowed", TCL_STATIC);
        return TCL_ERROR;
    }

    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xany.type = pat.eventType;
    event.xany.serial = NextRequest(gvwin->xDisplay);
    event.xany.send_event = False;
    event.xany.display = gvwin->xDisplay;
    event.xany.window = (name[0] == '\0') ? XRootWindow(gvwin->xDisplay, gvwin->screen)
                                          : (Gv_MakeWindowExist(gvwin), gvwin->xid);
    int category = GvEventCategory(pat.eventType);
    if (category & GV_EV_KEY_BUTTON_MOTION_VIRTUAL) {
        event.xkey.state = (unsigned int)pat.needMods;
        if ((category & GV_EV_KEY) && pat.eventType != GV_MOUSE_WHEEL_EVENT) {
            GvpSetKeycodeAndState(gvwin, (KeySym)pat.detail, &event);
        } else if (category & GV_EV_BUTTON) {
            event.xbutton.button = (unsigned int)(size_t)pat.detail;
        } else if (category & GV_EV_VIRTUAL) {
            ((GvVirtualEvent *)&event)->name = (Gv_Uid)pat.detail;
        }
    }
    if (category & GV_EV_STRUCTURE) {
        event.xcreatewindow.window = event.xany.window;
    }

    int position = -1, warp = 0;
    objc -= 2;
    objv += 2;
    for (int i = 0; i < objc; i += 2) {
        Tcl_Obj *optionPtr = objv[i];
        int index;
        if (Tcl_GetIndexFromObj(interp, optionPtr, fieldStrings, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return TCL_ERROR;
        }
        if (objc & 1) {
            Tcl_AppendResult(interp, "value for \"", Tcl_GetString(optionPtr), "\" missing",
                             (char *)NULL);
            return TCL_ERROR;
        }
        Tcl_Obj *valuePtr = objv[i + 1];
        int number = 0, allowed = 0;
        GvWindowRec *gvwin2 = NULL;

        switch (index) {
        case EVENT_WHEN:
            position = GvFindStateNumObj(interp, optionPtr, queuePosition, valuePtr);
            if (position < -1) {
                return TCL_ERROR;
            }
            allowed = 1;
            break;
        case EVENT_ABOVE:
            if (!NameToWindow(interp, mainWin, valuePtr, &gvwin2)) {
                return TCL_ERROR;
            }
            if (category & GV_EV_CONFIG) {
                event.xconfigure.above = (gvwin2 != NULL) ? gvwin2->xid : None;
                allowed = 1;
            }
            break;
        case EVENT_BORDER:
            if (Gv_GetPixelsFromObj(interp, gvwin, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_CREATE) {
                event.xcreatewindow.border_width = number;
                allowed = 1;
            } else if (category & GV_EV_CONFIG) {
                event.xconfigure.border_width = number;
                allowed = 1;
            }
            break;
        case EVENT_BUTTON:
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_BUTTON) {
                event.xbutton.button = (unsigned int)number;
                allowed = 1;
            }
            break;
        case EVENT_COUNT:
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_EXPOSE) {
                event.xexpose.count = number;
                allowed = 1;
            }
            break;
        case EVENT_DELTA:
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (pat.eventType == GV_MOUSE_WHEEL_EVENT) {
                event.xkey.keycode = (unsigned int)number;
                allowed = 1;
            }
            break;
        case EVENT_DETAIL:
            number = GvFindStateNumObj(interp, optionPtr, gvNotifyDetail, valuePtr);
            if (number < 0) {
                return TCL_ERROR;
            }
            if (category & GV_EV_FOCUS) {
                event.xfocus.detail = number;
                allowed = 1;
            } else if (category & GV_EV_CROSSING) {
                event.xcrossing.detail = number;
                allowed = 1;
            }
            break;
        case EVENT_FOCUS:
            if (Tcl_GetBooleanFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_CROSSING) {
                event.xcrossing.focus = number;
                allowed = 1;
            }
            break;
        case EVENT_HEIGHT:
            if (Gv_GetPixelsFromObj(interp, gvwin, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_EXPOSE) {
                event.xexpose.height = number;
                allowed = 1;
            } else if (category & GV_EV_CONFIG) {
                event.xconfigure.height = number;
                allowed = 1;
            }
            break;
        case EVENT_KEYCODE:
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if ((category & GV_EV_KEY) && pat.eventType != GV_MOUSE_WHEEL_EVENT) {
                event.xkey.keycode = (unsigned int)number;
                allowed = 1;
            }
            break;
        case EVENT_KEYSYM: {
            const char *value = Tcl_GetString(valuePtr);
            KeySym keysym = GvStringToKeysym(value);
            if (keysym == NoSymbol) {
                Tcl_AppendResult(interp, "unknown keysym \"", value, "\"", (char *)NULL);
                return TCL_ERROR;
            }
            if ((category & GV_EV_KEY) && pat.eventType != GV_MOUSE_WHEEL_EVENT) {
                GvpSetKeycodeAndState(gvwin, keysym, &event);
                if (event.xkey.keycode == 0) {
                    Tcl_AppendResult(interp, "no keycode for keysym \"", value, "\"", (char *)NULL);
                    return TCL_ERROR;
                }
                allowed = 1;
            }
            break;
        }
        case EVENT_MODE:
            number = GvFindStateNumObj(interp, optionPtr, gvNotifyMode, valuePtr);
            if (number < 0) {
                return TCL_ERROR;
            }
            if (category & GV_EV_CROSSING) {
                event.xcrossing.mode = number;
                allowed = 1;
            } else if (category & GV_EV_FOCUS) {
                event.xfocus.mode = number;
                allowed = 1;
            }
            break;
        case EVENT_OVERRIDE:
            if (Tcl_GetBooleanFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_CREATE) {
                event.xcreatewindow.override_redirect = number;
                allowed = 1;
            } else if (category & GV_EV_MAP) {
                event.xmap.override_redirect = number;
                allowed = 1;
            } else if (category & GV_EV_REPARENT) {
                event.xreparent.override_redirect = number;
                allowed = 1;
            } else if (category & GV_EV_CONFIG) {
                event.xconfigure.override_redirect = number;
                allowed = 1;
            }
            break;
        case EVENT_PLACE:
            number = GvFindStateNumObj(interp, optionPtr, gvCirculatePlace, valuePtr);
            if (number < 0) {
                return TCL_ERROR;
            }
            if (category & GV_EV_CIRC) {
                event.xcirculate.place = number;
                allowed = 1;
            }
            break;
        case EVENT_ROOT:
        case EVENT_SUBWINDOW:
            if (!NameToWindow(interp, mainWin, valuePtr, &gvwin2)) {
                return TCL_ERROR;
            }
            if (category & GV_EV_POINTER_FIELDS) {
                Window id = (gvwin2 != NULL) ? gvwin2->xid : None;
                if (index == EVENT_ROOT) {
                    event.xkey.root = id;
                } else {
                    event.xkey.subwindow = id;
                }
                allowed = 1;
            }
            break;
        case EVENT_ROOTX:
        case EVENT_ROOTY:
            if (Gv_GetPixelsFromObj(interp, gvwin, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_POINTER_FIELDS) {
                if (index == EVENT_ROOTX) {
                    event.xkey.x_root = number;
                } else {
                    event.xkey.y_root = number;
                }
                allowed = 1;
            }
            break;
        case EVENT_SEND: {
            const char *value = Tcl_GetString(valuePtr);
            if (value[0] >= '0' && value[0] <= '9') {
                if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                    return TCL_ERROR;
                }
            } else if (Tcl_GetBooleanFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            event.xany.send_event = number;
            allowed = 1;
            break;
        }
        case EVENT_SERIAL:
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            event.xany.serial = (unsigned long)number;
            allowed = 1;
            break;
        case EVENT_STATE:
            if (category & GV_EV_VISIBILITY) {
                number = GvFindStateNumObj(interp, optionPtr, gvVisibilityState, valuePtr);
                if (number < 0) {
                    return TCL_ERROR;
                }
                event.xvisibility.state = number;
                allowed = 1;
                break;
            }
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_KEY_BUTTON_MOTION_VIRTUAL) {
                event.xkey.state = (unsigned int)number;
                allowed = 1;
            } else if (category & GV_EV_CROSSING) {
                event.xcrossing.state = (unsigned int)number;
                allowed = 1;
            }
            break;
        case EVENT_TIME:
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_POINTER_FIELDS) {
                event.xkey.time = (Time)(unsigned int)number;
                allowed = 1;
            } else if (category & GV_EV_PROP) {
                event.xproperty.time = (Time)(unsigned int)number;
                allowed = 1;
            }
            break;
        case EVENT_WARP:
            if (Tcl_GetBooleanFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_KEY_BUTTON_MOTION_VIRTUAL) {
                warp = number;
                allowed = 1;
            }
            break;
        case EVENT_WIDTH:
            if (Gv_GetPixelsFromObj(interp, gvwin, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            if (category & GV_EV_EXPOSE) {
                event.xexpose.width = number;
                allowed = 1;
            } else if (category & (GV_EV_CREATE | GV_EV_CONFIG)) {
                if (category & GV_EV_CREATE) {
                    event.xcreatewindow.width = number;
                } else {
                    event.xconfigure.width = number;
                }
                allowed = 1;
            }
            break;
        case EVENT_WINDOW:
            if (!NameToWindow(interp, mainWin, valuePtr, &gvwin2)) {
                return TCL_ERROR;
            }
            if (category & GV_EV_STRUCTURE) {
                event.xcreatewindow.window = (gvwin2 != NULL) ? gvwin2->xid : None;
                allowed = 1;
            }
            break;
        case EVENT_X:
        case EVENT_Y: {
            if (Gv_GetPixelsFromObj(interp, gvwin, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
            int isX = (index == EVENT_X);
            if (category & GV_EV_POINTER_FIELDS) {
                int rootX, rootY;
                Gv_GetRootCoords(gvwin, &rootX, &rootY);
                if (isX) {
                    event.xkey.x = number;
                    event.xkey.x_root = rootX + number;
                } else {
                    event.xkey.y = number;
                    event.xkey.y_root = rootY + number;
                }
                allowed = 1;
            } else if (category & GV_EV_EXPOSE) {
                *(isX ? &event.xexpose.x : &event.xexpose.y) = number;
                allowed = 1;
            } else if (category & GV_EV_GRAVITY) {
                *(isX ? &event.xgravity.x : &event.xgravity.y) = number;
                allowed = 1;
            } else if (category & GV_EV_CONFIG) {
                *(isX ? &event.xconfigure.x : &event.xconfigure.y) = number;
                allowed = 1;
            } else if (category & GV_EV_CREATE) {
                *(isX ? &event.xcreatewindow.x : &event.xcreatewindow.y) = number;
                allowed = 1;
            } else if (category & GV_EV_REPARENT) {
                *(isX ? &event.xreparent.x : &event.xreparent.y) = number;
                allowed = 1;
            }
            break;
        }
        }
        if (!allowed) {
            Tcl_AppendResult(interp, eventString, " event doesn't accept \"",
                             Tcl_GetString(optionPtr), "\" option", (char *)NULL);
            return TCL_ERROR;
        }
    }

    if (position < 0) {
        Gv_HandleEvent(&event);
    } else {
        Gv_QueueWindowEvent(&event, (Tcl_QueuePosition)position);
    }
    GvDisplayRec *dispPtr = mainWin->displayRec;
    if (warp && Gv_IsMapped(gvwin) && !(gvwin->flags & GV_WIN_DEAD)) {
        dispPtr->warpWindow = gvwin;
        dispPtr->warpX = event.xkey.x;
        dispPtr->warpY = event.xkey.y;
        if (!dispPtr->warpInProgress) {
            dispPtr->warpInProgress = 1;
            Tcl_DoWhenIdle(DoWarp, dispPtr);
        }
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * Gv_EventObjCmd --
 *	"event option ?arg ...?": add, delete, generate, info.
 */
int Gv_EventObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const optionStrings[] = {"add", "delete", "generate", "info", NULL};
    enum { EVENT_ADD, EVENT_DELETE, EVENT_GENERATE, EVENT_INFO };
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], optionStrings, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    GvVirtualEventTable *vetPtr = &mainWin->app->bindState->virtualEventTable;

    switch (index) {
    case EVENT_ADD: {
        if (objc < 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "virtual sequence ?sequence ...?");
            return TCL_ERROR;
        }
        const char *name = Tcl_GetString(objv[2]);
        for (int i = 3; i < objc; i++) {
            if (CreateVirtualEvent(interp, vetPtr, name, Tcl_GetString(objv[i])) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        return TCL_OK;
    }
    case EVENT_DELETE: {
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "virtual ?sequence sequence ...?");
            return TCL_ERROR;
        }
        const char *name = Tcl_GetString(objv[2]);
        if (objc == 3) {
            return DeleteVirtualEvent(interp, vetPtr, name, NULL);
        }
        for (int i = 3; i < objc; i++) {
            if (DeleteVirtualEvent(interp, vetPtr, name, Tcl_GetString(objv[i])) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        return TCL_OK;
    }
    case EVENT_GENERATE:
        if (objc < 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "window event ?options?");
            return TCL_ERROR;
        }
        return HandleEventGenerate(interp, mainWin, objc - 2, objv + 2);
    case EVENT_INFO:
        if (objc == 2) {
            GetAllVirtualEvents(interp, vetPtr);
            return TCL_OK;
        }
        if (objc == 3) {
            return GetVirtualEventInfo(interp, vetPtr, Tcl_GetString(objv[2]));
        }
        Tcl_WrongNumArgs(interp, 2, objv, "?virtual?");
        return TCL_ERROR;
    }
    return TCL_OK;
}
