/*
 * gvBitmap.cpp --
 *
 *	Shared one-bit bitmaps by name: the built-in ones ("gray50", "questhead", ...), XBM
 *	files given as "@" and a file name, and bitmaps registered from data by C code. They are
 *	reference-counted per display and cached in Tcl objects of the type "bitmap".
 */
#include "gvDraw.h"
#include <stdio.h>

/* The key of a display's bitmapDataTable, in ints: the source's address at its full width,
 * then the width and the height. */
#define GV_BITMAP_KEY_INTS (2 + (int)(sizeof(const char *) / sizeof(int)))

/*
 * GvPredefBitmap: a bitmap that can be asked for by name. Allocated by Gv_DefineBitmap,
 * kept for the life of the thread; the bits belong to the caller of Gv_DefineBitmap.
 */
typedef struct GvPredefBitmap {
    // The address is kept and the bits are not copied, because Gv_GetBitmap reads them again
    // whenever a released bitmap is asked for anew.
    const char *source;
    int width, height;
    // Gv_DefineBitmap stores 0 here; Gv_GetBitmap panics on any other value.
    int native;
} GvPredefBitmap;

/* The built-in bitmaps (XBM bit order: least significant bit leftmost). */
typedef struct GvPredefInit {
    const char *name;
    const unsigned char *bits;
    int width, height;
} GvPredefInit;

// Each row starts on a new byte, so 17 pixels take (17 + 7) / 8 = 3 bytes and 17 rows take 51. The
// array length has to agree with the size given in predefBitmaps.
static const unsigned char errorBits[] = {
    0xf0, 0x0f, 0x00, 0x58, 0x15, 0x00, 0xac, 0x2a, 0x00, 0x16, 0x50, 0x00, 0x2b,
    0xa0, 0x00, 0x55, 0x40, 0x01, 0xa3, 0xc0, 0x00, 0x45, 0x41, 0x01, 0x83, 0xc2,
    0x00, 0x05, 0x45, 0x01, 0x03, 0xca, 0x00, 0x05, 0x74, 0x01, 0x0a, 0xa8, 0x00,
    0x14, 0x58, 0x00, 0xe8, 0x2f, 0x00, 0x50, 0x15, 0x00, 0xa0, 0x0a, 0x00,
};
static const unsigned char gray75Bits[] = {
    0x77, 0x77, 0xdd, 0xdd, 0x77, 0x77, 0xdd, 0xdd, 0x77, 0x77, 0xdd, 0xdd, 0x77, 0x77, 0xdd, 0xdd,
    0x77, 0x77, 0xdd, 0xdd, 0x77, 0x77, 0xdd, 0xdd, 0x77, 0x77, 0xdd, 0xdd, 0x77, 0x77, 0xdd, 0xdd,
};
static const unsigned char gray50Bits[] = {
    0x55, 0x55, 0xaa, 0xaa, 0x55, 0x55, 0xaa, 0xaa, 0x55, 0x55, 0xaa, 0xaa, 0x55, 0x55, 0xaa, 0xaa,
    0x55, 0x55, 0xaa, 0xaa, 0x55, 0x55, 0xaa, 0xaa, 0x55, 0x55, 0xaa, 0xaa, 0x55, 0x55, 0xaa, 0xaa,
};
static const unsigned char gray25Bits[] = {
    0x88, 0x88, 0x22, 0x22, 0x88, 0x88, 0x22, 0x22, 0x88, 0x88, 0x22, 0x22, 0x88, 0x88, 0x22, 0x22,
    0x88, 0x88, 0x22, 0x22, 0x88, 0x88, 0x22, 0x22, 0x88, 0x88, 0x22, 0x22, 0x88, 0x88, 0x22, 0x22,
};
static const unsigned char gray12Bits[] = {
    0x00, 0x00, 0x22, 0x22, 0x00, 0x00, 0x88, 0x88, 0x00, 0x00, 0x22, 0x22, 0x00, 0x00, 0x88, 0x88,
    0x00, 0x00, 0x22, 0x22, 0x00, 0x00, 0x88, 0x88, 0x00, 0x00, 0x22, 0x22, 0x00, 0x00, 0x88, 0x88,
};
static const unsigned char hourglassBits[] = {
    0xff, 0xff, 0x07, 0x55, 0x55, 0x05, 0xa2, 0x2a, 0x03, 0x66, 0x15, 0x01, 0xa2, 0x2a, 0x03, 0x66,
    0x15, 0x01, 0xc2, 0x0a, 0x03, 0x46, 0x05, 0x01, 0x82, 0x0a, 0x03, 0x06, 0x05, 0x01, 0x02, 0x03,
    0x03, 0x86, 0x05, 0x01, 0xc2, 0x0a, 0x03, 0x66, 0x15, 0x01, 0xa2, 0x2a, 0x03, 0x66, 0x15, 0x01,
    0xa2, 0x2a, 0x03, 0x66, 0x15, 0x01, 0xa2, 0x2a, 0x03, 0xff, 0xff, 0x07, 0xab, 0xaa, 0x02,
};
static const unsigned char infoBits[] = {
    0x3c, 0x2a, 0x16, 0x2a, 0x14, 0x00, 0x00, 0x3f, 0x15, 0x2e, 0x14,
    0x2c, 0x14, 0x2c, 0x14, 0x2c, 0x14, 0x2c, 0xd7, 0xab, 0x55,
};
static const unsigned char questheadBits[] = {
    0xf8, 0x1f, 0x00, 0xac, 0x2a, 0x00, 0x56, 0x55, 0x00, 0xeb, 0xaf, 0x00, 0xf5, 0x5f,
    0x01, 0xfb, 0xbf, 0x00, 0x75, 0x5d, 0x01, 0xfb, 0xbe, 0x02, 0x75, 0x5d, 0x05, 0xab,
    0xbe, 0x0a, 0x55, 0x5f, 0x07, 0xab, 0xaf, 0x00, 0xd6, 0x57, 0x01, 0xac, 0xab, 0x00,
    0xd8, 0x57, 0x00, 0xb0, 0xaa, 0x00, 0x50, 0x55, 0x00, 0xb0, 0x0b, 0x00, 0xd0, 0x17,
    0x00, 0xb0, 0x0b, 0x00, 0x58, 0x15, 0x00, 0xa8, 0x2a, 0x00,
};
static const unsigned char questionBits[] = {
    0xf0, 0x0f, 0x00, 0x58, 0x15, 0x00, 0xac, 0x2a, 0x00, 0x56, 0x55, 0x00, 0x2b, 0xa8,
    0x00, 0x15, 0x50, 0x01, 0x0b, 0xa0, 0x00, 0x05, 0x60, 0x01, 0x0b, 0xa0, 0x00, 0x05,
    0x60, 0x01, 0x0b, 0xb0, 0x00, 0x00, 0x58, 0x01, 0x00, 0xaf, 0x00, 0x80, 0x55, 0x00,
    0xc0, 0x2a, 0x00, 0x40, 0x15, 0x00, 0xc0, 0x02, 0x00, 0x40, 0x01, 0x00, 0xc0, 0x02,
    0x00, 0x40, 0x01, 0x00, 0xc0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0xc0,
    0x02, 0x00, 0x40, 0x01, 0x00, 0xc0, 0x02, 0x00, 0x00, 0x01, 0x00,
};
// A row of 6 pixels still fills a whole byte, so 19 rows take 19 bytes.
static const unsigned char warningBits[] = {
    0x0c, 0x16, 0x2b, 0x15, 0x2b, 0x15, 0x2b, 0x16, 0x0a, 0x16,
    0x0a, 0x16, 0x0a, 0x00, 0x00, 0x1e, 0x0a, 0x16, 0x0a,
};
// The sizes here are the only record of the shape of each bit array. A width or height larger than
// the array provides would make XCreateBitmapFromData read past its end.
static const GvPredefInit predefBitmaps[] = {
    {"error", errorBits, 17, 17},       {"gray75", gray75Bits, 16, 16},
    {"gray50", gray50Bits, 16, 16},     {"gray25", gray25Bits, 16, 16},
    {"gray12", gray12Bits, 16, 16},     {"hourglass", hourglassBits, 19, 21},
    {"info", infoBits, 8, 21},          {"questhead", questheadBits, 20, 22},
    {"question", questionBits, 17, 27}, {"warning", warningBits, 6, 19},
};

/*
 * GvBitmap: one shared bitmap. Allocated by Gv_GetBitmap, freed when both counts are 0.
 */
typedef struct GvBitmap {
    Pixmap bitmap;
    int width, height;
    Display *display;
    // References taken by Gv_GetBitmap and Gv_AllocBitmapFromObj and not yet given back. The
    // pixmap and both table entries exist only while this is above 0.
    int resourceRefCount;
    // Tcl objects whose internal representation points here. They keep the memory of the record,
    // not its pixmap, so a record with 0 resource references can remain until the last object lets
    // go.
    int objRefCount;
    // Set to NULL once the last resource reference is gone, so check resourceRefCount before
    // following it.
    Tcl_HashEntry *nameHashPtr; /* entry in bitmapNameTable */
    Tcl_HashEntry *idHashPtr;   /* entry in bitmapIdTable */
    struct GvBitmap *nextPtr;   /* same name on another display */
} GvBitmap;

/* Per thread: the predefined-bitmap table. */
typedef struct GvBitmapThreadState {
    int initialized;
    Tcl_HashTable predefBitmapTable;
} GvBitmapThreadState;
static Tcl_ThreadDataKey bitmapKey;

GV_LOCAL void FreeBitmapObjProc(Tcl_Obj *objPtr);
GV_LOCAL void DupBitmapObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr);
// There is no update-string procedure, so an object of this type must already have its string;
// InitBitmapObj sees to that before it changes the type.
static Tcl_ObjType gvBitmapObjType = {(char *)"bitmap", FreeBitmapObjProc, DupBitmapObjProc, NULL,
                                      NULL};

/* The thread's predefined table, filled with the built-in bitmaps at first use. */
Tcl_HashTable *GvGetBitmapPredefTable(void)
{
    // Tcl hands out this block zeroed the first time a thread asks for it, which is why
    // initialized starts at 0.
    GvBitmapThreadState *tsdPtr =
        (GvBitmapThreadState *)Tcl_GetThreadData(&bitmapKey, sizeof(GvBitmapThreadState));
    if (!tsdPtr->initialized) {
        // The flag and the table must be ready before the loop: Gv_DefineBitmap calls this
        // function again, and would recurse without end if initialized were still 0.
        tsdPtr->initialized = 1;
        Tcl_InitHashTable(&tsdPtr->predefBitmapTable, TCL_STRING_KEYS);
        for (size_t i = 0; i < sizeof(predefBitmaps) / sizeof(predefBitmaps[0]); i++) {
            Gv_DefineBitmap(NULL, predefBitmaps[i].name, (const char *)predefBitmaps[i].bits,
                            predefBitmaps[i].width, predefBitmaps[i].height);
        }
    }
    return &tsdPtr->predefBitmapTable;
}

/* Sets up the display's bitmap tables on first use. */
GV_LOCAL void BitmapInit(GvDisplayRec *dispPtr)
{
    GvGetBitmapPredefTable();
    if (!dispPtr->bitmapInit) {
        dispPtr->bitmapInit = 1;
        Tcl_InitHashTable(&dispPtr->bitmapNameTable, TCL_STRING_KEYS);
        // The key is an array of ints: with 8-byte pointers and 4-byte ints it has 2 + 2 = 4
        // elements.
        Tcl_InitHashTable(&dispPtr->bitmapDataTable, GV_BITMAP_KEY_INTS);
        // The pixmap id itself is the key, cast to a pointer, so lookups must pass the id and not
        // the address of a variable holding it.
        Tcl_InitHashTable(&dispPtr->bitmapIdTable, TCL_ONE_WORD_KEYS);
    }
}

/*
 * Gv_DefineBitmap --
 *	Makes the bits available under a name (the caller keeps them alive). An existing name
 *	fails with a message.
 */
int Gv_DefineBitmap(Tcl_Interp *interp, const char *name, const char *source, int width, int height)
{
    Tcl_HashTable *tablePtr = GvGetBitmapPredefTable();
    int isNew;
    // A table with string keys copies the name, so only the bits have to outlive the call.
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(tablePtr, name, &isNew);
    // The first definition stays untouched. A NULL interp just means that no message is left.
    if (!isNew) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "bitmap \"", name, "\" is already defined", (char *)NULL);
        }
        return TCL_ERROR;
    }
    GvPredefBitmap *predefPtr = (GvPredefBitmap *)Tcl_Alloc(sizeof(GvPredefBitmap));
    predefPtr->source = source;
    predefPtr->width = width;
    predefPtr->height = height;
    predefPtr->native = 0;
    Tcl_SetHashValue(hPtr, predefPtr);
    return TCL_OK;
}

/*
 * Gv_GetBitmap --
 *	A shared bitmap for a name: "@" and a file name (not in safe interpreters), or a
 *	defined name. None with a message on failure. Give it back with Gv_FreeBitmap.
 */
Pixmap Gv_GetBitmap(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    BitmapInit(dispPtr);
    int isNew;
    // The entry is made before it is known whether the name is good, so from here on each failure
    // has to go through the error label, which takes an unused entry out again.
    Tcl_HashEntry *nameHashPtr = Tcl_CreateHashEntry(&dispPtr->bitmapNameTable, name, &isNew);
    GvBitmap *existing = NULL;
    if (!isNew) {
        existing = (GvBitmap *)Tcl_GetHashValue(nameHashPtr);
        for (GvBitmap *p = existing; p != NULL; p = p->nextPtr) {
            if (p->display == Gv_Display(gvwin)) {
                // While a reference is held, asking again for the same name gives the same pixmap;
                // an "@" file is not read a second time.
                p->resourceRefCount++;
                return p->bitmap;
            }
        }
    }
    Pixmap bitmap = None;
    int width = 0, height = 0;
    Drawable root = RootWindow(Gv_Display(gvwin), Gv_ScreenNumber(gvwin));
    if (name[0] == '@') {
        if (interp != NULL && Tcl_IsSafe(interp)) {
            Tcl_AppendResult(interp, "can't specify bitmap with '@' in a", " safe interpreter",
                             (char *)NULL);
            goto error;
        }
        Tcl_DString buffer;
        // The result may point into buffer, so buffer is freed only after the file has been read
        // and any message written. When the result is NULL, Tcl has already released it.
        const char *fileName = Tcl_TranslateFileName(interp, name + 1, &buffer);
        if (fileName == NULL) {
            goto error;
        }
        unsigned int w, h;
        int dummy2;
        // The hot spot is not wanted here, so both of its values go into the same throwaway
        // variable.
        if (GvReadBitmapFile(Gv_Display(gvwin), root, fileName, &w, &h, &bitmap, &dummy2,
                             &dummy2) != 0) {
            if (interp != NULL) {
                Tcl_AppendResult(interp, "error reading bitmap file \"", fileName, "\"",
                                 (char *)NULL);
            }
            Tcl_DStringFree(&buffer);
            goto error;
        }
        width = (int)w;
        height = (int)h;
        Tcl_DStringFree(&buffer);
    } else {
        Tcl_HashEntry *predefHashPtr = Tcl_FindHashEntry(GvGetBitmapPredefTable(), name);
        if (predefHashPtr == NULL) {
            if (interp != NULL) {
                Tcl_AppendResult(interp, "bitmap \"", name, "\" not defined", (char *)NULL);
            }
            goto error;
        }
        GvPredefBitmap *predefPtr = (GvPredefBitmap *)Tcl_GetHashValue(predefHashPtr);
        if (predefPtr->native) {
            Tcl_Panic("native bitmap creation failed");
        }
        // Xlib sends the bits to the server, so the pixmap does not depend on the source
        // afterwards. The source is still needed for the next time the pixmap has to be made.
        bitmap = XCreateBitmapFromData(Gv_Display(gvwin), root, predefPtr->source,
                                       (unsigned)predefPtr->width, (unsigned)predefPtr->height);
        width = predefPtr->width;
        height = predefPtr->height;
        if (bitmap == None) {
            if (interp != NULL) {
                Tcl_AppendResult(interp, "bitmap \"", name, "\" could not be made", (char *)NULL);
            }
            goto error;
        }
    }
    {
        // The record sits in a block of its own because C++ does not allow a goto to jump past an
        // initialised variable into its scope, and the error label follows.
        GvBitmap *bitmapPtr = (GvBitmap *)Tcl_Alloc(sizeof(GvBitmap));
        bitmapPtr->bitmap = bitmap;
        bitmapPtr->width = width;
        bitmapPtr->height = height;
        bitmapPtr->display = Gv_Display(gvwin);
        bitmapPtr->resourceRefCount = 1;
        bitmapPtr->objRefCount = 0;
        bitmapPtr->nameHashPtr = nameHashPtr;
        // isNew is reused here and no longer tells whether the name entry was new; the error path
        // tests existing instead.
        bitmapPtr->idHashPtr = Tcl_CreateHashEntry(&dispPtr->bitmapIdTable, (char *)bitmap, &isNew);
        // An id already in the table would mean that a pixmap was freed without FreeBitmapRecord
        // removing its entry, so the tables could no longer be relied on.
        if (!isNew) {
            Tcl_Panic("bitmap already registered in Gv_GetBitmap");
        }
        // The new record becomes the head of the list for this name, and records for other
        // displays follow it.
        bitmapPtr->nextPtr = existing;
        Tcl_SetHashValue(nameHashPtr, bitmapPtr);
        Tcl_SetHashValue(bitmapPtr->idHashPtr, bitmapPtr);
        return bitmap;
    }

error:
    // With no earlier record the entry was created by this call and has no value yet, so it must
    // go: later lookups treat the value of an entry as a list of records. An entry with records
    // stays as it was.
    if (existing == NULL) {
        Tcl_DeleteHashEntry(nameHashPtr);
    }
    return None;
}

/*
 * Gv_GetBitmapFromData --
 *	A shared bitmap for bits registered under a generated name ("_gv1", ...); the same
 *	bits, width and height give the same name.
 */
Pixmap Gv_GetBitmapFromData(Tcl_Interp *interp, Gv_Window gvwin, const char *source, int width,
                            int height)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    BitmapInit(dispPtr);
    // The bits are identified by address, not by content: equal bits at two addresses get two
    // names, and so does one address used with two sizes. With 8-byte pointers the address fills
    // key[0] and key[1], the width goes in key[2] and the height in key[3].
    int key[GV_BITMAP_KEY_INTS];
    memcpy(key, &source, sizeof(source));
    key[GV_BITMAP_KEY_INTS - 2] = width;
    key[GV_BITMAP_KEY_INTS - 1] = height;
    int isNew;
    Tcl_HashEntry *dataHashPtr =
        Tcl_CreateHashEntry(&dispPtr->bitmapDataTable, (char *)key, &isNew);
    Gv_Uid name;
    if (!isNew) {
        // The name outlives the pixmap. After the last Gv_FreeBitmap the same data still leads to
        // the same name, and Gv_GetBitmap makes the pixmap again from the definition.
        name = (Gv_Uid)Tcl_GetHashValue(dataHashPtr);
    } else {
        char string[32];
        dispPtr->bitmapAutoNumber++;
        snprintf(string, sizeof(string), "_gv%d", dispPtr->bitmapAutoNumber);
        // The data table keeps the value returned by Gv_GetUid, since string is gone when this
        // block ends.
        name = Gv_GetUid(string);
        Tcl_SetHashValue(dataHashPtr, (ClientData)name);
        if (Gv_DefineBitmap(interp, name, source, width, height) != TCL_OK) {
            // The entry is taken back so that a later call does not find a name that was never
            // defined for these bits. The counter is not turned back, so the next attempt uses the
            // next number.
            Tcl_DeleteHashEntry(dataHashPtr);
            return None;
        }
    }
    return Gv_GetBitmap(interp, gvwin, name);
}

/* The bitmap record of a pixmap, or NULL. */
GV_LOCAL GvBitmap *FindBitmap(Display *display, Pixmap bitmap, const char *panicMsg)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    // The flag is tested first because the id table cannot be searched before BitmapInit has set
    // it up.
    if (dispPtr == NULL || !dispPtr->bitmapInit) {
        Tcl_Panic("%s", panicMsg);
    }
    Tcl_HashEntry *idHashPtr = Tcl_FindHashEntry(&dispPtr->bitmapIdTable, (char *)bitmap);
    // An unknown pixmap ends in a panic with the caller's message, which is why callers use the
    // result without testing it. A pixmap counts as unknown again after its last reference is
    // dropped.
    if (idHashPtr == NULL) {
        Tcl_Panic("%s", panicMsg);
    }
    return (GvBitmap *)Tcl_GetHashValue(idHashPtr);
}

/* The name a bitmap was asked for by. */
const char *Gv_NameOfBitmap(Display *display, Pixmap bitmap)
{
    // The returned string is the key stored in the name table, so it lasts only until the last
    // bitmap of that name is released. A bitmap made from data yields its generated name.
    GvBitmap *bitmapPtr =
        FindBitmap(display, bitmap, "Gv_NameOfBitmap received unknown bitmap argument");
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    return (const char *)Tcl_GetHashKey(&dispPtr->bitmapNameTable, bitmapPtr->nameHashPtr);
}

// Answers from the sizes stored in the record, without asking the server.
void Gv_SizeOfBitmap(Display *display, Pixmap bitmap, int *widthPtr, int *heightPtr)
{
    GvBitmap *bitmapPtr =
        FindBitmap(display, bitmap, "Gv_SizeOfBitmap received unknown bitmap argument");
    *widthPtr = bitmapPtr->width;
    *heightPtr = bitmapPtr->height;
}

/* Releases a record whose last reference went: pixmap, id entry, place on the name list. */
GV_LOCAL void FreeBitmapRecord(GvDisplayRec *dispPtr, GvBitmap *bitmapPtr)
{
    (void)dispPtr;
    Gv_FreePixmap(bitmapPtr->display, bitmapPtr->bitmap);
    // The server may give the same id to a later pixmap, and a stale entry would make Gv_GetBitmap
    // panic on it.
    Tcl_DeleteHashEntry(bitmapPtr->idHashPtr);
    bitmapPtr->idHashPtr = NULL;
    GvBitmap *prevPtr = (GvBitmap *)Tcl_GetHashValue(bitmapPtr->nameHashPtr);
    if (prevPtr == bitmapPtr) {
        // The name entry goes with its last record, so an entry left in the table always has at
        // least one. Otherwise the next record becomes the head.
        if (bitmapPtr->nextPtr == NULL) {
            Tcl_DeleteHashEntry(bitmapPtr->nameHashPtr);
        } else {
            Tcl_SetHashValue(bitmapPtr->nameHashPtr, bitmapPtr->nextPtr);
        }
    } else {
        // The walk has no test for the end of the list: a record with references is on the list of
        // its own name entry, so it is bound to be found.
        while (prevPtr->nextPtr != bitmapPtr) {
            prevPtr = prevPtr->nextPtr;
        }
        prevPtr->nextPtr = bitmapPtr->nextPtr;
    }
    bitmapPtr->nameHashPtr = NULL;
    bitmapPtr->nextPtr = NULL;
    // If objects still point here, the memory stays with resourceRefCount at 0, which tells them
    // that the bitmap is gone. ClearBitmapRep frees it when the last of them lets go.
    if (bitmapPtr->objRefCount == 0) {
        Tcl_Free((char *)bitmapPtr);
    }
}

/*
 * Gv_FreeBitmap --
 *	Drops one reference; the last one frees the pixmap.
 */
void Gv_FreeBitmap(Display *display, Pixmap bitmap)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL || !dispPtr->bitmapInit) {
        Tcl_Panic("Gv_FreeBitmap called before Gv_GetBitmap");
    }
    GvBitmap *bitmapPtr =
        FindBitmap(display, bitmap, "Gv_FreeBitmap received unknown bitmap argument");
    // With a count of 2, the first call leaves 1 and the pixmap in use; the second reaches 0 and
    // releases it.
    if (--bitmapPtr->resourceRefCount == 0) {
        FreeBitmapRecord(dispPtr, bitmapPtr);
    }
}

// Returns NULL both for an object of another type and for a "bitmap" object with nothing cached. A
// record it does return may already be released.
GV_LOCAL GvBitmap *ObjBitmap(Tcl_Obj *objPtr)
{
    return (objPtr->typePtr == &gvBitmapObjType) ? (GvBitmap *)objPtr->internalRep.otherValuePtr
                                                 : NULL;
}

// Ends the object's hold on its record but leaves type and string alone. If resourceRefCount is 0
// and objRefCount is 2, the first object to clear leaves 1 and the second frees the memory. The
// caller must not use the record afterwards unless it has resource references.
GV_LOCAL void ClearBitmapRep(Tcl_Obj *objPtr)
{
    GvBitmap *bitmapPtr = ObjBitmap(objPtr);
    if (bitmapPtr != NULL) {
        bitmapPtr->objRefCount--;
        if (bitmapPtr->objRefCount == 0 && bitmapPtr->resourceRefCount == 0) {
            Tcl_Free((char *)bitmapPtr);
        }
        objPtr->internalRep.otherValuePtr = NULL;
    }
}

// Called by Tcl when the object changes type or dies; the resource reference count is not touched,
// so the pixmap is unaffected.
GV_LOCAL void FreeBitmapObjProc(Tcl_Obj *objPtr)
{
    ClearBitmapRep(objPtr);
    objPtr->typePtr = NULL;
}

// The copy shares the record and must be counted, or clearing one of the two objects could free
// memory that the other still points to. It takes no resource reference of its own.
GV_LOCAL void DupBitmapObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr)
{
    GvBitmap *bitmapPtr = ObjBitmap(srcPtr);
    dupPtr->typePtr = srcPtr->typePtr;
    dupPtr->internalRep.otherValuePtr = bitmapPtr;
    if (bitmapPtr != NULL) {
        bitmapPtr->objRefCount++;
    }
}

// Turns an object into a "bitmap" object with nothing cached. One that already has the type keeps
// its pointer, even to a released record, so callers test resourceRefCount next.
GV_LOCAL void InitBitmapObj(Tcl_Obj *objPtr)
{
    if (objPtr->typePtr == &gvBitmapObjType) {
        return;
    }
    // The string has to be produced before the old representation is freed, since it may exist
    // only in that form.
    Tcl_GetString(objPtr);
    if (objPtr->typePtr != NULL && objPtr->typePtr->freeIntRepProc != NULL) {
        objPtr->typePtr->freeIntRepProc(objPtr);
    }
    objPtr->typePtr = &gvBitmapObjType;
    objPtr->internalRep.otherValuePtr = NULL;
}

// Overwrites the pointer without giving up an earlier one, so the object must have been cleared
// first or its old record would keep a count too many.
GV_LOCAL void SetBitmapRep(Tcl_Obj *objPtr, GvBitmap *bitmapPtr)
{
    objPtr->internalRep.otherValuePtr = bitmapPtr;
    if (bitmapPtr != NULL) {
        bitmapPtr->objRefCount++;
    }
}

/*
 * Gv_AllocBitmapFromObj --
 *	Like Gv_GetBitmap for the object's string, caching the bitmap in the object.
 */
Pixmap Gv_AllocBitmapFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitBitmapObj(objPtr);
    GvBitmap *bitmapPtr = ObjBitmap(objPtr);
    // The pixmap of this cached record was freed in the meantime. Clearing may free the record as
    // well, so the local pointer is dropped too, and the name is looked up afresh below.
    if (bitmapPtr != NULL && bitmapPtr->resourceRefCount == 0) {
        ClearBitmapRep(objPtr);
        bitmapPtr = NULL;
    }
    if (bitmapPtr != NULL) {
        if (bitmapPtr->display == Gv_Display(gvwin)) {
            bitmapPtr->resourceRefCount++;
            return bitmapPtr->bitmap;
        }
        // The cached record is live but belongs to another display. Its name entry is still valid,
        // so the list behind it is tried before a full lookup by string.
        GvBitmap *firstPtr = (GvBitmap *)Tcl_GetHashValue(bitmapPtr->nameHashPtr);
        ClearBitmapRep(objPtr);
        for (GvBitmap *p = firstPtr; p != NULL; p = p->nextPtr) {
            if (p->display == Gv_Display(gvwin)) {
                p->resourceRefCount++;
                SetBitmapRep(objPtr, p);
                return p->bitmap;
            }
        }
    }
    // On failure the object stays a "bitmap" object with a NULL pointer, and the next call simply
    // tries the string again.
    Pixmap bitmap = Gv_GetBitmap(interp, gvwin, Gv_GetUid(Tcl_GetString(objPtr)));
    if (bitmap != None) {
        GvDisplayRec *dispPtr = gvwin->displayRec;
        // The result needs no test, because Gv_GetBitmap has just returned this id from a
        // registered record.
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->bitmapIdTable, (char *)bitmap);
        SetBitmapRep(objPtr, (GvBitmap *)Tcl_GetHashValue(hPtr));
    }
    return bitmap;
}

/* The live bitmap of the object's string for the window's display; fatal when none. */
GV_LOCAL GvBitmap *GetBitmapFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitBitmapObj(objPtr);
    GvBitmap *bitmapPtr = ObjBitmap(objPtr);
    // The cached pointer counts only if its pixmap is live and on the window's display. Otherwise
    // the string is looked up in the name table, and nothing is created.
    if (bitmapPtr != NULL && bitmapPtr->resourceRefCount > 0 &&
        bitmapPtr->display == Gv_Display(gvwin)) {
        return bitmapPtr;
    }
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->bitmapInit) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->bitmapNameTable, Tcl_GetString(objPtr));
        if (hPtr != NULL) {
            for (GvBitmap *p = (GvBitmap *)Tcl_GetHashValue(hPtr); p != NULL; p = p->nextPtr) {
                if (p->display == Gv_Display(gvwin)) {
                    // The old pointer may lead to a released record or to another display's, so it
                    // is given up before the new one is counted. Clearing cannot free p, which
                    // still has resource references.
                    ClearBitmapRep(objPtr);
                    SetBitmapRep(objPtr, p);
                    return p;
                }
            }
        }
    }
    Tcl_Panic("GetBitmapFromObj called with non-existent bitmap!");
    return NULL;
}

// Takes no reference: the pixmap stays valid only as long as the one from an earlier
// Gv_AllocBitmapFromObj or Gv_GetBitmap is held.
Pixmap Gv_GetBitmapFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    return GetBitmapFromObj(gvwin, objPtr)->bitmap;
}

/* Releases the reference Gv_AllocBitmapFromObj took. */
void Gv_FreeBitmapFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    // The object goes on pointing at the record, so its memory outlives the pixmap if this was the
    // last reference. The next Gv_AllocBitmapFromObj notices the count of 0 and looks the name up
    // again.
    GvBitmap *bitmapPtr = GetBitmapFromObj(gvwin, objPtr);
    Gv_FreeBitmap(Gv_Display(gvwin), bitmapPtr->bitmap);
}

/* Reads the next C-style number of an XBM text; returns 0 at the end of the text. */
GV_LOCAL int NextNumber(const char **pPtr, long *valuePtr)
{
    const char *p = *pPtr;
    while (*p != '\0' && !(*p >= '0' && *p <= '9')) {
        // The closing brace ends the data, so digits after it are not taken for pixels. *pPtr is
        // left unchanged when nothing is found.
        if (*p == '}') {
            return 0;
        }
        p++;
    }
    if (*p == '\0') {
        return 0;
    }
    // Base 0 accepts hexadecimal, octal and decimal: from "0x3c, 10}" successive calls give 60,
    // then 10, then report the end.
    char *end;
    *valuePtr = strtol(p, &end, 0);
    *pPtr = end;
    return 1;
}

/* The number following "#define ..._SUFFIX" in the text, or -1. */
GV_LOCAL long DefineValue(const char *text, const char *suffix)
{
    const char *p = text;
    size_t n = strlen(suffix);
    while ((p = strstr(p, "#define")) != NULL) {
        p += 7;
        while (*p == ' ' || *p == '\t')
            p++;
        const char *nameStart = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n')
            p++;
        // p now stands just behind the macro name, so the suffix is compared backwards from there.
        // The length test keeps p - n from reaching before the name. For "#define foo_width 16"
        // the six characters before p are "_width", and 16 is returned.
        if ((size_t)(p - nameStart) >= n && strncmp(p - n, suffix, n) == 0) {
            char *end;
            long v = strtol(p, &end, 0);
            // A matching name with no number after it is passed over, and the search goes on with
            // the next "#define".
            if (end != p) {
                return v;
            }
        }
    }
    return -1;
}

/*
 * GvReadBitmapFile --
 *	Reads an XBM file into a new 1-bit pixmap. Returns 0 with the size and hot spot (-1 when
 *	the file has none), or 2 when the file cannot be read as XBM.
 */
int GvReadBitmapFile(Display *display, Drawable d, const char *filename, unsigned int *widthReturn,
                     unsigned int *heightReturn, Pixmap *bitmapReturn, int *xHotReturn,
                     int *yHotReturn)
{
    // No interpreter is passed, so a failed open leaves no message; Gv_GetBitmap writes its own.
    Tcl_Channel chan = Tcl_OpenFileChannel(NULL, filename, "r", 0);
    if (chan == NULL) {
        return 2;
    }
    Tcl_Obj *textObj = Tcl_NewObj();
    // This function owns the text and must release it on each way out. text and bitsPtr point into
    // it, so all parsing has to be finished by then.
    Tcl_IncrRefCount(textObj);
    // Reads at most 1 << 22 = 4194304 characters; a bitmap whose data is cut off by this is
    // rejected below for having too few numbers.
    int got = Tcl_ReadChars(chan, textObj, 1 << 22, 0);
    Tcl_Close(NULL, chan);
    if (got < 0) {
        Tcl_DecrRefCount(textObj);
        return 2;
    }
    const char *text = Tcl_GetString(textObj);
    long width = DefineValue(text, "_width");
    long height = DefineValue(text, "_height");
    const char *bitsPtr = strchr(text, '{');
    // A missing size comes back as -1 and is caught here too. The upper limit keeps the byte count
    // within an int: at most 1250 * 10000 = 12500000.
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000 || bitsPtr == NULL) {
        Tcl_DecrRefCount(textObj);
        return 2;
    }
    // Rounds up to whole bytes: a width of 16 gives 2 and a width of 17 gives 3.
    int bytesPerLine = (int)(width + 7) / 8;
    int numBytes = bytesPerLine * (int)height;
    char *data = Tcl_Alloc((unsigned)numBytes);
    memset(data, 0, (size_t)numBytes);
    bitsPtr++;
    int i;
    for (i = 0; i < numBytes; i++) {
        long value;
        if (!NextNumber(&bitsPtr, &value)) {
            break;
        }
        // One number fills one byte, so only the low eight bits of a larger value are kept.
        data[i] = (char)value;
    }
    // Too few numbers make the file invalid, while surplus ones are never read.
    if (i < numBytes) {
        Tcl_Free(data);
        Tcl_DecrRefCount(textObj);
        return 2;
    }
    *xHotReturn = (int)DefineValue(text, "_x_hot");
    *yHotReturn = (int)DefineValue(text, "_y_hot");
    Tcl_DecrRefCount(textObj);
    *bitmapReturn = XCreateBitmapFromData(display, d, data, (unsigned)width, (unsigned)height);
    // Xlib has already taken the bits, so the buffer can go whether or not the pixmap was made.
    // The size is passed back only on success.
    Tcl_Free(data);
    if (*bitmapReturn == None) {
        return 2;
    }
    *widthReturn = (unsigned)width;
    *heightReturn = (unsigned)height;
    return 0;
}

/*
 * GvDebugBitmap --
 *	A list of {resourceRefCount objRefCount} pairs for each bitmap of the name.
 */
Tcl_Obj *GvDebugBitmap(Gv_Window gvwin, const char *name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Tcl_Obj *resultPtr = Tcl_NewObj();
    // Before BitmapInit has run there is no table to search, so the answer is an empty list.
    if (!dispPtr->bitmapInit) {
        return resultPtr;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->bitmapNameTable, name);
    if (hPtr != NULL) {
        // The pairs run from the newest record to the oldest. One bitmap with two users and one
        // object caching it gives {2 1}. Released records are off the list and do not show up,
        // even if objects still point to them.
        for (GvBitmap *p = (GvBitmap *)Tcl_GetHashValue(hPtr); p != NULL; p = p->nextPtr) {
            Tcl_Obj *pair[2] = {Tcl_NewIntObj(p->resourceRefCount), Tcl_NewIntObj(p->objRefCount)};
            Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewListObj(2, pair));
        }
    }
    return resultPtr;
}
