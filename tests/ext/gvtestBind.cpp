/*
 * gvtestBind.cpp --
 *
 *	Test commands for the binding engine and the pointer state: direct pointer updates (as
 *	the platform reports them), the pointer-state fields, C bindings, and real mouse input
 *	injected into the system (SendInput).
 */
#include "gvWin.h"
#include "gvBind.h"
#include "gvGrab.h"

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* The window of a path, or NULL for "" (no toolkit window); TCL_ERROR on a bad path. */
static int OptionalWindow(Tcl_Interp *interp, Tcl_Obj *objPtr, Gv_Window *winPtrPtr)
{
    const char *path = Tcl_GetString(objPtr);
    *winPtrPtr = NULL;
    if (path[0] == '\0') {
        return TCL_OK;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    *winPtrPtr = Gv_NameToWindow(interp, path, mainWin);
    return (*winPtrPtr != NULL) ? TCL_OK : TCL_ERROR;
}

/*
 * "gvtest::pointer PATH X Y STATE": Gv_UpdatePointer with the window (or "" for none), the
 * root position and the state, as window-relative X Y when PATH is given.
 */
static int PointerCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "path x y state");
        return TCL_ERROR;
    }
    Gv_Window w;
    int x, y, state;
    if (OptionalWindow(interp, objv[1], &w) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &state) != TCL_OK) {
        return TCL_ERROR;
    }
    if (w != NULL) {
        int rx, ry;
        Gv_GetRootCoords(w, &rx, &ry);
        x += rx;
        y += ry;
    }
    Gv_UpdatePointer(w, x, y, state);
    return TCL_OK;
}

/* "gvtest::pointerstate": {under PATH buttonGrab PATH pointerGrab PATH held STATE}. */
static int PointerStateCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    GvPointerState *ps = GvGetPointerState();
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    const char *names[] = {"under", "buttonGrab", "pointerGrab"};
    GvWindowRec *wins[] = {ps->underPointer, ps->buttonGrab, ps->pointerGrab};
    for (int i = 0; i < 3; i++) {
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(names[i], -1));
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(wins[i] ? wins[i]->path : "", -1));
    }
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj("held", -1));
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj((int)(ps->heldState & 0x1f00)));
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* A C binding: appends "cbind TAG KEYSYM" to ::gvtest::log; returns the code in its data. */
static int LogBindProc(ClientData clientData, Tcl_Interp *interp, XEvent *, Gv_Window gvwin,
                       KeySym keySym)
{
    Tcl_Obj *entry = Tcl_ObjPrintf("cbind %s %lu", gvwin->path, (unsigned long)keySym);
    Tcl_SetVar2Ex(interp, "::gvtest::log", NULL, entry,
                  TCL_GLOBAL_ONLY | TCL_LIST_ELEMENT | TCL_APPEND_VALUE);
    return (int)(size_t)clientData;
}

/* "gvtest::cbind TAG SEQUENCE ?CODE?": a C binding on a non-window tag. */
static int CBindCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "tag sequence ?code?");
        return TCL_ERROR;
    }
    int code = TCL_OK;
    if (objc == 4 && Tcl_GetIntFromObj(interp, objv[3], &code) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    unsigned long mask = GvCreateBindingProcedure(
        interp, mainWin->app->bindingTable, (ClientData)Gv_GetUid(Tcl_GetString(objv[1])),
        Tcl_GetString(objv[2]), LogBindProc, NULL, (ClientData)(size_t)code);
    if (mask == 0) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)mask));
    return TCL_OK;
}

/*
 * SendKeys --
 *	Real keyboard input for "gvtest::input key VK ?VK ...?" (each virtual-key code pressed
 *	and released in turn; a negative code is held down until the end of the list) and
 *	"gvtest::input text STRING" (each character typed as a Unicode key).
 */
static int SendKeys(Tcl_Interp *interp, int isText, int objc, Tcl_Obj *const objv[])
{
    INPUT input;
    int held[8];
    int numHeld = 0;
    int count = 0;
    const char *text = isText ? Tcl_GetString(objv[2]) : NULL;
    for (int i = 2; isText ? (*text != '\0') : (i < objc); i++) {
        int vk = 0;
        WORD scan = 0;
        DWORD flags = 0;
        if (isText) {
            Tcl_UniChar ch = 0;
            text += Tcl_UtfToUniChar(text, &ch);
            scan = (WORD)ch;
            flags = KEYEVENTF_UNICODE;
        } else if (Tcl_GetIntFromObj(interp, objv[i], &vk) != TCL_OK) {
            return TCL_ERROR;
        }
        memset(&input, 0, sizeof(input));
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = (WORD)(vk < 0 ? -vk : vk);
        input.ki.wScan = scan;
        input.ki.dwFlags = flags;
        count += (int)SendInput(1, &input, sizeof(INPUT));
        if (vk < 0 && numHeld < 8) {
            held[numHeld++] = -vk;
            continue;
        }
        input.ki.dwFlags = flags | KEYEVENTF_KEYUP;
        count += (int)SendInput(1, &input, sizeof(INPUT));
    }
    while (numHeld > 0) {
        memset(&input, 0, sizeof(input));
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = (WORD)held[--numHeld];
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        count += (int)SendInput(1, &input, sizeof(INPUT));
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(count));
    return TCL_OK;
}

/*
 * "gvtest::input move X Y | press B | release B | key VK ... | text STRING": real input
 * (SendInput): an absolute move to a screen position, a press or release of button 1, 2 or
 * 3, virtual keys or typed text (see SendKeys).
 */
static int InputCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"move", "press", "release", "key", "text", NULL};
    int op;
    if (objc < 3 || Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 1, objv,
                             "move x y | press b | release b | key vk ... | text string");
        }
        return TCL_ERROR;
    }
    if (op >= 3) {
        return SendKeys(interp, op == 4, objc, objv);
    }
    INPUT input;
    memset(&input, 0, sizeof(input));
    input.type = INPUT_MOUSE;
    if (op == 0) {
        int x, y;
        if (objc != 4 || Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
            Tcl_AppendResult(interp, " (move x y)", (char *)NULL);
            return TCL_ERROR;
        }
        int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = (LONG)(((long long)x * 65536 + w / 2) / w);
        input.mi.dy = (LONG)(((long long)y * 65536 + h / 2) / h);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    } else {
        int b;
        if (Tcl_GetIntFromObj(interp, objv[2], &b) != TCL_OK || b < 1 || b > 3) {
            Tcl_SetResult(interp, (char *)"button must be 1, 2 or 3", TCL_STATIC);
            return TCL_ERROR;
        }
        static const DWORD down[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_MIDDLEDOWN,
                                     MOUSEEVENTF_RIGHTDOWN};
        static const DWORD up[] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_RIGHTUP};
        input.mi.dwFlags = (op == 1) ? down[b - 1] : up[b - 1];
    }
    if (SendInput(1, &input, sizeof(INPUT)) != 1) {
        Tcl_SetResult(interp, (char *)"SendInput failed", TCL_STATIC);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* "gvtest::keysymname VALUE": the binding engine's name of a keysym value, "" when none. */
static int KeysymNameCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int value;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "value");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[1], &value) != TCL_OK) {
        return TCL_ERROR;
    }
    const char *name = GvKeysymToString((KeySym)(unsigned int)value);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(name != NULL ? name : "", -1));
    return TCL_OK;
}

/* Counts the calls of a C binding in the int its data points at. */
static int CountBindProc(ClientData clientData, Tcl_Interp *, XEvent *, Gv_Window, KeySym)
{
    (*(int *)clientData)++;
    return TCL_OK;
}

static int bindCount = 0;

/*
 * "gvtest::countbind TAG SEQUENCE": a C binding on a non-window tag that only counts its
 * calls (no script to evaluate); "gvtest::countbind" alone returns the count and resets it.
 */
static int CountBindCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc == 1) {
        Tcl_SetObjResult(interp, Tcl_NewIntObj(bindCount));
        bindCount = 0;
        return TCL_OK;
    }
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "?tag sequence?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    unsigned long mask = GvCreateBindingProcedure(
        interp, mainWin->app->bindingTable, (ClientData)Gv_GetUid(Tcl_GetString(objv[1])),
        Tcl_GetString(objv[2]), CountBindProc, NULL, (ClientData)&bindCount);
    return (mask == 0) ? TCL_ERROR : TCL_OK;
}

/*
 * "gvtest::dispatch WINDOW KEYSYM COUNT": hands one prepared KeyPress of KEYSYM (key code and
 * state as event generate would set them) to Gv_HandleEvent COUNT times in a row and returns
 * the time that took in microseconds. Nothing is queued and no script is evaluated here, so
 * the figure is the dispatch and the binding engine themselves.
 */
static int DispatchCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int count;
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "window keysym count");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (gvwin == NULL || Tcl_GetIntFromObj(interp, objv[3], &count) != TCL_OK) {
        return TCL_ERROR;
    }
    KeySym keysym = GvStringToKeysym(Tcl_GetString(objv[2]));
    if (keysym == NoSymbol || count < 0) {
        Tcl_AppendResult(interp, "bad keysym or count", (char *)NULL);
        return TCL_ERROR;
    }
    Gv_MakeWindowExist(gvwin);
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xkey.type = KeyPress;
    event.xkey.serial = NextRequest(gvwin->xDisplay);
    event.xkey.display = gvwin->xDisplay;
    event.xkey.window = Gv_WindowId(gvwin);
    event.xkey.root = XRootWindow(gvwin->xDisplay, gvwin->screen);
    event.xkey.same_screen = True;
    GvpSetKeycodeAndState(gvwin, keysym, &event);
    Tcl_Time start, end;
    Tcl_GetTime(&start);
    for (int i = 0; i < count; i++) {
        XEvent copy = event;
        Gv_HandleEvent(&copy);
    }
    Tcl_GetTime(&end);
    double us = (double)(end.sec - start.sec) * 1e6 + (double)(end.usec - start.usec);
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj(us));
    return TCL_OK;
}

static int BindTestInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::pointer", PointerCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::pointerstate", PointerStateCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::cbind", CBindCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::input", InputCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::keysymname", KeysymNameCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::countbind", CountBindCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::dispatch", DispatchCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(BindTestInit);
