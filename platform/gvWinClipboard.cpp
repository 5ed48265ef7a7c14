/*
 * gvWinClipboard.cpp --
 *
 *	The Windows side of selections: only "CLIPBOARD" reaches the system. Owning it puts the
 *	clipboard window's text on offer by delayed rendering, rendering hands that text over
 *	when a program asks, and retrieval reads other programs' clipboard text.
 */
#include "gvWin.h"
#include "gvSelect.h"
#include <stdio.h>

/* Opens the clipboard for a window and closes it on every path. */
struct GvWinClipboardGuard {
    BOOL open;
    explicit GvWinClipboardGuard(HWND hwnd) : open(OpenClipboard(hwnd)) {}
    ~GvWinClipboardGuard()
    {
        if (open) {
            CloseClipboard();
        }
    }
};

/* Whether text goes to the system as UTF-16. */
GV_LOCAL int UseUnicode(void)
{
    return GvWinGetPlatformId() == VER_PLATFORM_WIN32_NT;
}

/*
 * OfferClipboard --
 *	Empties the Windows clipboard and, for a window, promises text in delayed rendering. The
 *	loss this causes to the previous owner in this thread is not reported as an event.
 */
GV_LOCAL void OfferClipboard(HWND hwnd)
{
    GvWinUpdatingClipboard(1);
    {
        GvWinClipboardGuard guard(hwnd);
        if (guard.open) {
            EmptyClipboard();
            if (hwnd != NULL) {
                SetClipboardData(UseUnicode() ? CF_UNICODETEXT : CF_TEXT, NULL);
            }
        }
    }
    GvWinUpdatingClipboard(0);
}

/*
 * XSetSelectionOwner --
 *	Only "CLIPBOARD" has an effect: a new owner takes the Windows clipboard unless it holds it
 *	already; no owner empties it.
 */
int XSetSelectionOwner(Display *display, Atom selection, Window owner, Time)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    display->request++;
    if (dispPtr == NULL || dispPtr->multipleAtom == None || selection != dispPtr->clipboardAtom) {
        return Success;
    }
    HWND hwnd = (owner != None) ? (HWND)Gv_GetHWND(owner) : NULL;
    if (hwnd != NULL && GetClipboardOwner() == hwnd) {
        return Success;
    }
    OfferClipboard(hwnd);
    return Success;
}

/*
 * GvpSelUpdateClipboard --
 *	The clipboard's text changed: offer it again, so that programs that already took the
 *	old text ask for the new one.
 */
void GvpSelUpdateClipboard(Gv_Window gvwin)
{
    if (gvwin->xid != None) {
        OfferClipboard((HWND)Gv_GetHWND(gvwin->xid));
    }
}

/*
 * GvpGetSelection --
 *	Reads "CLIPBOARD" as "STRING" from the Windows clipboard (UTF-16 text, else ANSI text in
 *	the code page of its locale), with CR LF pairs made LF, and gives it to proc at once.
 *	Anything else fails with the retrieval message.
 */
int GvpGetSelection(Tcl_Interp *interp, Gv_Window gvwin, Atom selection, Atom target,
                    Gv_GetSelProc *proc, ClientData clientData)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    int found = 0;

    if (selection == dispPtr->clipboardAtom && target == XA_STRING) {
        GvWinClipboardGuard guard(NULL);
        if (guard.open) {
            if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
                HANDLE handle = GetClipboardData(CF_UNICODETEXT);
                const WCHAR *data = handle ? (const WCHAR *)GlobalLock(handle) : NULL;
                if (data != NULL) {
                    SIZE_T limit = GlobalSize(handle) / sizeof(WCHAR);
                    SIZE_T length = 0;
                    while (length < limit && data[length] != 0) {
                        length++;
                    }
                    Tcl_Encoding enc = Tcl_GetEncoding(NULL, "unicode");
                    Tcl_ExternalToUtfDString(enc, (const char *)data, (int)(length * 2), &ds);
                    if (enc != NULL) {
                        Tcl_FreeEncoding(enc);
                    }
                    GlobalUnlock(handle);
                    found = 1;
                }
            } else if (IsClipboardFormatAvailable(CF_TEXT)) {
                Tcl_Encoding enc = NULL;
                if (IsClipboardFormatAvailable(CF_LOCALE)) {
                    HANDLE lh = GetClipboardData(CF_LOCALE);
                    const LCID *lcidPtr = lh ? (const LCID *)GlobalLock(lh) : NULL;
                    if (lcidPtr != NULL) {
                        char cp[16];
                        char name[24];
                        if (GetLocaleInfoA(*lcidPtr, LOCALE_IDEFAULTANSICODEPAGE, cp,
                                           (int)sizeof(cp)) > 0) {
                            snprintf(name, sizeof(name), "cp%s", cp);
                            enc = Tcl_GetEncoding(NULL, name);
                        }
                        GlobalUnlock(lh);
                    }
                }
                HANDLE handle = GetClipboardData(CF_TEXT);
                const char *data = handle ? (const char *)GlobalLock(handle) : NULL;
                if (data != NULL) {
                    SIZE_T limit = GlobalSize(handle);
                    SIZE_T length = 0;
                    while (length < limit && data[length] != 0) {
                        length++;
                    }
                    Tcl_ExternalToUtfDString(enc, data, (int)length, &ds);
                    GlobalUnlock(handle);
                    found = 1;
                }
                if (enc != NULL) {
                    Tcl_FreeEncoding(enc);
                }
            }
        }
    }

    if (!found) {
        Tcl_DStringFree(&ds);
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, Gv_GetAtomName(gvwin, selection),
                         " selection doesn't exist or form \"", Gv_GetAtomName(gvwin, target),
                         "\" not defined", (char *)NULL);
        return TCL_ERROR;
    }

    /* CR LF -> LF */
    char *text = Tcl_DStringValue(&ds);
    int length = Tcl_DStringLength(&ds);
    int to = 0;
    for (int from = 0; from < length; from++) {
        if (text[from] == '\r' && from + 1 < length && text[from + 1] == '\n') {
            continue;
        }
        text[to++] = text[from];
    }
    Tcl_DStringSetLength(&ds, to);
    int result = proc(clientData, interp, Tcl_DStringValue(&ds));
    Tcl_DStringFree(&ds);
    return result;
}

/*
 * GvWinClipboardRender --
 *	Windows asks for the promised text: the clipboard's "STRING" text with LF made CR LF is
 *	put on the clipboard (UTF-16 on NT, else the system code page). Nothing is rendered when
 *	there is no text or no memory.
 */
void GvWinClipboardRender(GvDisplayRec *dispPtr, UINT)
{
    GvClipboardTarget *targetPtr;
    for (targetPtr = dispPtr->clipTargetPtr; targetPtr != NULL; targetPtr = targetPtr->nextPtr) {
        if (targetPtr->type == XA_STRING) {
            break;
        }
    }
    if (targetPtr == NULL) {
        return;
    }

    Tcl_DString text;
    Tcl_DStringInit(&text);
    for (GvClipboardBuffer *cbPtr = targetPtr->firstBufferPtr; cbPtr != NULL;
         cbPtr = cbPtr->nextPtr) {
        const char *start = cbPtr->buffer;
        const char *end = cbPtr->buffer + cbPtr->length;
        for (const char *p = start; p < end; p++) {
            if (*p == '\n') {
                Tcl_DStringAppend(&text, start, (int)(p - start));
                Tcl_DStringAppend(&text, "\r\n", 2);
                start = p + 1;
            }
        }
        Tcl_DStringAppend(&text, start, (int)(end - start));
    }

    int unicode = UseUnicode();
    Tcl_Encoding enc = unicode ? Tcl_GetEncoding(NULL, "unicode") : NULL;
    Tcl_DString native;
    Tcl_UtfToExternalDString(enc, Tcl_DStringValue(&text), Tcl_DStringLength(&text), &native);
    if (enc != NULL) {
        Tcl_FreeEncoding(enc);
    }
    Tcl_DStringFree(&text);

    int length = Tcl_DStringLength(&native);
    int total = length + (unicode ? 2 : 1);
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (SIZE_T)total);
    if (handle != NULL) {
        char *data = (char *)GlobalLock(handle);
        if (data == NULL) {
            GlobalFree(handle);
        } else {
            memcpy(data, Tcl_DStringValue(&native), (size_t)length);
            memset(data + length, 0, (size_t)(total - length));
            GlobalUnlock(handle);
            if (SetClipboardData(unicode ? CF_UNICODETEXT : CF_TEXT, handle) == NULL) {
                GlobalFree(handle);
            }
        }
    }
    Tcl_DStringFree(&native);
}
