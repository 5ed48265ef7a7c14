/*
 * gvWinEmbed.cpp --
 *
 *	Embedding: a frame or toplevel made a container is a native window in which a toplevel
 *	of this or another program lives; a toplevel created with -use lives inside the native
 *	window it names instead of a wrapper of its own. The two sides talk through private
 *	messages to the container (focus request, geometry request, attach); in one process they
 *	are also linked directly through the container records kept here.
 */
#include "gvWin.h"

/*
 * One embedding, as far as this thread knows it. Allocated by the first side to be made
 * (GvpMakeContainer or GvpUseWindow), freed when neither side is left (RemoveWindow); a NULL
 * window means that side is in another program or gone. The records of a thread are freed by
 * a thread-exit handler.
 */
typedef struct GvContainer {
    HWND containerHwnd;          /* the container's native window */
    GvWindowRec *containerWindow; /* the container's record here, or NULL */
    HWND embeddedHwnd;           /* the embedded side's window once attached, or NULL */
    GvWindowRec *embeddedWindow; /* the embedded toplevel's record here, or NULL */
    struct GvContainer *next;
} GvContainer;

typedef struct GvEmbedThreadData {
    GvContainer *firstContainer; /* newest first */
    int exitHandlerInstalled;
    int freed; /* the thread is ending: windows that die now have no records left */
} GvEmbedThreadData;

static Tcl_ThreadDataKey embedKey;

GV_LOCAL GvEmbedThreadData *EmbedData(void)
{
    return (GvEmbedThreadData *)Tcl_GetThreadData(&embedKey, sizeof(GvEmbedThreadData));
}

/* Thread-exit handler: frees the records that are left. */
GV_LOCAL void FreeContainers(ClientData)
{
    GvEmbedThreadData *tsdPtr = EmbedData();
    tsdPtr->freed = 1;
    while (tsdPtr->firstContainer != NULL) {
        GvContainer *next = tsdPtr->firstContainer->next;
        Tcl_Free((char *)tsdPtr->firstContainer);
        tsdPtr->firstContainer = next;
    }
}

/* A new record at the head of the list. */
GV_LOCAL GvContainer *NewContainer(HWND containerHwnd, GvWindowRec *containerWindow)
{
    GvEmbedThreadData *tsdPtr = EmbedData();
    if (!tsdPtr->exitHandlerInstalled) {
        tsdPtr->exitHandlerInstalled = 1;
        Tcl_CreateThreadExitHandler(FreeContainers, NULL);
    }
    GvContainer *c = (GvContainer *)Tcl_Alloc(sizeof(GvContainer));
    c->containerHwnd = containerHwnd;
    c->containerWindow = containerWindow;
    c->embeddedHwnd = NULL;
    c->embeddedWindow = NULL;
    c->next = tsdPtr->firstContainer;
    tsdPtr->firstContainer = c;
    return c;
}

GV_LOCAL GvContainer *FindByHwnd(HWND hwnd)
{
    for (GvContainer *c = EmbedData()->firstContainer; c != NULL; c = c->next) {
        if (c->containerHwnd == hwnd) {
            return c;
        }
    }
    return NULL;
}

/*
 * RemoveWindow --
 *	A side of an embedding is gone: its record forgets it, and a record with neither side
 *	left is unlinked and freed.
 */
GV_LOCAL void RemoveWindow(GvWindowRec *winPtr)
{
    GvEmbedThreadData *tsdPtr = EmbedData();
    int found = 0;
    for (GvContainer **pp = &tsdPtr->firstContainer; *pp != NULL;) {
        GvContainer *c = *pp;
        if (c->embeddedWindow == winPtr) {
            c->embeddedWindow = NULL;
            c->embeddedHwnd = NULL;
            found = 1;
        }
        if (c->containerWindow == winPtr) {
            c->containerWindow = NULL;
            found = 1;
        }
        if (c->containerWindow == NULL && c->embeddedWindow == NULL) {
            *pp = c->next;
            Tcl_Free((char *)c);
        } else {
            pp = &c->next;
        }
    }
    if (!found && !tsdPtr->freed) {
        Tcl_Panic("EmbedWindowDeleted couldn't find window");
    }
}

/* Fits the attached embedded window to the container's size. */
GV_LOCAL void FitEmbedded(GvContainer *c)
{
    if (c->embeddedHwnd == NULL || c->containerWindow == NULL) {
        return;
    }
    GvWindowRec *contPtr = c->containerWindow;
    SetWindowPos(c->embeddedHwnd, NULL, 0, 0, GvWinClampSize(contPtr->changes.width),
                 GvWinClampSize(contPtr->changes.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

/* Structure events of an embedded toplevel: its death ends its side of the record. */
GV_LOCAL void EmbeddedEventProc(ClientData clientData, XEvent *eventPtr)
{
    if (eventPtr->type == DestroyNotify) {
        RemoveWindow((GvWindowRec *)clientData);
    }
}

/*
 * ContainerEventProc --
 *	Structure events of a container: a new size is passed on to the embedded window, and
 *	the container's death ends its side of the record.
 */
GV_LOCAL void ContainerEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvWindowRec *winPtr = (GvWindowRec *)clientData;
    if (eventPtr->type == ConfigureNotify) {
        for (GvContainer *c = EmbedData()->firstContainer; c != NULL; c = c->next) {
            if (c->containerWindow == winPtr) {
                FitEmbedded(c);
                break;
            }
        }
    } else if (eventPtr->type == DestroyNotify) {
        RemoveWindow(winPtr);
    }
}

/*
 * CanHoldEmbedded --
 *	1 when a toplevel may be embedded in the native window: a window of another program, or
 *	one of this toolkit's own windows (the classes made in gvWinX.cpp and gvWinWm.cpp). The
 *	embedded side talks to its container through WM_USER messages, which the window
 *	procedures of other classes in this process (COM's apartment window, the input method's,
 *	native controls) take for their own messages, with pointers in their arguments.
 */
GV_LOCAL int CanHoldEmbedded(HWND hwnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != GetCurrentProcessId()) {
        return 1;
    }
    char name[32];
    int n = GetClassNameA(hwnd, name, (int)sizeof(name));
    return n > 0 && (strcmp(name, "GvChild") == 0 || strcmp(name, "GvTopLevel") == 0);
}

/*
 * GvpUseWindow --
 *	Makes a new toplevel (whose native window does not exist yet) embedded in the native
 *	window the string names. TCL_ERROR with a message (when interp is given) for a malformed
 *	handle, one that is no window, or one that already has a toplevel embedded in it.
 */
extern "C" int GvpUseWindow(Tcl_Interp *interp, GvWindowRec *winPtr, const char *string)
{
    if (winPtr->xid != None) {
        Tcl_Panic("GvpUseWindow: Already assigned a window");
    }
    HWND hwnd;
    if (GvWinScanHandle(interp, string, (void **)&hwnd) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!IsWindow(hwnd)) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "window \"", string, "\" doesn't exist", (char *)NULL);
        }
        return TCL_ERROR;
    }
    if (!CanHoldEmbedded(hwnd)) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "window \"", string, "\" can't hold an embedded window",
                             (char *)NULL);
        }
        return TCL_ERROR;
    }
    GvContainer *c = FindByHwnd(hwnd);
    if (c != NULL && c->embeddedWindow != NULL) {
        /* One toplevel per container: a second would take over the record of the first. */
        if (interp != NULL) {
            Tcl_AppendResult(interp, "window \"", string, "\" already has an embedded window",
                             (char *)NULL);
        }
        return TCL_ERROR;
    }
    winPtr->platformData = (intptr_t)hwnd;
    Gv_CreateEventHandler(winPtr, StructureNotifyMask, EmbeddedEventProc, (ClientData)winPtr);
    if (c != NULL && c->containerWindow != NULL) {
        winPtr->flags |= GV_WIN_LOCAL_EMBED;
        c->containerWindow->flags |= GV_WIN_LOCAL_EMBED;
    } else if (c == NULL) {
        c = NewContainer(hwnd, NULL);
    }
    c->embeddedWindow = winPtr;
    c->embeddedHwnd = NULL;
    winPtr->flags |= GV_WIN_EMBEDDED;
    winPtr->flags &= ~GV_WIN_MAPPED;
    return TCL_OK;
}

/*
 * GvWinHasContainers --
 *	1 while this thread has any container record, that is a window that another program's
 *	window may be inside (or an embedded toplevel in a container).
 */
int GvWinHasContainers(void)
{
    return EmbedData()->firstContainer != NULL;
}

/*
 * GvpMakeContainer --
 *	Makes a window a container: its native window exists and other toplevels can name it
 *	with -use. Nothing when bindings run while its native window is made destroy it.
 */
extern "C" void GvpMakeContainer(GvWindowRec *winPtr)
{
    if (!GvMakeWindowExistChecked(NULL, winPtr, NULL)) {
        return;
    }
    HWND hwnd = (HWND)Gv_GetHWND(winPtr->xid);
    NewContainer(hwnd, winPtr);
    winPtr->flags |= GV_WIN_CONTAINER;
    Gv_CreateEventHandler(winPtr, StructureNotifyMask, ContainerEventProc, (ClientData)winPtr);
}

/*
 * GvWinEmbeddedEventProc --
 *	The private messages to a container: WM_USER asks for the focus (accepted, no effect
 *	here), WM_USER+1 is a geometry request of the embedded side, WM_USER+2 attaches it.
 *	Returns 1, or 0 for an attach after an earlier one. A message to a window that is no
 *	container of this thread is ignored.
 */
extern "C" LRESULT GvWinEmbeddedEventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    GvContainer *c = FindByHwnd(hwnd);
    if (c == NULL) {
        /* Any program can send these numbers to any window: not ours to answer. */
        return 0;
    }
    switch (message) {
    case WM_USER + 1:
        if (c->containerWindow != NULL) {
            int width = (int)wParam, height = (int)lParam;
            Gv_GeometryRequest(c->containerWindow, width < 1 ? 1 : width, height < 1 ? 1 : height);
            if (c->embeddedHwnd != NULL) {
                /* Let the container's manager give it its new size first. */
                while (Tcl_DoOneEvent(TCL_IDLE_EVENTS | TCL_DONT_WAIT)) {
                }
                c = FindByHwnd(hwnd);
                if (c != NULL) {
                    FitEmbedded(c);
                }
            }
        }
        break;
    case WM_USER + 2:
        if (c->embeddedHwnd != NULL && c->embeddedHwnd != (HWND)wParam) {
            return 0;
        }
        c->embeddedHwnd = (HWND)wParam;
        FitEmbedded(c);
        break;
    default:
        break;
    }
    return 1;
}

/*
 * GvpGetOtherWindow --
 *	The other side of an embedding in this process (NULL when it is gone or elsewhere).
 */
extern "C" GvWindowRec *GvpGetOtherWindow(GvWindowRec *winPtr)
{
    for (GvContainer *c = EmbedData()->firstContainer; c != NULL; c = c->next) {
        if (c->embeddedWindow == winPtr) {
            return c->containerWindow;
        }
        if (c->containerWindow == winPtr) {
            return c->embeddedWindow;
        }
    }
    if (!EmbedData()->freed) {
        Tcl_Panic("GvpGetOtherWindow couldn't find window");
    }
    return NULL;
}
