/*
 * gvCursor.cpp --
 *
 *	Shared cursors by name (and from data), reference-counted per display and cached in Tcl
 *	objects of the type "cursor". The platform makes the native cursor (GvGetCursorByName,
 *	GvCreateCursorFromData, GvpFreeCursor).
 */
#include "gvDraw.h"
#include <stdio.h>

// Looks up cursors by name or by a data key in tables kept per display, has the platform layer
// make them on a miss, and enters them in an id table that leads from a cursor back to its record.
// A record carries two counts: resourceRefCount for callers holding the cursor, objRefCount for
// Tcl objects pointing at the record. When the first reaches zero, the native cursor and the table
// entries go. The memory stays until the second is zero too, so an object can recognise a dead
// record. A successful get or alloc needs one matching free.
GV_LOCAL void FreeCursorObjProc(Tcl_Obj *objPtr);
GV_LOCAL void DupCursorObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr);
// The update-string slot is NULL, so Tcl cannot rebuild the text of an object of this type.
// InitCursorObj therefore makes sure the string exists before it switches the type.
static Tcl_ObjType gvCursorObjType = {(char *)"cursor", FreeCursorObjProc, DupCursorObjProc, NULL,
                                      NULL};

/* Key of cursorDataTable. */
typedef struct GvCursorDataKey {
    // The key is compared word by word, so source and mask count by address, not by content. The
    // same bits at another address give a second cursor, and bits changed in place still find the
    // old one.
    const char *source;
    const char *mask;
    int width, height, xHot, yHot;
    Gv_Uid fg, bg;
    Display *display;
} GvCursorDataKey;
// Tcl measures array keys in ints. With 8-byte pointers the struct takes 16 + 16 + 24 = 56 bytes,
// which is 14 words; with 4-byte pointers it takes 36 bytes, or 9 words.
#define GV_CURSOR_KEY_WORDS ((int)(sizeof(GvCursorDataKey) / sizeof(int)))

/* Sets up the display's cursor tables on first use. */
GV_LOCAL void CursorInit(GvDisplayRec *dispPtr)
{
    if (!dispPtr->cursorInit) {
        // The same flag tells Gv_NameOfCursor, Gv_FreeCursor, GetCursorFromObj and GvDebugCursor
        // whether the tables may be searched at all.
        dispPtr->cursorInit = 1;
        Tcl_InitHashTable(&dispPtr->cursorNameTable, TCL_STRING_KEYS);
        Tcl_InitHashTable(&dispPtr->cursorDataTable, GV_CURSOR_KEY_WORDS);
        Tcl_InitHashTable(&dispPtr->cursorIdTable, TCL_ONE_WORD_KEYS);
    }
}

/* Registers a new cursor in the id table and at the head of its entry's list. */
GV_LOCAL void RegisterCursor(GvDisplayRec *dispPtr, GvCursor *cursorPtr, Tcl_HashTable *tablePtr,
                             Tcl_HashEntry *hashPtr, GvCursor *existing, Display *display)
{
    cursorPtr->display = display;
    cursorPtr->resourceRefCount = 1;
    cursorPtr->objRefCount = 0;
    cursorPtr->ownerTable = tablePtr;
    cursorPtr->hashEntry = hashPtr;
    // The new record goes in front of the old list, and the hash value set below then points at
    // it. For a cursor made from data the list is empty and existing is NULL.
    cursorPtr->next = existing;
    int isNew;
    cursorPtr->idEntry =
        Tcl_CreateHashEntry(&dispPtr->cursorIdTable, (char *)cursorPtr->cursor, &isNew);
    // An id must lead to exactly one record. With two under the same id, Gv_FreeCursor would count
    // down the wrong one.
    if (!isNew) {
        Tcl_Panic("cursor already registered in Gv_GetCursor");
    }
    Tcl_SetHashValue(cursorPtr->idEntry, cursorPtr);
    Tcl_SetHashValue(hashPtr, cursorPtr);
}

/*
 * Gv_GetCursor --
 *	A shared cursor for a name; None with a message on failure. Give it back with
 *	Gv_FreeCursor.
 */
Gv_Cursor Gv_GetCursor(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    CursorInit(dispPtr);
    int isNew;
    Tcl_HashEntry *hashPtr = Tcl_CreateHashEntry(&dispPtr->cursorNameTable, name, &isNew);
    GvCursor *existing = NULL;
    if (!isNew) {
        existing = (GvCursor *)Tcl_GetHashValue(hashPtr);
        // A hit costs no platform call: the caller shares the record and adds one to its count,
        // which it must later give back.
        for (GvCursor *p = existing; p != NULL; p = p->next) {
            if (p->display == Gv_Display(gvwin)) {
                p->resourceRefCount++;
                return p->cursor;
            }
        }
    }
    GvCursor *cursorPtr = GvGetCursorByName(interp, gvwin, name);
    if (cursorPtr == NULL) {
        // Remove the entry only if this call made it. An older entry still heads a list of live
        // cursors, whose records point back at it.
        if (isNew) {
            Tcl_DeleteHashEntry(hashPtr);
        }
        return None;
    }
    RegisterCursor(dispPtr, cursorPtr, &dispPtr->cursorNameTable, hashPtr, existing,
                   Gv_Display(gvwin));
    return cursorPtr->cursor;
}

/*
 * Gv_GetCursorFromData --
 *	A shared cursor from source and mask bits with colours; None on failure (with a message
 *	for a bad colour name).
 */
Gv_Cursor Gv_GetCursorFromData(Tcl_Interp *interp, Gv_Window gvwin, const char *source,
                               const char *mask, int width, int height, int xHot, int yHot,
                               Gv_Uid fg, Gv_Uid bg)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    CursorInit(dispPtr);
    union {
        GvCursorDataKey key;
        int words[GV_CURSOR_KEY_WORDS];
    } k;
    // Clears the padding and any unused words too. They take part in the comparison, so leftover
    // bytes would make equal keys look different.
    memset(&k, 0, sizeof(k));
    k.key.source = source;
    k.key.mask = mask;
    k.key.width = width;
    k.key.height = height;
    k.key.xHot = xHot;
    k.key.yHot = yHot;
    k.key.fg = fg;
    k.key.bg = bg;
    k.key.display = Gv_Display(gvwin);
    int isNew;
    Tcl_HashEntry *dataHashPtr =
        Tcl_CreateHashEntry(&dispPtr->cursorDataTable, (char *)k.words, &isNew);
    if (!isNew) {
        // No list walk is needed here: the display is part of the key, so an entry holds a single
        // record.
        GvCursor *cursorPtr = (GvCursor *)Tcl_GetHashValue(dataHashPtr);
        cursorPtr->resourceRefCount++;
        return cursorPtr->cursor;
    }
    XColor fgColor, bgColor;
    const char *bad = NULL;
    // The background is parsed only when the foreground was good, so at most one name is reported.
    // Both XColor values are filled in whenever bad stays NULL.
    if (!XParseColor(Gv_Display(gvwin), Gv_Colormap(gvwin), fg, &fgColor)) {
        bad = fg;
    } else if (!XParseColor(Gv_Display(gvwin), Gv_Colormap(gvwin), bg, &bgColor)) {
        bad = bg;
    }
    GvCursor *cursorPtr = NULL;
    if (bad != NULL) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "invalid color name \"", bad, "\"", (char *)NULL);
        }
    } else {
        cursorPtr = GvCreateCursorFromData(gvwin, source, mask, width, height, xHot, yHot, fgColor,
                                           bgColor);
    }
    if (cursorPtr == NULL) {
        // The entry was new and has no record yet. If it stayed, the next call with this key would
        // take it for a hit and count up through a NULL pointer.
        Tcl_DeleteHashEntry(dataHashPtr);
        return None;
    }
    RegisterCursor(dispPtr, cursorPtr, &dispPtr->cursorDataTable, dataHashPtr, NULL,
                   Gv_Display(gvwin));
    return cursorPtr->cursor;
}

/*
 * Gv_NameOfCursor --
 *	The name a cursor was asked for by, or "cursor id 0x..." (in a per-display buffer).
 */
const char *Gv_NameOfCursor(Display *display, Gv_Cursor cursor)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL) {
        return "";
    }
    if (dispPtr->cursorInit) {
        Tcl_HashEntry *idHashPtr = Tcl_FindHashEntry(&dispPtr->cursorIdTable, (char *)cursor);
        if (idHashPtr != NULL) {
            GvCursor *cursorPtr = (GvCursor *)Tcl_GetHashValue(idHashPtr);
            // Only a cursor from the name table has a name to return. The result is the hash key
            // itself, so it lasts no longer than that entry, which goes with the last cursor of
            // the name.
            if (cursorPtr->ownerTable == &dispPtr->cursorNameTable) {
                return (const char *)Tcl_GetHashKey(&dispPtr->cursorNameTable,
                                                    cursorPtr->hashEntry);
            }
        }
    }
    // Cursors made from data and unknown ids end here. The next such call for the same display
    // overwrites the text.
    snprintf(dispPtr->cursorString, sizeof(dispPtr->cursorString), "cursor id 0x%x",
             (unsigned int)cursor);
    return dispPtr->cursorString;
}

/* Releases a cursor whose last reference went. */
GV_LOCAL void FreeCursorRecord(GvCursor *cursorPtr)
{
    // The id goes first, so the cursor can no longer be found by it while the rest is taken apart.
    Tcl_DeleteHashEntry(cursorPtr->idEntry);
    cursorPtr->idEntry = NULL;
    // Unlink from the entry's list. With A, B, C in the list, freeing B makes A point to C,
    // freeing A makes B the head, and freeing the last one left deletes the entry.
    GvCursor *prevPtr = (GvCursor *)Tcl_GetHashValue(cursorPtr->hashEntry);
    if (prevPtr == cursorPtr) {
        if (cursorPtr->next == NULL) {
            Tcl_DeleteHashEntry(cursorPtr->hashEntry);
        } else {
            Tcl_SetHashValue(cursorPtr->hashEntry, cursorPtr->next);
        }
    } else {
        while (prevPtr->next != cursorPtr) {
            prevPtr = prevPtr->next;
        }
        prevPtr->next = cursorPtr->next;
    }
    cursorPtr->hashEntry = NULL;
    cursorPtr->next = NULL;
    GvpFreeCursor(cursorPtr);
    // Objects may still point at the record. It then stays as a dead one with resourceRefCount 0,
    // and ClearCursorRep frees it when the last object lets go.
    if (cursorPtr->objRefCount == 0) {
        Tcl_Free((char *)cursorPtr);
    }
}

/*
 * Gv_FreeCursor --
 *	Drops one reference; the last one releases the cursor.
 */
void Gv_FreeCursor(Display *display, Gv_Cursor cursor)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL || !dispPtr->cursorInit) {
        // Tcl_Panic does not return, so the code below can rely on initialised tables.
        Tcl_Panic("Gv_FreeCursor called before Gv_GetCursor");
    }
    Tcl_HashEntry *idHashPtr = Tcl_FindHashEntry(&dispPtr->cursorIdTable, (char *)cursor);
    if (idHashPtr == NULL) {
        Tcl_Panic("Gv_FreeCursor received unknown cursor argument");
    }
    GvCursor *cursorPtr = (GvCursor *)Tcl_GetHashValue(idHashPtr);
    if (--cursorPtr->resourceRefCount == 0) {
        FreeCursorRecord(cursorPtr);
    }
}

// The type check keeps the internal representation of some other object type from being read as a
// cursor record.
GV_LOCAL GvCursor *ObjCursor(Tcl_Obj *objPtr)
{
    return (objPtr->typePtr == &gvCursorObjType) ? (GvCursor *)objPtr->internalRep.otherValuePtr
                                                 : NULL;
}

// Takes away the object's pointer and its objRefCount. The memory is freed only if no caller holds
// the cursor either; otherwise FreeCursorRecord does it later. The object keeps its type, so a new
// record can be set at once.
GV_LOCAL void ClearCursorRep(Tcl_Obj *objPtr)
{
    GvCursor *cursorPtr = ObjCursor(objPtr);
    if (cursorPtr != NULL) {
        cursorPtr->objRefCount--;
        if (cursorPtr->objRefCount == 0 && cursorPtr->resourceRefCount == 0) {
            Tcl_Free((char *)cursorPtr);
        }
        objPtr->internalRep.otherValuePtr = NULL;
    }
}

// Clears the type as well, after the record has been let go, since ObjCursor needs the type to
// find it.
GV_LOCAL void FreeCursorObjProc(Tcl_Obj *objPtr)
{
    ClearCursorRep(objPtr);
    objPtr->typePtr = NULL;
}

// The copy shares the record and counts as one more object. No reference to the cursor itself is
// added, so the copy does not keep the cursor alive.
GV_LOCAL void DupCursorObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr)
{
    GvCursor *cursorPtr = ObjCursor(srcPtr);
    dupPtr->typePtr = srcPtr->typePtr;
    dupPtr->internalRep.otherValuePtr = cursorPtr;
    if (cursorPtr != NULL) {
        cursorPtr->objRefCount++;
    }
}

GV_LOCAL void InitCursorObj(Tcl_Obj *objPtr)
{
    if (objPtr->typePtr == &gvCursorObjType) {
        return;
    }
    // The string must exist before the old representation is freed, because it may be derived from
    // it and this type cannot produce it again.
    Tcl_GetString(objPtr);
    if (objPtr->typePtr != NULL && objPtr->typePtr->freeIntRepProc != NULL) {
        objPtr->typePtr->freeIntRepProc(objPtr);
    }
    objPtr->typePtr = &gvCursorObjType;
    objPtr->internalRep.otherValuePtr = NULL;
}

// Does not release an earlier record, so the pointer must be NULL or cleared beforehand, or one
// objRefCount would be lost.
GV_LOCAL void SetCursorRep(Tcl_Obj *objPtr, GvCursor *cursorPtr)
{
    objPtr->internalRep.otherValuePtr = cursorPtr;
    if (cursorPtr != NULL) {
        cursorPtr->objRefCount++;
    }
}

/*
 * Gv_AllocCursorFromObj --
 *	Like Gv_GetCursor for the object's string, caching the cursor in the object.
 */
Gv_Cursor Gv_AllocCursorFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitCursorObj(objPtr);
    GvCursor *cursorPtr = ObjCursor(objPtr);
    // The cursor was released while the object still pointed at it. Drop the dead record and start
    // again from the string.
    if (cursorPtr != NULL && cursorPtr->resourceRefCount == 0) {
        ClearCursorRep(objPtr);
        cursorPtr = NULL;
    }
    if (cursorPtr != NULL) {
        if (cursorPtr->display == Gv_Display(gvwin)) {
            cursorPtr->resourceRefCount++;
            return cursorPtr->cursor;
        }
        // The record is live at this point, so its hash entry is still set; FreeCursorRecord sets
        // it to NULL for dead ones.
        GvCursor *firstPtr = (GvCursor *)Tcl_GetHashValue(cursorPtr->hashEntry);
        ClearCursorRep(objPtr);
        for (GvCursor *p = firstPtr; p != NULL; p = p->next) {
            if (p->display == Gv_Display(gvwin)) {
                p->resourceRefCount++;
                SetCursorRep(objPtr, p);
                return p->cursor;
            }
        }
    }
    Gv_Cursor cursor = Gv_GetCursor(interp, gvwin, Gv_GetUid(Tcl_GetString(objPtr)));
    if (cursor != None) {
        SetCursorRep(objPtr, (GvCursor *)cursor);
    }
    return cursor;
}

/* The live cursor of the object's string for the window's display; fatal when none. */
GV_LOCAL GvCursor *GetCursorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitCursorObj(objPtr);
    GvCursor *cursorPtr = ObjCursor(objPtr);
    // The cached record is usable only if it is live and belongs to this display. Otherwise the
    // name table is searched, without creating a cursor or adding a reference.
    if (cursorPtr != NULL && cursorPtr->resourceRefCount > 0 &&
        cursorPtr->display == Gv_Display(gvwin)) {
        return cursorPtr;
    }
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->cursorInit) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->cursorNameTable, Tcl_GetString(objPtr));
        if (hPtr != NULL) {
            for (GvCursor *p = (GvCursor *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
                if (p->display == Gv_Display(gvwin)) {
                    // Release the old record before storing the new one, so both objRefCounts stay
                    // right.
                    ClearCursorRep(objPtr);
                    SetCursorRep(objPtr, p);
                    return p;
                }
            }
        }
    }
    Tcl_Panic("GetCursorFromObj called with non-existent cursor!");
    return NULL;
}

// Adds no reference: the cursor must already have been allocated for this name and display, and it
// lives only as long as that reference does.
Gv_Cursor Gv_GetCursorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    return GetCursorFromObj(gvwin, objPtr)->cursor;
}

/* Releases the reference Gv_AllocCursorFromObj took and drops the object's pointer. */
void Gv_FreeCursorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    GvCursor *cursorPtr = GetCursorFromObj(gvwin, objPtr);
    // GetCursorFromObj left the object pointing at the record, so objRefCount is at least 1 and
    // the record survives this call even when the last reference goes. ClearCursorRep can then
    // still use it and frees it if it is dead.
    Gv_FreeCursor(Gv_Display(gvwin), cursorPtr->cursor);
    ClearCursorRep(objPtr);
}

/*
 * GvDebugCursor --
 *	A list of {resourceRefCount objRefCount} pairs for each cursor of the name.
 */
Tcl_Obj *GvDebugCursor(Gv_Window gvwin, const char *name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Tcl_Obj *resultPtr = Tcl_NewObj();
    if (!dispPtr->cursorInit) {
        return resultPtr;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->cursorNameTable, name);
    if (hPtr != NULL) {
        // One pair per record, newest first. The result is an empty list if the name is not in the
        // table.
        for (GvCursor *p = (GvCursor *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
            Tcl_Obj *pair[2] = {Tcl_NewIntObj(p->resourceRefCount), Tcl_NewIntObj(p->objRefCount)};
            Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewListObj(2, pair));
        }
    }
    return resultPtr;
}
