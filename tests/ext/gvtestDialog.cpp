/*
 * gvtestDialog.cpp --
 *
 *	Test commands for the standard dialogs and the file-type parser.
 *	  gvtest::dialogdebug BOOL            publish dialog handles in "gv_dialog"
 *	  gvtest::filetypes LIST ?ISWINDOWS?  the parsed list: {NAME {{PATTERNS} {CODES}} ...} ...
 *	  gvtest::filtertext LIST             the dialogs' filter text, with "|" for each NUL
 *	  gvtest::dlgitem HWND ID ?TEXT?      the text of a dialog control (set it when TEXT is given)
 *	  gvtest::dlgpost HWND MSG WPARAM LPARAM   PostMessage to a raw handle (MSG a number)
 *	  gvtest::dlgsend HWND MSG WPARAM LPARAM   SendMessage likewise; the answer
 *	  gvtest::findwindow CLASS TITLE      a top-level window's handle (0x...), or empty
 *	  gvtest::wintext HWND                a window's title
 *	  gvtest::children HWND               {ID CLASS TEXT STYLE} of each child window
 *	  gvtest::console                     Gv_CreateConsoleWindow for this interpreter
 *	  gvtest::consoleoutput KIND TEXT     output of a console channel (stdout or stderr)
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tcl.h>
#include <stdio.h>
#include <string.h>
#include "gvFilter.h"

// Gives Tcl scripts a way to drive native dialogs and to look at parsed file-type lists. Each
// command checks its argument count, converts its arguments, calls the GUI library or Win32, and
// puts the answer in the interpreter result. Window handles travel through scripts as numbers:
// findwindow produces one, and GetHandle turns it back into an HWND for the commands that read,
// set, post or list. The two file-type commands share one sequence: initialise a list, parse into
// it, convert it, free it. The static at the end of the file hands DialogTestInit to the test
// registry, and that function creates the commands.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));
// These functions are imported from a DLL with C linkage, so the linker matches them by name and
// not by parameter types. A change to one of their signatures must be repeated here by hand.
extern "C" __declspec(dllimport) void GvWinDialogDebug(int enable);
extern "C" __declspec(dllimport) int Gv_CreateConsoleWindow(Tcl_Interp *interp);
extern "C" __declspec(dllimport) void GvConsoleForward(int kind, const char *bytes, int count);

// Takes no arguments. The return code of Gv_CreateConsoleWindow becomes the command's own, so a
// failure there shows up in the script as a Tcl error.
static int ConsoleCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "");
        return TCL_ERROR;
    }
    return Gv_CreateConsoleWindow(interp);
}

// Sends text down the console path directly, without writing to a real channel.
static int ConsoleOutputCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "stdout|stderr text");
        return TCL_ERROR;
    }
    int length;
    // The length is in bytes, not characters, and it is passed on with the pointer, so text with
    // multibyte characters arrives whole.
    const char *bytes = Tcl_GetStringFromObj(objv[2], &length);
    // Only the exact word "stderr" selects the error channel; any other KIND is treated as stdout
    // and not rejected.
    GvConsoleForward(strcmp(Tcl_GetString(objv[1]), "stderr") == 0 ? TCL_STDERR : TCL_STDOUT,
                     bytes, length);
    return TCL_OK;
}

/* A handle written as 0x... or a plain number. */
static int GetHandle(Tcl_Interp *interp, Tcl_Obj *objPtr, HWND *hwndPtr)
{
    // Read as a 64-bit number so that a handle with its top bit set, such as 0x80000010, is not
    // refused or turned negative. The low 32 bits are then kept, which is the part of a window
    // handle that carries information on Windows.
    Tcl_WideInt w;
    if (Tcl_GetWideIntFromObj(interp, objPtr, &w) != TCL_OK) {
        return TCL_ERROR;
    }
    *hwndPtr = (HWND)(size_t)(w & 0xffffffff);
    return TCL_OK;
}

// Accepts the boolean spellings Tcl knows (1, yes, on, true and their opposites) and passes the
// result on as 0 or 1.
static int DialogDebugCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int on;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "boolean");
        return TCL_ERROR;
    }
    if (Tcl_GetBooleanFromObj(interp, objv[1], &on) != TCL_OK) {
        return TCL_ERROR;
    }
    GvWinDialogDebug(on);
    return TCL_OK;
}

// Returns a two-element list: the parser's own count, then a flat list that alternates type names
// and clause lists. One type "Text" with a single clause holding the pattern *.txt and no codes
// comes out as 1 {Text {{*.txt {}}}}.
static int FileTypesCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Windows rules apply unless the optional third word says otherwise.
    int isWindows = 1;
    if (objc != 2 && objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "list ?isWindows?");
        return TCL_ERROR;
    }
    if (objc == 3 && Tcl_GetBooleanFromObj(interp, objv[2], &isWindows) != TCL_OK) {
        return TCL_ERROR;
    }
    GvFileTypeList list;
    GvInitFileFilters(&list);
    if (GvGetFileFilters(interp, &list, Tcl_GetString(objv[1]), isWindows) != TCL_OK) {
        // The list is freed after a failed parse too, since some types may already have been
        // linked into it. This is why it is initialised before the parser runs.
        GvFreeFileFilters(&list);
        return TCL_ERROR;
    }
    Tcl_Obj *result = Tcl_NewListObj(0, NULL);
    // Walks the three nested linked lists in their stored order: types, then the clauses of a
    // type, then the patterns and codes of a clause. The strings are copied into Tcl objects, so
    // the result outlives the list.
    for (GvFileType *t = list.first; t != NULL; t = t->next) {
        Tcl_Obj *clauses = Tcl_NewListObj(0, NULL);
        for (GvFileTypeClause *c = t->firstClause; c != NULL; c = c->next) {
            Tcl_Obj *pats = Tcl_NewListObj(0, NULL), *codes = Tcl_NewListObj(0, NULL);
            for (GvFilePattern *p = c->firstPattern; p != NULL; p = p->next) {
                Tcl_ListObjAppendElement(NULL, pats, Tcl_NewStringObj(p->pattern, -1));
            }
            for (GvMacTypeCode *m = c->firstMacType; m != NULL; m = m->next) {
                // A code is taken as exactly four bytes with no reliance on a terminating NUL,
                // unlike patterns and names, which are read up to theirs.
                Tcl_ListObjAppendElement(NULL, codes, Tcl_NewStringObj(m->code, 4));
            }
            Tcl_Obj *pair[2] = {pats, codes};
            Tcl_ListObjAppendElement(NULL, clauses, Tcl_NewListObj(2, pair));
        }
        Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(t->name, -1));
        Tcl_ListObjAppendElement(NULL, result, clauses);
    }
    // The stored count is reported beside the walked list, so a test can notice when the two
    // disagree.
    Tcl_Obj *counted[2] = {Tcl_NewIntObj(list.count), result};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, counted));
    GvFreeFileFilters(&list);
    return TCL_OK;
}

// Always parses with the Windows flag set. On a parse error no text is built, and the parser's
// code is returned once the list is freed.
static int FilterTextCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "list");
        return TCL_ERROR;
    }
    GvFileTypeList list;
    GvInitFileFilters(&list);
    int code = GvGetFileFilters(interp, &list, Tcl_GetString(objv[1]), 1);
    if (code == TCL_OK) {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        GvMakeFilterText(&list, &ds);
        char *p = Tcl_DStringValue(&ds);
        // The loop runs on the DString length because the text holds embedded NULs, and a string
        // function would stop at the first. The bytes A NUL B NUL become A|B|.
        for (int i = 0; i < Tcl_DStringLength(&ds); i++) {
            if (p[i] == '\0') {
                p[i] = '|';
            }
        }
        // Moves the text into the interpreter result and leaves the DString empty, so no separate
        // free is needed.
        Tcl_DStringResult(interp, &ds);
    }
    GvFreeFileFilters(&list);
    return code;
}

// With three words it reads a control's text; with a fourth it sets the text and leaves the result
// empty.
static int DlgItemCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND hwnd;
    int id;
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "hwnd id ?text?");
        return TCL_ERROR;
    }
    if (GetHandle(interp, objv[1], &hwnd) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &id) != TCL_OK) {
        return TCL_ERROR;
    }
    if (objc == 4) {
        SetDlgItemTextA(hwnd, id, Tcl_GetString(objv[3]));
        return TCL_OK;
    }
    char buf[1024];
    // Starts as an empty string, so a control that cannot be found yields empty text. Longer text
    // is cut to 1023 bytes plus the NUL.
    buf[0] = '\0';
    GetDlgItemTextA(hwnd, id, buf, sizeof(buf));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

// Serves both dlgpost and dlgsend; the client data given at registration tells them apart.
static int DlgPostCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND hwnd;
    Tcl_WideInt msg, wp, lp;
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "hwnd message wParam lParam");
        return TCL_ERROR;
    }
    if (GetHandle(interp, objv[1], &hwnd) != TCL_OK ||
        Tcl_GetWideIntFromObj(interp, objv[2], &msg) != TCL_OK ||
        Tcl_GetWideIntFromObj(interp, objv[3], &wp) != TCL_OK ||
        Tcl_GetWideIntFromObj(interp, objv[4], &lp) != TCL_OK) {
        return TCL_ERROR;
    }
    // Non-NULL client data means send: the call waits until the window procedure has answered.
    // Otherwise the message is queued and the command returns at once, before the window has
    // handled it.
    if (clientData != NULL) {
        LRESULT r = SendMessageA(hwnd, (UINT)msg, (WPARAM)wp, (LPARAM)lp);
        Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)(long)r));
        return TCL_OK;
    }
    PostMessageA(hwnd, (UINT)msg, (WPARAM)wp, (LPARAM)lp);
    return TCL_OK;
}

static int FindWindowCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "class title");
        return TCL_ERROR;
    }
    const char *cls = Tcl_GetString(objv[1]), *title = Tcl_GetString(objv[2]);
    // An empty class or title becomes NULL, which FindWindow takes as "match anything". The title
    // alone can therefore find a window.
    HWND hwnd = FindWindowA(cls[0] ? cls : NULL, title[0] ? title : NULL);
    if (hwnd != NULL) {
        // Written in a form GetHandle can read back. When nothing matches, the result stays empty
        // and the command still succeeds, so a script can poll for a dialog to appear.
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("0x%08x", (unsigned int)(size_t)hwnd));
    }
    return TCL_OK;
}

static int WinTextCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND hwnd;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "hwnd");
        return TCL_ERROR;
    }
    if (GetHandle(interp, objv[1], &hwnd) != TCL_OK) {
        return TCL_ERROR;
    }
    char buf[512];
    // Keeps the result empty if the title cannot be read; a title is cut to 511 bytes.
    buf[0] = '\0';
    GetWindowTextA(hwnd, buf, sizeof(buf));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

// Callback for EnumChildWindows. The Tcl list under construction arrives through lParam, and one
// row is appended for each window.
static BOOL CALLBACK AddChild(HWND child, LPARAM lParam)
{
    Tcl_Obj *list = (Tcl_Obj *)lParam;
    char cls[128], text[256];
    GetClassNameA(child, cls, sizeof(cls));
    GetWindowTextA(child, text, sizeof(text));
    // The style goes through unsigned long so that a set top bit prints as a positive number:
    // 0x80000000 gives 2147483648, not a negative value.
    Tcl_Obj *row[4] = {Tcl_NewIntObj(GetDlgCtrlID(child)), Tcl_NewStringObj(cls, -1),
                       Tcl_NewStringObj(text, -1),
                       Tcl_NewWideIntObj((Tcl_WideInt)(unsigned long)GetWindowLongA(child, GWL_STYLE))};
    Tcl_ListObjAppendElement(NULL, list, Tcl_NewListObj(4, row));
    // TRUE keeps the enumeration going; FALSE would end it after this window.
    return TRUE;
}

static int ChildrenCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND hwnd;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "hwnd");
        return TCL_ERROR;
    }
    if (GetHandle(interp, objv[1], &hwnd) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Obj *list = Tcl_NewListObj(0, NULL);
    // The enumeration is synchronous and also descends into children of children, so the list is
    // complete when the call returns.
    EnumChildWindows(hwnd, AddChild, (LPARAM)list);
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// Runs once for an interpreter that is to have the commands. Tcl creates the gvtest namespace if
// it is not there yet.
static int DialogTestInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::dialogdebug", DialogDebugCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::filetypes", FileTypesCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::filtertext", FilterTextCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::dlgitem", DlgItemCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::dlgpost", DlgPostCmd, NULL, NULL);
    // Same function as dlgpost; the non-NULL client data is just the flag that selects
    // SendMessage.
    Tcl_CreateObjCommand(interp, "gvtest::dlgsend", DlgPostCmd, (ClientData)1, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::findwindow", FindWindowCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::wintext", WinTextCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::children", ChildrenCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::console", ConsoleCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::consoleoutput", ConsoleOutputCmd, NULL, NULL);
    return TCL_OK;
}

// The initialiser does the work: it runs when the module's static objects are built, so no
// explicit call is needed. The stored value is not read.
static int registered = GvtestRegister(DialogTestInit);
