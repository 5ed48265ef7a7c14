/*
 * gvtestWin.cpp --
 *
 *	Test commands for the Windows platform layer (part of the test-only extension): sending
 *	and posting Windows messages to toolkit windows, a log of every dispatched event with
 *	the fields that message translation fills in, and direct calls of the keyboard, display
 *	and window-id functions.
 */
#include "gvWin.h"
#include <stdio.h>

/* Windows messages by name, for sendmsg and postmsg (static data). */
typedef struct MessageName {
    const char *name;
    UINT message;
} MessageName;

static const MessageName messageNames[] = {
    {"WM_KEYDOWN", WM_KEYDOWN},
    {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},
    {"WM_SYSKEYDOWN", WM_SYSKEYDOWN},
    {"WM_SYSKEYUP", WM_SYSKEYUP},
    {"WM_SYSCHAR", WM_SYSCHAR},
    {"WM_DEADCHAR", WM_DEADCHAR},
    {"WM_MOUSEMOVE", WM_MOUSEMOVE},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {"WM_LBUTTONUP", WM_LBUTTONUP},
    {"WM_MOUSEWHEEL", WM_MOUSEWHEEL},
    {"WM_CLOSE", WM_CLOSE},
    {"WM_SETFOCUS", WM_SETFOCUS},
    {"WM_KILLFOCUS", WM_KILLFOCUS},
    {"WM_MENUCHAR", WM_MENUCHAR},
    {"WM_COMMAND", WM_COMMAND},
    {"WM_HSCROLL", WM_HSCROLL},
    {"WM_VSCROLL", WM_VSCROLL},
    {"WM_DESTROYCLIPBOARD", WM_DESTROYCLIPBOARD},
    {"WM_INPUTLANGCHANGE", WM_INPUTLANGCHANGE},
    {"WM_SETCURSOR", WM_SETCURSOR},
    {"WM_ERASEBKGND", WM_ERASEBKGND},
    {NULL, 0},
};

/* Reads a message name or number. */
static int GetMessageFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, UINT *messagePtr)
{
    const char *name = Tcl_GetString(objPtr);
    for (const MessageName *m = messageNames; m->name != NULL; m++) {
        if (strcmp(m->name, name) == 0) {
            *messagePtr = m->message;
            return TCL_OK;
        }
    }
    int number;
    if (Tcl_GetIntFromObj(NULL, objPtr, &number) != TCL_OK) {
        Tcl_AppendResult(interp, "unknown message \"", name, "\"", (char *)NULL);
        return TCL_ERROR;
    }
    *messagePtr = (UINT)number;
    return TCL_OK;
}

/* Reads a 32-bit word given as a signed or unsigned integer (hex allowed). */
static int GetWordFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, unsigned long *wordPtr)
{
    Tcl_WideInt wide;
    if (Tcl_GetWideIntFromObj(interp, objPtr, &wide) != TCL_OK) {
        return TCL_ERROR;
    }
    *wordPtr = (unsigned long)(wide & 0xffffffff);
    return TCL_OK;
}

/* The native handle of a toolkit window given by path, made to exist first. */
static HWND WindowHandle(Tcl_Interp *interp, Tcl_Obj *pathPtr, Gv_Window *gvwinPtr)
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return NULL;
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(pathPtr), mainWin);
    if (gvwin == NULL) {
        return NULL;
    }
    Gv_MakeWindowExist(gvwin);
    HWND hwnd = (HWND)Gv_GetHWND(gvwin->xid);
    if (hwnd == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("window has no native handle", -1));
        return NULL;
    }
    if (gvwinPtr != NULL) {
        *gvwinPtr = gvwin;
    }
    return hwnd;
}

/*
 * "gvtest::sendmsg PATH MSG WPARAM LPARAM" and "gvtest::postmsg ...": SendMessage (result:
 * the window procedure's answer) or PostMessage to the window's native handle.
 */
static int MessageCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int post = (clientData != NULL);
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "path message wParam lParam");
        return TCL_ERROR;
    }
    UINT message;
    unsigned long wParam, lParam;
    HWND hwnd = WindowHandle(interp, objv[1], NULL);
    if (hwnd == NULL || GetMessageFromObj(interp, objv[2], &message) != TCL_OK ||
        GetWordFromObj(interp, objv[3], &wParam) != TCL_OK ||
        GetWordFromObj(interp, objv[4], &lParam) != TCL_OK) {
        return TCL_ERROR;
    }
    if (post) {
        PostMessageA(hwnd, message, (WPARAM)wParam, (LPARAM)lParam);
        return TCL_OK;
    }
    LRESULT result = SendMessageA(hwnd, message, (WPARAM)wParam, (LPARAM)lParam);
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)(long)result));
    return TCL_OK;
}

/* "gvtest::hwnd PATH": the native handle as 0x... (the form "winfo id" prints). */
static int HwndCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    HWND hwnd = WindowHandle(interp, objv[1], NULL);
    if (hwnd == NULL) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("0x%x", (unsigned int)(size_t)hwnd));
    return TCL_OK;
}

/* "gvtest::iswindow HANDLE": whether the native window still exists. */
static int IsWindowCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    unsigned long word;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "handle");
        return TCL_ERROR;
    }
    if (GetWordFromObj(interp, objv[1], &word) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(IsWindow((HWND)(size_t)word)));
    return TCL_OK;
}

/* The display of the interpreter's application. */
static GvDisplayRec *AppDisplay(Tcl_Interp *interp)
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    return (mainWin != NULL) ? mainWin->displayRec : NULL;
}

/* "gvtest::serial": the display's request serial. */
static int SerialCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    GvDisplayRec *dispPtr = AppDisplay(interp);
    if (dispPtr == NULL) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)dispPtr->xDisplay->request));
    return TCL_OK;
}

/*
 * "gvtest::keysym KEYCODE STATE ?typed?": the key symbol of a key event, as 0x...; with
 * "typed" the event is one from the keyboard (which always asks the layout itself).
 */
static int KeysymCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int keycode, state;
    if (objc != 3 && !(objc == 4 && strcmp(Tcl_GetString(objv[3]), "typed") == 0)) {
        Tcl_WrongNumArgs(interp, 1, objv, "keycode state ?typed?");
        return TCL_ERROR;
    }
    GvDisplayRec *dispPtr = AppDisplay(interp);
    if (dispPtr == NULL || Tcl_GetIntFromObj(interp, objv[1], &keycode) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &state) != TCL_OK) {
        return TCL_ERROR;
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = KeyPress;
    event.xkey.display = dispPtr->xDisplay;
    event.xkey.keycode = (unsigned int)keycode;
    event.xkey.state = (unsigned int)state;
    event.xkey.send_event = (objc == 4) ? -1 : False;
    KeySym sym = GvpGetKeySym(dispPtr, &event);
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("0x%x", (unsigned int)sym));
    return TCL_OK;
}

/*
 * "gvtest::keycode KEYSYM": {keycode state} that a generated event for the key symbol gets
 * (XKeysymToKeycode, GvpSetKeycodeAndState on a state of 0).
 */
static int KeycodeCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    unsigned long sym;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "keysym");
        return TCL_ERROR;
    }
    GvDisplayRec *dispPtr = AppDisplay(interp);
    if (dispPtr == NULL || GetWordFromObj(interp, objv[1], &sym) != TCL_OK) {
        return TCL_ERROR;
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = KeyPress;
    GvpSetKeycodeAndState(Gv_MainWindow(interp), (KeySym)sym, &event);
    unsigned int plain = XKeysymToKeycode(dispPtr->xDisplay, (KeySym)sym);
    if (plain != event.xkey.keycode) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("XKeysymToKeycode disagrees", -1));
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%u 0x%x", event.xkey.keycode, event.xkey.state));
    return TCL_OK;
}

/*
 * "gvtest::keystring SENDEVENT KEYCODE STATE BYTES ?COUNT?": the %A text (GvpGetString) of a
 * key event with the given send_event marker, key code, state and typed bytes (a list of
 * byte values; COUNT defaults to their number).
 */
static int KeystringCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int sendEvent, keycode, state, count, n;
    Tcl_Obj **bytes;
    if (objc != 5 && objc != 6) {
        Tcl_WrongNumArgs(interp, 1, objv, "sendEvent keycode state bytes ?count?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL || Tcl_GetIntFromObj(interp, objv[1], &sendEvent) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &keycode) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &state) != TCL_OK ||
        Tcl_ListObjGetElements(interp, objv[4], &n, &bytes) != TCL_OK) {
        return TCL_ERROR;
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = KeyPress;
    event.xkey.send_event = sendEvent;
    event.xkey.display = mainWin->xDisplay;
    event.xkey.keycode = (unsigned int)keycode;
    event.xkey.state = (unsigned int)state;
    for (int i = 0; i < n && i < 4; i++) {
        int value;
        if (Tcl_GetIntFromObj(interp, bytes[i], &value) != TCL_OK) {
            return TCL_ERROR;
        }
        event.xkey.typedChars[i] = (char)value;
    }
    count = n;
    if (objc == 6 && Tcl_GetIntFromObj(interp, objv[5], &count) != TCL_OK) {
        return TCL_ERROR;
    }
    event.xkey.typedCount = count;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, "<", 1);
    GvpGetString(mainWin, &event, &ds);
    Tcl_DStringAppend(&ds, ">", 1);
    Tcl_DStringResult(interp, &ds);
    return TCL_OK;
}

/*
 * "gvtest::keymap": rebuilds the display's keymap information and returns it with the
 * modifier mapping: {lock L alt A meta M mode S codes {...} modmap {...}}.
 */
static int KeymapCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    GvDisplayRec *dispPtr = AppDisplay(interp);
    if (dispPtr == NULL) {
        return TCL_ERROR;
    }
    dispPtr->bindInfoStale = 1;
    XEvent event;
    memset(&event, 0, sizeof(event));
    GvpGetKeySym(dispPtr, &event);
    Tcl_Obj *codes = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < dispPtr->numModKeyCodes; i++) {
        Tcl_ListObjAppendElement(NULL, codes, Tcl_NewIntObj(dispPtr->modKeyCodes[i]));
    }
    XModifierKeymap *map = XGetModifierMapping(dispPtr->xDisplay);
    Tcl_Obj *modmap = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < 8 * map->max_keypermod; i++) {
        Tcl_ListObjAppendElement(NULL, modmap, Tcl_NewIntObj(map->modifiermap[i]));
    }
    XFreeModifiermap(map);
    Tcl_Obj *r = Tcl_ObjPrintf("stale %d lock %d alt 0x%x meta 0x%x mode 0x%x",
                               dispPtr->bindInfoStale, dispPtr->lockUsage, dispPtr->altModMask,
                               dispPtr->metaModMask, dispPtr->modeModMask);
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj("codes", -1));
    Tcl_ListObjAppendElement(NULL, r, codes);
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj("modmap", -1));
    Tcl_ListObjAppendElement(NULL, r, modmap);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * "gvtest::opendisplay NAME": what GvpOpenDisplay gives for the name: "same" (the thread's
 * display), "null" or "other".
 */
static int OpenDisplayCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "name");
        return TCL_ERROR;
    }
    GvDisplayRec *dispPtr = AppDisplay(interp);
    GvDisplayRec *opened = GvpOpenDisplay(Tcl_GetString(objv[1]));
    const char *answer = (opened == NULL) ? "null" : (opened == dispPtr ? "same" : "other");
    Tcl_SetObjResult(interp, Tcl_NewStringObj(answer, -1));
    return TCL_OK;
}

/*
 * "gvtest::classinit": calls GvWinXInit with the executable's handle, as GvpInit does, and
 * returns {module M execlass E dllclass D}: whether Gv_GetHINSTANCE is still gvlib's module
 * and whether the child class is registered under the executable and under gvlib.
 */
static int ClassInitCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    HINSTANCE exe = GetModuleHandleA(NULL);
    HINSTANCE dll = GetModuleHandleA("gvlib.dll");
    GvWinXInit(exe);
    WNDCLASSA wc;
    int exeClass = GetClassInfoA(exe, "GvChild", &wc) ? 1 : 0;
    int dllClass = GetClassInfoA(dll, "GvChild", &wc) ? 1 : 0;
    int module = ((HINSTANCE)Gv_GetHINSTANCE() == dll) ? 1 : 0;
    Tcl_SetObjResult(
        interp, Tcl_ObjPrintf("module %d execlass %d dllclass %d", module, exeClass, dllClass));
    return TCL_OK;
}

/* "gvtest::cursor ?X Y?": moves the mouse cursor, or returns its position. */
static int CursorCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc == 3) {
        int x, y;
        if (Tcl_GetIntFromObj(interp, objv[1], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[2], &y) != TCL_OK) {
            return TCL_ERROR;
        }
        SetCursorPos(x, y);
        return TCL_OK;
    }
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "?x y?");
        return TCL_ERROR;
    }
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%ld %ld", pt.x, pt.y));
    return TCL_OK;
}

/* "gvtest::invalidate PATH X Y W H": marks part of the window for repainting. */
static int InvalidateCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int v[4];
    if (objc != 6) {
        Tcl_WrongNumArgs(interp, 1, objv, "path x y width height");
        return TCL_ERROR;
    }
    HWND hwnd = WindowHandle(interp, objv[1], NULL);
    if (hwnd == NULL) {
        return TCL_ERROR;
    }
    for (int i = 0; i < 4; i++) {
        if (Tcl_GetIntFromObj(interp, objv[2 + i], &v[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    ValidateRect(hwnd, NULL);
    RECT rect = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
    InvalidateRect(hwnd, &rect, FALSE);
    return TCL_OK;
}

/* "gvtest::setfocus PATH": gives the window the native keyboard focus. */
static int SetFocusCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    HWND hwnd = WindowHandle(interp, objv[1], NULL);
    if (hwnd == NULL) {
        return TCL_ERROR;
    }
    SetFocus(hwnd);
    return TCL_OK;
}

/*
 * "gvtest::clear PATH PIXEL": sets the window's background pixel (a COLORREF) and clears it
 * with XClearWindow.
 */
static int ClearCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin;
    unsigned long pixel;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path pixel");
        return TCL_ERROR;
    }
    if (WindowHandle(interp, objv[1], &gvwin) == NULL ||
        GetWordFromObj(interp, objv[2], &pixel) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_SetWindowBackground(gvwin, pixel);
    XClearWindow(gvwin->xDisplay, gvwin->xid);
    return TCL_OK;
}

/* "gvtest::eventmask PATH MASK": sets the window's event mask attribute. */
static int EventMaskCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    unsigned long mask;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path mask");
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (gvwin == NULL || GetWordFromObj(interp, objv[2], &mask) != TCL_OK) {
        return TCL_ERROR;
    }
    XSetWindowAttributes atts;
    memset(&atts, 0, sizeof(atts));
    atts.event_mask = (long)mask;
    Gv_ChangeWindowAttributes(gvwin, CWEventMask, &atts);
    return TCL_OK;
}

/* "gvtest::updatingclipboard FLAG": GvWinUpdatingClipboard. */
static int UpdatingClipboardCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int flag;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "flag");
        return TCL_ERROR;
    }
    if (Tcl_GetBooleanFromObj(interp, objv[1], &flag) != TCL_OK) {
        return TCL_ERROR;
    }
    GvWinUpdatingClipboard(flag);
    return TCL_OK;
}

/* The last message that the recording window procedure saw (one test at a time). */
static UINT recordedMessage;
static WPARAM recordedWParam;
static LPARAM recordedLParam;

static LRESULT CALLBACK RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    recordedMessage = message;
    recordedWParam = wParam;
    recordedLParam = lParam;
    return 4242;
}

/*
 * "gvtest::resend BUTTON STATE X Y": GvWinResendEvent of a ButtonPress to a recording window
 * procedure; returns {result message wParam lParam} in hexadecimal, or the bare result 0x0
 * when nothing was sent.
 */
static int ResendCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int v[4];
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "button state x y");
        return TCL_ERROR;
    }
    for (int i = 0; i < 4; i++) {
        if (Tcl_GetIntFromObj(interp, objv[1 + i], &v[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = ButtonPress;
    event.xbutton.button = (unsigned int)v[0];
    event.xbutton.state = (unsigned int)v[1];
    event.xbutton.x = v[2];
    event.xbutton.y = v[3];
    recordedMessage = 0;
    LRESULT result = GvWinResendEvent(RecordingProc, NULL, &event);
    if (recordedMessage == 0) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("0x%x", (unsigned int)result));
    } else {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("0x%x 0x%x 0x%x 0x%x", (unsigned int)result, recordedMessage,
                                       (unsigned int)recordedWParam, (unsigned int)recordedLParam));
    }
    return TCL_OK;
}

/*
 * "gvtest::sink PATH": a native child window of the toolkit window whose procedure answers
 * 4242 to everything and records the last message; returns its handle. "gvtest::sink last"
 * gives {message wParam lParam} of the last message it saw.
 */
static int SinkCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path|last");
        return TCL_ERROR;
    }
    if (strcmp(Tcl_GetString(objv[1]), "last") == 0) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("0x%x 0x%x 0x%x", recordedMessage,
                                       (unsigned int)recordedWParam, (unsigned int)recordedLParam));
        return TCL_OK;
    }
    HWND parent = WindowHandle(interp, objv[1], NULL);
    if (parent == NULL) {
        return TCL_ERROR;
    }
    static int registered;
    HINSTANCE exe = GetModuleHandleA(NULL);
    if (!registered) {
        WNDCLASSA wc;
        memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = exe;
        wc.lpszClassName = "GvTestSink";
        if (!RegisterClassA(&wc)) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("can't register the sink class", -1));
            return TCL_ERROR;
        }
        registered = 1;
    }
    HWND sink =
        CreateWindowExA(0, "GvTestSink", NULL, WS_CHILD, 0, 0, 1, 1, parent, NULL, exe, NULL);
    if (sink == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("can't create the sink", -1));
        return TCL_ERROR;
    }
    recordedMessage = 0;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("0x%x", (unsigned int)(size_t)sink));
    return TCL_OK;
}

/*
 * "gvtest::notify PATH FROM": sends WM_NOTIFY to the toolkit window with a header naming FROM
 * (a native handle) as the sender; returns the answer.
 */
static int NotifyCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    unsigned long from;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path from");
        return TCL_ERROR;
    }
    HWND hwnd = WindowHandle(interp, objv[1], NULL);
    if (hwnd == NULL || GetWordFromObj(interp, objv[2], &from) != TCL_OK) {
        return TCL_ERROR;
    }
    NMHDR header;
    memset(&header, 0, sizeof(header));
    header.hwndFrom = (HWND)(size_t)from;
    header.code = 7;
    LRESULT result = SendMessageA(hwnd, WM_NOTIFY, 0, (LPARAM)&header);
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)(long)result));
    return TCL_OK;
}

/*
 * The event log: a generic handler that appends a description of every dispatched event to
 * eventLog (a list object owned by this file, NULL while logging is off).
 */
static Tcl_Obj *eventLog;
static Tcl_Interp *eventLogInterp;

extern "C" const char *GvtestEventName(int type); /* gvtest.cpp */

/* Appends "name value" to a list. */
static void Field(Tcl_Obj *listPtr, const char *name, Tcl_Obj *valuePtr)
{
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(name, -1));
    Tcl_ListObjAppendElement(NULL, listPtr, valuePtr);
}

static Tcl_Obj *AtomName(Gv_Window gvwin, Atom atom)
{
    const char *name = (gvwin != NULL) ? Gv_GetAtomName(gvwin, atom) : NULL;
    return Tcl_NewStringObj(name != NULL ? name : "?", -1);
}

/* Describes an event as a dictionary of the fields this layer fills in. */
static Tcl_Obj *DescribeWinEvent(XEvent *e)
{
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    Field(r, "type", Tcl_NewStringObj(GvtestEventName(e->type), -1));
    Gv_Window w = Gv_IdToWindow(e->xany.display, e->xany.window);
    Field(r, "window", Tcl_NewStringObj(w && w->path ? w->path : "?", -1));
    Field(r, "serial", Tcl_NewWideIntObj((Tcl_WideInt)e->xany.serial));
    Field(r, "send", Tcl_NewIntObj(e->xany.send_event));
    switch (e->type) {
    case KeyPress:
    case KeyRelease:
    case GV_MOUSE_WHEEL_EVENT: {
        Field(r, "keycode", Tcl_NewIntObj((int)e->xkey.keycode));
        Field(r, "state", Tcl_ObjPrintf("0x%x", e->xkey.state));
        Tcl_Obj *chars = Tcl_NewListObj(0, NULL);
        for (int i = 0; i < e->xkey.typedCount && i < 4; i++) {
            Tcl_ListObjAppendElement(NULL, chars,
                                     Tcl_ObjPrintf("0x%02x", (unsigned char)e->xkey.typedChars[i]));
        }
        Field(r, "chars", chars);
        Field(r, "count", Tcl_NewIntObj(e->xkey.typedCount));
        if (e->type != GV_MOUSE_WHEEL_EVENT && w != NULL) {
            Tcl_DString ds;
            Tcl_DStringInit(&ds);
            GvpGetString(w, e, &ds);
            Field(r, "string", Tcl_NewStringObj(Tcl_DStringValue(&ds), -1));
            Tcl_DStringFree(&ds);
        }
        Field(r, "root", Tcl_NewBooleanObj(e->xkey.root == RootWindow(e->xkey.display, 0)));
        Field(r, "same", Tcl_NewIntObj(e->xkey.same_screen));
        break;
    }
    case EnterNotify:
    case LeaveNotify:
        Field(r, "x_root", Tcl_NewIntObj(e->xcrossing.x_root));
        Field(r, "y_root", Tcl_NewIntObj(e->xcrossing.y_root));
        break;
    case MotionNotify:
        Field(r, "x_root", Tcl_NewIntObj(e->xmotion.x_root));
        Field(r, "y_root", Tcl_NewIntObj(e->xmotion.y_root));
        break;
    case FocusIn:
    case FocusOut:
        Field(r, "mode", Tcl_NewIntObj(e->xfocus.mode));
        Field(r, "detail", Tcl_NewIntObj(e->xfocus.detail));
        break;
    case Expose:
        Field(r, "x", Tcl_NewIntObj(e->xexpose.x));
        Field(r, "y", Tcl_NewIntObj(e->xexpose.y));
        Field(r, "width", Tcl_NewIntObj(e->xexpose.width));
        Field(r, "height", Tcl_NewIntObj(e->xexpose.height));
        Field(r, "count", Tcl_NewIntObj(e->xexpose.count));
        break;
    case VisibilityNotify:
        Field(r, "state", Tcl_NewIntObj(e->xvisibility.state));
        break;
    case MapNotify:
    case UnmapNotify: {
        Gv_Window ev = Gv_IdToWindow(e->xany.display, e->xmap.event);
        Field(r, "event", Tcl_NewStringObj(ev && ev->path ? ev->path : "?", -1));
        break;
    }
    case ClientMessage:
        Field(r, "message_type", AtomName(w, e->xclient.message_type));
        Field(r, "format", Tcl_NewIntObj(e->xclient.format));
        Field(r, "data0", AtomName(w, (Atom)e->xclient.data.l[0]));
        break;
    case SelectionClear:
        Field(r, "selection", AtomName(w, e->xselectionclear.selection));
        Field(r, "hastime", Tcl_NewBooleanObj(e->xselectionclear.time != 0));
        break;
    }
    return r;
}

static int EventLogProc(ClientData, XEvent *eventPtr)
{
    if (eventLog != NULL) {
        Tcl_ListObjAppendElement(NULL, eventLog, DescribeWinEvent(eventPtr));
    }
    return 0;
}

/*
 * "gvtest::eventlog start|get|stop": start logs every dispatched event (emptying the log),
 * get returns the log and empties it, stop ends logging and returns what was left.
 */
static int EventLogCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const subs[] = {"start", "get", "stop", NULL};
    enum { LOG_START, LOG_GET, LOG_STOP };
    int sub;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "start|get|stop");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], subs, "subcommand", 0, &sub) != TCL_OK) {
        return TCL_ERROR;
    }
    static int handlerInstalled;
    Tcl_Obj *logged = (eventLog != NULL) ? eventLog : Tcl_NewListObj(0, NULL);
    switch (sub) {
    case LOG_START:
        if (!handlerInstalled) {
            Gv_CreateGenericHandler(EventLogProc, NULL);
            handlerInstalled = 1;
        }
        if (eventLog != NULL) {
            Tcl_DecrRefCount(eventLog);
        }
        eventLog = Tcl_NewListObj(0, NULL);
        Tcl_IncrRefCount(eventLog);
        eventLogInterp = interp;
        return TCL_OK;
    case LOG_GET:
        Tcl_SetObjResult(interp, logged);
        if (eventLog != NULL) {
            Tcl_DecrRefCount(eventLog);
            eventLog = Tcl_NewListObj(0, NULL);
            Tcl_IncrRefCount(eventLog);
        }
        return TCL_OK;
    case LOG_STOP:
        Tcl_SetObjResult(interp, logged);
        if (eventLog != NULL) {
            Tcl_DecrRefCount(eventLog);
            eventLog = NULL;
        }
        return TCL_OK;
    }
    return TCL_OK;
}

extern "C" int GvtestWinInit(Tcl_Interp *interp)
{
    static const struct {
        const char *name;
        Tcl_ObjCmdProc *proc;
        ClientData clientData;
    } commands[] = {
        {"gvtest::sendmsg", MessageCmd, NULL},
        {"gvtest::postmsg", MessageCmd, (ClientData)1},
        {"gvtest::hwnd", HwndCmd, NULL},
        {"gvtest::iswindow", IsWindowCmd, NULL},
        {"gvtest::serial", SerialCmd, NULL},
        {"gvtest::keysym", KeysymCmd, NULL},
        {"gvtest::keycode", KeycodeCmd, NULL},
        {"gvtest::keystring", KeystringCmd, NULL},
        {"gvtest::keymap", KeymapCmd, NULL},
        {"gvtest::opendisplay", OpenDisplayCmd, NULL},
        {"gvtest::classinit", ClassInitCmd, NULL},
        {"gvtest::cursor", CursorCmd, NULL},
        {"gvtest::invalidate", InvalidateCmd, NULL},
        {"gvtest::setfocus", SetFocusCmd, NULL},
        {"gvtest::clear", ClearCmd, NULL},
        {"gvtest::eventmask", EventMaskCmd, NULL},
        {"gvtest::updatingclipboard", UpdatingClipboardCmd, NULL},
        {"gvtest::resend", ResendCmd, NULL},
        {"gvtest::sink", SinkCmd, NULL},
        {"gvtest::notify", NotifyCmd, NULL},
        {"gvtest::eventlog", EventLogCmd, NULL},
    };
    for (const auto &c : commands) {
        Tcl_CreateObjCommand(interp, c.name, c.proc, c.clientData, NULL);
    }
    return TCL_OK;
}
