/*
 * gvTextTag.cpp --
 *
 *	Tags of a text widget: creation, options, priorities, the "tag" widget subcommand, and
 *	tag bindings: the character under the mouse ("current") is picked again as the mouse
 *	moves, and enter, leave, key, button and motion events go to the bindings of its tags.
 */
#include "gvText.h"
#include "gvBind.h"
#include "gvConfig.h"
#include "gvSelect.h"
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

// Gives the byte offset of a tag field. The tables below store these offsets, and the
// configuration engine applies them to the record it is handed as a char pointer.
#define TOFF(field) ((int)offsetof(GvTextTag, field))

// Most entries keep just the raw string of an option, and ConfigureTag turns it into the numeric
// field used for display. A NULL string therefore means "not set on this tag", which differs from
// a value of 0. A new string option needs three things: an entry here, a conversion in
// ConfigureTag and a term in its affectsDisplay test. GvTextFreeTag releases the fields through
// this same table.
static Gv_ConfigTemplate tagSpecs[] = {
    {GV_CFG_BORDER, "-background", NULL, NULL, NULL, TOFF(border), GV_CFG_NULL_OK, NULL},
    {GV_CFG_BITMAP, "-bgstipple", NULL, NULL, NULL, TOFF(bgStipple), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-borderwidth", NULL, NULL, "0", TOFF(borderWidthString),
     GV_CFG_DONT_SET_DEFAULT | GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-elide", NULL, NULL, "0", TOFF(elideString),
     GV_CFG_DONT_SET_DEFAULT | GV_CFG_NULL_OK, NULL},
    {GV_CFG_BITMAP, "-fgstipple", NULL, NULL, NULL, TOFF(fgStipple), GV_CFG_NULL_OK, NULL},
    {GV_CFG_FONT, "-font", NULL, NULL, NULL, TOFF(font), GV_CFG_NULL_OK, NULL},
    {GV_CFG_COLOR, "-foreground", NULL, NULL, NULL, TOFF(fgColor), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-justify", NULL, NULL, NULL, TOFF(justifyString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-lmargin1", NULL, NULL, NULL, TOFF(lMargin1String), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-lmargin2", NULL, NULL, NULL, TOFF(lMargin2String), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-offset", NULL, NULL, NULL, TOFF(offsetString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-overstrike", NULL, NULL, NULL, TOFF(overstrikeString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-relief", NULL, NULL, NULL, TOFF(reliefString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-rmargin", NULL, NULL, NULL, TOFF(rMarginString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-spacing1", NULL, NULL, NULL, TOFF(spacing1String), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-spacing2", NULL, NULL, NULL, TOFF(spacing2String), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-spacing3", NULL, NULL, NULL, TOFF(spacing3String), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-tabs", NULL, NULL, NULL, TOFF(tabString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-underline", NULL, NULL, NULL, TOFF(underlineString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_CUSTOM, "-wrap", NULL, NULL, NULL, TOFF(wrapMode), GV_CFG_NULL_OK, &textWrapModeOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}};

/* Creates the tag name (highest priority) unless it exists; returns it. */
GvTextTag *GvTextCreateTag(GvText *text, const char *name)
{
    // The hash table is the owner list of tags, keyed by name. An existing tag comes back
    // untouched, so callers can use this as "find or create".
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&text->tagTable, name, &isNew);
    if (!isNew) {
        return (GvTextTag *)Tcl_GetHashValue(e);
    }
    GvTextTag *tag = (GvTextTag *)Tcl_Alloc(sizeof(GvTextTag));
    memset(tag, 0, sizeof(*tag));
    // The name is not copied: it points at the key stored inside the hash entry. It stays valid
    // until that entry is deleted, so nothing may read tag->name after that.
    tag->name = (const char *)Tcl_GetHashKey(&text->tagTable, e);
    // Priorities run from 0 to numTags - 1 without gaps. With three tags (0, 1, 2) the new one
    // gets 3 and numTags becomes 4.
    tag->priority = text->numTags++;
    tag->relief = GV_RELIEF_FLAT;
    tag->bgStipple = None;
    tag->fgStipple = None;
    tag->justify = GV_JUSTIFY_LEFT;
    // Marks the wrap mode as unset. The memset above cannot be relied on for this, and
    // ConfigureTag compares against this value when it decides whether the tag affects the
    // display.
    tag->wrapMode = GV_WRAP_NULL;
    Tcl_SetHashValue(e, tag);
    return tag;
}

/* Releases every resource of a tag and frees it (its toggles must be gone). */
void GvTextFreeTag(GvText *text, GvTextTag *tag)
{
    // Frees the resources behind the options in tagSpecs. The tab array is derived from the -tabs
    // string and has no entry there, so it is released by hand.
    Gv_FreeOptions(tagSpecs, (char *)tag, text->display, 0);
    if (tag->tabArray != NULL) {
        Tcl_Free((char *)tag->tabArray);
    }
    Tcl_Free((char *)tag);
}

/* The tag named name, or NULL with the "isn't defined" message. */
GV_LOCAL GvTextTag *FindTag(Tcl_Interp *interp, GvText *text, const char *name)
{
    // Unlike GvTextCreateTag this never adds a tag. Passing a NULL interp asks for a silent
    // lookup, which the range queries use to answer with an empty result for an unknown tag.
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->tagTable, name);
    if (e == NULL) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "tag \"", name, "\" isn't defined in text widget",
                             (char *)NULL);
        }
        return NULL;
    }
    return (GvTextTag *)Tcl_GetHashValue(e);
}

// Comparison for qsort, whose elements are tag pointers, hence the double indirection. Subtraction
// cannot overflow because priorities lie between 0 and numTags - 1.
GV_LOCAL int CmpPriority(const void *a, const void *b)
{
    return (*(GvTextTag *const *)a)->priority - (*(GvTextTag *const *)b)->priority;
}

/* Sorts tags by ascending priority. */
void GvTextSortTags(int numTags, GvTextTag **tags)
{
    // Short arrays get a selection sort in place, longer ones go to qsort. Priorities are
    // distinct, so both give the same order. Entries must not be NULL, because their priority is
    // read; GvTextPickCurrent squeezes out cleared entries before it calls this. With zero or one
    // tag the loop does nothing.
    if (numTags < 20) {
        for (int i = 0; i < numTags - 1; i++) {
            int best = i;
            for (int j = i + 1; j < numTags; j++) {
                if (tags[j]->priority < tags[best]->priority) {
                    best = j;
                }
            }
            GvTextTag *t = tags[i];
            tags[i] = tags[best];
            tags[best] = t;
        }
    } else {
        qsort(tags, (size_t)numTags, sizeof(GvTextTag *), CmpPriority);
    }
}

/* Gives tag priority p, shifting the others so that priorities stay a permutation. */
GV_LOCAL void ChangeTagPriority(GvText *text, GvTextTag *tag, int p)
{
    // Out-of-range requests are clamped to the lowest or highest priority, so callers need not
    // check the bounds themselves.
    if (p < 0) {
        p = 0;
    }
    if (p >= text->numTags) {
        p = text->numTags - 1;
    }
    if (p == tag->priority) {
        return;
    }
    // Picks the tags lying between the old and the new place, which move one step toward the place
    // being vacated. Moving a tag from 1 to 3 gives low 2, high 3, delta -1: 2 becomes 1, 3
    // becomes 2, and the tag takes 3. Moving it from 3 to 1 gives low 1, high 2, delta 1: 1
    // becomes 2 and 2 becomes 3.
    int low, high, delta;
    if (p < tag->priority) {
        low = p;
        high = tag->priority - 1;
        delta = 1;
    } else {
        low = tag->priority + 1;
        high = p;
        delta = -1;
    }
    Tcl_HashSearch hs;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->tagTable, &hs); e != NULL;
         e = Tcl_NextHashEntry(&hs)) {
        GvTextTag *t = (GvTextTag *)Tcl_GetHashValue(e);
        if (t->priority >= low && t->priority <= high) {
            t->priority += delta;
        }
    }
    // Set after the loop: the range above leaves out the tag's old priority, so the loop has not
    // touched this tag.
    tag->priority = p;
}

/* Converts a pixel string of a tag option; negative values become 0 when clamp is set. */
GV_LOCAL int TagPixels(Tcl_Interp *interp, GvText *text, const char *s, int *valuePtr, int clamp)
{
    // An unset option counts as success and leaves *valuePtr as it was. Code that reads the number
    // must look at the string field to learn whether the tag sets it.
    if (s == NULL) {
        return TCL_OK;
    }
    if (Gv_GetPixels(interp, text->window, s, valuePtr) != TCL_OK) {
        return TCL_ERROR;
    }
    if (clamp && *valuePtr < 0) {
        *valuePtr = 0;
    }
    return TCL_OK;
}

GV_LOCAL int TagBoolean(Tcl_Interp *interp, const char *s, int *valuePtr)
{
    if (s == NULL) {
        return TCL_OK;
    }
    return Tcl_GetBoolean(interp, s, valuePtr);
}

/* Whole text range "1.0" .. "end". */
GV_LOCAL void WholeText(GvText *text, GvTextIndex *first, GvTextIndex *last)
{
    GvTextMakeByteIndex(text->tree, 0, 0, first);
    GvTextMakeByteIndex(text->tree, GvBTreeNumLines(text->tree), 0, last);
}

/*
 * Applies option words to a tag, then converts the strings (stopping at the first
 * conversion error), keeps the widget's selection options in step with "sel" and redraws
 * the tag's text. Returns the configuration engine's result unless a conversion failed.
 */
GV_LOCAL int ConfigureTag(Tcl_Interp *interp, GvText *text, GvTextTag *tag, int argc,
                          const char **argv)
{
    // With GV_CFG_ARGV_ONLY the options not named in argv keep their values. The result is held
    // back in code while the conversions run, because options ahead of a bad one may already have
    // been stored and their numeric fields must follow.
    int code = Gv_ConfigureWidget(interp, text->window, tagSpecs, argc, argv, (char *)tag,
                                  GV_CFG_ARGV_ONLY);
    /* A value that fails to convert is dropped again (the option becomes unset), so that it
     * does not stay behind and fail every later configuration of the tag. */
#define TAG_CONVERT(field, conversion)                                                             \
    if (tag->field != NULL && (conversion) != TCL_OK) {                                            \
        Tcl_Free(tag->field);                                                                      \
        tag->field = NULL;                                                                         \
        return TCL_ERROR;                                                                          \
    }
    // Gv_GetJustify writes a Gv_Justify while the tag stores an int, so the value goes through a
    // local. It is copied just when the option is set; otherwise the initial LEFT would overwrite
    // the tag's field.
    Gv_Justify j = GV_JUSTIFY_LEFT;
    TAG_CONVERT(borderWidthString,
                TagPixels(interp, text, tag->borderWidthString, &tag->borderWidth, 1));
    TAG_CONVERT(reliefString, Gv_GetRelief(interp, tag->reliefString, &tag->relief));
    TAG_CONVERT(justifyString, Gv_GetJustify(interp, tag->justifyString, &j));
    if (tag->justifyString != NULL) {
        tag->justify = (int)j;
    }
    // Margins and the offset may be negative, so they are not clamped, in contrast to the border
    // width and the three spacings.
    TAG_CONVERT(lMargin1String, TagPixels(interp, text, tag->lMargin1String, &tag->lMargin1, 0));
    TAG_CONVERT(lMargin2String, TagPixels(interp, text, tag->lMargin2String, &tag->lMargin2, 0));
    TAG_CONVERT(offsetString, TagPixels(interp, text, tag->offsetString, &tag->offset, 0));
    TAG_CONVERT(overstrikeString, TagBoolean(interp, tag->overstrikeString, &tag->overstrike));
    TAG_CONVERT(rMarginString, TagPixels(interp, text, tag->rMarginString, &tag->rMargin, 0));
    TAG_CONVERT(spacing1String, TagPixels(interp, text, tag->spacing1String, &tag->spacing1, 1));
    TAG_CONVERT(spacing2String, TagPixels(interp, text, tag->spacing2String, &tag->spacing2, 1));
    TAG_CONVERT(spacing3String, TagPixels(interp, text, tag->spacing3String, &tag->spacing3, 1));
    // The tab array is derived data and is rebuilt from the string on each call. The old one is
    // dropped first, so clearing -tabs also clears the array. A string that does not parse is
    // freed and unset, as TAG_CONVERT does for the other strings.
    if (tag->tabArray != NULL) {
        Tcl_Free((char *)tag->tabArray);
        tag->tabArray = NULL;
    }
    if (tag->tabString != NULL) {
        tag->tabArray = GvTextGetTabs(interp, text->window, tag->tabString);
        if (tag->tabArray == NULL) {
            Tcl_Free(tag->tabString);
            tag->tabString = NULL;
            return TCL_ERROR;
        }
    }
    TAG_CONVERT(underlineString, TagBoolean(interp, tag->underlineString, &tag->underline));
    TAG_CONVERT(elideString, TagBoolean(interp, tag->elideString, &tag->elide));
#undef TAG_CONVERT
    // The widget and "sel" share these three values by pointer, not by copy. GvTextSyncSelTag
    // carries them the other way, and GvTextFreeSelTag cuts the link so that they are not released
    // twice.
    if (tag == text->selTagPtr) {
        text->selBorder = tag->border;
        text->selBorderWidthString = tag->borderWidthString;
        text->selFgColor = tag->fgColor;
    }
    // True as soon as one option is set. GvTextTagRange and TagDelete skip redrawing when it is 0,
    // so an option left out of this list would not show when the tag is added to or removed from
    // text.
    tag->affectsDisplay =
        tag->border != NULL || tag->borderWidthString != NULL || tag->reliefString != NULL ||
        tag->bgStipple != None || tag->fgColor != NULL || tag->font != NULL ||
        tag->fgStipple != None || tag->justifyString != NULL || tag->lMargin1String != NULL ||
        tag->lMargin2String != NULL || tag->offsetString != NULL || tag->overstrikeString != NULL ||
        tag->rMarginString != NULL || tag->spacing1String != NULL || tag->spacing2String != NULL ||
        tag->spacing3String != NULL || tag->tabString != NULL || tag->underlineString != NULL ||
        tag->elideString != NULL || tag->wrapMode != GV_WRAP_NULL;
    // Runs even when affectsDisplay has just become 0: text drawn with the option that was cleared
    // still has to be repainted.
    GvTextRedrawTag(text, NULL, NULL, tag, 1);
    return code;
}

/* The widget's selection options changed: copy them into "sel" (widget configuration). */
int GvTextSyncSelTag(Tcl_Interp *interp, GvText *text)
{
    GvTextTag *sel = text->selTagPtr;
    sel->border = text->selBorder;
    // The strings are compared as pointers because they are shared. The pixel width is converted
    // again just when the widget holds another string than the tag.
    if (sel->borderWidthString != text->selBorderWidthString) {
        sel->borderWidthString = text->selBorderWidthString;
        if (TagPixels(interp, text, sel->borderWidthString, &sel->borderWidth, 1) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    sel->fgColor = text->selFgColor;
    // Set without looking at the options, unlike in ConfigureTag, so later changes of the
    // selection are redrawn.
    sel->affectsDisplay = 1;
    GvTextRedrawTag(text, NULL, NULL, sel, 1);
    return TCL_OK;
}

/* The sel tag's options are shared with the widget: drop them before freeing the tag. */
void GvTextFreeSelTag(GvText *text)
{
    GvTextTag *sel = text->selTagPtr;
    if (sel == NULL) {
        return;
    }
    // Afterwards GvTextFreeTag finds NULL in these fields and leaves the values to the widget. The
    // tag itself is not freed here.
    sel->border = NULL;
    sel->borderWidthString = NULL;
    sel->fgColor = NULL;
}

/* Claims the primary selection for the widget if it exports and does not own it yet. */
void GvTextClaimSelection(GvText *text)
{
    // The flag records ownership, so extending a selection in many small steps asks for the X
    // selection once rather than on each step.
    if (text->exportSelection && !(text->flags & GV_TEXT_GOT_SELECTION) && text->window != NULL) {
        Gv_OwnSelection(text->window, XA_PRIMARY, GvTextLostSelection, (ClientData)text);
        text->flags |= GV_TEXT_GOT_SELECTION;
    }
}

/* Adds or removes tag on [i1, i2) with the redisplay and selection duties. */
void GvTextTagRange(GvText *text, GvTextIndex *i1, GvTextIndex *i2, GvTextTag *tag, int add)
{
    // The redraw must come before the tree changes, because it selects characters by their present
    // state: those without the tag when adding, those with it when removing. Done afterwards, it
    // would look for text that has already switched over. A tag with no display options changes
    // nothing on screen, but its bindings may now apply to the character under the mouse, so a new
    // pick is scheduled instead.
    if (tag->affectsDisplay) {
        GvTextRedrawTag(text, i1, i2, tag, !add);
    } else {
        GvTextEventuallyRepick(text);
    }
    GvBTreeTag(i1, i2, tag, add);
    // A change to "sel" in either direction marks selection retrievals as outdated through
    // abortSelections. Claiming the primary selection makes sense just when text was added to it.
    if (tag == text->selTagPtr) {
        if (add) {
            GvTextClaimSelection(text);
        }
        text->abortSelections = 1;
    }
}

GV_LOCAL int TagUsage(Tcl_Interp *interp, const char *path, const char *usage)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", path, usage, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* tag add / tag remove */
GV_LOCAL int TagAddRemove(GvText *text, Tcl_Interp *interp, int argc, const char **argv, int add)
{
    // Words are widget path, "tag", the subcommand, the tag name and then indices, so five is the
    // minimum and the index pairs start at argv[4].
    if (argc < 5) {
        return TagUsage(interp, argv[0],
                        add ? " tag add tagName index1 ?index2 index1 index2 ...?"
                            : " tag remove tagName index1 ?index2 index1 index2 ...?");
    }
    // The tag is created even for "remove", so naming an unknown tag is not an error in either
    // form.
    GvTextTag *tag = GvTextCreateTag(text, argv[3]);
    // Indices are taken two at a time, and a last one without a partner covers one character. "1.0
    // 1.3 2.0" handles 1.0 to 1.3 and then the single character at 2.0. Pairs are applied as they
    // are read, so those before a bad index stay in force when the error is returned.
    for (int i = 4; i < argc; i += 2) {
        GvTextIndex i1, i2;
        if (GvTextGetIndex(interp, text, argv[i], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        if (i + 1 < argc) {
            if (GvTextGetIndex(interp, text, argv[i + 1], &i2) != TCL_OK) {
                return TCL_ERROR;
            }
            // An empty or reversed pair ends the command with success; pairs after it are not
            // looked at.
            if (GvTextIndexCmp(&i1, &i2) >= 0) {
                return TCL_OK;
            }
        } else {
            GvTextIndexForwChars(&i1, 1, &i2);
        }
        // Needed for a single index as well: at the very end of the text there may be no further
        // character to step over, which leaves an empty range.
        if (GvTextIndexCmp(&i1, &i2) >= 0) {
            return TCL_OK;
        }
        GvTextTagRange(text, &i1, &i2, tag, add);
    }
    return TCL_OK;
}

/* Event mask bits a tag binding may use. */
static const unsigned long TAG_EVENTS = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                        ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                                        PointerMotionMask | Button1MotionMask | Button2MotionMask |
                                        Button3MotionMask | Button4MotionMask | Button5MotionMask |
                                        ButtonMotionMask | GV_VIRTUAL_EVENT_MASK;

GV_LOCAL int TagBind(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 4 || argc > 6) {
        return TagUsage(interp, argv[0], " tag bind tagName ?sequence? ?command?");
    }
    // The tag's address serves as the binding object, the same value DispatchToTags passes on for
    // matching. That is why TagDelete removes the bindings before the memory is freed. The table
    // is made on the first use of this subcommand, so other code must allow for it being NULL.
    GvTextTag *tag = GvTextCreateTag(text, argv[3]);
    if (text->bindingTable == NULL) {
        text->bindingTable = Gv_CreateBindingTable(interp);
    }
    if (argc == 6) {
        const char *cmd = argv[5];
        if (cmd[0] == '\0') {
            return Gv_DeleteBinding(interp, text->bindingTable, (ClientData)tag, argv[4]);
        }
        // A leading "+" is stripped and turns replacement into appending: "+foo" adds foo to the
        // script already bound to the sequence.
        int append = 0;
        if (cmd[0] == '+') {
            cmd++;
            append = 1;
        }
        unsigned long mask =
            Gv_CreateBinding(interp, text->bindingTable, (ClientData)tag, argv[4], cmd, append);
        if (mask == 0) {
            return TCL_ERROR;
        }
        // The event mask is known once the sequence has been parsed, so the binding is created
        // first and taken back if it needs an event a tag cannot receive. The result is reset so
        // that just this message is reported.
        if (mask & ~TAG_EVENTS) {
            Gv_DeleteBinding(interp, text->bindingTable, (ClientData)tag, argv[4]);
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp,
                             "requested illegal events; only key, button, motion, enter, "
                             "leave, and virtual events may be used",
                             (char *)NULL);
            return TCL_ERROR;
        }
        return TCL_OK;
    }
    if (argc == 5) {
        const char *command = Gv_GetBinding(interp, text->bindingTable, (ClientData)tag, argv[4]);
        // NULL covers two cases. A message in the result means the sequence could not be parsed;
        // an empty result means nothing is bound, which is no error.
        if (command == NULL) {
            const char *r = Tcl_GetStringResult(interp);
            if (r[0] != '\0') {
                return TCL_ERROR;
            }
            return TCL_OK;
        }
        // TCL_VOLATILE makes Tcl copy the script, since the string belongs to the binding table
        // and may go away when the binding changes.
        Tcl_SetResult(interp, (char *)command, TCL_VOLATILE);
        return TCL_OK;
    }
    Gv_GetAllBindings(interp, text->bindingTable, (ClientData)tag);
    return TCL_OK;
}

/* tag delete */
GV_LOCAL int TagDelete(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 4) {
        return TagUsage(interp, argv[0], " tag delete tagName tagName ...");
    }
    for (int i = 3; i < argc; i++) {
        Tcl_HashEntry *e = Tcl_FindHashEntry(&text->tagTable, argv[i]);
        // Unknown names and "sel" are passed over without an error. "sel" has to stay because the
        // widget refers to it through selTagPtr and shares option values with it.
        if (e == NULL) {
            continue;
        }
        GvTextTag *tag = (GvTextTag *)Tcl_GetHashValue(e);
        if (tag == text->selTagPtr) {
            continue;
        }
        GvTextIndex first, last;
        WholeText(text, &first, &last);
        // The order of the next steps matters. The redraw needs the tag still on the text, the
        // toggles must leave the tree before the tag they point to is freed, and the tag's name
        // dies with its hash entry.
        if (tag->affectsDisplay) {
            GvTextRedrawTag(text, &first, &last, tag, 1);
        }
        GvBTreeTag(&first, &last, tag, 0);
        Tcl_DeleteHashEntry(e);
        if (text->bindingTable != NULL) {
            Gv_DeleteAllBindings(text->bindingTable, (ClientData)tag);
        }
        // Moving the tag to the top first closes the gap it would leave. With five tags and
        // priority 2 deleted, 3 becomes 2 and 4 becomes 3, the doomed tag gets 4, and numTags
        // drops to 4, so the rest are 0 to 3 again.
        ChangeTagPriority(text, tag, text->numTags - 1);
        text->numTags--;
        /* the current character's tags may name it: forget them */
        for (int j = 0; j < text->numCurTags; j++) {
            if (text->curTags[j] == tag) {
                text->curTags[j] = NULL;
            }
        }
        GvTextFreeTag(text, tag);
    }
    return TCL_OK;
}

/* tag names ?index? */
GV_LOCAL int TagNames(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 3 && argc != 4) {
        return TagUsage(interp, argv[0], " tag names ?index?");
    }
    GvTextTag **tags;
    int n = 0;
    if (argc == 3) {
        // The extra slot keeps the allocation from being zero bytes when there are no tags.
        tags = (GvTextTag **)Tcl_Alloc(sizeof(GvTextTag *) * (unsigned)(text->numTags + 1));
        Tcl_HashSearch hs;
        for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->tagTable, &hs); e != NULL;
             e = Tcl_NextHashEntry(&hs)) {
            tags[n++] = (GvTextTag *)Tcl_GetHashValue(e);
        }
    } else {
        GvTextIndex idx;
        if (GvTextGetIndex(interp, text, argv[3], &idx) != TCL_OK) {
            return TCL_ERROR;
        }
        // The tree hands back an allocated array that is freed below, or NULL, in which case the
        // result is an empty list. Both forms list names from lowest to highest priority.
        tags = GvBTreeGetTags(&idx, &n);
    }
    Tcl_Obj *r = Tcl_NewObj();
    if (tags != NULL) {
        GvTextSortTags(n, tags);
        for (int i = 0; i < n; i++) {
            Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(tags[i]->name, -1));
        }
        Tcl_Free((char *)tags);
    }
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* tag nextrange tagName index1 ?index2? */
GV_LOCAL int TagNextRange(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 5 && argc != 6) {
        return TagUsage(interp, argv[0], " tag nextrange tagName index1 ?index2?");
    }
    GvTextTag *tag = FindTag(NULL, text, argv[3]);
    if (tag == NULL) {
        return TCL_OK;
    }
    GvTextIndex i1, i2, last;
    if (GvTextGetIndex(interp, text, argv[4], &i1) != TCL_OK) {
        return TCL_ERROR;
    }
    // The search runs to the end of the text rather than to index2. Index2 limits where a range
    // may start, not where it may end, so a range that begins before it is reported in full.
    GvTextMakeByteIndex(text->tree, GvBTreeNumLines(text->tree), 0, &last);
    if (argc == 6) {
        if (GvTextGetIndex(interp, text, argv[5], &i2) != TCL_OK) {
            return TCL_ERROR;
        }
    } else {
        i2 = last;
    }
    GvTextSearch search;
    GvBTreeStartSearch(&i1, &last, tag, &search);
    GvTextIndex start, end;
    // Being tagged at index1 is not enough; the range must also start there. The loop walks the
    // line's segments and adds up their sizes. Toggles take no space, so several may sit at the
    // same offset, and the loop looks at each segment up to and including byteIndex. With ranges
    // 1.2-1.5 and 1.8-1.9, a search from 1.2 returns the first range, while one from 1.3 returns
    // the second.
    int tagged = GvBTreeCharTagged(&i1, tag), onHere = 0;
    if (tagged) {
        int offset = 0;
        for (GvTextSegment *s = i1.linePtr->segments; s != NULL && offset <= i1.byteIndex;
             offset += s->size, s = s->next) {
            if (offset == i1.byteIndex && s->type == &gvTextToggleOnType &&
                s->body.toggle.tag == tag) {
                onHere = 1;
            }
        }
    }
    if (onHere) {
        start = i1;
    } else {
        /* inside a range: its end is the first toggle, the next range starts after it */
        if (tagged && !GvBTreeNextTag(&search)) {
            return TCL_OK;
        }
        if (!GvBTreeNextTag(&search)) {
            return TCL_OK;
        }
        start = search.curIndex;
    }
    if (GvTextIndexCmp(&start, &i2) >= 0) {
        return TCL_OK;
    }
    // The next toggle after the start closes the range. If none is found the segment is NULL and
    // the range extends to the end of the text.
    GvBTreeNextTag(&search);
    end = search.segment != NULL ? search.curIndex : last;
    Tcl_Obj *r = Tcl_NewObj();
    Tcl_ListObjAppendElement(NULL, r, GvTextNewIndexObj(&start));
    Tcl_ListObjAppendElement(NULL, r, GvTextNewIndexObj(&end));
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* tag prevrange tagName index1 ?index2? */
GV_LOCAL int TagPrevRange(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 5 && argc != 6) {
        return TagUsage(interp, argv[0], " tag prevrange tagName index1 ?index2?");
    }
    GvTextTag *tag = FindTag(NULL, text, argv[3]);
    if (tag == NULL) {
        return TCL_OK;
    }
    GvTextIndex i1, i2, last;
    if (GvTextGetIndex(interp, text, argv[4], &i1) != TCL_OK) {
        return TCL_ERROR;
    }
    if (argc == 6) {
        if (GvTextGetIndex(interp, text, argv[5], &i2) != TCL_OK) {
            return TCL_ERROR;
        }
    } else {
        GvTextMakeByteIndex(text->tree, 0, 0, &i2);
    }
    GvTextMakeByteIndex(text->tree, GvBTreeNumLines(text->tree), 0, &last);
    GvTextSearch search;
    GvBTreeStartSearchBack(&i1, &i2, tag, &search);
    if (!GvBTreePrevTag(&search)) {
        return TCL_OK;
    }
    GvTextIndex start, end;
    // Going back from index1, the kind of the first toggle tells where index1 lies. With a range
    // 1.2-1.5, a search from 1.4 meets the on toggle at 1.2, so the start is known and a forward
    // search finds the end, 1.5. A search from 1.8 meets the off toggle at 1.5, so the end is
    // known and one more step back finds the start, 1.2.
    if (search.segment->type == &gvTextToggleOnType) {
        start = search.curIndex;
        GvTextSearch fwd;
        GvBTreeStartSearch(&start, &last, tag, &fwd);
        if (!GvBTreeNextTag(&fwd)) {
            return TCL_OK;
        }
        end = fwd.curIndex;
    } else {
        end = search.curIndex;
        if (!GvBTreePrevTag(&search)) {
            return TCL_OK;
        }
        start = search.curIndex;
        // A range whose start lies before index2 does not count, even when its end lies after it.
        if (GvTextIndexCmp(&start, &i2) < 0) {
            return TCL_OK;
        }
    }
    Tcl_Obj *r = Tcl_NewObj();
    Tcl_ListObjAppendElement(NULL, r, GvTextNewIndexObj(&start));
    Tcl_ListObjAppendElement(NULL, r, GvTextNewIndexObj(&end));
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* tag ranges tagName */
GV_LOCAL int TagRanges(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 4) {
        return TagUsage(interp, argv[0], " tag ranges tagName");
    }
    GvTextTag *tag = FindTag(NULL, text, argv[3]);
    if (tag == NULL) {
        return TCL_OK;
    }
    GvTextIndex first, last;
    WholeText(text, &first, &last);
    Tcl_Obj *r = Tcl_NewObj();
    // The search reports changes after its starting point, so a range that begins at 1.0 needs its
    // start added by hand. From there on toggles alternate between on and off, and the flat list
    // reads start, end, start, end.
    if (GvBTreeCharTagged(&first, tag)) {
        Tcl_ListObjAppendElement(NULL, r, GvTextNewIndexObj(&first));
    }
    GvTextSearch search;
    GvBTreeStartSearch(&first, &last, tag, &search);
    while (GvBTreeNextTag(&search)) {
        Tcl_ListObjAppendElement(NULL, r, GvTextNewIndexObj(&search.curIndex));
    }
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * GvTextTagCmd --
 *	The "tag" widget subcommand.
 */
int GvTextTagCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 3) {
        return TagUsage(interp, argv[0], " tag option ?arg arg ...?");
    }
    const char *sub = argv[2];
    size_t len = strlen(sub);
    // Accepts abbreviations: sub must be a prefix of name and at least min characters long. The
    // minimum separates names that begin alike: "ran" is ranges and "rai" is raise, while "ra"
    // matches neither and ends in the error below. A word longer than name fails because strncmp
    // reaches the terminating null.
    auto is = [&](const char *name, size_t min) {
        return len >= min && strncmp(sub, name, len) == 0;
    };
    if (is("add", 1)) {
        return TagAddRemove(text, interp, argc, argv, 1);
    }
    if (is("bind", 1)) {
        return TagBind(text, interp, argc, argv);
    }
    if (is("cget", 2)) {
        if (argc != 5) {
            return TagUsage(interp, argv[0], " tag cget tagName option");
        }
        GvTextTag *tag = FindTag(interp, text, argv[3]);
        if (tag == NULL) {
            return TCL_ERROR;
        }
        return Gv_ConfigureValue(interp, text->window, tagSpecs, (char *)tag, argv[4], 0);
    }
    if (is("configure", 2)) {
        if (argc < 4) {
            return TagUsage(interp, argv[0],
                            " tag configure tagName ?option? ?value? ?option value ...?");
        }
        // Creates the tag even when the command just asks for option values. Four words list all
        // options, five describe one, and from six on the words after the tag name are applied as
        // settings.
        GvTextTag *tag = GvTextCreateTag(text, argv[3]);
        if (argc == 4) {
            return Gv_ConfigureInfo(interp, text->window, tagSpecs, (char *)tag, NULL, 0);
        }
        if (argc == 5) {
            return Gv_ConfigureInfo(interp, text->window, tagSpecs, (char *)tag, argv[4], 0);
        }
        return ConfigureTag(interp, text, tag, argc - 4, argv + 4);
    }
    if (is("delete", 1)) {
        return TagDelete(text, interp, argc, argv);
    }
    if (is("lower", 1) || is("raise", 3)) {
        int raise = sub[0] == 'r';
        if (argc != 4 && argc != 5) {
            return TagUsage(interp, argv[0],
                            raise ? " tag raise tagName ?aboveThis?"
                                  : " tag lower tagName ?belowThis?");
        }
        GvTextTag *tag = FindTag(interp, text, argv[3]);
        if (tag == NULL) {
            return TCL_ERROR;
        }
        int p;
        if (argc == 5) {
            GvTextTag *other = FindTag(interp, text, argv[4]);
            if (other == NULL) {
                return TCL_ERROR;
            }
            // Removing the tag from its old place can shift the other one, so the target depends
            // on which is lower. Raising a tag at 1 above one at 3 uses 3, since the other drops
            // to 2; raising a tag at 4 above one at 1 uses 2. Lowering a tag at 1 below one at 3
            // uses 2; lowering a tag at 4 below one at 1 uses 1, and the other moves up to 2.
            // Naming the tag itself changes nothing.
            if (raise) {
                p = other->priority + (other->priority < tag->priority ? 1 : 0);
            } else {
                p = other->priority - (tag->priority < other->priority ? 1 : 0);
            }
        } else {
            p = raise ? text->numTags - 1 : 0;
        }
        ChangeTagPriority(text, tag, p);
        GvTextRedrawTag(text, NULL, NULL, tag, 1);
        return TCL_OK;
    }
    if (is("names", 2)) {
        return TagNames(text, interp, argc, argv);
    }
    if (is("nextrange", 2)) {
        return TagNextRange(text, interp, argc, argv);
    }
    if (is("prevrange", 2)) {
        return TagPrevRange(text, interp, argc, argv);
    }
    if (is("ranges", 3)) {
        return TagRanges(text, interp, argc, argv);
    }
    if (is("remove", 2)) {
        return TagAddRemove(text, interp, argc, argv, 0);
    }
    Tcl_AppendResult(interp, "bad tag option \"", sub,
                     "\": must be add, bind, cget, configure, delete, lower, names, nextrange, "
                     "raise, ranges, or remove",
                     (char *)NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------------------------------
 * Tag bindings
 *----------------------------------------------------------------------------------------------
 */

/* Dispatches an event to the bindings of tags (NULL entries are skipped by the engine). */
GV_LOCAL void DispatchToTags(GvText *text, XEvent *eventPtr, int numTags, GvTextTag **tags)
{
    if (text->bindingTable == NULL || text->window == NULL || numTags == 0) {
        return;
    }
    Gv_BindEvent(text->bindingTable, eventPtr, text->window, numTags, (ClientData *)tags);
}

/*
 * GvTextPickCurrent --
 *	Recomputes the character under the mouse, moves "current" there and sends leave events
 *	to the tags left and enter events to the tags entered. Frozen while a button is down.
 */
void GvTextPickCurrent(GvText *text, XEvent *eventPtr)
{
    // While a button is held the current character stays fixed, so a drag keeps reporting to the
    // tags it began on. A crossing event caused by a grab or ungrab lifts the freeze, because the
    // button release may then be delivered elsewhere and the flag would stay set.
    if (text->flags & GV_TEXT_BUTTON_DOWN) {
        if ((eventPtr->type == EnterNotify || eventPtr->type == LeaveNotify) &&
            (eventPtr->xcrossing.mode == NotifyGrab || eventPtr->xcrossing.mode == NotifyUngrab)) {
            text->flags &= ~GV_TEXT_BUTTON_DOWN;
        } else {
            return;
        }
    }
    // The event is saved so that a pick can be repeated later without a new one, for instance
    // after the text has changed. Such a repeat passes pickEvent itself, which must not be cleared
    // or copied onto itself here.
    if (eventPtr != &text->pickEvent) {
        if (eventPtr->type == MotionNotify || eventPtr->type == ButtonRelease) {
            // Motion and release events are rewritten as an enter event, so the code below deals
            // with crossing events alone. Reading a release through xmotion works because the X
            // button and motion structures agree in the fields up to state.
            XCrossingEvent *c = &text->pickEvent.xcrossing;
            memset(&text->pickEvent, 0, sizeof(XEvent));
            c->type = EnterNotify;
            c->serial = eventPtr->xmotion.serial;
            c->send_event = eventPtr->xmotion.send_event;
            c->display = eventPtr->xmotion.display;
            c->window = eventPtr->xmotion.window;
            c->root = eventPtr->xmotion.root;
            c->subwindow = None;
            c->time = eventPtr->xmotion.time;
            c->x = eventPtr->xmotion.x;
            c->y = eventPtr->xmotion.y;
            c->x_root = eventPtr->xmotion.x_root;
            c->y_root = eventPtr->xmotion.y_root;
            c->mode = NotifyNormal;
            c->detail = NotifyNonlinear;
            c->same_screen = eventPtr->xmotion.same_screen;
            c->focus = False;
            c->state = eventPtr->xmotion.state;
        } else {
            text->pickEvent = *eventPtr;
        }
    }
    GvTextTag **newTags = NULL;
    int numNew = 0;
    GvTextIndex idx;
    // After the mouse has left the window no tags are looked up. The new set stays empty, and each
    // remaining old tag gets a leave event.
    if (text->pickEvent.type != LeaveNotify) {
        GvTextPixelIndex(text, text->pickEvent.xcrossing.x, text->pickEvent.xcrossing.y, &idx);
        newTags = GvBTreeGetTags(&idx, &numNew);
        if (newTags != NULL) {
            GvTextSortTags(numNew, newTags);
        }
    }
    GvTextTag **copy = NULL;
    GvTextTag **oldTags = text->curTags;
    int numOld = text->numCurTags;
    if (oldTags != NULL) {
        /* entries cleared by tag deletion are NULL: sort the live ones only */
        int live = 0;
        for (int i = 0; i < numOld; i++) {
            if (oldTags[i] != NULL) {
                oldTags[live++] = oldTags[i];
            }
        }
        numOld = live;
        GvTextSortTags(numOld, oldTags);
    }
    // Tags found in both sets are cleared in both, which leaves the ones left in oldTags and the
    // ones entered in copy. With old tags a, b and new tags b, c, the leave event goes to a and
    // the enter event to c. The copy is needed because newTags must stay complete as the new
    // current set.
    if (numNew > 0) {
        copy = (GvTextTag **)Tcl_Alloc(sizeof(GvTextTag *) * (unsigned)numNew);
        memcpy(copy, newTags, sizeof(GvTextTag *) * (size_t)numNew);
        for (int i = 0; i < numOld; i++) {
            for (int j = 0; j < numNew; j++) {
                if (oldTags[i] == copy[j]) {
                    oldTags[i] = NULL;
                    copy[j] = NULL;
                }
            }
        }
    }
    // Installed before any binding runs. A script may cause another pick, which then sees the new
    // state and may replace or free this array; from here on the function works with oldTags and
    // copy, which it owns.
    text->curTags = newTags;
    text->numCurTags = numNew;
    if (oldTags != NULL) {
        if (numOld > 0) {
            // A local copy of the event is changed, so pickEvent keeps its type for the enter
            // event below and for later repeats.
            XEvent ev = text->pickEvent;
            ev.type = LeaveNotify;
            ev.xcrossing.detail = NotifyAncestor;
            DispatchToTags(text, &ev, numOld, oldTags);
        }
        Tcl_Free((char *)oldTags);
    }
    // A leave script may have destroyed the widget, in which case just the copy is left to free.
    if (text->tree == NULL) {
        if (copy != NULL) {
            Tcl_Free((char *)copy);
        }
        return;
    }
    // The index is computed again instead of reusing the earlier one, since leave scripts may have
    // edited the text and made it stale. "current" is moved before the enter scripts run, so they
    // can refer to it.
    GvTextPixelIndex(text, text->pickEvent.xcrossing.x, text->pickEvent.xcrossing.y, &idx);
    GvTextSetMark(text, "current", &idx);
    if (copy != NULL) {
        XEvent ev = text->pickEvent;
        ev.type = EnterNotify;
        ev.xcrossing.detail = NotifyAncestor;
        DispatchToTags(text, &ev, numNew, copy);
        Tcl_Free((char *)copy);
    }
}

/*
 * GvTextBindProc --
 *	Event handler for key, button, motion, crossing and virtual events: keeps the current
 *	character picked and sends the event to its tags' bindings.
 */
void GvTextBindProc(ClientData clientData, XEvent *eventPtr)
{
    GvText *text = (GvText *)clientData;
    int repick = 0;
    // Covers the X state bits Button1Mask to Button5Mask, 0x100 to 0x1000.
    const unsigned int buttons = 0x1f00;
    // Binding scripts may destroy the widget. Preserving it keeps the structure readable until the
    // matching Tcl_Release, which each way out of the function has to reach.
    Tcl_Preserve(clientData);
    if (eventPtr->type == ButtonPress) {
        text->flags |= GV_TEXT_BUTTON_DOWN;
    } else if (eventPtr->type == ButtonRelease) {
        unsigned int bit = 0;
        switch (eventPtr->xbutton.button) {
        case 1:
            bit = Button1Mask;
            break;
        case 2:
            bit = Button2Mask;
            break;
        case 3:
            bit = Button3Mask;
            break;
        case 4:
            bit = Button4Mask;
            break;
        case 5:
            bit = Button5Mask;
            break;
        }
        // In a release event X reports the buttons as they were just before it, including the one
        // released. The state equals that one bit when it was the last button held. With buttons 1
        // and 3 down, releasing 1 gives 0x500, not 0x100, so the pick stays frozen; releasing 3
        // then gives 0x400 and matches.
        if ((eventPtr->xbutton.state & buttons) == bit) {
            text->flags &= ~GV_TEXT_BUTTON_DOWN;
            repick = 1;
        }
    } else if (eventPtr->type == EnterNotify || eventPtr->type == LeaveNotify) {
        // The flag is set again from the event's own state, which corrects it if a press or
        // release was not seen here. The pick sends enter and leave events to the affected tags
        // itself, so the function returns without dispatching the raw crossing event to the
        // current ones.
        if (eventPtr->xcrossing.state & buttons) {
            text->flags |= GV_TEXT_BUTTON_DOWN;
        } else {
            text->flags &= ~GV_TEXT_BUTTON_DOWN;
        }
        GvTextPickCurrent(text, eventPtr);
        Tcl_Release(clientData);
        return;
    } else if (eventPtr->type == MotionNotify) {
        if (eventPtr->xmotion.state & buttons) {
            text->flags |= GV_TEXT_BUTTON_DOWN;
        } else {
            text->flags &= ~GV_TEXT_BUTTON_DOWN;
        }
        // The pick comes first, so that the motion event below goes to the tags of the character
        // now under the mouse.
        GvTextPickCurrent(text, eventPtr);
    }
    if (text->numCurTags > 0 && text->bindingTable != NULL && text->window != NULL) {
        /* the array may be replaced by a binding script: dispatch over a copy */
        int n = text->numCurTags;
        GvTextTag **tags = (GvTextTag **)Tcl_Alloc(sizeof(GvTextTag *) * (unsigned)n);
        memcpy(tags, text->curTags, sizeof(GvTextTag *) * (size_t)n);
        DispatchToTags(text, eventPtr, n, tags);
        Tcl_Free((char *)tags);
    }
    // Done after the dispatch: the release goes to the tags that were current during the drag, and
    // then the mouse position is evaluated anew. The window and tree are checked because a script
    // may have destroyed the widget.
    if (repick && text->window != NULL && text->tree != NULL) {
        unsigned int old = eventPtr->xbutton.state;
        // The button bits are masked out so that the enter and leave events built from this
        // release do not show a button as held. The old state is put back because the event
        // belongs to the caller.
        eventPtr->xbutton.state &= ~buttons;
        GvTextPickCurrent(text, eventPtr);
        eventPtr->xbutton.state = old;
    }
    Tcl_Release(clientData);
}
