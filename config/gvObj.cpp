/*
 * gvObj.cpp --
 *
 *	Tcl object types that cache converted option values in the value objects themselves:
 *	"pixel" (a distance in whole pixels, per window), "mm" (a distance in millimetres, per
 *	window), "window" (a path name looked up relative to a window) and "statekey" (a key
 *	looked up in a state map). None of them is registered with Tcl; objects only become one
 *	of these types through the functions below, and the string of such an object is always
 *	kept, so no string procedure is needed.
 */
#include "gvInt.h"
#include <ctype.h>
#include <math.h>
#include <stdint.h>

/*
 * GvPixelValue: the internal form of a "pixel" object that has a unit or a fractional
 * value. Allocated (Tcl_Alloc) when the object is converted, freed by the type's free
 * procedure, copied by its duplicate procedure. A "pixel" object whose string is a plain
 * integer has no GvPixelValue at all: the integer sits in the first word and the second word
 * is NULL.
 */
typedef struct GvPixelValue {
    double value;    /* the number as written */
    int units;       /* -1 none, 0 "m", 1 "c", 2 "i", 3 "p" */
    Gv_Window gvwin; /* window returnValue was computed for; NULL: none yet */
    int returnValue; /* whole pixels for gvwin */
} GvPixelValue;

/*
 * GvMMValue: the internal form of every "mm" object. Allocated (Tcl_Alloc) on conversion,
 * freed by the type's free procedure, copied by its duplicate procedure.
 */
typedef struct GvMMValue {
    double value;       /* the number as written */
    int units;          /* -1 none, 0 "c", 1 "i", 2 "m", 3 "p" */
    Gv_Window gvwin;    /* window returnValue was computed for; NULL: none yet */
    double returnValue; /* millimetres for gvwin */
} GvMMValue;

/* Millimetres per unit, indexed by the units fields above. */
GV_LOCAL const double gvPixelUnitMM[] = {1.0, 10.0, 25.4, 0.35277777777777775};
GV_LOCAL const double gvMMUnitMM[] = {10.0, 25.4, 1.0, 0.35277777777777775};

GV_LOCAL void GvFreePixelInternalRep(Tcl_Obj *objPtr);
GV_LOCAL void GvDupPixelInternalRep(Tcl_Obj *srcPtr, Tcl_Obj *copyPtr);
GV_LOCAL int GvSetPixelFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);
GV_LOCAL void GvFreeMMInternalRep(Tcl_Obj *objPtr);
GV_LOCAL void GvDupMMInternalRep(Tcl_Obj *srcPtr, Tcl_Obj *copyPtr);
GV_LOCAL int GvSetMMFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);
GV_LOCAL int GvSetWindowFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);
GV_LOCAL int GvSetStateKeyFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);

GV_LOCAL const Tcl_ObjType gvPixelObjType = {"pixel", GvFreePixelInternalRep, GvDupPixelInternalRep,
                                             NULL, GvSetPixelFromAny};
GV_LOCAL const Tcl_ObjType gvMMObjType = {"mm", GvFreeMMInternalRep, GvDupMMInternalRep, NULL,
                                          GvSetMMFromAny};
GV_LOCAL const Tcl_ObjType gvWindowObjType = {"window", NULL, NULL, NULL, GvSetWindowFromAny};
GV_LOCAL const Tcl_ObjType gvStateKeyObjType = {"statekey", NULL, NULL, NULL, GvSetStateKeyFromAny};

/*
 * GvResetInternalRep --
 *
 *	Makes sure the object has its string, then releases its old internal representation,
 *	leaving it untyped with both words cleared.
 */
GV_LOCAL void GvResetInternalRep(Tcl_Obj *objPtr)
{
    (void)Tcl_GetString(objPtr);
    const Tcl_ObjType *typePtr = objPtr->typePtr;
    if (typePtr != NULL && typePtr->freeIntRepProc != NULL) {
        typePtr->freeIntRepProc(objPtr);
    }
    objPtr->typePtr = NULL;
    objPtr->internalRep.twoPtrValue.ptr1 = NULL;
    objPtr->internalRep.twoPtrValue.ptr2 = NULL;
}

/*
 * GvSetPixelFromAny --
 *
 *	Converts an object to the "pixel" type. A plain integer in range is stored directly,
 *	anything else in a new GvPixelValue. Returns TCL_OK, or TCL_ERROR with the result set to
 *	"bad screen distance" (when an interpreter is given) and the object unchanged.
 */
GV_LOCAL int GvSetPixelFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr)
{
    const char *string = Tcl_GetString(objPtr);
    double d;
    int letter, units, direct = 0;

    if (!GvScanDistance(string, 0, &d, &letter) || (letter == 0 && !GvRoundPixels(d, &direct))) {
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad screen distance \"%.50s\"", string));
        }
        return TCL_ERROR;
    }
    switch (letter) {
    case 'm':
        units = 0;
        break;
    case 'c':
        units = 1;
        break;
    case 'i':
        units = 2;
        break;
    case 'p':
        units = 3;
        break;
    default:
        units = -1;
        break;
    }

    GvResetInternalRep(objPtr);
    objPtr->typePtr = &gvPixelObjType;
    if (units < 0 && d == (double)(int)d) {
        objPtr->internalRep.twoPtrValue.ptr1 = (void *)(intptr_t)(int)d;
        objPtr->internalRep.twoPtrValue.ptr2 = NULL;
    } else {
        GvPixelValue *pixelPtr = (GvPixelValue *)Tcl_Alloc(sizeof(GvPixelValue));
        pixelPtr->value = d;
        pixelPtr->units = units;
        pixelPtr->gvwin = NULL;
        /* Truncation kept inside the range of int: the value seen without a window. */
        pixelPtr->returnValue = (d >= 2147483647.0)    ? 2147483647
                                : (d <= -2147483648.0) ? (-2147483647 - 1)
                                                       : (int)d;
        objPtr->internalRep.twoPtrValue.ptr1 = NULL;
        objPtr->internalRep.twoPtrValue.ptr2 = pixelPtr;
    }
    return TCL_OK;
}

GV_LOCAL void GvFreePixelInternalRep(Tcl_Obj *objPtr)
{
    GvPixelValue *pixelPtr = (GvPixelValue *)objPtr->internalRep.twoPtrValue.ptr2;
    if (pixelPtr != NULL) {
        Tcl_Free((char *)pixelPtr);
    }
    objPtr->internalRep.twoPtrValue.ptr2 = NULL;
    objPtr->typePtr = NULL;
}

GV_LOCAL void GvDupPixelInternalRep(Tcl_Obj *srcPtr, Tcl_Obj *copyPtr)
{
    GvPixelValue *oldPtr = (GvPixelValue *)srcPtr->internalRep.twoPtrValue.ptr2;

    copyPtr->typePtr = srcPtr->typePtr;
    copyPtr->internalRep.twoPtrValue.ptr1 = srcPtr->internalRep.twoPtrValue.ptr1;
    copyPtr->internalRep.twoPtrValue.ptr2 = NULL;
    if (oldPtr != NULL) {
        GvPixelValue *newPtr = (GvPixelValue *)Tcl_Alloc(sizeof(GvPixelValue));
        *newPtr = *oldPtr;
        copyPtr->internalRep.twoPtrValue.ptr2 = newPtr;
    }
}

/*
 * Gv_GetPixelsFromObj --
 *
 *	Returns in *intPtr the distance named by objPtr in whole pixels of gvwin's screen. The
 *	object is converted to "pixel" if needed and remembers the result for the last window
 *	asked about. Returns TCL_OK, or TCL_ERROR with "bad screen distance" in the result (also
 *	when the distance does not fit into an int on gvwin's screen).
 */
extern "C" int Gv_GetPixelsFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr,
                                   int *intPtr)
{
    if (objPtr->typePtr != &gvPixelObjType && GvSetPixelFromAny(interp, objPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    GvPixelValue *pixelPtr = (GvPixelValue *)objPtr->internalRep.twoPtrValue.ptr2;
    if (pixelPtr == NULL) {
        *intPtr = (int)(intptr_t)objPtr->internalRep.twoPtrValue.ptr1;
        return TCL_OK;
    }
    if (pixelPtr->gvwin != gvwin) {
        double d = pixelPtr->value;
        int pixels;
        if (pixelPtr->units >= 0) {
            Screen *screenPtr = Gv_Screen(gvwin);
            d *= gvPixelUnitMM[pixelPtr->units];
            d *= WidthOfScreen(screenPtr);
            d /= WidthMMOfScreen(screenPtr);
        }
        if (!GvRoundPixels(d, &pixels)) {
            if (interp != NULL) {
                Tcl_SetObjResult(
                    interp, Tcl_ObjPrintf("bad screen distance \"%.50s\"", Tcl_GetString(objPtr)));
            }
            return TCL_ERROR;
        }
        pixelPtr->returnValue = pixels;
        pixelPtr->gvwin = gvwin;
    }
    *intPtr = pixelPtr->returnValue;
    return TCL_OK;
}

/*
 * GvSetMMFromAny --
 *
 *	Converts an object to the "mm" type with a new GvMMValue. Returns TCL_OK, or TCL_ERROR
 *	with "bad screen distance" appended to the result and the object unchanged.
 */
GV_LOCAL int GvSetMMFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr)
{
    const char *string = Tcl_GetString(objPtr);
    double d;
    int letter, units;

    if (!GvScanDistance(string, 0, &d, &letter)) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "bad screen distance \"", string, "\"", (char *)NULL);
        }
        return TCL_ERROR;
    }
    switch (letter) {
    case 'c':
        units = 0;
        break;
    case 'i':
        units = 1;
        break;
    case 'm':
        units = 2;
        break;
    case 'p':
        units = 3;
        break;
    default:
        units = -1;
        break;
    }

    GvResetInternalRep(objPtr);
    GvMMValue *mmPtr = (GvMMValue *)Tcl_Alloc(sizeof(GvMMValue));
    mmPtr->value = d;
    mmPtr->units = units;
    mmPtr->gvwin = NULL;
    mmPtr->returnValue = d;
    objPtr->typePtr = &gvMMObjType;
    objPtr->internalRep.twoPtrValue.ptr1 = mmPtr;
    return TCL_OK;
}

GV_LOCAL void GvFreeMMInternalRep(Tcl_Obj *objPtr)
{
    GvMMValue *mmPtr = (GvMMValue *)objPtr->internalRep.twoPtrValue.ptr1;
    if (mmPtr != NULL) {
        Tcl_Free((char *)mmPtr);
    }
    objPtr->internalRep.twoPtrValue.ptr1 = NULL;
    objPtr->typePtr = NULL;
}

GV_LOCAL void GvDupMMInternalRep(Tcl_Obj *srcPtr, Tcl_Obj *copyPtr)
{
    GvMMValue *oldPtr = (GvMMValue *)srcPtr->internalRep.twoPtrValue.ptr1;

    copyPtr->typePtr = srcPtr->typePtr;
    copyPtr->internalRep.twoPtrValue.ptr1 = NULL;
    copyPtr->internalRep.twoPtrValue.ptr2 = NULL;
    if (oldPtr != NULL) {
        GvMMValue *newPtr = (GvMMValue *)Tcl_Alloc(sizeof(GvMMValue));
        *newPtr = *oldPtr;
        copyPtr->internalRep.twoPtrValue.ptr1 = newPtr;
    }
}

/*
 * Gv_GetMMFromObj --
 *
 *	Returns in *doublePtr the distance named by objPtr in millimetres; a plain number is
 *	pixels of gvwin's screen. The object becomes an "mm" object that remembers the result for
 *	the last window asked about. Returns TCL_OK, or TCL_ERROR with "bad screen distance"
 *	appended to the result.
 */
extern "C" int Gv_GetMMFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr,
                               double *doublePtr)
{
    if (objPtr->typePtr != &gvMMObjType && GvSetMMFromAny(interp, objPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    GvMMValue *mmPtr = (GvMMValue *)objPtr->internalRep.twoPtrValue.ptr1;
    if (mmPtr->gvwin != gvwin) {
        double d = mmPtr->value;
        if (mmPtr->units < 0) {
            Screen *screenPtr = Gv_Screen(gvwin);
            d /= WidthOfScreen(screenPtr);
            d *= WidthMMOfScreen(screenPtr);
        } else {
            d *= gvMMUnitMM[mmPtr->units];
        }
        mmPtr->returnValue = d;
        mmPtr->gvwin = gvwin;
    }
    *doublePtr = mmPtr->returnValue;
    return TCL_OK;
}

/*
 * GvSetWindowFromAny --
 *
 *	Makes an object a "window" object with nothing cached. Always succeeds; the lookup
 *	happens in GvGetWindowFromObj.
 */
GV_LOCAL int GvSetWindowFromAny(Tcl_Interp *, Tcl_Obj *objPtr)
{
    GvResetInternalRep(objPtr);
    objPtr->typePtr = &gvWindowObjType;
    return TCL_OK;
}

/*
 * GvGetWindowFromObj --
 *
 *	Looks up the window whose path name is the object's string, relative to the application
 *	of gvwin. The name is resolved on every call, so a cached window that has been destroyed
 *	is never handed out; the object records the reference window and the window found.
 *	Returns TCL_OK with *windowPtr set, or TCL_ERROR with Gv_NameToWindow's message.
 */
extern "C" int GvGetWindowFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr,
                                  Gv_Window *windowPtr)
{
    GvSetWindowFromAny(interp, objPtr);
    Gv_Window found = Gv_NameToWindow(interp, Tcl_GetString(objPtr), gvwin);
    if (found == NULL) {
        return TCL_ERROR;
    }
    objPtr->internalRep.twoPtrValue.ptr1 = gvwin;
    objPtr->internalRep.twoPtrValue.ptr2 = found;
    *windowPtr = found;
    return TCL_OK;
}

/*
 * GvSetStateKeyFromAny --
 *
 *	Makes an object a "statekey" object with no map cached. Always succeeds; lookups happen
 *	in GvFindStateNumObj.
 */
GV_LOCAL int GvSetStateKeyFromAny(Tcl_Interp *, Tcl_Obj *objPtr)
{
    GvResetInternalRep(objPtr);
    objPtr->typePtr = &gvStateKeyObjType;
    return TCL_OK;
}

/*
 * GvFindStateNumObj --
 *
 *	Like GvFindStateNum, with the key and the option name given as objects. A successful
 *	lookup is cached in the key object together with the map, so the next lookup of the same
 *	key in the same map costs nothing. Returns the number found, or the map's failure value
 *	with a message appended to the result (when an interpreter is given).
 */
extern "C" int GvFindStateNumObj(Tcl_Interp *interp, Tcl_Obj *optionPtr,
                                 const GvStateMapEntry *mapPtr, Tcl_Obj *keyPtr)
{
    if (keyPtr->typePtr == &gvStateKeyObjType &&
        keyPtr->internalRep.twoPtrValue.ptr1 == (void *)mapPtr) {
        return (int)(intptr_t)keyPtr->internalRep.twoPtrValue.ptr2;
    }
    const char *key = Tcl_GetString(keyPtr);
    const GvStateMapEntry *entryPtr;
    for (entryPtr = mapPtr; entryPtr->strKey != NULL; entryPtr++) {
        if (strcmp(key, entryPtr->strKey) == 0) {
            GvSetStateKeyFromAny(interp, keyPtr);
            keyPtr->internalRep.twoPtrValue.ptr1 = (void *)mapPtr;
            keyPtr->internalRep.twoPtrValue.ptr2 = (void *)(intptr_t)entryPtr->numKey;
            return entryPtr->numKey;
        }
    }
    if (interp != NULL) {
        /* The message is the one of the string form. */
        (void)GvFindStateNum(interp, Tcl_GetString(optionPtr), mapPtr, key);
    }
    return entryPtr->numKey;
}
