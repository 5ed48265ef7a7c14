/*
 * gvImgBmap.cpp --
 *
 *	The "bitmap" image type: two colours from X bitmap (XBM) data with an optional mask, and
 *	the XBM parser (GvGetBitmapData) it shares with the rest of the toolkit.
 */
#include "gvImgFormats.h"
#include "gvConfig.h"
#include "gvCanvas.h"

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
    // Cleared by whichever side starts the teardown, BitmapCmdDeleted or BitmapDelete, so that the
    // command is not deleted a second time.
    Tcl_Command imageCmd;
    // Set from the main bitmap by ConfigureBitmapMaster. The mask must have the same size, since
    // both blocks are handed to X with these two numbers.
    int width, height;
    // Rows are padded to whole bytes and the lowest bit of a byte is its leftmost pixel. A 10 by 3
    // bitmap takes 2 * 3 = 6 bytes, and pixel (9, 1) is bit 1 of byte 1 * 2 + 1 = 3.
    char *bits;     /* ((width + 7) / 8) * height bytes (Tcl_Alloc), or NULL */
    char *maskData; /* same layout, or NULL */
    Gv_Uid fgUid;   /* -foreground */
    Gv_Uid bgUid;   /* -background; empty: transparent */
    char *fileString, *dataString, *maskFileString, *maskDataString; /* owned by the template */
    // Head of a singly linked list. BitmapGet pushes at the front and BitmapFree unlinks;
    // BitmapDelete needs it empty.
    struct GvBitmapInstance *instances;
} GvBitmapMaster;

/*
 * GvBitmapInstance: one per window using the image. Allocated by BitmapGet, freed by
 * BitmapFree when its count drops to 0. gc None: drawn as nothing (colour failed).
 */
typedef struct GvBitmapInstance {
    int refCount;
    // Back pointer without a count of its own, so the master has to outlive its instances;
    // BitmapDelete panics otherwise.
    GvBitmapMaster *master;
    Gv_Window window;
    XColor *fg, *bg; /* bg NULL: transparent background */
    // Both are None when the master has no such data. They are copies on the X server, so a change
    // of the master's bytes shows only after ConfigureBitmapInstance has run again.
    Pixmap bitmap, mask;
    GC gc;
    struct GvBitmapInstance *next;
} GvBitmapInstance;

#define BOFF(f) ((int)offsetof(GvBitmapMaster, f))
// The offsets let the option code store straight into a GvBitmapMaster. The string options default
// to NULL, and ConfigureBitmapMaster treats NULL and "" alike as not given.
static Gv_ConfigTemplate bitmapSpecs[] = {
    {GV_CFG_UID, "-background", NULL, NULL, "", BOFF(bgUid), 0, NULL},
    {GV_CFG_STRING, "-data", NULL, NULL, NULL, BOFF(dataString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-file", NULL, NULL, NULL, BOFF(fileString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_UID, "-foreground", NULL, NULL, "#000000", BOFF(fgUid), 0, NULL},
    {GV_CFG_STRING, "-maskdata", NULL, NULL, NULL, BOFF(maskDataString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-maskfile", NULL, NULL, NULL, BOFF(maskFileString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

/*
 * GvGetBitmapData --
 *	Parses XBM text (string when not NULL, else the file) into a new block of bitmap bytes
 *	(Tcl_Alloc; the caller frees it) with the size and hot spot ((-1, -1) when none). NULL
 *	with a message in interp (when not NULL) on failure. The parsing is in gvCodecXbm.cpp.
 */
char *GvGetBitmapData(Tcl_Interp *interp, const char *string, const char *fileName, int *widthPtr,
                      int *heightPtr, int *hotXPtr, int *hotYPtr)
{
    Tcl_Obj *textObj = NULL;
    const unsigned char *text;
    int length;
    // The string wins when both sources are passed; fileName is then not looked at.
    if (string != NULL) {
        text = (const unsigned char *)string;
        length = (int)strlen(string);
    } else {
        // Only the file branch is refused, so a safe interpreter can still create bitmaps from
        // inline data.
        if (interp != NULL && Tcl_IsSafe(interp)) {
            Tcl_AppendResult(interp, "can't get bitmap data from a file in a safe interpreter",
                             (char *)NULL);
            return NULL;
        }
        Tcl_DString buffer;
        // The result may point into buffer, so the buffer is freed only after the open, and the
        // messages below quote fileName instead.
        const char *expanded = Tcl_TranslateFileName(interp, fileName, &buffer);
        if (expanded == NULL) {
            return NULL;
        }
        // No interpreter is passed, so the open leaves no message of its own; the text is built
        // below from the POSIX error, and only when interp is there to hold it.
        Tcl_Channel chan = Tcl_OpenFileChannel(NULL, expanded, "r", 0);
        Tcl_DStringFree(&buffer);
        if (chan == NULL) {
            if (interp != NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "couldn't read bitmap file \"", fileName,
                                 "\": ", Tcl_PosixError(interp), (char *)NULL);
            }
            return NULL;
        }
        // Must come before the read: with binary translation and encoding each character read is
        // one file byte, which is what Tcl_GetByteArrayFromObj gives back below.
        Tcl_SetChannelOption(NULL, chan, "-translation", "binary");
        Tcl_SetChannelOption(NULL, chan, "-encoding", "binary");
        textObj = Tcl_NewObj();
        Tcl_IncrRefCount(textObj);
        // A count of -1 reads up to the end of the file.
        int got = Tcl_ReadChars(chan, textObj, -1, 0);
        Tcl_Close(NULL, chan);
        if (got < 0) {
            Tcl_DecrRefCount(textObj);
            if (interp != NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "couldn't read bitmap file \"", fileName,
                                 "\": ", Tcl_PosixError(interp), (char *)NULL);
            }
            return NULL;
        }
        // text points into textObj's storage, so the reference taken above has to be held until
        // the parser has returned.
        text = Tcl_GetByteArrayFromObj(textObj, &length);
    }
    const char *error = NULL;
    unsigned char *bits = NULL;
    // The environment's allocator is Tcl_AttemptAlloc, so blocks obtained through it can be
    // released with Tcl_Free, as the callers do with the returned bits.
    int ok = GvXbmParse(GvImgCodecEnv(), text, (size_t)length, &bits, widthPtr, heightPtr, hotXPtr,
                        hotYPtr, &error);
    if (textObj != NULL) {
        Tcl_DecrRefCount(textObj);
    }
    if (ok != GV_CODEC_OK) {
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, error, (char *)NULL);
        }
        return NULL;
    }
    return (char *)bits;
}

/* ---------------------------------------------------------------------------------------- */
/* Instances.                                                                                 */

/* Frees an instance's colours, pixmaps and GC (not the record). */
GV_LOCAL void FreeInstanceResources(GvBitmapInstance *instPtr)
{
    Display *display = Gv_Display(instPtr->window);
    // Each field goes back to NULL or None once released, so calling this on a partly built or
    // already emptied instance does no harm. The rebuild, its error path and BitmapFree all depend
    // on that.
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
    // Starting from an empty instance means that every field is either valid or NULL/None from
    // here on, whichever step jumps to error.
    FreeInstanceResources(instPtr);

    // An empty name leaves bg NULL, and that is what selects the transparent drawing mode further
    // down and in BitmapDisplay.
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
        // The pixmaps are made against the root window because gvwin may not have an X window yet;
        // X takes only the screen from this drawable.
        Window root = RootWindow(display, Gv_ScreenNumber(gvwin));
        instPtr->bitmap =
            XCreateBitmapFromData(display, root, masterPtr->bits, (unsigned)masterPtr->width,
                                  (unsigned)masterPtr->height);
        // The mask bytes are read with the bitmap's width and height, which ConfigureBitmapMaster
        // has checked to be the mask's own size.
        if (masterPtr->maskData != NULL) {
            instPtr->mask =
                XCreateBitmapFromData(display, root, masterPtr->maskData,
                                      (unsigned)masterPtr->width, (unsigned)masterPtr->height);
        }
    }
    {
        XGCValues values;
        // With graphics exposures left on, each XCopyPlane through this GC would make the server
        // send GraphicsExpose or NoExpose events.
        unsigned long mask = GCForeground | GCGraphicsExposures;
        values.foreground = instPtr->fg->pixel;
        values.graphics_exposures = False;
        if (instPtr->bg != NULL) {
            values.background = instPtr->bg->pixel;
            mask |= GCBackground;
            // With a background, 0 bits are painted too, so only a mask can leave pixels
            // untouched. Without one the whole rectangle is covered.
            if (instPtr->mask != None) {
                values.clip_mask = instPtr->mask;
                mask |= GCClipMask;
            }
        } else {
            // No background: the bitmap serves as its own clip mask, so only its 1 bits reach the
            // drawable. If there is no bitmap the clip is None, but BitmapDisplay returns before
            // using the GC.
            values.background = instPtr->fg->pixel;
            mask |= GCBackground;
            values.clip_mask = instPtr->bitmap;
            mask |= GCClipMask;
        }
        instPtr->gc =
            XCreateGC(display, Gv_WindowId(gvwin) ? Gv_WindowId(gvwin) : None, mask, &values);
    }
    return;

error:
    // There is no caller to return an error to, since this runs from BitmapGet and from the
    // instance loop, so it goes to the background error handler with the image's name added.
    Tcl_AddErrorInfo(masterPtr->interp, "\n    (while configuring image \"");
    Tcl_AddErrorInfo(masterPtr->interp, Gv_NameOfImage(masterPtr->imageMaster));
    Tcl_AddErrorInfo(masterPtr->interp, "\")");
    Tcl_BackgroundError(masterPtr->interp);
    // Drops a background colour that was obtained before the foreground failed. With gc None,
    // BitmapDisplay then draws nothing.
    FreeInstanceResources(instPtr);
}

/* getProc: the window's instance (shared per window, counted). */
GV_LOCAL ClientData BitmapGet(Gv_Window gvwin, ClientData masterData)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)masterData;
    for (GvBitmapInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        if (p->window == gvwin) {
            // Sharing is by window only; each such call must be matched by one BitmapFree.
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
    // True only for the first instance on the list. The changed area is empty (0 by 0), so the
    // call just announces the image size and asks for no redraw.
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
    // gc is None after a colour failure, and bitmap is None while the master has no data.
    if (instPtr->gc == None || instPtr->bitmap == None) {
        return;
    }
    // Matches the two cases in which ConfigureBitmapInstance may put a clip mask into the GC.
    int masking = (instPtr->mask != None) || (instPtr->bg == NULL);
    if (masking) {
        // Lines the mask up with the copied part. For imageX 5 drawn at drawableX 20 the origin is
        // 15, so mask column 5 falls on drawable column 20.
        XSetClipOrigin(display, instPtr->gc, drawableX - imageX, drawableY - imageY);
    }
    // Plane 1 is the only plane of a depth-1 pixmap; X turns its 1 bits into the GC's foreground
    // and its 0 bits into the background.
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
    // Walks the links rather than the nodes, so removing the head needs no separate case.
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
    // A rejected option returns before the bitmap data is touched, so the old bits and mask stay
    // in place.
    if (Gv_ConfigureWidget(masterPtr->interp, mainWin, bitmapSpecs, argc, argv, (char *)masterPtr,
                           flags) != TCL_OK) {
        return TCL_ERROR;
    }
    // The parser always reports a hot spot, but images have no use for one.
    int hotX, hotY;
    // Old data goes first, so that clearing -data and -file really leaves the image without bits.
    // The pointers are reset because an error return below leaves the master alive.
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
        // Passing NULL for the string sends GvGetBitmapData to the file, so -data takes precedence
        // over -file. The mask options below work the same way.
        masterPtr->bits = GvGetBitmapData(
            masterPtr->interp, haveData ? masterPtr->dataString : NULL, masterPtr->fileString,
            &masterPtr->width, &masterPtr->height, &hotX, &hotY);
        if (masterPtr->bits == NULL) {
            return TCL_ERROR;
        }
    }
    int haveMaskData = masterPtr->maskDataString != NULL && masterPtr->maskDataString[0] != '\0';
    int haveMaskFile = masterPtr->maskFileString != NULL && masterPtr->maskFileString[0] != '\0';
    if (haveMaskData || haveMaskFile) {
        // Without a bitmap there is no size to hold the mask against.
        if (masterPtr->bits == NULL) {
            Tcl_SetObjResult(masterPtr->interp,
                             Tcl_NewStringObj("can't have mask without bitmap", -1));
            return TCL_ERROR;
        }
        int maskWidth, maskHeight;
        masterPtr->maskData =
            GvGetBitmapData(masterPtr->interp, haveMaskData ? masterPtr->maskDataString : NULL,
                            masterPtr->maskFileString, &maskWidth, &maskHeight, &hotX, &hotY);
        if (masterPtr->maskData == NULL) {
            return TCL_ERROR;
        }
        // Equal sizes are essential: the instances read maskData using the master's width and
        // height, so a smaller mask would be read past its end.
        if (maskWidth != masterPtr->width || maskHeight != masterPtr->height) {
            Tcl_Free(masterPtr->maskData);
            masterPtr->maskData = NULL;
            Tcl_SetObjResult(masterPtr->interp,
                             Tcl_NewStringObj("bitmap and mask have different sizes", -1));
            return TCL_ERROR;
        }
    }
    // The instances are rebuilt before the change is reported, so the redraws that follow use the
    // new pixmaps and GCs.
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
    // configure has three forms: no argument lists all options, one argument describes that
    // option, and more arguments set values.
    if (objc == 2) {
        return Gv_ConfigureInfo(interp, mainWin, bitmapSpecs, (char *)masterPtr, NULL, 0);
    }
    if (objc == 3) {
        return Gv_ConfigureInfo(interp, mainWin, bitmapSpecs, (char *)masterPtr,
                                Tcl_GetString(objv[2]), 0);
    }
    // The cast only fits the parameter type; GV_CFG_OBJS tells the option code that the entries
    // are objects. BitmapCreate leaves out GV_CFG_ARGV_ONLY, because a new zeroed record still
    // needs the table's defaults.
    return ConfigureBitmapMaster(masterPtr, objc - 2, (const char **)(objv + 2),
                                 GV_CFG_ARGV_ONLY | GV_CFG_OBJS);
}

/* Deleting the image command deletes the image. */
GV_LOCAL void BitmapCmdDeleted(ClientData clientData)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)clientData;
    // Cleared before the image is deleted, because BitmapDelete would otherwise try to delete this
    // command again.
    masterPtr->imageCmd = NULL;
    // NULL here means that BitmapDelete is already running and is the one deleting the command, so
    // the image must not be deleted from here.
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
    // Has to precede the command's deletion: that runs BitmapCmdDeleted, which sees the NULL and
    // does not start a second deletion.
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
    // Releases the option values held in the record, so it must run before the record itself is
    // freed.
    Gv_FreeOptions(bitmapSpecs, (char *)masterPtr, NULL, 0);
    Tcl_Free((char *)masterPtr);
}

/* Appends formatted text to the interpreter's result. */
GV_LOCAL void AppendPs(Tcl_Interp *interp, const char *text)
{
    // The page description builds up in the result across calls, so resetting the result on the
    // way would lose what was written before.
    Tcl_AppendResult(interp, text, (char *)NULL);
}

/*
 * BitmapPostscript --
 *	postscriptProc: the part (x, y, width, height) of the image, in image coordinates: the
 *	background rectangle when there is a background, then the set pixels in the foreground
 *	as imagemask strips of at most 60000 pixels, bottom strip first. Nothing in the prepass.
 */
GV_LOCAL int BitmapPostscript(ClientData masterData, Tcl_Interp *interp, Gv_Window gvwin,
                              Gv_PostscriptInfo psInfo, int x, int y, int width, int height,
                              int prepass)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)masterData;
    if (prepass) {
        return TCL_OK;
    }
    char buf[200];
    // Only the path is written at this point; the colour and "fill" follow. For a 10 by 5 area at
    // (0, 0) it is "0 0 moveto 10 0 rlineto 0 5 rlineto -10 0 rlineto closepath".
    if (masterPtr->bgUid != NULL && masterPtr->bgUid[0] != '\0') {
        snprintf(buf, sizeof(buf), "%d %d moveto %d 0 rlineto 0 %d rlineto %d %s\n", x, y, width,
                 height, -width, "0 rlineto closepath");
        AppendPs(interp, buf);
        XColor *bg = Gv_GetColor(interp, gvwin, masterPtr->bgUid);
        if (bg == NULL) {
            return TCL_ERROR;
        }
        int code = Gv_PostscriptColor(interp, psInfo, bg);
        Gv_FreeColor(bg);
        if (code != TCL_OK) {
            return code;
        }
        AppendPs(interp, "fill\n");
    }
    XColor *fg = Gv_GetColor(interp, gvwin, masterPtr->fgUid);
    if (fg == NULL) {
        return TCL_ERROR;
    }
    int code = Gv_PostscriptColor(interp, psInfo, fg);
    Gv_FreeColor(fg);
    if (code != TCL_OK) {
        return code;
    }
    if (width > 60000) {
        // Clears the background and colour text already appended, so that the result holds only
        // the message.
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "can't generate Postscript for bitmaps more than 60000 pixels wide",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (width <= 0 || height <= 0 || masterPtr->bits == NULL) {
        return TCL_OK;
    }
    snprintf(buf, sizeof(buf), "%d %d translate\n", x, y);
    AppendPs(interp, buf);
    // Rows per strip: width 100 gives 600. Strips keep the data below the 65535 byte limit of a
    // PostScript string; even width 1, with 60000 rows of one padded byte, fits.
    int perStrip = 60000 / width;
    if (perStrip < 1) {
        perStrip = 1;
    }
    int bytesPerRow = (masterPtr->width + 7) / 8;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    // Works upwards from the last row, as PostScript's y axis points up. With y 0, height 1500 and
    // 600 rows per strip, the strips are rows 900-1499, 300-899 and 0-299.
    for (int last = y + height - 1; last >= y; last -= perStrip) {
        int first = last - perStrip + 1;
        if (first < y) {
            first = y;
        }
        int k = last - first + 1;
        Tcl_DStringSetLength(&ds, 0);
        // "true" makes imagemask paint the 1 bits and leave the 0 bits alone. The identity matrix
        // puts the first data row lowest, hence the descending row loop.
        snprintf(buf, sizeof(buf), "%d %d true matrix {\n<", width, k);
        Tcl_DStringAppend(&ds, buf, -1);
        for (int row = last; row >= first; row--) {
            unsigned value = 0, mask = 0x80;
            for (int col = x; col < x + width; col++) {
                int set = 0;
                // Pixels asked for outside the bitmap count as 0, so an oversized area neither
                // reads beyond bits nor paints anything there.
                if (row >= 0 && row < masterPtr->height && col >= 0 && col < masterPtr->width) {
                    // XBM stores the leftmost pixel in the lowest bit, while imagemask wants it in
                    // the highest, so each byte is mirrored through mask: 0x0d comes out as b0.
                    set = (masterPtr->bits[row * bytesPerRow + col / 8] >> (col % 8)) & 1;
                }
                if (set) {
                    value |= mask;
                }
                mask >>= 1;
                if (mask == 0) {
                    snprintf(buf, sizeof(buf), "%02x", value);
                    Tcl_DStringAppend(&ds, buf, 2);
                    value = 0;
                    mask = 0x80;
                }
            }
            // Flushes an unfinished byte, as each imagemask row starts on a byte boundary. With
            // width 10, two pixels are left over and the second byte ends in six 0 bits.
            if (mask != 0x80) {
                snprintf(buf, sizeof(buf), "%02x", value);
                Tcl_DStringAppend(&ds, buf, 2);
            }
            Tcl_DStringAppend(&ds, "\n", 1);
        }
        // Moves the origin up by the k rows just drawn, so the next strip sits directly on top of
        // this one.
        snprintf(buf, sizeof(buf), ">\n} imagemask\n0 %.15g translate\n", (double)k);
        Tcl_DStringAppend(&ds, buf, -1);
        AppendPs(interp, Tcl_DStringValue(&ds));
    }
    Tcl_DStringFree(&ds);
    return TCL_OK;
}

/* createProc: a master, its command, then the options. */
GV_LOCAL int BitmapCreate(Tcl_Interp *interp, char *name, int objc, Tcl_Obj *const objv[],
                          Gv_ImageType *, Gv_ImageMaster master, ClientData *masterDataPtr)
{
    GvBitmapMaster *masterPtr = (GvBitmapMaster *)Tcl_Alloc(sizeof(GvBitmapMaster));
    // Zeroing matters: the first configuration tests bits, maskData and instances before anything
    // has been stored in them.
    memset(masterPtr, 0, sizeof(GvBitmapMaster));
    masterPtr->imageMaster = master;
    masterPtr->interp = interp;
    // The command exists before the options are applied, so a failed configuration must go through
    // BitmapDelete, which removes the command along with the record.
    masterPtr->imageCmd =
        Tcl_CreateObjCommand(interp, name, BitmapCmd, (ClientData)masterPtr, BitmapCmdDeleted);
    if (ConfigureBitmapMaster(masterPtr, objc, (const char **)objv, GV_CFG_OBJS) != TCL_OK) {
        // The caller's master data pointer is not set on this path, and the record is gone when
        // this returns.
        BitmapDelete((ClientData)masterPtr);
        return TCL_ERROR;
    }
    *masterDataPtr = (ClientData)masterPtr;
    return TCL_OK;
}

// BitmapGet turns master data into the instance data that BitmapDisplay and BitmapFree receive;
// BitmapDelete and BitmapPostscript work on the master data set by BitmapCreate.
Gv_ImageType gvBitmapImageType = {
    "bitmap", BitmapCreate, BitmapGet, BitmapDisplay, BitmapFree, BitmapDelete, BitmapPostscript,
    NULL,
};
