/*
 * gvPhotoCmd.cpp --
 *
 *	The command of each photo image (blank, cget, configure, copy, data, get, put, read,
 *	redither, write and extension subcommands), the photo's configuration, the sub-option
 *	parser and the registry of photo file formats with the choice of a format.
 */
#include "gvPhotoInt.h"
#include "gvConfig.h"

#include <stdlib.h>
#include <string.h>

/* ---------------------------------------------------------------------------------------- */
/* Options of the photo.                                                                      */

#define POFF(f) ((int)offsetof(GvPhotoMaster, f))
// The table the template routines work from. -data and -format are missing on purpose of the code
// that uses it: they are Tcl objects handled by hand, so GvConfigurePhotoMaster takes them out of
// the arguments, PhotoConfigure and cget answer for them, and GvFreePhotoOptions releases their
// references. Another option kept as an object needs the same four places. -file may be NULL,
// which stands for no file.
static Gv_ConfigTemplate photoSpecs[] = {
    {GV_CFG_STRING, "-file", NULL, NULL, NULL, POFF(fileString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_DOUBLE, "-gamma", NULL, NULL, "1", POFF(gamma), 0, NULL},
    {GV_CFG_INT, "-height", NULL, NULL, "0", POFF(userHeight), 0, NULL},
    {GV_CFG_UID, "-palette", NULL, NULL, "", POFF(palette), 0, NULL},
    {GV_CFG_INT, "-width", NULL, NULL, "0", POFF(userWidth), 0, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

/* Frees the options the template owns and the -data and -format objects. */
void GvFreePhotoOptions(GvPhotoMaster *masterPtr)
{
    // The template knows nothing of dataString and format, so their references are dropped
    // separately below. Both fields are set to NULL afterwards, which makes a second call harmless
    // for them. The master record itself stays with the caller.
    Gv_FreeOptions(photoSpecs, (char *)masterPtr, NULL, 0);
    if (masterPtr->dataString != NULL) {
        Tcl_DecrRefCount(masterPtr->dataString);
        masterPtr->dataString = NULL;
    }
    if (masterPtr->format != NULL) {
        Tcl_DecrRefCount(masterPtr->format);
        masterPtr->format = NULL;
    }
}

/* ---------------------------------------------------------------------------------------- */
/* The format registry.                                                                       */

/* One registered format: a copy of the descriptor and its name. Freed never (per thread). */
typedef struct GvFormatRec {
    // A copy of the caller's descriptor whose name field points to a string allocated by
    // AddFormat, so the caller's name buffer may go away after registration.
    Gv_PhotoImageFormat fmt;
    // Tells which signatures the procedure slots of fmt really have. With 1 they must be cast to
    // the Old... types below before a call; with 0 they are called as declared.
    int oldStyle;
    struct GvFormatRec *next;
} GvFormatRec;

// The two lists are kept apart so that NthFormat can offer object-style formats before old-style
// ones, whatever the order of registration.
typedef struct GvFormatRegistry {
    GvFormatRec *objFormats; /* newest first */
    // Newest first as well, since AddFormat pushes at the head of either list.
    GvFormatRec *oldFormats;
} GvFormatRegistry;

// Key of the per-thread registry. A format registered in one thread is not visible in another, so
// it has to be registered in each thread that uses photos with it.
static Tcl_ThreadDataKey formatKey;

// Tcl allocates the block on the first call in a thread and fills it with zeros, so both lists
// start out empty without further set-up. Later calls in that thread return the same block.
GV_LOCAL GvFormatRegistry *FormatRegistry(void)
{
    return (GvFormatRegistry *)Tcl_GetThreadData(&formatKey, sizeof(GvFormatRegistry));
}

/* Copies a format descriptor and its name into the given list. */
GV_LOCAL void AddFormat(Gv_PhotoImageFormat *formatPtr, int oldStyle)
{
    GvFormatRegistry *reg = FormatRegistry();
    GvFormatRec *rec = (GvFormatRec *)Tcl_Alloc(sizeof(GvFormatRec));
    rec->fmt = *formatPtr;
    // The terminating zero is counted in n, so the memcpy below copies a complete string.
    size_t n = strlen(formatPtr->name) + 1;
    char *name = Tcl_Alloc((unsigned)n);
    memcpy(name, formatPtr->name, n);
    rec->fmt.name = name;
    rec->oldStyle = oldStyle;
    // Pushing at the head makes the latest registration win when two formats share a name or
    // accept the same data, because searches run from the head.
    GvFormatRec **head = oldStyle ? &reg->oldFormats : &reg->objFormats;
    rec->next = *head;
    // The lists are chained through rec->next. The link inside the descriptor is cleared so that
    // no pointer from the caller's structure survives in the copy.
    rec->fmt.next = NULL;
    *head = rec;
}

// Registers a format whose procedures take Tcl_Obj arguments. The descriptor is copied, so the
// caller may reuse it afterwards.
void Gv_CreatePhotoImageFormat(Gv_PhotoImageFormat *formatPtr)
{
    AddFormat(formatPtr, 0);
}

// Registers a format whose procedures take C strings. The slots must hold functions of the Old...
// types, since the callers cast them back to these before calling.
void Gv_CreateOldPhotoImageFormat(Gv_PhotoImageFormat *formatPtr)
{
    AddFormat(formatPtr, 1);
}

/* Every format, object-style ones first: the i-th one, or NULL. */
GV_LOCAL GvFormatRec *NthFormat(int i)
{
    GvFormatRegistry *reg = FormatRegistry();
    // The index keeps counting down from one list into the next. With two object-style and three
    // old-style formats, i = 3 leaves this loop as 1 and picks the second old-style one. Callers
    // loop from 0 until NULL comes back.
    for (GvFormatRec *r = reg->objFormats; r != NULL; r = r->next) {
        if (i-- == 0) {
            return r;
        }
    }
    for (GvFormatRec *r = reg->oldFormats; r != NULL; r = r->next) {
        if (i-- == 0) {
            return r;
        }
    }
    return NULL;
}

/* 1 if the format's name is a case-insensitive prefix of the format string. */
GV_LOCAL int NameMatches(GvFormatRec *rec, const char *formatString)
{
    // The format name has to be the shorter one, so that a format string may carry extra words for
    // the handler. The name "gif" matches "GIF -index 2", while the string "gi" does not match
    // "gif". No word boundary is checked after the name, so "gifx" matches too.
    size_t n = strlen(rec->fmt.name);
    return strlen(formatString) >= n && strncasecmp(formatString, rec->fmt.name, n) == 0;
}

/* The format string of an object, or NULL. */
GV_LOCAL inline const char *FormatString(Tcl_Obj *formatObj)
{
    // The string belongs to the object and stays valid only as long as the object keeps it, so the
    // object must outlive its use.
    return (formatObj != NULL) ? Tcl_GetString(formatObj) : NULL;
}

/* Old-style procedure types, as stored in the descriptor slots. */
typedef int(OldFileMatch)(Tcl_Channel, const char *, const char *, int *, int *);
// Compared with the object-style procedures, these take the data and the format as C strings, and
// the match procedures get no interpreter, so they cannot leave a message.
typedef int(OldStringMatch)(const char *, const char *, int *, int *);
typedef int(OldFileRead)(Tcl_Interp *, Tcl_Channel, const char *, const char *, Gv_PhotoHandle, int,
                         int, int, int, int, int);
typedef int(OldStringRead)(Tcl_Interp *, const char *, const char *, Gv_PhotoHandle, int, int, int,
                           int, int, int);
// There is no old-style type for writing to a string; PhotoData therefore looks for string writers
// among the object-style formats alone.
typedef int(OldFileWrite)(Tcl_Interp *, const char *, const char *, Gv_PhotoBlock *);

/*
 * FindFileFormat --
 *	The first format (object-style, then old-style; matching -format by name when given)
 *	whose file match procedure accepts the file, with the image size. The channel is left
 *	at its start. NULL with a message when none does.
 */
GV_LOCAL GvFormatRec *FindFileFormat(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName,
                                     Tcl_Obj *formatObj, int *widthPtr, int *heightPtr)
{
    const char *formatString = FormatString(formatObj);
    // Remembers whether some format had the requested name, which decides between the two messages
    // at the end.
    int matchedName = 0;
    GvFormatRec *rec;
    for (int i = 0; (rec = NthFormat(i)) != NULL; i++) {
        if (formatString != NULL) {
            if (!NameMatches(rec, formatString)) {
                continue;
            }
            matchedName = 1;
            // With an explicit -format, a matching format that has no file match procedure ends
            // the search at once with its own message. One that has the procedure but rejects the
            // file lets the search go on to further formats of that name.
            if (rec->fmt.fileMatchProc == NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "-file option isn't supported for ", formatString,
                                 " images", (char *)NULL);
                return NULL;
            }
        }
        // Reached with a NULL procedure only when no -format was given; such a format cannot judge
        // a file and is passed over.
        if (rec->fmt.fileMatchProc == NULL) {
            continue;
        }
        // An earlier match procedure may have read from the channel, so each candidate gets it
        // rewound to the start.
        Tcl_Seek(chan, 0, SEEK_SET);
        int w = 0, h = 0, ok;
        if (rec->oldStyle) {
            // The slot is declared with the object-style type. Calling it through the wrong type
            // would pass mismatched arguments, hence the cast through void * back to the type the
            // function was written with.
            ok = ((OldFileMatch *)(void *)rec->fmt.fileMatchProc)(chan, fileName, formatString, &w,
                                                                  &h);
        } else {
            ok = rec->fmt.fileMatchProc(chan, fileName, formatObj, &w, &h, interp);
        }
        if (ok) {
            *widthPtr = (w < 1) ? 1 : w;
            *heightPtr = (h < 1) ? 1 : h;
            // The match has consumed header bytes; the read procedure that the caller runs next
            // expects the file from its first byte.
            Tcl_Seek(chan, 0, SEEK_SET);
            return rec;
        }
    }
    // Object-style match procedures were given the interpreter and may have left text in it, so
    // the result is cleared before the final message is built.
    Tcl_ResetResult(interp);
    // Without -format, or with a known name whose formats all refused, the contents are to blame.
    // Otherwise no registered name fitted the format string.
    if (formatString == NULL || matchedName) {
        Tcl_AppendResult(interp, "couldn't recognize data in image file \"", fileName, "\"",
                         (char *)NULL);
    } else {
        Tcl_AppendResult(interp, "image file format \"", formatString, "\" is not supported",
                         (char *)NULL);
    }
    return NULL;
}

/*
 * FindStringFormat --
 *	As FindFileFormat for data: formats need both a string match and a string read
 *	procedure. NULL with a message when none accepts the data.
 */
GV_LOCAL GvFormatRec *FindStringFormat(Tcl_Interp *interp, Tcl_Obj *dataObj, Tcl_Obj *formatObj,
                                       int *widthPtr, int *heightPtr)
{
    const char *formatString = FormatString(formatObj);
    int matchedName = 0;
    GvFormatRec *rec;
    for (int i = 0; (rec = NthFormat(i)) != NULL; i++) {
        if (formatString != NULL) {
            if (!NameMatches(rec, formatString)) {
                continue;
            }
            matchedName = 1;
            // The read procedure is tested here together with the match, so a caller can hand the
            // returned record to CallStringRead without testing the slot again.
            if (rec->fmt.stringMatchProc == NULL || rec->fmt.stringReadProc == NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "-data option isn't supported for ", formatString,
                                 " images", (char *)NULL);
                return NULL;
            }
        }
        if (rec->fmt.stringMatchProc == NULL || rec->fmt.stringReadProc == NULL) {
            continue;
        }
        // The sizes start at 0 in case a procedure accepts the data without setting them. Unlike
        // FindFileFormat, the values are passed on as they are, without raising them to 1.
        int w = 0, h = 0, ok;
        if (rec->oldStyle) {
            ok = ((OldStringMatch *)(void *)rec->fmt.stringMatchProc)(Tcl_GetString(dataObj),
                                                                      formatString, &w, &h);
        } else {
            ok = rec->fmt.stringMatchProc(dataObj, formatObj, &w, &h, interp);
        }
        if (ok) {
            *widthPtr = w;
            *heightPtr = h;
            return rec;
        }
    }
    // PhotoPut depends on this NULL return for colour lists: it throws the message away when no
    // -format was given and tries the data as rows of colours.
    Tcl_ResetResult(interp);
    if (formatString == NULL || matchedName) {
        Tcl_AppendResult(interp, "couldn't recognize image data", (char *)NULL);
    } else {
        Tcl_AppendResult(interp, "image format \"", formatString, "\" is not supported",
                         (char *)NULL);
    }
    return NULL;
}

/* Calls a format's file read procedure. */
GV_LOCAL int CallFileRead(GvFormatRec *rec, Tcl_Interp *interp, Tcl_Channel chan,
                          const char *fileName, Tcl_Obj *formatObj, GvPhotoMaster *masterPtr,
                          int destX, int destY, int width, int height, int srcX, int srcY)
{
    // Same choice of signature as in the match step. The record must come from FindFileFormat, and
    // the channel must still be at its start.
    if (rec->oldStyle) {
        return ((OldFileRead *)(void *)rec->fmt.fileReadProc)(
            interp, chan, fileName, FormatString(formatObj), (Gv_PhotoHandle)masterPtr, destX,
            destY, width, height, srcX, srcY);
    }
    return rec->fmt.fileReadProc(interp, chan, fileName, formatObj, (Gv_PhotoHandle)masterPtr,
                                 destX, destY, width, height, srcX, srcY);
}

/* Calls a format's string read procedure. */
GV_LOCAL int CallStringRead(GvFormatRec *rec, Tcl_Interp *interp, Tcl_Obj *dataObj,
                            Tcl_Obj *formatObj, GvPhotoMaster *masterPtr, int destX, int destY,
                            int width, int height, int srcX, int srcY)
{
    // Old-style readers get the string form of the data, object-style ones the object itself, so
    // the latter can take binary data without a conversion to text.
    if (rec->oldStyle) {
        return ((OldStringRead *)(void *)rec->fmt.stringReadProc)(
            interp, Tcl_GetString(dataObj), FormatString(formatObj), (Gv_PhotoHandle)masterPtr,
            destX, destY, width, height, srcX, srcY);
    }
    return rec->fmt.stringReadProc(interp, dataObj, formatObj, (Gv_PhotoHandle)masterPtr, destX,
                                   destY, width, height, srcX, srcY);
}

/* Opens a file for reading as bytes; NULL with Tcl's message. */
GV_LOCAL Tcl_Channel OpenForReading(Tcl_Interp *interp, const char *fileName)
{
    // Mode "r" does not create a file, so the permission argument of 0 has no effect.
    Tcl_Channel chan = Tcl_OpenFileChannel(interp, fileName, "r", 0);
    if (chan == NULL) {
        return NULL;
    }
    // Image files are bytes: newline translation or character decoding would change them before
    // the format procedures see them.
    if (Tcl_SetChannelOption(interp, chan, "-translation", "binary") != TCL_OK ||
        Tcl_SetChannelOption(interp, chan, "-encoding", "binary") != TCL_OK) {
        // The close gets no interpreter so that it cannot replace the message that
        // Tcl_SetChannelOption left.
        Tcl_Close(NULL, chan);
        return NULL;
    }
    return chan;
}

/* ---------------------------------------------------------------------------------------- */
/* Configuration.                                                                             */

/* 1 if word (at least 2 characters) is a prefix of option and has letter as its second. */
GV_LOCAL int IsPrefixOption(const char *word, const char *option, char letter)
{
    // At least two characters are needed, since "-" alone would be a prefix of any option. "-f" is
    // taken as -format here, before the template could see it as -file; "-fi" is no prefix of
    // "-format" and so goes on to the template.
    size_t n = strlen(word);
    return n >= 2 && word[0] == '-' && word[1] == letter && strncmp(word, option, n) == 0;
}

/*
 * GvConfigurePhotoMaster --
 *	Applies options to a photo (-data and -format taken out first), reads a new -file or
 *	-data, reconfigures the instances and reports the whole image changed. TCL_ERROR with
 *	the message of the step that failed (the steps done before it stay).
 */
int GvConfigurePhotoMaster(GvPhotoMaster *masterPtr, int objc, Tcl_Obj *const objv[], int flags)
{
    Tcl_Interp *interp = masterPtr->interp;
    // One extra slot keeps the size above zero when objc is 0. The array borrows the objects from
    // objv and takes no references.
    Tcl_Obj **rest = (Tcl_Obj **)Tcl_Alloc((unsigned)((objc + 1) * sizeof(Tcl_Obj *)));
    int restCount = 0;
    Tcl_Obj *dataObj = NULL, *formatObj = NULL;
    for (int i = 0; i < objc; i++) {
        const char *word = Tcl_GetString(objv[i]);
        // A trailing -data or -format without a value fails the i + 1 test and stays in rest, so
        // the template parser gets to deal with it.
        if (i + 1 < objc && IsPrefixOption(word, "-data", 'd')) {
            dataObj = objv[++i];
        } else if (i + 1 < objc && IsPrefixOption(word, "-format", 'f')) {
            formatObj = objv[++i];
        } else {
            rest[restCount++] = objv[i];
        }
    }

    // The name is copied because Gv_ConfigureWidget may replace and free the string in the record,
    // and the old text is still needed for the comparison further down.
    char *oldFile = NULL;
    if (masterPtr->fileString != NULL) {
        size_t n = strlen(masterPtr->fileString) + 1;
        oldFile = Tcl_Alloc((unsigned)n);
        memcpy(oldFile, masterPtr->fileString, n);
    }
    // While a file is in use the old data counts as NULL. If -file is then cleared, dataString
    // differs from oldData and the stored data is read again, although the object itself has not
    // changed.
    Tcl_Obj *oldData = (masterPtr->fileString == NULL) ? masterPtr->dataString : NULL;
    Tcl_Obj *oldFormat = masterPtr->format;
    // The extra references keep the old objects alive until the end. Without them a freed object's
    // address could be reused for the new value, and the pointer comparisons below would wrongly
    // see no change.
    if (oldData != NULL) {
        Tcl_IncrRefCount(oldData);
    }
    if (oldFormat != NULL) {
        Tcl_IncrRefCount(oldFormat);
    }
    Gv_Uid oldPalette = masterPtr->palette;
    double oldGamma = masterPtr->gamma;
    // Starts as failure, so each jump to done reports an error without setting the code; it
    // becomes TCL_OK after the last step.
    int code = TCL_ERROR;

    // GV_CFG_OBJS says that the array really holds Tcl_Obj pointers, which is why the cast to
    // strings is needed for the declared parameter type.
    if (Gv_ConfigureWidget(interp, Gv_MainWindow(interp), photoSpecs, restCount,
                           (const char **)rest, (char *)masterPtr, flags | GV_CFG_OBJS) != TCL_OK) {
        goto done;
    }
    // An empty -file means no file. Turning it into NULL here lets the later tests, and the next
    // configure call, check just the pointer.
    if (masterPtr->fileString != NULL && masterPtr->fileString[0] == '\0') {
        Tcl_Free(masterPtr->fileString);
        masterPtr->fileString = NULL;
    }
    if (dataObj != NULL) {
        int length;
        Tcl_GetStringFromObj(dataObj, &length);
        Tcl_Obj *newData = dataObj;
        // An empty string removes the data, but an empty byte array is kept as a value and later
        // offered to the formats like other data.
        if (length == 0 && dataObj->typePtr != Tcl_GetObjType("bytearray")) {
            newData = NULL;
        }
        // The new object is referenced before the old one is released, because both may be the
        // same object and its last reference could otherwise go.
        if (newData != NULL) {
            Tcl_IncrRefCount(newData);
        }
        if (masterPtr->dataString != NULL) {
            Tcl_DecrRefCount(masterPtr->dataString);
        }
        masterPtr->dataString = newData;
    }
    if (formatObj != NULL) {
        // An empty -format clears the field, after which formats are again chosen by content. The
        // reference order is the same as for -data.
        Tcl_Obj *newFormat = (Tcl_GetString(formatObj)[0] != '\0') ? formatObj : NULL;
        if (newFormat != NULL) {
            Tcl_IncrRefCount(newFormat);
        }
        if (masterPtr->format != NULL) {
            Tcl_DecrRefCount(masterPtr->format);
        }
        masterPtr->format = newFormat;
    }

    // Runs on each configure call that gets this far, before any reading. It passes the present
    // size, and the new -width and -height values are already stored in the record at this point.
    if (GvPhotoResize(masterPtr, masterPtr->width, masterPtr->height) != TCL_OK) {
        GvPhotoSetNoMemory(interp);
        goto done;
    }

    // The file is read again when its name differs or when the format object is another one. The
    // format is compared by pointer, so giving the same text in a new object also rereads.
    // Repeating the same -file alone does not, even if the file on disk has changed.
    if (masterPtr->fileString != NULL &&
        (oldFile == NULL || strcmp(oldFile, masterPtr->fileString) != 0 ||
         masterPtr->format != oldFormat)) {
        // Checked at the point of reading, so other options still work in a safe interpreter. The
        // option values already stored are not rolled back.
        if (Tcl_IsSafe(interp)) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "can't get image from a file in a safe interpreter",
                             (char *)NULL);
            goto done;
        }
        Tcl_Channel chan = OpenForReading(interp, masterPtr->fileString);
        if (chan == NULL) {
            goto done;
        }
        int w, h;
        // The size found by the match is used for the resize before the pixels are read, so the
        // read procedure finds room for the whole image at 0,0.
        GvFormatRec *rec =
            FindFileFormat(interp, chan, masterPtr->fileString, masterPtr->format, &w, &h);
        if (rec == NULL) {
            Tcl_Close(NULL, chan);
            goto done;
        }
        if (GvPhotoResize(masterPtr, w, h) != TCL_OK) {
            Tcl_Close(NULL, chan);
            GvPhotoSetNoMemory(interp);
            goto done;
        }
        int result = CallFileRead(rec, interp, chan, masterPtr->fileString, masterPtr->format,
                                  masterPtr, 0, 0, w, h, 0, 0);
        // Closed before the result is examined, so success and failure share one close. The NULL
        // interpreter keeps the reader's message intact.
        Tcl_Close(NULL, chan);
        if (result != TCL_OK) {
            goto done;
        }
        // A successful reader may have left text in the interpreter, and configure must return an
        // empty result.
        Tcl_ResetResult(interp);
        masterPtr->flags |= GV_PHOTO_IMAGE_CHANGED;
    } else if (masterPtr->fileString == NULL && masterPtr->dataString != NULL &&
               (masterPtr->dataString != oldData || masterPtr->format != oldFormat)) {
        int w, h;
        GvFormatRec *rec =
            FindStringFormat(interp, masterPtr->dataString, masterPtr->format, &w, &h);
        if (rec == NULL) {
            goto done;
        }
        if (GvPhotoResize(masterPtr, w, h) != TCL_OK) {
            GvPhotoSetNoMemory(interp);
            goto done;
        }
        if (CallStringRead(rec, interp, masterPtr->dataString, masterPtr->format, masterPtr, 0, 0,
                           w, h, 0, 0) != TCL_OK) {
            goto done;
        }
        Tcl_ResetResult(interp);
        masterPtr->flags |= GV_PHOTO_IMAGE_CHANGED;
    }

    // A gamma of zero or less has no usable meaning, so it silently becomes 1.0. This comes before
    // the comparison, so a photo at 1.0 that is given 0 is not marked as changed.
    if (masterPtr->gamma <= 0) {
        masterPtr->gamma = 1.0;
    }
    if (masterPtr->gamma != oldGamma || masterPtr->palette != oldPalette) {
        masterPtr->flags |= GV_PHOTO_IMAGE_CHANGED;
    }
    // The changed flag has to be set before this loop, while the instances are being reconfigured,
    // and is cleared only after the image change has been reported.
    for (GvPhotoInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        GvConfigurePhotoInstance(p);
    }
    Gv_ImageChanged(masterPtr->imageMaster, 0, 0, masterPtr->width, masterPtr->height,
                    masterPtr->width, masterPtr->height);
    masterPtr->flags &= ~GV_PHOTO_IMAGE_CHANGED;
    code = TCL_OK;

// Shared exit of success and failure. It releases the temporary array, the copied name and the two
// extra references, but leaves the photo's fields as the finished steps set them.
done:
    Tcl_Free((char *)rest);
    if (oldFile != NULL) {
        Tcl_Free(oldFile);
    }
    if (oldData != NULL) {
        Tcl_DecrRefCount(oldData);
    }
    if (oldFormat != NULL) {
        Tcl_DecrRefCount(oldFormat);
    }
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Sub-options.                                                                               */

#define OPT_BACKGROUND 0x1
#define OPT_FORMAT 0x2
#define OPT_FROM 0x4
#define OPT_GRAYSCALE 0x8
#define OPT_SHRINK 0x10
#define OPT_SUBSAMPLE 0x20
#define OPT_TO 0x40
#define OPT_ZOOM 0x80

// The position in this array is tied to the flags above: entry k has the bit 1 << k, so "-from" at
// index 2 has 0x4. Keep the order and the loop bound of 8 in ParsePhotoOptions in step with both
// when adding an option.
static const char *const subOptionNames[] = {"-background", "-format",    "-from", "-grayscale",
                                             "-shrink",     "-subsample", "-to",   "-zoom"};

/* The result of ParsePhotoOptions. background is a colour the caller frees (or NULL). */
typedef struct PhotoOptions {
    // The OPT_ bits of the options that were present and parsed in full.
    int flags;
    // Borrowed from objv, with no reference taken, like format below. NULL when no plain word was
    // found.
    Tcl_Obj *name;
    // The second corner lies just outside the area, so the width is fromX2 - fromX. It is -1 when
    // the user gave one corner or none, and each subcommand fills it in its own way. The same
    // holds for the -to fields.
    int fromX, fromY, fromX2, fromY2;
    int toX, toY, toX2, toY2;
    int zoomX, zoomY, subsampleX, subsampleY;
    Tcl_Obj *format;
    XColor *background;
} PhotoOptions;

/* 1 if the word can be a value: a digit, or "-" and a digit. */
GV_LOCAL int LooksNumeric(const char *s)
{
    // Separates a negative number from the next option: "-5" is a value and "-to" is not. It looks
    // at the first characters only, so "12abc" passes here and is then refused by
    // Tcl_GetIntFromObj.
    return (s[0] >= '0' && s[0] <= '9') || (s[0] == '-' && s[1] >= '0' && s[1] <= '9');
}

/*
 * ParsePhotoOptions --
 *	Parses sub-options from objv[*indexPtr] on (only those in allowed); the first word that
 *	is not an option becomes the name, a second one stops the scan. *indexPtr ends at the
 *	first word not used. TCL_ERROR with a message.
 */
GV_LOCAL int ParsePhotoOptions(Tcl_Interp *interp, int allowed, int objc, Tcl_Obj *const objv[],
                               int *indexPtr, PhotoOptions *opts)
{
    // Done before anything can fail, so FreePhotoOptions may be called on the structure after an
    // error return too.
    memset(opts, 0, sizeof(*opts));
    opts->fromX2 = opts->fromY2 = opts->toX2 = opts->toY2 = -1;
    opts->zoomX = opts->zoomY = opts->subsampleX = opts->subsampleY = 1;
    int i = *indexPtr;
    for (; i < objc; i++) {
        const char *word = Tcl_GetString(objv[i]);
        if (word[0] != '-') {
            // A second plain word ends the scan with i on it. Callers see index < objc and report
            // wrong arguments.
            if (opts->name != NULL) {
                break;
            }
            opts->name = objv[i];
            continue;
        }
        size_t n = strlen(word);
        int found = -1, count = 0;
        for (int k = 0; k < 8; k++) {
            // An exact name wins at once; otherwise prefixes are counted. The count runs over the
            // eight names, whether allowed or not, so "-s" is ambiguous between -shrink and
            // -subsample even for read, which accepts just the first.
            if (strncmp(word, subOptionNames[k], n) == 0) {
                if (n == strlen(subOptionNames[k])) {
                    found = k;
                    count = 1;
                    break;
                }
                found = k;
                count++;
            }
        }
        // The count is tested first because found is still -1 when nothing matched, and shifting
        // by a negative amount is undefined.
        if (count != 1 || !(allowed & (1 << found))) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "unrecognized option \"", word, "\": must be ", (char *)NULL);
            // The number of allowed options is needed in advance to put "or" before the last one.
            // For put the list reads "-format, or -to".
            int total = 0;
            for (int k = 0; k < 8; k++) {
                if (allowed & (1 << k)) {
                    total++;
                }
            }
            int shown = 0;
            for (int k = 0; k < 8; k++) {
                if (!(allowed & (1 << k))) {
                    continue;
                }
                if (shown > 0) {
                    Tcl_AppendResult(interp, ", ", (char *)NULL);
                }
                if (shown == total - 1 && total > 1) {
                    Tcl_AppendResult(interp, "or ", (char *)NULL);
                }
                Tcl_AppendResult(interp, subOptionNames[k], (char *)NULL);
                shown++;
            }
            return TCL_ERROR;
        }
        int bit = 1 << found;
        switch (bit) {
        case OPT_BACKGROUND: {
            if (i + 1 >= objc) {
                Tcl_SetObjResult(
                    interp, Tcl_NewStringObj("the \"-background\" option requires a value", -1));
                return TCL_ERROR;
            }
            i++;
            // A repeated -background replaces the earlier colour, which must be released first
            // since only one pointer is kept.
            if (opts->background != NULL) {
                Gv_FreeColor(opts->background);
            }
            opts->background =
                Gv_GetColor(interp, Gv_MainWindow(interp), Gv_GetUid(Tcl_GetString(objv[i])));
            // On failure the field is NULL and the message comes from the colour lookup, so the
            // cleanup afterwards has nothing to free twice.
            if (opts->background == NULL) {
                return TCL_ERROR;
            }
            break;
        }
        case OPT_FORMAT:
            if (i + 1 >= objc) {
                Tcl_SetObjResult(interp,
                                 Tcl_NewStringObj("the \"-format\" option requires a value", -1));
                return TCL_ERROR;
            }
            // Kept as a borrowed object, so the format procedures can later get the object or its
            // string, as their style needs.
            opts->format = objv[++i];
            break;
        case OPT_GRAYSCALE:
        case OPT_SHRINK:
            break;
        default: {
            // The four remaining options take numbers: up to four for the two rectangles, up to
            // two for -zoom and -subsample.
            int maxValues = (bit == OPT_FROM || bit == OPT_TO) ? 4 : 2;
            int values[4];
            int got = 0;
            // Takes as many numeric words as fit and leaves i on the last one used. A further
            // number is not consumed; the main loop then meets it as a plain word.
            while (got < maxValues && i + 1 < objc && LooksNumeric(Tcl_GetString(objv[i + 1]))) {
                if (Tcl_GetIntFromObj(interp, objv[i + 1], &values[got]) != TCL_OK) {
                    return TCL_ERROR;
                }
                got++;
                i++;
            }
            if (got == 0) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "the \"", word, "\" option requires one ",
                                 (maxValues == 2) ? "or two" : "to four", " integer values",
                                 (char *)NULL);
                return TCL_ERROR;
            }
            // One value serves for both axes: "-zoom 2" is the same as "-zoom 2 2", and "-from 5"
            // starts at 5,5.
            if (got == 1) {
                values[1] = values[0];
            }
            // A missing fourth value repeats the third: "-from 10 20 30" gives the corners 10,20
            // and 30,30.
            if (got == 3) {
                values[3] = values[2];
            }
            if (bit == OPT_FROM || bit == OPT_TO) {
                // Only the values that were typed are checked; the filled-in ones are copies of
                // them. This check also keeps -1 free as the mark for a second corner that was not
                // given.
                for (int k = 0; k < got; k++) {
                    if (values[k] < 0) {
                        Tcl_ResetResult(interp);
                        Tcl_AppendResult(interp, "value(s) for the ",
                                         (bit == OPT_FROM) ? "-from" : "-to",
                                         " option must be non-negative", (char *)NULL);
                        return TCL_ERROR;
                    }
                }
                int x1 = values[0], y1 = values[1], x2 = -1, y2 = -1;
                if (got > 2) {
                    x2 = values[2];
                    y2 = values[3];
                    // The corners may come in any order and are sorted per axis, so "30 40 10 20"
                    // is stored as 10,20 to 30,40. Later code can rely on x2 >= x1 and y2 >= y1
                    // whenever the second corner is present.
                    if (x2 < x1) {
                        int t = x1;
                        x1 = x2;
                        x2 = t;
                    }
                    if (y2 < y1) {
                        int t = y1;
                        y1 = y2;
                        y2 = t;
                    }
                }
                if (bit == OPT_FROM) {
                    opts->fromX = x1;
                    opts->fromY = y1;
                    opts->fromX2 = x2;
                    opts->fromY2 = y2;
                } else {
                    opts->toX = x1;
                    opts->toY = y1;
                    opts->toX2 = x2;
                    opts->toY2 = y2;
                }
            } else if (bit == OPT_ZOOM) {
                if (values[0] <= 0 || values[1] <= 0) {
                    Tcl_SetObjResult(
                        interp,
                        Tcl_NewStringObj("value(s) for the -zoom option must be positive", -1));
                    return TCL_ERROR;
                }
                opts->zoomX = values[0];
                opts->zoomY = values[1];
            } else {
                // Zero and negative factors are let through here, unlike for -zoom. PhotoCopy
                // takes the absolute value and tests for zero when it works out the target size.
                opts->subsampleX = values[0];
                opts->subsampleY = values[1];
            }
            break;
        }
        }
        // Set once the values have been accepted, so a flag stands for a complete option.
        opts->flags |= bit;
    }
    *indexPtr = i;
    return TCL_OK;
}

/* Frees what ParsePhotoOptions allocated. */
GV_LOCAL void FreePhotoOptions(PhotoOptions *opts)
{
    // Clearing the pointer makes repeated calls harmless. The name and format objects are borrowed
    // and must not be released here.
    if (opts->background != NULL) {
        Gv_FreeColor(opts->background);
        opts->background = NULL;
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Writing.                                                                                   */

/*
 * PhotoBlockForWriting --
 *	The block a writer gets for the -from area: the photo's own pixels when they can be used
 *	as they are, else a new buffer (*bufferPtr, Tcl_Alloc; the caller frees it) with grey
 *	or colour pixels, alpha kept or composited onto the background. TCL_ERROR when that
 *	buffer cannot be had.
 */
GV_LOCAL int PhotoBlockForWriting(GvPhotoMaster *masterPtr, PhotoOptions *opts,
                                  Gv_PhotoBlock *blockPtr, unsigned char **bufferPtr)
{
    *bufferPtr = NULL;
    // The rectangle must already have been completed and checked by CheckFromInImage; a second
    // corner still at -1 would give a negative size.
    int x = opts->fromX, y = opts->fromY;
    int w = opts->fromX2 - x, h = opts->fromY2 - y;
    // The multiplication is done in size_t so that a large photo does not overflow int. At this
    // stage the block points straight into the photo, four bytes per pixel, so a writer must not
    // change it.
    blockPtr->pixelPtr = masterPtr->pix24 + ((size_t)y * masterPtr->width + x) * 4;
    blockPtr->width = w;
    blockPtr->height = h;
    blockPtr->pitch = masterPtr->width * 4;
    blockPtr->pixelSize = 4;
    blockPtr->offset[0] = 0;
    blockPtr->offset[1] = 1;
    blockPtr->offset[2] = 2;
    blockPtr->offset[3] = 3;
    // With no pixels or an empty area the block is returned as set up, before anything below reads
    // through the pointer.
    if (masterPtr->pix24 == NULL || w <= 0 || h <= 0) {
        return TCL_OK;
    }
    XColor *bg = opts->background;
    // For a photo without colour the three offsets are made equal, which is how the code below
    // recognises grey. A background with real colour prevents this, because blending it in would
    // produce colour.
    if (!(masterPtr->flags & GV_PHOTO_COLOR_IMAGE) &&
        (bg == NULL || (bg->red == bg->green && bg->red == bg->blue))) {
        blockPtr->offset[0] = blockPtr->offset[1] = blockPtr->offset[2];
    }
    // Looks for one pixel in the area that is not fully opaque and stops there. Transparency
    // outside the -from area therefore has no influence.
    int alpha = 0;
    for (int row = 0; row < h && !alpha; row++) {
        const unsigned char *p = blockPtr->pixelPtr + (size_t)row * blockPtr->pitch;
        for (int col = 0; col < w; col++) {
            if (p[col * 4 + 3] != 255) {
                alpha = 1;
                break;
            }
        }
    }
    if (!alpha) {
        /* The same colours seen from one byte earlier: the alpha byte is no longer inside. */
        blockPtr->pixelPtr--;
        // Moving the offsets up by one makes up for the pointer that moved back. For a colour
        // photo they become 1, 2, 3 and still reach the same bytes; a grey one has 3, 3, 3.
        blockPtr->offset[0]++;
        blockPtr->offset[1]++;
        blockPtr->offset[2]++;
    }
    int grey =
        blockPtr->offset[0] == blockPtr->offset[1] && blockPtr->offset[1] == blockPtr->offset[2];
    int grayscale = (opts->flags & OPT_GRAYSCALE) != 0;
    // No copy is needed if there is nothing to blend and no conversion to grey is due. A
    // background without transparent pixels, or -grayscale on a photo already grey, falls under
    // this.
    if ((bg == NULL || !alpha) && (!grayscale || grey)) {
        return TCL_OK;
    }
    int greyOut = grey || grayscale;
    // A background uses up the alpha channel by blending it in, so alpha is written only when no
    // background was given.
    int keepAlpha = alpha && bg == NULL;
    // Between 1 and 4 bytes per pixel: grey 1, grey with alpha 2, colour 3, colour with alpha 4.
    int newSize = (greyOut ? 1 : 3) + (keepAlpha ? 1 : 0);
    // The attempting allocator returns NULL where Tcl_Alloc would end the program, so the caller
    // can report the lack of memory for a large image.
    unsigned char *buffer = (unsigned char *)Tcl_AttemptAlloc((unsigned)((size_t)w * h * newSize));
    if (buffer == NULL) {
        return TCL_ERROR;
    }
    int bgR = 0, bgG = 0, bgB = 0, bgGrey = 0;
    if (bg != NULL) {
        // XColor channels have 16 bits and pixels have 8, so the high byte is taken.
        bgR = bg->red >> 8;
        bgG = bg->green >> 8;
        bgB = bg->blue >> 8;
        // The weights 11, 16 and 5 add up to 32, so the shift by 5 divides by their sum, and the
        // 16 rounds to nearest. Pure red, 255 0 0, gives (2805 + 16) >> 5 = 88, and white stays at
        // 255.
        bgGrey = (11 * bgR + 16 * bgG + 5 * bgB + 16) >> 5;
    }
    unsigned char *out = buffer;
    for (int row = 0; row < h; row++) {
        // Reads from the photo rather than through blockPtr, whose pointer and offsets may have
        // been shifted above.
        const unsigned char *p = masterPtr->pix24 + ((size_t)(y + row) * masterPtr->width + x) * 4;
        for (int col = 0; col < w; col++, p += 4) {
            int r = p[0], g = p[1], b = p[2], a = p[3];
            // A photo without colour takes its value from the third byte, the one the equal
            // offsets pointed to. With -grayscale the weighted sum below is used instead.
            if (!(masterPtr->flags & GV_PHOTO_COLOR_IMAGE) && !grayscale) {
                r = g = b = p[2];
            }
            if (greyOut) {
                int v = grayscale ? (11 * r + 16 * g + 5 * b + 16) >> 5 : b;
                if (alpha && bg != NULL) {
                    // Linear blend towards the background: alpha 255 keeps v and alpha 0 gives
                    // bgGrey. With v = 100, bgGrey = 200 and a = 51 it is 100 + 204 * 100 / 255 =
                    // 180.
                    v = v + (255 - a) * (bgGrey - v) / 255;
                }
                *out++ = (unsigned char)v;
            } else {
                if (alpha && bg != NULL) {
                    r = r + (255 - a) * (bgR - r) / 255;
                    g = g + (255 - a) * (bgG - g) / 255;
                    b = b + (255 - a) * (bgB - b) / 255;
                }
                *out++ = (unsigned char)r;
                *out++ = (unsigned char)g;
                *out++ = (unsigned char)b;
            }
            if (keepAlpha) {
                *out++ = (unsigned char)a;
            }
        }
    }
    *bufferPtr = buffer;
    blockPtr->pixelPtr = buffer;
    blockPtr->pixelSize = newSize;
    blockPtr->pitch = w * newSize;
    blockPtr->offset[0] = 0;
    // For one or two bytes per pixel the three colour offsets all point to the single grey byte.
    blockPtr->offset[1] = (newSize >= 3) ? 1 : 0;
    blockPtr->offset[2] = (newSize >= 3) ? 2 : 0;
    // Without alpha the offset equals the pixel size and so lies outside the pixel, showing that
    // there is no alpha byte. For plain grey it is 1, for plain colour 3.
    blockPtr->offset[3] = keepAlpha ? newSize - 1 : newSize;
    return TCL_OK;
}

/* The block's pixels as a list of rows of "#rrggbb" colours. */
GV_LOCAL Tcl_Obj *WriteColorList(Gv_PhotoBlock *blockPtr)
{
    // Returned with no reference held; the caller passes it on to Tcl_SetObjResult, which takes
    // one.
    Tcl_Obj *result = Tcl_NewObj();
    Tcl_DString line;
    Tcl_DStringInit(&line);
    for (int row = 0; row < blockPtr->height; row++) {
        const unsigned char *p = blockPtr->pixelPtr + (size_t)row * blockPtr->pitch;
        // The string is emptied but its buffer is reused for the next row.
        Tcl_DStringSetLength(&line, 0);
        for (int col = 0; col < blockPtr->width; col++, p += blockPtr->pixelSize) {
            char buf[16];
            snprintf(buf, sizeof(buf), " #%02x%02x%02x", p[blockPtr->offset[0]],
                     p[blockPtr->offset[1]], p[blockPtr->offset[2]]);
            // The text starts with a blank as separator, which the first column skips. A red and a
            // blue pixel give "#ff0000 #0000ff". The offsets make this work for grey blocks as
            // well, where the three reads hit the same byte.
            Tcl_DStringAppend(&line, col == 0 ? buf + 1 : buf, -1);
        }
        Tcl_ListObjAppendElement(
            NULL, result, Tcl_NewStringObj(Tcl_DStringValue(&line), Tcl_DStringLength(&line)));
    }
    Tcl_DStringFree(&line);
    return result;
}

/* Checks and completes the -from rectangle against the photo. TCL_ERROR with a message. */
GV_LOCAL int CheckFromInImage(Tcl_Interp *interp, GvPhotoMaster *masterPtr, PhotoOptions *opts)
{
    // A second corner of -1 passes this test and is filled in below. Coordinates equal to the
    // width or height are accepted, as the far corner is exclusive; a first corner there yields an
    // empty area.
    if (opts->fromX2 > masterPtr->width || opts->fromY2 > masterPtr->height ||
        opts->fromX > masterPtr->width || opts->fromY > masterPtr->height) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("coordinates for -from option extend outside image", -1));
        return TCL_ERROR;
    }
    // With one corner the area runs from it to the bottom right of the photo. For a photo of 100
    // by 80, "-from 10 20" covers 90 by 60 pixels.
    if (!(opts->flags & OPT_FROM) || opts->fromX2 < 0) {
        opts->fromX2 = masterPtr->width;
        opts->fromY2 = masterPtr->height;
    }
    return TCL_OK;
}

/*
 * ParseWriteOptions --
 *	Reads the options of "write" (wantName: a file name comes first) or "data" into *opts
 *	and checks their -from region against the image. TCL_OK, or TCL_ERROR with the message
 *	in interp and *opts freed.
 */
GV_LOCAL int ParseWriteOptions(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[], int wantName, PhotoOptions *opts)
{
    // Skips the command name and the subcommand.
    int index = 2;
    if (ParsePhotoOptions(interp, OPT_BACKGROUND | OPT_FORMAT | OPT_FROM | OPT_GRAYSCALE, objc,
                          objv, &index, opts) != TCL_OK) {
        FreePhotoOptions(opts);
        return TCL_ERROR;
    }
    // Comparing the presence of a name with wantName covers both mistakes: write without a file
    // name and data with a stray word. The index test catches a second plain word.
    if ((opts->name != NULL) != wantName || index < objc) {
        FreePhotoOptions(opts);
        Tcl_WrongNumArgs(interp, 2, objv, wantName ? "fileName ?options?" : "?options?");
        return TCL_ERROR;
    }
    if (CheckFromInImage(interp, masterPtr, opts) != TCL_OK) {
        FreePhotoOptions(opts);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* "write fileName ?options?" */
GV_LOCAL int PhotoWrite(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                        Tcl_Obj *const objv[])
{
    // Refused before the options are parsed, so nothing needs to be released on this path.
    if (Tcl_IsSafe(interp)) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("can't write image to a file in a safe interpreter", -1));
        return TCL_ERROR;
    }
    PhotoOptions opts;
    if (ParseWriteOptions(masterPtr, interp, objc, objv, 1, &opts) != TCL_OK) {
        return TCL_ERROR;
    }
    const char *formatString = FormatString(opts.format);
    int matchedName = 0;
    GvFormatRec *rec;
    // Finds the first format that fits the name, if one was given, and can write files. A matching
    // one without a writer is passed over, since another format of that name may have one. When
    // the loop runs out, rec is NULL.
    for (int i = 0; (rec = NthFormat(i)) != NULL; i++) {
        if (formatString != NULL && !NameMatches(rec, formatString)) {
            continue;
        }
        matchedName = 1;
        if (rec->fmt.fileWriteProc != NULL) {
            break;
        }
    }
    if (rec == NULL) {
        Tcl_ResetResult(interp);
        // The case without -format must come first, because matchedName is then also set by the
        // first format seen.
        if (formatString == NULL) {
            Tcl_AppendResult(interp, "no available image file format has file writing capability",
                             (char *)NULL);
        } else if (matchedName) {
            Tcl_AppendResult(interp, "image file format \"", formatString,
                             "\" has no file writing capability", (char *)NULL);
        } else {
            Tcl_AppendResult(interp, "image file format \"", formatString, "\" is unknown",
                             (char *)NULL);
        }
        FreePhotoOptions(&opts);
        return TCL_ERROR;
    }
    Gv_PhotoBlock block;
    unsigned char *buffer;
    if (PhotoBlockForWriting(masterPtr, &opts, &block, &buffer) != TCL_OK) {
        FreePhotoOptions(&opts);
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    int code;
    const char *fileName = Tcl_GetString(opts.name);
    // The writer is given the whole format string, including words after the name, so it can find
    // its own options there.
    if (rec->oldStyle) {
        code = ((OldFileWrite *)(void *)rec->fmt.fileWriteProc)(interp, fileName, formatString,
                                                                &block);
    } else {
        code = rec->fmt.fileWriteProc(interp, fileName, opts.format, &block);
    }
    // buffer is NULL when the block points into the photo; freeing block.pixelPtr instead would
    // free the photo's pixels or a shifted address.
    if (buffer != NULL) {
        Tcl_Free((char *)buffer);
    }
    FreePhotoOptions(&opts);
    return code;
}

/* "data ?options?" */
GV_LOCAL int PhotoData(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                       Tcl_Obj *const objv[])
{
    PhotoOptions opts;
    if (ParseWriteOptions(masterPtr, interp, objc, objv, 0, &opts) != TCL_OK) {
        return TCL_ERROR;
    }
    GvFormatRec *rec = NULL;
    if (opts.format != NULL) {
        const char *formatString = FormatString(opts.format);
        // Walks the object-style list directly instead of using NthFormat, because the writer is
        // called below with an object for the format and has no old-style counterpart.
        GvFormatRegistry *reg = FormatRegistry();
        for (rec = reg->objFormats; rec != NULL; rec = rec->next) {
            if (NameMatches(rec, formatString) && rec->fmt.stringWriteProc != NULL) {
                break;
            }
        }
        if (rec == NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "image string format \"", formatString, "\" is not supported",
                             (char *)NULL);
            FreePhotoOptions(&opts);
            return TCL_ERROR;
        }
    }
    Gv_PhotoBlock block;
    unsigned char *buffer;
    if (PhotoBlockForWriting(masterPtr, &opts, &block, &buffer) != TCL_OK) {
        FreePhotoOptions(&opts);
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    int code = TCL_OK;
    // Without -format there is no writer to ask, and the result is the colour list that put
    // accepts back.
    if (rec != NULL) {
        code = rec->fmt.stringWriteProc(interp, opts.format, &block);
    } else {
        Tcl_SetObjResult(interp, WriteColorList(&block));
    }
    if (buffer != NULL) {
        Tcl_Free((char *)buffer);
    }
    FreePhotoOptions(&opts);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Reading and putting.                                                                       */

/* "read fileName ?options?" */
GV_LOCAL int PhotoRead(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                       Tcl_Obj *const objv[])
{
    if (Tcl_IsSafe(interp)) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("can't get image from a file in a safe interpreter", -1));
        return TCL_ERROR;
    }
    PhotoOptions opts;
    int index = 2;
    if (ParsePhotoOptions(interp, OPT_FORMAT | OPT_FROM | OPT_SHRINK | OPT_TO, objc, objv, &index,
                          &opts) != TCL_OK) {
        FreePhotoOptions(&opts);
        return TCL_ERROR;
    }
    // No FreePhotoOptions is needed from here on: -background is not among the allowed options, so
    // the structure owns nothing. Allowing it here would make each later return responsible for
    // the colour.
    if (opts.name == NULL || index < objc) {
        Tcl_WrongNumArgs(interp, 2, objv, "fileName ?options?");
        return TCL_ERROR;
    }
    const char *fileName = Tcl_GetString(opts.name);
    Tcl_Channel chan = OpenForReading(interp, fileName);
    if (chan == NULL) {
        return TCL_ERROR;
    }
    int fileW, fileH;
    GvFormatRec *rec = FindFileFormat(interp, chan, fileName, opts.format, &fileW, &fileH);
    if (rec == NULL) {
        Tcl_Close(NULL, chan);
        return TCL_ERROR;
    }
    // This check can be made only after the match, which supplies the size of the file image.
    // Second corners of -1 pass and are treated below.
    if (opts.fromX > fileW || opts.fromY > fileH || opts.fromX2 > fileW || opts.fromY2 > fileH) {
        Tcl_SetObjResult(
            interp,
            Tcl_NewStringObj("coordinates for -from option extend outside source image", -1));
        Tcl_Close(NULL, chan);
        return TCL_ERROR;
    }
    int width, height;
    // With one corner or none, the area extends to the end of the file image. For a file of 100 by
    // 80, "-from 10 20" reads 90 by 60 pixels.
    if (!(opts.flags & OPT_FROM) || opts.fromX2 < 0) {
        width = fileW - opts.fromX;
        height = fileH - opts.fromY;
    } else {
        width = opts.fromX2 - opts.fromX;
        height = opts.fromY2 - opts.fromY;
    }
    // The photo is brought to exactly the end of the area about to be read, and this has to happen
    // before the pixels arrive. With "-to 5 5" and an area of 90 by 60 the photo becomes 95 by 65.
    if (opts.flags & OPT_SHRINK) {
        if (GvPhotoResize(masterPtr, opts.toX + width, opts.toY + height) != TCL_OK) {
            Tcl_Close(NULL, chan);
            GvPhotoSetNoMemory(interp);
            return TCL_ERROR;
        }
    }
    int code = CallFileRead(rec, interp, chan, fileName, opts.format, masterPtr, opts.toX, opts.toY,
                            width, height, opts.fromX, opts.fromY);
    Tcl_Close(NULL, chan);
    return code;
}

/* "put data ?-format name? ?-to x1 y1 ?x2 y2??" */
GV_LOCAL int PhotoPut(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    PhotoOptions opts;
    // The data word at objv[2] is skipped, so it is not parsed even when it begins with "-". A
    // plain word after it would land in opts.name and is refused below.
    int index = 3;
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "data ?options?");
        return TCL_ERROR;
    }
    if (ParsePhotoOptions(interp, OPT_FORMAT | OPT_TO, objc, objv, &index, &opts) != TCL_OK) {
        FreePhotoOptions(&opts);
        return TCL_ERROR;
    }
    if (opts.name != NULL || index < objc) {
        Tcl_WrongNumArgs(interp, 2, objv, "data ?options?");
        return TCL_ERROR;
    }
    int w, h;
    GvFormatRec *rec = FindStringFormat(interp, objv[2], opts.format, &w, &h);
    if (rec != NULL) {
        // Without a full -to rectangle the target is as large as the image found in the data.
        if (opts.toX2 < 0 || !(opts.flags & OPT_TO)) {
            opts.toX2 = opts.toX + w;
            opts.toY2 = opts.toY + h;
        }
        // A target smaller than the image crops it; a larger one does not stretch or repeat it. An
        // image 50 wide with "-to 10 0 30 100" is read 20 wide.
        if (w > opts.toX2 - opts.toX) {
            w = opts.toX2 - opts.toX;
        }
        if (h > opts.toY2 - opts.toY) {
            h = opts.toY2 - opts.toY;
        }
        if (CallStringRead(rec, interp, objv[2], opts.format, masterPtr, opts.toX, opts.toY, w, h,
                           0, 0) != TCL_OK) {
            return TCL_ERROR;
        }
        masterPtr->flags |= GV_PHOTO_IMAGE_CHANGED;
        return TCL_OK;
    }
    // With -format the user asked for a certain format, so the message from FindStringFormat
    // stands. Otherwise it is dropped and the data is tried as a colour list.
    if (opts.format != NULL) {
        return TCL_ERROR;
    }
    Tcl_ResetResult(interp);

    /* A list of rows, each a list of colours. */
    int numRows;
    Tcl_Obj **rows;
    if (Tcl_ListObjGetElements(interp, objv[2], &numRows, &rows) != TCL_OK) {
        return TCL_ERROR;
    }
    // An empty list is accepted and leaves the photo untouched. The same goes for rows without
    // columns further down.
    if (numRows == 0) {
        return TCL_OK;
    }
    // The first pass checks that the rows are proper lists of equal length before memory is taken,
    // so errors up to here need no cleanup. The first row sets the count.
    int numCols = -1;
    for (int r = 0; r < numRows; r++) {
        int n;
        Tcl_Obj **cols;
        if (Tcl_ListObjGetElements(interp, rows[r], &n, &cols) != TCL_OK) {
            return TCL_ERROR;
        }
        if (numCols < 0) {
            numCols = n;
        } else if (n != numCols) {
            Tcl_SetObjResult(
                interp,
                Tcl_NewStringObj("all elements of color list must have the same number of elements",
                                 -1));
            return TCL_ERROR;
        }
    }
    if (numCols == 0) {
        return TCL_OK;
    }
    // Multiplied in 64 bits, because the product of two int values could wrap and slip under the
    // limit. It also bounds the buffer size computed below.
    if ((int64_t)numRows * numCols > GV_PHOTO_MAX_PIXELS) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    unsigned char *pixels =
        (unsigned char *)Tcl_AttemptAlloc((unsigned)((size_t)numRows * numCols * 3));
    if (pixels == NULL) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    unsigned char *p = pixels;
    for (int r = 0; r < numRows; r++) {
        int n;
        Tcl_Obj **cols;
        // The first pass has already established the length of this row as numCols, which is why
        // the inner loop fills exactly one row of the buffer.
        Tcl_ListObjGetElements(NULL, rows[r], &n, &cols);
        for (int c = 0; c < n; c++) {
            XColor color;
            // XParseColor takes names as well as "#rrggbb" forms and delivers 16-bit channels,
            // reduced to their high bytes below. The photo is not touched until the whole list has
            // been parsed, so a bad colour leaves it as it was.
            if (!XParseColor(Gv_Display(mainWin), Gv_Colormap(mainWin), Tcl_GetString(cols[c]),
                             &color)) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "can't parse color \"", Tcl_GetString(cols[c]), "\"",
                                 (char *)NULL);
                Tcl_Free((char *)pixels);
                return TCL_ERROR;
            }
            *p++ = (unsigned char)(color.red >> 8);
            *p++ = (unsigned char)(color.green >> 8);
            *p++ = (unsigned char)(color.blue >> 8);
        }
    }
    Gv_PhotoBlock block;
    block.pixelPtr = pixels;
    block.width = numCols;
    block.height = numRows;
    block.pitch = numCols * 3;
    block.pixelSize = 3;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    // Outside the three-byte pixel, which marks the block as having no alpha.
    block.offset[3] = 3;
    int width = numCols, height = numRows;
    // The size of the area may differ from the list when both -to corners are given; otherwise it
    // is that of the list.
    if ((opts.flags & OPT_TO) && opts.toX2 >= 0) {
        width = opts.toX2 - opts.toX;
        height = opts.toY2 - opts.toY;
    }
    int code =
        GvPhotoPutBlockChecked(masterPtr, &block, opts.toX, opts.toY, width, height, 1, 1, 1, 1);
    // The pixel buffer is temporary and is released before the code is looked at, so both outcomes
    // free it.
    Tcl_Free((char *)pixels);
    if (code != TCL_OK) {
        GvPhotoSetNoMemory(interp);
    }
    return code;
}

/* "copy source ?options?" */
GV_LOCAL int PhotoCopy(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                       Tcl_Obj *const objv[])
{
    PhotoOptions opts;
    int index = 2;
    if (ParsePhotoOptions(interp, OPT_FROM | OPT_TO | OPT_ZOOM | OPT_SUBSAMPLE | OPT_SHRINK, objc,
                          objv, &index, &opts) != TCL_OK) {
        // Nothing to free here or at the later returns, since -background is not allowed for copy
        // and the other fields are borrowed.
        return TCL_ERROR;
    }
    if (opts.name == NULL || index < objc) {
        Tcl_WrongNumArgs(interp, 2, objv,
                         "source-image ?-from x1 y1 x2 y2? ?-to x1 y1 x2 y2? ?-zoom x y? "
                         "?-subsample x y?");
        return TCL_ERROR;
    }
    const char *srcName = Tcl_GetString(opts.name);
    GvPhotoMaster *srcPtr = (GvPhotoMaster *)Gv_FindPhoto(interp, srcName);
    if (srcPtr == NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "image \"", srcName, "\" doesn't exist or is not a photo image",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (opts.fromX2 > srcPtr->width || opts.fromY2 > srcPtr->height || opts.fromX > srcPtr->width ||
        opts.fromY > srcPtr->height) {
        Tcl_SetObjResult(
            interp,
            Tcl_NewStringObj("coordinates for -from option extend outside source image", -1));
        return TCL_ERROR;
    }
    // The missing corner becomes the end of the source, not of the photo being written to.
    if (opts.fromX2 < 0) {
        opts.fromX2 = srcPtr->width;
        opts.fromY2 = srcPtr->height;
    }
    // Works out the far target corner from the source area, subsampling first and zoom second. The
    // 64-bit variables leave room for the zoom product until it has been checked against the
    // limit.
    if (opts.toX2 < 0) {
        int64_t w = opts.fromX2 - opts.fromX;
        int64_t h = opts.fromY2 - opts.fromY;
        int sx = opts.subsampleX < 0 ? -opts.subsampleX : opts.subsampleX;
        int sy = opts.subsampleY < 0 ? -opts.subsampleY : opts.subsampleY;
        // Division rounded up, since a started step still yields a pixel. A width of 10 with
        // -subsample 3 gives (10 + 2) / 3 = 4; with -zoom 2 and a target x of 5 the far edge is 4
        // * 2 + 5 = 13. Zero is treated apart to avoid dividing by it.
        w = (sx == 0) ? 0 : (w + sx - 1) / sx;
        h = (sy == 0) ? 0 : (h + sy - 1) / sy;
        w = w * opts.zoomX + opts.toX;
        h = h * opts.zoomY + opts.toY;
        if (w > GV_PHOTO_MAX_SIDE || h > GV_PHOTO_MAX_SIDE) {
            GvPhotoSetNoMemory(interp);
            return TCL_ERROR;
        }
        opts.toX2 = (int)w;
        opts.toY2 = (int)h;
    }
    // The new size is the far target corner, so the resize must wait until that corner is known.
    if (opts.flags & OPT_SHRINK) {
        if (GvPhotoResize(masterPtr, opts.toX2, opts.toY2) != TCL_OK) {
            GvPhotoSetNoMemory(interp);
            return TCL_ERROR;
        }
    }
    Gv_PhotoBlock block;
    Gv_PhotoGetImage((Gv_PhotoHandle)srcPtr, &block);
    // Moves the block's start to the first pixel of the -from area. In a source 100 wide, 3,2 is
    // (2 * 100 + 3) * 4 = 812 bytes in. The pitch is left alone, because rows are still as far
    // apart as in the full image.
    block.pixelPtr += ((size_t)opts.fromY * srcPtr->width + opts.fromX) * 4;
    block.width = opts.fromX2 - opts.fromX;
    block.height = opts.fromY2 - opts.fromY;
    if (GvPhotoPutBlockChecked(masterPtr, &block, opts.toX, opts.toY, opts.toX2 - opts.toX,
                               opts.toY2 - opts.toY, opts.zoomX, opts.zoomY, opts.subsampleX,
                               opts.subsampleY) != TCL_OK) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Extension subcommands.                                                                     */

/* One registered extension subcommand ("photoOption" association data). */
typedef struct PhotoOptionRec {
    // The head of this list is itself the association value, so adding an entry means storing a
    // new head with Tcl_SetAssocData.
    struct PhotoOptionRec *next;
    Gv_PhotoOptionProc *proc;
    // Own copy, freed together with the record.
    char *name;
} PhotoOptionRec;

/* Frees the interpreter's list of extension subcommands. */
GV_LOCAL void PhotoOptionsDeleted(ClientData clientData, Tcl_Interp *)
{
    PhotoOptionRec *p = (PhotoOptionRec *)clientData;
    while (p != NULL) {
        // Read before the record is freed, since p->next is gone afterwards.
        PhotoOptionRec *next = p->next;
        Tcl_Free(p->name);
        Tcl_Free((char *)p);
        p = next;
    }
}

/* Registers (or replaces) an extension subcommand of every photo command of the interp. */
void Gv_CreatePhotoOption(Tcl_Interp *interp, const char *name, Gv_PhotoOptionProc *proc)
{
    PhotoOptionRec *list = (PhotoOptionRec *)Tcl_GetAssocData(interp, "photoOption", NULL);
    // Walking by the address of the link lets the head be removed like any other record. Here pp
    // starts at the local variable, so until the Tcl_SetAssocData call below the association may
    // still hold a freed record, and nothing in between may look it up.
    for (PhotoOptionRec **pp = &list; *pp != NULL; pp = &(*pp)->next) {
        if (strcmp((*pp)->name, name) == 0) {
            PhotoOptionRec *old = *pp;
            *pp = old->next;
            Tcl_Free(old->name);
            Tcl_Free((char *)old);
            // One removal is enough: names stay unique because each registration goes through this
            // loop.
            break;
        }
    }
    PhotoOptionRec *rec = (PhotoOptionRec *)Tcl_Alloc(sizeof(PhotoOptionRec));
    size_t n = strlen(name) + 1;
    rec->name = Tcl_Alloc((unsigned)n);
    memcpy(rec->name, name, n);
    rec->proc = proc;
    // The remaining old records hang behind the new one, so the new head keeps the whole list
    // reachable.
    rec->next = list;
    Tcl_SetAssocData(interp, "photoOption", PhotoOptionsDeleted, (ClientData)rec);
}

/*
 * ExtensionSubcommand --
 *	Runs the extension subcommand the word is a prefix of. Returns -1 when no name matches
 *	(the caller reports its own error), else the result code.
 */
GV_LOCAL int ExtensionSubcommand(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                                 Tcl_Obj *const objv[])
{
    PhotoOptionRec *list = (PhotoOptionRec *)Tcl_GetAssocData(interp, "photoOption", NULL);
    const char *word = Tcl_GetString(objv[1]);
    size_t n = strlen(word);
    PhotoOptionRec *match = NULL;
    int count = 0;
    for (PhotoOptionRec *p = list; p != NULL; p = p->next) {
        // An exact name ends the search and cancels prefixes counted so far. With "scale" and
        // "scaled" registered, "scale" runs the first and "sca" is ambiguous.
        if (strncmp(p->name, word, n) == 0) {
            if (strlen(p->name) == n) {
                match = p;
                count = 1;
                break;
            }
            match = p;
            count++;
        }
    }
    // The interpreter's result has not been changed on this path, and the caller puts back its own
    // message anyway.
    if (count == 0) {
        return -1;
    }
    if (count > 1) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "ambiguous option \"", word, "\": must be ", (char *)NULL);
        int total = 0;
        for (PhotoOptionRec *p = list; p != NULL; p = p->next) {
            if (strncmp(p->name, word, n) == 0) {
                total++;
            }
        }
        int shown = 0;
        for (PhotoOptionRec *p = list; p != NULL; p = p->next) {
            if (strncmp(p->name, word, n) != 0) {
                continue;
            }
            if (shown > 0) {
                // Three matches give "a, b, or c" and two give "a, or b".
                Tcl_AppendResult(interp, (shown == total - 1) ? ", or " : ", ", (char *)NULL);
            }
            Tcl_AppendResult(interp, p->name, (char *)NULL);
            shown++;
        }
        return TCL_ERROR;
    }
    // The handler gets the complete objv, with the command name at 0 and the word as typed at 1,
    // possibly abbreviated.
    return match->proc((Gv_PhotoHandle)masterPtr, interp, objc, objv);
}

/* ---------------------------------------------------------------------------------------- */
/* The command.                                                                               */

/* The "-data {} {} {} VALUE" or "-format ..." entry of configure. */
GV_LOCAL Tcl_Obj *SpecialEntry(const char *name, Tcl_Obj *value)
{
    Tcl_Obj *entry = Tcl_NewObj();
    Tcl_ListObjAppendElement(NULL, entry, Tcl_NewStringObj(name, -1));
    // The three empty elements stand in for the database name, class and default that an ordinary
    // entry has, so the value is the fifth element of a configure entry.
    for (int i = 0; i < 3; i++) {
        Tcl_ListObjAppendElement(NULL, entry, Tcl_NewObj());
    }
    Tcl_ListObjAppendElement(NULL, entry, (value != NULL) ? value : Tcl_NewObj());
    return entry;
}

/* "configure ?option? ?value option value ...?" */
GV_LOCAL int PhotoConfigure(GvPhotoMaster *masterPtr, Tcl_Interp *interp, int objc,
                            Tcl_Obj *const objv[])
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    // The template routine writes its list into the interpreter's result first. A new list is then
    // built with -data and -format in front, followed by those entries.
    if (objc == 2) {
        if (Gv_ConfigureInfo(interp, mainWin, photoSpecs, (char *)masterPtr, NULL, 0) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_Obj *list = Tcl_NewObj();
        Tcl_ListObjAppendElement(NULL, list, SpecialEntry("-data", masterPtr->dataString));
        Tcl_ListObjAppendElement(NULL, list, SpecialEntry("-format", masterPtr->format));
        // Borrowed from the interpreter, so it stays valid only until the result is replaced. Its
        // elements must therefore be moved to the new list before Tcl_SetObjResult.
        Tcl_Obj *rest = Tcl_GetObjResult(interp);
        int n;
        Tcl_Obj **elems;
        if (Tcl_ListObjGetElements(interp, rest, &n, &elems) != TCL_OK) {
            // The list has no reference yet, and dropping one from it in this state frees it.
            Tcl_DecrRefCount(list);
            return TCL_ERROR;
        }
        for (int i = 0; i < n; i++) {
            Tcl_ListObjAppendElement(NULL, list, elems[i]);
        }
        Tcl_SetObjResult(interp, list);
        return TCL_OK;
    }
    if (objc == 3) {
        const char *word = Tcl_GetString(objv[2]);
        // Uses the same prefix rule as setting does, so "configure -f" reports on -format just as
        // "configure -f value" would change it.
        if (IsPrefixOption(word, "-data", 'd')) {
            Tcl_SetObjResult(interp, SpecialEntry("-data", masterPtr->dataString));
            return TCL_OK;
        }
        if (IsPrefixOption(word, "-format", 'f')) {
            Tcl_SetObjResult(interp, SpecialEntry("-format", masterPtr->format));
            return TCL_OK;
        }
        return Gv_ConfigureInfo(interp, mainWin, photoSpecs, (char *)masterPtr, word, 0);
    }
    // The two leading words are removed, leaving option and value pairs.
    return GvConfigurePhotoMaster(masterPtr, objc - 2, objv + 2, GV_CFG_ARGV_ONLY);
}

/*
 * GvPhotoCmd --
 *	The command of a photo image: dispatches to the subcommands.
 */
int GvPhotoCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const options[] = {"blank", "cget", "configure", "copy",  "data", "get",
                                          "put",   "read", "redither",  "write", NULL};
    // These values must follow the order of the names above, since the index found by
    // Tcl_GetIndexFromObj is used directly in the switch.
    enum {
        P_BLANK,
        P_CGET,
        P_CONFIGURE,
        P_COPY,
        P_DATA,
        P_GET,
        P_PUT,
        P_READ,
        P_REDITHER,
        P_WRITE
    };
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int index;
    // Built-in names and their unique abbreviations come first, so an extension cannot replace
    // them. A word that fails here, even an ambiguous one such as "co", is then tried against the
    // extension names.
    if (Tcl_GetIndexFromObj(interp, objv[1], options, "option", 0, &index) != TCL_OK) {
        Tcl_Obj *saved = Tcl_GetObjResult(interp);
        // The extension lookup may run code that replaces the result. The reference keeps Tcl's
        // message alive so that it can be restored when no extension matches.
        Tcl_IncrRefCount(saved);
        int code = ExtensionSubcommand(masterPtr, interp, objc, objv);
        if (code < 0) {
            Tcl_SetObjResult(interp, saved);
            code = TCL_ERROR;
        }
        Tcl_DecrRefCount(saved);
        return code;
    }
    switch (index) {
    case P_BLANK:
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        Gv_PhotoBlank((Gv_PhotoHandle)masterPtr);
        return TCL_OK;
    case P_CGET: {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        const char *word = Tcl_GetString(objv[2]);
        size_t n = strlen(word);
        // Two characters are needed because "-" alone would match. As in configure, "-f" means
        // -format, while "-fi" goes on to the template and finds -file.
        if (n >= 2 && strncmp(word, "-data", n) == 0) {
            // An unset value leaves the result alone, which is empty at this point, so the script
            // gets an empty string.
            if (masterPtr->dataString != NULL) {
                Tcl_SetObjResult(interp, masterPtr->dataString);
            }
            return TCL_OK;
        }
        if (n >= 2 && strncmp(word, "-format", n) == 0) {
            if (masterPtr->format != NULL) {
                Tcl_SetObjResult(interp, masterPtr->format);
            }
            return TCL_OK;
        }
        return Gv_ConfigureValue(interp, Gv_MainWindow(interp), photoSpecs, (char *)masterPtr, word,
                                 0);
    }
    case P_CONFIGURE:
        return PhotoConfigure(masterPtr, interp, objc, objv);
    case P_COPY:
        return PhotoCopy(masterPtr, interp, objc, objv);
    case P_DATA:
        return PhotoData(masterPtr, interp, objc, objv);
    case P_GET: {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "x y");
            return TCL_ERROR;
        }
        int x, y;
        if (Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
            return TCL_ERROR;
        }
        // Also the guard for a photo of size zero: no coordinate passes, so the pixel pointer is
        // not used then.
        if (x < 0 || y < 0 || x >= masterPtr->width || y >= masterPtr->height) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, Tcl_GetString(objv[0]), " get: coordinates out of range",
                             (char *)NULL);
            return TCL_ERROR;
        }
        const unsigned char *p = masterPtr->pix24 + ((size_t)y * masterPtr->width + x) * 4;
        char buf[48];
        // Returns the first three bytes; the fourth, alpha, is not reported.
        snprintf(buf, sizeof(buf), "%d %d %d", p[0], p[1], p[2]);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        return TCL_OK;
    }
    case P_PUT:
        return PhotoPut(masterPtr, interp, objc, objv);
    case P_READ:
        return PhotoRead(masterPtr, interp, objc, objv);
    case P_REDITHER: {
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        // The stored position tells where correct dithering ends, in reading order. The rest of
        // that row is done first, then the full rows below it. In a photo of 10 by 8 with the
        // position 4,2, the calls cover 6 by 1 pixels at 4,2 and 10 by 5 at 0,3.
        int x = masterPtr->ditherX, y = masterPtr->ditherY;
        if (x != 0 && y < masterPtr->height) {
            Gv_DitherPhoto((Gv_PhotoHandle)masterPtr, x, y, masterPtr->width - x, 1);
            y++;
        }
        // When the position is at the start of a row, the partial step was skipped and this call
        // takes that row too. With the position already at the bottom, neither call is made.
        if (y < masterPtr->height) {
            Gv_DitherPhoto((Gv_PhotoHandle)masterPtr, 0, y, masterPtr->width,
                           masterPtr->height - y);
        }
        // The whole image is reported, even if only a part or nothing was dithered again.
        Gv_ImageChanged(masterPtr->imageMaster, 0, 0, masterPtr->width, masterPtr->height,
                        masterPtr->width, masterPtr->height);
        return TCL_OK;
    }
    case P_WRITE:
        return PhotoWrite(masterPtr, interp, objc, objv);
    }
    return TCL_OK;
}
