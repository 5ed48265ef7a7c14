/*
 * gvWinWm.cpp --
 *
 *	Top-level windows on Windows: every top-level (and ".") lives inside a native wrapper
 *	window of the class "GvTopLevel" that carries the title bar, border, system menu and
 *	menubar. This file keeps the window-manager record of each top-level, makes and re-makes
 *	its wrapper, keeps the wrapper's size and place in step with the requested geometry and
 *	with what the user does to the wrapper, and answers the window-manager entry points of
 *	the window, event and menu code. The wm command is in gvWinWmCmd.cpp.
 */
#include "gvWinWm.h"
#include <stdio.h>

/*
 * GvWmThreadData: the window manager's per-thread state (Tcl thread-specific data, zeroed at
 * first use, never freed).
 */
typedef struct GvWmThreadData {
    HPALETTE systemPalette;    /* the system palette, made on first map */
    GvWindowRec *createWindow; /* the top-level whose wrapper is being created, or NULL */
    int initialized;           /* InitWm has run in this thread */
    int firstWindow;           /* the next wrapper is the thread's first: activate it */
} GvWmThreadData;

static Tcl_ThreadDataKey wmDataKey;

/* The wrapper class, registered once per process (under Tcl's process-wide mutex). */
static const char gvTopLevelClassName[] = "GvTopLevel";
static int gvTopLevelClassRegistered = 0;
TCL_DECLARE_MUTEX(wmClassMutex)

GV_LOCAL LRESULT CALLBACK WmProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
GV_LOCAL void UpdateGeometryInfo(ClientData clientData);
GV_LOCAL void TopLevelEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void TopLevelReqProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void WmWaitMapProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void QueueConfigureNotify(GvWindowRec *winPtr);

/* The geometry manager of every top-level: its own requests reach the window manager. */
static const Gv_GeometryManager wmMgrType = {"wm", TopLevelReqProc, NULL};

GV_LOCAL GvWmThreadData *WmThreadData(void)
{
    return (GvWmThreadData *)Tcl_GetThreadData(&wmDataKey, sizeof(GvWmThreadData));
}

/* The window-manager record of a top-level (NULL for others and for the dead). */
GV_LOCAL GvWmInfo *WmOf(GvWindowRec *winPtr)
{
    return (GvWmInfo *)winPtr->wmInfo;
}

/* The native handle of a window record's own window, or NULL. */
GV_LOCAL HWND OwnHwnd(GvWindowRec *winPtr)
{
    return (winPtr->xid != None) ? (HWND)Gv_GetHWND(winPtr->xid) : NULL;
}

/* The top-level window whose wrapper is hwnd, or NULL. */
GV_LOCAL GvWindowRec *GetTopLevel(HWND hwnd)
{
    GvWmThreadData *tsdPtr = WmThreadData();
    if (tsdPtr->createWindow != NULL) {
        return tsdPtr->createWindow;
    }
    return (GvWindowRec *)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
}

/*
 * InitWm --
 *	First map in a thread: registers the wrapper class (once per process) and makes the
 *	thread's system palette. A failed registration is fatal.
 */
GV_LOCAL void InitWm(void)
{
    GvWmThreadData *tsdPtr = WmThreadData();
    if (tsdPtr->initialized) {
        return;
    }
    tsdPtr->initialized = 1;
    tsdPtr->firstWindow = 1;
    Tcl_MutexLock(&wmClassMutex);
    if (!gvTopLevelClassRegistered) {
        WNDCLASSA cls;
        memset(&cls, 0, sizeof(cls));
        cls.style = CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
        cls.lpfnWndProc = WmProc;
        cls.hInstance = (HINSTANCE)Gv_GetHINSTANCE();
        cls.hIcon = LoadIconA(cls.hInstance, "gv");
        cls.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
        cls.hbrBackground = NULL;
        cls.lpszClassName = gvTopLevelClassName;
        if (!RegisterClassA(&cls)) {
            Tcl_MutexUnlock(&wmClassMutex);
            Tcl_Panic("Unable to register GvTopLevel class");
        }
        gvTopLevelClassRegistered = 1;
    }
    Tcl_MutexUnlock(&wmClassMutex);
    HDC dc = GetDC(NULL);
    if (dc != NULL) {
        tsdPtr->systemPalette = (HPALETTE)GetCurrentObject(dc, OBJ_PAL);
        ReleaseDC(NULL, dc);
    }
}

/*
 * GvWinWmCleanup --
 *	The library is unloading: the wrapper class goes.
 */
void GvWinWmCleanup(HINSTANCE hInstance)
{
    if (gvTopLevelClassRegistered) {
        UnregisterClassA(gvTopLevelClassName, hInstance);
        gvTopLevelClassRegistered = 0;
    }
}

HPALETTE GvWinGetSystemPalette(void)
{
    return WmThreadData()->systemPalette;
}

/*
 * GvWmNewWindow --
 *	Gives a new top-level its window-manager record, at the head of the display's list,
 *	with its structure handler and the wm geometry manager.
 */
void GvWmNewWindow(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = (GvWmInfo *)Tcl_Alloc(sizeof(GvWmInfo));
    memset(wmPtr, 0, sizeof(GvWmInfo));
    wmPtr->winPtr = winPtr;
    wmPtr->hints.flags = InputHint | StateHint;
    wmPtr->hints.input = True;
    wmPtr->hints.initial_state = NormalState;
    wmPtr->defMaxWidth = DisplayWidth(winPtr->xDisplay, winPtr->screen);
    wmPtr->defMaxHeight = DisplayHeight(winPtr->xDisplay, winPtr->screen);
    wmPtr->minWidth = wmPtr->minHeight = 1;
    wmPtr->widthInc = wmPtr->heightInc = 1;
    wmPtr->minAspect.x = wmPtr->minAspect.y = 1;
    wmPtr->maxAspect.x = wmPtr->maxAspect.y = 1;
    wmPtr->reqGridWidth = wmPtr->reqGridHeight = -1;
    wmPtr->gravity = NorthWestGravity;
    wmPtr->width = wmPtr->height = -1;
    wmPtr->x = winPtr->changes.x;
    wmPtr->y = winPtr->changes.y;
    wmPtr->configWidth = wmPtr->configHeight = -1;
    wmPtr->flags = GV_WM_NEVER_MAPPED;
    wmPtr->nextPtr = winPtr->displayRec->firstWmPtr;
    winPtr->displayRec->firstWmPtr = (struct GvWmInfo *)wmPtr;
    winPtr->wmInfo = wmPtr;
    Gv_CreateEventHandler(winPtr, StructureNotifyMask, TopLevelEventProc, winPtr);
    Gv_ManageGeometry(winPtr, &wmMgrType, NULL);
}

/*
 * GvWmScheduleUpdate --
 *	Queues one geometry update of a mapped top-level at idle time.
 */
void GvWmScheduleUpdate(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr != NULL && !(wmPtr->flags & (GV_WM_UPDATE_PENDING | GV_WM_NEVER_MAPPED))) {
        wmPtr->flags |= GV_WM_UPDATE_PENDING;
        Tcl_DoWhenIdle(UpdateGeometryInfo, winPtr);
    }
}

/* Runs a queued geometry update at once. */
void GvWmUpdateGeometryNow(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr->flags & GV_WM_UPDATE_PENDING) {
        Tcl_CancelIdleCall(UpdateGeometryInfo, winPtr);
    }
    UpdateGeometryInfo(winPtr);
}

/* The top-level's own geometry request: tell the wrapper at idle time. */
GV_LOCAL void TopLevelReqProc(ClientData, Gv_Window gvwin)
{
    GvWmScheduleUpdate(gvwin);
}

/*
 * GvpWmSetState --
 *	Shows the wrapper in the given state (withdrawn, normal, zoomed, iconic). A window that
 *	was never mapped, or whose master was never mapped, only remembers the state.
 */
void GvpWmSetState(GvWindowRec *winPtr, int state)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr == NULL) {
        return;
    }
    GvWmInfo *masterWm = (wmPtr->masterPtr != NULL) ? WmOf(wmPtr->masterPtr) : NULL;
    if ((wmPtr->flags & GV_WM_NEVER_MAPPED) || wmPtr->wrapper == NULL ||
        (masterWm != NULL && (masterWm->flags & GV_WM_NEVER_MAPPED))) {
        wmPtr->hints.initial_state = state;
        return;
    }
    if (winPtr->flags & GV_WIN_EMBEDDED) {
        /* The container is another window's business: only the embedded window comes and
         * goes (it has no icon or zoomed state of its own). */
        HWND child = OwnHwnd(winPtr);
        int shown = (state != WithdrawnState && state != IconicState);
        wmPtr->hints.initial_state = shown ? NormalState : WithdrawnState;
        if (child != NULL) {
            ShowWindow(child, shown ? SW_SHOWNA : SW_HIDE);
        }
        if (shown) {
            XMapWindow(winPtr->xDisplay, winPtr->xid);
        } else {
            XUnmapWindow(winPtr->xDisplay, winPtr->xid);
        }
        return;
    }
    int cmd;
    switch (state) {
    case NormalState:
        cmd = SW_SHOWNOACTIVATE;
        break;
    case ZoomState:
        cmd = SW_SHOWMAXIMIZED;
        break;
    case IconicState:
        cmd = SW_SHOWMINNOACTIVE;
        break;
    default:
        cmd = SW_HIDE;
        break;
    }
    wmPtr->flags |= GV_WM_SYNC_PENDING;
    ShowWindow(wmPtr->wrapper, cmd);
    wmPtr->flags &= ~GV_WM_SYNC_PENDING;
}

/*
 * EmbedInContainer --
 *	The "wrapper" of an embedded top-level is its container: the toolkit window becomes a
 *	child of the container's native window, tells the container it is there (attach), and
 *	is shown. A container that is gone (another program may have closed it) leaves the
 *	window unmapped.
 */
GV_LOCAL void EmbedInContainer(GvWindowRec *winPtr, HWND child)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    HWND container = (HWND)winPtr->platformData;
    if (container == NULL) {
        Tcl_Panic("GvWmMapWindow: Cannot find container window");
    }
    if (!IsWindow(container) || child == NULL) {
        return;
    }
    wmPtr->wrapper = container;
    wmPtr->borderWidth = wmPtr->borderHeight = 0;
    SetWindowLongA(child, GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    SetParent(child, container);
    RECT rect;
    GetClientRect(container, &rect);
    MoveWindow(child, 0, 0, GvWinClampSize(rect.right), GvWinClampSize(rect.bottom), TRUE);
    winPtr->changes.x = winPtr->changes.y = 0;
    winPtr->changes.width = rect.right > 0 ? rect.right : 1;
    winPtr->changes.height = rect.bottom > 0 ? rect.bottom : 1;
    wmPtr->flags &= ~GV_WM_NEVER_MAPPED;
    SendMessageA(container, GV_WM_ATTACHWINDOW, (WPARAM)child, 0);
    wmPtr->hints.initial_state = NormalState;
    ShowWindow(child, SW_SHOWNA);
    XMapWindow(winPtr->xDisplay, winPtr->xid);
    QueueConfigureNotify(winPtr);
    wmPtr->flags |= GV_WM_MOVE_PENDING;
    GvWmScheduleUpdate(winPtr);
}

/*
 * GvWmEmbeddedPosChanged --
 *	The native window of an embedded top-level was moved or sized (by its container): the
 *	record takes the new geometry and a ConfigureNotify is queued.
 */
void GvWmEmbeddedPosChanged(GvWindowRec *winPtr, const WINDOWPOS *pos)
{
    if (!(pos->flags & SWP_NOSIZE)) {
        winPtr->changes.width = pos->cx > 0 ? pos->cx : 1;
        winPtr->changes.height = pos->cy > 0 ? pos->cy : 1;
    }
    if (!(pos->flags & SWP_NOMOVE)) {
        winPtr->changes.x = pos->x;
        winPtr->changes.y = pos->y;
    }
    QueueConfigureNotify(winPtr);
}

/*
 * GvWmUpdateWrapper --
 *	Makes the top-level's wrapper anew with the styles its settings call for, moves the
 *	toolkit window into it as a child, destroys the old wrapper (detaching and re-attaching
 *	mapped transients, which Windows would destroy with their owner) and shows the new one in
 *	the remembered state.
 */
void GvWmUpdateWrapper(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    GvWmThreadData *tsdPtr = WmThreadData();
    HWND oldWrapper = wmPtr->wrapper;

    /* Configure bindings run while native windows are made may destroy the window. */
    if (!GvMakeWindowExistChecked(NULL, winPtr, NULL)) {
        return;
    }
    HWND child = OwnHwnd(winPtr);
    HWND owner = NULL;
    if (winPtr->flags & GV_WIN_EMBEDDED) {
        EmbedInContainer(winPtr, child);
        return;
    }

    if (winPtr->attributes.override_redirect) {
        wmPtr->style = GV_WM_OVERRIDE_STYLE;
        wmPtr->exStyle = GV_WM_OVERRIDE_EXSTYLE;
    } else if (wmPtr->masterPtr != NULL) {
        wmPtr->style = GV_WM_TRANSIENT_STYLE;
        wmPtr->exStyle = GV_WM_TRANSIENT_EXSTYLE;
        if (wmPtr->masterPtr->xid == None) {
            Tcl_Preserve(winPtr);
            int ok = GvMakeWindowExistChecked(NULL, wmPtr->masterPtr, winPtr);
            int alive = !(winPtr->flags & GV_WIN_DEAD);
            Tcl_Release(winPtr);
            if (!ok) {
                /* The master's bindings destroyed it (it has no master now) or this one. */
                if (alive) {
                    GvWmUpdateWrapper(winPtr);
                }
                return;
            }
        }
        GvWmInfo *masterWm = WmOf(wmPtr->masterPtr);
        owner = (masterWm != NULL && masterWm->wrapper != NULL) ? masterWm->wrapper
                                                                : OwnHwnd(wmPtr->masterPtr);
        if ((wmPtr->flags & (GV_WM_WIDTH_NOT_RESIZABLE | GV_WM_HEIGHT_NOT_RESIZABLE)) !=
            (GV_WM_WIDTH_NOT_RESIZABLE | GV_WM_HEIGHT_NOT_RESIZABLE)) {
            wmPtr->style |= WS_THICKFRAME;
        }
    } else {
        wmPtr->style = GV_WM_TOPLEVEL_STYLE;
        wmPtr->exStyle = GV_WM_TOPLEVEL_EXSTYLE;
    }
    if ((wmPtr->flags & (GV_WM_WIDTH_NOT_RESIZABLE | GV_WM_HEIGHT_NOT_RESIZABLE)) ==
        (GV_WM_WIDTH_NOT_RESIZABLE | GV_WM_HEIGHT_NOT_RESIZABLE)) {
        wmPtr->style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    }

    /* Work out the border, the client size and the place to use. */
    wmPtr->flags |= GV_WM_CREATE_PENDING | GV_WM_MOVE_PENDING;
    UpdateGeometryInfo(winPtr);
    wmPtr->flags &= ~(GV_WM_CREATE_PENDING | GV_WM_MOVE_PENDING);

    int width = wmPtr->borderWidth + winPtr->changes.width;
    int height = wmPtr->borderHeight + winPtr->changes.height;
    int x, y;
    if ((wmPtr->sizeHintsFlags & (USPosition | PPosition)) ||
        !(wmPtr->flags & GV_WM_NEVER_MAPPED)) {
        x = winPtr->changes.x;
        y = winPtr->changes.y;
    } else {
        x = y = CW_USEDEFAULT;
    }

    const char *title = wmPtr->title ? wmPtr->title : winPtr->name;
    Tcl_DString titleString;
    Tcl_UtfToExternalDString(NULL, title ? title : "", -1, &titleString);
    tsdPtr->createWindow = winPtr;
    wmPtr->wrapper = CreateWindowExA(wmPtr->exStyle, gvTopLevelClassName,
                                     Tcl_DStringValue(&titleString), wmPtr->style,
                                     (x == CW_USEDEFAULT) ? x : GvWinClampCoord(x),
                                     (y == CW_USEDEFAULT) ? y : GvWinClampCoord(y),
                                     GvWinClampSize(width), GvWinClampSize(height), owner, NULL, (HINSTANCE)Gv_GetHINSTANCE(), NULL);
    Tcl_DStringFree(&titleString);
    if (wmPtr->wrapper != NULL) {
        SetWindowLongPtrA(wmPtr->wrapper, GWLP_USERDATA, (LONG_PTR)winPtr);
    }
    tsdPtr->createWindow = NULL;
    if (wmPtr->wrapper == NULL) {
        /* Nothing to show the window in: keep the old wrapper, if any. */
        wmPtr->wrapper = oldWrapper;
        return;
    }
    WINDOWPLACEMENT place;
    place.length = sizeof(place);
    GetWindowPlacement(wmPtr->wrapper, &place);
    wmPtr->x = place.rcNormalPosition.left;
    wmPtr->y = place.rcNormalPosition.top;

    /* The style first, so that Windows does not hand the focus to the child. */
    if (child != NULL) {
        SetWindowLongA(child, GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        SetParent(child, wmPtr->wrapper);
    }

    int *childStates = NULL;
    int numChildStates = 0;
    if (oldWrapper != NULL && oldWrapper != wmPtr->wrapper && oldWrapper != GetDesktopWindow()) {
        SetWindowLongPtrA(oldWrapper, GWLP_USERDATA, 0);
        if (wmPtr->numTransients > 0) {
            childStates = (int *)Tcl_Alloc(sizeof(int) * (unsigned)wmPtr->numTransients);
            for (GvWmInfo *w2 = (GvWmInfo *)winPtr->displayRec->firstWmPtr; w2 != NULL;
                 w2 = w2->nextPtr) {
                if (w2->masterPtr == winPtr && !(w2->flags & GV_WM_NEVER_MAPPED) &&
                    numChildStates < wmPtr->numTransients) {
                    childStates[numChildStates++] = w2->hints.initial_state;
                    if (w2->wrapper != NULL) {
                        SetWindowLongPtrA(w2->wrapper, GWLP_HWNDPARENT, 0);
                    }
                }
            }
        }
        SetMenu(oldWrapper, NULL);
        DestroyWindow(oldWrapper);
    }

    wmPtr->flags &= ~GV_WM_NEVER_MAPPED;
    SendMessageA(wmPtr->wrapper, GV_WM_ATTACHWINDOW, (WPARAM)child, 0);

    /* Force a transition from withdrawn to the state the window should be in. */
    int state = wmPtr->hints.initial_state;
    wmPtr->hints.initial_state = WithdrawnState;
    GvpWmSetState(winPtr, state);

    if (wmPtr->hMenu != NULL) {
        wmPtr->flags |= GV_WM_SYNC_PENDING;
        SetMenu(wmPtr->wrapper, wmPtr->hMenu);
        wmPtr->flags &= ~GV_WM_SYNC_PENDING;
        /* The menubar may show this wrapper's system menu's entries. */
        GvWinMenubarWrapperMade(wmPtr->hMenu);
    }

    if (childStates != NULL) {
        int i = 0;
        for (GvWmInfo *w2 = (GvWmInfo *)winPtr->displayRec->firstWmPtr; w2 != NULL;
             w2 = w2->nextPtr) {
            if (w2->masterPtr == winPtr && !(w2->flags & GV_WM_NEVER_MAPPED) &&
                i < numChildStates) {
                GvWmUpdateWrapper(w2->winPtr);
                GvpWmSetState(w2->winPtr, childStates[i++]);
            }
        }
        Tcl_Free((char *)childStates);
    }

    if (tsdPtr->firstWindow) {
        tsdPtr->firstWindow = 0;
        SetActiveWindow(wmPtr->wrapper);
    }
}

/*
 * GvWmMapWindow --
 *	The top-level is mapped: a window never mapped and withdrawn stays hidden; one mapped
 *	before comes back in the normal state. The wrapper is (re)made and shown.
 */
void GvWmMapWindow(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    InitWm();
    if (wmPtr == NULL) {
        return;
    }
    if (wmPtr->flags & GV_WM_NEVER_MAPPED) {
        if (wmPtr->hints.initial_state == WithdrawnState) {
            return;
        }
    } else {
        wmPtr->hints.initial_state = NormalState;
    }
    if (wmPtr->title == NULL) {
        wmPtr->title = winPtr->name;
    }
    GvWmUpdateWrapper(winPtr);
}

/* The top-level is unmapped: withdraw its wrapper. */
void GvWmUnmapWindow(GvWindowRec *winPtr)
{
    GvpWmSetState(winPtr, WithdrawnState);
}

/* Classes mean nothing to the Windows window manager. */
void GvWmSetClass(GvWindowRec *) {}

/* Removes a window from a top-level's colormap-window list, if it is there. */
GV_LOCAL void DropFromColormapList(GvWmInfo *wmPtr, GvWindowRec *winPtr)
{
    for (int i = 0; i < wmPtr->cmapCount; i++) {
        if (wmPtr->cmapList[i] == winPtr) {
            for (int j = i; j < wmPtr->cmapCount - 1; j++) {
                wmPtr->cmapList[j] = wmPtr->cmapList[j + 1];
            }
            wmPtr->cmapCount--;
            return;
        }
    }
}

/*
 * GvWmSetMaster --
 *	Makes masterPtr (NULL: none) the window's master, keeping the transient counts and the
 *	master's structure handler right. Does not touch the wrapper.
 */
void GvWmSetMaster(GvWindowRec *winPtr, GvWindowRec *masterPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr->masterPtr == masterPtr) {
        return;
    }
    if (wmPtr->masterPtr != NULL) {
        GvWmInfo *old = WmOf(wmPtr->masterPtr);
        if (old != NULL) {
            old->numTransients--;
        }
        Gv_DeleteEventHandler(wmPtr->masterPtr, StructureNotifyMask, WmWaitMapProc, winPtr);
    }
    wmPtr->masterPtr = masterPtr;
    if (masterPtr != NULL) {
        WmOf(masterPtr)->numTransients++;
        Gv_CreateEventHandler(masterPtr, StructureNotifyMask, WmWaitMapProc, winPtr);
    }
}

/*
 * GvWmDeadWindow --
 *	The top-level is being destroyed: its record leaves the display's list, transients lose
 *	it as their master, everything the record owns is freed, and its wrapper (or its own
 *	native window) is destroyed.
 */
void GvWmDeadWindow(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr == NULL) {
        return;
    }
    GvDisplayRec *dispPtr = winPtr->displayRec;
    if ((GvWmInfo *)dispPtr->firstWmPtr == wmPtr) {
        dispPtr->firstWmPtr = (struct GvWmInfo *)wmPtr->nextPtr;
    } else {
        GvWmInfo *prevPtr = (GvWmInfo *)dispPtr->firstWmPtr;
        while (1) {
            if (prevPtr == NULL) {
                Tcl_Panic("couldn't unlink window in GvWmDeadWindow");
            }
            if (prevPtr->nextPtr == wmPtr) {
                prevPtr->nextPtr = wmPtr->nextPtr;
                break;
            }
            prevPtr = prevPtr->nextPtr;
        }
    }
    if ((GvWmInfo *)dispPtr->foregroundWmPtr == wmPtr) {
        dispPtr->foregroundWmPtr = NULL;
    }

    for (GvWmInfo *w2 = (GvWmInfo *)dispPtr->firstWmPtr; w2 != NULL; w2 = w2->nextPtr) {
        /* Nobody keeps a dead top-level in its colormap list. */
        DropFromColormapList(w2, winPtr);
        if (w2->masterPtr == winPtr) {
            GvWmSetMaster(w2->winPtr, NULL);
            if (w2->wrapper != NULL && !(w2->flags & GV_WM_NEVER_MAPPED)) {
                GvWmUpdateWrapper(w2->winPtr);
            }
        }
    }

    if (wmPtr->icon != NULL && WmOf(wmPtr->icon) != NULL) {
        WmOf(wmPtr->icon)->iconFor = NULL;
    }
    if (wmPtr->iconFor != NULL && WmOf(wmPtr->iconFor) != NULL) {
        GvWmInfo *w2 = WmOf(wmPtr->iconFor);
        w2->icon = NULL;
        w2->hints.flags &= ~IconWindowHint;
    }
    while (wmPtr->protPtr != NULL) {
        GvProtocolHandler *protPtr = wmPtr->protPtr;
        wmPtr->protPtr = protPtr->next;
        Tcl_EventuallyFree(protPtr, TCL_DYNAMIC);
    }
    if (wmPtr->leaderName != NULL) {
        Tcl_Free(wmPtr->leaderName);
    }
    if (wmPtr->cmdArgv != NULL) {
        Tcl_Free((char *)wmPtr->cmdArgv);
    }
    if (wmPtr->clientMachine != NULL) {
        Tcl_Free(wmPtr->clientMachine);
    }
    if (wmPtr->flags & GV_WM_UPDATE_PENDING) {
        Tcl_CancelIdleCall(UpdateGeometryInfo, winPtr);
    }
    if (wmPtr->masterPtr != NULL) {
        GvWmSetMaster(winPtr, NULL);
    }
    if (winPtr->xid != None && !(winPtr->flags & GV_WIN_EMBEDDED)) {
        if (wmPtr->wrapper != NULL) {
            SetWindowLongPtrA(wmPtr->wrapper, GWLP_USERDATA, 0);
            DestroyWindow(wmPtr->wrapper);
        } else {
            DestroyWindow(OwnHwnd(winPtr));
        }
    }
    if (wmPtr->cmapList != NULL) {
        Tcl_Free((char *)wmPtr->cmapList);
    }
    Tcl_Free((char *)wmPtr);
    winPtr->wmInfo = NULL;
}

/*
 * GvWmProtocolEventProc --
 *	A WM_PROTOCOLS client message: runs the handler script of its protocol at global level
 *	(errors become background errors); without a handler, WM_DELETE_WINDOW destroys the
 *	window.
 */
void GvWmProtocolEventProc(GvWindowRec *winPtr, XEvent *eventPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr == NULL) {
        return;
    }
    Atom protocol = (Atom)eventPtr->xclient.data.l[0];
    /* Read the name now: the script may destroy the window. */
    const char *protocolName = Gv_GetAtomName(winPtr, protocol);
    for (GvProtocolHandler *protPtr = wmPtr->protPtr; protPtr != NULL; protPtr = protPtr->next) {
        if (protPtr->protocol == protocol) {
            Tcl_Preserve(protPtr);
            Tcl_Interp *interp = protPtr->interp;
            Tcl_Preserve(interp);
            int result = Tcl_EvalEx(interp, protPtr->command, -1, TCL_EVAL_GLOBAL);
            if (result != TCL_OK) {
                Tcl_AddErrorInfo(interp, "\n    (command for \"");
                Tcl_AddErrorInfo(interp, protocolName);
                Tcl_AddErrorInfo(interp, "\" window manager protocol)");
                Tcl_BackgroundError(interp);
            }
            Tcl_Release(interp);
            Tcl_Release(protPtr);
            return;
        }
    }
    if (protocol == Gv_InternAtom(winPtr, "WM_DELETE_WINDOW")) {
        Gv_DestroyWindow(winPtr);
    }
}

/*
 * TopLevelEventProc --
 *	Structure events of a top-level: a destruction that did not start in the toolkit
 *	destroys the toolkit window too.
 */
GV_LOCAL int SwallowError(ClientData, XErrorEvent *)
{
    return 0;
}

GV_LOCAL void TopLevelEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvWindowRec *winPtr = (GvWindowRec *)clientData;
    if (eventPtr->type == DestroyNotify && !(winPtr->flags & GV_WIN_DEAD)) {
        Gv_ErrorHandler handler =
            Gv_CreateErrorHandler(winPtr->xDisplay, -1, -1, -1, SwallowError, NULL);
        Gv_DestroyWindow(winPtr);
        Gv_DeleteErrorHandler(handler);
    }
}

/*
 * WmWaitMapProc --
 *	Structure events of a transient's master: when the master is mapped and both are shown
 *	(normal or zoomed), the transient's wrapper is made again so that it stays owned by the
 *	master's current wrapper.
 */
GV_LOCAL void WmWaitMapProc(ClientData clientData, XEvent *eventPtr)
{
    GvWindowRec *winPtr = (GvWindowRec *)clientData;
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (eventPtr->type != MapNotify || wmPtr == NULL || wmPtr->masterPtr == NULL) {
        return;
    }
    GvWmInfo *masterWm = WmOf(wmPtr->masterPtr);
    int ms = masterWm ? masterWm->hints.initial_state : WithdrawnState;
    int ts = wmPtr->hints.initial_state;
    if ((ms == NormalState || ms == ZoomState) && (ts == NormalState || ts == ZoomState) &&
        !(wmPtr->flags & GV_WM_NEVER_MAPPED)) {
        GvWmUpdateWrapper(winPtr);
    }
}

/* The client width or height the top-level should have (pixels, at least 1). */
GV_LOCAL void ClientSize(GvWmInfo *wmPtr, int *widthPtr, int *heightPtr)
{
    GvWindowRec *winPtr = wmPtr->winPtr;
    int width, height;
    if (wmPtr->width == -1) {
        width = winPtr->requestedWidth;
    } else if (wmPtr->gridWin != NULL) {
        width = winPtr->requestedWidth + (wmPtr->width - wmPtr->reqGridWidth) * wmPtr->widthInc;
    } else {
        width = wmPtr->width;
    }
    if (wmPtr->height == -1) {
        height = winPtr->requestedHeight;
    } else if (wmPtr->gridWin != NULL) {
        height =
            winPtr->requestedHeight + (wmPtr->height - wmPtr->reqGridHeight) * wmPtr->heightInc;
    } else {
        height = wmPtr->height;
    }
    *widthPtr = (width <= 0) ? 1 : width;
    *heightPtr = (height <= 0) ? 1 : height;
}

/*
 * UpdateGeometryInfo --
 *	The geometry update (idle): computes the border of the current styles, the client size
 *	and the place, and moves the wrapper there unless nothing changed. While the wrapper is
 *	being created it only stores the values in the window record. A menubar that wraps
 *	makes the client area shorter than asked; the wrapper then grows by menu heights (a few
 *	tries at most) until the client area is right.
 */
GV_LOCAL void UpdateGeometryInfo(ClientData clientData)
{
    GvWindowRec *winPtr = (GvWindowRec *)clientData;
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr == NULL) {
        return;
    }
    wmPtr->flags &= ~GV_WM_UPDATE_PENDING;
    if (wmPtr->wrapper != NULL && (IsIconic(wmPtr->wrapper) || IsZoomed(wmPtr->wrapper))) {
        return;
    }
    RECT rect = {0, 0, 0, 0};
    AdjustWindowRectEx(&rect, wmPtr->style, wmPtr->hMenu != NULL, wmPtr->exStyle);
    wmPtr->borderWidth = rect.right - rect.left;
    wmPtr->borderHeight = rect.bottom - rect.top;

    int width, height;
    ClientSize(wmPtr, &width, &height);
    int screenWidth = DisplayWidth(winPtr->xDisplay, winPtr->screen);
    int screenHeight = DisplayHeight(winPtr->xDisplay, winPtr->screen);
    int x = (wmPtr->flags & GV_WM_NEGATIVE_X)
                ? screenWidth - wmPtr->x - (width + wmPtr->borderWidth)
                : wmPtr->x;
    int y = (wmPtr->flags & GV_WM_NEGATIVE_Y)
                ? screenHeight - wmPtr->y - (height + wmPtr->borderHeight)
                : wmPtr->y;

    if (winPtr->flags & GV_WIN_EMBEDDED) {
        /* The container decides: one of this process is asked directly, another program's
         * through the geometry-request message. */
        if (winPtr->flags & GV_WIN_LOCAL_EMBED) {
            wmPtr->x = wmPtr->y = 0;
            wmPtr->flags &= ~(GV_WM_NEGATIVE_X | GV_WM_NEGATIVE_Y | GV_WM_MOVE_PENDING);
            GvWindowRec *containerPtr = GvpGetOtherWindow(winPtr);
            if (containerPtr != NULL) {
                Gv_GeometryRequest(containerPtr, width, height);
            }
            return;
        }
        if (!(wmPtr->flags & GV_WM_MOVE_PENDING) && width == wmPtr->configWidth &&
            height == wmPtr->configHeight) {
            return;
        }
        wmPtr->flags &= ~GV_WM_MOVE_PENDING;
        wmPtr->configWidth = width;
        wmPtr->configHeight = height;
        HWND container = (HWND)winPtr->platformData;
        if (!(wmPtr->flags & GV_WM_CREATE_PENDING) && container != NULL && IsWindow(container)) {
            SendMessageA(container, WM_USER + 1, (WPARAM)width, (LPARAM)height);
        }
        return;
    }
    if (!(wmPtr->flags & GV_WM_MOVE_PENDING) && width == wmPtr->configWidth &&
        height == wmPtr->configHeight) {
        return;
    }
    wmPtr->flags &= ~GV_WM_MOVE_PENDING;
    wmPtr->configWidth = width;
    wmPtr->configHeight = height;

    if ((wmPtr->flags & GV_WM_CREATE_PENDING) || wmPtr->wrapper == NULL) {
        winPtr->changes.x = x;
        winPtr->changes.y = y;
        winPtr->changes.width = width;
        winPtr->changes.height = height;
        return;
    }

    wmPtr->flags |= GV_WM_SYNC_PENDING;
    int reqWidth = width + wmPtr->borderWidth;
    int reqHeight = height + wmPtr->borderHeight;
    int menuInc = GetSystemMetrics(SM_CYMENU);
    for (int tries = 0; tries < 8; tries++) {
        MoveWindow(wmPtr->wrapper, GvWinClampCoord(x), GvWinClampCoord(y), GvWinClampSize(reqWidth),
                   GvWinClampSize(reqHeight), TRUE);
        RECT windowRect;
        GetWindowRect(wmPtr->wrapper, &windowRect);
        if (windowRect.bottom - windowRect.top < reqHeight) {
            break; /* Windows imposed a limit */
        }
        GetClientRect(wmPtr->wrapper, &windowRect);
        int newHeight = windowRect.bottom - windowRect.top;
        if (newHeight == height) {
            break;
        } else if (newHeight > height) {
            reqHeight -= newHeight - height;
            if (wmPtr->flags & GV_WM_NEGATIVE_Y) {
                y += newHeight - height;
            }
            MoveWindow(wmPtr->wrapper, GvWinClampCoord(x), GvWinClampCoord(y),
                       GvWinClampSize(reqWidth), GvWinClampSize(reqHeight), TRUE);
            break;
        } else if (wmPtr->hMenu == NULL) {
            break; /* no menubar to blame: take what we got */
        }
        reqHeight += menuInc;
        if (wmPtr->flags & GV_WM_NEGATIVE_Y) {
            y -= menuInc;
        }
    }
    if (wmPtr->hMenu != NULL && (winPtr->flags & GV_WIN_MAPPED)) {
        DrawMenuBar(wmPtr->wrapper);
    }
    wmPtr->flags &= ~GV_WM_SYNC_PENDING;
}

/*
 * GvWmGetMinSize, GvWmGetMaxSize --
 *	The effective minimum and maximum client size, in cells for a gridded window, else in
 *	pixels, from the tracking sizes Windows proposed and the minsize/maxsize values.
 */
void GvWmGetMinSize(GvWmInfo *wmPtr, int *widthPtr, int *heightPtr)
{
    GvWindowRec *winPtr = wmPtr->winPtr;
    int tmp = wmPtr->defMinWidth - wmPtr->borderWidth;
    if (tmp < 0) {
        tmp = 0;
    }
    if (wmPtr->gridWin != NULL) {
        int base = winPtr->requestedWidth - wmPtr->reqGridWidth * wmPtr->widthInc;
        if (base < 0) {
            base = 0;
        }
        tmp = ((tmp - base) + wmPtr->widthInc - 1) / wmPtr->widthInc;
    }
    *widthPtr = (tmp < wmPtr->minWidth) ? wmPtr->minWidth : tmp;

    tmp = wmPtr->defMinHeight - wmPtr->borderHeight;
    if (tmp < 0) {
        tmp = 0;
    }
    if (wmPtr->gridWin != NULL) {
        int base = winPtr->requestedHeight - wmPtr->reqGridHeight * wmPtr->heightInc;
        if (base < 0) {
            base = 0;
        }
        tmp = ((tmp - base) + wmPtr->heightInc - 1) / wmPtr->heightInc;
    }
    *heightPtr = (tmp < wmPtr->minHeight) ? wmPtr->minHeight : tmp;
}

void GvWmGetMaxSize(GvWmInfo *wmPtr, int *widthPtr, int *heightPtr)
{
    GvWindowRec *winPtr = wmPtr->winPtr;
    if (wmPtr->maxWidth > 0) {
        *widthPtr = wmPtr->maxWidth;
    } else {
        int tmp = wmPtr->defMaxWidth - wmPtr->borderWidth;
        if (wmPtr->gridWin != NULL) {
            tmp = wmPtr->reqGridWidth + (tmp - winPtr->requestedWidth) / wmPtr->widthInc;
        }
        *widthPtr = tmp;
    }
    if (wmPtr->maxHeight > 0) {
        *heightPtr = wmPtr->maxHeight;
    } else {
        int tmp = wmPtr->defMaxHeight - wmPtr->borderHeight;
        if (wmPtr->gridWin != NULL) {
            tmp = wmPtr->reqGridHeight + (tmp - winPtr->requestedHeight) / wmPtr->heightInc;
        }
        *heightPtr = tmp;
    }
}

/*
 * SetLimits --
 *	WM_GETMINMAXINFO: remembers the sizes Windows proposes and answers with the effective
 *	limits; a dimension that may not be resized is held at its current size.
 */
GV_LOCAL void SetLimits(HWND hwnd, MINMAXINFO *info)
{
    GvWindowRec *winPtr = GetTopLevel(hwnd);
    if (winPtr == NULL || WmOf(winPtr) == NULL) {
        return;
    }
    GvWmInfo *wmPtr = WmOf(winPtr);
    wmPtr->defMinWidth = info->ptMinTrackSize.x;
    wmPtr->defMinHeight = info->ptMinTrackSize.y;
    wmPtr->defMaxWidth = info->ptMaxTrackSize.x;
    wmPtr->defMaxHeight = info->ptMaxTrackSize.y;
    int minWidth, minHeight, maxWidth, maxHeight;
    GvWmGetMaxSize(wmPtr, &maxWidth, &maxHeight);
    GvWmGetMinSize(wmPtr, &minWidth, &minHeight);
    if (wmPtr->gridWin != NULL) {
        int base = winPtr->requestedWidth - wmPtr->reqGridWidth * wmPtr->widthInc;
        if (base < 0) {
            base = 0;
        }
        base += wmPtr->borderWidth;
        info->ptMinTrackSize.x = base + minWidth * wmPtr->widthInc;
        info->ptMaxTrackSize.x = base + maxWidth * wmPtr->widthInc;
        base = winPtr->requestedHeight - wmPtr->reqGridHeight * wmPtr->heightInc;
        if (base < 0) {
            base = 0;
        }
        base += wmPtr->borderHeight;
        info->ptMinTrackSize.y = base + minHeight * wmPtr->heightInc;
        info->ptMaxTrackSize.y = base + maxHeight * wmPtr->heightInc;
    } else {
        info->ptMaxTrackSize.x = maxWidth + wmPtr->borderWidth;
        info->ptMaxTrackSize.y = maxHeight + wmPtr->borderHeight;
        info->ptMinTrackSize.x = minWidth + wmPtr->borderWidth;
        info->ptMinTrackSize.y = minHeight + wmPtr->borderHeight;
    }
    if (!(wmPtr->flags & GV_WM_SYNC_PENDING)) {
        if (wmPtr->flags & GV_WM_WIDTH_NOT_RESIZABLE) {
            info->ptMinTrackSize.x = winPtr->changes.width + wmPtr->borderWidth;
            info->ptMaxTrackSize.x = info->ptMinTrackSize.x;
        }
        if (wmPtr->flags & GV_WM_HEIGHT_NOT_RESIZABLE) {
            info->ptMinTrackSize.y = winPtr->changes.height + wmPtr->borderHeight;
            info->ptMaxTrackSize.y = info->ptMinTrackSize.y;
        }
    }
}

/* Queues a ConfigureNotify with the top-level's current geometry. */
GV_LOCAL void QueueConfigureNotify(GvWindowRec *winPtr)
{
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = ConfigureNotify;
    event.xconfigure.serial = winPtr->xDisplay->request;
    event.xconfigure.send_event = False;
    event.xconfigure.display = winPtr->xDisplay;
    event.xconfigure.event = winPtr->xid;
    event.xconfigure.window = winPtr->xid;
    event.xconfigure.border_width = winPtr->changes.border_width;
    event.xconfigure.override_redirect = winPtr->attributes.override_redirect;
    event.xconfigure.x = winPtr->changes.x;
    event.xconfigure.y = winPtr->changes.y;
    event.xconfigure.width = winPtr->changes.width;
    event.xconfigure.height = winPtr->changes.height;
    event.xconfigure.above = None;
    Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

/*
 * ConfigureTopLevel --
 *	WM_WINDOWPOSCHANGED on a wrapper: follows state changes (mapping or unmapping the
 *	toolkit window), takes over the new client geometry, and records a size or place the
 *	user gave the wrapper.
 */
GV_LOCAL void ConfigureTopLevel(WINDOWPOS *pos)
{
    GvWindowRec *winPtr = GetTopLevel(pos->hwnd);
    if (winPtr == NULL || WmOf(winPtr) == NULL || winPtr->xid == None) {
        return;
    }
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr->wrapper != pos->hwnd) {
        return; /* a wrapper being replaced or not yet stored */
    }
    int state;
    if (!IsWindowVisible(wmPtr->wrapper)) {
        state = WithdrawnState;
    } else {
        WINDOWPLACEMENT plc;
        plc.length = sizeof(plc);
        GetWindowPlacement(wmPtr->wrapper, &plc);
        switch (plc.showCmd) {
        case SW_SHOWMINIMIZED:
            state = IconicState;
            break;
        case SW_SHOWMAXIMIZED:
            state = ZoomState;
            break;
        default:
            state = NormalState;
            break;
        }
    }
    if (wmPtr->hints.initial_state != state) {
        wmPtr->hints.initial_state = state;
        switch (state) {
        case WithdrawnState:
        case IconicState:
            XUnmapWindow(winPtr->xDisplay, winPtr->xid);
            break;
        case NormalState:
            GvWmScheduleUpdate(winPtr);
            /* fall through */
        case ZoomState:
            XMapWindow(winPtr->xDisplay, winPtr->xid);
            pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
            break;
        }
    }
    if (state != NormalState && state != ZoomState) {
        return;
    }
    RECT rect;
    GetClientRect(wmPtr->wrapper, &rect);
    winPtr->changes.x = pos->x;
    winPtr->changes.y = pos->y;
    winPtr->changes.width = rect.right;
    winPtr->changes.height = rect.bottom;
    wmPtr->borderHeight = pos->cy - rect.bottom;
    MoveWindow(OwnHwnd(winPtr), 0, 0, rect.right, rect.bottom, TRUE);
    QueueConfigureNotify(winPtr);

    if (state != NormalState) {
        return;
    }
    if (!(wmPtr->flags & GV_WM_SYNC_PENDING)) {
        if (!(pos->flags & SWP_NOSIZE)) {
            if (wmPtr->width == -1 && winPtr->changes.width == winPtr->requestedWidth) {
                /* The user left the width at what the widgets asked for. */
            } else if (wmPtr->gridWin != NULL) {
                wmPtr->width = wmPtr->reqGridWidth +
                               (winPtr->changes.width - winPtr->requestedWidth) / wmPtr->widthInc;
                if (wmPtr->width < 0) {
                    wmPtr->width = 0;
                }
            } else {
                wmPtr->width = winPtr->changes.width;
            }
            if (wmPtr->height == -1 && winPtr->changes.height == winPtr->requestedHeight) {
                /* Likewise the height. */
            } else if (wmPtr->gridWin != NULL) {
                wmPtr->height =
                    wmPtr->reqGridHeight +
                    (winPtr->changes.height - winPtr->requestedHeight) / wmPtr->heightInc;
                if (wmPtr->height < 0) {
                    wmPtr->height = 0;
                }
            } else {
                wmPtr->height = winPtr->changes.height;
            }
            wmPtr->configWidth = winPtr->changes.width;
            wmPtr->configHeight = winPtr->changes.height;
        }
        if (!(pos->flags & SWP_NOMOVE)) {
            wmPtr->flags &= ~(GV_WM_NEGATIVE_X | GV_WM_NEGATIVE_Y);
        }
    }
    if (wmPtr->flags & GV_WM_NEGATIVE_X) {
        wmPtr->x = DisplayWidth(winPtr->xDisplay, winPtr->screen) - winPtr->changes.x -
                   (winPtr->changes.width + wmPtr->borderWidth);
    } else {
        wmPtr->x = winPtr->changes.x;
    }
    if (wmPtr->flags & GV_WM_NEGATIVE_Y) {
        wmPtr->y = DisplayHeight(winPtr->xDisplay, winPtr->screen) - winPtr->changes.y -
                   (winPtr->changes.height + wmPtr->borderHeight);
    } else {
        wmPtr->y = winPtr->changes.y;
    }
}

/* Invalidates every mapped window below winPtr that uses the colormap. */
GV_LOCAL void RefreshColormap(GvWindowRec *winPtr, Colormap colormap)
{
    if ((winPtr->flags & GV_WIN_MAPPED) && winPtr->attributes.colormap == colormap &&
        winPtr->xid != None) {
        InvalidateRect(OwnHwnd(winPtr), NULL, FALSE);
    }
    for (GvWindowRec *c = winPtr->firstChild; c != NULL; c = c->nextSibling) {
        if (!(c->flags & GV_WIN_TOPLEVEL)) {
            RefreshColormap(c, colormap);
        }
    }
}

/* The logical palette of a colormap id, or NULL. */
GV_LOCAL HPALETTE PaletteOf(Colormap colormap)
{
    GvWinColormap *cmap = (GvWinColormap *)colormap;
    return (cmap != NULL) ? cmap->palette : NULL;
}

/*
 * GvWmInstallColormaps --
 *	Realises the palettes of a wrapper's colormap windows: in the foreground for
 *	WM_QUERYNEWPALETTE (this top-level becomes the colormap focus), in the background for
 *	WM_PALETTECHANGED. Windows whose palette changed are redrawn. Returns TRUE when handled.
 */
int GvWmInstallColormaps(HWND hwnd, int message, int isForemost)
{
    GvWindowRec *winPtr = (hwnd != NULL) ? GetTopLevel(hwnd) : NULL;
    if (winPtr == NULL || WmOf(winPtr) == NULL) {
        return 0;
    }
    GvWmInfo *wmPtr = WmOf(winPtr);
    HDC dc = GetDC(hwnd);
    if (dc == NULL) {
        return 0;
    }
    HPALETTE oldPalette = NULL;
    if (message == WM_QUERYNEWPALETTE) {
        winPtr->displayRec->foregroundWmPtr = (struct GvWmInfo *)wmPtr;
        Colormap cmap = (wmPtr->cmapCount > 0) ? wmPtr->cmapList[0]->attributes.colormap
                                               : winPtr->attributes.colormap;
        HPALETTE palette = PaletteOf(cmap);
        if (palette != NULL) {
            oldPalette = SelectPalette(dc, palette, FALSE);
            if (RealizePalette(dc) > 0) {
                RefreshColormap(winPtr, cmap);
            } else if (wmPtr->cmapCount > 1) {
                SelectPalette(dc, oldPalette, TRUE);
                RealizePalette(dc);
                ReleaseDC(hwnd, dc);
                SendMessageA(hwnd, WM_PALETTECHANGED, (WPARAM)hwnd, 0);
                return 1;
            }
        }
    } else {
        for (int i = isForemost ? 1 : 0; i < wmPtr->cmapCount; i++) {
            Colormap cmap = wmPtr->cmapList[i]->attributes.colormap;
            HPALETTE palette = PaletteOf(cmap);
            if (palette == NULL) {
                continue;
            }
            HPALETTE prev = SelectPalette(dc, palette, TRUE);
            if (oldPalette == NULL) {
                oldPalette = prev;
            }
            if (RealizePalette(dc) > 0) {
                RefreshColormap(winPtr, cmap);
            }
        }
    }
    if (oldPalette != NULL) {
        SelectPalette(dc, oldPalette, TRUE);
        RealizePalette(dc);
    }
    ReleaseDC(hwnd, dc);
    return 1;
}

/*
 * WmProc --
 *	The window procedure of wrappers. Size limits, position changes and palettes are handled
 *	here; focus goes on to the toolkit window; everything else goes through the message
 *	translator with the toolkit window's handle, then to DefWindowProc.
 */
GV_LOCAL LRESULT CALLBACK WmProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    static int inMoveSize = 0;
    static int oldServiceMode = TCL_SERVICE_ALL;
    LRESULT result = 0;
    GvWindowRec *winPtr;

    switch (message) {
    case WM_KILLFOCUS:
    case WM_ERASEBKGND:
        result = 0;
        goto done;
    case WM_ENTERSIZEMOVE:
        inMoveSize = 1;
        GvWinCancelMouseTimer();
        oldServiceMode = Tcl_SetServiceMode(TCL_SERVICE_ALL);
        break;
    case WM_ACTIVATE:
    case WM_EXITSIZEMOVE:
        if (inMoveSize) {
            inMoveSize = 0;
            Tcl_SetServiceMode(oldServiceMode);
        }
        break;
    case WM_GETMINMAXINFO:
        SetLimits(hwnd, (MINMAXINFO *)lParam);
        result = 0;
        goto done;
    case WM_WINDOWPOSCHANGED:
        ConfigureTopLevel((WINDOWPOS *)lParam);
        result = 0;
        goto done;
    case WM_QUERYNEWPALETTE:
        result = GvWmInstallColormaps(hwnd, WM_QUERYNEWPALETTE, 0);
        goto done;
    case WM_PALETTECHANGED:
        result = GvWmInstallColormaps(hwnd, WM_PALETTECHANGED, (HWND)wParam == hwnd);
        goto done;
    case GV_WM_ATTACHWINDOW: {
        RECT rect;
        GetClientRect(hwnd, &rect);
        if (wParam != 0) {
            MoveWindow((HWND)wParam, 0, 0, rect.right, rect.bottom, TRUE);
        }
        result = 0;
        goto done;
    }
    default:
        break;
    }

    winPtr = GetTopLevel(hwnd);
    if (winPtr != NULL && winPtr->xid != None && OwnHwnd(winPtr) != NULL) {
        HWND child = OwnHwnd(winPtr);
        Gv_LParam translated;
        if (message == WM_SETFOCUS) {
            SetFocus(child);
            result = 0;
        } else if (Gv_TranslateWinEvent(child, message, (Gv_WParam)wParam, (Gv_LParam)lParam,
                                        &translated)) {
            result = (LRESULT)translated;
        } else {
            result = DefWindowProcA(hwnd, message, wParam, lParam);
        }
    } else {
        result = DefWindowProcA(hwnd, message, wParam, lParam);
    }

done:
    Tcl_ServiceAll();
    return result;
}

/*
 * Gv_SetGrid --
 *	A window of the top-level asks for gridded geometry: base size in cells and the cell
 *	size. Ignored while another window holds the grid.
 */
void Gv_SetGrid(Gv_Window gvwin, int reqWidth, int reqHeight, int widthInc, int heightInc)
{
    if (widthInc <= 0) {
        widthInc = 1;
    }
    if (heightInc <= 0) {
        heightInc = 1;
    }
    GvWindowRec *winPtr = gvwin;
    while (winPtr != NULL && !(winPtr->flags & GV_WIN_TOPLEVEL)) {
        winPtr = winPtr->parent;
    }
    if (winPtr == NULL || WmOf(winPtr) == NULL) {
        return;
    }
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (wmPtr->gridWin != NULL && wmPtr->gridWin != gvwin) {
        return;
    }
    if (wmPtr->reqGridWidth == reqWidth && wmPtr->reqGridHeight == reqHeight &&
        wmPtr->widthInc == widthInc && wmPtr->heightInc == heightInc &&
        (wmPtr->sizeHintsFlags & (PBaseSize | PResizeInc)) == (PBaseSize | PResizeInc)) {
        return;
    }
    /* A size given in pixels cannot be turned into cells yet: forget it, unless the window
     * was never mapped (then it is taken to be meant in cells). */
    if (wmPtr->gridWin == NULL && !(wmPtr->flags & GV_WM_NEVER_MAPPED)) {
        wmPtr->width = -1;
        wmPtr->height = -1;
    }
    wmPtr->gridWin = gvwin;
    wmPtr->reqGridWidth = reqWidth;
    wmPtr->reqGridHeight = reqHeight;
    wmPtr->widthInc = widthInc;
    wmPtr->heightInc = heightInc;
    wmPtr->sizeHintsFlags |= PBaseSize | PResizeInc;
    GvWmScheduleUpdate(winPtr);
}

/*
 * Gv_UnsetGrid --
 *	The grid window gives up gridded geometry: a size given in cells becomes pixels.
 */
void Gv_UnsetGrid(Gv_Window gvwin)
{
    GvWindowRec *winPtr = gvwin;
    while (winPtr != NULL && !(winPtr->flags & GV_WIN_TOPLEVEL)) {
        winPtr = winPtr->parent;
    }
    if (winPtr == NULL || WmOf(winPtr) == NULL) {
        return;
    }
    GvWmInfo *wmPtr = WmOf(winPtr);
    if (gvwin != wmPtr->gridWin) {
        return;
    }
    wmPtr->gridWin = NULL;
    wmPtr->sizeHintsFlags &= ~(PBaseSize | PResizeInc);
    if (wmPtr->width != -1) {
        wmPtr->width =
            winPtr->requestedWidth + (wmPtr->width - wmPtr->reqGridWidth) * wmPtr->widthInc;
        wmPtr->height =
            winPtr->requestedHeight + (wmPtr->height - wmPtr->reqGridHeight) * wmPtr->heightInc;
    }
    wmPtr->widthInc = 1;
    wmPtr->heightInc = 1;
    GvWmScheduleUpdate(winPtr);
}

/*
 * Gv_MoveToplevelWindow --
 *	Moves a top-level's wrapper to x, y (from the left and top); a mapped one moves at once.
 */
void Gv_MoveToplevelWindow(Gv_Window gvwin, int x, int y)
{
    if (!(gvwin->flags & GV_WIN_TOPLEVEL) || WmOf(gvwin) == NULL) {
        Tcl_Panic("Gv_MoveToplevelWindow called with non-toplevel window");
    }
    GvWmInfo *wmPtr = WmOf(gvwin);
    wmPtr->x = x;
    wmPtr->y = y;
    wmPtr->flags |= GV_WM_MOVE_PENDING;
    wmPtr->flags &= ~(GV_WM_NEGATIVE_X | GV_WM_NEGATIVE_Y);
    if (!(wmPtr->sizeHintsFlags & (USPosition | PPosition))) {
        wmPtr->sizeHintsFlags |= USPosition;
    }
    if (!(wmPtr->flags & GV_WM_NEVER_MAPPED)) {
        GvWmUpdateGeometryNow(gvwin);
    }
}

/* The handle stacking and activation work on: the wrapper, else the window's own. */
GV_LOCAL HWND OuterHwnd(GvWindowRec *winPtr)
{
    GvWmInfo *wmPtr = WmOf(winPtr);
    return (wmPtr != NULL && wmPtr->wrapper != NULL) ? wmPtr->wrapper : OwnHwnd(winPtr);
}

/*
 * GvWmRestackToplevel --
 *	Stacks a top-level above or below another one (or all), mapping never-mapped ones first
 *	so that their wrappers exist. Bindings run while native windows are made and mapped may
 *	destroy either window: then nothing is restacked.
 */
void GvWmRestackToplevel(GvWindowRec *winPtr, int aboveBelow, GvWindowRec *otherPtr)
{
    Tcl_Preserve(winPtr);
    if (otherPtr != NULL) {
        Tcl_Preserve(otherPtr);
    }
    GvWindowRec *const pair[2] = {winPtr, otherPtr};
    int ok = 1;
    for (int i = 0; i < 2 && ok && pair[i] != NULL; i++) {
        ok = GvMakeWindowExistChecked(NULL, pair[i], pair[1 - i]);
        if (ok && WmOf(pair[i]) != NULL && (WmOf(pair[i])->flags & GV_WM_NEVER_MAPPED)) {
            GvWmMapWindow(pair[i]);
            ok = !(winPtr->flags & GV_WIN_DEAD) &&
                 (otherPtr == NULL || !(otherPtr->flags & GV_WIN_DEAD));
        }
    }
    if (ok) {
        HWND hwnd = OuterHwnd(winPtr);
        HWND insertAfter = (otherPtr != NULL) ? OuterHwnd(otherPtr) : NULL;
        if (hwnd != NULL) {
            GvWinSetWindowPos(hwnd, insertAfter, aboveBelow);
        }
    }
    if (otherPtr != NULL) {
        Tcl_Release(otherPtr);
    }
    Tcl_Release(winPtr);
}

/* The top-level a window belongs to, or NULL while its ancestors are being deleted. */
GV_LOCAL GvWindowRec *ToplevelOf(GvWindowRec *winPtr)
{
    GvWindowRec *topPtr = winPtr->parent;
    while (topPtr != NULL && !(topPtr->flags & GV_WIN_TOPLEVEL)) {
        topPtr = topPtr->parent;
    }
    return topPtr;
}

/*
 * GvWmAddToColormapWindows --
 *	A window got a colormap of its own: it joins its top-level's colormap-window list, just
 *	before the top-level itself, unless the list was set explicitly.
 */
void GvWmAddToColormapWindows(GvWindowRec *winPtr)
{
    if (winPtr->xid == None) {
        return;
    }
    GvWindowRec *topPtr = ToplevelOf(winPtr);
    if (topPtr == NULL || WmOf(topPtr) == NULL) {
        return;
    }
    GvWmInfo *wmPtr = WmOf(topPtr);
    if (wmPtr->flags & GV_WM_COLORMAPS_EXPLICIT) {
        return;
    }
    int count = wmPtr->cmapCount;
    for (int i = 0; i < count; i++) {
        if (wmPtr->cmapList[i] == winPtr) {
            return;
        }
    }
    GvWindowRec **newList = (GvWindowRec **)Tcl_Alloc(sizeof(GvWindowRec *) * (count + 2));
    for (int i = 0; i < count; i++) {
        newList[i] = wmPtr->cmapList[i];
    }
    if (count == 0) {
        count++;
    }
    newList[count - 1] = winPtr;
    newList[count] = topPtr;
    if (wmPtr->cmapList != NULL) {
        Tcl_Free((char *)wmPtr->cmapList);
    }
    wmPtr->cmapList = newList;
    wmPtr->cmapCount = count + 1;
    if (wmPtr->wrapper != NULL) {
        if ((GvWmInfo *)winPtr->displayRec->foregroundWmPtr == wmPtr) {
            GvWmInstallColormaps(wmPtr->wrapper, WM_QUERYNEWPALETTE, 1);
        } else {
            GvWmInstallColormaps(wmPtr->wrapper, WM_PALETTECHANGED, 0);
        }
    }
}

/* A window with a colormap of its own dies: it leaves its top-level's list. */
void GvWmRemoveFromColormapWindows(GvWindowRec *winPtr)
{
    if (winPtr->xid == None) {
        return;
    }
    GvWindowRec *topPtr = ToplevelOf(winPtr);
    if (topPtr == NULL || (topPtr->flags & GV_WIN_DEAD) || WmOf(topPtr) == NULL) {
        return;
    }
    DropFromColormapList(WmOf(topPtr), winPtr);
}

/*
 * GvWinSetMenu --
 *	Gives a top-level its menubar (NULL: none); the wrapper gets it at once when mapped and
 *	the geometry is brought up to date, since the client area changes.
 */
void GvWinSetMenu(Gv_Window gvwin, HMENU hMenu)
{
    GvWmInfo *wmPtr = WmOf(gvwin);
    if (wmPtr == NULL) {
        return;
    }
    wmPtr->hMenu = hMenu;
    if (gvwin->flags & GV_WIN_EMBEDDED) {
        return;
    }
    if (!(wmPtr->flags & GV_WM_NEVER_MAPPED) && wmPtr->wrapper != NULL) {
        int syncPending = wmPtr->flags & GV_WM_SYNC_PENDING;
        wmPtr->flags |= GV_WM_SYNC_PENDING;
        SetMenu(wmPtr->wrapper, hMenu);
        if (!syncPending) {
            wmPtr->flags &= ~GV_WM_SYNC_PENDING;
        }
    }
    if (!(wmPtr->flags & (GV_WM_UPDATE_PENDING | GV_WM_NEVER_MAPPED))) {
        wmPtr->flags |= GV_WM_UPDATE_PENDING | GV_WM_MOVE_PENDING;
        Tcl_DoWhenIdle(UpdateGeometryInfo, gvwin);
    }
}

/* The wrapper of a top-level, or NULL. */
HWND GvWinGetWrapperWindow(Gv_Window gvwin)
{
    GvWmInfo *wmPtr = WmOf(gvwin);
    return (wmPtr != NULL) ? wmPtr->wrapper : NULL;
}

/* The window itself when it is a top-level, else NULL. */
Gv_Window GvpGetWrapperWindow(Gv_Window gvwin)
{
    return (gvwin->flags & GV_WIN_TOPLEVEL) ? gvwin : NULL;
}

Gv_Window GvWmFocusToplevel(Gv_Window gvwin)
{
    return (gvwin->flags & GV_WIN_TOPLEVEL) ? gvwin : NULL;
}

/* Brings a top-level's wrapper (or the window's own handle) to the foreground. */
void GvWinSetForegroundWindow(Gv_Window gvwin)
{
    HWND hwnd = OuterHwnd(gvwin);
    if (hwnd != NULL) {
        SetForegroundWindow(hwnd);
    }
}

/* Menus and their kin: override-redirect and save-under follow the transient flag. */
void GvpMakeMenuWindow(Gv_Window gvwin, int transient)
{
    XSetWindowAttributes atts;
    atts.override_redirect = transient ? True : False;
    atts.save_under = transient ? True : False;
    if (atts.override_redirect != gvwin->attributes.override_redirect ||
        atts.save_under != gvwin->attributes.save_under) {
        Gv_ChangeWindowAttributes(gvwin, CWOverrideRedirect | CWSaveUnder, &atts);
    }
}

/*
 * Gv_GetRootCoords --
 *	Screen position of the window's client origin, or 0,0 without a native window.
 */
void Gv_GetRootCoords(Gv_Window gvwin, int *xPtr, int *yPtr)
{
    POINT point = {0, 0};
    if (gvwin->xid != None) {
        ClientToScreen((HWND)Gv_GetHWND(gvwin->xid), &point);
    }
    *xPtr = point.x;
    *yPtr = point.y;
}

/*
 * Gv_CoordsToWindow --
 *	The toolkit window under a screen point, when it belongs to gvwin's application.
 */
Gv_Window Gv_CoordsToWindow(int rootX, int rootY, Gv_Window gvwin)
{
    POINT pos = {rootX, rootY};
    Gv_Window winPtr = Gv_HWNDToWindow(WindowFromPoint(pos));
    if (winPtr == NULL || winPtr->app != gvwin->app) {
        return NULL;
    }
    return winPtr;
}

/*
 * Gv_GetVRootGeometry --
 *	The virtual root is the screen itself.
 */
void Gv_GetVRootGeometry(Gv_Window gvwin, int *xPtr, int *yPtr, int *widthPtr, int *heightPtr)
{
    Screen *scr = Gv_Screen(gvwin);
    *xPtr = 0;
    *yPtr = 0;
    *widthPtr = WidthOfScreen(scr);
    *heightPtr = HeightOfScreen(scr);
}

/*
 * GvGetPointerCoords --
 *	The pointer's screen position; -1, -1 when the window has no toplevel.
 */
int GvGetPointerCoords(Gv_Window gvwin, int *xPtr, int *yPtr)
{
    GvWindowRec *t = gvwin;
    while (t != NULL && !(t->flags & GV_WIN_TOPLEVEL)) {
        t = t->parent;
    }
    POINT pos;
    if (t == NULL || !GetCursorPos(&pos)) {
        *xPtr = -1;
        *yPtr = -1;
        return 0;
    }
    *xPtr = pos.x;
    *yPtr = pos.y;
    return 1;
}
