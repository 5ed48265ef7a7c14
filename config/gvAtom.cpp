/*
 * gvAtom.cpp --
 *
 *	Atoms: interned property names, kept per display in two tables so that names and atoms
 *	map both ways without asking the display twice.
 */
#include "gvInt.h"
#include <X11/Xatom.h>

/* The predefined atoms of the protocol, 1 to XA_LAST_PREDEFINED. */
static const char *const predefinedAtoms[] = {
    "PRIMARY",
    "SECONDARY",
    "ARC",
    "ATOM",
    "BITMAP",
    "CARDINAL",
    "COLORMAP",
    "CURSOR",
    "CUT_BUFFER0",
    "CUT_BUFFER1",
    "CUT_BUFFER2",
    "CUT_BUFFER3",
    "CUT_BUFFER4",
    "CUT_BUFFER5",
    "CUT_BUFFER6",
    "CUT_BUFFER7",
    "DRAWABLE",
    "FONT",
    "INTEGER",
    "PIXMAP",
    "POINT",
    "RECTANGLE",
    "RESOURCE_MANAGER",
    "RGB_COLOR_MAP",
    "RGB_BEST_MAP",
    "RGB_BLUE_MAP",
    "RGB_DEFAULT_MAP",
    "RGB_GRAY_MAP",
    "RGB_GREEN_MAP",
    "RGB_RED_MAP",
    "STRING",
    "VISUALID",
    "WINDOW",
    "WM_COMMAND",
    "WM_HINTS",
    "WM_CLIENT_MACHINE",
    "WM_ICON_NAME",
    "WM_ICON_SIZE",
    "WM_NAME",
    "WM_NORMAL_HINTS",
    "WM_SIZE_HINTS",
    "WM_ZOOM_HINTS",
    "MIN_SPACE",
    "NORM_SPACE",
    "MAX_SPACE",
    "END_SPACE",
    "SUPERSCRIPT_X",
    "SUPERSCRIPT_Y",
    "SUBSCRIPT_X",
    "SUBSCRIPT_Y",
    "UNDERLINE_POSITION",
    "UNDERLINE_THICKNESS",
    "STRIKEOUT_ASCENT",
    "STRIKEOUT_DESCENT",
    "ITALIC_ANGLE",
    "X_HEIGHT",
    "QUAD_WIDTH",
    "WEIGHT",
    "POINT_SIZE",
    "RESOLUTION",
    "COPYRIGHT",
    "NOTICE",
    "FONT_NAME",
    "FAMILY_NAME",
    "FULL_NAME",
    "CAP_HEIGHT",
    "WM_CLASS",
    "WM_TRANSIENT_FOR",
};

/*
 * EnterAtom --
 *	Records name <-> atom in the display's tables. Returns the stored name.
 */
GV_LOCAL const char *EnterAtom(GvDisplayRec *dispPtr, const char *name, Atom atom)
{
    int isNew;
    Tcl_HashEntry *nameHPtr = Tcl_CreateHashEntry(&dispPtr->atomNameTable, name, &isNew);
    Tcl_SetHashValue(nameHPtr, (ClientData)(uintptr_t)atom);
    const char *stored = (const char *)Tcl_GetHashKey(&dispPtr->atomNameTable, nameHPtr);
    Tcl_HashEntry *idHPtr = Tcl_CreateHashEntry(&dispPtr->atomIdTable, (char *)(uintptr_t)atom, &isNew);
    Tcl_SetHashValue(idHPtr, (ClientData)stored);
    return stored;
}

GV_LOCAL void AtomInit(GvDisplayRec *dispPtr)
{
    dispPtr->atomInit = 1;
    Tcl_InitHashTable(&dispPtr->atomNameTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&dispPtr->atomIdTable, TCL_ONE_WORD_KEYS);
    for (Atom a = 1; a <= XA_LAST_PREDEFINED; a++) {
        EnterAtom(dispPtr, predefinedAtoms[a - 1], a);
    }
}

/*
 * Gv_InternAtom --
 *	The atom of a name on the window's display, made on first use.
 */
Atom Gv_InternAtom(Gv_Window gvwin, const char *name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (!dispPtr->atomInit) {
        AtomInit(dispPtr);
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->atomNameTable, name);
    if (hPtr != NULL) {
        return (Atom)(uintptr_t)Tcl_GetHashValue(hPtr);
    }
    Atom atom = XInternAtom(gvwin->xDisplay, name, False);
    EnterAtom(dispPtr, name, atom);
    return atom;
}

GV_LOCAL int IgnoreBadAtom(ClientData, XErrorEvent *)
{
    return 0;
}

/*
 * Gv_GetAtomName --
 *	The name of an atom on the window's display, or "?bad atom?" for one it does not know.
 */
const char *Gv_GetAtomName(Gv_Window gvwin, Atom atom)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (!dispPtr->atomInit) {
        AtomInit(dispPtr);
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->atomIdTable, (char *)(uintptr_t)atom);
    if (hPtr != NULL) {
        return (const char *)Tcl_GetHashValue(hPtr);
    }
    Gv_ErrorHandler handler =
        Gv_CreateErrorHandler(gvwin->xDisplay, BadAtom, -1, -1, IgnoreBadAtom, NULL);
    char *name = XGetAtomName(gvwin->xDisplay, atom);
    Gv_DeleteErrorHandler(handler);
    const char *stored = EnterAtom(dispPtr, name ? name : "?bad atom?", atom);
    if (name != NULL) {
        XFree(name);
    }
    return stored;
}
