/*
 * gvOldConfig.cpp --
 *
 *	The string configuration engine: templates of Gv_ConfigTemplate entries used directly,
 *	values parsed from strings into the members of a widget record, defaults from the option
 *	database or the template, and descriptions and values for configure and cget.
 */
#include "gvConfig.h"
#include "gvFont.h"
#include <stdio.h>

/*
 * GvFindConfig --
 *	The entry an option name selects (a unique abbreviation is enough), synonyms resolved.
 *	NULL with a message appended to the result when the name is unknown or ambiguous.
 */
GV_LOCAL Gv_ConfigTemplate *GvFindConfig(Tcl_Interp *interp, Gv_ConfigTemplate *specs,
                                         const char *argvName, int needFlags, int hateFlags)
{
    // GvDoConfig and the formatting functions rely on this lookup to hand them a usable entry. The
    // comparison covers only the length of the given name, so any prefix of a switch is a
    // candidate.
    size_t length = strlen(argvName);
    // The character after the dash is compared first, which rejects unrelated switches without
    // calling strncmp. A bare "-" gives a NUL here and so selects no switch that has a letter
    // after its dash.
    char c = argvName[1];
    Gv_ConfigTemplate *matchPtr = NULL;
    for (Gv_ConfigTemplate *specPtr = specs; specPtr->type != GV_CFG_END; specPtr++) {
        // An entry without a switch name continues the named entry before it. It cannot be
        // selected by name and is reached only through the loop in GvDoConfig.
        if (specPtr->switchName == NULL) {
            continue;
        }
        if (specPtr->switchName[1] != c || strncmp(specPtr->switchName, argvName, length) != 0) {
            continue;
        }
        // Filtering has to come before the ambiguity test. A table may hold a colour and a
        // monochrome entry for the same switch, and an abbreviation that fits both must count only
        // the one usable on this display.
        if ((specPtr->specFlags & needFlags) != needFlags || (specPtr->specFlags & hateFlags)) {
            continue;
        }
        // The first length characters are already known to agree, so a terminator at this position
        // means the names are identical. With "-padx" held as the candidate for "-pad", reaching
        // the entry "-pad" replaces it and ends the search, so an option whose name begins another
        // option's name stays selectable.
        if (specPtr->switchName[length] == '\0') {
            matchPtr = specPtr;
            goto gotMatch;
        }
        if (matchPtr != NULL) {
            Tcl_AppendResult(interp, "ambiguous option \"", argvName, "\"", (char *)NULL);
            return NULL;
        }
        matchPtr = specPtr;
    }
    if (matchPtr == NULL || length == 0) {
        Tcl_AppendResult(interp, "unknown option \"", argvName, "\"", (char *)NULL);
        return NULL;
    }

gotMatch:
    if (matchPtr->type != GV_CFG_SYNONYM) {
        return matchPtr;
    }
    // A synonym carries no member of its own. Its target is the entry with the same resourceName
    // that passes the same flag filter, so a synonym of an option with colour and monochrome
    // variants resolves to the variant in use.
    for (Gv_ConfigTemplate *specPtr = specs; specPtr->type != GV_CFG_END; specPtr++) {
        // The names are compared by address, not by text. This works because Gv_ConfigureWidget
        // replaces the resource names of named entries with uids, so the table must have gone
        // through that function before synonyms are looked up here.
        if (specPtr->resourceName == matchPtr->resourceName && specPtr->type != GV_CFG_SYNONYM &&
            (specPtr->specFlags & needFlags) == needFlags && !(specPtr->specFlags & hateFlags)) {
            return specPtr;
        }
    }
    Tcl_AppendResult(interp, "couldn't find synonym for option \"", argvName, "\"", (char *)NULL);
    return NULL;
}

/*
 * GvDoConfig --
 *	Parses one value into the member an entry names (and into following unnamed entries).
 *	TCL_ERROR with the parser's message; a resource member is left unchanged then.
 */
GV_LOCAL int GvDoConfig(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specPtr,
                        Gv_Uid value, int valueIsUid, char *widgRec)
{
    // Decided once, from the flags of the entry passed in, and then applied to the unnamed entries
    // that follow it. Without GV_CFG_NULL_OK an empty string goes to the type's parser like any
    // other value.
    int nullValue = (value[0] == '\0' && (specPtr->specFlags & GV_CFG_NULL_OK));
    do {
        char *ptr = widgRec + specPtr->offset;
        Gv_Uid uid = value;
        switch (specPtr->type) {
        // The numeric cases do not consult nullValue, since a plain number has no unset form. An
        // empty string is therefore refused by Tcl's parser even when the entry allows null.
        case GV_CFG_BOOLEAN:
            if (Tcl_GetBoolean(interp, value, (int *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_INT:
            if (Tcl_GetInt(interp, value, (int *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_DOUBLE:
            if (Tcl_GetDouble(interp, value, (double *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_STRING: {
            char *newStr = NULL;
            // The copy is made before the old string is freed, so a value that points into the
            // member's present string is still readable while it is copied. The record owns the
            // copy, and Gv_FreeOptions later releases it with Tcl_Free.
            if (!nullValue) {
                newStr = Tcl_Alloc((unsigned)strlen(value) + 1);
                strcpy(newStr, value);
            }
            char *oldStr = *(char **)ptr;
            if (oldStr != NULL) {
                Tcl_Free(oldStr);
            }
            *(char **)ptr = newStr;
            break;
        }
        // A uid is an interned string that the record does not own, so the old pointer is
        // overwritten without being freed.
        case GV_CFG_UID:
            *(Gv_Uid *)ptr = nullValue ? NULL : Gv_GetUid(value);
            break;
        case GV_CFG_COLOR: {
            XColor *newPtr = NULL;
            if (!nullValue) {
                // Values that come from the option database or from an interned default are uids
                // already, and valueIsUid saves looking them up again. Strings from the caller's
                // arguments arrive with valueIsUid 0 and are interned here.
                uid = valueIsUid ? value : Gv_GetUid(value);
                newPtr = Gv_GetColor(interp, gvwin, uid);
                // The new colour is obtained before the old one is given up. Returning here leaves
                // the member pointing at a colour it still holds; freeing first would leave a
                // dangling pointer whenever a name fails to parse. The font, bitmap, border and
                // cursor cases keep the same order.
                if (newPtr == NULL) {
                    return TCL_ERROR;
                }
            }
            XColor *oldPtr = *(XColor **)ptr;
            if (oldPtr != NULL) {
                Gv_FreeColor(oldPtr);
            }
            *(XColor **)ptr = newPtr;
            break;
        }
        case GV_CFG_FONT: {
            Gv_Font newFont = NULL;
            if (!nullValue) {
                newFont = Gv_GetFont(interp, gvwin, value);
                if (newFont == NULL) {
                    return TCL_ERROR;
                }
            }
            Gv_FreeFont(*(Gv_Font *)ptr);
            *(Gv_Font *)ptr = newFont;
            break;
        }
        case GV_CFG_BITMAP: {
            Pixmap newBmp = None;
            if (!nullValue) {
                uid = valueIsUid ? value : Gv_GetUid(value);
                newBmp = Gv_GetBitmap(interp, gvwin, uid);
                if (newBmp == None) {
                    return TCL_ERROR;
                }
            }
            Pixmap oldBmp = *(Pixmap *)ptr;
            if (oldBmp != None) {
                Gv_FreeBitmap(Gv_Display(gvwin), oldBmp);
            }
            *(Pixmap *)ptr = newBmp;
            break;
        }
        case GV_CFG_BORDER: {
            Gv_3DBorder newBorder = NULL;
            if (!nullValue) {
                uid = valueIsUid ? value : Gv_GetUid(value);
                newBorder = Gv_Get3DBorder(interp, gvwin, uid);
                if (newBorder == NULL) {
                    return TCL_ERROR;
                }
            }
            Gv_3DBorder oldBorder = *(Gv_3DBorder *)ptr;
            if (oldBorder != NULL) {
                Gv_Free3DBorder(oldBorder);
            }
            *(Gv_3DBorder *)ptr = newBorder;
            break;
        }
        case GV_CFG_RELIEF:
            uid = valueIsUid ? value : Gv_GetUid(value);
            if (Gv_GetRelief(interp, uid, (int *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_CURSOR:
        case GV_CFG_ACTIVE_CURSOR: {
            Gv_Cursor newCursor = None;
            if (!nullValue) {
                uid = valueIsUid ? value : Gv_GetUid(value);
                newCursor = Gv_GetCursor(interp, gvwin, uid);
                if (newCursor == None) {
                    return TCL_ERROR;
                }
            }
            Gv_Cursor oldCursor = *(Gv_Cursor *)ptr;
            if (oldCursor != None) {
                Gv_FreeCursor(Gv_Display(gvwin), oldCursor);
            }
            *(Gv_Cursor *)ptr = newCursor;
            // Both cursor types store the cursor in the record, but the active type also installs
            // it on the window at once. A null value reaches this point as None and is passed on
            // in the same way.
            if (specPtr->type == GV_CFG_ACTIVE_CURSOR) {
                Gv_DefineCursor(gvwin, newCursor);
            }
            break;
        }
        case GV_CFG_JUSTIFY:
            uid = valueIsUid ? value : Gv_GetUid(value);
            if (Gv_GetJustify(interp, uid, (Gv_Justify *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_ANCHOR:
            uid = valueIsUid ? value : Gv_GetUid(value);
            if (Gv_GetAnchor(interp, uid, (Gv_Anchor *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_CAP_STYLE:
            uid = valueIsUid ? value : Gv_GetUid(value);
            if (Gv_GetCapStyle(interp, uid, (int *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_JOIN_STYLE:
            uid = valueIsUid ? value : Gv_GetUid(value);
            if (Gv_GetJoinStyle(interp, uid, (int *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_PIXELS:
            if (Gv_GetPixels(interp, gvwin, value, (int *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case GV_CFG_MM:
            if (Gv_GetScreenMM(interp, gvwin, value, (double *)ptr) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        // The window is only referenced, not owned: a new value replaces the pointer without any
        // release, and Gv_FreeOptions leaves this type alone.
        case GV_CFG_WINDOW:
            if (nullValue) {
                *(Gv_Window *)ptr = NULL;
            } else {
                Gv_Window win = Gv_NameToWindow(interp, value, gvwin);
                if (win == NULL) {
                    return TCL_ERROR;
                }
                *(Gv_Window *)ptr = win;
            }
            break;
        case GV_CFG_CUSTOM:
            // The custom parser receives the whole record and the offset instead of a member
            // address, so it can also read or set related members. It gets the raw string too,
            // which means that treating an empty value as null is its own responsibility.
            if (specPtr->custom->parseFunc(specPtr->custom->clientData, interp, gvwin, value,
                                           widgRec, specPtr->offset) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        default: {
            char buf[64];
            snprintf(buf, sizeof(buf), "bad config table: unknown type %d", specPtr->type);
            // TCL_VOLATILE makes Tcl copy the message, which is needed because buf disappears when
            // the function returns.
            Tcl_SetResult(interp, buf, TCL_VOLATILE);
            return TCL_ERROR;
        }
        }
        // One option can set several members: the same string is parsed again for each unnamed
        // entry that follows, until a named entry or the end marker. If a later entry of the run
        // fails, the members set by the earlier ones keep their new values.
        specPtr++;
    } while (specPtr->switchName == NULL && specPtr->type != GV_CFG_END);
    return TCL_OK;
}

/*
 * Gv_ConfigureWidget --
 *	Parses name/value pairs into a widget record, then (unless GV_CFG_ARGV_ONLY) fills every
 *	option not given from the option database or the template's default. TCL_ERROR with a
 *	message and context; options processed before keep their new values.
 */
int Gv_ConfigureWidget(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specs, int argc,
                       const char **argv, char *widgRec, int flags)
{
    if (gvwin == NULL) {
        Tcl_SetResult(interp, (char *)"NULL main window", TCL_STATIC);
        return TCL_ERROR;
    }
    // Subtracting one from a single-bit constant gives a mask of all lower bits; for 0x100 that
    // would be 0xff. The bits below GV_CFG_USER_BIT are dropped, and those from it upward must all
    // be present in an entry for it to take part.
    int needFlags = flags & ~(GV_CFG_USER_BIT - 1);
    // Entries meant for the other kind of display are excluded: a depth of 1 rules out the
    // colour-only ones, and a greater depth rules out the monochrome-only ones.
    int hateFlags = (Gv_Depth(gvwin) > 1) ? GV_CFG_MONO_ONLY : GV_CFG_COLOR_ONLY;

    for (Gv_ConfigTemplate *specPtr = specs; specPtr->type != GV_CFG_END; specPtr++) {
        // The strings are interned once per table, with GV_CFG_INITIALISED remembering it across
        // calls. The synonym search depends on these uids, and so does the last loop below, which
        // passes defaultText to GvDoConfig with valueIsUid set.
        if (!(specPtr->specFlags & GV_CFG_INITIALISED) && specPtr->switchName != NULL) {
            if (specPtr->resourceName != NULL) {
                specPtr->resourceName = Gv_GetUid(specPtr->resourceName);
            }
            if (specPtr->resourceClass != NULL) {
                specPtr->resourceClass = Gv_GetUid(specPtr->resourceClass);
            }
            if (specPtr->defaultText != NULL) {
                specPtr->defaultText = Gv_GetUid(specPtr->defaultText);
            }
        }
        // The flags live in the template and outlast the call, so marks from the previous call are
        // cleared here. A stale GV_CFG_SPECIFIED would make the last loop skip an option that was
        // not given this time.
        specPtr->specFlags = (specPtr->specFlags & ~GV_CFG_SPECIFIED) | GV_CFG_INITIALISED;
    }

    for (; argc > 0; argc -= 2, argv += 2) {
        // With GV_CFG_OBJS the array really holds Tcl_Obj pointers passed through the string type,
        // so each element must be converted before it is read as text.
        const char *arg = (flags & GV_CFG_OBJS) ? Tcl_GetString((Tcl_Obj *)argv[0]) : argv[0];
        Gv_ConfigTemplate *specPtr = GvFindConfig(interp, specs, arg, needFlags, hateFlags);
        if (specPtr == NULL) {
            return TCL_ERROR;
        }
        // The name is looked up before this test, so a lone unknown name is reported as unknown
        // and not as lacking a value. With three arguments the first pair is applied, argc drops
        // to 1, and the third argument ends here.
        if (argc < 2) {
            Tcl_AppendResult(interp, "value for \"", arg, "\" missing", (char *)NULL);
            return TCL_ERROR;
        }
        const char *value = (flags & GV_CFG_OBJS) ? Tcl_GetString((Tcl_Obj *)argv[1]) : argv[1];
        if (GvDoConfig(interp, gvwin, specPtr, value, 0, widgRec) != TCL_OK) {
            char msg[100];
            snprintf(msg, sizeof(msg), "\n    (processing \"%.40s\" option)", specPtr->switchName);
            Tcl_AddErrorInfo(interp, msg);
            return TCL_ERROR;
        }
        // Marked only after the value was accepted, so that the pass over the defaults does not
        // overwrite what the caller has just set.
        specPtr->specFlags |= GV_CFG_SPECIFIED;
    }

    // Callers changing an existing widget need this flag. Without it, members whose options were
    // not named in this call are set again from the database or the template and lose their
    // present values.
    if (flags & GV_CFG_ARGV_ONLY) {
        return TCL_OK;
    }
    for (Gv_ConfigTemplate *specPtr = specs; specPtr->type != GV_CFG_END; specPtr++) {
        // Synonyms are skipped because their target has its own entry and is filled through that.
        // The flag tests repeat those of GvFindConfig, so the entry that takes the default is one
        // that a switch name could also have selected.
        if (specPtr->switchName == NULL || specPtr->type == GV_CFG_SYNONYM ||
            (specPtr->specFlags & GV_CFG_SPECIFIED) ||
            (specPtr->specFlags & needFlags) != needFlags || (specPtr->specFlags & hateFlags)) {
            continue;
        }
        Gv_Uid value = NULL;
        if (specPtr->resourceName != NULL) {
            value = Gv_GetOption(gvwin, specPtr->resourceName, specPtr->resourceClass);
        }
        const char *what = "database entry for";
        // The database takes precedence over the template. GV_CFG_DONT_SET_DEFAULT holds back only
        // the template's default; a database entry for such an option is still applied. An option
        // with neither source leaves its member untouched.
        if (value == NULL) {
            if (specPtr->defaultText == NULL || (specPtr->specFlags & GV_CFG_DONT_SET_DEFAULT)) {
                continue;
            }
            value = specPtr->defaultText;
            what = "default value for";
        }
        if (GvDoConfig(interp, gvwin, specPtr, value, 1, widgRec) != TCL_OK) {
            char msg[200];
            // The precisions bound the text: two names of at most 50 characters plus the fixed
            // words come to under 150, which fits the 200 bytes of msg.
            snprintf(msg, sizeof(msg), "\n    (%s \"%.50s\" in widget \"%.50s\")", what,
                     specPtr->resourceName ? specPtr->resourceName : "", Gv_PathName(gvwin));
            Tcl_AddErrorInfo(interp, msg);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * GvFormatConfigValue --
 *	The current value of an entry as a string (in buffer or static or custom storage);
 *	*freeProcPtr receives how to release it, or NULL.
 */
GV_LOCAL const char *GvFormatConfigValue(Gv_Window gvwin, Gv_ConfigTemplate *specPtr, char *widgRec,
                                         char *buffer, Tcl_FreeProc **freeProcPtr)
{
    char *ptr = widgRec + specPtr->offset;
    const char *result = "";
    *freeProcPtr = NULL;
    switch (specPtr->type) {
    case GV_CFG_BOOLEAN:
        result = *(int *)ptr ? "1" : "0";
        break;
    case GV_CFG_INT:
    case GV_CFG_PIXELS:
        // The caller's buffer must hold at least TCL_DOUBLE_SPACE bytes, the room Tcl_PrintDouble
        // requires below. The result may point into that buffer, so it is valid only as long as
        // the caller keeps it.
        snprintf(buffer, TCL_DOUBLE_SPACE, "%d", *(int *)ptr);
        result = buffer;
        break;
    case GV_CFG_DOUBLE:
    case GV_CFG_MM:
        Tcl_PrintDouble(NULL, *(double *)ptr, buffer);
        result = buffer;
        break;
    // The member itself is returned, not a copy, so the text must be used before the option is
    // changed again. A NULL member becomes an empty string at the end of the function.
    case GV_CFG_STRING:
    case GV_CFG_UID:
        result = *(const char **)ptr;
        break;
    case GV_CFG_COLOR:
        if (*(XColor **)ptr != NULL) {
            result = Gv_NameOfColor(*(XColor **)ptr);
        }
        break;
    case GV_CFG_FONT:
        if (*(Gv_Font *)ptr != NULL) {
            result = Gv_NameOfFont(*(Gv_Font *)ptr);
        }
        break;
    case GV_CFG_BITMAP:
        if (*(Pixmap *)ptr != None) {
            result = Gv_NameOfBitmap(Gv_Display(gvwin), *(Pixmap *)ptr);
        }
        break;
    case GV_CFG_BORDER:
        if (*(Gv_3DBorder *)ptr != NULL) {
            result = Gv_NameOf3DBorder(*(Gv_3DBorder *)ptr);
        }
        break;
    case GV_CFG_RELIEF:
        result = Gv_NameOfRelief(*(int *)ptr);
        break;
    case GV_CFG_CURSOR:
    case GV_CFG_ACTIVE_CURSOR:
        if (*(Gv_Cursor *)ptr != None) {
            result = Gv_NameOfCursor(Gv_Display(gvwin), *(Gv_Cursor *)ptr);
        }
        break;
    case GV_CFG_JUSTIFY:
        result = Gv_NameOfJustify(*(Gv_Justify *)ptr);
        break;
    case GV_CFG_ANCHOR:
        result = Gv_NameOfAnchor(*(Gv_Anchor *)ptr);
        break;
    case GV_CFG_CAP_STYLE:
        result = Gv_NameOfCapStyle(*(int *)ptr);
        break;
    case GV_CFG_JOIN_STYLE:
        result = Gv_NameOfJoinStyle(*(int *)ptr);
        break;
    case GV_CFG_WINDOW:
        if (*(Gv_Window *)ptr != NULL) {
            result = Gv_PathName(*(Gv_Window *)ptr);
        }
        break;
    case GV_CFG_CUSTOM:
        // Only this case can set *freeProcPtr. For the other types it stays NULL, and
        // GvReleaseFormatted then does nothing.
        result = specPtr->custom->printFunc(specPtr->custom->clientData, gvwin, widgRec,
                                            specPtr->offset, freeProcPtr);
        break;
    default:
        result = "?? unknown type ??";
    }
    return result ? result : "";
}

/*
 * GvReleaseFormatted --
 *	Releases a string returned by a custom print procedure.
 */
GV_LOCAL void GvReleaseFormatted(const char *value, Tcl_FreeProc *freeProc)
{
    if (freeProc == NULL) {
        return;
    }
    // TCL_DYNAMIC is a marker value and not the address of a function, so it has to be recognised
    // here and must not reach the call below.
    if (freeProc == TCL_DYNAMIC || freeProc == (Tcl_FreeProc *)free) {
        Tcl_Free((char *)value);
    } else {
        freeProc((char *)value);
    }
}

/*
 * GvFormatConfigInfo --
 *	The description list of one entry, as a string allocated with Tcl_Alloc.
 */
GV_LOCAL char *GvFormatConfigInfo(Gv_Window gvwin, Gv_ConfigTemplate *specPtr, char *widgRec)
{
    const char *argv[6];
    argv[0] = specPtr->switchName;
    argv[1] = specPtr->resourceName ? specPtr->resourceName : "";
    // A synonym is described by two elements, its switch and the resource name that leads to its
    // target. This form appears only in the full listing, because a lookup by name has already
    // been resolved to the target by GvFindConfig.
    if (specPtr->type == GV_CFG_SYNONYM) {
        return Tcl_Merge(2, argv);
    }
    argv[2] = specPtr->resourceClass ? specPtr->resourceClass : "";
    argv[3] = specPtr->defaultText ? specPtr->defaultText : "";
    char buffer[TCL_DOUBLE_SPACE + 8];
    Tcl_FreeProc *freeProc;
    argv[4] = GvFormatConfigValue(gvwin, specPtr, widgRec, buffer, &freeProc);
    // Tcl_Merge copies the elements into a new string. It must run before the release below, since
    // argv[4] may be storage that a custom print procedure handed over, or the local buffer.
    char *result = Tcl_Merge(5, argv);
    GvReleaseFormatted(argv[4], freeProc);
    return result;
}

/*
 * Gv_ConfigureInfo --
 *	Leaves the description of one option (argvName given) or of all selected options in the
 *	interpreter result.
 */
int Gv_ConfigureInfo(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specs, char *widgRec,
                     const char *argvName, int flags)
{
    int needFlags = flags & ~(GV_CFG_USER_BIT - 1);
    int hateFlags = (Gv_Depth(gvwin) > 1) ? GV_CFG_MONO_ONLY : GV_CFG_COLOR_ONLY;
    // The listing below is built by appending, so it has to start from an empty result.
    Tcl_ResetResult(interp);
    if (argvName != NULL) {
        Gv_ConfigTemplate *specPtr = GvFindConfig(interp, specs, argvName, needFlags, hateFlags);
        if (specPtr == NULL) {
            return TCL_ERROR;
        }
        char *list = GvFormatConfigInfo(gvwin, specPtr, widgRec);
        // TCL_DYNAMIC passes ownership of the list to the interpreter, so it is not freed here.
        // The loop below appends a copy instead and frees each list itself.
        Tcl_SetResult(interp, list, TCL_DYNAMIC);
        return TCL_OK;
    }
    // The leader opens each sublist and, after the first, also separates it from the one before.
    // Two options give "{-a ...} {-b ...}" with no stray space at either end.
    const char *leader = "{";
    for (Gv_ConfigTemplate *specPtr = specs; specPtr->type != GV_CFG_END; specPtr++) {
        if (specPtr->switchName == NULL || (specPtr->specFlags & needFlags) != needFlags ||
            (specPtr->specFlags & hateFlags)) {
            continue;
        }
        char *list = GvFormatConfigInfo(gvwin, specPtr, widgRec);
        Tcl_AppendResult(interp, leader, list, "}", (char *)NULL);
        Tcl_Free(list);
        leader = " {";
    }
    return TCL_OK;
}

/*
 * Gv_ConfigureValue --
 *	Leaves the current value of one option in the interpreter result.
 */
int Gv_ConfigureValue(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specs, char *widgRec,
                      const char *argvName, int flags)
{
    int needFlags = flags & ~(GV_CFG_USER_BIT - 1);
    int hateFlags = (Gv_Depth(gvwin) > 1) ? GV_CFG_MONO_ONLY : GV_CFG_COLOR_ONLY;
    Gv_ConfigTemplate *specPtr = GvFindConfig(interp, specs, argvName, needFlags, hateFlags);
    if (specPtr == NULL) {
        return TCL_ERROR;
    }
    char buffer[TCL_DOUBLE_SPACE + 8];
    Tcl_FreeProc *freeProc;
    const char *value = GvFormatConfigValue(gvwin, specPtr, widgRec, buffer, &freeProc);
    // The new object takes its own copy of the text, so the value can be released right after this
    // and the local buffer can go out of scope.
    Tcl_SetObjResult(interp, Tcl_NewStringObj(value, -1));
    GvReleaseFormatted(value, freeProc);
    return TCL_OK;
}

/*
 * Gv_FreeOptions --
 *	Releases the resources held by the selected entries of a record and clears them.
 */
void Gv_FreeOptions(Gv_ConfigTemplate *specs, char *widgRec, Display *display, int needFlags)
{
    for (Gv_ConfigTemplate *specPtr = specs; specPtr->type != GV_CFG_END; specPtr++) {
        // Here needFlags is used as passed, without the masking done in the configure functions,
        // and display depth plays no part. Colour and monochrome entries that share a member are
        // both visited, which is why members are cleared once freed: the second visit finds
        // nothing left to release.
        if ((specPtr->specFlags & needFlags) != needFlags) {
            continue;
        }
        char *ptr = widgRec + specPtr->offset;
        // Types without a case keep their contents. This includes custom members, whose print and
        // parse procedures have no release counterpart called here, so whatever they hold is left
        // to the widget.
        switch (specPtr->type) {
        case GV_CFG_STRING:
            if (*(char **)ptr != NULL) {
                Tcl_Free(*(char **)ptr);
                *(char **)ptr = NULL;
            }
            break;
        case GV_CFG_COLOR:
            if (*(XColor **)ptr != NULL) {
                Gv_FreeColor(*(XColor **)ptr);
                *(XColor **)ptr = NULL;
            }
            break;
        case GV_CFG_FONT:
            Gv_FreeFont(*(Gv_Font *)ptr);
            *(Gv_Font *)ptr = NULL;
            break;
        case GV_CFG_BITMAP:
            if (*(Pixmap *)ptr != None) {
                Gv_FreeBitmap(display, *(Pixmap *)ptr);
                *(Pixmap *)ptr = None;
            }
            break;
        case GV_CFG_BORDER:
            if (*(Gv_3DBorder *)ptr != NULL) {
                Gv_Free3DBorder(*(Gv_3DBorder *)ptr);
                *(Gv_3DBorder *)ptr = NULL;
            }
            break;
        case GV_CFG_CURSOR:
        case GV_CFG_ACTIVE_CURSOR:
            if (*(Gv_Cursor *)ptr != None) {
                Gv_FreeCursor(display, *(Gv_Cursor *)ptr);
                *(Gv_Cursor *)ptr = None;
            }
            break;
        }
    }
}
