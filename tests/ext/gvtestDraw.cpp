/*
 * gvtestDraw.cpp --
 *
 *	Test commands for the shared drawing resources and the drawing emulation:
 *	  gvtest::res color|border|gc|bitmap|cursor|visual|colormap|obj ...  (resources, counts)
 *	  gvtest::draw pixmap|pixel|op|counts ...                       (drawing, pixels read back)
 *	Handles are the numeric values of the pointers or ids.
 */
#include "gvWin.h"
#include "gvDraw.h"
#include <stdio.h>

// Exposes colours, borders, graphics contexts, bitmaps, cursors, visuals and drawing calls to Tcl
// test scripts. ResCmd and DrawCmd check for a main window, look up the kind word and pass the
// untouched arguments to one helper each. Resources go out to scripts as plain numbers made by
// HandleObj and come back through GetHandle, which cannot tell a live handle from a stale one, so
// a script must pass only handles it still holds. Calls that work on Tcl objects use objTable,
// which keeps the same object alive between commands so that its cached state can be observed.
// Drawing operations build a private GC from options, draw once and release what they made.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* Tcl objects kept by name for the "FromObj" calls (gvtest::res obj). */
static Tcl_HashTable objTable;
// Tells whether objTable has been set up. Both users of the table test it first, because looking
// in an uninitialised Tcl hash table is undefined.
static int objTableInit = 0;

// The result is not tested by the helpers that call this: ResCmd has already refused to go on
// without a main window.
static Gv_Window MainWin(Tcl_Interp *interp)
{
    return Gv_MainWindow(interp);
}

/* A handle argument as a pointer-sized number. */
#ifdef _WIN64
typedef unsigned long long GvtHandle;
#else
// Outside 64-bit Windows a long is as wide as a pointer. On 64-bit Windows it stays at 32 bits,
// hence the long long in the other branch.
typedef unsigned long GvtHandle;
#endif

// Converts number text only; nothing checks that the value points at a live resource. On failure
// the output is left unset and Tcl's conversion message is in the interpreter.
static int GetHandle(Tcl_Interp *interp, Tcl_Obj *objPtr, GvtHandle *valuePtr)
{
#ifdef _WIN64
    Tcl_WideInt v;
    if (Tcl_GetWideIntFromObj(interp, objPtr, &v) != TCL_OK) {
        return TCL_ERROR;
    }
#else
    long v;
    if (Tcl_GetLongFromObj(interp, objPtr, &v) != TCL_OK) {
        return TCL_ERROR;
    }
#endif
    *valuePtr = (GvtHandle)v;
    return TCL_OK;
}

// The inverse of GetHandle. The number is signed, so a handle with its top bit set prints as
// negative, and GetHandle turns it back into the same bits.
static Tcl_Obj *HandleObj(GvtHandle v)
{
#ifdef _WIN64
    return Tcl_NewWideIntObj((Tcl_WideInt)v);
#else
    return Tcl_NewLongObj((long)v);
#endif
}

/* #rrggbb of a COLORREF-style pixel. */
static Tcl_Obj *PixelObj(unsigned long pixel)
{
    char buf[16];
    // Red sits in the lowest byte and blue in the third, the reverse of the printed order. Pixel
    // 0x00204080 gives 0x80, 0x40, 0x20 and prints as #804020.
    snprintf(buf, sizeof(buf), "#%02x%02x%02x", (unsigned)(pixel & 0xff),
             (unsigned)((pixel >> 8) & 0xff), (unsigned)((pixel >> 16) & 0xff));
    return Tcl_NewStringObj(buf, -1);
}

/* A pixel from "#rrggbb" text (or a number). */
static int GetPixel(Tcl_Interp *interp, Tcl_Obj *objPtr, unsigned long *pixelPtr)
{
    const char *s = Tcl_GetString(objPtr);
    unsigned int r, g, b;
    // The length test insists on six hex digits, so a short form such as #fff is not a colour
    // here; it falls through to the number path and fails there.
    if (s[0] == '#' && strlen(s) == 7 && sscanf(s + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
        *pixelPtr = RGB(r, g, b);
        return TCL_OK;
    }
    // Anything else is taken as a raw pixel number and stored unchanged, without a range check.
    GvtHandle h;
    if (GetHandle(interp, objPtr, &h) != TCL_OK) {
        return TCL_ERROR;
    }
    *pixelPtr = (unsigned long)h;
    return TCL_OK;
}

/* The stored object of a key, or NULL with a message. */
static Tcl_Obj *FindObj(Tcl_Interp *interp, Tcl_Obj *keyObj)
{
    // A lookup can come before the first "obj new", so the table is set up here as well; the
    // script then gets the "no object" message.
    if (!objTableInit) {
        Tcl_InitHashTable(&objTable, TCL_STRING_KEYS);
        objTableInit = 1;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&objTable, Tcl_GetString(keyObj));
    if (hPtr == NULL) {
        Tcl_AppendResult(interp, "no object \"", Tcl_GetString(keyObj), "\"", (char *)NULL);
        return NULL;
    }
    // The table keeps its reference, so callers must not release the object they get.
    return (Tcl_Obj *)Tcl_GetHashValue(hPtr);
}

/* gvtest::res obj new KEY STRING | delete KEY | type KEY */
static int ObjSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Shares the lazy setup with FindObj; whichever runs first creates the table, and the flag
    // stops a second initialisation from dropping its entries.
    if (!objTableInit) {
        Tcl_InitHashTable(&objTable, TCL_STRING_KEYS);
        objTableInit = 1;
    }
    if (objc == 5 && strcmp(Tcl_GetString(objv[2]), "new") == 0) {
        int isNew;
        Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&objTable, Tcl_GetString(objv[3]), &isNew);
        // Reusing a key replaces its object. The old one loses the table's reference here, before
        // the new value overwrites the pointer.
        if (!isNew) {
            Tcl_DecrRefCount((Tcl_Obj *)Tcl_GetHashValue(hPtr));
        }
        // A fresh object is built from the string instead of keeping the script's argument. It
        // starts without an internal type and is not shared with script values, so a later type
        // change comes from the FromObj calls made on it.
        Tcl_Obj *o = Tcl_NewStringObj(Tcl_GetString(objv[4]), -1);
        Tcl_IncrRefCount(o);
        Tcl_SetHashValue(hPtr, o);
        return TCL_OK;
    }
    // Deleting an unknown key succeeds quietly. For a known key the object's reference goes first,
    // because the entry holding the pointer is gone after the delete.
    if (objc == 4 && strcmp(Tcl_GetString(objv[2]), "delete") == 0) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&objTable, Tcl_GetString(objv[3]));
        if (hPtr != NULL) {
            Tcl_DecrRefCount((Tcl_Obj *)Tcl_GetHashValue(hPtr));
            Tcl_DeleteHashEntry(hPtr);
        }
        return TCL_OK;
    }
    if (objc == 4 && strcmp(Tcl_GetString(objv[2]), "type") == 0) {
        Tcl_Obj *o = FindObj(interp, objv[3]);
        if (o == NULL) {
            return TCL_ERROR;
        }
        // An object that has not been converted has no type pointer and reports an empty string.
        // Asking before and after an alloc shows whether that call gave it an internal type.
        Tcl_SetObjResult(interp, Tcl_NewStringObj(o->typePtr ? o->typePtr->name : "", -1));
        return TCL_OK;
    }
    Tcl_WrongNumArgs(interp, 2, objv, "new KEY STRING | delete KEY | type KEY");
    return TCL_ERROR;
}

/*
 * gvtest::res color get NAME | byvalue R G B | free ID | name ID | info ID | debug NAME |
 *   alloc KEY | fromobj KEY | freeobj KEY | index ID
 */
static int ColorSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Handles printed by get, byvalue, alloc and fromobj are XColor pointers. The options free,
    // name, info and index cast the number straight back, so they need a colour that has not been
    // released.
    Gv_Window gvwin = MainWin(interp);
    if (objc < 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "option arg ?arg ...?");
        return TCL_ERROR;
    }
    const char *sub = Tcl_GetString(objv[2]);
    GvtHandle h;
    if (strcmp(sub, "get") == 0) {
        XColor *c = Gv_GetColor(interp, gvwin, Gv_GetUid(Tcl_GetString(objv[3])));
        // None of the get and alloc options hand out a NULL handle: they return TCL_ERROR, so a
        // script sees an error and not the number 0.
        if (c == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, HandleObj((GvtHandle)c));
    } else if (strcmp(sub, "byvalue") == 0 && objc == 6) {
        // Three channel numbers are required. With another argument count this branch does not
        // match, and the chain ends at the "bad color option" message.
        int r, g, b;
        if (Tcl_GetIntFromObj(interp, objv[3], &r) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[4], &g) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[5], &b) != TCL_OK) {
            return TCL_ERROR;
        }
        XColor want;
        memset(&want, 0, sizeof(want));
        // X channels are 16 bits wide, and the casts keep just the low 16 bits: 65535 is full
        // intensity, while 65536 wraps to 0.
        want.red = (unsigned short)r;
        want.green = (unsigned short)g;
        want.blue = (unsigned short)b;
        Tcl_SetObjResult(interp, HandleObj((GvtHandle)Gv_GetColorByValue(gvwin, &want)));
    } else if (strcmp(sub, "parse") == 0) {
        /* The 16-bit channels and flags XParseColor gives, before any allocation rounds them. */
        XColor c;
        memset(&c, 0, sizeof(c));
        if (!XParseColor(Gv_Display(gvwin), None, Tcl_GetString(objv[3]), &c)) {
            Tcl_SetResult(interp, (char *)"no colour", TCL_STATIC);
            return TCL_ERROR;
        }
        // Four hex digits per channel show the full 16 bits. Channels 0x8080, 0 and 0 print as
        // 8080/0000/0000, followed by the flags as a decimal number.
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("%04x/%04x/%04x %d", c.red, c.green, c.blue, (int)c.flags));
    } else if (strcmp(sub, "free") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Gv_FreeColor((XColor *)h);
    } else if (strcmp(sub, "name") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_NameOfColor((XColor *)h), -1));
    } else if (strcmp(sub, "info") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        // Reads the structure through the handle, giving the pixel as #rrggbb and then the three
        // 16-bit channels in decimal, so any rounding by the allocation is visible.
        XColor *c = (XColor *)h;
        Tcl_Obj *l[4] = {PixelObj(c->pixel), Tcl_NewIntObj(c->red), Tcl_NewIntObj(c->green),
                         Tcl_NewIntObj(c->blue)};
        Tcl_SetObjResult(interp, Tcl_NewListObj(4, l));
    } else if (strcmp(sub, "index") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewIntObj(GvWinIndexOfColor((XColor *)h)));
    } else if (strcmp(sub, "debug") == 0) {
        // Looked up by colour name and not by handle, so it can also be asked after a colour has
        // been freed.
        Tcl_SetObjResult(interp, GvDebugColor(gvwin, Tcl_GetString(objv[3])));
    } else if (strcmp(sub, "alloc") == 0 || strcmp(sub, "fromobj") == 0 ||
               strcmp(sub, "freeobj") == 0) {
        // These three take a KEY of the object table in place of a handle, and work on the very
        // object stored there.
        Tcl_Obj *o = FindObj(interp, objv[3]);
        if (o == NULL) {
            return TCL_ERROR;
        }
        // The first letter picks out alloc. The other two share "fr", so the third letter decides:
        // "o" for fromobj, otherwise freeobj.
        if (sub[0] == 'a') {
            XColor *c = Gv_AllocColorFromObj(interp, gvwin, o);
            if (c == NULL) {
                return TCL_ERROR;
            }
            Tcl_SetObjResult(interp, HandleObj((GvtHandle)c));
        } else if (sub[0] == 'f' && sub[1] == 'r' && sub[2] == 'o') {
            // No interpreter is passed, so this form cannot leave an error message; the returned
            // pointer is printed as it is, without a NULL test.
            Tcl_SetObjResult(interp, HandleObj((GvtHandle)Gv_GetColorFromObj(gvwin, o)));
        } else {
            Gv_FreeColorFromObj(gvwin, o);
        }
    } else {
        Tcl_AppendResult(interp, "bad color option \"", sub, "\"", (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* Parses a point list {x y x y ...} into a new array (the caller frees it). */
static XPoint *GetPoints(Tcl_Interp *interp, Tcl_Obj *listObj, int *numPtr)
{
    // Returns NULL with a message in the interpreter on any failure, and the count is written on
    // success alone. The caller must therefore test the pointer before using the count.
    int objc;
    Tcl_Obj **objv;
    if (Tcl_ListObjGetElements(interp, listObj, &objc, &objv) != TCL_OK) {
        return NULL;
    }
    // An empty list is refused together with an odd one, so callers always have at least one
    // point.
    if (objc % 2 != 0 || objc == 0) {
        Tcl_SetResult(interp, (char *)"odd or empty point list", TCL_STATIC);
        return NULL;
    }
    // Two numbers make one point: {0 0 10 0 10 5} has six elements and gives three points, with
    // element i stored in point i / 2.
    XPoint *pts = (XPoint *)Tcl_Alloc(sizeof(XPoint) * (unsigned)(objc / 2));
    for (int i = 0; i < objc; i += 2) {
        int x, y;
        if (Tcl_GetIntFromObj(interp, objv[i], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[i + 1], &y) != TCL_OK) {
            // A bad number part way through releases the array here, since the caller receives
            // just NULL.
            Tcl_Free((char *)pts);
            return NULL;
        }
        // XPoint holds 16-bit coordinates, so values outside -32768 to 32767 do not survive the
        // cast.
        pts[i / 2].x = (short)x;
        pts[i / 2].y = (short)y;
    }
    *numPtr = objc / 2;
    return pts;
}

/*
 * gvtest::res border get NAME | free ID | debug NAME | pixels ID | name ID |
 *   draw|fill DRAWABLE ID X Y W H BW RELIEF | polygon|fillpolygon DRAWABLE ID POINTS BW RELIEF |
 *   alloc KEY | freeobj KEY
 */
static int BorderSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Border handles are Gv_3DBorder pointers as numbers. Drawables are numbers here as well: this
    // helper reads them with GetHandle, so window paths are not accepted the way "draw op" accepts
    // them.
    Gv_Window gvwin = MainWin(interp);
    if (objc < 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "option arg ?arg ...?");
        return TCL_ERROR;
    }
    const char *sub = Tcl_GetString(objv[2]);
    GvtHandle h, d;
    if (strcmp(sub, "get") == 0) {
        Gv_3DBorder b = Gv_Get3DBorder(interp, gvwin, Gv_GetUid(Tcl_GetString(objv[3])));
        if (b == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, HandleObj((GvtHandle)b));
    } else if (strcmp(sub, "free") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Gv_Free3DBorder((Gv_3DBorder)h);
    } else if (strcmp(sub, "debug") == 0) {
        Tcl_SetObjResult(interp, GvDebugBorder(gvwin, Tcl_GetString(objv[3])));
    } else if (strcmp(sub, "name") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_NameOf3DBorder((Gv_3DBorder)h), -1));
    } else if (strcmp(sub, "pixels") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_Obj *l = Tcl_NewObj();
        // Asks for the five pixel selectors in ascending order, so the position in the result list
        // is the selector minus one.
        for (int which = 1; which <= 5; which++) {
            Tcl_ListObjAppendElement(
                NULL, l,
                PixelObj((unsigned long)GvWinGetBorderPixels(gvwin, (Gv_3DBorder)h, which)));
        }
        Tcl_SetObjResult(interp, l);
    } else if (strcmp(sub, "channels") == 0) {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        GvBorder *b = (GvBorder *)h;
        // The returned GC is ignored. The call is made before the shadow colours are read below,
        // so the list shows the fields as they stand after a light GC has been requested.
        Gv_3DBorderGC(gvwin, (Gv_3DBorder)h, GV_3D_LIGHT_GC);
        Tcl_Obj *l = Tcl_NewObj();
        XColor *cs[2] = {b->darkColor, b->lightColor};
        for (int i = 0; i < 2; i++) {
            // A missing shadow colour reports -1 in each channel, which cannot be mistaken for a
            // real value because channels run from 0 to 65535.
            Tcl_Obj *e[3] = {Tcl_NewIntObj(cs[i] ? cs[i]->red : -1),
                             Tcl_NewIntObj(cs[i] ? cs[i]->green : -1),
                             Tcl_NewIntObj(cs[i] ? cs[i]->blue : -1)};
            Tcl_ListObjAppendElement(NULL, l, Tcl_NewListObj(3, e));
        }
        Tcl_SetObjResult(interp, l);
    } else if ((strcmp(sub, "draw") == 0 || strcmp(sub, "fill") == 0) && objc == 11) {
        // The words after the border are X Y W H BW, read from objv[5] to objv[9] into v[0] to
        // v[4]; the relief is objv[10]. That makes the eleven words tested above.
        int v[6], relief;
        if (GetHandle(interp, objv[3], &d) != TCL_OK || GetHandle(interp, objv[4], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        for (int i = 0; i < 5; i++) {
            if (Tcl_GetIntFromObj(interp, objv[5 + i], &v[i]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        if (Gv_GetRelief(interp, Tcl_GetString(objv[10]), &relief) != TCL_OK) {
            return TCL_ERROR;
        }
        // The condition above admits just "draw" and "fill", so the first letter is enough to
        // choose.
        if (sub[0] == 'd') {
            Gv_Draw3DRectangle(gvwin, (Drawable)d, (Gv_3DBorder)h, v[0], v[1], v[2], v[3], v[4],
                               relief);
        } else {
            Gv_Fill3DRectangle(gvwin, (Drawable)d, (Gv_3DBorder)h, v[0], v[1], v[2], v[3], v[4],
                               relief);
        }
    } else if ((strcmp(sub, "polygon") == 0 || strcmp(sub, "fillpolygon") == 0) && objc == 8) {
        int bw, relief, n;
        // The scalar arguments are converted before the points, so a failure among them returns
        // while there is no array to free.
        if (GetHandle(interp, objv[3], &d) != TCL_OK || GetHandle(interp, objv[4], &h) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[6], &bw) != TCL_OK ||
            Gv_GetRelief(interp, Tcl_GetString(objv[7]), &relief) != TCL_OK) {
            return TCL_ERROR;
        }
        XPoint *pts = GetPoints(interp, objv[5], &n);
        if (pts == NULL) {
            return TCL_ERROR;
        }
        // "polygon" begins with p and "fillpolygon" with f. Both calls take the same points, which
        // are freed below whichever was used.
        if (sub[0] == 'p') {
            Gv_Draw3DPolygon(gvwin, (Drawable)d, (Gv_3DBorder)h, pts, n, bw, relief);
        } else {
            Gv_Fill3DPolygon(gvwin, (Drawable)d, (Gv_3DBorder)h, pts, n, bw, relief);
        }
        Tcl_Free((char *)pts);
    } else if (strcmp(sub, "alloc") == 0 || strcmp(sub, "freeobj") == 0) {
        // Both options work on a stored object: alloc may leave a cached border in it, and freeobj
        // is then given the same object to release that use.
        Tcl_Obj *o = FindObj(interp, objv[3]);
        if (o == NULL) {
            return TCL_ERROR;
        }
        if (sub[0] == 'a') {
            Gv_3DBorder b = Gv_Alloc3DBorderFromObj(interp, gvwin, o);
            if (b == NULL) {
                return TCL_ERROR;
            }
            Tcl_SetObjResult(interp, HandleObj((GvtHandle)b));
        } else {
            Gv_Free3DBorderFromObj(gvwin, o);
        }
    } else {
        Tcl_AppendResult(interp, "bad border option \"", sub, "\"", (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* GC functions by name, X11 order. */
static const char *const functionNames[] = {
    "clear", "and",    "andReverse", "copy",         "andInverted", "noop", "xor", "or", "nor",
    "equiv", "invert", "orReverse",  "copyInverted", "orInverted",  "nand", "set", NULL};

/*
 * ParseGCOptions --
 *	Fills GC values and a mask from -fg -bg -function -linewidth -linestyle -dashes
 *	-stipple -fillstyle -arcmode -tsorigin -clipmask options (objv from index first).
 *	A -clipregion {x y w h} is returned in regionPtr (a new region, or NULL).
 */
static int ParseGCOptions(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[], XGCValues *v,
                          unsigned long *maskPtr, char *dashes, int *numDashesPtr,
                          Region *regionPtr)
{
    *maskPtr = 0;
    *numDashesPtr = 0;
    *regionPtr = NULL;
    // The caller passes just the option words, so an odd count means a name without a value.
    // Output parameters are already cleared at this point and can be read even when there are no
    // options.
    if (objc % 2 != 0) {
        Tcl_SetResult(interp, (char *)"options must come in pairs", TCL_STATIC);
        return TCL_ERROR;
    }
    // Each option writes its field and sets the matching mask bit, while fields not named keep
    // what the caller put there. "-fg #ff0000 -linewidth 3" stores foreground 0x0000ff and width 3
    // with the mask GCForeground | GCLineWidth.
    for (int i = 0; i < objc; i += 2) {
        const char *opt = Tcl_GetString(objv[i]);
        Tcl_Obj *val = objv[i + 1];
        GvtHandle u;
        int n;
        if (strcmp(opt, "-fg") == 0) {
            if (GetPixel(interp, val, &v->foreground) != TCL_OK)
                return TCL_ERROR;
            *maskPtr |= GCForeground;
        } else if (strcmp(opt, "-bg") == 0) {
            if (GetPixel(interp, val, &v->background) != TCL_OK)
                return TCL_ERROR;
            *maskPtr |= GCBackground;
        } else if (strcmp(opt, "-function") == 0) {
            // The table index is itself the X11 function code, so the order of functionNames must
            // not change: "copy" is entry 3, GXcopy, and "xor" is entry 6, GXxor. Unique
            // abbreviations are accepted.
            if (Tcl_GetIndexFromObj(interp, val, functionNames, "function", 0, &n) != TCL_OK)
                return TCL_ERROR;
            v->function = n;
            *maskPtr |= GCFunction;
        } else if (strcmp(opt, "-linewidth") == 0) {
            if (Tcl_GetIntFromObj(interp, val, &v->line_width) != TCL_OK)
                return TCL_ERROR;
            *maskPtr |= GCLineWidth;
        } else if (strcmp(opt, "-linestyle") == 0) {
            // Only the word "dash" selects dashed lines; any other value means solid and raises no
            // error.
            v->line_style = strcmp(Tcl_GetString(val), "dash") == 0 ? LineOnOffDash : LineSolid;
            *maskPtr |= GCLineStyle;
        } else if (strcmp(opt, "-dashes") == 0) {
            int lc;
            Tcl_Obj **lv;
            if (Tcl_ListObjGetElements(interp, val, &lc, &lv) != TCL_OK)
                return TCL_ERROR;
            // Stops at 16 entries because the callers supply a 16-byte array. Further entries are
            // ignored, and the reported count is capped to match.
            for (int k = 0; k < lc && k < 16; k++) {
                if (Tcl_GetIntFromObj(interp, lv[k], &n) != TCL_OK)
                    return TCL_ERROR;
                // Dashes set no mask bit. They go back through the array and count, and the caller
                // has to apply them to the GC itself.
                dashes[k] = (char)n;
            }
            *numDashesPtr = lc < 16 ? lc : 16;
        } else if (strcmp(opt, "-stipple") == 0) {
            if (GetHandle(interp, val, &u) != TCL_OK)
                return TCL_ERROR;
            // The stipple, like the clip mask, is a pixmap handle from an earlier command. It is
            // borrowed, so the script must keep it alive while it is in use.
            v->stipple = (Pixmap)u;
            *maskPtr |= GCStipple;
        } else if (strcmp(opt, "-fillstyle") == 0) {
            const char *s = Tcl_GetString(val);
            // Unknown words fall back to a solid fill, so a misspelled style is not reported.
            v->fill_style = strcmp(s, "stippled") == 0
                                ? FillStippled
                                : (strcmp(s, "opaque") == 0 ? FillOpaqueStippled : FillSolid);
            *maskPtr |= GCFillStyle;
        } else if (strcmp(opt, "-arcmode") == 0) {
            v->arc_mode = strcmp(Tcl_GetString(val), "chord") == 0 ? ArcChord : ArcPieSlice;
            *maskPtr |= GCArcMode;
        } else if (strcmp(opt, "-clipmask") == 0) {
            if (GetHandle(interp, val, &u) != TCL_OK)
                return TCL_ERROR;
            v->clip_mask = (Pixmap)u;
            *maskPtr |= GCClipMask;
        } else if (strcmp(opt, "-cliporigin") == 0 || strcmp(opt, "-tsorigin") == 0) {
            int lc, x, y;
            Tcl_Obj **lv;
            // Handles both origin options. Whichever check fails, the message is replaced by the
            // same "expected {x y}" text.
            if (Tcl_ListObjGetElements(interp, val, &lc, &lv) != TCL_OK || lc != 2 ||
                Tcl_GetIntFromObj(interp, lv[0], &x) != TCL_OK ||
                Tcl_GetIntFromObj(interp, lv[1], &y) != TCL_OK) {
                Tcl_SetResult(interp, (char *)"expected {x y}", TCL_STATIC);
                return TCL_ERROR;
            }
            // The second character tells the names apart: "-cliporigin" has a c there and
            // "-tsorigin" a t. One option sets both the x and the y bit, so an origin is never
            // half specified.
            if (opt[1] == 'c') {
                v->clip_x_origin = x;
                v->clip_y_origin = y;
                *maskPtr |= GCClipXOrigin | GCClipYOrigin;
            } else {
                v->ts_x_origin = x;
                v->ts_y_origin = y;
                *maskPtr |= GCTileStipXOrigin | GCTileStipYOrigin;
            }
        } else if (strcmp(opt, "-clipregion") == 0) {
            int lc, r[4];
            Tcl_Obj **lv;
            if (Tcl_ListObjGetElements(interp, val, &lc, &lv) != TCL_OK || lc != 4) {
                Tcl_SetResult(interp, (char *)"expected {x y w h}", TCL_STATIC);
                return TCL_ERROR;
            }
            for (int k = 0; k < 4; k++) {
                if (Tcl_GetIntFromObj(interp, lv[k], &r[k]) != TCL_OK)
                    return TCL_ERROR;
            }
            // Created after the four numbers have parsed, so the error returns above have no
            // region to release.
            Region rgn = GvCreateRegion();
            XRectangle rect = {(short)r[0], (short)r[1], (unsigned short)r[2],
                               (unsigned short)r[3]};
            // The new region is empty, so joining the rectangle to it gives exactly that
            // rectangle. Source and destination are the same region.
            GvUnionRectWithRegion(&rect, rgn, rgn);
            *regionPtr = rgn;
        } else {
            Tcl_AppendResult(interp, "bad GC option \"", opt, "\"", (char *)NULL);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/* gvtest::res gc get ?options? | free ID | count */
static int GCSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin = MainWin(interp);
    // A missing option becomes an empty word, which matches nothing and ends at the usage message.
    const char *sub = objc > 2 ? Tcl_GetString(objv[2]) : "";
    if (strcmp(sub, "get") == 0) {
        XGCValues v;
        // Clears the fields the options do not name, so the values do not depend on stack
        // contents.
        memset(&v, 0, sizeof(v));
        unsigned long mask;
        char dashes[16];
        int nd;
        Region rgn;
        if (ParseGCOptions(interp, objc - 3, objv + 3, &v, &mask, dashes, &nd, &rgn) != TCL_OK) {
            return TCL_ERROR;
        }
        // Gv_GetGC takes a mask and values, with no place for a region, so a -clipregion is parsed
        // and then discarded here. Dashes are likewise not passed on.
        if (rgn != NULL) {
            GvDestroyRegion(rgn);
        }
        // The printed number is the GC pointer. Two gets with equal options can be compared by
        // number to see whether the GC was shared.
        Tcl_SetObjResult(interp, HandleObj((GvtHandle)Gv_GetGC(gvwin, mask, &v)));
        return TCL_OK;
    }
    if (strcmp(sub, "free") == 0 && objc == 4) {
        GvtHandle h;
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Gv_FreeGC(Gv_Display(gvwin), (GC)h);
        return TCL_OK;
    }
    if (strcmp(sub, "count") == 0) {
        // Reading this before and after a get and free pair shows whether GCs are being held.
        Tcl_SetObjResult(interp, Tcl_NewIntObj(GvGCCount(Gv_Display(gvwin))));
        return TCL_OK;
    }
    Tcl_WrongNumArgs(interp, 2, objv, "get ?options? | free ID | count");
    return TCL_ERROR;
}

/* Static bits for "bitmap fromdata": a 4x2 pattern. */
static const char testBits[] = {0x05, 0x0a};

/* gvtest::res bitmap get NAME | free ID | name ID | size ID | debug NAME | fromdata |
 *   alloc KEY | freeobj KEY | define NAME */
static int BitmapSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin = MainWin(interp);
    const char *sub = objc > 2 ? Tcl_GetString(objv[2]) : "";
    GvtHandle h;
    // Handled ahead of the argument count check because it takes no further word, while the other
    // options need exactly one.
    if (strcmp(sub, "fromdata") == 0) {
        // The static array is passed each time, so repeated calls give the library the same
        // address, size and bits.
        Pixmap p = Gv_GetBitmapFromData(interp, gvwin, testBits, 4, 2);
        if (p == None) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, HandleObj(p));
        return TCL_OK;
    }
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "option arg");
        return TCL_ERROR;
    }
    if (strcmp(sub, "get") == 0) {
        Pixmap p = Gv_GetBitmap(interp, gvwin, Gv_GetUid(Tcl_GetString(objv[3])));
        if (p == None) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, HandleObj(p));
    } else if (strcmp(sub, "define") == 0) {
        // The Tcl code of the definition call is returned directly, so a refused definition
        // becomes the script's error. The name is used with the same static bits as fromdata.
        return Gv_DefineBitmap(interp, Gv_GetUid(Tcl_GetString(objv[3])), testBits, 4, 2);
    } else if (strcmp(sub, "debug") == 0) {
        Tcl_SetObjResult(interp, GvDebugBitmap(gvwin, Tcl_GetString(objv[3])));
    } else if (strcmp(sub, "alloc") == 0 || strcmp(sub, "freeobj") == 0) {
        Tcl_Obj *o = FindObj(interp, objv[3]);
        if (o == NULL) {
            return TCL_ERROR;
        }
        // alloc prints the pixmap id and turns None into an error; freeobj goes by the stored
        // object and needs no id.
        if (sub[0] == 'a') {
            Pixmap p = Gv_AllocBitmapFromObj(interp, gvwin, o);
            if (p == None) {
                return TCL_ERROR;
            }
            Tcl_SetObjResult(interp, HandleObj(p));
        } else {
            Gv_FreeBitmapFromObj(gvwin, o);
        }
    } else {
        // The remaining options take an ID, so it is converted once here. An unknown option with a
        // non-numeric argument therefore reports the number error first.
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        if (strcmp(sub, "free") == 0) {
            Gv_FreeBitmap(Gv_Display(gvwin), (Pixmap)h);
        } else if (strcmp(sub, "name") == 0) {
            Tcl_SetObjResult(interp,
                             Tcl_NewStringObj(Gv_NameOfBitmap(Gv_Display(gvwin), (Pixmap)h), -1));
        } else if (strcmp(sub, "size") == 0) {
            int w, hh;
            // Width and height come back through the two pointers and are returned as {width
            // height}.
            Gv_SizeOfBitmap(Gv_Display(gvwin), (Pixmap)h, &w, &hh);
            Tcl_Obj *l[2] = {Tcl_NewIntObj(w), Tcl_NewIntObj(hh)};
            Tcl_SetObjResult(interp, Tcl_NewListObj(2, l));
        } else {
            Tcl_AppendResult(interp, "bad bitmap option \"", sub, "\"", (char *)NULL);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/* gvtest::res cursor get NAME | free ID | name ID | debug NAME | system ID | native ID |
 *   alloc KEY | freeobj KEY */
static int CursorSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Cursor handles are used in two ways: as the opaque id for the library calls, and as a
    // GvCursor pointer when fields are read.
    Gv_Window gvwin = MainWin(interp);
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "option arg");
        return TCL_ERROR;
    }
    const char *sub = Tcl_GetString(objv[2]);
    GvtHandle h;
    if (strcmp(sub, "get") == 0) {
        Gv_Cursor c = Gv_GetCursor(interp, gvwin, Gv_GetUid(Tcl_GetString(objv[3])));
        // None marks a cursor that could not be made; it becomes a Tcl error instead of a handle
        // of 0.
        if (c == None) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, HandleObj(c));
    } else if (strcmp(sub, "debug") == 0) {
        Tcl_SetObjResult(interp, GvDebugCursor(gvwin, Tcl_GetString(objv[3])));
    } else if (strcmp(sub, "alloc") == 0 || strcmp(sub, "freeobj") == 0) {
        Tcl_Obj *o = FindObj(interp, objv[3]);
        if (o == NULL) {
            return TCL_ERROR;
        }
        if (sub[0] == 'a') {
            Gv_Cursor c = Gv_AllocCursorFromObj(interp, gvwin, o);
            if (c == None) {
                return TCL_ERROR;
            }
            Tcl_SetObjResult(interp, HandleObj(c));
        } else {
            Gv_FreeCursorFromObj(gvwin, o);
        }
    } else {
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        // Cast once for the two options that look inside the structure. It is dereferenced for
        // "system" and "native" alone, and those need a live cursor.
        GvCursor *cursorPtr = (GvCursor *)h;
        if (strcmp(sub, "free") == 0) {
            Gv_FreeCursor(Gv_Display(gvwin), (Gv_Cursor)h);
        } else if (strcmp(sub, "name") == 0) {
            Tcl_SetObjResult(
                interp, Tcl_NewStringObj(Gv_NameOfCursor(Gv_Display(gvwin), (Gv_Cursor)h), -1));
        } else if (strcmp(sub, "system") == 0) {
            Tcl_SetObjResult(interp, Tcl_NewIntObj(cursorPtr->system));
        } else if (strcmp(sub, "native") == 0) {
            // Gives the underlying Windows cursor handle as a number, so a test can tell whether
            // two cursors share one.
            Tcl_SetObjResult(interp, HandleObj((GvtHandle)cursorPtr->nativeCursor));
        } else {
            Tcl_AppendResult(interp, "bad cursor option \"", sub, "\"", (char *)NULL);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/* gvtest::res visual STRING -> {class depth default?}; colormap STRING -> id; freecolormap ID */
static int VisualSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin = MainWin(interp);
    // Expects the kind in objv[2] and its string in objv[3]. ResCmd receives one word fewer and
    // shifts them into this layout.
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "visual|colormap|freecolormap STRING");
        return TCL_ERROR;
    }
    const char *sub = Tcl_GetString(objv[2]);
    if (strcmp(sub, "visual") == 0) {
        int depth;
        Colormap cmap;
        // Depth and colormap are returned through pointers. The depth goes into the result, and
        // the colormap is not reported.
        Visual *v = Gv_GetVisual(interp, gvwin, Tcl_GetString(objv[3]), &depth, &cmap);
        if (v == NULL) {
            return TCL_ERROR;
        }
        // The last element is 1 when the visual found is the very one the display uses by default,
        // compared by pointer.
        Tcl_Obj *l[3] = {Tcl_NewIntObj(v->c_class), Tcl_NewIntObj(depth),
                         Tcl_NewIntObj(v == DefaultVisual(Gv_Display(gvwin), 0))};
        Tcl_SetObjResult(interp, Tcl_NewListObj(3, l));
        return TCL_OK;
    }
    if (strcmp(sub, "colormap") == 0) {
        Colormap c = Gv_GetColormap(interp, gvwin, Tcl_GetString(objv[3]));
        if (c == None) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, HandleObj(c));
        return TCL_OK;
    }
    // Reached for the freecolormap kind, whose argument is a number from an earlier colormap call
    // and not a description.
    GvtHandle h;
    if (GetHandle(interp, objv[3], &h) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_FreeColormap(Gv_Display(gvwin), (Colormap)h);
    return TCL_OK;
}

/* gvtest::res KIND ... : dispatches to the resource helpers. */
static int ResCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // The position in this table is the case number in the switch below, so the two must be
    // changed together. Entries 5 to 7 have no case of their own and go to the default.
    static const char *const kinds[] = {"color",  "border",   "gc",           "bitmap", "cursor",
                                        "visual", "colormap", "freecolormap", "obj",    NULL};
    int index;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "kind ?arg ...?");
        return TCL_ERROR;
    }
    // Checked once here, so the helpers can use the main window and its display without testing
    // them again.
    if (Gv_MainWindow(interp) == NULL) {
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], kinds, "kind", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    switch (index) {
    case 0:
        return ColorSub(interp, objc, objv);
    case 1:
        return BorderSub(interp, objc, objv);
    case 2:
        return GCSub(interp, objc, objv);
    case 3:
        return BitmapSub(interp, objc, objv);
    case 4:
        return CursorSub(interp, objc, objv);
    case 8:
        return ObjSub(interp, objc, objv);
    // "gvtest::res colormap NAME" has three words, and VisualSub wants four. The array becomes
    // {command, command, colormap, NAME}, which puts the kind at index 2 and the string at index
    // 3.
    default: {
        /* visual, colormap, freecolormap: shift so that objv[2] is the kind */
        Tcl_Obj *args[4] = {objv[0], objv[0], objv[1], objc > 2 ? objv[2] : objv[1]};
        // The array above is built before this test, and its conditional avoids reading objv[2]
        // when the word is absent.
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "STRING");
            return TCL_ERROR;
        }
        return VisualSub(interp, 4, args);
    }
    }
}

/* The drawable of a handle argument: a pixmap id, or a window path. */
static int GetDrawable(Tcl_Interp *interp, Tcl_Obj *objPtr, Drawable *dPtr)
{
    const char *s = Tcl_GetString(objPtr);
    // Window paths begin with a dot and handle numbers do not, so the first character decides how
    // the argument is read.
    if (s[0] == '.') {
        Gv_Window w = Gv_NameToWindow(interp, s, Gv_MainWindow(interp));
        if (w == NULL) {
            return TCL_ERROR;
        }
        // Must come before the id is read, so that a path naming a window not yet realised still
        // gives something to draw on.
        Gv_MakeWindowExist(w);
        *dPtr = Gv_WindowId(w);
        return TCL_OK;
    }
    GvtHandle h;
    if (GetHandle(interp, objPtr, &h) != TCL_OK) {
        return TCL_ERROR;
    }
    *dPtr = (Drawable)h;
    return TCL_OK;
}

/* gvtest::draw pixmap W H ?DEPTH? | free ID */
static int PixmapSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin = Gv_MainWindow(interp);
    Display *display = Gv_Display(gvwin);
    // "free ID" has the same word count as "W H", so the word is tested before the sizes are
    // parsed; otherwise it would be reported as a bad integer.
    if (objc == 4 && strcmp(Tcl_GetString(objv[2]), "free") == 0) {
        GvtHandle h;
        if (GetHandle(interp, objv[3], &h) != TCL_OK) {
            return TCL_ERROR;
        }
        Gv_FreePixmap(display, (Pixmap)h);
        return TCL_OK;
    }
    // Without a DEPTH word the pixmap gets the depth of the default screen.
    int w, h, depth = DefaultDepth(display, 0);
    if ((objc != 4 && objc != 5) || Tcl_GetIntFromObj(interp, objv[2], &w) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &h) != TCL_OK ||
        (objc == 5 && Tcl_GetIntFromObj(interp, objv[4], &depth) != TCL_OK)) {
        // A wrong word count gets the usage text. When a number failed to convert, Tcl's message
        // is already in place and is left alone.
        if (objc != 4 && objc != 5) {
            Tcl_WrongNumArgs(interp, 2, objv, "W H ?DEPTH? | free ID");
        }
        return TCL_ERROR;
    }
    Pixmap p = Gv_GetPixmap(display, RootWindow(display, 0), w, h, depth);
    if (p == None) {
        Tcl_SetResult(interp, (char *)"no pixmap", TCL_STATIC);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, HandleObj(p));
    return TCL_OK;
}

/* gvtest::draw pixel PIXMAP X Y ?W H?: #rrggbb of one pixel, or a list of rows of them */
static int PixelSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    GvtHandle h;
    int x, y, w = 1, hh = 1;
    // W and H come as a pair: five words read one pixel, seven read a block, and six are refused.
    if ((objc != 5 && objc != 7) || GetHandle(interp, objv[2], &h) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &y) != TCL_OK ||
        (objc == 7 && (Tcl_GetIntFromObj(interp, objv[5], &w) != TCL_OK ||
                       Tcl_GetIntFromObj(interp, objv[6], &hh) != TCL_OK))) {
        if (objc != 5 && objc != 7) {
            Tcl_WrongNumArgs(interp, 2, objv, "PIXMAP X Y ?W H?");
        }
        return TCL_ERROR;
    }
    GvWinDrawable *twdPtr = (GvWinDrawable *)h;
    // The handle is read as a GvWinDrawable to check its type, so it has to point at a live
    // drawable. Windows are turned away here, before a device context is taken.
    if (twdPtr->type != GV_DRAWABLE_PIXMAP) {
        Tcl_SetResult(interp, (char *)"not a pixmap", TCL_STATIC);
        return TCL_ERROR;
    }
    GvWinDCState state;
    // There is no early return between this and the release below, so the DC and its saved state
    // are always given back as a pair.
    HDC dc = GvWinGetDrawableDC(NULL, (Drawable)h, &state);
    Tcl_Obj *result;
    if (objc == 5) {
        // This is the Win32 GetPixel, which takes a DC. Overload resolution keeps it apart from
        // the static function of the same name above, which parses a colour argument.
        result = PixelObj(GetPixel(dc, x, y));
    } else {
        result = Tcl_NewObj();
        // A block is reported as rows of 0 and 1, not colours: a value of exactly zero gives 0 and
        // any other gives 1. With W 3 and H 2 the result holds two strings such as "1 0 1".
        for (int j = 0; j < hh; j++) {
            Tcl_Obj *row = Tcl_NewObj();
            for (int i = 0; i < w; i++) {
                COLORREF c = GetPixel(dc, x + i, y + j);
                Tcl_ListObjAppendElement(NULL, row, Tcl_NewStringObj(c == 0 ? "0" : "1", -1));
            }
            // The row's text is copied into a new string object. The row list was never given a
            // reference, and the decrement that follows frees it.
            Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(Tcl_GetString(row), -1));
            Tcl_DecrRefCount(row);
        }
    }
    // Needs the same state variable that was filled when the DC was taken. The pixels are in Tcl
    // objects by now, so nothing reads the DC later.
    GvWinReleaseDrawableDC((Drawable)h, dc, &state);
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

/*
 * gvtest::draw op DRAWABLE KIND ARGS ?GC options?: one drawing call with a fresh GC.
 *   fillrect X Y W H | line X1 Y1 X2 Y2 | rect X Y W H | arc|fillarc X Y W H START EXTENT |
 *   polygon POINTS | lines POINTS | copyarea SRC SX SY W H DX DY | copyplane SRC SX SY W H DX DY
 */
static int OpSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Three things share this order: the names, the argument counts in numArgs and the cases of
    // the switch. A new kind must be added at the same place in each.
    static const char *const kinds[] = {"fillrect", "line",  "rect",     "arc",       "fillarc",
                                        "polygon",  "lines", "copyarea", "copyplane", NULL};
    // Counts the words after KIND and before the options. A count of 1 also marks the kinds that
    // take a point list instead of separate integers.
    static const int numArgs[] = {4, 4, 4, 6, 6, 1, 1, 7, 7};
    Gv_Window gvwin = Gv_MainWindow(interp);
    Display *display = Gv_Display(gvwin);
    Drawable d;
    int kind;
    if (objc < 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "DRAWABLE KIND ARGS ?options?");
        return TCL_ERROR;
    }
    if (GetDrawable(interp, objv[2], &d) != TCL_OK ||
        Tcl_GetIndexFromObj(interp, objv[3], kinds, "kind", 0, &kind) != TCL_OK) {
        return TCL_ERROR;
    }
    int n = numArgs[kind];
    // This checks the minimum alone. Words beyond the fixed ones are treated as GC options, so a
    // surplus number is reported by the option parser.
    if (objc < 4 + n) {
        Tcl_SetResult(interp, (char *)"too few arguments", TCL_STATIC);
        return TCL_ERROR;
    }
    // Seven slots cover the longest argument list, that of the copy kinds.
    int a[7] = {0};
    XPoint *pts = NULL;
    int numPts = 0;
    Drawable src = None;
    // The point list is the one allocation made before option parsing, so from here on pts tells
    // the exit paths whether there is an array to free.
    if (n == 1) {
        pts = GetPoints(interp, objv[4], &numPts);
        if (pts == NULL) {
            return TCL_ERROR;
        }
    } else {
        int first = 0;
        // Kinds 7 and 8 are the copies, whose first word is a source drawable. Slot 0 stays
        // unused, and SX SY W H DX DY land in a[1] to a[6].
        if (kind >= 7) {
            if (GetDrawable(interp, objv[4], &src) != TCL_OK) {
                return TCL_ERROR;
            }
            first = 1;
        }
        for (int i = first; i < n; i++) {
            if (Tcl_GetIntFromObj(interp, objv[4 + i], &a[i]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
    }
    XGCValues v;
    memset(&v, 0, sizeof(v));
    unsigned long mask;
    char dashes[16];
    int nd;
    Region rgn;
    // Options start after the four leading words and the n arguments. "fillrect 0 0 10 5 -fg
    // #ff0000" makes ten words in all, so 10 - 4 - 4 leaves 2 option words.
    if (ParseGCOptions(interp, objc - 4 - n, objv + 4 + n, &v, &mask, dashes, &nd, &rgn) !=
        TCL_OK) {
        if (pts != NULL) {
            Tcl_Free((char *)pts);
        }
        return TCL_ERROR;
    }
    // A private GC is created for each operation instead of taking a shared one, so the dashes and
    // clip region set below cannot affect other users.
    GC gc = XCreateGC(display, d, mask, &v);
    // Dashes and region are not part of the value mask, so they are applied by separate calls once
    // the GC exists.
    if (nd > 0) {
        XSetDashes(display, gc, 0, dashes, nd);
    }
    if (rgn != NULL) {
        GvSetRegion(display, gc, rgn);
    }
    switch (kind) {
    case 0:
        XFillRectangle(display, d, gc, a[0], a[1], (unsigned)a[2], (unsigned)a[3]);
        break;
    case 1:
        XDrawLine(display, d, gc, a[0], a[1], a[2], a[3]);
        break;
    case 2:
        XDrawRectangle(display, d, gc, a[0], a[1], (unsigned)a[2], (unsigned)a[3]);
        break;
    case 3:
        // The angles go through unchanged, in X units of 1/64 degree: a quarter circle is an
        // extent of 5760.
        XDrawArc(display, d, gc, a[0], a[1], (unsigned)a[2], (unsigned)a[3], a[4], a[5]);
        break;
    case 4:
        XFillArc(display, d, gc, a[0], a[1], (unsigned)a[2], (unsigned)a[3], a[4], a[5]);
        break;
    case 5:
        // Complex declares that the outline may cross itself, so a test can pass any shape.
        // CoordModeOrigin makes each point absolute and not relative to the one before.
        XFillPolygon(display, d, gc, pts, numPts, Complex, CoordModeOrigin);
        break;
    case 6:
        XDrawLines(display, d, gc, pts, numPts, CoordModeOrigin);
        break;
    case 7:
        XCopyArea(display, src, d, gc, a[1], a[2], (unsigned)a[3], (unsigned)a[4], a[5], a[6]);
        break;
    case 8:
        // The final 1 selects the lowest bit plane of the source, the one a bitmap of depth 1 has.
        XCopyPlane(display, src, d, gc, a[1], a[2], (unsigned)a[3], (unsigned)a[4], a[5], a[6], 1);
        break;
    }
    // The GC is freed before the region it was given, so the region exists for as long as the GC
    // might refer to it.
    XFreeGC(display, gc);
    if (rgn != NULL) {
        GvDestroyRegion(rgn);
    }
    if (pts != NULL) {
        Tcl_Free((char *)pts);
    }
    return TCL_OK;
}

/* gvtest::draw image: checks of XCreateImage and GvAlignImageData as a list of numbers. */
static int ImageSub(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // Returns the bytes per row and one colour read back after being stored, which together show
    // how rows are padded and whether a pixel survives at this depth.
    int w, depth, pad;
    if (objc != 5 || Tcl_GetIntFromObj(interp, objv[2], &w) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &depth) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &pad) != TCL_OK) {
        if (objc != 5) {
            Tcl_WrongNumArgs(interp, 2, objv, "WIDTH DEPTH PAD");
        }
        return TCL_ERROR;
    }
    Display *display = Gv_Display(Gv_MainWindow(interp));
    // The image is three rows high. The final 0 asks XCreateImage to work out the row length from
    // width, depth and pad; no data is given yet because its size depends on that result.
    XImage *image =
        XCreateImage(display, NULL, (unsigned)depth, ZPixmap, 0, NULL, (unsigned)w, 3, pad, 0);
    // Room for three rows plus 4 spare bytes. With 16 bytes per row that is 52 bytes, of which the
    // first 48 are cleared.
    image->data = Tcl_Alloc((unsigned)(image->bytes_per_line * 3) + 4);
    memset(image->data, 0, (size_t)(image->bytes_per_line * 3));
    /* put/get round trip of a colour at the last pixel of the middle row */
    image->f.put_pixel(image, w - 1, 1, RGB(0x80, 0x40, 0x20));
    // Reads the pixel just written at x = w - 1 in row 1. The last column of an inner row depends
    // on the row length being applied correctly, and a lossless depth prints #804020.
    unsigned long back = image->f.get_pixel(image, w - 1, 1);
    Tcl_Obj *l[2] = {Tcl_NewIntObj(image->bytes_per_line), PixelObj(back)};
    // The row length and colour were copied into Tcl objects first, because the image cannot be
    // read after this.
    image->f.destroy_image(image);
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, l));
    return TCL_OK;
}

/* gvtest::draw counts -> {pixmaps N gcs N} */
static int CountsSub(Tcl_Interp *interp)
{
    // Names and numbers alternate, so a script can read the result as a dictionary and compare it
    // before and after an operation to find resources still held.
    Tcl_Obj *l[4] = {Tcl_NewStringObj("pixmaps", -1), Tcl_NewIntObj(GvPixmapCount()),
                     Tcl_NewStringObj("gcs", -1),
                     Tcl_NewIntObj(GvGCCount(Gv_Display(Gv_MainWindow(interp))))};
    Tcl_SetObjResult(interp, Tcl_NewListObj(4, l));
    return TCL_OK;
}

/* gvtest::draw KIND ...: dispatches to the drawing helpers. */
static int DrawCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // As in ResCmd, the table position is the case number below; "counts" is entry 4 and is served
    // by the default case.
    static const char *const kinds[] = {"pixmap", "pixel", "op", "image", "counts", NULL};
    int index;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "kind ?arg ...?");
        return TCL_ERROR;
    }
    // The helpers take the display from the main window without testing it, so a missing window
    // has to be caught here.
    if (Gv_MainWindow(interp) == NULL) {
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], kinds, "kind", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    switch (index) {
    case 0:
        return PixmapSub(interp, objc, objv);
    case 1:
        return PixelSub(interp, objc, objv);
    case 2:
        return OpSub(interp, objc, objv);
    case 3:
        return ImageSub(interp, objc, objv);
    default:
        return CountsSub(interp);
    }
}

// Called with an interpreter that should get the commands. They carry no client data, and objTable
// is shared between interpreters because it is a file-level static.
static int DrawInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::res", ResCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::draw", DrawCmd, NULL, NULL);
    return TCL_OK;
}

// Registration happens as a side effect of initialising this variable while static objects are
// built. The order relative to other source files is not fixed by the language, so DrawInit is
// just handed over here and not run by this file.
static int registered = GvtestRegister(DrawInit);
