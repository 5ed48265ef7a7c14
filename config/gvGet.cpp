/*
 * gvGet.cpp --
 *
 *	Parsers for the small enumerations every widget shares (anchor, justify, relief, cap and
 *	join styles), from strings and from objects, their names, and screen distances given as
 *	strings ("2c", "0.5i", "72p", "10m" or plain pixels).
 */
#include "gvInt.h"
#include <ctype.h>
#include <math.h>

/*
 * GvPrefixOf --
 *
 *	True when `string` is a non-empty prefix of `word` (or equal to it).
 */
GV_LOCAL int GvPrefixOf(const char *string, const char *word)
{
    size_t length = strlen(string);
    return length > 0 && strncmp(string, word, length) == 0;
}

/*
 * Gv_GetAnchor --
 *
 *	Reads an anchor position: any prefix of "center" or one of the exact words n, ne, e, se,
 *	s, sw, w, nw. Returns TCL_OK with *anchorPtr set, or TCL_ERROR with a message appended to
 *	the interpreter result (when one is given).
 */
extern "C" int Gv_GetAnchor(Tcl_Interp *interp, const char *string, Gv_Anchor *anchorPtr)
{
    switch (string[0]) {
    case 'c':
        if (GvPrefixOf(string, "center")) {
            *anchorPtr = GV_ANCHOR_CENTER;
            return TCL_OK;
        }
        break;
    case 'n':
        if (string[1] == '\0') {
            *anchorPtr = GV_ANCHOR_N;
            return TCL_OK;
        } else if (string[1] == 'e' && string[2] == '\0') {
            *anchorPtr = GV_ANCHOR_NE;
            return TCL_OK;
        } else if (string[1] == 'w' && string[2] == '\0') {
            *anchorPtr = GV_ANCHOR_NW;
            return TCL_OK;
        }
        break;
    case 's':
        if (string[1] == '\0') {
            *anchorPtr = GV_ANCHOR_S;
            return TCL_OK;
        } else if (string[1] == 'e' && string[2] == '\0') {
            *anchorPtr = GV_ANCHOR_SE;
            return TCL_OK;
        } else if (string[1] == 'w' && string[2] == '\0') {
            *anchorPtr = GV_ANCHOR_SW;
            return TCL_OK;
        }
        break;
    case 'e':
        if (string[1] == '\0') {
            *anchorPtr = GV_ANCHOR_E;
            return TCL_OK;
        }
        break;
    case 'w':
        if (string[1] == '\0') {
            *anchorPtr = GV_ANCHOR_W;
            return TCL_OK;
        }
        break;
    }
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad anchor position \"", string,
                         "\": must be n, ne, e, se, s, sw, w, nw, or center", (char *)NULL);
    }
    return TCL_ERROR;
}

/*
 * Gv_GetJustify --
 *
 *	Reads a justification: a prefix of "left", "right" or "center". Returns TCL_OK with
 *	*justifyPtr set, or TCL_ERROR with a message appended to the result.
 */
extern "C" int Gv_GetJustify(Tcl_Interp *interp, const char *string, Gv_Justify *justifyPtr)
{
    switch (string[0]) {
    case 'l':
        if (GvPrefixOf(string, "left")) {
            *justifyPtr = GV_JUSTIFY_LEFT;
            return TCL_OK;
        }
        break;
    case 'r':
        if (GvPrefixOf(string, "right")) {
            *justifyPtr = GV_JUSTIFY_RIGHT;
            return TCL_OK;
        }
        break;
    case 'c':
        if (GvPrefixOf(string, "center")) {
            *justifyPtr = GV_JUSTIFY_CENTER;
            return TCL_OK;
        }
        break;
    }
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad justification \"", string,
                         "\": must be left, right, or center", (char *)NULL);
    }
    return TCL_ERROR;
}

/*
 * Gv_GetRelief --
 *
 *	Reads a relief. "g" and "r" alone are not enough for groove and raised; a single "r" is
 *	ridge and a single "s" solid. Returns TCL_OK with *reliefPtr set, or TCL_ERROR with the
 *	interpreter result replaced by a message.
 */
extern "C" int Gv_GetRelief(Tcl_Interp *interp, const char *name, int *reliefPtr)
{
    size_t length = strlen(name);

    if (GvPrefixOf(name, "flat")) {
        *reliefPtr = GV_RELIEF_FLAT;
    } else if (length >= 2 && GvPrefixOf(name, "groove")) {
        *reliefPtr = GV_RELIEF_GROOVE;
    } else if (length >= 2 && GvPrefixOf(name, "raised")) {
        *reliefPtr = GV_RELIEF_RAISED;
    } else if (GvPrefixOf(name, "ridge")) {
        *reliefPtr = GV_RELIEF_RIDGE;
    } else if (GvPrefixOf(name, "solid")) {
        *reliefPtr = GV_RELIEF_SOLID;
    } else if (GvPrefixOf(name, "sunken")) {
        *reliefPtr = GV_RELIEF_SUNKEN;
    } else {
        if (interp != NULL) {
            /* Tcl trims the cut to whole characters, so a long name never ends mid-UTF-8. */
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("bad relief type \"%.50s\": must be %s", name,
                                           "flat, groove, raised, ridge, solid, or sunken"));
        }
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * GvLineStyles: the names of one kind of line style (cap or join) with their Xlib values,
 * and the words of its messages. Static tables; never freed.
 */
typedef struct GvLineStyles {
    const char *what;    /* the kind, as messages name it: "cap style" */
    const char *must;    /* the words a bad name is told it must be */
    const char *unknown; /* the name of a value that is none of these */
    struct {
        const char *name;
        int value;
    } styles[3];
} GvLineStyles;

static const GvLineStyles capStyles = {
    "cap style",
    "butt, projecting, or round",
    "unknown cap style",
    {{"butt", CapButt}, {"projecting", CapProjecting}, {"round", CapRound}}};
static const GvLineStyles joinStyles = {
    "join style",
    "bevel, miter, or round",
    "unknown join style",
    {{"bevel", JoinBevel}, {"miter", JoinMiter}, {"round", JoinRound}}};

/*
 * GetLineStyle --
 *
 *	Reads a line style of one kind (a prefix of one of its names, tried in order) into the
 *	Xlib value. Returns TCL_OK, or TCL_ERROR with a message appended to the result.
 */
GV_LOCAL int GetLineStyle(Tcl_Interp *interp, const char *string, const GvLineStyles *kind,
                          int *valuePtr)
{
    for (const auto &style : kind->styles) {
        if (GvPrefixOf(string, style.name)) {
            *valuePtr = style.value;
            return TCL_OK;
        }
    }
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad ", kind->what, " \"", string, "\": must be ", kind->must,
                         (char *)NULL);
    }
    return TCL_ERROR;
}

/* The name of a line style's value, or the kind's "unknown" name. */
GV_LOCAL const char *NameOfLineStyle(int value, const GvLineStyles *kind)
{
    for (const auto &style : kind->styles) {
        if (style.value == value) {
            return style.name;
        }
    }
    return kind->unknown;
}

/*
 * Gv_GetCapStyle --
 *
 *	Reads a line cap style (a prefix of butt, projecting or round) into the Xlib value.
 *	Returns TCL_OK, or TCL_ERROR with a message appended to the result.
 */
extern "C" int Gv_GetCapStyle(Tcl_Interp *interp, const char *string, int *capPtr)
{
    return GetLineStyle(interp, string, &capStyles, capPtr);
}

/*
 * Gv_GetJoinStyle --
 *
 *	Reads a line join style (a prefix of bevel, miter or round) into the Xlib value.
 *	Returns TCL_OK, or TCL_ERROR with a message appended to the result.
 */
extern "C" int Gv_GetJoinStyle(Tcl_Interp *interp, const char *string, int *joinPtr)
{
    return GetLineStyle(interp, string, &joinStyles, joinPtr);
}

/*
 * The object forms go through Tcl's index lookup, which caches the index in the object and
 * accepts exact words and unique abbreviations. Table order is the enumeration order.
 */
GV_LOCAL const char *const gvAnchorNames[] = {"n",  "ne", "e",  "se",     "s",
                                              "sw", "w",  "nw", "center", NULL};
GV_LOCAL const char *const gvJustifyNames[] = {"left", "right", "center", NULL};
GV_LOCAL const char *const gvReliefNames[] = {"flat",  "groove", "raised", "ridge",
                                              "solid", "sunken", NULL};

extern "C" int Gv_GetAnchorFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, Gv_Anchor *anchorPtr)
{
    int index;
    if (Tcl_GetIndexFromObj(interp, objPtr, gvAnchorNames, "anchor", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    *anchorPtr = index;
    return TCL_OK;
}

extern "C" int Gv_GetJustifyFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, Gv_Justify *justifyPtr)
{
    int index;
    if (Tcl_GetIndexFromObj(interp, objPtr, gvJustifyNames, "justification", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    *justifyPtr = index;
    return TCL_OK;
}

extern "C" int Gv_GetReliefFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, int *resultPtr)
{
    int index;
    if (Tcl_GetIndexFromObj(interp, objPtr, gvReliefNames, "relief", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    *resultPtr = index;
    return TCL_OK;
}

/*
 * Gv_NameOf* --
 *
 *	The keyword of an enumeration value, or a fixed "unknown ..." text for a value outside
 *	the enumeration. Static strings.
 */
extern "C" const char *Gv_NameOfAnchor(Gv_Anchor anchor)
{
    if (anchor >= GV_ANCHOR_N && anchor <= GV_ANCHOR_CENTER) {
        return gvAnchorNames[anchor];
    }
    return "unknown anchor position";
}

extern "C" const char *Gv_NameOfJustify(Gv_Justify justify)
{
    if (justify >= GV_JUSTIFY_LEFT && justify <= GV_JUSTIFY_CENTER) {
        return gvJustifyNames[justify];
    }
    return "unknown justification style";
}

extern "C" const char *Gv_NameOfRelief(int relief)
{
    if (relief >= GV_RELIEF_FLAT && relief <= GV_RELIEF_SUNKEN) {
        return gvReliefNames[relief];
    }
    return "unknown relief";
}

extern "C" const char *Gv_NameOfCapStyle(int cap)
{
    return NameOfLineStyle(cap, &capStyles);
}

extern "C" const char *Gv_NameOfJoinStyle(int join)
{
    return NameOfLineStyle(join, &joinStyles);
}

/*
 * GvRoundPixels --
 *
 *	Rounds a pixel distance to the nearest integer, halves away from zero. Returns 1 with
 *	*intPtr set, or 0 (nothing stored) when the value is not a number or lies outside the
 *	range of int, so that absurd distances are refused instead of wrapping around.
 */
extern "C" int GvRoundPixels(double d, int *intPtr)
{
    if (!(d > -2147483648.5 && d < 2147483647.5)) {
        return 0;
    }
    *intPtr = (d >= 0) ? (int)(d + 0.5) : (int)(d - 0.5);
    return 1;
}

/*
 * GvScanDistance --
 *
 *	The one reader of screen distances: a number as strtod reads it, optional white space,
 *	and at most one of the unit letters c, i, m, p. With strict set only white space may
 *	follow the letter (the string forms: Gv_GetPixels, Gv_GetScreenMM); without it anything
 *	after the letter is ignored (the object forms, where "10mm" is ten millimetres). Returns
 *	1 with *valuePtr and *unitPtr (the letter, or 0 for pixels) set, or 0 when the text is
 *	not a finite distance.
 */
extern "C" int GvScanDistance(const char *string, int strict, double *valuePtr, int *unitPtr)
{
    char *end;
    double d = strtod(string, &end);

    if (end == string || !isfinite(d)) {
        return 0;
    }
    while (*end != '\0' && isspace((unsigned char)*end)) {
        end++;
    }
    switch (*end) {
    case '\0':
        *unitPtr = 0;
        break;
    case 'c':
    case 'i':
    case 'm':
    case 'p':
        *unitPtr = *end++;
        while (strict && *end != '\0' && isspace((unsigned char)*end)) {
            end++;
        }
        if (strict && *end != '\0') {
            return 0;
        }
        break;
    default:
        return 0;
    }
    *valuePtr = d;
    return 1;
}

/*
 * GvMMPerUnit --
 *
 *	Millimetres in one unit of a distance's unit letter.
 */
GV_LOCAL double GvMMPerUnit(int unit)
{
    switch (unit) {
    case 'c':
        return 10.0;
    case 'i':
        return 25.4;
    case 'p':
        return 0.35277777777777775; /* 25.4 / 72 */
    }
    return 1.0;
}

/* Appends the common distance message. */
GV_LOCAL void GvBadDistance(Tcl_Interp *interp, const char *string)
{
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad screen distance \"", string, "\"", (char *)NULL);
    }
}

/*
 * GvGetDoublePixels --
 *
 *	Converts a screen distance to pixels on gvwin's screen without rounding. Returns TCL_OK
 *	with *doublePtr set, or TCL_ERROR with "bad screen distance" appended to the result.
 */
extern "C" int GvGetDoublePixels(Tcl_Interp *interp, Gv_Window gvwin, const char *string,
                                 double *doublePtr)
{
    double d;
    int unit;

    if (!GvScanDistance(string, 1, &d, &unit)) {
        GvBadDistance(interp, string);
        return TCL_ERROR;
    }
    if (unit != 0) {
        Screen *screenPtr = Gv_Screen(gvwin);
        d *= GvMMPerUnit(unit);
        d *= WidthOfScreen(screenPtr);
        d /= WidthMMOfScreen(screenPtr);
    }
    *doublePtr = d;
    return TCL_OK;
}

/*
 * Gv_GetPixels --
 *
 *	Converts a screen distance to whole pixels on gvwin's screen, rounding halves away from
 *	zero. Returns TCL_OK with *intPtr set, or TCL_ERROR with "bad screen distance" appended
 *	(also for distances too large for an int).
 */
extern "C" int Gv_GetPixels(Tcl_Interp *interp, Gv_Window gvwin, const char *string, int *intPtr)
{
    double d;

    if (GvGetDoublePixels(interp, gvwin, string, &d) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!GvRoundPixels(d, intPtr)) {
        GvBadDistance(interp, string);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * Gv_GetScreenMM --
 *
 *	Converts a screen distance to millimetres; a plain number is pixels of gvwin's screen.
 *	Returns TCL_OK with *doublePtr set, or TCL_ERROR with "bad screen distance" appended.
 */
extern "C" int Gv_GetScreenMM(Tcl_Interp *interp, Gv_Window gvwin, const char *string,
                              double *doublePtr)
{
    double d;
    int unit;

    if (!GvScanDistance(string, 1, &d, &unit)) {
        GvBadDistance(interp, string);
        return TCL_ERROR;
    }
    if (unit == 0) {
        Screen *screenPtr = Gv_Screen(gvwin);
        d /= WidthOfScreen(screenPtr);
        d *= WidthMMOfScreen(screenPtr);
    } else {
        d *= GvMMPerUnit(unit);
    }
    *doublePtr = d;
    return TCL_OK;
}
