/*
 * gvWinScrollbar.cpp --
 *
 *	The Windows half of the scrollbar: a native SCROLLBAR control placed in the toolkit
 *	window. Its window procedure is replaced so that the control's scroll notifications
 *	become calls of the widget's -command, and a button press is given back to the control
 *	after the widget's bindings ran, so that the control's own tracking loop follows the
 *	pointer.
 */
#include "gvWin.h"
#include "gvScrollbar.h"
#include "gvBind.h"
#include <stdio.h>
#include <stddef.h>

/* GvWinScrollbar.winFlags */
#define IN_MODAL_LOOP 0x1
#define ALREADY_DEAD 0x2

/* The native control's range. */
#define SCROLL_RANGE 10000

/*
 * GvWinScrollbar: the platform's scrollbar record. GvScrollbarRec comes first, so the
 * portable code sees only that part. Allocated by GvpCreateScrollbar, freed with the portable
 * record (Tcl_EventuallyFree).
 */
typedef struct GvWinScrollbar {
    GvScrollbarRec info; /* the portable record */
    HWND hwnd;           /* the native control, NULL until created */
    WNDPROC oldProc;     /* its procedure before ScrollbarProc, NULL once given back */
    int lastVertical;    /* the orientation the control was created with */
    int winFlags;        /* IN_MODAL_LOOP, ALREADY_DEAD */
    int lastReqWidth;    /* the size the bar asked for last (0: never asked) */
    int lastReqHeight;
} GvWinScrollbar;

/* System metrics, read once for the process on the first scrollbar. */
static int initialized = 0;
static int hArrowWidth, hThumb, vArrowWidth, vArrowHeight, vThumb;
static char defaultWidth[TCL_INTEGER_SPACE];
TCL_DECLARE_MUTEX(metricMutex)

GV_LOCAL LRESULT CALLBACK ScrollbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
GV_LOCAL Window CreateProc(Gv_Window gvwin, Window parent, ClientData instanceData);
GV_LOCAL void ModalLoopProc(Gv_Window gvwin, XEvent *eventPtr);

static const GvClassProcs scrollbarClassProcs = {CreateProc, NULL, ModalLoopProc};

/*
 * GvpScrollbarClassProcs --
 *	The class procedures: CreateProc makes the native control, ModalLoopProc runs its
 *	tracking loop after a press's bindings.
 */
const GvClassProcs *GvpScrollbarClassProcs(void)
{
    return &scrollbarClassProcs;
}

/*
 * UpdateScrollbarMetrics --
 *	Reads the system metrics once and makes the vertical bar width the default of -width.
 */
GV_LOCAL void UpdateScrollbarMetrics(void)
{
    Tcl_MutexLock(&metricMutex);
    if (!initialized) {
        hArrowWidth = GetSystemMetrics(SM_CXHSCROLL);
        hThumb = GetSystemMetrics(SM_CXHTHUMB);
        vArrowWidth = GetSystemMetrics(SM_CXVSCROLL);
        vArrowHeight = GetSystemMetrics(SM_CYVSCROLL);
        vThumb = GetSystemMetrics(SM_CYVTHUMB);
        snprintf(defaultWidth, sizeof(defaultWidth), "%d", vArrowWidth);
        for (Gv_ConfigTemplate *p = GvScrollbarTemplate(); p->type != GV_CFG_END; p++) {
            if (p->switchName != NULL && strcmp(p->switchName, "-width") == 0 &&
                !(p->specFlags & GV_CFG_INITIALISED)) {
                p->defaultText = defaultWidth;
            }
        }
        initialized = 1;
    }
    Tcl_MutexUnlock(&metricMutex);
}

/*
 * GvpCreateScrollbar --
 *	A zeroed scrollbar record of the platform's size, with no native control yet. Reads the
 *	system metrics on the first call.
 */
GvScrollbarRec *GvpCreateScrollbar(Gv_Window)
{
    UpdateScrollbarMetrics();
    GvWinScrollbar *scrollPtr = (GvWinScrollbar *)Tcl_Alloc(sizeof(GvWinScrollbar));
    memset(scrollPtr, 0, sizeof(GvWinScrollbar));
    return &scrollPtr->info;
}

/*
 * UpdateScrollInfo --
 *	Gives the view fractions to the control (range 0 to 10000) and redraws it.
 */
GV_LOCAL void UpdateScrollInfo(GvWinScrollbar *scrollPtr)
{
    if (scrollPtr->hwnd == NULL) {
        return;
    }
    double first = scrollPtr->info.firstFraction;
    double span = scrollPtr->info.lastFraction - first;
    int span10k = (int)(span * SCROLL_RANGE);
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE | SIF_POS | SIF_RANGE;
    info.nMin = 0;
    info.nMax = SCROLL_RANGE;
    info.nPage = (UINT)(span10k + 1);
    if (span >= 1.0) {
        info.nPos = 0;
    } else {
        info.nPos = (int)(first / (1.0 - span) * (SCROLL_RANGE - span10k));
    }
    SetScrollInfo(scrollPtr->hwnd, SB_CTL, &info, TRUE);
}

/*
 * MakeControl --
 *	Creates the native control for the widget's orientation as a child of parentHwnd, at the
 *	window's position and size, stacks it below the nearest later sibling with a native
 *	window, subclasses it, attaches it to the toolkit window and sets its scroll
 *	information. Returns the window id.
 */
GV_LOCAL Window MakeControl(GvWinScrollbar *scrollPtr, HWND parentHwnd)
{
    GvWindowRec *winPtr = (GvWindowRec *)scrollPtr->info.window;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBS_BOTTOMALIGN;
    if (scrollPtr->info.vertical) {
        style |= SBS_VERT;
    }
    HWND hwnd = CreateWindowExA(0, "SCROLLBAR", NULL, style, GvWinClampCoord(Gv_X(winPtr)),
                                GvWinClampCoord(Gv_Y(winPtr)), GvWinClampSize(Gv_Width(winPtr)),
                                GvWinClampSize(Gv_Height(winPtr)), parentHwnd, NULL,
                                (HINSTANCE)Gv_GetHINSTANCE(), NULL);
    scrollPtr->hwnd = hwnd;
    scrollPtr->lastVertical = scrollPtr->info.vertical;
    if (hwnd == NULL) {
        return Gv_AttachHWND(winPtr, NULL);
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    for (GvWindowRec *sib = winPtr->nextSibling; sib != NULL; sib = sib->nextSibling) {
        if (sib->xid != None && !(sib->flags & GV_WIN_TOPLEVEL)) {
            HWND above = (HWND)Gv_GetHWND(sib->xid);
            if (above != NULL) {
                SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            }
            break;
        }
    }
    /* Attached before subclassing, so that ScrollbarProc always finds its window. */
    Window id = Gv_AttachHWND(winPtr, hwnd);
    scrollPtr->oldProc = (WNDPROC)SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)ScrollbarProc);
    UpdateScrollInfo(scrollPtr);
    return id;
}

/*
 * CreateProc --
 *	Class create procedure: the native control is the scrollbar's window.
 */
GV_LOCAL Window CreateProc(Gv_Window, Window parent, ClientData instanceData)
{
    return MakeControl((GvWinScrollbar *)instanceData, (HWND)Gv_GetHWND(parent));
}

/* Gives the control its own window procedure back. */
GV_LOCAL void RestoreProc(GvWinScrollbar *scrollPtr)
{
    if (scrollPtr->hwnd != NULL && scrollPtr->oldProc != NULL) {
        SetWindowLongPtrA(scrollPtr->hwnd, GWLP_WNDPROC, (LONG_PTR)scrollPtr->oldProc);
    }
    scrollPtr->oldProc = NULL;
}

/*
 * GvpDestroyScrollbar --
 *	Gives the control its procedure back. Inside the control's tracking loop the control
 *	must outlive the widget: it is kept from the window's destruction and detached from its
 *	parent, and the loop's caller destroys it when the loop ends.
 */
void GvpDestroyScrollbar(GvScrollbarRec *info)
{
    GvWinScrollbar *scrollPtr = (GvWinScrollbar *)info;
    RestoreProc(scrollPtr);
    if ((scrollPtr->winFlags & IN_MODAL_LOOP) && scrollPtr->hwnd != NULL) {
        GvWindowRec *winPtr = (GvWindowRec *)info->window;
        if (winPtr != NULL) {
            winPtr->flags |= GV_WIN_KEEP_NATIVE;
        }
        SetParent(scrollPtr->hwnd, NULL);
    }
    scrollPtr->winFlags |= ALREADY_DEAD;
}

/*
 * GvpDisplayScrollbar --
 *	Idle procedure of a queued redisplay: a control of the wrong orientation is replaced by
 *	a new one, otherwise only its scroll information is updated. A control inside its own
 *	tracking loop is never replaced; the redisplay after the loop does it.
 */
void GvpDisplayScrollbar(ClientData clientData)
{
    GvWinScrollbar *scrollPtr = (GvWinScrollbar *)clientData;
    Gv_Window gvwin = scrollPtr->info.window;
    scrollPtr->info.flags &= ~GV_SCROLLBAR_REDRAW_PENDING;
    if (gvwin == NULL || !Gv_IsMapped(gvwin)) {
        return;
    }
    if (scrollPtr->info.vertical != scrollPtr->lastVertical && scrollPtr->hwnd != NULL &&
        !(scrollPtr->winFlags & IN_MODAL_LOOP)) {
        HWND old = scrollPtr->hwnd;
        HWND parentHwnd = GetParent(old);
        RestoreProc(scrollPtr);
        DestroyWindow(old);
        scrollPtr->hwnd = NULL;
        MakeControl(scrollPtr, parentHwnd);
    } else {
        UpdateScrollInfo(scrollPtr);
    }
}

/*
 * GvpConfigureScrollbar --
 *	Nothing to do here: the control takes every change at the next redisplay.
 */
void GvpConfigureScrollbar(GvScrollbarRec *) {}

/*
 * GvpComputeScrollbarGeometry --
 *	Computes the arrow length and the slider's pixel ends from the window's size and the
 *	view fractions, and requests the bar's preferred size when that changed.
 */
void GvpComputeScrollbarGeometry(GvScrollbarRec *scrollPtr)
{
    Gv_Window gvwin = scrollPtr->window;
    if (gvwin == NULL) {
        return;
    }
    if (scrollPtr->highlightThickness < 0) {
        scrollPtr->highlightThickness = 0;
    }
    scrollPtr->inset = scrollPtr->highlightThickness + scrollPtr->borderWidth;
    int minThumb;
    if (scrollPtr->vertical) {
        scrollPtr->arrowLength = vArrowHeight;
        minThumb = vThumb;
    } else {
        scrollPtr->arrowLength = hArrowWidth;
        minThumb = hThumb;
    }
    int length = scrollPtr->vertical ? Gv_Height(gvwin) : Gv_Width(gvwin);
    int field = length - 2 * scrollPtr->arrowLength;
    if (field < 0) {
        field = 0;
    }
    int first = (int)(field * scrollPtr->firstFraction);
    if (first > field) {
        first = field;
    }
    if (first < 0) {
        first = 0;
    }
    int last = (int)(field * scrollPtr->lastFraction);
    if (last < first + minThumb) {
        last = first + minThumb;
    }
    if (last > field) {
        last = field;
    }
    scrollPtr->sliderFirst = first + scrollPtr->arrowLength;
    scrollPtr->sliderLast = last + scrollPtr->arrowLength;

    /*
     * Asked again only when the wanted size changed: a geometry manager that lays out
     * children inside the bar sets the requested size too, and asking back on every
     * ConfigureNotify would make the two resize the bar in turn for ever.
     */
    GvWinScrollbar *winScrollPtr = (GvWinScrollbar *)scrollPtr;
    int reqWidth = scrollPtr->vertical ? scrollPtr->width : minThumb + 2 * scrollPtr->arrowLength;
    int reqHeight = scrollPtr->vertical ? minThumb + 2 * scrollPtr->arrowLength : scrollPtr->width;
    if (reqWidth != winScrollPtr->lastReqWidth || reqHeight != winScrollPtr->lastReqHeight) {
        winScrollPtr->lastReqWidth = reqWidth;
        winScrollPtr->lastReqHeight = reqHeight;
        Gv_GeometryRequest(gvwin, reqWidth, reqHeight);
    }
    Gv_SetInternalBorder(gvwin, 0);
}

/*
 * GvpScrollbarPosition --
 *	The element at a point of the window: GV_SCROLLBAR_OUTSIDE outside the inset border,
 *	else the arrow, trough or slider under it.
 */
int GvpScrollbarPosition(GvScrollbarRec *scrollPtr, int x, int y)
{
    Gv_Window gvwin = scrollPtr->window;
    int length, across;
    if (gvwin == NULL) {
        return GV_SCROLLBAR_OUTSIDE;
    }
    if (scrollPtr->vertical) {
        length = Gv_Height(gvwin);
        across = Gv_Width(gvwin);
    } else {
        int tmp = x;
        x = y;
        y = tmp;
        length = Gv_Width(gvwin);
        across = Gv_Height(gvwin);
    }
    int inset = scrollPtr->inset;
    if (x < inset || x >= across - inset || y < inset || y >= length - inset) {
        return GV_SCROLLBAR_OUTSIDE;
    }
    if (y < scrollPtr->arrowLength + inset) {
        return GV_SCROLLBAR_TOP_ARROW;
    }
    if (y < scrollPtr->sliderFirst) {
        return GV_SCROLLBAR_TOP_GAP;
    }
    if (y < scrollPtr->sliderLast) {
        return GV_SCROLLBAR_SLIDER;
    }
    if (y < length - (scrollPtr->arrowLength + inset)) {
        return GV_SCROLLBAR_BOTTOM_GAP;
    }
    return GV_SCROLLBAR_BOTTOM_ARROW;
}

/*
 * RunScrollCommand --
 *	Runs -command with the words of a scroll notification appended as list elements;
 *	errors become background errors. Notifications with no words run nothing.
 */
GV_LOCAL void RunScrollCommand(GvScrollbarRec *scrollPtr, WPARAM wParam)
{
    char buf[TCL_DOUBLE_SPACE + 8];
    const char *words[3] = {NULL, NULL, NULL};
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        words[0] = "scroll", words[1] = "-1", words[2] = "units";
        break;
    case SB_LINEDOWN:
        words[0] = "scroll", words[1] = "1", words[2] = "units";
        break;
    case SB_PAGEUP:
        words[0] = "scroll", words[1] = "-1", words[2] = "pages";
        break;
    case SB_PAGEDOWN:
        words[0] = "scroll", words[1] = "1", words[2] = "pages";
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        snprintf(buf, sizeof(buf), "%g", (double)HIWORD(wParam) / SCROLL_RANGE);
        words[0] = "moveto", words[1] = buf;
        break;
    case SB_TOP:
        words[0] = "moveto", words[1] = "0";
        break;
    case SB_BOTTOM:
        words[0] = "moveto", words[1] = "1";
        break;
    default:
        return;
    }
    Tcl_Interp *interp = scrollPtr->interp;
    Tcl_DString cmd;
    Tcl_DStringInit(&cmd);
    Tcl_DStringAppend(&cmd, scrollPtr->command, scrollPtr->commandSize);
    for (int i = 0; i < 3 && words[i] != NULL; i++) {
        Tcl_DStringAppendElement(&cmd, words[i]);
    }
    Tcl_Preserve((ClientData)interp);
    int code = Tcl_EvalEx(interp, Tcl_DStringValue(&cmd), Tcl_DStringLength(&cmd), TCL_EVAL_GLOBAL);
    if (code != TCL_OK && code != TCL_BREAK && code != TCL_CONTINUE) {
        Tcl_AddErrorInfo(interp, "\n    (scrollbar command)");
        Tcl_BackgroundError(interp);
    }
    Tcl_Release((ClientData)interp);
    Tcl_DStringFree(&cmd);
}

/*
 * ScrollbarProc --
 *	Window procedure of the native controls: scroll notifications (reflected here by the
 *	parent) run -command; everything else goes to the message translator and then to the
 *	control's own procedure.
 */
GV_LOCAL LRESULT CALLBACK ScrollbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
    if (winPtr == NULL || winPtr->classData == NULL) {
        /* No widget (any more): a message while the native window is made or goes. */
        return GvWinCallClassProc(hwnd, message, wParam, lParam);
    }
    GvWinScrollbar *scrollPtr = (GvWinScrollbar *)winPtr->classData;

    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        POINT pt;
        if (GetCursorPos(&pt)) {
            Gv_PointerEvent(NULL, pt.x, pt.y);
        }
        if (LOWORD(wParam) == SB_ENDSCROLL) {
            return 0;
        }
        if (scrollPtr->info.commandSize > 0 && scrollPtr->info.command != NULL) {
            Tcl_Preserve((ClientData)scrollPtr);
            RunScrollCommand(&scrollPtr->info, wParam);
            Tcl_Release((ClientData)scrollPtr);
        }
        Tcl_ServiceAll();
        return 0;
    }
    default: {
        Gv_LParam translated;
        if (Gv_TranslateWinEvent(hwnd, message, (Gv_WParam)wParam, (Gv_LParam)lParam, &translated)) {
            return (LRESULT)translated;
        }
        break;
    }
    }
    WNDPROC proc = scrollPtr->oldProc;
    if (proc == NULL) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return CallWindowProcA(proc, hwnd, message, wParam, lParam);
}

/* The first id of the timers that watch a tracking loop; the button's number is added. */
enum { GV_RELEASE_TIMER = 0x4756, GV_RELEASE_PERIOD = 50 };

/*
 * ButtonKeys --
 *	The virtual key of mouse button 1..3 (swapped buttons respected) and the message of its
 *	release; 0 for any other button.
 */
GV_LOCAL int ButtonKeys(unsigned int button, int *vkPtr, UINT *upPtr)
{
    int swapped = GetSystemMetrics(SM_SWAPBUTTON);
    switch (button) {
    case 1:
        *vkPtr = swapped ? VK_RBUTTON : VK_LBUTTON;
        *upPtr = WM_LBUTTONUP;
        return 1;
    case 2:
        *vkPtr = VK_MBUTTON;
        *upPtr = WM_MBUTTONUP;
        return 1;
    case 3:
        *vkPtr = swapped ? VK_LBUTTON : VK_RBUTTON;
        *upPtr = WM_RBUTTONUP;
        return 1;
    default:
        return 0;
    }
}

/*
 * ReleaseTimerProc --
 *	Runs every GV_RELEASE_PERIOD ms while a control's tracking loop runs: when the button of
 *	the press is not (any more) held, its release is queued again. A release queued before
 *	the loop may be taken by a script that services events from inside the loop's first
 *	step (a -command that runs "update"), and the loop would wait for ever.
 */
GV_LOCAL VOID CALLBACK ReleaseTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    int vk;
    UINT up;
    if (ButtonKeys((unsigned int)(id - GV_RELEASE_TIMER), &vk, &up) &&
        !(GetAsyncKeyState(vk) & 0x8000)) {
        PostMessageA(hwnd, up, 0, 0);
    }
}

/*
 * QueueReleaseUnlessHeld --
 *	A press that no real button makes (one from "event generate", or one whose button went
 *	up meanwhile) would leave the control's tracking loop waiting for a release that never
 *	comes: the matching release is queued first, so that the loop does one step and ends,
 *	and a timer (ReleaseTimerProc) queues it again while the button is not held. Returns the
 *	timer's id, 0 for none (the caller kills it after the loop).
 */
GV_LOCAL UINT_PTR QueueReleaseUnlessHeld(HWND hwnd, XEvent *eventPtr)
{
    int vk;
    UINT upMessage;
    if (eventPtr == NULL || eventPtr->type != ButtonPress ||
        !ButtonKeys(eventPtr->xbutton.button, &vk, &upMessage)) {
        return 0;
    }
    UINT_PTR id = GV_RELEASE_TIMER + eventPtr->xbutton.button;
    if (!(GetAsyncKeyState(vk) & 0x8000)) {
        PostMessageA(hwnd, upMessage, 0,
                     MAKELPARAM((WORD)eventPtr->xbutton.x, (WORD)eventPtr->xbutton.y));
    }
    return SetTimer(hwnd, id, GV_RELEASE_PERIOD, ReleaseTimerProc) ? id : 0;
}

/*
 * ModalLoopProc --
 *	Class modal procedure, run after the bindings of a press: gives the press to the control,
 *	whose tracking loop runs (servicing every event source meanwhile) until the button goes
 *	up. A control whose widget was destroyed meanwhile is destroyed here.
 */
GV_LOCAL void ModalLoopProc(Gv_Window gvwin, XEvent *eventPtr)
{
    GvWinScrollbar *scrollPtr = (GvWinScrollbar *)((GvWindowRec *)gvwin)->classData;
    if (scrollPtr == NULL || scrollPtr->hwnd == NULL || scrollPtr->oldProc == NULL ||
        (scrollPtr->winFlags & (IN_MODAL_LOOP | ALREADY_DEAD))) {
        return;
    }
    HWND hwnd = scrollPtr->hwnd;
    WNDPROC proc = scrollPtr->oldProc;
    Tcl_Preserve((ClientData)scrollPtr);
    scrollPtr->winFlags |= IN_MODAL_LOOP;
    int oldMode = Tcl_SetServiceMode(TCL_SERVICE_ALL);
    UINT_PTR timer = QueueReleaseUnlessHeld(hwnd, eventPtr);
    GvWinResendEvent(proc, hwnd, eventPtr);
    if (timer != 0 && IsWindow(hwnd)) {
        KillTimer(hwnd, timer);
    }
    Tcl_SetServiceMode(oldMode);
    scrollPtr->winFlags &= ~IN_MODAL_LOOP;
    if (scrollPtr->winFlags & ALREADY_DEAD) {
        DestroyWindow(hwnd);
        scrollPtr->hwnd = NULL;
    } else {
        GvScrollbarEventuallyRedraw(&scrollPtr->info);
    }
    Tcl_Release((ClientData)scrollPtr);
}

/* Class binding on presses: the control's loop runs once the press's bindings are done. */
GV_LOCAL int PressBindProc(ClientData, Tcl_Interp *, XEvent *, Gv_Window gvwin, KeySym)
{
    ((GvWindowRec *)gvwin)->flags |= GV_WIN_RUN_MODAL_LATER;
    return TCL_OK;
}

/*
 * GvpInstallScrollbarBinding --
 *	On an interpreter's first scrollbar, binds presses on the class "Scrollbar" to mark the
 *	window for the control's tracking loop; remembered under the association "GvScrollbar".
 */
void GvpInstallScrollbarBinding(Tcl_Interp *interp, Gv_Window gvwin)
{
    if (Tcl_GetAssocData(interp, "GvScrollbar", NULL) != NULL) {
        return;
    }
    GvWindowRec *winPtr = (GvWindowRec *)gvwin;
    if (winPtr->app == NULL || winPtr->app->bindingTable == NULL) {
        return;
    }
    GvCreateBindingProcedure(interp, winPtr->app->bindingTable, (ClientData)Gv_GetUid("Scrollbar"),
                             "<ButtonPress>", PressBindProc, NULL, NULL);
    Tcl_SetAssocData(interp, "GvScrollbar", NULL, (ClientData)1);
}
