/*
 * gvWinX.cpp --
 *
 *	The display connection of the Windows platform: the child window class, the emulated
 *	Display, Screen and Visual records built from the desktop, the default colormap, and the
 *	Xlib window calls that have a real effect on native windows (mapping, geometry, stacking,
 *	clearing, destruction), together with the Xlib calls that have nothing to do here.
 */
#include "gvWin.h"
#include <stdio.h>

/* The child window class of every toolkit window. */
static const char gvChildClassName[] = "GvChild";

/*
 * Process-wide state, written once at start-up (the library entry or the first GvpInit) and
 * read afterwards: the module handle, the platform id, whether the class is registered.
 */
static HINSTANCE gvWinInstance = NULL;
static int gvWinPlatformId = 0;
static int gvChildClassRegistered = 0;

/* Key of the per-thread state of the platform layer. */
static Tcl_ThreadDataKey gvWinThreadKey;

/*
 * GvWinGetThreadState --
 *	Returns this thread's platform state, creating it (zeroed) on first use.
 */
GvWinThreadState *GvWinGetThreadState(void)
{
    return (GvWinThreadState *)Tcl_GetThreadData(&gvWinThreadKey, sizeof(GvWinThreadState));
}

/*
 * GvWinXInit --
 *	Once per process: remembers the module handle and the platform id and registers the
 *	child window class. Later calls do nothing. A failed registration is fatal; when it
 *	happens before Tcl is reachable (library entry) the next call tries again and reports it.
 */
void GvWinXInit(HINSTANCE hInstance)
{
    if (gvChildClassRegistered) {
        return;
    }
    gvWinInstance = hInstance;

    OSVERSIONINFOA os;
    memset(&os, 0, sizeof(os));
    os.dwOSVersionInfoSize = sizeof(os);
    if (GetVersionExA(&os)) {
        gvWinPlatformId = (int)os.dwPlatformId;
    }

    WNDCLASSA wc;
    memset(&wc, 0, sizeof(wc));
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_CLASSDC;
    wc.lpfnWndProc = GvWinChildProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = NULL;
    wc.hCursor = NULL;
    wc.hbrBackground = NULL;
    wc.lpszMenuName = NULL;
    wc.lpszClassName = gvChildClassName;
    if (!RegisterClassA(&wc)) {
        if (tclStubsPtr != NULL) {
            Tcl_Panic("Unable to register GvChild class");
        }
        return;
    }
    gvChildClassRegistered = 1;
}

/*
 * GvWinXCleanup --
 *	Unregisters the child class if it is registered, then lets the window manager drop its
 *	own class.
 */
void GvWinXCleanup(HINSTANCE hInstance)
{
    if (gvChildClassRegistered) {
        UnregisterClassA(gvChildClassName, gvWinInstance);
        gvChildClassRegistered = 0;
    }
    GvWinWmCleanup(hInstance);
}

int GvWinGetPlatformId(void)
{
    return gvWinPlatformId;
}

void *Gv_GetHINSTANCE(void)
{
    return (void *)gvWinInstance;
}

/*
 * GvGetDefaultScreenName --
 *	The screen name to use: the given one when it is not empty, else ":0".
 */
const char *GvGetDefaultScreenName(Tcl_Interp *, const char *screenName)
{
    if (screenName == NULL || screenName[0] == '\0') {
        return ":0";
    }
    return screenName;
}

/*
 * XCreateColormap --
 *	A colormap for the visual: a logical palette holding a copy of the stock default palette,
 *	each entry's pixel counted once. The id is the GvWinColormap's address.
 */
GV_INTERN Colormap XCreateColormap(Display *, Window, Visual *, int)
{
    PALETTEENTRY entries[256];
    HPALETTE stock = (HPALETTE)GetStockObject(DEFAULT_PALETTE);
    UINT count = GetPaletteEntries(stock, 0, 256, entries);
    if (count > 256) {
        count = 256;
    }

    LOGPALETTE *logPal = (LOGPALETTE *)Tcl_Alloc(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    logPal->palVersion = 0x300;
    logPal->palNumEntries = (WORD)count;
    memcpy(logPal->palPalEntry, entries, count * sizeof(PALETTEENTRY));

    GvWinColormap *cmap = (GvWinColormap *)Tcl_Alloc(sizeof(GvWinColormap));
    memset(cmap, 0, sizeof(GvWinColormap));
    cmap->palette = CreatePalette(logPal);
    cmap->size = (int)count;
    cmap->stale = 0;
    Tcl_InitHashTable(&cmap->refCounts, TCL_ONE_WORD_KEYS);
    for (UINT i = 0; i < count; i++) {
        COLORREF pixel = PALETTERGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
        int isNew;
        Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&cmap->refCounts, (char *)(size_t)pixel, &isNew);
        Tcl_SetHashValue(hPtr, (ClientData)(size_t)1);
    }
    Tcl_Free((char *)logPal);
    return (Colormap)cmap;
}

/*
 * XFreeColormap --
 *	Deletes the colormap's palette and frees the record. A palette that Windows refuses to
 *	delete (still selected into a device context) is fatal.
 */
GV_INTERN int XFreeColormap(Display *, Colormap colormap)
{
    GvWinColormap *cmap = (GvWinColormap *)colormap;
    if (cmap == NULL) {
        return 0;
    }
    if (cmap->palette != NULL && !DeleteObject(cmap->palette)) {
        Tcl_Panic("Unable to free colormap, palette is still selected.");
    }
    Tcl_DeleteHashTable(&cmap->refCounts);
    Tcl_Free((char *)cmap);
    return 0;
}

/* One row of the visual choice: how a device of some kind maps pixels to colours. */
typedef struct GvWinVisualChoice {
    int visualClass;
    int mapEntries;
    unsigned long redMask, greenMask, blueMask;
} GvWinVisualChoice;

/*
 * ChooseVisual --
 *	The visual class, colour-map size and channel masks of a device of the given depth
 *	(palette devices are handled by the caller).
 */
GV_LOCAL GvWinVisualChoice ChooseVisual(int depth)
{
    GvWinVisualChoice c = {StaticColor, 256, 0, 0, 0};
    if (depth <= 8) {
        c.mapEntries = (depth == 4) ? 16 : (depth == 8 ? 256 : (1 << (depth < 1 ? 1 : depth)));
    } else if (depth == 12) {
        c.visualClass = TrueColor;
        c.mapEntries = 32;
        c.redMask = 0xf0;
        c.greenMask = 0xf000;
        c.blueMask = 0xf00000;
    } else if (depth < 24) {
        c.visualClass = TrueColor;
        c.mapEntries = 64;
        c.redMask = 0xf8;
        c.greenMask = 0xfc00;
        c.blueMask = 0xf80000;
    } else {
        c.visualClass = TrueColor;
        c.mapEntries = 256;
        c.redMask = 0xff;
        c.greenMask = 0xff00;
        c.blueMask = 0xff0000;
    }
    return c;
}

/*
 * GvpOpenDisplay --
 *	Returns the thread's display record, building the Display, Screen, root drawable, Visual
 *	and default colormap from the desktop the first time. NULL when a display of another
 *	name is already open in this thread. The record is zeroed apart from xDisplay; the
 *	window code sets up the rest.
 */
GvDisplayRec *GvpOpenDisplay(const char *displayName)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    if (displayName == NULL) {
        displayName = "";
    }
    if (tsdPtr->winDisplay != NULL) {
        const char *openName = tsdPtr->winDisplay->xDisplay->display_name;
        if (strcmp(openName, displayName) == 0) {
            return tsdPtr->winDisplay;
        }
        return NULL;
    }

    HDC dc = GetDC(NULL);
    int planes = GetDeviceCaps(dc, PLANES);
    int depth = planes * GetDeviceCaps(dc, BITSPIXEL);
    int width = GetDeviceCaps(dc, HORZRES);
    int height = GetDeviceCaps(dc, VERTRES);
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    int isPalette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    int paletteSize = GetDeviceCaps(dc, SIZEPALETTE);
    ReleaseDC(NULL, dc);

    Display *display = (Display *)Tcl_Alloc(sizeof(Display));
    memset(display, 0, sizeof(Display));
    size_t nameLength = strlen(displayName);
    display->display_name = Tcl_Alloc((unsigned)nameLength + 1);
    memcpy(display->display_name, displayName, nameLength + 1);
    display->default_screen = 0;
    display->nscreens = 1;
    display->qlen = 0;
    display->request = 1;

    Visual *visual = (Visual *)Tcl_Alloc(sizeof(Visual));
    memset(visual, 0, sizeof(Visual));
    visual->visualid = 0;
    visual->bits_per_rgb = depth;
    if (isPalette) {
        visual->c_class = PseudoColor;
        visual->map_entries = paletteSize;
    } else {
        GvWinVisualChoice c = ChooseVisual(depth);
        visual->c_class = c.visualClass;
        visual->map_entries = c.mapEntries;
        visual->red_mask = c.redMask;
        visual->green_mask = c.greenMask;
        visual->blue_mask = c.blueMask;
    }

    GvWinDrawable *rootPtr = (GvWinDrawable *)Tcl_Alloc(sizeof(GvWinDrawable));
    memset(rootPtr, 0, sizeof(GvWinDrawable));
    rootPtr->type = GV_DRAWABLE_WINDOW;
    rootPtr->window.handle = NULL;
    rootPtr->window.winPtr = NULL;

    Screen *screen = (Screen *)Tcl_Alloc(sizeof(Screen));
    memset(screen, 0, sizeof(Screen));
    screen->ext_data = (XExtData *)(size_t)planes;
    screen->display = display;
    screen->root = (Window)rootPtr;
    screen->width = width;
    screen->height = height;
    screen->mwidth = dpiX > 0 ? MulDiv(width, 254, dpiX * 10) : 0;
    screen->mheight = dpiY > 0 ? MulDiv(height, 254, dpiY * 10) : 0;
    screen->root_depth = depth;
    screen->root_visual = visual;
    screen->white_pixel = 0xffffff;
    screen->black_pixel = 0;
    display->screens = screen;
    screen->cmap = XCreateColormap(display, None, visual, AllocNone);

    GvDisplayRec *dispPtr = (GvDisplayRec *)Tcl_Alloc(sizeof(GvDisplayRec));
    memset(dispPtr, 0, sizeof(GvDisplayRec));
    dispPtr->xDisplay = display;
    dispPtr->bindInfoStale = 1;

    tsdPtr->updatingClipboard = 0;
    tsdPtr->winDisplay = dispPtr;
    return dispPtr;
}

/*
 * GvpCloseDisplay --
 *	Frees the thread's display. Text that this application put on the Windows clipboard is
 *	rendered first so that it outlives the application. Closing any other record is fatal.
 */
void GvpCloseDisplay(GvDisplayRec *dispPtr)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    if (dispPtr != tsdPtr->winDisplay) {
        Tcl_Panic("GvpCloseDisplay: tried to call GvpCloseDisplay on another display");
        return;
    }

    if (dispPtr->clipWindow != NULL && dispPtr->clipWindow->xid != None) {
        HWND clipHwnd = (HWND)Gv_GetHWND(dispPtr->clipWindow->xid);
        if (clipHwnd != NULL && GetClipboardOwner() == clipHwnd && OpenClipboard(clipHwnd)) {
            int wasUpdating = tsdPtr->updatingClipboard;
            tsdPtr->updatingClipboard = 1;
            EmptyClipboard();
            GvWinClipboardRender(dispPtr, CF_TEXT);
            CloseClipboard();
            tsdPtr->updatingClipboard = wasUpdating;
        }
    }

    tsdPtr->winDisplay = NULL;

    /* Closing happens at thread exit, after the last window: nothing may poll or look up. */
    GvWinCancelMouseTimer();
    if (tsdPtr->handleTableInit) {
        Tcl_DeleteHashTable(&tsdPtr->handleTable);
        tsdPtr->handleTableInit = 0;
    }

    Display *display = dispPtr->xDisplay;
    if (display != NULL) {
        Screen *screen = display->screens;
        Tcl_Free(display->display_name);
        if (screen != NULL) {
            if (screen->root_visual != NULL) {
                Tcl_Free((char *)screen->root_visual);
            }
            if (screen->root != None) {
                Tcl_Free((char *)screen->root);
            }
            if (screen->cmap != None) {
                XFreeColormap(display, screen->cmap);
            }
            Tcl_Free((char *)screen);
        }
        Tcl_Free((char *)display);
    }
    Tcl_Free((char *)dispPtr);
}

/*
 * GvpSync --
 *	Nothing is buffered on this platform; synchronising only counts as a request.
 */
void GvpSync(Display *display)
{
    display->request++;
}

/*
 * GvWinUpdatingClipboard --
 *	While set, the loss of the Windows clipboard (WM_DESTROYCLIPBOARD) makes no event: the
 *	toolkit itself is replacing the clipboard's contents.
 */
void GvWinUpdatingClipboard(int mode)
{
    GvWinGetThreadState()->updatingClipboard = mode;
}

unsigned long GvpGetMS(void)
{
    return GetTickCount();
}

/* The window record behind a window id, NULL for the root, None or a non-window drawable. */
GV_LOCAL GvWindowRec *WindowOfId(Window w)
{
    GvWinDrawable *drawPtr = (GvWinDrawable *)w;
    if (drawPtr == NULL || drawPtr->type != GV_DRAWABLE_WINDOW) {
        return NULL;
    }
    return drawPtr->window.winPtr;
}

/*
 * XDestroyWindow --
 *	Forgets the window (pointer state, handle table), frees its drawable and destroys the
 *	native window unless it must be kept (GV_WIN_KEEP_NATIVE: its parent takes it along or it
 *	belongs to someone else). The root is never destroyed.
 */
GV_INTERN int XDestroyWindow(Display *display, Window w)
{
    GvWinDrawable *drawPtr = (GvWinDrawable *)w;
    GvWindowRec *winPtr = WindowOfId(w);
    if (winPtr == NULL) {
        return 0;
    }
    HWND hwnd = drawPtr->window.handle;

    display->request++;
    GvPointerDeadWindow(winPtr);
    GvWinForgetChildMove(drawPtr);
    if (hwnd != NULL) {
        GvWinForgetHandle(hwnd);
    }
    Tcl_Free((char *)drawPtr);
    if (hwnd != NULL && !(winPtr->flags & GV_WIN_KEEP_NATIVE)) {
        DestroyWindow(hwnd);
    }
    return 0;
}

/*
 * QueueVisibility --
 *	Queues VisibilityNotify (unobscured) for a window that asked for it and, the same way,
 *	for every mapped descendant below mapped windows. Toplevels are visible on their own
 *	and are skipped.
 */
GV_LOCAL void QueueVisibility(GvWindowRec *winPtr)
{
    if (winPtr->xid != None && (winPtr->attributes.event_mask & VisibilityChangeMask)) {
        XEvent event;
        memset(&event, 0, sizeof(event));
        event.type = VisibilityNotify;
        event.xvisibility.serial = winPtr->xDisplay->request;
        event.xvisibility.send_event = False;
        event.xvisibility.display = winPtr->xDisplay;
        event.xvisibility.window = winPtr->xid;
        event.xvisibility.state = VisibilityUnobscured;
        Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
    }
    for (GvWindowRec *childPtr = winPtr->firstChild; childPtr != NULL;
         childPtr = childPtr->nextSibling) {
        if ((childPtr->flags & GV_WIN_MAPPED) && !(childPtr->flags & GV_WIN_TOPLEVEL)) {
            QueueVisibility(childPtr);
        }
    }
}

/*
 * XMapWindow --
 *	Shows the native window and marks the record mapped. A toplevel gets a MapNotify; any
 *	other window that became visible (all ancestors up to its toplevel mapped) gets
 *	VisibilityNotify events for itself and its mapped descendants.
 */
GV_INTERN int XMapWindow(Display *display, Window w)
{
    GvWindowRec *winPtr = WindowOfId(w);
    if (winPtr == NULL) {
        return 0;
    }
    display->request++;
    HWND hwnd = (HWND)Gv_GetHWND(w);
    /* Native controls are made visible already: showing them again costs a round trip. */
    if (hwnd != NULL &&
        !((winPtr->flags & GV_WIN_TOPLEVEL) == 0 &&
          (GetWindowLongA(hwnd, GWL_STYLE) & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE))) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    winPtr->flags |= GV_WIN_MAPPED;

    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        XEvent event;
        memset(&event, 0, sizeof(event));
        event.type = MapNotify;
        event.xmap.serial = display->request;
        event.xmap.send_event = False;
        event.xmap.display = display;
        event.xmap.event = w;
        event.xmap.window = w;
        event.xmap.override_redirect = winPtr->attributes.override_redirect;
        Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
        return 0;
    }

    for (GvWindowRec *parentPtr = winPtr->parent; parentPtr != NULL;
         parentPtr = parentPtr->parent) {
        if (!(parentPtr->flags & GV_WIN_MAPPED)) {
            return 0;
        }
        if (parentPtr->flags & GV_WIN_TOPLEVEL) {
            break;
        }
    }
    QueueVisibility(winPtr);
    return 0;
}

/*
 * XUnmapWindow --
 *	Hides the native window and marks the record unmapped; a toplevel's UnmapNotify is
 *	dispatched at once.
 */
GV_INTERN int XUnmapWindow(Display *display, Window w)
{
    GvWindowRec *winPtr = WindowOfId(w);
    if (winPtr == NULL) {
        return 0;
    }
    display->request++;
    if (GvWinMovePending(w)) {
        GvWinApplyChildMoves();
    }
    HWND hwnd = (HWND)Gv_GetHWND(w);
    if (hwnd != NULL) {
        ShowWindow(hwnd, SW_HIDE);
    }
    winPtr->flags &= ~GV_WIN_MAPPED;
    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        XEvent event;
        memset(&event, 0, sizeof(event));
        event.type = UnmapNotify;
        event.xunmap.serial = display->request;
        event.xunmap.send_event = False;
        event.xunmap.display = display;
        event.xunmap.event = w;
        event.xunmap.window = w;
        event.xunmap.from_configure = False;
        Gv_HandleEvent(&event);
    }
    return 0;
}

/*
 * Moves and sizes the native window of an id, repainting it. A toplevel's inner window inside
 * its wrapper (or container) always stays at 0,0: the record's x and y are then the screen
 * position of the toplevel, which the window manager applies to the wrapper. A move of the
 * window still noted in a batch is made first.
 */
GV_LOCAL void MoveNative(Window w, int x, int y, int width, int height)
{
    if (GvWinMovePending(w)) {
        GvWinApplyChildMoves();
    }
    HWND hwnd = (HWND)Gv_GetHWND(w);
    GvWindowRec *winPtr = WindowOfId(w);
    if (winPtr != NULL && (winPtr->flags & GV_WIN_TOPLEVEL) && hwnd != NULL &&
        (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        x = 0;
        y = 0;
    }
    if (hwnd != NULL) {
        MoveWindow(hwnd, GvWinClampCoord(x), GvWinClampCoord(y), GvWinClampSize(width),
                   GvWinClampSize(height), TRUE);
    }
}

GV_INTERN int XMoveResizeWindow(Display *display, Window w, int x, int y, unsigned int width,
                                unsigned int height)
{
    display->request++;
    MoveNative(w, x, y, (int)width, (int)height);
    return 0;
}

GV_INTERN int XMoveWindow(Display *display, Window w, int x, int y)
{
    GvWindowRec *winPtr = WindowOfId(w);
    display->request++;
    if (winPtr != NULL) {
        MoveNative(w, x, y, winPtr->changes.width, winPtr->changes.height);
    }
    return 0;
}

GV_INTERN int XResizeWindow(Display *display, Window w, unsigned int width, unsigned int height)
{
    GvWindowRec *winPtr = WindowOfId(w);
    display->request++;
    if (winPtr != NULL) {
        MoveNative(w, winPtr->changes.x, winPtr->changes.y, (int)width, (int)height);
    }
    return 0;
}

/*
 * XConfigureWindow --
 *	Applies the record's current geometry (the caller stored it already) when any of it is
 *	in the mask, and restacks when CWStackMode is given. The border width is ignored.
 */
GV_INTERN int XConfigureWindow(Display *display, Window w, unsigned int value_mask,
                               XWindowChanges *values)
{
    GvWindowRec *winPtr = WindowOfId(w);
    display->request++;
    if (winPtr == NULL) {
        return 0;
    }
    if (value_mask & (CWX | CWY | CWWidth | CWHeight)) {
        MoveNative(w, winPtr->changes.x, winPtr->changes.y, winPtr->changes.width,
                   winPtr->changes.height);
    }
    if ((value_mask & CWStackMode) && values != NULL) {
        HWND hwnd = (HWND)Gv_GetHWND(w);
        HWND siblingHwnd = NULL;
        if ((value_mask & CWSibling) && values->sibling != None) {
            siblingHwnd = (HWND)Gv_GetHWND(values->sibling);
        }
        if (GvWinMovePending(w)) {
            GvWinApplyChildMoves();
        }
        if (hwnd != NULL) {
            GvWinSetWindowPos(hwnd, siblingHwnd, values->stack_mode);
        }
    }
    return 0;
}

/*
 * GvWinSetWindowPos --
 *	Restacks a window without moving, sizing or activating it: Above or Below the given
 *	sibling, or at the top or bottom when there is none. Windows can only place a window
 *	directly below another, so "above a sibling" takes two steps.
 */
void GvWinSetWindowPos(HWND hwnd, HWND siblingHwnd, int pos)
{
    const UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    if (siblingHwnd != NULL && pos == Below && GetWindow(hwnd, GW_HWNDPREV) == siblingHwnd) {
        return; /* already directly below it: a new window made at the bottom usually is */
    }
    if (siblingHwnd == NULL) {
        SetWindowPos(hwnd, (pos == Below) ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, flags);
    } else if (pos == Below) {
        SetWindowPos(hwnd, siblingHwnd, 0, 0, 0, 0, flags);
    } else {
        SetWindowPos(hwnd, siblingHwnd, 0, 0, 0, 0, flags);
        SetWindowPos(siblingHwnd, hwnd, 0, 0, 0, 0, flags);
    }
}

GV_INTERN int XRaiseWindow(Display *display, Window w)
{
    display->request++;
    if (GvWinMovePending(w)) {
        GvWinApplyChildMoves();
    }
    HWND hwnd = (HWND)Gv_GetHWND(w);
    if (hwnd != NULL) {
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return 0;
}

/*
 * XClearWindow --
 *	Fills the whole client area with the window's background pixel, with the screen's
 *	default palette selected.
 */
GV_INTERN int XClearWindow(Display *display, Window w)
{
    GvWindowRec *winPtr = WindowOfId(w);
    HWND hwnd = (HWND)Gv_GetHWND(w);
    display->request++;
    if (winPtr == NULL || hwnd == NULL) {
        return 0;
    }
    HDC dc = GetDC(hwnd);
    if (dc == NULL) {
        return 0;
    }
    GvWinColormap *cmap = (GvWinColormap *)DefaultColormap(display, winPtr->screen);
    HPALETTE oldPalette = NULL;
    if (cmap != NULL && cmap->palette != NULL) {
        oldPalette = SelectPalette(dc, cmap->palette, FALSE);
        RealizePalette(dc);
    }
    HBRUSH brush = CreateSolidBrush((COLORREF)winPtr->attributes.background_pixel);
    RECT rect;
    GetClientRect(hwnd, &rect);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    if (oldPalette != NULL) {
        SelectPalette(dc, oldPalette, TRUE);
        RealizePalette(dc);
    }
    ReleaseDC(hwnd, dc);
    return 0;
}

/*
 * XChangeWindowAttributes --
 *	Only the cursor matters on this platform; other attributes are read from the window
 *	record when they are needed.
 */
GV_INTERN int XChangeWindowAttributes(Display *display, Window w, unsigned long valuemask,
                                      XSetWindowAttributes *attributes)
{
    if ((valuemask & CWCursor) && attributes != NULL) {
        XDefineCursor(display, w, attributes->cursor);
    }
    return 0;
}

GV_INTERN int XBell(Display *, int)
{
    MessageBeep(MB_OK);
    return 0;
}

/* Toplevels are made with no native parent, so the root has no native window to give. */
GV_INTERN Window XRootWindow(Display *, int)
{
    return None;
}

/* No window has properties here: every query answers BadValue with empty results. */
GV_INTERN int XGetWindowProperty(Display *, Window, Atom, long, long, Bool, Atom,
                                 Atom *actual_type_return, int *actual_format_return,
                                 unsigned long *nitems_return, unsigned long *bytes_after_return,
                                 unsigned char **prop_return)
{
    if (actual_type_return != NULL) {
        *actual_type_return = None;
    }
    if (actual_format_return != NULL) {
        *actual_format_return = 0;
    }
    if (nitems_return != NULL) {
        *nitems_return = 0;
    }
    if (bytes_after_return != NULL) {
        *bytes_after_return = 0;
    }
    if (prop_return != NULL) {
        *prop_return = NULL;
    }
    return BadValue;
}

/* Cursors: the cursor code keeps its own records; these calls only count as requests. */
GV_INTERN Cursor XCreateGlyphCursor(Display *, Font, Font, unsigned int, unsigned int,
                                    XColor _Xconst *, XColor _Xconst *)
{
    return 1;
}

GV_INTERN int XDefineCursor(Display *display, Window, Cursor)
{
    display->request++;
    return 0;
}

/*
 * The Xlib calls that have nothing to do on this platform. Their results are fixed: 0, None,
 * NULL or False.
 */
GV_INTERN Status _XInitImageFuncPtrs(XImage *)
{
    return 0;
}

GV_INTERN Status XStringListToTextProperty(char **, int, XTextProperty *)
{
    return 0;
}

GV_INTERN XIC XCreateIC(XIM, ...)
{
    return NULL;
}

GV_INTERN Cursor XCreatePixmapCursor(Display *, Pixmap, Pixmap, XColor *, XColor *, unsigned int,
                                     unsigned int)
{
    return None;
}

GV_INTERN Bool XFilterEvent(XEvent *, Window)
{
    return False;
}

GV_INTERN GContext XGContextFromGC(GC)
{
    return 0;
}

GV_INTERN char *XGetAtomName(Display *, Atom)
{
    return NULL;
}

GV_INTERN Status XGetWindowAttributes(Display *, Window, XWindowAttributes *)
{
    return 0;
}

GV_INTERN Status XGetWMColormapWindows(Display *, Window, Window **, int *)
{
    return 0;
}

GV_INTERN Status XIconifyWindow(Display *, Window, int)
{
    return 0;
}

GV_INTERN XHostAddress *XListHosts(Display *, int *, Bool *)
{
    return NULL;
}

GV_INTERN Status XLookupColor(Display *, Colormap, _Xconst char *, XColor *, XColor *)
{
    return 0;
}

GV_INTERN Status XQueryTree(Display *, Window, Window *, Window *, Window **, unsigned int *)
{
    return 0;
}

GV_INTERN Status XSendEvent(Display *, Window, Bool, long, XEvent *)
{
    return 0;
}

GV_INTERN XErrorHandler XSetErrorHandler(XErrorHandler)
{
    return NULL;
}

GV_INTERN Bool XTranslateCoordinates(Display *, Window, Window, int, int, int *, int *, Window *)
{
    return False;
}

GV_INTERN Status XWithdrawWindow(Display *, Window, int)
{
    return 0;
}

GV_INTERN int XmbLookupString(XIC, XKeyPressedEvent *, char *, int, KeySym *, Status *)
{
    return 0;
}

GV_INTERN void XSetWMClientMachine(Display *, Window, XTextProperty *) {}

GV_INTERN int XChangeProperty(Display *, Window, Atom, Atom, int, int, _Xconst unsigned char *, int)
{
    return 0;
}

GV_INTERN int XDeleteProperty(Display *, Window, Atom)
{
    return 0;
}

GV_INTERN void XDestroyIC(XIC) {}

GV_INTERN int XForceScreenSaver(Display *, int)
{
    return 0;
}

GV_INTERN int XFreeCursor(Display *, Cursor)
{
    return 0;
}

GV_INTERN int XNextEvent(Display *, XEvent *)
{
    return 0;
}

GV_INTERN int XPutBackEvent(Display *, XEvent *)
{
    return 0;
}

GV_INTERN int XQueryColors(Display *, Colormap, XColor *, int)
{
    return 0;
}

GV_INTERN int XRefreshKeyboardMapping(XMappingEvent *)
{
    return 0;
}

GV_INTERN int XSelectInput(Display *, Window, long)
{
    return 0;
}

GV_INTERN int XSetCommand(Display *, Window, char **, int)
{
    return 0;
}

GV_INTERN int XSetIconName(Display *, Window, _Xconst char *)
{
    return 0;
}

GV_INTERN int XSetWindowBackground(Display *, Window, unsigned long)
{
    return 0;
}

GV_INTERN int XSetWindowBackgroundPixmap(Display *, Window, Pixmap)
{
    return 0;
}

GV_INTERN int XSetWindowBorder(Display *, Window, unsigned long)
{
    return 0;
}

GV_INTERN int XSetWindowBorderPixmap(Display *, Window, Pixmap)
{
    return 0;
}

GV_INTERN int XSetWindowBorderWidth(Display *, Window, unsigned int)
{
    return 0;
}

GV_INTERN int XSetWindowColormap(Display *, Window, Colormap)
{
    return 0;
}

GV_INTERN int XWindowEvent(Display *, Window, long, XEvent *)
{
    return 0;
}
