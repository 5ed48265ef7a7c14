/*
 * gvColor.cpp --
 *
 *	Shared colours: looked up by name or by RGB value, reference-counted per display, and
 *	cached in Tcl objects of the type "color". The platform makes the colour itself
 *	(GvpGetColor, GvpGetColorByValue, GvpFreeColor); this file keeps the tables.
 */
#include "gvDraw.h"
#include <stdio.h>

/* The X11 colour names with their 8-bit channels, sorted case-insensitively. */
typedef struct GvColorName {
    const char *name;
    unsigned char red, green, blue;
} GvColorName;

static const GvColorName colorNames[] = {
#include "gvColorNames.h"
};

/* Per-thread buffer of Gv_NameOfColor. */
typedef struct GvColorThreadState {
    char nameBuffer[20];
} GvColorThreadState;
static Tcl_ThreadDataKey colorKey;

static void FreeColorObjProc(Tcl_Obj *objPtr);
static void DupColorObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr);

/* The "color" object type: internal representation = GvColor* or NULL. */
static Tcl_ObjType gvColorObjType = {(char *)"color", FreeColorObjProc, DupColorObjProc, NULL,
                                     NULL};

/*
 * GvLookupColorName --
 *	Looks a colour name up (case-insensitively, by bisection). Returns 1 and fills rgb with
 *	the 8-bit channels when found, else 0.
 */
int GvLookupColorName(const char *name, unsigned char rgb[3])
{
    int lo = 0, hi = (int)(sizeof(colorNames) / sizeof(colorNames[0])) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int r = strcasecmp(name, colorNames[mid].name);
        if (r == 0) {
            rgb[0] = colorNames[mid].red;
            rgb[1] = colorNames[mid].green;
            rgb[2] = colorNames[mid].blue;
            return 1;
        }
        if (r < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return 0;
}

/* Sets up the display's colour tables on first use. */
static void ColorInit(GvDisplayRec *dispPtr)
{
    if (!dispPtr->colorInit) {
        dispPtr->colorInit = 1;
        Tcl_InitHashTable(&dispPtr->colorNameTable, TCL_STRING_KEYS);
        Tcl_InitHashTable(&dispPtr->colorValueTable, 5);
    }
}

/*
 * Gv_GetColor --
 *	A shared colour for a name; give it back with Gv_FreeColor. NULL with a message (when
 *	interp is given) for a name that is not a colour; no table entry is left behind then.
 */
XColor *Gv_GetColor(Tcl_Interp *interp, Gv_Window tkwin, Gv_Uid name)
{
    GvDisplayRec *dispPtr = tkwin->displayRec;
    ColorInit(dispPtr);
    int isNew;
    Tcl_HashEntry *nameHashPtr = Tcl_CreateHashEntry(&dispPtr->colorNameTable, name, &isNew);
    GvColor *existing = NULL;
    if (!isNew) {
        existing = (GvColor *)Tcl_GetHashValue(nameHashPtr);
        for (GvColor *p = existing; p != NULL; p = p->next) {
            if (p->screen == Gv_Screen(tkwin) && p->colormap == Gv_Colormap(tkwin)) {
                p->resourceRefCount++;
                return &p->color;
            }
        }
    }
    GvColor *tkColPtr = GvpGetColor(tkwin, name);
    if (tkColPtr == NULL) {
        if (interp != NULL) {
            Tcl_AppendResult(interp,
                             name[0] == '#' ? "invalid color name \"" : "unknown color name \"",
                             name, "\"", (char *)NULL);
        }
        if (isNew) {
            Tcl_DeleteHashEntry(nameHashPtr);
        }
        return NULL;
    }
    tkColPtr->magic = GV_COLOR_MAGIC;
    tkColPtr->gc = NULL;
    tkColPtr->screen = Gv_Screen(tkwin);
    tkColPtr->colormap = Gv_Colormap(tkwin);
    tkColPtr->visual = Gv_Visual(tkwin);
    tkColPtr->resourceRefCount = 1;
    tkColPtr->objRefCount = 0;
    tkColPtr->type = GV_COLOR_BY_NAME;
    tkColPtr->hashEntry = nameHashPtr;
    tkColPtr->next = existing;
    Tcl_SetHashValue(nameHashPtr, tkColPtr);
    return &tkColPtr->color;
}

/*
 * Gv_GetColorByValue --
 *	A shared colour with the given red, green and blue; never fails. Give it back with
 *	Gv_FreeColor.
 */
XColor *Gv_GetColorByValue(Gv_Window tkwin, XColor *colorPtr)
{
    GvDisplayRec *dispPtr = tkwin->displayRec;
    ColorInit(dispPtr);
    int key[5];
    memset(key, 0, sizeof(key));
    key[0] = colorPtr->red;
    key[1] = colorPtr->green;
    key[2] = colorPtr->blue;
    key[3] = (int)Gv_Colormap(tkwin);
    key[4] = (int)(size_t)Gv_Display(tkwin);
    int isNew;
    Tcl_HashEntry *valueHashPtr =
        Tcl_CreateHashEntry(&dispPtr->colorValueTable, (char *)key, &isNew);
    if (!isNew) {
        GvColor *tkColPtr = (GvColor *)Tcl_GetHashValue(valueHashPtr);
        tkColPtr->resourceRefCount++;
        return &tkColPtr->color;
    }
    GvColor *tkColPtr = GvpGetColorByValue(tkwin, colorPtr);
    tkColPtr->magic = GV_COLOR_MAGIC;
    tkColPtr->gc = NULL;
    tkColPtr->screen = Gv_Screen(tkwin);
    tkColPtr->colormap = Gv_Colormap(tkwin);
    tkColPtr->visual = Gv_Visual(tkwin);
    tkColPtr->resourceRefCount = 1;
    tkColPtr->objRefCount = 0;
    tkColPtr->type = GV_COLOR_BY_VALUE;
    tkColPtr->hashEntry = valueHashPtr;
    tkColPtr->next = NULL;
    Tcl_SetHashValue(valueHashPtr, tkColPtr);
    return &tkColPtr->color;
}

/*
 * Gv_NameOfColor --
 *	The name a colour was asked for by, or "#" and twelve hex digits (in a per-thread buffer
 *	that the next call overwrites) for any other XColor.
 */
const char *Gv_NameOfColor(XColor *colorPtr)
{
    GvColor *tkColPtr = (GvColor *)colorPtr;
    if (tkColPtr->magic == GV_COLOR_MAGIC && tkColPtr->type == GV_COLOR_BY_NAME) {
        GvDisplayRec *dispPtr = GvGetDisplay(DisplayOfScreen(tkColPtr->screen));
        return (const char *)Tcl_GetHashKey(&dispPtr->colorNameTable, tkColPtr->hashEntry);
    }
    GvColorThreadState *tsdPtr =
        (GvColorThreadState *)Tcl_GetThreadData(&colorKey, sizeof(GvColorThreadState));
    snprintf(tsdPtr->nameBuffer, sizeof(tsdPtr->nameBuffer), "#%04x%04x%04x", colorPtr->red,
             colorPtr->green, colorPtr->blue);
    return tsdPtr->nameBuffer;
}

/*
 * Gv_GCForColor --
 *	The colour's own GC (foreground only), made on the drawable at the first request and
 *	freed with the colour.
 */
GC Gv_GCForColor(XColor *colorPtr, Drawable drawable)
{
    GvColor *tkColPtr = (GvColor *)colorPtr;
    if (tkColPtr->magic != GV_COLOR_MAGIC) {
        Tcl_Panic("Gv_GCForColor called with bogus color");
    }
    if (tkColPtr->gc == NULL) {
        XGCValues gcValues;
        gcValues.foreground = tkColPtr->color.pixel;
        tkColPtr->gc =
            XCreateGC(DisplayOfScreen(tkColPtr->screen), drawable, GCForeground, &gcValues);
    }
    return tkColPtr->gc;
}

/*
 * Gv_FreeColor --
 *	Drops one reference; the last one releases the platform colour and unlinks the record,
 *	whose memory goes as soon as no Tcl object points at it.
 */
void Gv_FreeColor(XColor *colorPtr)
{
    GvColor *tkColPtr = (GvColor *)colorPtr;
    if (tkColPtr->magic != GV_COLOR_MAGIC) {
        Tcl_Panic("Gv_FreeColor called with bogus color");
    }
    if (--tkColPtr->resourceRefCount > 0) {
        return;
    }
    if (tkColPtr->gc != NULL) {
        XFreeGC(DisplayOfScreen(tkColPtr->screen), tkColPtr->gc);
        tkColPtr->gc = NULL;
    }
    GvpFreeColor(tkColPtr);
    GvColor *prevPtr = (GvColor *)Tcl_GetHashValue(tkColPtr->hashEntry);
    if (prevPtr == tkColPtr) {
        if (tkColPtr->next == NULL) {
            Tcl_DeleteHashEntry(tkColPtr->hashEntry);
        } else {
            Tcl_SetHashValue(tkColPtr->hashEntry, tkColPtr->next);
        }
    } else {
        while (prevPtr->next != tkColPtr) {
            prevPtr = prevPtr->next;
        }
        prevPtr->next = tkColPtr->next;
    }
    tkColPtr->hashEntry = NULL;
    tkColPtr->next = NULL;
    if (tkColPtr->objRefCount == 0) {
        Tcl_Free((char *)tkColPtr);
    }
}

/* The colour an object points at (NULL when none or not a colour object). */
static GvColor *ObjColor(Tcl_Obj *objPtr)
{
    return (objPtr->typePtr == &gvColorObjType) ? (GvColor *)objPtr->internalRep.otherValuePtr
                                                : NULL;
}

/* Drops the object's pointer to its colour, freeing a released record when it was last. */
static void ClearColorRep(Tcl_Obj *objPtr)
{
    GvColor *tkColPtr = ObjColor(objPtr);
    if (tkColPtr != NULL) {
        tkColPtr->objRefCount--;
        if (tkColPtr->objRefCount == 0 && tkColPtr->resourceRefCount == 0) {
            Tcl_Free((char *)tkColPtr);
        }
        objPtr->internalRep.otherValuePtr = NULL;
    }
}

static void FreeColorObjProc(Tcl_Obj *objPtr)
{
    ClearColorRep(objPtr);
    objPtr->typePtr = NULL;
}

static void DupColorObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr)
{
    GvColor *tkColPtr = ObjColor(srcPtr);
    dupPtr->typePtr = srcPtr->typePtr;
    dupPtr->internalRep.otherValuePtr = tkColPtr;
    if (tkColPtr != NULL) {
        tkColPtr->objRefCount++;
    }
}

/* Makes the object a "color" object with no colour, keeping its string. */
static void InitColorObj(Tcl_Obj *objPtr)
{
    if (objPtr->typePtr == &gvColorObjType) {
        return;
    }
    Tcl_GetString(objPtr);
    if (objPtr->typePtr != NULL && objPtr->typePtr->freeIntRepProc != NULL) {
        objPtr->typePtr->freeIntRepProc(objPtr);
    }
    objPtr->typePtr = &gvColorObjType;
    objPtr->internalRep.otherValuePtr = NULL;
}

/* Points the object at a colour, counting the object. */
static void SetColorRep(Tcl_Obj *objPtr, GvColor *tkColPtr)
{
    objPtr->internalRep.otherValuePtr = tkColPtr;
    if (tkColPtr != NULL) {
        tkColPtr->objRefCount++;
    }
}

/* Whether a colour record serves the window (same screen and colormap). */
static int ColorMatches(GvColor *tkColPtr, Gv_Window tkwin)
{
    return tkColPtr->screen == Gv_Screen(tkwin) && tkColPtr->colormap == Gv_Colormap(tkwin);
}

/*
 * Gv_AllocColorFromObj --
 *	Like Gv_GetColor for the object's string, caching the colour in the object. NULL with
 *	a message for a bad name.
 */
XColor *Gv_AllocColorFromObj(Tcl_Interp *interp, Gv_Window tkwin, Tcl_Obj *objPtr)
{
    InitColorObj(objPtr);
    GvColor *tkColPtr = ObjColor(objPtr);
    if (tkColPtr != NULL && tkColPtr->resourceRefCount == 0) {
        ClearColorRep(objPtr);
        tkColPtr = NULL;
    }
    if (tkColPtr != NULL) {
        if (ColorMatches(tkColPtr, tkwin)) {
            tkColPtr->resourceRefCount++;
            return &tkColPtr->color;
        }
        GvColor *firstPtr =
            (tkColPtr->hashEntry != NULL) ? (GvColor *)Tcl_GetHashValue(tkColPtr->hashEntry) : NULL;
        ClearColorRep(objPtr);
        for (GvColor *p = firstPtr; p != NULL; p = p->next) {
            if (ColorMatches(p, tkwin)) {
                p->resourceRefCount++;
                SetColorRep(objPtr, p);
                return &p->color;
            }
        }
    }
    XColor *colorPtr = Gv_GetColor(interp, tkwin, Gv_GetUid(Tcl_GetString(objPtr)));
    SetColorRep(objPtr, (GvColor *)colorPtr);
    return colorPtr;
}

/*
 * Gv_GetColorFromObj --
 *	The colour previously allocated from the object's string for this window (no new
 *	reference). Asking for one that was never allocated is fatal.
 */
XColor *Gv_GetColorFromObj(Gv_Window tkwin, Tcl_Obj *objPtr)
{
    InitColorObj(objPtr);
    GvColor *tkColPtr = ObjColor(objPtr);
    if (tkColPtr != NULL && tkColPtr->resourceRefCount > 0 && ColorMatches(tkColPtr, tkwin)) {
        return &tkColPtr->color;
    }
    GvDisplayRec *dispPtr = tkwin->displayRec;
    if (dispPtr->colorInit) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->colorNameTable, Tcl_GetString(objPtr));
        if (hPtr != NULL) {
            for (GvColor *p = (GvColor *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
                if (ColorMatches(p, tkwin)) {
                    ClearColorRep(objPtr);
                    SetColorRep(objPtr, p);
                    return &p->color;
                }
            }
        }
    }
    Tcl_Panic(" Gv_GetColorFromObj called with non-existent color!");
    return NULL;
}

/*
 * Gv_FreeColorFromObj --
 *	Releases the reference that Gv_AllocColorFromObj took, and drops the object's pointer.
 */
void Gv_FreeColorFromObj(Gv_Window tkwin, Tcl_Obj *objPtr)
{
    Gv_FreeColor(Gv_GetColorFromObj(tkwin, objPtr));
    ClearColorRep(objPtr);
}

/*
 * GvDebugColor --
 *	A list of {resourceRefCount objRefCount} pairs, one for each colour of the name on the
 *	window's display (empty when there is none).
 */
Tcl_Obj *GvDebugColor(Gv_Window tkwin, const char *name)
{
    GvDisplayRec *dispPtr = tkwin->displayRec;
    Tcl_Obj *resultPtr = Tcl_NewObj();
    if (!dispPtr->colorInit) {
        return resultPtr;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->colorNameTable, name);
    if (hPtr != NULL) {
        for (GvColor *p = (GvColor *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
            Tcl_Obj *pair[2] = {Tcl_NewIntObj(p->resourceRefCount), Tcl_NewIntObj(p->objRefCount)};
            Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewListObj(2, pair));
        }
    }
    return resultPtr;
}
