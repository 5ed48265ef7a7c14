/*
 * gvWinCursor.cpp --
 *
 *	Cursors on Windows: system cursors by their X-style names, the library's own cursor
 *	resources (one per X cursor-font glyph, under the glyph name), and cursor files.
 */
#include "gvWin.h"
#include "gvDraw.h"

/* Names of the system cursors (exact comparison). */
static const struct {
    const char *name;
    int id;
} cursorNames[] = {
    {"starting", 32650},
    {"arrow", 32512},
    {"ibeam", 32513},
    {"icon", 32641},
    {"no", 32648},
    {"size", 32640},
    {"size_ne_sw", 32643},
    {"size_ns", 32645},
    {"size_nw_se", 32642},
    {"size_we", 32644},
    {"uparrow", 32516},
    {"wait", 32514},
    {"crosshair", 32515},
    {"fleur", 32640},
    {"sb_v_double_arrow", 32645},
    {"sb_h_double_arrow", 32644},
    {"center_ptr", 32516},
    {"watch", 32514},
    {"xterm", 32513},
};

/*
 * GvGetCursorByName --
 *	A new cursor record for a name: a system cursor, a library cursor resource, or "@" and a
 *	cursor file (not in safe interpreters). NULL with a message when there is none.
 */
GvCursor *GvGetCursorByName(Tcl_Interp *interp, Gv_Window, Gv_Uid name)
{
    GvCursor *cursorPtr = (GvCursor *)Tcl_Alloc(sizeof(GvCursor));
    memset(cursorPtr, 0, sizeof(GvCursor));
    cursorPtr->cursor = (Gv_Cursor)cursorPtr;
    HCURSOR native = NULL;
    for (size_t i = 0; i < sizeof(cursorNames) / sizeof(cursorNames[0]); i++) {
        if (strcmp(cursorNames[i].name, name) == 0) {
            native = LoadCursorA(NULL, MAKEINTRESOURCEA(cursorNames[i].id));
            cursorPtr->system = 1;
            break;
        }
    }
    if (native == NULL) {
        cursorPtr->system = 0;
        if (name[0] != '\0' && name[0] != '@') {
            native = LoadCursorA((HINSTANCE)Gv_GetHINSTANCE(), name);
        }
    }
    if (native == NULL && name[0] == '@') {
        int argc;
        const char **argv;
        if (Tcl_SplitList(interp, name, &argc, &argv) != TCL_OK) {
            Tcl_Free((char *)cursorPtr);
            return NULL;
        }
        if (argc == 1 && argv[0][0] == '@') {
            if (interp != NULL && Tcl_IsSafe(interp)) {
                Tcl_AppendResult(interp, "can't get cursor from a file in", " a safe interpreter",
                                 (char *)NULL);
                Tcl_Free((char *)argv);
                Tcl_Free((char *)cursorPtr);
                return NULL;
            }
            native = LoadCursorFromFileA(argv[0] + 1);
        }
        Tcl_Free((char *)argv);
    }
    if (native == NULL) {
        Tcl_Free((char *)cursorPtr);
        if (interp != NULL) {
            Tcl_AppendResult(interp, "bad cursor spec \"", name, "\"", (char *)NULL);
        }
        return NULL;
    }
    cursorPtr->nativeCursor = (void *)native;
    return cursorPtr;
}

/* Cursors from bits are not made on this platform. */
GvCursor *GvCreateCursorFromData(Gv_Window, const char *, const char *, int, int, int, int, XColor,
                                 XColor)
{
    return NULL;
}

/* Nothing to release: system and resource cursors are shared by Windows. */
void GvpFreeCursor(GvCursor *) {}

/*
 * GvpSetCursor --
 *	Makes the cursor current (the system arrow for None or a cursor without a native one).
 */
void GvpSetCursor(Gv_Cursor cursor)
{
    GvCursor *cursorPtr = (GvCursor *)cursor;
    HCURSOR native = (cursorPtr != NULL) ? (HCURSOR)cursorPtr->nativeCursor : NULL;
    if (native == NULL) {
        native = LoadCursorA(NULL, MAKEINTRESOURCEA(32512));
    }
    SetCursor(native);
}
