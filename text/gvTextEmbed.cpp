/*
 * gvTextEmbed.cpp --
 *
 *	Embedded windows and images of the text widget: the "window" and "image" subcommands,
 *	their segment types (one index position each), their options, their size for the line
 *	layout, the drawing of images, the placing and hiding of windows, and the text widget
 *	as the geometry manager of its embedded windows.
 */
#include "gvTextDisp.h"
#include "gvImage.h"
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* -align values */
#define ALIGN_BASELINE 0
#define ALIGN_BOTTOM 1
#define ALIGN_CENTER 2
#define ALIGN_TOP 3

/*
 * EmbItem: the body of an embedded window or image (GvTextEmbedded.data). Allocated by
 * CreateItem (Tcl_Alloc, zeroed), freed by EmbDelete with its segment. The option members
 * are owned by the configuration engine; NULL means "not given".
 */
typedef struct EmbItem {
    GvText *text;
    // EmbDelete frees the segment at once, while this record may outlive it under Tcl_Preserve, so
    // test deleted before following this pointer.
    GvTextSegment *seg;
    int isImage;
    int align;          /* -align */
    // Added on both sides of the content: a -padx of 2 widens the item by 4.
    int padX, padY;     /* -padx, -pady */
    // NULL before a window is adopted, and again once it is destroyed, refused or taken by another
    // geometry manager. EmbDelete destroys whatever is stored here.
    Gv_Window window;   /* -window (windows) */
    char *createScript; /* -create (windows) */
    int stretch;        /* -stretch (windows) */
    char *imageString;  /* -image (images) */
    char *nameString;   /* -name (images) */
    Gv_Image image;     /* instance of -image, or NULL */
    char *uniqueName;   /* key in the image table (Tcl_Alloc), or NULL */
    int shownGen;       /* redisplay generation that last placed the window */
    int createPending;  /* RunCreateScript is scheduled */
    int deleted;        /* the segment is gone (the record lives on while preserved) */
} EmbItem;

GV_LOCAL void RunCreateScript(ClientData clientData);

// Accepts the full words alone, so "cent" is an error. On failure the old value stays in the
// record and the message is left in interp.
GV_LOCAL int AlignParse(ClientData, Tcl_Interp *interp, Gv_Window, const char *value, char *widgRec,
                        int offset)
{
    int *p = (int *)(widgRec + offset);
    // The index in this table is the value stored, so the order must match the ALIGN_ constants:
    // "center" is found at 2, which is ALIGN_CENTER.
    static const char *const names[] = {"baseline", "bottom", "center", "top"};
    for (int i = 0; i < 4; i++) {
        if (value != NULL && strcmp(value, names[i]) == 0) {
            *p = i;
            return TCL_OK;
        }
    }
    Tcl_AppendResult(interp, "bad alignment \"", value ? value : "",
                     "\": must be baseline, bottom, center, or top", (char *)NULL);
    return TCL_ERROR;
}

GV_LOCAL const char *AlignPrint(ClientData, Gv_Window, char *widgRec, int offset,
                                Tcl_FreeProc **freeProcPtr)
{
    *freeProcPtr = NULL;
    switch (*(int *)(widgRec + offset)) {
    case ALIGN_BOTTOM:
        return "bottom";
    case ALIGN_CENTER:
        return "center";
    case ALIGN_TOP:
        return "top";
    case ALIGN_BASELINE:
        return "baseline";
    }
    return "??";
}

static Gv_CustomOptionProcs alignOption = {AlignParse, AlignPrint, NULL};

#define EOFF(field) ((int)offsetof(EmbItem, field))

// The configuration engine merely stores the -window value in the record. ConfigureWindowItem
// compares the member before and after to find out whether a window must be released or adopted.
static Gv_ConfigTemplate windowSpecs[] = {
    {GV_CFG_CUSTOM, "-align", NULL, NULL, "center", EOFF(align), GV_CFG_DONT_SET_DEFAULT,
     &alignOption},
    {GV_CFG_STRING, "-create", NULL, NULL, NULL, EOFF(createScript), GV_CFG_NULL_OK, NULL},
    {GV_CFG_INT, "-padx", NULL, NULL, "0", EOFF(padX), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_INT, "-pady", NULL, NULL, "0", EOFF(padY), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_BOOLEAN, "-stretch", NULL, NULL, "0", EOFF(stretch), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_WINDOW, "-window", NULL, NULL, NULL, EOFF(window), GV_CFG_NULL_OK, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}};

static Gv_ConfigTemplate imageSpecs[] = {
    {GV_CFG_CUSTOM, "-align", NULL, NULL, "center", EOFF(align), GV_CFG_DONT_SET_DEFAULT,
     &alignOption},
    {GV_CFG_STRING, "-image", NULL, NULL, NULL, EOFF(imageString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-name", NULL, NULL, NULL, EOFF(nameString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-padx", NULL, NULL, "0", EOFF(padX), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_PIXELS, "-pady", NULL, NULL, "0", EOFF(padY), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}};

GV_LOCAL int EmbDelete(GvTextSegment *segPtr, GvTextLine *linePtr, int treeGone);
GV_LOCAL GvTextSegment *EmbCleanup(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL void EmbCheck(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL void EmbWinEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void EmbWinRequest(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void EmbWinLost(ClientData clientData, Gv_Window gvwin);

// Windows and images share their procedures, and the address of the type tells them apart in
// ItemAt and EmbCheck. The mark search in gvTextIndex.cpp takes a segment whose type name begins
// with "m" for a mark, so these names must not.
GV_INTERN const GvTextSegType GvTextWindowSegType = {"window",   0,    NULL, EmbDelete,
                                                     EmbCleanup, NULL, NULL, EmbCheck};
GV_INTERN const GvTextSegType GvTextImageSegType = {"image",    0,    NULL, EmbDelete,
                                                    EmbCleanup, NULL, NULL, EmbCheck};

static const Gv_GeometryManager textGeomType = {"text", EmbWinRequest, EmbWinLost};

GV_LOCAL EmbItem *ItemOf(GvTextSegment *segPtr)
{
    return (EmbItem *)segPtr->body.embedded.data;
}

/* Reports the item's position changed (its layout must be done again). */
GV_LOCAL void ItemChanged(EmbItem *item)
{
    GvText *text = item->text;
    // The segment has no line until it is linked into the tree, and without one there is no
    // position to report.
    if (text->tree == NULL || item->seg->body.embedded.linePtr == NULL) {
        return;
    }
    GvTextIndex idx;
    idx.tree = text->tree;
    idx.linePtr = item->seg->body.embedded.linePtr;
    // The byte offset isn't stored but found by walking the line up to the segment, so linePtr
    // must be the line that really holds it.
    idx.byteIndex = GvTextSegToOffset(item->seg, idx.linePtr);
    GvTextChanged(text, &idx, &idx);
}

/* Hides an embedded window: unmapped (child of the widget) or no longer maintained. */
GV_LOCAL void HideWindow(EmbItem *item)
{
    if (item->window == NULL) {
        return;
    }
    // A window whose parent is not the widget was placed through Gv_MaintainGeometry, and that
    // arrangement has to be ended with its counterpart. A plain child was only moved and mapped by
    // GvTextEmbPlace.
    if (item->text->window != NULL && Gv_Parent(item->window) != item->text->window) {
        Gv_UnmaintainGeometry(item->window, item->text->window);
    } else {
        Gv_UnmapWindow(item->window);
    }
}

/* Lets go of the item's window: table entry, event handler, management. */
GV_LOCAL void ReleaseWindow(EmbItem *item)
{
    GvText *text = item->text;
    Gv_Window gvwin = item->window;
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->windowTable, Gv_PathName(gvwin));
    // The path may by now be registered for another item's segment, and that entry has to stay.
    if (e != NULL && Tcl_GetHashValue(e) == (ClientData)item->seg) {
        Tcl_DeleteHashEntry(e);
    }
    Gv_DeleteEventHandler(gvwin, StructureNotifyMask, EmbWinEventProc, (ClientData)item);
    Gv_ManageGeometry(gvwin, NULL, NULL);
    HideWindow(item);
}

/*
 * Takes over a new window: it must be a descendant of the widget's top-level whose parent is
 * the widget or one of its ancestors, and neither a top-level nor the widget itself.
 */
GV_LOCAL int AdoptWindow(Tcl_Interp *interp, EmbItem *item, const char *how)
{
    GvText *text = item->text;
    Gv_Window gvwin = item->window;
    Gv_Window parent = Gv_Parent(gvwin);
    int ok = 0;
    if (gvwin != text->window && !Gv_IsTopLevel(gvwin)) {
        // Climbs from the widget to its nearest top-level, which still counts as a possible parent
        // because it is compared before the loop stops. For a text .f.t in the top-level ".", the
        // windows .f.t.b, .f.b and .b are accepted, while .g.b is refused because .g is not an
        // ancestor of the text.
        for (Gv_Window a = text->window; a != NULL; a = Gv_Parent(a)) {
            if (a == parent) {
                ok = 1;
                break;
            }
            if (Gv_IsTopLevel(a)) {
                break;
            }
        }
    }
    if (!ok) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "can't embed ", Gv_PathName(gvwin), how, Gv_PathName(text->window),
                         (char *)NULL);
        // The refused window must not stay in the record: it has no handler or table entry, and
        // EmbDelete would destroy it along with the item.
        item->window = NULL;
        return TCL_ERROR;
    }
    Gv_ManageGeometry(gvwin, &textGeomType, (ClientData)item);
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, EmbWinEventProc, (ClientData)item);
    int isNew;
    // The entry is made after management has been taken over. If that step runs EmbWinLost for a
    // former item, it deletes the entry under this path, which must not be the new one.
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&text->windowTable, Gv_PathName(gvwin), &isNew);
    if (!isNew) {
        /* another item of this widget had it: that item has no window now */
        EmbItem *other = ItemOf((GvTextSegment *)Tcl_GetHashValue(e));
        // The former item stays in the text but loses its window. Its handler is removed with its
        // own client data, so the handler just created for the new item remains, and its position
        // is laid out again because its size shrinks to the padding.
        if (other != item && other->window == gvwin) {
            Gv_DeleteEventHandler(gvwin, StructureNotifyMask, EmbWinEventProc, (ClientData)other);
            other->window = NULL;
            ItemChanged(other);
        }
    }
    Tcl_SetHashValue(e, item->seg);
    return TCL_OK;
}

GV_LOCAL int ConfigureWindowItem(Tcl_Interp *interp, EmbItem *item, int argc, const char **argv)
{
    Gv_Window old = item->window;
    if (Gv_ConfigureWidget(interp, item->text->window, windowSpecs, argc, argv, (char *)item,
                           GV_CFG_ARGV_ONLY) != TCL_OK) {
        return TCL_ERROR;
    }
    // With the same window as before there is nothing to release or adopt, and only members such
    // as -align or the padding can have changed.
    if (old == item->window) {
        return TCL_OK;
    }
    // The engine has already overwritten item->window, but ReleaseWindow and HideWindow read the
    // window from the record. The old one is therefore put back for the release, and the new one
    // restored afterwards.
    if (old != NULL) {
        Gv_Window now = item->window;
        item->window = old;
        ReleaseWindow(item);
        item->window = now;
    }
    if (item->window != NULL) {
        return AdoptWindow(interp, item, " in ");
    }
    return TCL_OK;
}

// The size and area arguments are ignored: any change to the image leads to a new layout, which
// asks for the image size again.
GV_LOCAL void EmbImageChanged(ClientData clientData, int, int, int, int, int, int)
{
    ItemChanged((EmbItem *)clientData);
}

GV_LOCAL int ConfigureImageItem(Tcl_Interp *interp, EmbItem *item, int argc, const char **argv)
{
    GvText *text = item->text;
    if (Gv_ConfigureWidget(interp, text->window, imageSpecs, argc, argv, (char *)item,
                           GV_CFG_ARGV_ONLY) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Image image = NULL;
    if (item->imageString != NULL && item->imageString[0] != '\0') {
        // The new instance is obtained before the old one is freed, so an unknown image name
        // leaves the item with the image it had. An empty or absent -image gives no instance, and
        // the item then takes up its padding alone.
        image =
            Gv_GetImage(interp, text->window, item->imageString, EmbImageChanged, (ClientData)item);
        if (image == NULL) {
            return TCL_ERROR;
        }
    }
    if (item->image != NULL) {
        Gv_FreeImage(item->image);
    }
    item->image = image;
    // The name is chosen once, when the item is created. A later configure with another -name or
    // -image stops here and leaves the key in the image table as it was.
    if (item->uniqueName != NULL) {
        return TCL_OK;
    }
    // A non-empty -name is preferred, with the -image string as the fallback. If neither gives any
    // text, there is nothing to build a key from and the creation fails.
    const char *base =
        item->nameString != NULL && item->nameString[0] ? item->nameString : item->imageString;
    if (base == NULL || base[0] == '\0') {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp,
                         "Either a \"-name\" or a \"-image\" argument must be provided to the "
                         "\"image create\" subcommand.",
                         (char *)NULL);
        return TCL_ERROR;
    }
    size_t len = strlen(base);
    int count = 0, conflict = 0;
    Tcl_HashSearch hs;
    // Scans the whole table for the plain base name and for the highest number after "base#". With
    // base "pic" and the keys "pic", "pic#3" and "picture", conflict becomes 1 and count 3, and
    // "picture" is passed over because a "t" follows the base. The new key is "pic#4".
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->imageTable, &hs); e != NULL;
         e = Tcl_NextHashEntry(&hs)) {
        const char *key = (const char *)Tcl_GetHashKey(&text->imageTable, e);
        if (strncmp(key, base, len) != 0) {
            continue;
        }
        if (key[len] == '\0') {
            conflict = 1;
        } else if (key[len] == '#') {
            int n = atoi(key + len + 1);
            if (n > count) {
                count = n;
            }
        }
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, base, -1);
    // A number is added only when the plain name is taken. If "pic#3" exists but "pic" does not,
    // the new item is simply called "pic".
    if (conflict) {
        char buf[24];
        snprintf(buf, sizeof(buf), "#%d", count + 1);
        Tcl_DStringAppend(&ds, buf, -1);
    }
    int isNew;
    Tcl_SetHashValue(Tcl_CreateHashEntry(&text->imageTable, Tcl_DStringValue(&ds), &isNew),
                     item->seg);
    item->uniqueName = Tcl_Alloc((unsigned)Tcl_DStringLength(&ds) + 1);
    strcpy(item->uniqueName, Tcl_DStringValue(&ds));
    // Leaves the chosen name as the result of "image create", which is why EmbCmd clears the
    // result for windows only.
    Tcl_AppendResult(interp, Tcl_DStringValue(&ds), (char *)NULL);
    Tcl_DStringFree(&ds);
    return TCL_OK;
}

/* The segment deleted from the text (or the tree destroyed): everything goes. */
GV_LOCAL int EmbDelete(GvTextSegment *segPtr, GvTextLine *, int)
{
    EmbItem *item = ItemOf(segPtr);
    GvText *text = item->text;
    if (item->isImage) {
        if (item->uniqueName != NULL) {
            Tcl_HashEntry *e = Tcl_FindHashEntry(&text->imageTable, item->uniqueName);
            if (e != NULL) {
                Tcl_DeleteHashEntry(e);
            }
            Tcl_Free(item->uniqueName);
        }
        if (item->image != NULL) {
            Gv_FreeImage(item->image);
        }
        Gv_FreeOptions(imageSpecs, (char *)item, text->display, 0);
    } else {
        if (item->window != NULL) {
            Gv_Window gvwin = item->window;
            Tcl_HashEntry *e = Tcl_FindHashEntry(&text->windowTable, Gv_PathName(gvwin));
            if (e != NULL) {
                Tcl_DeleteHashEntry(e);
            }
            // The handler is removed and the member cleared before the window is destroyed.
            // Otherwise the DestroyNotify would reach EmbWinEventProc, which would report a change
            // at a segment that is being deleted.
            Gv_DeleteEventHandler(gvwin, StructureNotifyMask, EmbWinEventProc, (ClientData)item);
            Gv_ManageGeometry(gvwin, NULL, NULL);
            item->window = NULL;
            Gv_DestroyWindow(gvwin);
        }
        Gv_FreeOptions(windowSpecs, (char *)item, text->display, 0);
    }
    // The idle call carries the record as its client data and must not fire once that may have
    // been freed.
    if (item->createPending) {
        Tcl_CancelIdleCall(RunCreateScript, (ClientData)item);
    }
    // RunCreateScript may be on the stack, with a script that deleted this very item. The flag
    // tells it so when the script returns, and the record is freed only after its Tcl_Release. The
    // segment has no such protection and is freed right here.
    item->deleted = 1;
    Tcl_EventuallyFree((ClientData)item, TCL_DYNAMIC);
    Tcl_Free((char *)segPtr);
    return 0;
}

GV_LOCAL GvTextSegment *EmbCleanup(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    // Records the line the segment now belongs to. ItemChanged, the two index lookups and the undo
    // step of "create" all start from this pointer, so it has to follow the segment whenever it
    // lands in another line.
    segPtr->body.embedded.linePtr = linePtr;
    return segPtr;
}

GV_LOCAL void EmbCheck(GvTextSegment *segPtr, GvTextLine *)
{
    const char *what = segPtr->type == &GvTextImageSegType ? "Image" : "Win";
    // A line ends with its newline, which is held in a character segment, so an embedded item must
    // have something after it.
    if (segPtr->next == NULL) {
        Tcl_Panic("Emb%sCheckProc: embedded %s is last segment in line", what, segPtr->type->name);
    }
    // The undo step of "create" deletes exactly one byte to remove an item, which depends on this
    // size.
    if (segPtr->size != 1) {
        Tcl_Panic("Emb%sCheckProc: embedded %s has size %d", what, segPtr->type->name,
                  segPtr->size);
    }
}

GV_LOCAL void EmbWinEventProc(ClientData clientData, XEvent *eventPtr)
{
    EmbItem *item = (EmbItem *)clientData;
    // StructureNotifyMask also delivers moves, resizes and mapping changes, which need no action
    // here. Changes of requested size arrive through EmbWinRequest.
    if (eventPtr->type != DestroyNotify || item->window == NULL) {
        return;
    }
    GvText *text = item->text;
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->windowTable, Gv_PathName(item->window));
    if (e != NULL) {
        Tcl_DeleteHashEntry(e);
    }
    // The item keeps its place in the text without a window. If it has a -create script, the next
    // layout that asks for its size schedules the script again.
    item->window = NULL;
    ItemChanged(item);
}

// The new requested size isn't passed on, since GvTextEmbSize reads it from the window when the
// line is laid out again.
GV_LOCAL void EmbWinRequest(ClientData clientData, Gv_Window)
{
    ItemChanged((EmbItem *)clientData);
}

GV_LOCAL void EmbWinLost(ClientData clientData, Gv_Window gvwin)
{
    EmbItem *item = (EmbItem *)clientData;
    Gv_DeleteEventHandler(gvwin, StructureNotifyMask, EmbWinEventProc, clientData);
    // HideWindow needs item->window, so the member is cleared only after it. Unlike EmbDelete,
    // this leaves the window alive, as it now belongs to another manager.
    HideWindow(item);
    Tcl_HashEntry *e = Tcl_FindHashEntry(&item->text->windowTable, Gv_PathName(gvwin));
    if (e != NULL) {
        Tcl_DeleteHashEntry(e);
    }
    item->window = NULL;
    ItemChanged(item);
}

/*
 *----------------------------------------------------------------------------------------------
 * Layout and display services (gvTextLayout.cpp, gvTextDisp.cpp)
 *----------------------------------------------------------------------------------------------
 */

/*
 * GvTextEmbSize --
 *	The size an embedded item takes (with its padding), its -align and -pady. A window item
 *	without a window but with a -create script has the script run at idle time (0 x 0 until
 *	then).
 */
void GvTextEmbSize(GvText *text, GvTextSegment *segPtr, int *widthPtr, int *heightPtr,
                   int *alignPtr, int *padYPtr)
{
    EmbItem *item = ItemOf(segPtr);
    // The content size stays 0 x 0 without an image or window, but the padding is still added. A
    // window requesting 40 x 20 with -padx 2 and -pady 3 takes 44 x 26.
    int w = 0, h = 0;
    if (item->isImage) {
        if (item->image != NULL) {
            Gv_SizeOfImage(item->image, &w, &h);
        }
    } else {
        // createPending keeps repeated layouts from queueing the same script more than once before
        // it has run.
        if (item->window == NULL && item->createScript != NULL && text->window != NULL &&
            !item->createPending) {
            /* the script runs at idle time, never in the middle of a layout */
            item->createPending = 1;
            Tcl_DoWhenIdle(RunCreateScript, (ClientData)item);
        }
        if (item->window != NULL) {
            w = Gv_ReqWidth(item->window);
            h = Gv_ReqHeight(item->window);
        }
    }
    *widthPtr = w + 2 * item->padX;
    *heightPtr = h + 2 * item->padY;
    *alignPtr = item->align;
    *padYPtr = item->padY;
}

/*
 * RunCreateScript --
 *	Idle procedure: evaluates a window item's -create script and takes the window it names
 *	(errors are background errors). The script may edit the text or destroy the widget; the
 *	records stay allocated while it runs and nothing is done after that.
 */
GV_LOCAL void RunCreateScript(ClientData clientData)
{
    EmbItem *item = (EmbItem *)clientData;
    GvText *text = item->text;
    // Cleared before the script runs, because the idle call has been used up: EmbDelete then has
    // nothing to cancel, and a later layout may schedule a new one.
    item->createPending = 0;
    // Much can happen between scheduling and idle time: the widget may be gone, or a configure may
    // have supplied a window or removed the script.
    if (item->deleted || text->window == NULL || item->window != NULL ||
        item->createScript == NULL) {
        return;
    }
    Tcl_Interp *interp = text->interp;
    // Both records are held, since the script may delete the item or destroy the widget, and the
    // tests after it still read item->deleted and text->window.
    Tcl_Preserve(clientData);
    Tcl_Preserve((ClientData)text);
    int code = Tcl_EvalEx(interp, item->createScript, -1, TCL_EVAL_GLOBAL);
    if (code != TCL_OK) {
        // At idle time there is no caller to return an error to, so this failure and the two below
        // go to the background error handler.
        Tcl_BackgroundError(interp);
    } else if (!item->deleted && text->window != NULL && item->window == NULL) {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        // The path is copied out of the interpreter because the result is reset before the lookup,
        // which would otherwise lose the string it is to look up.
        Tcl_DStringAppend(&ds, Tcl_GetStringResult(interp), -1);
        Tcl_ResetResult(interp);
        Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_DStringValue(&ds), text->window);
        Tcl_DStringFree(&ds);
        if (gvwin == NULL) {
            Tcl_BackgroundError(interp);
        } else {
            // AdoptWindow takes its window from the record, so it must be stored first. If the
            // window is refused, AdoptWindow sets the member back to NULL.
            item->window = gvwin;
            if (AdoptWindow(interp, item, " relative to ") != TCL_OK) {
                Tcl_BackgroundError(interp);
            }
            ItemChanged(item);
        }
    }
    // After these two releases neither record may be touched, as an item or widget deleted by the
    // script can be freed here.
    Tcl_Release((ClientData)text);
    Tcl_Release(clientData);
}

/* The box of the item (its content, without padding) in a display line at y. */
GV_LOCAL void ItemBox(EmbItem *item, int chunkX, int y, int lineHeight, int baseline, int *xPtr,
                      int *yPtr, int *wPtr, int *hPtr)
{
    int w = 0, h = 0;
    if (item->isImage) {
        if (item->image != NULL) {
            Gv_SizeOfImage(item->image, &w, &h);
        }
    } else if (item->window != NULL) {
        w = Gv_ReqWidth(item->window);
        h = Gv_ReqHeight(item->window);
        if (item->stretch) {
            h = item->align == ALIGN_BASELINE ? baseline - item->padY : lineHeight - 2 * item->padY;
        }
    }
    *xPtr = chunkX + item->padX;
    switch (item->align) {
    case ALIGN_BOTTOM:
        *yPtr = y + lineHeight - h - item->padY;
        break;
    case ALIGN_CENTER:
        *yPtr = y + (lineHeight - h) / 2;
        break;
    case ALIGN_TOP:
        *yPtr = y + item->padY;
        break;
    default:
        *yPtr = y + baseline - h;
        break;
    }
    *wPtr = w;
    *hPtr = h;
}

/* Draws an image item into drawable at window x of its chunk; nothing for windows. */
void GvTextEmbDraw(GvText *, GvTextSegment *segPtr, int x, int y, int lineHeight, int baseline,
                   Drawable drawable)
{
    EmbItem *item = ItemOf(segPtr);
    // Windows show themselves and are handled by GvTextEmbPlace. An image item without an instance
    // has nothing to draw.
    if (!item->isImage || item->image == NULL) {
        return;
    }
    int bx, by, bw, bh;
    ItemBox(item, x, y, lineHeight, baseline, &bx, &by, &bw, &bh);
    if (bw > 0 && bh > 0) {
        Gv_RedrawImage(item->image, 0, 0, bw, bh, drawable, bx, by);
    }
}

/* Places a window item's window at window x of its chunk; marks it shown in generation. */
void GvTextEmbPlace(GvText *text, GvTextSegment *segPtr, int x, int y, int lineHeight, int baseline,
                    int generation)
{
    EmbItem *item = ItemOf(segPtr);
    if (item->isImage || item->window == NULL || text->window == NULL) {
        return;
    }
    int bx, by, bw, bh;
    ItemBox(item, x, y, lineHeight, baseline, &bx, &by, &bw, &bh);
    Gv_Window gvwin = item->window;
    // A child of the widget shares its coordinate system, so the box can be applied directly. For
    // a window with another parent, Gv_MaintainGeometry translates the position and keeps it in
    // step with the widget.
    if (Gv_Parent(gvwin) == text->window) {
        // The window is moved only if its position or size differs, which avoids needless requests
        // when a redisplay leaves it in place.
        if (bx != Gv_X(gvwin) || by != Gv_Y(gvwin) || bw != Gv_Width(gvwin) ||
            bh != Gv_Height(gvwin)) {
            Gv_MoveResizeWindow(gvwin, bx, by, bw, bh);
        }
        Gv_MapWindow(gvwin);
    } else {
        Gv_MaintainGeometry(gvwin, text->window, bx, by, bw, bh);
    }
    // GvTextEmbHideUnshown compares this mark, so placing must come before hiding, with the same
    // generation number.
    item->shownGen = generation;
}

/* Hides every embedded window that the redisplay of generation did not place. */
void GvTextEmbHideUnshown(GvText *text, int generation)
{
    Tcl_HashSearch hs;
    // The table holds adopted windows only, so images and items still waiting for their script
    // don't appear. HideWindow removes no entry, which lets the walk go on undisturbed.
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->windowTable, &hs); e != NULL;
         e = Tcl_NextHashEntry(&hs)) {
        EmbItem *item = ItemOf((GvTextSegment *)Tcl_GetHashValue(e));
        if (item->shownGen != generation && item->window != NULL) {
            HideWindow(item);
        }
    }
}

/* The box of an item's content, as for GvTextCharBbox. */
void GvTextEmbBox(GvTextSegment *segPtr, int chunkX, int y, int lineHeight, int baseline, int *xPtr,
                  int *yPtr, int *wPtr, int *hPtr)
{
    ItemBox(ItemOf(segPtr), chunkX, y, lineHeight, baseline, xPtr, yPtr, wPtr, hPtr);
}

/*
 *----------------------------------------------------------------------------------------------
 * The subcommands
 *----------------------------------------------------------------------------------------------
 */

GV_LOCAL int EmbUsage(Tcl_Interp *interp, const char *path, const char *what, const char *usage)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", path, " ", what, usage, "\"",
                     (char *)NULL);
    return TCL_ERROR;
}

/* The item at the index word, or NULL with the "no embedded" message. */
GV_LOCAL GvTextSegment *ItemAt(Tcl_Interp *interp, GvText *text, const char *word, int isImage)
{
    GvTextIndex idx;
    if (GvTextGetIndex(interp, text, word, &idx) != TCL_OK) {
        return NULL;
    }
    // Looks at the segment that covers the index itself. A neighbouring item doesn't count, nor
    // does one of the other kind: "image cget" at an embedded window is an error.
    GvTextSegment *s = GvTextIndexToSeg(&idx, NULL);
    const GvTextSegType *type = isImage ? &GvTextImageSegType : &GvTextWindowSegType;
    if (s == NULL || s->type != type) {
        Tcl_AppendResult(interp, "no embedded ", isImage ? "image" : "window", " at index \"", word,
                         "\"", (char *)NULL);
        return NULL;
    }
    return s;
}

// Serves both subcommands, with isImage choosing the option table, the segment type and the
// configure procedure. argv[0] is the widget's path, argv[2] the option, argv[3] the index where
// one is needed, and option-value pairs start at argv[4].
GV_LOCAL int EmbCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv, int isImage)
{
    const char *what = isImage ? "image" : "window";
    Gv_ConfigTemplate *specs = isImage ? imageSpecs : windowSpecs;
    if (argc < 3) {
        return EmbUsage(interp, argv[0], what, " option ?arg arg ...?");
    }
    const char *sub = argv[2];
    size_t len = strlen(sub);
    // Two letters are required because cget, configure and create share their first one; "cg",
    // "co" and "cr" are enough to tell them apart.
    if (len >= 2 && strncmp(sub, "cget", len) == 0) {
        if (argc != 5) {
            return EmbUsage(interp, argv[0], what, " cget index option");
        }
        GvTextSegment *s = ItemAt(interp, text, argv[3], isImage);
        if (s == NULL) {
            return TCL_ERROR;
        }
        return Gv_ConfigureValue(interp, text->window, specs, (char *)ItemOf(s), argv[4], 0);
    }
    if (len >= 2 && strncmp(sub, "configure", len) == 0) {
        if (argc < 4) {
            return EmbUsage(interp, argv[0], what, " configure index ?option value ...?");
        }
        GvTextSegment *s = ItemAt(interp, text, argv[3], isImage);
        if (s == NULL) {
            return TCL_ERROR;
        }
        // Four words ask for a description of every option and five for that of a single one. Only
        // from the sixth word on is there a value to set.
        if (argc <= 5) {
            return Gv_ConfigureInfo(interp, text->window, specs, (char *)ItemOf(s),
                                    argc == 5 ? argv[4] : NULL, 0);
        }
        // Reported here because the configure procedures don't report a changed -align or padding
        // of this item themselves.
        ItemChanged(ItemOf(s));
        int code = isImage ? ConfigureImageItem(interp, ItemOf(s), argc - 4, argv + 4)
                           : ConfigureWindowItem(interp, ItemOf(s), argc - 4, argv + 4);
        if (code == TCL_OK && isImage) {
            Tcl_ResetResult(interp);
        }
        return code;
    }
    if (len >= 2 && strncmp(sub, "create", len) == 0) {
        if (argc < 4) {
            return EmbUsage(interp, argv[0], what, " create index ?option value ...?");
        }
        GvTextIndex idx;
        if (GvTextGetIndex(interp, text, argv[3], &idx) != TCL_OK) {
            return TCL_ERROR;
        }
        // The last line of the tree is artificial and must not receive an item. The huge byte
        // offset is clamped to the newline of the line before, so an item created at "end" goes
        // just ahead of the final newline.
        if (GvBTreeNextLine(idx.linePtr) == NULL) {
            GvTextMakeByteIndex(text->tree, GvBTreeLineIndex(idx.linePtr) - 1, 1000000, &idx);
        }
        GvTextSegment *s = (GvTextSegment *)Tcl_Alloc(sizeof(GvTextSegment));
        EmbItem *item = (EmbItem *)Tcl_Alloc(sizeof(EmbItem));
        memset(item, 0, sizeof(*item));
        item->text = text;
        item->seg = s;
        item->isImage = isImage;
        // The zeroed record would mean baseline, since ALIGN_BASELINE is 0, whereas the option
        // tables give center as the default.
        item->align = ALIGN_CENTER;
        // Zeroed memory could pass for generation 0, so -1 marks the window as not yet placed.
        item->shownGen = -1;
        s->type = isImage ? &GvTextImageSegType : &GvTextWindowSegType;
        s->next = NULL;
        s->size = 1;
        s->body.embedded.text = text;
        s->body.embedded.linePtr = NULL;
        s->body.embedded.data = item;
        GvTextChanged(text, &idx, &idx);
        // The segment is linked before the options are applied, so a failure below has to delete
        // it from the text again.
        GvBTreeLinkSegment(s, &idx);
        Tcl_ResetResult(interp);
        int code = isImage ? ConfigureImageItem(interp, item, argc - 4, argv + 4)
                           : ConfigureWindowItem(interp, item, argc - 4, argv + 4);
        if (code != TCL_OK) {
            /* take the position out again; keep the message */
            Tcl_Obj *msg = Tcl_GetObjResult(interp);
            // Deleting the segment runs EmbDelete, which may destroy a window and disturb the
            // interpreter's result. The extra reference keeps the message alive until it is put
            // back.
            Tcl_IncrRefCount(msg);
            GvTextIndex i1, i2;
            i1.tree = text->tree;
            i1.linePtr = s->body.embedded.linePtr;
            i1.byteIndex = GvTextSegToOffset(s, i1.linePtr);
            GvTextIndexForwBytes(&i1, 1, &i2);
            // Removes the one byte of the new segment. EmbDelete frees the segment and gives up
            // the item, so neither s nor item may be used from here on.
            GvBTreeDeleteChars(&i1, &i2);
            Tcl_SetObjResult(interp, msg);
            Tcl_DecrRefCount(msg);
            return TCL_ERROR;
        }
        if (!isImage) {
            Tcl_ResetResult(interp);
        }
        return TCL_OK;
    }
    if (strncmp(sub, "names", len) == 0) {
        if (argc != 3) {
            return EmbUsage(interp, argv[0], what, " names");
        }
        // Windows are listed by path and images by their unique names, in hash table order. A
        // window item that has no window at the moment is not listed.
        Tcl_HashTable *table = isImage ? &text->imageTable : &text->windowTable;
        Tcl_Obj *r = Tcl_NewObj();
        Tcl_HashSearch hs;
        for (Tcl_HashEntry *e = Tcl_FirstHashEntry(table, &hs); e != NULL;
             e = Tcl_NextHashEntry(&hs)) {
            Tcl_ListObjAppendElement(NULL, r,
                                     Tcl_NewStringObj((const char *)Tcl_GetHashKey(table, e), -1));
        }
        Tcl_SetObjResult(interp, r);
        return TCL_OK;
    }
    Tcl_AppendResult(interp, "bad ", what, " option \"", sub,
                     "\": must be cget, configure, create, or names", (char *)NULL);
    return TCL_ERROR;
}

int GvTextWindowCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    return EmbCmd(text, interp, argc, argv, 0);
}

int GvTextImageCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    return EmbCmd(text, interp, argc, argv, 1);
}

/* 1 with the position of the embedded window name, 0 when there is none. */
int GvTextWindowIndex(GvText *text, const char *name, GvTextIndex *indexPtr)
{
    // The table is keyed by path name and holds the segment, from which the position is worked out
    // anew on each call, so edits to the text need no update here.
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->windowTable, name);
    if (e == NULL) {
        return 0;
    }
    GvTextSegment *s = (GvTextSegment *)Tcl_GetHashValue(e);
    indexPtr->tree = text->tree;
    indexPtr->linePtr = s->body.embedded.linePtr;
    indexPtr->byteIndex = GvTextSegToOffset(s, s->body.embedded.linePtr);
    return 1;
}

// ParseBase tries this lookup last. An image that shares its name with a mark, or whose name is a
// prefix of "end" such as "en", can't be reached by that name in an index.
int GvTextImageIndex(GvText *text, const char *name, GvTextIndex *indexPtr)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->imageTable, name);
    if (e == NULL) {
        return 0;
    }
    GvTextSegment *s = (GvTextSegment *)Tcl_GetHashValue(e);
    indexPtr->tree = text->tree;
    indexPtr->linePtr = s->body.embedded.linePtr;
    indexPtr->byteIndex = GvTextSegToOffset(s, s->body.embedded.linePtr);
    return 1;
}

/* The name an embedded item is dumped with: the window's path or the image's name. */
const char *GvTextEmbeddedName(GvText *, GvTextSegment *segPtr)
{
    EmbItem *item = ItemOf(segPtr);
    if (item->isImage) {
        // An item without a name or window yields an empty string, so callers need not test for
        // NULL.
        return item->uniqueName != NULL ? item->uniqueName : "";
    }
    return item->window != NULL ? Gv_PathName(item->window) : "";
}
