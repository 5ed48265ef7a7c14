/*
 * gvTextSearch.cpp --
 *
 *	The "search" and "dump" widget subcommands of the text widget: literal and
 *	regular-expression searches line by line in either direction, with wrap-around or a stop
 *	index, and the listing of text, marks, tag toggles and embedded items over a range.
 */
#include "gvText.h"
#include <string.h>

/* One character segment taken into a line string: where its bytes came from. */
struct Piece {
    int strOffset;  /* offset of its first byte in the line string */
    int lineOffset; /* offset of its first byte in the line */
    // Bytes taken from the segment. It is one less than the segment's size when the closing
    // newline was dropped, so it can be 0.
    int length;
};

/* A line's searchable string and the map back to line offsets. */
struct LineString {
    Tcl_DString ds;
    // In line order, so both offsets rise from piece to piece and the lookups below can stop at
    // the first one that fits.
    Piece *pieces;
    int numPieces, capacity;
};

// One elide string is enough to return 1. A search calls this once, and with 0 it need not ask
// GvTextIsElided about each segment.
GV_LOCAL int AnyElideTag(GvText *text)
{
    Tcl_HashSearch hs;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->tagTable, &hs); e != NULL;
         e = Tcl_NextHashEntry(&hs)) {
        if (((GvTextTag *)Tcl_GetHashValue(e))->elideString != NULL) {
            return 1;
        }
    }
    return 0;
}

/* Builds the string of a line from its (visible, unless hidden is set) character segments. */
GV_LOCAL void BuildLine(GvText *text, GvTextLine *linePtr, int checkElide, int dropNewline,
                        LineString *ls)
{
    // Only the length is reset. The buffer and the pieces array keep their storage, since one
    // LineString serves all lines of a search.
    Tcl_DStringSetLength(&ls->ds, 0);
    ls->numPieces = 0;
    int offset = 0;
    // The offset moves on in the loop header, so the segments passed over by continue still count
    // toward the line offsets of later pieces.
    for (GvTextSegment *s = linePtr->segments; s != NULL; offset += s->size, s = s->next) {
        if (s->type != &gvTextCharType) {
            continue;
        }
        if (checkElide) {
            // One test at the first byte settles the whole segment: tag toggles are segments of
            // their own, so tags cannot change inside a run of characters.
            GvTextIndex idx = {text->tree, linePtr, offset};
            if (GvTextIsElided(text, &idx)) {
                continue;
            }
        }
        int n = s->size;
        // Only the newline that closes the line's last segment is dropped. A segment holding
        // nothing else still gives a piece, of length 0.
        if (dropNewline && s->next == NULL && n > 0 && GV_SEG_CHARS(s)[n - 1] == '\n') {
            n--;
        }
        // Room grows 8, 16, 32 and so on; the first time, pieces is NULL and Tcl_Realloc acts as
        // an allocation.
        if (ls->numPieces == ls->capacity) {
            ls->capacity = ls->capacity ? 2 * ls->capacity : 8;
            ls->pieces = (Piece *)Tcl_Realloc((char *)ls->pieces,
                                              (unsigned)(sizeof(Piece) * (size_t)ls->capacity));
        }
        Piece *p = &ls->pieces[ls->numPieces++];
        p->strOffset = Tcl_DStringLength(&ls->ds);
        p->lineOffset = offset;
        p->length = n;
        Tcl_DStringAppend(&ls->ds, GV_SEG_CHARS(s), n);
    }
}

/* Line byte offset of a string offset (the end of the string maps past its last piece). */
GV_LOCAL int StrToLine(LineString *ls, int strOffset)
{
    // An offset on the border of two pieces belongs to the later one. With "abc" at line byte 0,
    // an item of size 1 at byte 3 and "def" at byte 4, string offset 2 gives 2, but 3 fails 3 < 0
    // + 3 and gives 4 + (3 - 3) = 4.
    for (int i = 0; i < ls->numPieces; i++) {
        Piece *p = &ls->pieces[i];
        if (strOffset < p->strOffset + p->length) {
            return p->lineOffset + (strOffset - p->strOffset);
        }
    }
    if (ls->numPieces == 0) {
        return 0;
    }
    Piece *p = &ls->pieces[ls->numPieces - 1];
    // Only offsets at or after the end of the string get here. In the example above, offset 6
    // gives 4 + 3 + (6 - 3 - 3) = 7, the byte just after "def".
    return p->lineOffset + p->length + (strOffset - p->strOffset - p->length);
}

/* String offset of a line byte offset (bytes of skipped segments before it don't count). */
GV_LOCAL int LineToStr(LineString *ls, int lineOffset)
{
    // Holds the string offset where the last piece wholly before lineOffset ends. An offset inside
    // a skipped segment falls back to it: with "abc" at 0, an item at 3 and "def" at 4, line byte
    // 3 gives string offset 3. Offsets past the last piece give the end of the string.
    int result = 0;
    for (int i = 0; i < ls->numPieces; i++) {
        Piece *p = &ls->pieces[i];
        if (lineOffset < p->lineOffset) {
            break;
        }
        if (lineOffset < p->lineOffset + p->length) {
            return p->strOffset + (lineOffset - p->lineOffset);
        }
        result = p->strOffset + p->length;
    }
    return result;
}

// Returns TCL_ERROR itself, so that the caller can report and leave in one statement.
GV_LOCAL int SearchUsage(Tcl_Interp *interp, const char *path)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", path,
                     " search ?switches? pattern index ?stopIndex?\"", (char *)NULL);
    return TCL_ERROR;
}

/*
 * Finds a match in str whose start lies in [from, limit): the first (forward) or the last
 * (backward). Returns 1 with its byte start and length.
 */
GV_LOCAL int MatchInLine(Tcl_Interp *interp, Tcl_RegExp re, const char *pattern, int patLen,
                         const char *str, int len, int from, int limit, int backwards,
                         int *startPtr, int *lengthPtr, int *errorPtr)
{
    int found = 0;
    int pos = from;
    Tcl_Obj *strObj = NULL;
    if (re != NULL) {
        // Made once per call and reused for each try on this line. The reference keeps it alive
        // across the regexp calls and is dropped after the loop.
        strObj = Tcl_NewStringObj(str, len);
        Tcl_IncrRefCount(strObj);
    }
    // pos may equal len, which lets an empty pattern or a regexp such as "$" match at the very
    // end.
    while (pos <= len) {
        int mStart, mLen;
        if (re == NULL) {
            const char *hit = NULL;
            if (patLen == 0) {
                hit = str + pos;
            } else {
                // end is the last place where the pattern still fits: with len 5 and patLen 2 it
                // is str + 3, and memchr looks at 4 bytes from the start. If the pattern is longer
                // than what remains, end lies before p and the loop does not run.
                const char *p = str + pos, *end = str + len - patLen;
                while (p <= end) {
                    p = (const char *)memchr(p, pattern[0], (size_t)(end - p + 1));
                    if (p == NULL) {
                        break;
                    }
                    if (memcmp(p, pattern, (size_t)patLen) == 0) {
                        hit = p;
                        break;
                    }
                    p++;
                }
            }
            if (hit == NULL) {
                break;
            }
            mStart = (int)(hit - str);
            mLen = patLen;
        } else {
            // The regexp calls count characters while the callers count bytes, so pos is converted
            // here and the match is converted back below. TCL_REG_NOTBOL keeps "^" from matching
            // at a try that begins inside the line.
            int charPos = Tcl_NumUtfChars(str, pos);
            int r =
                Tcl_RegExpExecObj(interp, re, strObj, charPos, 1, charPos > 0 ? TCL_REG_NOTBOL : 0);
            if (r < 0) {
                *errorPtr = 1;
                break;
            }
            if (r == 0) {
                break;
            }
            Tcl_RegExpInfo info;
            Tcl_RegExpGetInfo(re, &info);
            // Match positions are relative to charPos. If pos is 2 after one two-byte character,
            // charPos is 1; a match starting one character further on has cs = 2, which
            // Tcl_UtfAtIndex turns back into a byte offset.
            int cs = charPos + (int)info.matches[0].start;
            int ce = charPos + (int)info.matches[0].end;
            mStart = (int)(Tcl_UtfAtIndex(str, cs) - str);
            mLen = (int)(Tcl_UtfAtIndex(str, ce) - str) - mStart;
        }
        /* an empty match at the very end counts when the window reaches the end */
        if (mStart > limit || (mStart == limit && limit != len)) {
            // Later tries could only start further right. A match accepted earlier in a backward
            // scan stays in the output values.
            break;
        }
        found = 1;
        *startPtr = mStart;
        *lengthPtr = mLen;
        // Forward, the first match is the answer. Backward, the scan goes on and overwrites the
        // output until no further match is accepted, which leaves the last one.
        if (!backwards) {
            break;
        }
        /* go on one character past the start of this match */
        if (mStart >= len) {
            // There is no character left to step over, and Tcl_UtfNext would run past the
            // terminating null.
            break;
        }
        // Stepping from the start of the match and not from its end also finds overlapping ones:
        // "aa" in "aaaa" is seen at 0, 1 and 2, so a backward search answers 2.
        pos = (int)(Tcl_UtfNext(str + mStart) - str);
    }
    if (strObj != NULL) {
        Tcl_DecrRefCount(strObj);
    }
    return found;
}

/*
 * GvTextSearchCmd --
 *	search ?switches? pattern index ?stopIndex?: the position of the first match, or empty.
 */
int GvTextSearchCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    int backwards = 0, exact = 1, nocase = 0, hidden = 0;
    const char *countVar = NULL;
    int i = 2;
    // A switch may be shortened to a prefix, since only len bytes are compared. "-e" is refused
    // because it fits both -exact and -elide. Of opposing switches the last one given wins.
    for (; i < argc && argv[i][0] == '-'; i++) {
        const char *arg = argv[i];
        size_t len = strlen(arg);
        char c = len >= 2 ? arg[1] : '\0';
        if (c == 'b' && strncmp(arg, "-backwards", len) == 0) {
            backwards = 1;
        } else if (c == 'c' && strncmp(arg, "-count", len) == 0) {
            if (i + 1 >= argc) {
                Tcl_AppendResult(interp, "no value given for \"-count\" option", (char *)NULL);
                return TCL_ERROR;
            }
            countVar = argv[++i];
        } else if (c == 'e' && len >= 3 && strncmp(arg, "-exact", len) == 0) {
            exact = 1;
        } else if (c == 'e' && len >= 3 && strncmp(arg, "-elide", len) == 0) {
            hidden = 1;
        } else if (c == 'f' && strncmp(arg, "-forwards", len) == 0) {
            backwards = 0;
        } else if (c == 'h' && strncmp(arg, "-hidden", len) == 0) {
            hidden = 1;
        } else if (c == 'n' && strncmp(arg, "-nocase", len) == 0) {
            nocase = 1;
        } else if (c == 'r' && strncmp(arg, "-regexp", len) == 0) {
            exact = 0;
        } else if (c == '-' && len == 2) {
            // The break bypasses the loop's own increment, so "--" is stepped over here. A pattern
            // that begins with "-" can follow it.
            i++;
            break;
        } else {
            Tcl_AppendResult(interp, "bad switch \"", arg,
                             "\": must be --, -backward, -count, -elide, -exact, -forward, "
                             "-nocase, or -regexp",
                             (char *)NULL);
            return TCL_ERROR;
        }
    }
    if (argc - i != 2 && argc - i != 3) {
        return SearchUsage(interp, argv[0]);
    }
    Tcl_DString patDs;
    Tcl_DStringInit(&patDs);
    Tcl_DStringAppend(&patDs, argv[i], -1);
    Tcl_RegExp re = NULL;
    if (exact) {
        if (nocase) {
            // Folding may change the number of bytes, so the length is set again from the value
            // returned. The lines are folded in the same way before they are compared.
            Tcl_DStringSetLength(&patDs, Tcl_UtfToLower(Tcl_DStringValue(&patDs)));
        }
    } else {
        Tcl_Obj *patObj = Tcl_NewStringObj(argv[i], -1);
        Tcl_IncrRefCount(patObj);
        re = Tcl_GetRegExpFromObj(interp, patObj, TCL_REG_ADVANCED | (nocase ? TCL_REG_NOCASE : 0));
        Tcl_DecrRefCount(patObj);
        if (re == NULL) {
            Tcl_DStringFree(&patDs);
            return TCL_ERROR;
        }
    }
    GvTextIndex start, stop;
    int haveStop = argc - i == 3;
    if (GvTextGetIndex(interp, text, argv[i + 1], &start) != TCL_OK ||
        (haveStop && GvTextGetIndex(interp, text, argv[i + 2], &stop) != TCL_OK)) {
        Tcl_DStringFree(&patDs);
        return TCL_ERROR;
    }
    // From here on an empty result means that nothing was found.
    Tcl_ResetResult(interp);
    GvBTree *tree = text->tree;
    int numLines = GvBTreeNumLines(tree);
    int startLine = GvBTreeLineIndex(start.linePtr), startByte = start.byteIndex;
    if (startLine == numLines) {
        if (backwards) {
            startLine = numLines - 1;
            startByte = GvBTreeBytesInLine(GvBTreeFindLine(tree, startLine));
        } else {
            startLine = 0;
            startByte = 0;
        }
    }
    int stopLine = 0;
    if (haveStop) {
        stopLine = GvBTreeLineIndex(stop.linePtr);
        if (!backwards && stopLine == numLines) {
            stopLine = numLines - 1;
        }
    }
    int checkElide = !hidden && AnyElideTag(text);
    LineString ls;
    Tcl_DStringInit(&ls.ds);
    ls.pieces = NULL;
    ls.numPieces = ls.capacity = 0;
    // Points into patDs, which must stay unchanged until the loop is done.
    const char *pattern = Tcl_DStringValue(&patDs);
    int patLen = Tcl_DStringLength(&patDs);
    int code = TCL_OK, visits = 0, line = startLine;
    GvTextLine *linePtr = GvBTreeFindLine(tree, line);
    for (;;) {
        if (line == startLine) {
            // The start line is searched twice, first on the side of the start that lies in the
            // search direction and, after wrapping round, on the other side. Coming to it a third
            // time means that the whole text was covered.
            if (++visits > 2) {
                break;
            }
        }
        // A regexp gets the line without its newline, so "$" matches after the last character. A
        // literal pattern gets it with the newline and can match that too.
        BuildLine(text, linePtr, checkElide, re != NULL, &ls);
        if (nocase) {
            Tcl_DStringSetLength(&ls.ds, Tcl_UtfToLower(Tcl_DStringValue(&ls.ds)));
        }
        const char *str = Tcl_DStringValue(&ls.ds);
        int len = Tcl_DStringLength(&ls.ds);
        int from = 0, limit = len, skip = 0;
        if (line == startLine) {
            int so = LineToStr(&ls, startByte);
            int first = visits == 1;
            // For "foo bar foo" with the start at byte 4, a forward search takes the window from 4
            // to the end on the first visit and [0, 4) on the second. A backward search takes the
            // same two windows in the opposite order.
            if (backwards == !first) {
                /* at and after the start */
                from = so;
                limit = len;
                // A forward search that starts at or past the end of the string leaves this line
                // at once, or an empty match would be reported there. A regexp on an empty line is
                // still tried, since "^$" can match it.
                if (!backwards && (so >= len) && !(len == 0 && re != NULL)) {
                    skip = 1;
                }
            } else {
                from = 0;
                limit = so;
            }
        }
        int mStart = 0, mLen = 0, error = 0;
        if (!skip && MatchInLine(interp, re, pattern, patLen, str, len, from, limit, backwards,
                                 &mStart, &mLen, &error)) {
            // Start and end are mapped separately, because skipped segments inside the match make
            // its span in the line longer than mLen.
            int byteStart = StrToLine(&ls, mStart);
            int byteEnd = StrToLine(&ls, mStart + mLen);
            GvTextIndex match;
            GvTextMakeByteIndex(tree, line, byteStart, &match);
            int inRange = 1;
            // Only the start of the match is compared. Forward it must lie before the stop index,
            // backward at or after it; the match itself may reach across a forward stop.
            if (haveStop) {
                int c = GvTextIndexCmp(&match, &stop);
                inRange = backwards ? c >= 0 : c < 0;
            }
            if (inRange) {
                /*
                 * The position is printed first: a trace on the count variable may edit the
                 * text or destroy the widget, and nothing of the tree is used after it.
                 */
                Tcl_Obj *found = GvTextNewIndexObj(&match);
                Tcl_IncrRefCount(found);
                if (countVar != NULL) {
                    // Counts index positions, not just characters: the loop below adds the size of
                    // embedded items inside the match. "ab", an item of size 1 and "cd" matched by
                    // "abcd" give 4 + 1 = 5. Marks and toggles of size 0 add nothing, and hidden
                    // characters are left out.
                    int count = Tcl_NumUtfChars(str + mStart, mLen);
                    int off = 0;
                    for (GvTextSegment *s = linePtr->segments; s != NULL;
                         off += s->size, s = s->next) {
                        if (s->type != &gvTextCharType && s->size > 0 && off >= byteStart &&
                            off < byteEnd) {
                            count += s->size;
                        }
                    }
                    if (Tcl_SetVar2Ex(interp, countVar, NULL, Tcl_NewIntObj(count),
                                      TCL_LEAVE_ERR_MSG) == NULL) {
                        Tcl_DecrRefCount(found);
                        code = TCL_ERROR;
                        break;
                    }
                }
                // Set after the variable, so that it replaces whatever a trace may have left as
                // the result.
                Tcl_SetObjResult(interp, found);
                Tcl_DecrRefCount(found);
            }
            // A match beyond the stop index ends the search as well, with an empty result, since
            // further ones would lie still farther away.
            break;
        }
        if (error) {
            code = TCL_ERROR;
            break;
        }
        // Tested after the line was searched, because part of the stop line can belong to the
        // range.
        if (haveStop && line == stopLine) {
            break;
        }
        if (backwards) {
            // line and linePtr must move together. Neighbours are reached through the current
            // line, and a lookup by number is needed only when wrapping, which happens only
            // without a stop index.
            line--;
            if (line < 0) {
                if (haveStop) {
                    break;
                }
                line = numLines - 1;
                linePtr = GvBTreeFindLine(tree, line);
            } else {
                linePtr = GvBTreePreviousLine(linePtr);
            }
        } else {
            line++;
            if (line >= numLines) {
                if (haveStop) {
                    break;
                }
                line = 0;
                linePtr = GvBTreeFindLine(tree, 0);
            } else {
                linePtr = GvBTreeNextLine(linePtr);
            }
        }
    }
    // Each way out of the loop comes through here. pieces is still NULL if no line visited had a
    // character segment to take.
    Tcl_DStringFree(&ls.ds);
    if (ls.pieces != NULL) {
        Tcl_Free((char *)ls.pieces);
    }
    Tcl_DStringFree(&patDs);
    return code;
}

/*
 *----------------------------------------------------------------------------------------------
 * dump
 *----------------------------------------------------------------------------------------------
 */

#define DUMP_TEXT 0x1
#define DUMP_MARK 0x2
#define DUMP_TAG 0x4
#define DUMP_IMAGE 0x8
#define DUMP_WINDOW 0x10
// The five bits above together: 1 + 2 + 4 + 8 + 16 = 31.
#define DUMP_ALL 0x1f

/* Appends one item (key, value, index) to the result list. */
GV_LOCAL void DumpItem(Tcl_Interp *, const char *, Tcl_Obj *result, const char *key,
                       const char *value, int valueLen, GvTextIndex *idx)
{
    // Each item adds exactly three elements, and DumpRunCommand relies on that when it walks the
    // list in steps of three. A valueLen of -1 takes the value up to its null byte; text passes
    // its length, as it may end inside a segment.
    Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(key, -1));
    Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(value, valueLen));
    Tcl_ListObjAppendElement(NULL, result, GvTextNewIndexObj(idx));
}

/*
 * Runs the -command script once per item, with the item appended as a list. The items are
 * gathered before any script runs, so a script that edits the text (or destroys the widget)
 * cannot pull segments away from under the walk. Script errors are ignored.
 */
GV_LOCAL void DumpRunCommand(Tcl_Interp *interp, const char *command, Tcl_Obj *result)
{
    int n;
    Tcl_Obj **items;
    // items points into the list's own storage, so the result list must not change while the
    // scripts run.
    Tcl_ListObjGetElements(NULL, result, &n, &items);
    for (int i = 0; i + 2 < n; i += 3) {
        Tcl_Obj *list = Tcl_NewListObj(3, items + i);
        Tcl_Obj *script = Tcl_NewStringObj(command, -1);
        Tcl_AppendToObj(script, " ", 1);
        // The list's string form adds three words to the script: "cb" becomes "cb text {a b} 1.0".
        // List quoting keeps a value with spaces or braces one word.
        Tcl_AppendObjToObj(script, list);
        Tcl_IncrRefCount(script);
        // The list never got a reference of its own, so this frees it; its string is already part
        // of the script.
        Tcl_DecrRefCount(list);
        Tcl_EvalObjEx(interp, script, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(script);
    }
}

/* Dumps segments of one line between byte offsets [from, to) (to < 0: the whole line). */
GV_LOCAL void DumpLine(GvText *text, Tcl_Interp *interp, const char *command, Tcl_Obj *result,
                       int what, GvTextLine *linePtr, int from, int to)
{
    int offset = 0;
    for (GvTextSegment *s = linePtr->segments; s != NULL; offset += s->size, s = s->next) {
        // Segments of size 0 standing exactly at to are left out too, so marks and toggles at the
        // end of a range are not listed.
        if (to >= 0 && offset >= to) {
            break;
        }
        GvTextIndex idx = {text->tree, linePtr, offset};
        if (s->type == &gvTextCharType) {
            if (!(what & DUMP_TEXT) || offset + s->size <= from) {
                continue;
            }
            // Text is cut to the range: a segment at 0 of size 10 with the range [3, 7) gives a =
            // 3 and b = 7, so 4 bytes are listed with the index at byte 3.
            int a = offset < from ? from : offset;
            int b = offset + s->size;
            if (to >= 0 && b > to) {
                b = to;
            }
            idx.byteIndex = a;
            DumpItem(interp, command, result, "text", GV_SEG_CHARS(s) + (a - offset), b - a, &idx);
            continue;
        }
        // Other segments are not cut; they are listed only if they begin inside the range.
        if (offset < from) {
            continue;
        }
        // Marks, images and windows are told apart by the first letter of their type's name,
        // toggles by the address of their type. A new segment type whose name begins with one of
        // these letters would be listed as that kind.
        if (s->type->name[0] == 'm' && (what & DUMP_MARK)) {
            const char *name =
                (const char *)Tcl_GetHashKey(&text->markTable, s->body.mark.hashEntry);
            DumpItem(interp, command, result, "mark", name, -1, &idx);
        } else if (s->type == &gvTextToggleOnType && (what & DUMP_TAG)) {
            DumpItem(interp, command, result, "tagon", s->body.toggle.tag->name, -1, &idx);
        } else if (s->type == &gvTextToggleOffType && (what & DUMP_TAG)) {
            DumpItem(interp, command, result, "tagoff", s->body.toggle.tag->name, -1, &idx);
        } else if (s->type->name[0] == 'i' && (what & DUMP_IMAGE)) {
            DumpItem(interp, command, result, "image", GvTextEmbeddedName(text, s), -1, &idx);
        } else if (s->type->name[0] == 'w' && (what & DUMP_WINDOW)) {
            DumpItem(interp, command, result, "window", GvTextEmbeddedName(text, s), -1, &idx);
        }
    }
}

/*
 * GvTextDumpCmd --
 *	dump ?-all -image -text -mark -tag -window? ?-command script? index ?index2?
 */
int GvTextDumpCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    int what = 0, i = 2;
    const char *command = NULL;
    for (; i < argc && argv[i][0] == '-'; i++) {
        size_t len = strlen(argv[i]);
        const char *a = argv[i];
        if (len >= 2 && strncmp(a, "-all", len) == 0) {
            // Replaces the set, while the other kinds are added to it. The order of the tests
            // decides short forms: "-t" means -text.
            what = DUMP_ALL;
        } else if (len >= 2 && strncmp(a, "-text", len) == 0) {
            what |= DUMP_TEXT;
        } else if (len >= 2 && strncmp(a, "-tag", len) == 0) {
            what |= DUMP_TAG;
        } else if (len >= 2 && strncmp(a, "-mark", len) == 0) {
            what |= DUMP_MARK;
        } else if (len >= 2 && strncmp(a, "-image", len) == 0) {
            what |= DUMP_IMAGE;
        } else if (len >= 2 && strncmp(a, "-window", len) == 0) {
            what |= DUMP_WINDOW;
        } else if (len >= 2 && strncmp(a, "-command", len) == 0 && i + 1 < argc) {
            command = argv[++i];
        } else {
            goto usage;
        }
    }
    if (i >= argc || argc - i > 2) {
        goto usage;
    }
    if (what == 0) {
        what = DUMP_ALL;
    }
    {
        // These stand in a block of their own because C++ does not let the jumps to usage pass
        // over initialized variables in the same scope.
        GvTextIndex i1, i2;
        if (GvTextGetIndex(interp, text, argv[i], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        int atEnd = 0;
        if (i + 1 < argc) {
            if (GvTextGetIndex(interp, text, argv[i + 1], &i2) != TCL_OK) {
                return TCL_ERROR;
            }
            size_t len = strlen(argv[i + 1]);
            // True for "e", "en" and "end" alone; "end-1c" is longer and does not match.
            atEnd = len > 0 && strncmp(argv[i + 1], "end", len) == 0;
        } else {
            // Without a second index the range is the one character at the first.
            GvTextIndexForwChars(&i1, 1, &i2);
        }
        Tcl_Obj *result = Tcl_NewObj();
        Tcl_IncrRefCount(result);
        // A -command script may destroy the widget; this keeps its record from being freed until
        // the Tcl_Release below.
        Tcl_Preserve((ClientData)text);
        // An empty or reversed range lists nothing.
        if (GvTextIndexCmp(&i1, &i2) < 0) {
            int l1 = GvBTreeLineIndex(i1.linePtr), l2 = GvBTreeLineIndex(i2.linePtr);
            if (l1 == l2) {
                DumpLine(text, interp, command, result, what, i1.linePtr, i1.byteIndex,
                         i2.byteIndex);
            } else {
                DumpLine(text, interp, command, result, what, i1.linePtr, i1.byteIndex, -1);
                for (int l = l1 + 1; l < l2; l++) {
                    DumpLine(text, interp, command, result, what, GvBTreeFindLine(text->tree, l), 0,
                             -1);
                }
                DumpLine(text, interp, command, result, what, i2.linePtr, 0, i2.byteIndex);
            }
            if (atEnd) {
                /* what stands at the very start of the artificial last line */
                GvTextLine *last = GvBTreeFindLine(text->tree, GvBTreeNumLines(text->tree));
                // The walk above stops before an end offset of 0, so marks and toggles there would
                // be missed. The range [0, 1) takes them in, and text is masked out so that the
                // line's own characters are not listed.
                DumpLine(text, interp, command, result, what & ~DUMP_TEXT, last, 0, 1);
            }
        }
        if (command == NULL) {
            Tcl_SetObjResult(interp, result);
        } else {
            DumpRunCommand(interp, command, result);
            // Drops what the last script left, so that the command returns an empty result.
            Tcl_ResetResult(interp);
        }
        Tcl_Release((ClientData)text);
        Tcl_DecrRefCount(result);
        return TCL_OK;
    }
usage:
    // Reached only before the result list exists and the widget is preserved, so there is nothing
    // to release.
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "Usage: ", argv[0],
                     " dump ?-all -image -text -mark -tag -window? ?-command script? index "
                     "?index2?",
                     (char *)NULL);
    return TCL_ERROR;
}
