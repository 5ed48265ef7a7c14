/*
 * gvtestSel.cpp --
 *
 *	Test commands for the clipboard: read and write the Windows clipboard directly, as
 *	another program would.
 *	  gvtest::winclip get unicode|text   the clipboard's CF_UNICODETEXT or CF_TEXT (CR kept)
 *	  gvtest::winclip set TEXT ?unicode|text|locale CP?   replace the clipboard's contents
 *	  gvtest::winclip owner              "gv" when a toolkit window owns it, else "other"
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tcl.h>
#include <string.h>

// Gives test scripts one command that works on the Windows clipboard through the Win32 calls,
// converting between Tcl's UTF-8 strings and the clipboard's formats. Reading copies the data out
// while the clipboard is open; writing empties it first, then stores a global memory block built
// by GlobalCopy. Each path that opens the clipboard closes it before returning, since other
// programs cannot open it meanwhile. The command is created when the function passed to
// GvtestRegister runs.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));
extern "C" __declspec(dllimport) void *Gv_HWNDToWindow(void *hwnd);

/* Copies bytes into a new movable global block (zero-padded by pad bytes). */
static HGLOBAL GlobalCopy(const char *bytes, int length, int pad)
{
    // Clipboard data has to live in a GMEM_MOVEABLE block, which must be locked to get a pointer
    // for the copy.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)(length + pad));
    char *p = (char *)GlobalLock(h);
    memcpy(p, bytes, (size_t)length);
    memset(p + length, 0, (size_t)pad);
    GlobalUnlock(h);
    return h;
}

static int WinclipCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const subs[] = {"get", "set", "owner", NULL};
    int index;
    if (objc < 2 || Tcl_GetIndexFromObj(interp, objv[1], subs, "subcommand", 0, &index) != TCL_OK) {
        if (objc < 2) {
            Tcl_WrongNumArgs(interp, 1, objv, "get|set|owner ...");
        }
        return TCL_ERROR;
    }
    if (index == 2) {
        HWND owner = GetClipboardOwner();
        // A clipboard without an owner window also answers "other".
        Tcl_SetResult(interp, (char *)((owner && Gv_HWNDToWindow(owner)) ? "gv" : "other"),
                      TCL_STATIC);
        return TCL_OK;
    }
    if (index == 0) {
        // Without a format word, or with one other than "unicode", CF_TEXT is read.
        int unicode = objc > 2 && strcmp(Tcl_GetString(objv[2]), "unicode") == 0;
        if (!OpenClipboard(NULL)) {
            Tcl_SetResult(interp, (char *)"cannot open clipboard", TCL_STATIC);
            return TCL_ERROR;
        }
        // Windows converts between the two text formats on request, so this can succeed even if
        // only the other one was stored. The handle stays the clipboard's: it is unlocked below
        // but not freed.
        HANDLE h = GetClipboardData(unicode ? CF_UNICODETEXT : CF_TEXT);
        const char *data = h ? (const char *)GlobalLock(h) : NULL;
        if (data == NULL) {
            CloseClipboard();
            Tcl_SetResult(interp, (char *)"no data", TCL_STATIC);
            return TCL_ERROR;
        }
        Tcl_DString ds;
        if (unicode) {
            Tcl_Encoding enc = Tcl_GetEncoding(NULL, "unicode");
            // The length is in bytes without the terminator: three WCHARs give 6.
            Tcl_ExternalToUtfDString(enc, data, (int)(wcslen((const WCHAR *)data) * 2), &ds);
            Tcl_FreeEncoding(enc);
        } else {
            Tcl_ExternalToUtfDString(NULL, data, -1, &ds);
        }
        GlobalUnlock(h);
        CloseClipboard();
        // Hands the string to the interpreter and resets ds, so this path needs no
        // Tcl_DStringFree.
        Tcl_DStringResult(interp, &ds);
        return TCL_OK;
    }
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "text ?unicode|text|locale lcid?");
        return TCL_ERROR;
    }
    const char *mode = objc > 3 ? Tcl_GetString(objv[3]) : "unicode";
    if (!OpenClipboard(NULL)) {
        Tcl_SetResult(interp, (char *)"cannot open clipboard", TCL_STATIC);
        return TCL_ERROR;
    }
    // Opened with a NULL window, the clipboard has no owner after this, so "owner" then reports
    // "other".
    EmptyClipboard();
    Tcl_DString ds;
    if (strcmp(mode, "unicode") == 0) {
        Tcl_Encoding enc = Tcl_GetEncoding(NULL, "unicode");
        Tcl_UtfToExternalDString(enc, Tcl_GetString(objv[2]), -1, &ds);
        Tcl_FreeEncoding(enc);
        // Two zero bytes end the UTF-16 text: "ab" takes 4 bytes in a block of 6.
        SetClipboardData(CF_UNICODETEXT,
                         GlobalCopy(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds), 2));
    } else {
        /* "text" is the system code page; "locale LCID" gives cp1251 text for 0x419 etc. */
        Tcl_Encoding enc = NULL;
        // A NULL enc makes Tcl use its system encoding; it stays NULL unless "locale" comes with
        // an LCID.
        if (strcmp(mode, "locale") == 0 && objc > 4) {
            int lcid;
            if (Tcl_GetIntFromObj(interp, objv[4], &lcid) != TCL_OK) {
                CloseClipboard();
                return TCL_ERROR;
            }
            char cp[16], name[24];
            GetLocaleInfoA((LCID)lcid, LOCALE_IDEFAULTANSICODEPAGE, cp, sizeof(cp));
            // For LCID 0x419 the locale's ANSI code page is "1251", giving the Tcl encoding name
            // "cp1251".
            wsprintfA(name, "cp%s", cp);
            enc = Tcl_GetEncoding(NULL, name);
            LCID id = (LCID)lcid;
            // CF_LOCALE tells Windows which code page to assume when it converts the CF_TEXT below
            // to Unicode for a reader.
            SetClipboardData(CF_LOCALE, GlobalCopy((const char *)&id, sizeof(id), 0));
        }
        Tcl_UtfToExternalDString(enc, Tcl_GetString(objv[2]), -1, &ds);
        if (enc != NULL) {
            Tcl_FreeEncoding(enc);
        }
        // Single-byte text needs just one zero byte as its terminator.
        SetClipboardData(CF_TEXT, GlobalCopy(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds), 1));
    }
    Tcl_DStringFree(&ds);
    CloseClipboard();
    return TCL_OK;
}

static int GvtestSelInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::winclip", WinclipCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestSelInit);
