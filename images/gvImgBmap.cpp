/*
 * gvImgBmap.cpp --
 *
 *	The "bitmap" image type: two colours from X bitmap (XBM) data with an optional mask, and
 *	the XBM parser (GvGetBitmapData) it shares with the rest of the toolkit.
 */
#include "gvImgInt.h"
#include "gvConfig.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/*
 * GvBitmapMaster: the type's master record. Allocated by BitmapCreate, freed by
 * BitmapDelete. bits/maskData NULL: no data yet; imageMaster NULL while deleting.
 */
typedef struct GvBitmapMaster {
    Gv_ImageMaster imageMaster;
    Tcl_Interp *interp;
    Tcl_Command imageCmd;
    int width, height;
    char *bits;     /* ((width + 7) / 8) * height bytes (Tcl_Alloc), or NULL */
    char *maskData; /* same layout, or NULL */
    Gv_Uid fgUid;   /* -foreground */
    Gv_Uid bgUid;   /* -background; empty: transparent */
    char *fileString, *dataString, *maskFileString, *maskDataString; /* owned by the template */
    struct GvBitmapInstance *instances;
} GvBitmapMaster;

/*
 * GvBitmapInstance: one per window using the image. Allocated by BitmapGet, freed by
 * BitmapFree when its count drops to 0. gc None: drawn as nothing (colour failed).
 */
typedef struct GvBitmapInstance {
    int refCount;
    GvBitmapMaster *master;
    Gv_Window window;
    XColor *fg, *bg; /* bg NULL: transparent background */
    Pixmap bitmap, mask;
    GC gc;
    struct GvBitmapInstance *next;
} GvBitmapInstance;

#define BOFF(f) ((int)offsetof(GvBitmapMaster, f))
static Gv_ConfigTemplate bitmapSpecs[] = {
    {GV_CFG_UID, "-background", NULL, NULL, "", BOFF(bgUid), 0, NULL},
    {GV_CFG_STRING, "-data", NULL, NULL, NULL, BOFF(dataString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-file", NULL, NULL, NULL, BOFF(fileString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_UID, "-foreground", NULL, NULL, "#000000", BOFF(fgUid), 0, NULL},
    {GV_CFG_STRING, "-maskdata", NULL, NULL, NULL, BOFF(maskDataString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-maskfile", NULL, NULL, NULL, BOFF(maskFileString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

/* The largest bitmap accepted from XBM data (per side); keeps the byte count sane. */
#define GV_XBM_MAX_SIDE 32767

/* ---------------------------------------------------------------------------------------- */
/* XBM parsing.                                                                               */

/* A source of XBM words: a string or an open channel. */
typedef struct XbmSource {
    const char *string; /* text being parsed, or NULL */
    Tcl_Channel chan;   /* or the file */
    char word[101];
    int wordLength;
} XbmSource;

/* The next character of the source, or -1 at the end. */
GV_LOCAL int XbmGetChar(XbmSource *src)
{
    if (src->string != NULL) {
        if (*src->string == '\0') {
            return -1;
        }
        return (unsigned char)*src->string++;
    }
    char c;
    if (Tcl_Read(src->chan, &c, 1) != 1) {
        return -1;
    }
    return (unsigned char)c;
}

/*
 * NextBitmapWord --
 *	Reads the next word (a run of characters other than white space and commas, at most
 *	100) into src->word. Returns 0 at the end of input or for a word that is too long.
 */
GV_LOCAL int NextBitmapWord(XbmSource *src)
{
    int c;
    src->wordLength = 0;
    do {
        c = XbmGetChar(src);
    } while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
             c == ',');
    while (c != -1 && !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
                        c == '\v' || c == ',')) {
        if (src->wordLength >= 100) {
            return 0;
        }
        src->word[src->wordLength++] = (char)c;
        c = XbmGetChar(src);
    }
    src->word[src->wordLength] = '\0';
    return src->wordLength > 0;
}

/* A C integer (decimal, 0x hex, 0 octal) filling the whole word. 1 on success. */
GV_LOCAL int WordInteger(const char *word, long *valuePtr)
{
    char *end;
    if (word[0] == '\0') {
        return 0;
    }
    long v = strtol(word, &end, 0);
    if (end == word || *end != '\0') {
        return 0;
    }
    *valuePtr = v;
    return 1;
}

/* 1 if word has at least minLength characters and ends with suffix. */
GV_LOCAL int EndsWith(const char *word, int length, const char *suffix, int minLength)
{
    int n = (int)strlen(suffix);
    return length >= minLength && strcmp(word + length - n, suffix) == 0;
}

/* The low 8 bits of a data word; -1 when it holds no number. */
GV_LOCAL int DataByte(const char *word)
{
    char *end;
    const char *p = word;
    long v = strtol(p, &end, 0);
    if (end == p) {
        return -1;
    }
    return (int)(v & 0xff);
}

/*
 * GvGetBitmapData --
 *	Parses XBM text (string when not NULL, else the file) into a new block of bitmap bytes
 *	(Tcl_Alloc; the caller frees it) with the size and hot spot ((-1, -1) when none). NULL
 *	with a message in interp (when not NULL) on failure.
 */
char *GvGetBitmapData(Tcl_Interp *interp, const char *string, const char *fileName,
                      int *widthPtr, int *heightPtr, int *hotXPtr, int *hotYPtr)
{
    XbmSource src;
    memset(&src, 0, sizeof(src));
    if (string != NULL) {
        src.string = string;
    } else {
        if (interp != NULL && Tcl_IsSafe(interp)) {
            Tcl_AppendResult(interp, "can't get bitmap data from a file in a safe interpreter",
                             (char *)NULL);
            return NULL;
        }
        Tcl_DString buffer;
        const char *expanded = Tcl_TranslateFileName(interp, fileName, &buffer);
        if (expanded == NULL) {
            return NULL;
        }
        src.chan = Tcl_OpenFileChannel(interp, expanded, "r", 0);
        Tcl_DStringFree(&buffer);
        if (src.chan == NULL) {
            if (interp != NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "couldn't read bitmap file \"", fileName,
                                 "\": ", Tcl_PosixError(interp), (char *)NULL);
            }
            return NULL;
        }
        Tcl_SetChannelOption(interp, src.chan, "-translation", "binary");
        Tcl_SetChannelOption(interp, src.chan, "-encoding", "binary");
    }

    long width = 0, height = 0, hotX = -1, hotY = -1;
    char *data = NULL;
    const char *message = "format error in bitmap data";
    int ok = 0;
    for (;;) {
        if (!NextBitmapWord(&src)) {
            goto done;
        }
        long *target = NULL;
        if (EndsWith(src.word, src.wordLength, "_width", 6)) {
            target = &width;
        } else if (EndsWith(src.word, src.wordLength, "_height", 7)) {
            target = &height;
        } else if (EndsWith(src.word, src.wordLength, "_x_hot", 6)) {
            target = &hotX;
        } else if (EndsWith(src.word, src.wordLength, "_y_hot", 6)) {
            target = &hotY;
        } else if (strcmp(src.word, "char") == 0) {
            break;
        } else if (strcmp(src.word, "{") == 0) {
            message = "format error in bitmap data; looks like it's an obsolete X10 bitmap file";
            goto done;
        }
        if (target != NULL) {
            if (!NextBitmapWord(&src) || !WordInteger(src.word, target)) {
                goto done;
            }
        }
    }
    /* The data section: skip to "{", then one number per byte. */
    do {
        if (!NextBitmapWord(&src)) {
            goto done;
        }
    } while (strcmp(src.word, "{") != 0);
    if (width < 1 || height < 1 || width > GV_XBM_MAX_SIDE || height > GV_XBM_MAX_SIDE) {
        goto done;
    }
    {
        int64_t numBytes = (int64_t)((width + 7) / 8) * height;
        data = Tcl_Alloc((unsigned)numBytes);
        for (int64_t i = 0; i < numBytes; i++) {
            if (!NextBitmapWord(&src)) {
                goto done;
            }
            int b = DataByte(src.word);
            if (b < 0) {
                goto done;
            }
            data[i] = (char)b;
        }
    }
    ok = 1;

done:
    if (src.chan != NULL) {
        Tcl_Close(NULL, src.chan);
    }
    if (!ok) {
        if (data != NULL) {
            Tcl_Free(data);
        }
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, message, (char *)NULL);
        }
        return NULL;
    }
    *widthPtr = (int)width;
    *heightPtr = (int)height;
    *hotXPtr = (int)hotX;
    *hotYPtr = (int)hotY;
    return data;
}

/* ---------------------------------------------------------------------------------------- */
/* Instances.                                                                                 */

/* Frees an instance's colours, pixmaps and GC (not the record). */
GV_LOCAL void FreeInstanceResources(GvBitmapInstance *instPtr)
{
    Display *display = Gv_Display(instPtr->window);
    if (instPtr->fg != NULL) {
        Gv_FreeColor(instPtr->fg);
        instPtr->fg = NULL;
    }
    if (instPtr->bg != NULL) {
        Gv_FreeColor(instPtr->bg);
        instPtr->bg = NULL;
    }
    if (instPtr->bitmap != None) {
        Gv_FreePixmap(display, instPtr->bitmap);
        instPtr->bitmap = None;
    }
    if (instPtr->mask != None) {
        Gv_FreePixmap(display, instPtr->mask);
        instPtr->mask = None;
    }
    if (instPtr->gc != None) {
        XFreeGC(display, instPtr->gc);
        instPtr->gc = None;
    }
}

/*
 * ConfigureBitmapInstance --
 *	Rebuilds the instance's colours, pixmaps and GC from the master. A colour that cannot
 *	be had is reported as a background error and leaves the instance without a GC.
 */
GV_LOCAL void ConfigureBitmapInstance(GvBitmapInstance *instPtr)
{
    GvBitmapMaster *masterPtr = instPtr->master;
    Gv_Window gvwin = instPtr->window;
    Display *display = Gv_Display(gvwin);
    FreeInstanceResources(instPtr);

    if (masterPtr->bgUid != NULL && masterPtr->bgUid[0] != '\0') {
        instPtr->bg = Gv_GetColor(masterPtr->interp, gvwin, masterPtr->bgUid);
        if (instPtr->bg == NULL) {
            goto error;
        }
    }
    instPtr->fg = Gv_GetColor(masterPtr->interp, gvwin, masterPtr->fgUid);
    if (instPtr->fg == NULL) {
        goto error;
    }
    if (masterPtr->bits != NULL) {
        Window root = RootWindow(display, Gv_ScreenNumber(gvwin));
        instPtr->bitmap = XCreateBitmapFromData(display, root, masterPtr->bits,
                                                (unsigned)masterPtr->width,
                                                (unsigned)masterPtr->height);
        if (masterPtr->maskData != NULL) {
            instPtr->mask = XCreateBitmapFromData(display, root, masterPtr->maskData,
                                                  (unsigned)masterPtr->width,
                                                  (unsigned)masterPtr->height);
        }
    }
    {
        XGCValues values;
        unsigned long mask = GCForeground | GCGraphicsExposures;
        values.foreground = instPtr->fg->pixel;
        values.graphics_exposures = False;
        if (instPtr->bg != NULL) {
            values.background = instPtr->bg->pixel;
            mask |= GCBackground;
            if (instPtr->mask != None) {
                values.clip_mask = instPtr->mask;
                mask |= GCClipMask;
            }
        } else {
            values.background = instPtr->fg->pixel;
            mask |= GCBackground;
            values.clip_mask = instPtr->bitmap;
            mask |= GCClipMask;
        }
        instPtr->gc = XCreateGC(display, Gv_WindowId(gvwin) ? Gv_WindowId(gvwin) : None, mask,
                                &values);
    }
    return;

error:
    Tcl_AddErrorInfo(masterPtr->interp, "\n    (while configuring image \"");
    Tcl_AddErrorInfo(masterPtr->interp, Gv_NameOfImage(masterPtr->imageMaster));
    Tcl_AddErrorInfo(masterPtr->interp, "\")");
    Tcl_BackgroundError(masterPtr->interp);
    FreeInstanceResources(instPtr);
}

/* getProc: the window's instance (shared per window, counted). */
GV_LOCAL ClientData BitmapGet(Gv_Window gvwin, ClientData masterData)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)masterData;
    for (GvBitmapInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        if (p->window == gvwin) {
            p->refCount++;
            return p;
        }
    }
    GvBitmapInstance *instPtr = (GvBitmapInstance *)Tcl_Alloc(sizeof(GvBitmapInstance));
    memset(instPtr, 0, sizeof(GvBitmapInstance));
    instPtr->refCount = 1;
    instPtr->master = masterPtr;
    instPtr->window = gvwin;
    instPtr->next = masterPtr->instances;
    masterPtr->instances = instPtr;
    ConfigureBitmapInstance(instPtr);
    if (instPtr->next == NULL) {
        Gv_ImageChanged(masterPtr->imageMaster, 0, 0, 0, 0, masterPtr->width, masterPtr->height);
    }
    return instPtr;
}

/* displayProc: the bitmap's 1 bits in the foreground, its 0 bits in the background. */
GV_LOCAL void BitmapDisplay(ClientData instanceData, Display *display, Drawable drawable,
                            int imageX, int imageY, int width, int height, int drawableX,
                            int drawableY)
{
    GvBitmapInstance *instPtr = (GvBitmapInstance *)instanceData;
    if (instPtr->gc == None || instPtr->bitmap == None) {
        return;
    }
    int masking = (instPtr->mask != None) || (instPtr->bg == NULL);
    if (masking) {
        XSetClipOrigin(display, instPtr->gc, drawableX - imageX, drawableY - imageY);
    }
    XCopyPlane(display, instPtr->bitmap, drawable, instPtr->gc, imageX, imageY, (unsigned)width,
               (unsigned)height, drawableX, drawableY, 1);
    if (masking) {
        XSetClipOrigin(display, instPtr->gc, 0, 0);
    }
}

/* freeProc: one user fewer; the last one frees the instance. */
GV_LOCAL void BitmapFree(ClientData instanceData, Display *)
{
    GvBitmapInstance *instPtr = (GvBitmapInstance *)instanceData;
    if (--instPtr->refCount > 0) {
        return;
    }
    FreeInstanceResources(instPtr);
    GvBitmapMaster *masterPtr = instPtr->master;
    for (GvBitmapInstance **pp = &masterPtr->instances; *pp != NULL; pp = &(*pp)->next) {
        if (*pp == instPtr) {
            *pp = instPtr->next;
            break;
        }
    }
    Tcl_Free((char *)instPtr);
}

/* ---------------------------------------------------------------------------------------- */
/* Masters.                                                                                   */

/*
 * ConfigureBitmapMaster --
 *	Applies options (strings or, with GV_CFG_OBJS, objects) and re-reads the bitmap and
 *	mask data; then reconfigures every instance and reports the whole image changed.
 */
GV_LOCAL int ConfigureBitmapMaster(GvBitmapMaster *masterPtr, int argc, const char **argv,
                                   int flags)
{
    Gv_Window mainWin = Gv_MainWindow(masterPtr->interp);
    if (Gv_ConfigureWidget(masterPtr->interp, mainWin, bitmapSpecs, argc, argv,
                           (char *)masterPtr, flags) != TCL_OK) {
        return TCL_ERROR;
    }
    int hotX, hotY;
    if (masterPtr->bits != NULL) {
        Tcl_Free(masterPtr->bits);
        masterPtr->bits = NULL;
    }
    if (masterPtr->maskData != NULL) {
        Tcl_Free(masterPtr->maskData);
        masterPtr->maskData = NULL;
    }
    int haveData = masterPtr->dataString != NULL && masterPtr->dataString[0] != '\0';
    int haveFile = masterPtr->fileString != NULL && masterPtr->fileString[0] != '\0';
    if (haveData || haveFile) {
        masterPtr->bits = GvGetBitmapData(masterPtr->interp,
                                          haveData ? masterPtr->dataString : NULL,
                                          masterPtr->fileString, &masterPtr->width,
                                          &masterPtr->height, &hotX, &hotY);
        if (masterPtr->bits == NULL) {
            return TCL_ERROR;
        }
    }
    int haveMaskData = masterPtr->maskDataString != NULL && masterPtr->maskDataString[0] != '\0';
    int haveMaskFile = masterPtr->maskFileString != NULL && masterPtr->maskFileString[0] != '\0';
    if (haveMaskData || haveMaskFile) {
        if (masterPtr->bits == NULL) {
            Tcl_SetObjResult(masterPtr->interp,
                             Tcl_NewStringObj("can't have mask without bitmap", -1));
            return TCL_ERROR;
        }
        int maskWidth, maskHeight;
        masterPtr->maskData = GvGetBitmapData(
            masterPtr->interp, haveMaskData ? masterPtr->maskDataString : NULL,
            masterPtr->maskFileString, &maskWidth, &maskHeight, &hotX, &hotY);
        if (masterPtr->maskData == NULL) {
            return TCL_ERROR;
        }
        if (maskWidth != masterPtr->width || maskHeight != masterPtr->height) {
            Tcl_Free(masterPtr->maskData);
            masterPtr->maskData = NULL;
            Tcl_SetObjResult(masterPtr->interp,
                             Tcl_NewStringObj("bitmap and mask have different sizes", -1));
            return TCL_ERROR;
        }
    }
    for (GvBitmapInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        ConfigureBitmapInstance(p);
    }
    Gv_ImageChanged(masterPtr->imageMaster, 0, 0, masterPtr->width, masterPtr->height,
                    masterPtr->width, masterPtr->height);
    return TCL_OK;
}

/* The image command: cget and configure. */
GV_LOCAL int BitmapCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const options[] = {"cget", "configure", NULL};
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], options, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (index == 0) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        return Gv_ConfigureValue(interp, mainWin, bitmapSpecs, (char *)masterPtr,
                                 Tcl_GetString(objv[2]), 0);
    }
    if (objc == 2) {
        return Gv_ConfigureInfo(interp, mainWin, bitmapSpecs, (char *)masterPtr, NULL, 0);
    }
    if (objc == 3) {
        return Gv_ConfigureInfo(interp, mainWin, bitmapSpecs, (char *)masterPtr,
                                Tcl_GetString(objv[2]), 0);
    }
    return ConfigureBitmapMaster(masterPtr, objc - 2, (const char **)(objv + 2),
                                 GV_CFG_ARGV_ONLY | GV_CFG_OBJS);
}

/* Deleting the image command deletes the image. */
GV_LOCAL void BitmapCmdDeleted(ClientData clientData)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)clientData;
    masterPtr->imageCmd = NULL;
    if (masterPtr->imageMaster != NULL) {
        Gv_DeleteImage(masterPtr->interp, Gv_NameOfImage(masterPtr->imageMaster));
    }
}

/* deleteProc: frees the master (every instance must be gone). */
GV_LOCAL void BitmapDelete(ClientData masterData)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)masterData;
    if (masterPtr->instances != NULL) {
        Tcl_Panic("tried to delete bitmap image when instances still exist");
    }
    masterPtr->imageMaster = NULL;
    if (masterPtr->imageCmd != NULL) {
        Tcl_Command cmd = masterPtr->imageCmd;
        masterPtr->imageCmd = NULL;
        Tcl_DeleteCommandFromToken(masterPtr->interp, cmd);
    }
    if (masterPtr->bits != NULL) {
        Tcl_Free(masterPtr->bits);
    }
    if (masterPtr->maskData != NULL) {
        Tcl_Free(masterPtr->maskData);
    }
    Gv_FreeOptions(bitmapSpecs, (char *)masterPtr, NULL, 0);
    Tcl_Free((char *)masterPtr);
}

/* createProc: a master, its command, then the options. */
GV_LOCAL int BitmapCreate(Tcl_Interp *interp, char *name, int objc, Tcl_Obj *const objv[],
                          Gv_ImageType *, Gv_ImageMaster master, ClientData *masterDataPtr)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)Tcl_Alloc(sizeof(GvBitmapMaster));
    memset(masterPtr, 0, sizeof(GvBitmapMaster));
    masterPtr->imageMaster = master;
    masterPtr->interp = interp;
    masterPtr->imageCmd =
        Tcl_CreateObjCommand(interp, name, BitmapCmd, (ClientData)masterPtr, BitmapCmdDeleted);
    if (ConfigureBitmapMaster(masterPtr, objc, (const char **)objv, GV_CFG_OBJS) != TCL_OK) {
        BitmapDelete((ClientData)masterPtr);
        return TCL_ERROR;
    }
    *masterDataPtr = (ClientData)masterPtr;
    return TCL_OK;
}

Gv_ImageType gvBitmapImageType = {
    "bitmap", BitmapCreate, BitmapGet, BitmapDisplay, BitmapFree, BitmapDelete, NULL, NULL,
};
