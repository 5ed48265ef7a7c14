/*
 * gvColor.cpp --
 *
 *	Shared colours: looked up by name or by RGB value, reference-counted per display, and
 *	cached in Tcl objects of the type "color". The platform makes the colour itself
 *	(GvpGetColor, GvpGetColorByValue, GvpFreeColor); this file keeps the tables.
 */
#include "gvDraw.h"
#include <stdio.h>

/* The key of a display's colorValueTable, in ints: red, green and blue, then the colormap and
 * the display at their full widths. */
#define GV_COLOR_KEY_INTS (3 + (int)((sizeof(Colormap) + sizeof(Display *)) / sizeof(int)))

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

GV_LOCAL void FreeColorObjProc(Tcl_Obj *objPtr);
GV_LOCAL void DupColorObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr);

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
GV_LOCAL void ColorInit(GvDisplayRec *dispPtr)
{
    if (!dispPtr->colorInit) {
        dispPtr->colorInit = 1;
        Tcl_InitHashTable(&dispPtr->colorNameTable, TCL_STRING_KEYS);
        Tcl_InitHashTable(&dispPtr->colorValueTable, GV_COLOR_KEY_INTS);
    }
}

/*
 * Gv_GetColor --
 *	A shared colour for a name; give it back with Gv_FreeColor. NULL with a message (when
 *	interp is given) for a name that is not a colour; no table entry is left behind then.
 */
XColor *Gv_GetColor(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    ColorInit(dispPtr);
    int isNew;
    Tcl_HashEntry *nameHashPtr = Tcl_CreateHashEntry(&dispPtr->colorNameTable, name, &isNew);
    GvColor *existing = NULL;
    if (!isNew) {
        existing = (GvColor *)Tcl_GetHashValue(nameHashPtr);
        for (GvColor *p = existing; p != NULL; p = p->next) {
            if (p->screen == Gv_Screen(gvwin) && p->colormap == Gv_Colormap(gvwin)) {
                p->resourceRefCount++;
                return &p->color;
            }
        }
    }
    GvColor *gvColPtr = GvpGetColor(gvwin, name);
    if (gvColPtr == NULL) {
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
    gvColPtr->magic = GV_COLOR_MAGIC;
    gvColPtr->gc = NULL;
    gvColPtr->screen = Gv_Screen(gvwin);
    gvColPtr->colormap = Gv_Colormap(gvwin);
    gvColPtr->visual = Gv_Visual(gvwin);
    gvColPtr->resourceRefCount = 1;
    gvColPtr->objRefCount = 0;
    gvColPtr->type = GV_COLOR_BY_NAME;
    gvColPtr->hashEntry = nameHashPtr;
    gvColPtr->next = existing;
    Tcl_SetHashValue(nameHashPtr, gvColPtr);
    return &gvColPtr->color;
}

/*
 * Gv_GetColorByValue --
 *	A shared colour with the given red, green and blue; never fails. Give it back with
 *	Gv_FreeColor.
 */
XColor *Gv_GetColorByValue(Gv_Window gvwin, XColor *colorPtr)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    ColorInit(dispPtr);
    int key[GV_COLOR_KEY_INTS];
    memset(key, 0, sizeof(key));
    key[0] = colorPtr->red;
    key[1] = colorPtr->green;
    key[2] = colorPtr->blue;
    Colormap colormap = Gv_Colormap(gvwin);
    Display *display = Gv_Display(gvwin);
    memcpy(&key[3], &colormap, sizeof(colormap));
    memcpy(&key[3 + sizeof(Colormap) / sizeof(int)], &display, sizeof(display));
    int isNew;
    Tcl_HashEntry *valueHashPtr =
        Tcl_CreateHashEntry(&dispPtr->colorValueTable, (char *)key, &isNew);
    if (!isNew) {
        GvColor *gvColPtr = (GvColor *)Tcl_GetHashValue(valueHashPtr);
        gvColPtr->resourceRefCount++;
        return &gvColPtr->color;
    }
    GvColor *gvColPtr = GvpGetColorByValue(gvwin, colorPtr);
    gvColPtr->magic = GV_COLOR_MAGIC;
    gvColPtr->gc = NULL;
    gvColPtr->screen = Gv_Screen(gvwin);
    gvColPtr->colormap = Gv_Colormap(gvwin);
    gvColPtr->visual = Gv_Visual(gvwin);
    gvColPtr->resourceRefCount = 1;
    gvColPtr->objRefCount = 0;
    gvColPtr->type = GV_COLOR_BY_VALUE;
    gvColPtr->hashEntry = valueHashPtr;
    gvColPtr->next = NULL;
    Tcl_SetHashValue(valueHashPtr, gvColPtr);
    return &gvColPtr->color;
}

/*
 * Gv_NameOfColor --
 *	The name a colour was asked for by, or "#" and twelve hex digits (in a per-thread buffer
 *	that the next call overwrites) for any other XColor.
 */
const char *Gv_NameOfColor(XColor *colorPtr)
{
    GvColor *gvColPtr = (GvColor *)colorPtr;
    if (gvColPtr->magic == GV_COLOR_MAGIC && gvColPtr->type == GV_COLOR_BY_NAME) {
        GvDisplayRec *dispPtr = GvGetDisplay(DisplayOfScreen(gvColPtr->screen));
        return (const char *)Tcl_GetHashKey(&dispPtr->colorNameTable, gvColPtr->hashEntry);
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
    GvColor *gvColPtr = (GvColor *)colorPtr;
    if (gvColPtr->magic != GV_COLOR_MAGIC) {
        Tcl_Panic("Gv_GCForColor called with bogus color");
    }
    if (gvColPtr->gc == NULL) {
        XGCValues gcValues;
        gcValues.foreground = gvColPtr->color.pixel;
        gvColPtr->gc =
            XCreateGC(DisplayOfScreen(gvColPtr->screen), drawable, GCForeground, &gcValues);
    }
    return gvColPtr->gc;
}

/*
 * Gv_FreeColor --
 *	Drops one reference; the last one releases the platform colour and unlinks the record,
 *	whose memory goes as soon as no Tcl object points at it.
 */
void Gv_FreeColor(XColor *colorPtr)
{
    GvColor *gvColPtr = (GvColor *)colorPtr;
    if (gvColPtr->magic != GV_COLOR_MAGIC) {
        Tcl_Panic("Gv_FreeColor called with bogus color");
    }
    if (--gvColPtr->resourceRefCount > 0) {
        return;
    }
    if (gvColPtr->gc != NULL) {
        XFreeGC(DisplayOfScreen(gvColPtr->screen), gvColPtr->gc);
        gvColPtr->gc = NULL;
    }
    GvpFreeColor(gvColPtr);
    GvColor *prevPtr = (GvColor *)Tcl_GetHashValue(gvColPtr->hashEntry);
    if (prevPtr == gvColPtr) {
        if (gvColPtr->next == NULL) {
            Tcl_DeleteHashEntry(gvColPtr->hashEntry);
        } else {
            Tcl_SetHashValue(gvColPtr->hashEntry, gvColPtr->next);
        }
    } else {
        while (prevPtr->next != gvColPtr) {
            prevPtr = prevPtr->next;
        }
        prevPtr->next = gvColPtr->next;
    }
    gvColPtr->hashEntry = NULL;
    gvColPtr->next = NULL;
    if (gvColPtr->objRefCount == 0) {
        Tcl_Free((char *)gvColPtr);
    }
}

/* The colour an object points at (NULL when none or not a colour object). */
GV_LOCAL GvColor *ObjColor(Tcl_Obj *objPtr)
{
    return (objPtr->typePtr == &gvColorObjType) ? (GvColor *)objPtr->internalRep.otherValuePtr
                                                : NULL;
}

/* Drops the object's pointer to its colour, freeing a released record when it was last. */
GV_LOCAL void ClearColorRep(Tcl_Obj *objPtr)
{
    GvColor *gvColPtr = ObjColor(objPtr);
    if (gvColPtr != NULL) {
        gvColPtr->objRefCount--;
        if (gvColPtr->objRefCount == 0 && gvColPtr->resourceRefCount == 0) {
            Tcl_Free((char *)gvColPtr);
        }
        objPtr->internalRep.otherValuePtr = NULL;
    }
}

GV_LOCAL void FreeColorObjProc(Tcl_Obj *objPtr)
{
    ClearColorRep(objPtr);
    objPtr->typePtr = NULL;
}

GV_LOCAL void DupColorObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr)
{
    GvColor *gvColPtr = ObjColor(srcPtr);
    dupPtr->typePtr = srcPtr->typePtr;
    dupPtr->internalRep.otherValuePtr = gvColPtr;
    if (gvColPtr != NULL) {
        gvColPtr->objRefCount++;
    }
}

/* Makes the object a "color" object with no colour, keeping its string. */
GV_LOCAL void InitColorObj(Tcl_Obj *objPtr)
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
GV_LOCAL void SetColorRep(Tcl_Obj *objPtr, GvColor *gvColPtr)
{
    objPtr->internalRep.otherValuePtr = gvColPtr;
    if (gvColPtr != NULL) {
        gvColPtr->objRefCount++;
    }
}

/* Whether a colour record serves the window (same screen and colormap). */
GV_LOCAL int ColorMatches(GvColor *gvColPtr, Gv_Window gvwin)
{
    return gvColPtr->screen == Gv_Screen(gvwin) && gvColPtr->colormap == Gv_Colormap(gvwin);
}

/*
 * Gv_AllocColorFromObj --
 *	Like Gv_GetColor for the object's string, caching the colour in the object. NULL with
 *	a message for a bad name.
 */
XColor *Gv_AllocColorFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitColorObj(objPtr);
    GvColor *gvColPtr = ObjColor(objPtr);
    if (gvColPtr != NULL && gvColPtr->resourceRefCount == 0) {
        ClearColorRep(objPtr);
        gvColPtr = NULL;
    }
    if (gvColPtr != NULL) {
        if (ColorMatches(gvColPtr, gvwin)) {
            gvColPtr->resourceRefCount++;
            return &gvColPtr->color;
        }
        GvColor *firstPtr =
            (gvColPtr->hashEntry != NULL) ? (GvColor *)Tcl_GetHashValue(gvColPtr->hashEntry) : NULL;
        ClearColorRep(objPtr);
        for (GvColor *p = firstPtr; p != NULL; p = p->next) {
            if (ColorMatches(p, gvwin)) {
                p->resourceRefCount++;
                SetColorRep(objPtr, p);
                return &p->color;
            }
        }
    }
    XColor *colorPtr = Gv_GetColor(interp, gvwin, Gv_GetUid(Tcl_GetString(objPtr)));
    SetColorRep(objPtr, (GvColor *)colorPtr);
    return colorPtr;
}

/*
 * Gv_GetColorFromObj --
 *	The colour previously allocated from the object's string for this window (no new
 *	reference). Asking for one that was never allocated is fatal.
 */
XColor *Gv_GetColorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitColorObj(objPtr);
    GvColor *gvColPtr = ObjColor(objPtr);
    if (gvColPtr != NULL && gvColPtr->resourceRefCount > 0 && ColorMatches(gvColPtr, gvwin)) {
        return &gvColPtr->color;
    }
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->colorInit) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->colorNameTable, Tcl_GetString(objPtr));
        if (hPtr != NULL) {
            for (GvColor *p = (GvColor *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
                if (ColorMatches(p, gvwin)) {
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
void Gv_FreeColorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    Gv_FreeColor(Gv_GetColorFromObj(gvwin, objPtr));
    ClearColorRep(objPtr);
}

/*
 * GvDebugColor --
 *	A list of {resourceRefCount objRefCount} pairs, one for each colour of the name on the
 *	window's display (empty when there is none).
 */
Tcl_Obj *GvDebugColor(Gv_Window gvwin, const char *name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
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
