/*
 * gvWinEvent.cpp --
 *
 *	From Windows messages to toolkit events. The child window procedure and the translator
 *	that the window manager and the native controls share turn paint, focus, close, keyboard,
 *	wheel, input-method and clipboard messages into XEvents queued at the tail of the Tcl
 *	event queue; pointer messages go to the pointer-state code, with a poll timer that
 *	notices the pointer leaving the application when Windows says nothing.
 */
#include "gvWin.h"
#include "gvWinWm.h"
extern "C" int GvWinHandleMenuEvent(HWND *hwndPtr, UINT *messagePtr, WPARAM *wParamPtr,
                                    LPARAM *lParamPtr, LRESULT *resultPtr);
#include <imm.h>
#include <stdio.h>

/* How often the pointer is polled while it is over the application or captured (ms). */
#define GV_MOUSE_TIMER_INTERVAL 250

/*
 * The keyboard's code page, process-wide: the character set last reported by
 * WM_INPUTLANGCHANGE (-1 before any) and the Tcl encoding of its ANSI code page (NULL: the
 * system encoding). Written only when the keyboard layout changes.
 */
static int gvKeyCharset = -1;
static Tcl_Encoding gvKeyEncoding = NULL;

static void GenerateXEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
static int HandleImeComposition(HWND hwnd, LPARAM lParam);
static void UpdateInputLanguage(int charset);
static void MouseTimerProc(ClientData clientData);

/*
 * GvWinChildProc --
 *	The window procedure of the child class. Handles what only toolkit windows need and
 *	passes the rest through Gv_TranslateWinEvent, then to DefWindowProc when it was not
 *	handled. Queued toolkit events are serviced before returning, so that they are processed
 *	even inside Windows' own modal loops.
 */
LRESULT CALLBACK GvWinChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    Gv_LParam translated;

    switch (message) {
    case WM_CREATE:
    case WM_ERASEBKGND:
        result = 0;
        break;
    case WM_PAINT: {
        /* The Expose event validates the window; without a record, the system does. */
        GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
        if (winPtr != NULL && winPtr->xid != None) {
            GenerateXEvent(hwnd, message, wParam, lParam);
            result = 0;
        } else {
            result = DefWindowProcA(hwnd, message, wParam, lParam);
        }
        GvWinPaintWaiting(hwnd);
        break;
    }
    case WM_SETCURSOR:
        /* The pointer code sets the cursor. */
        result = 1;
        break;
    case WM_INPUTLANGCHANGE:
        UpdateInputLanguage((int)wParam);
        GvWinKeyboardChanged(-1);
        result = 0;
        break;
    case WM_IME_COMPOSITION:
        result = 0;
        if (!HandleImeComposition(hwnd, lParam)) {
            result = DefWindowProcA(hwnd, message, wParam, lParam);
        }
        break;
    case WM_USER:
    case WM_USER + 1:
    case WM_USER + 2:
    case WM_USER + 3:
        result = GvWinEmbeddedEventProc(hwnd, message, wParam, lParam);
        break;
    case WM_WINDOWPOSCHANGED: {
        /* An embedded top-level is moved and sized by its container. */
        GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
        if (winPtr != NULL && (winPtr->flags & GV_WIN_EMBEDDED) && Gv_IsTopLevel(winPtr)) {
            GvWmEmbeddedPosChanged(winPtr, (const WINDOWPOS *)lParam);
            Tcl_ServiceAll();
        }
        result = DefWindowProcA(hwnd, message, wParam, lParam);
        break;
    }
    default:
        if (Gv_TranslateWinEvent(hwnd, message, (Gv_WParam)wParam, (Gv_LParam)lParam, &translated)) {
            result = (LRESULT)translated;
        } else {
            result = DefWindowProcA(hwnd, message, wParam, lParam);
        }
        break;
    }

    Tcl_ServiceAll();
    return result;
}

/*
 * GvWinPaintWaiting --
 *	After a child window handled its paint message: the paints that its parent and the
 *	parent's other descendants wait for are delivered now, straight to their window
 *	procedures, instead of through one trip each of the message loop (windows shown together,
 *	such as many widgets mapped by one update, all wait for their first paint at once). The
 *	paints it delivers do not start it again. Only when every window that the paints could
 *	reach is this thread's: the parent must be, and no container (a window that may hold
 *	another program's) may exist, since a paint sent to another thread waits for it.
 */
void GvWinPaintWaiting(HWND hwnd)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    if (tsdPtr->paintingWaiting || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ||
        GvWinHasContainers()) {
        return;
    }
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent == NULL || GetWindowThreadProcessId(parent, NULL) != GetCurrentThreadId()) {
        return;
    }
    tsdPtr->paintingWaiting = 1;
    RedrawWindow(parent, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    tsdPtr->paintingWaiting = 0;
}

/*
 * ReflectToControl --
 *	Sends a notification on to the native control it concerns. Returns 1 with the
 *	control's answer in *resultPtr, or 0 when there is no other control to send it to.
 */
static int ReflectToControl(HWND hwnd, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                            Gv_LParam *resultPtr)
{
    if (control == NULL || control == hwnd) {
        return 0;
    }
    *resultPtr = (Gv_LParam)SendMessageA(control, message, wParam, lParam);
    return 1;
}

/*
 * Gv_TranslateWinEvent --
 *	Turns a message for a toolkit window (or a window manager or native-control window that
 *	passes its messages here) into toolkit events. Returns 1 when the message was handled,
 *	with the window procedure's answer in *resultPtr (0 unless said otherwise), else 0.
 */
int Gv_TranslateWinEvent(void *hwndArg, unsigned int message, Gv_WParam wParam, Gv_LParam lParam,
                         Gv_LParam *resultPtr)
{
    HWND hwnd = (HWND)hwndArg;
    *resultPtr = 0;

    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        Gv_PointerEvent(hwnd, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 1;
    }

    switch (message) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_INITMENU:
    case WM_MENUSELECT:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_MENUCHAR: {
        /* Messages of native menus go to the menu layer first. */
        UINT msg = message;
        WPARAM wp = (WPARAM)wParam;
        LPARAM lp = (LPARAM)lParam;
        LRESULT menuResult;
        if (GvWinHandleMenuEvent(&hwnd, &msg, &wp, &lp, &menuResult)) {
            *resultPtr = (Gv_LParam)menuResult;
            return 1;
        }
        break;
    }
    default:
        break;
    }

    switch (message) {
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        /* Left to the default handling; the key cache must know that a dead key waits. */
        GvWinKeyboardChanged(1);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_MOUSEWHEEL:
    case WM_DESTROYCLIPBOARD:
        GenerateXEvent(hwnd, message, wParam, lParam);
        return 1;

    case WM_MENUCHAR: {
        /* The menu code handles menu keys; only the request serial moves on. */
        GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
        GvDisplayRec *dispPtr =
            (winPtr != NULL) ? winPtr->displayRec : GvWinGetThreadState()->winDisplay;
        if (dispPtr != NULL && dispPtr->xDisplay != NULL) {
            dispPtr->xDisplay->request++;
        }
        *resultPtr = (Gv_LParam)(MNC_CLOSE << 16);
        return 1;
    }

    case WM_NOTIFY: {
        const NMHDR *headerPtr = (const NMHDR *)lParam;
        HWND control = (headerPtr != NULL) ? headerPtr->hwndFrom : NULL;
        return ReflectToControl(hwnd, control, message, wParam, lParam, resultPtr);
    }

    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return ReflectToControl(hwnd, (HWND)lParam, message, wParam, lParam, resultPtr);

    case WM_RENDERFORMAT: {
        GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
        if (winPtr != NULL) {
            GvWinClipboardRender(winPtr->displayRec, (UINT)wParam);
        }
        return 1;
    }

    default:
        return 0;
    }
}

/*
 * GvWinGetModifierState --
 *	The current modifier and button state as event state bits: Shift, Control and Alt down;
 *	Caps Lock, Num Lock and Scroll Lock toggled on; left, middle and right button down.
 */
unsigned int GvWinGetModifierState(void)
{
    unsigned int state = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000) {
        state |= ShiftMask;
    }
    if (GetKeyState(VK_CONTROL) & 0x8000) {
        state |= ControlMask;
    }
    if (GetKeyState(VK_MENU) & 0x8000) {
        state |= GV_ALT_MASK;
    }
    if (GetKeyState(VK_CAPITAL) & 0x0001) {
        state |= LockMask;
    }
    if (GetKeyState(VK_NUMLOCK) & 0x0001) {
        state |= Mod1Mask;
    }
    if (GetKeyState(VK_SCROLL) & 0x0001) {
        state |= Mod3Mask;
    }
    if (GetKeyState(VK_LBUTTON) & 0x8000) {
        state |= Button1Mask;
    }
    if (GetKeyState(VK_MBUTTON) & 0x8000) {
        state |= Button2Mask;
    }
    if (GetKeyState(VK_RBUTTON) & 0x8000) {
        state |= Button3Mask;
    }
    return state;
}

/*
 * KeyMessageState --
 *	The modifier state of a key message as it was before the key changed. Windows already
 *	reports the new state of a modifier key in its own message, so the modifier keys are
 *	corrected from the previous-key-state bit (bit 30 of lParam); the lock keys are corrected
 *	on their key-down only (their toggle has just flipped).
 */
static unsigned int KeyMessageState(UINT message, WPARAM wParam, LPARAM lParam)
{
    unsigned int state = GvWinGetModifierState();
    int wasDown = (lParam & (1L << 30)) != 0;
    unsigned int mask = 0;

    switch (wParam) {
    case VK_SHIFT:
        mask = ShiftMask;
        break;
    case VK_CONTROL:
        mask = ControlMask;
        break;
    case VK_MENU:
        mask = GV_ALT_MASK;
        break;
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            mask = (wParam == VK_CAPITAL) ? LockMask : (wParam == VK_NUMLOCK ? Mod1Mask : Mod3Mask);
            if (!(state & mask) && !wasDown) {
                state |= mask;
            } else {
                state &= ~mask;
            }
        }
        return state;
    default:
        /*
         * A system key with the context bit (29) was typed with Alt held: Windows says so in the
         * message itself, while the key state read back may not have caught up with it yet.
         */
        if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && (lParam & (1L << 29))) {
            state |= GV_ALT_MASK;
        }
        return state;
    }
    if (wasDown) {
        state |= mask;
    } else {
        state &= ~mask;
    }
    return state;
}

/*
 * NextQueuedChar --
 *	When the next message in the thread's queue is a WM_CHAR (or, with allowSysChar, a
 *	WM_SYSCHAR), removes it into *msgPtr and returns 1; else 0.
 */
static int NextQueuedChar(MSG *msgPtr, int allowSysChar)
{
    if (!PeekMessageA(msgPtr, NULL, 0, 0, PM_NOREMOVE)) {
        return 0;
    }
    if (msgPtr->message != WM_CHAR && !(allowSysChar && msgPtr->message == WM_SYSCHAR)) {
        return 0;
    }
    UINT which = msgPtr->message;
    return PeekMessageA(msgPtr, msgPtr->hwnd, which, which, PM_REMOVE) ? 1 : 0;
}

/*
 * GetTranslatedChars --
 *	Collects into a key-press event the characters that Windows queued for it (TranslateMessage
 *	puts them right behind the key-down), at most 4 bytes. A double-byte value gives its lead
 *	(high) byte first. A plain character typed with the Alt key down (AltGr, which Windows
 *	reports as Control+Alt) clears the state, so that the character is not taken for an Alt or
 *	Control binding; a system character (Alt and a key) keeps the Alt state.
 */
static void GetTranslatedChars(XKeyEvent *keyPtr)
{
    MSG msg;
    keyPtr->typedCount = 0;
    while (keyPtr->typedCount < 4 && NextQueuedChar(&msg, 1)) {
        unsigned int ch = (unsigned int)msg.wParam;
        GvWinKeyboardChanged(0);
        if (ch > 0xff && keyPtr->typedCount <= 2) {
            keyPtr->typedChars[keyPtr->typedCount++] = (char)((ch >> 8) & 0xff);
        }
        keyPtr->typedChars[keyPtr->typedCount++] = (char)(ch & 0xff);
        if (msg.message == WM_CHAR && (msg.lParam & (1L << 29))) {
            keyPtr->state = 0;
        }
    }
}

/* The toplevel a window belongs to, or NULL when it is in no toplevel. */
static GvWindowRec *ToplevelOf(GvWindowRec *winPtr)
{
    while (winPtr != NULL && !(winPtr->flags & GV_WIN_TOPLEVEL)) {
        winPtr = winPtr->parent;
    }
    return winPtr;
}

/* Fills the pointer, time and root fields of a key-like event from the current message. */
static void FillKeyPosition(HWND hwnd, GvWindowRec *winPtr, XKeyEvent *keyPtr)
{
    DWORD pos = GetMessagePos();
    POINT pt;
    pt.x = (short)LOWORD(pos);
    pt.y = (short)HIWORD(pos);
    keyPtr->time = GvpGetMS();
    keyPtr->x_root = pt.x;
    keyPtr->y_root = pt.y;
    ScreenToClient(hwnd, &pt);
    keyPtr->x = pt.x;
    keyPtr->y = pt.y;
    keyPtr->root = RootWindow(winPtr->xDisplay, winPtr->screen);
    keyPtr->subwindow = None;
    keyPtr->same_screen = True;
}

/*
 * GenerateXEvent --
 *	Builds the event for a message to a toolkit window and queues it at the tail of the Tcl
 *	event queue. Messages for windows that have no toolkit record, or whose record has no
 *	native window, make nothing.
 */
static void GenerateXEvent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
    if (winPtr == NULL || winPtr->xid == None) {
        return;
    }
    Display *display = winPtr->xDisplay;

    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xany.serial = display->request++;
    event.xany.send_event = False;
    event.xany.display = display;
    event.xany.window = winPtr->xid;

    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        event.type = Expose;
        event.xexpose.x = ps.rcPaint.left;
        event.xexpose.y = ps.rcPaint.top;
        event.xexpose.width = ps.rcPaint.right - ps.rcPaint.left;
        event.xexpose.height = ps.rcPaint.bottom - ps.rcPaint.top;
        event.xexpose.count = 0;
        break;
    }

    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        /* Focus is reported per toplevel: moves inside one toplevel say nothing. */
        GvWindowRec *topPtr = ToplevelOf(winPtr);
        if (topPtr == NULL) {
            return;
        }
        GvWindowRec *otherPtr = (GvWindowRec *)Gv_HWNDToWindow((HWND)wParam);
        if (ToplevelOf(otherPtr) == topPtr) {
            return;
        }
        event.type = (message == WM_SETFOCUS) ? FocusIn : FocusOut;
        event.xfocus.window = topPtr->xid;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        break;
    }

    case WM_CLOSE:
        event.type = ClientMessage;
        event.xclient.message_type = Gv_InternAtom((Gv_Window)winPtr, "WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long)Gv_InternAtom((Gv_Window)winPtr, "WM_DELETE_WINDOW");
        break;

    case WM_DESTROYCLIPBOARD:
        if (GvWinGetThreadState()->updatingClipboard) {
            return;
        }
        event.type = SelectionClear;
        event.xselectionclear.selection = Gv_InternAtom((Gv_Window)winPtr, "CLIPBOARD");
        event.xselectionclear.time = GvpGetMS();
        break;

    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_MOUSEWHEEL: {
        XKeyEvent *keyPtr = &event.xkey;
        if (message == WM_CHAR || message == WM_MOUSEWHEEL) {
            keyPtr->state = GvWinGetModifierState();
        } else {
            keyPtr->state = KeyMessageState(message, wParam, lParam);
        }
        FillKeyPosition(hwnd, winPtr, keyPtr);

        switch (message) {
        case WM_MOUSEWHEEL:
            event.type = GV_MOUSE_WHEEL_EVENT;
            keyPtr->send_event = -1;
            keyPtr->keycode = (unsigned int)(int)(short)HIWORD(wParam);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            event.type = KeyPress;
            keyPtr->send_event = -1;
            keyPtr->keycode = (unsigned int)wParam;
            GetTranslatedChars(keyPtr);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            /* The characters came with the key-down. */
            event.type = KeyRelease;
            keyPtr->keycode = (unsigned int)wParam;
            keyPtr->typedCount = 0;
            break;
        case WM_CHAR: {
            /* A character without its key-down (sent directly, or from an input method). */
            event.type = KeyPress;
            GvWinKeyboardChanged(0);
            keyPtr->send_event = -1;
            keyPtr->keycode = 0;
            keyPtr->typedCount = 1;
            keyPtr->typedChars[0] = (char)(wParam & 0xff);
            MSG msg;
            if (IsDBCSLeadByte((BYTE)wParam) && NextQueuedChar(&msg, 0)) {
                keyPtr->typedChars[1] = (char)(msg.wParam & 0xff);
                keyPtr->typedCount = 2;
            }
            Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
            event.type = KeyRelease;
            break;
        }
        }
        break;
    }

    default:
        return;
    }

    Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

/*
 * HandleImeComposition --
 *	Queues a key press and release for each UTF-16 unit of an input method's result string
 *	(Windows NT only). Returns 1 when handled, 0 to leave the message to DefWindowProc (no
 *	result string, no toolkit window, no input context).
 */
static int HandleImeComposition(HWND hwnd, LPARAM lParam)
{
    if (GvWinGetPlatformId() != VER_PLATFORM_WIN32_NT || !(lParam & GCS_RESULTSTR)) {
        return 0;
    }
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
    if (winPtr == NULL || winPtr->xid == None) {
        return 0;
    }
    HIMC himc = ImmGetContext(hwnd);
    if (himc == NULL) {
        return 0;
    }

    LONG bytes = ImmGetCompositionStringW(himc, GCS_RESULTSTR, NULL, 0);
    if (bytes > 0) {
        WCHAR *buffer = (WCHAR *)Tcl_Alloc((unsigned)bytes + sizeof(WCHAR));
        bytes = ImmGetCompositionStringW(himc, GCS_RESULTSTR, buffer, (DWORD)bytes);
        int units = (bytes > 0) ? (int)(bytes / (LONG)sizeof(WCHAR)) : 0;

        Display *display = winPtr->xDisplay;
        XEvent event;
        memset(&event, 0, sizeof(event));
        event.xkey.serial = display->request++;
        event.xkey.send_event = -2;
        event.xkey.display = display;
        event.xkey.window = winPtr->xid;
        event.xkey.keycode = 0;
        event.xkey.typedCount = 2;
        event.xkey.state = GvWinGetModifierState();
        FillKeyPosition(hwnd, winPtr, &event.xkey);
        for (int i = 0; i < units; i++) {
            event.xkey.typedChars[0] = (char)(buffer[i] & 0xff);
            event.xkey.typedChars[1] = (char)((buffer[i] >> 8) & 0xff);
            event.type = KeyPress;
            Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
            event.type = KeyRelease;
            Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
        }
        Tcl_Free((char *)buffer);
    }
    ImmReleaseContext(hwnd, himc);
    return 1;
}

/*
 * UpdateInputLanguage --
 *	Follows a keyboard-layout change: the typed characters are now in the ANSI code page of
 *	the new character set. Unknown character sets and code pages that Tcl has no encoding
 *	for keep the previous encoding.
 */
static void UpdateInputLanguage(int charset)
{
    if (charset == gvKeyCharset) {
        return;
    }
    CHARSETINFO csi;
    if (!TranslateCharsetInfo((DWORD *)(size_t)charset, &csi, TCI_SRCCHARSET)) {
        return;
    }
    char name[4 + TCL_INTEGER_SPACE];
    snprintf(name, sizeof(name), "cp%u", (unsigned int)csi.ciACP);
    Tcl_Encoding encoding = Tcl_GetEncoding(NULL, name);
    if (encoding == NULL) {
        return;
    }
    if (gvKeyEncoding != NULL) {
        Tcl_FreeEncoding(gvKeyEncoding);
    }
    gvKeyEncoding = encoding;
    gvKeyCharset = charset;
}

/*
 * GvWinGetKeyInputEncoding --
 *	The encoding of the characters typed on the keyboard; NULL means the system encoding.
 */
Tcl_Encoding GvWinGetKeyInputEncoding(void)
{
    return gvKeyEncoding;
}

/*
 * Gv_PointerEvent --
 *	Reports the pointer at a client position of a window (or, with no window, at a screen
 *	position) to the pointer-state code, with the window under it (NULL for none or a foreign
 *	window) and the current modifier and button state. While the pointer is over the
 *	application or captured, a poll timer keeps reporting it.
 */
void Gv_PointerEvent(void *hwndArg, int x, int y)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    HWND hwnd = (HWND)hwndArg;
    POINT pt;
    pt.x = x;
    pt.y = y;

    if (hwnd != NULL) {
        ClientToScreen(hwnd, &pt);
    }
    if (tsdPtr->pointerCaptured || hwnd == NULL) {
        hwnd = WindowFromPoint(pt);
    }
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);

    Gv_UpdatePointer((Gv_Window)winPtr, pt.x, pt.y, (int)GvWinGetModifierState());

    if ((tsdPtr->pointerCaptured || winPtr != NULL) && !tsdPtr->mouseTimerPending) {
        tsdPtr->mouseTimerPending = 1;
        tsdPtr->mouseTimer = Tcl_CreateTimerHandler(GV_MOUSE_TIMER_INTERVAL, MouseTimerProc, NULL);
    }
}

/* The poll timer: reports the pointer where it is now. */
static void MouseTimerProc(ClientData)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    tsdPtr->mouseTimerPending = 0;
    POINT pt;
    if (GetCursorPos(&pt)) {
        Gv_PointerEvent(NULL, pt.x, pt.y);
    }
}

/*
 * GvWinCancelMouseTimer --
 *	Stops the pointer poll timer if it is pending.
 */
void GvWinCancelMouseTimer(void)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    if (tsdPtr->mouseTimerPending) {
        Tcl_DeleteTimerHandler(tsdPtr->mouseTimer);
        tsdPtr->mouseTimerPending = 0;
    }
}

/*
 * GvWinSetCapture --
 *	Records whether the pointer is captured (the grab code calls this next to SetCapture and
 *	ReleaseCapture). Returns the previous setting.
 */
int GvWinSetCapture(int captured)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    int previous = tsdPtr->pointerCaptured;
    tsdPtr->pointerCaptured = (captured != 0);
    return previous;
}

/*
 * GvWinResendEvent --
 *	Gives a button press back to a native control's window procedure as the matching
 *	Windows message (its own modal loop must see the press). Returns the procedure's result,
 *	or 0 for anything but a press of button 1, 2 or 3.
 */
LRESULT GvWinResendEvent(WNDPROC wndproc, HWND hwnd, XEvent *eventPtr)
{
    if (eventPtr == NULL || eventPtr->type != ButtonPress) {
        return 0;
    }
    UINT message;
    WPARAM wParam;
    switch (eventPtr->xbutton.button) {
    case 1:
        message = WM_LBUTTONDOWN;
        wParam = MK_LBUTTON;
        break;
    case 2:
        message = WM_MBUTTONDOWN;
        wParam = MK_MBUTTON;
        break;
    case 3:
        message = WM_RBUTTONDOWN;
        wParam = MK_RBUTTON;
        break;
    default:
        return 0;
    }
    unsigned int state = eventPtr->xbutton.state;
    if (state & Button1Mask) {
        wParam |= MK_LBUTTON;
    }
    if (state & Button2Mask) {
        wParam |= MK_MBUTTON;
    }
    if (state & Button3Mask) {
        wParam |= MK_RBUTTON;
    }
    if (state & ShiftMask) {
        wParam |= MK_SHIFT;
    }
    if (state & ControlMask) {
        wParam |= MK_CONTROL;
    }
    LPARAM lParam = MAKELPARAM((WORD)eventPtr->xbutton.x, (WORD)eventPtr->xbutton.y);
    return CallWindowProcA(wndproc, hwnd, message, wParam, lParam);
}
