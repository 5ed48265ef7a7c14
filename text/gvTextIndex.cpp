/*
 * gvTextIndex.cpp --
 *
 *	Positions in a text widget: making indices from line and byte or character numbers,
 *	parsing index strings (marks, tag ranges, "@x,y", "line.char", "end", embedded items,
 *	then "+/- count chars|lines" and "linestart|lineend|wordstart|wordend" modifiers),
 *	printing them, moving them by bytes and characters; and marks, with the "mark" widget
 *	subcommand.
 */
#include "gvText.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The character offset that stands for "the end of the line". */
constexpr int LAST_CHAR = 1000000;

/* Character classes of the index syntax: the C locale's, for ASCII only, without its tables. */
static inline int IsSpace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

static inline int IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

static inline int IsAlnum(int c)
{
    return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

/* 1 when the first len bytes of w (not NUL-terminated) begin name (len may be 0). */
static inline int IsPrefix(const char *w, size_t len, const char *name)
{
    for (size_t i = 0; i < len; i++) {
        if (name[i] == '\0' || w[i] != name[i]) {
            return 0;
        }
    }
    return 1;
}

/* How many of the first n bytes at p are ASCII before the first that is not. */
GV_LOCAL int AsciiRun(const char *p, int n)
{
    int i = 0;
    while (i + 4 <= n) {
        uint32_t w;
        memcpy(&w, p + i, 4);
        if (w & 0x80808080u) {
            break;
        }
        i += 4;
    }
    while (i < n && (unsigned char)p[i] < 0x80) {
        i++;
    }
    return i;
}

/* Tcl_NumUtfChars(p, n), with a quick pass over an ASCII start. */
int GvTextCountChars(const char *p, int n)
{
    int a = AsciiRun(p, n);
    return a == n ? n : a + Tcl_NumUtfChars(p + a, n - a);
}

/*
 * GvTextMakeByteIndex --
 *	Fills *indexPtr with the position of byte byteOffset of line lineNumber (0-based),
 *	clamped to the text, moved forward to a character boundary and back to the line's
 *	newline when beyond it. Returns indexPtr.
 */
GvTextIndex *GvTextMakeByteIndex(GvBTree *tree, int lineNumber, int byteOffset,
                                 GvTextIndex *indexPtr)
{
    indexPtr->tree = tree;
    if (lineNumber < 0) {
        lineNumber = 0;
        byteOffset = 0;
    }
    if (byteOffset < 0) {
        byteOffset = 0;
    }
    indexPtr->linePtr = GvBTreeFindLine(tree, lineNumber);
    if (indexPtr->linePtr == NULL) {
        indexPtr->linePtr = GvBTreeFindLine(tree, GvBTreeNumLines(tree));
        byteOffset = 0;
    }
    if (byteOffset == 0) {
        indexPtr->byteIndex = 0;
        return indexPtr;
    }
    int index = 0;
    for (GvTextSegment *s = indexPtr->linePtr->segments; s != NULL; s = s->next) {
        if (index + s->size > byteOffset) {
            indexPtr->byteIndex = byteOffset;
            if (s->type == &gvTextCharType) {
                const char *c = GV_SEG_CHARS(s);
                int off = byteOffset - index;
                while (off < s->size && (c[off] & 0xC0) == 0x80) {
                    off++;
                    indexPtr->byteIndex++;
                }
                if (off >= s->size && s->next == NULL) {
                    indexPtr->byteIndex = index + s->size - 1;
                }
            }
            return indexPtr;
        }
        index += s->size;
    }
    indexPtr->byteIndex = index - 1;
    return indexPtr;
}

/*
 * GvTextMakeCharIndex --
 *	As GvTextMakeByteIndex, counting characters: UTF-8 characters of character segments, the
 *	size of other segments. A count beyond the line gives its newline. Returns indexPtr.
 */
GvTextIndex *GvTextMakeCharIndex(GvBTree *tree, int lineNumber, int charOffset,
                                 GvTextIndex *indexPtr)
{
    indexPtr->tree = tree;
    if (lineNumber < 0) {
        lineNumber = 0;
        charOffset = 0;
    }
    if (charOffset < 0) {
        charOffset = 0;
    }
    indexPtr->linePtr = GvBTreeFindLine(tree, lineNumber);
    if (indexPtr->linePtr == NULL) {
        indexPtr->linePtr = GvBTreeFindLine(tree, GvBTreeNumLines(tree));
        charOffset = 0;
    }
    if (charOffset >= indexPtr->linePtr->numChars) {
        /* beyond the line ("L.end" too): its newline */
        indexPtr->byteIndex = GvBTreeBytesInLine(indexPtr->linePtr) - 1;
        return indexPtr;
    }
    int index = 0;
    GvTextSegment *last = NULL;
    for (GvTextSegment *s = indexPtr->linePtr->segments; s != NULL; s = s->next) {
        if (charOffset == 0) {
            indexPtr->byteIndex = index;
            return indexPtr;
        }
        if (s->type == &gvTextCharType) {
            const char *p = GV_SEG_CHARS(s), *end = p + s->size;
            while (p < end && charOffset > 0) {
                if ((unsigned char)*p < 0x80) {
                    int a = AsciiRun(p, charOffset < end - p ? charOffset : (int)(end - p));
                    p += a;
                    charOffset -= a;
                } else {
                    Tcl_UniChar ch;
                    p += Tcl_UtfToUniChar(p, &ch);
                    charOffset--;
                }
            }
            if (charOffset == 0 && p < end) {
                indexPtr->byteIndex = index + (int)(p - GV_SEG_CHARS(s));
                return indexPtr;
            }
        } else if (s->size > charOffset) {
            indexPtr->byteIndex = index;
            return indexPtr;
        } else {
            charOffset -= s->size;
        }
        index += s->size;
        last = s;
    }
    (void)last;
    indexPtr->byteIndex = index - 1;
    return indexPtr;
}

/* Byte offset of a segment's start in its line. */
int GvTextSegToOffset(const GvTextSegment *segPtr, const GvTextLine *linePtr)
{
    int offset = 0;
    for (const GvTextSegment *s = linePtr->segments; s != segPtr; s = s->next) {
        offset += s->size;
    }
    return offset;
}

/* Characters from the start of the line up to the index. */
GV_LOCAL int CharsBefore(const GvTextIndex *indexPtr)
{
    int chars = 0, left = indexPtr->byteIndex;
    for (GvTextSegment *s = indexPtr->linePtr->segments; s != NULL && left > 0; s = s->next) {
        int take = s->size < left ? s->size : left;
        chars += s->type == &gvTextCharType ? GvTextCountChars(GV_SEG_CHARS(s), take) : take;
        left -= take;
    }
    return chars;
}

/* Writes the decimal digits of a non-negative value at p; returns the end. */
GV_LOCAL char *PutDecimal(char *p, int value)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) {
        *p++ = digits[--n];
    }
    return p;
}

/* Writes "line.char" (1-based line) into buffer (room for two integers and a dot). */
void GvTextPrintIndex(const GvTextIndex *indexPtr, char *buffer)
{
    char *p = PutDecimal(buffer, GvBTreeLineNumber(indexPtr->tree, indexPtr->linePtr) + 1);
    *p++ = '.';
    p = PutDecimal(p, CharsBefore(indexPtr));
    *p = '\0';
}

/* The index as a new string object. */
Tcl_Obj *GvTextNewIndexObj(const GvTextIndex *indexPtr)
{
    char buf[GV_TEXT_INDEX_SPACE];
    GvTextPrintIndex(indexPtr, buf);
    return Tcl_NewStringObj(buf, -1);
}

/*
 *----------------------------------------------------------------------------------------------
 * Movement
 *----------------------------------------------------------------------------------------------
 */

void GvTextIndexForwBytes(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr)
{
    if (count < 0) {
        GvTextIndexBackBytes(srcPtr, -count, dstPtr);
        return;
    }
    *dstPtr = *srcPtr;
    dstPtr->byteIndex += count;
    for (;;) {
        int size = GvBTreeBytesInLine(dstPtr->linePtr);
        if (dstPtr->byteIndex < size) {
            return;
        }
        GvTextLine *next = GvBTreeNextLine(dstPtr->linePtr);
        if (next == NULL) {
            dstPtr->byteIndex = size - 1;
            return;
        }
        dstPtr->byteIndex -= size;
        dstPtr->linePtr = next;
    }
}

void GvTextIndexBackBytes(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr)
{
    if (count < 0) {
        GvTextIndexForwBytes(srcPtr, -count, dstPtr);
        return;
    }
    *dstPtr = *srcPtr;
    dstPtr->byteIndex -= count;
    while (dstPtr->byteIndex < 0) {
        GvTextLine *prev = GvBTreePreviousLine(dstPtr->linePtr);
        if (prev == NULL) {
            dstPtr->byteIndex = 0;
            return;
        }
        dstPtr->linePtr = prev;
        dstPtr->byteIndex += GvBTreeBytesInLine(prev);
    }
}

/* The last line of a subtree. */
GV_LOCAL GvTextLine *LastLineBelow(GvBTreeNode *nodePtr)
{
    while (nodePtr->level > 0) {
        GvBTreeNode *c = nodePtr->children.node;
        while (c->next != NULL) {
            c = c->next;
        }
        nodePtr = c;
    }
    GvTextLine *l = nodePtr->children.line;
    while (l->next != NULL) {
        l = l->next;
    }
    return l;
}

/*
 * From the start of idx's line, moves over whole lines, and whole subtrees of lines, that
 * hold no more characters than *countPtr has left, taking theirs off it (the count of a node
 * makes this logarithmic in the distance). Returns 1 when the count runs past the last line:
 * idx is then at the text's last byte; else 0, with idx at the start of a line that holds
 * more characters than are left.
 */
GV_LOCAL int SkipLines(GvTextIndex *idx, int *countPtr)
{
    int count = *countPtr;
    GvTextLine *l = idx->linePtr;
    while (count >= l->numChars) {
        GvBTreeNode *n = l->parent;
        if (l == n->children.line && n->numChars <= count) {
            /* the largest subtree that begins with this line and fits */
            while (n->parent != NULL && n->parent->children.node == n &&
                   n->parent->numChars <= count) {
                n = n->parent;
            }
            GvBTreeNode *after = n;
            while (after != NULL && after->next == NULL) {
                after = after->parent;
            }
            if (after == NULL) {
                l = LastLineBelow(n);
                break;
            }
            count -= n->numChars;
            after = after->next;
            while (after->level > 0) {
                after = after->children.node;
            }
            l = after->children.line;
            continue;
        }
        GvTextLine *next = GvBTreeNextLine(l);
        if (next == NULL) {
            break;
        }
        count -= l->numChars;
        l = next;
    }
    idx->linePtr = l;
    if (count >= l->numChars) {
        idx->byteIndex = GvBTreeBytesInLine(l) - 1;
        *countPtr = 0;
        return 1;
    }
    idx->byteIndex = 0;
    *countPtr = count;
    return 0;
}

/* Moves forward by count characters; stops at the last byte of the text. */
void GvTextIndexForwChars(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr)
{
    if (count < 0) {
        GvTextIndexBackChars(srcPtr, -count, dstPtr);
        return;
    }
    *dstPtr = *srcPtr;
    int offset;
    GvTextSegment *s = GvTextIndexToSeg(dstPtr, &offset);
    for (;;) {
        for (; s != NULL; s = s->next, offset = 0) {
            if (s->type == &gvTextCharType) {
                const char *start = GV_SEG_CHARS(s), *p = start + offset, *end = start + s->size;
                while (p < end) {
                    if (count == 0) {
                        dstPtr->byteIndex += (int)(p - (start + offset));
                        return;
                    }
                    if ((unsigned char)*p < 0x80) {
                        int a = AsciiRun(p, count < end - p ? count : (int)(end - p));
                        p += a;
                        count -= a;
                        continue;
                    }
                    p = Tcl_UtfNext(p);
                    if (p > end) {
                        p = end;
                    }
                    count--;
                }
                dstPtr->byteIndex += s->size - offset;
            } else if (s->size > 0) {
                if (count == 0) {
                    return;
                }
                count--;
                dstPtr->byteIndex += s->size - offset;
            }
        }
        GvTextLine *next = GvBTreeNextLine(dstPtr->linePtr);
        if (next == NULL) {
            dstPtr->byteIndex -= 1;
            return;
        }
        dstPtr->linePtr = next;
        dstPtr->byteIndex = 0;
        offset = 0;
        if (count == 0 || SkipLines(dstPtr, &count)) {
            return;
        }
        s = dstPtr->linePtr->segments;
    }
}

/*
 * From the start of idx's line, moves back over whole lines, and whole subtrees of lines,
 * that hold no more characters than *countPtr has left, taking theirs off it; idx stays at a
 * line start. Returns 1 when it reaches the start of the text.
 */
GV_LOCAL int SkipLinesBack(GvTextIndex *idx, int *countPtr)
{
    int count = *countPtr;
    GvTextLine *l = idx->linePtr;
    for (;;) {
        GvBTreeNode *n = l->parent;
        GvTextLine *prev;
        if (l == n->children.line) {
            /* the subtree just before l: a previous sibling of l's node or of an ancestor */
            while (n->parent != NULL && n->parent->children.node == n) {
                n = n->parent;
            }
            if (n->parent == NULL) {
                break;
            }
            GvBTreeNode *p = n->parent->children.node;
            while (p->next != n) {
                p = p->next;
            }
            while (p->numChars > count && p->level > 0) {
                p = p->children.node;
                while (p->next != NULL) {
                    p = p->next;
                }
            }
            if (p->numChars <= count) {
                count -= p->numChars;
                while (p->level > 0) {
                    p = p->children.node;
                }
                l = p->children.line;
                continue;
            }
            prev = p->children.line;
            while (prev->next != NULL) {
                prev = prev->next;
            }
        } else {
            prev = n->children.line;
            while (prev->next != l) {
                prev = prev->next;
            }
        }
        if (prev->numChars > count) {
            break;
        }
        count -= prev->numChars;
        l = prev;
    }
    idx->linePtr = l;
    idx->byteIndex = 0;
    *countPtr = count;
    return GvBTreePreviousLine(l) == NULL;
}

/* Moves back by count characters; stops at "1.0". */
void GvTextIndexBackChars(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr)
{
    if (count < 0) {
        GvTextIndexForwChars(srcPtr, -count, dstPtr);
        return;
    }
    *dstPtr = *srcPtr;
    while (count > 0) {
        if (dstPtr->byteIndex == 0) {
            if (SkipLinesBack(dstPtr, &count) || count == 0) {
                return;
            }
            /* fewer characters left than the line before holds: into it, by its newline */
            GvTextLine *prev = GvBTreePreviousLine(dstPtr->linePtr);
            dstPtr->linePtr = prev;
            dstPtr->byteIndex = GvBTreeBytesInLine(prev) - 1;
            count--;
            continue;
        }
        /* find the segment holding the byte before the index */
        GvTextIndex before = *dstPtr;
        before.byteIndex--;
        int off;
        GvTextSegment *s = GvTextIndexToSeg(&before, &off);
        if (s->type == &gvTextCharType) {
            const char *c = GV_SEG_CHARS(s);
            /* step back over whole characters inside this segment */
            while (count > 0 && off >= 0) {
                while (off > 0 && (c[off] & 0xC0) == 0x80) {
                    off--;
                    before.byteIndex--;
                }
                dstPtr->byteIndex = before.byteIndex;
                count--;
                if (off == 0) {
                    break;
                }
                off--;
                before.byteIndex--;
            }
        } else {
            dstPtr->byteIndex = before.byteIndex - off;
            count--;
        }
    }
}

/*
 *----------------------------------------------------------------------------------------------
 * Parsing
 *----------------------------------------------------------------------------------------------
 */

/* Parses a C integer (sign, decimal, 0x hex, leading-0 octal) at *pp; 1 on success. */
GV_LOCAL int ParseInt(const char **pp, int *valuePtr)
{
    /* the usual case, a short decimal number, without the library */
    const char *p = *pp;
    if (*p >= '1' && *p <= '9') {
        int v = 0, n = 0;
        while (*p >= '0' && *p <= '9' && n < 9) {
            v = v * 10 + (*p++ - '0');
            n++;
        }
        if (*p < '0' || *p > '9') {
            *pp = p;
            *valuePtr = v;
            return 1;
        }
    }
    char *end;
    long v = strtol(*pp, &end, 0);
    if (end == *pp) {
        return 0;
    }
    *pp = end;
    *valuePtr = (int)v;
    return 1;
}

GV_LOCAL int IsWordByte(const GvTextSegment *s, int off)
{
    unsigned char c = (unsigned char)GV_SEG_CHARS(s)[off];
    return c < 0x80 && (IsAlnum(c) || c == '_');
}

/* "wordend": the first byte after the word at the index (or one character on). */
GV_LOCAL void WordEnd(GvTextIndex *indexPtr)
{
    int first = 1;
    GvTextIndex idx = *indexPtr;
    for (;;) {
        int off;
        GvTextSegment *s = GvTextIndexToSeg(&idx, &off);
        if (s == NULL) {
            break;
        }
        if (s->type == &gvTextCharType) {
            if (!IsWordByte(s, off)) {
                break;
            }
        }
        first = 0;
        GvTextIndexForwBytes(&idx, 1, &idx);
        if (idx.linePtr != indexPtr->linePtr) {
            break;
        }
    }
    if (first) {
        GvTextIndexForwChars(indexPtr, 1, indexPtr);
    } else {
        *indexPtr = idx;
    }
}

/* "wordstart": the first byte of the word at the index. */
GV_LOCAL void WordStart(GvTextIndex *indexPtr)
{
    int off;
    GvTextSegment *s = GvTextIndexToSeg(indexPtr, &off);
    if (s == NULL || (s->type == &gvTextCharType && !IsWordByte(s, off))) {
        return;
    }
    int pos = indexPtr->byteIndex;
    while (pos > 0) {
        GvTextIndex t = *indexPtr;
        t.byteIndex = pos - 1;
        GvTextSegment *ts = GvTextIndexToSeg(&t, &off);
        if (ts->type == &gvTextCharType && !IsWordByte(ts, off)) {
            break;
        }
        pos--;
    }
    indexPtr->byteIndex = pos;
}

/* The base of an index at the start of string: fills *indexPtr, returns the rest or NULL. */
GV_LOCAL const char *ParseBase(Tcl_Interp *interp, GvText *text, const char *string,
                               GvTextIndex *indexPtr)
{
    GvBTree *tree = text->tree;
    /* tag.first / tag.last */
    const char *dot = strrchr(string, '.');
    if (dot != NULL && dot != string &&
        (IsPrefix(dot + 1, 5, "first") || IsPrefix(dot + 1, 4, "last"))) {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        Tcl_DStringAppend(&ds, string, (int)(dot - string));
        Tcl_HashEntry *e = Tcl_FindHashEntry(&text->tagTable, Tcl_DStringValue(&ds));
        Tcl_DStringFree(&ds);
        if (e != NULL) {
            GvTextTag *tag = (GvTextTag *)Tcl_GetHashValue(e);
            int isFirst = dot[1] == 'f';
            GvTextIndex first, last;
            GvTextMakeByteIndex(tree, 0, 0, &first);
            GvTextMakeByteIndex(tree, GvBTreeNumLines(tree), 0, &last);
            GvTextSearch search;
            GvBTreeStartSearch(&first, &last, tag, &search);
            if (GvBTreeCharTagged(&first, tag)) {
                *indexPtr = first;
                if (!isFirst) {
                    while (GvBTreeNextTag(&search)) {
                        *indexPtr = search.curIndex;
                    }
                }
            } else if (GvBTreeNextTag(&search)) {
                *indexPtr = search.curIndex;
                if (!isFirst) {
                    while (GvBTreeNextTag(&search)) {
                        *indexPtr = search.curIndex;
                    }
                }
            } else {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "text doesn't contain any characters tagged with \"",
                                 tag->name, "\"", (char *)NULL);
                return (const char *)-1;
            }
            return dot + (isFirst ? 6 : 5);
        }
    }
    if (string[0] == '@') {
        const char *p = string + 1;
        int x, y;
        if (!ParseInt(&p, &x) || *p != ',') {
            return NULL;
        }
        p++;
        if (!ParseInt(&p, &y)) {
            return NULL;
        }
        GvTextPixelIndex(text, x, y, indexPtr);
        return p;
    }
    if (IsDigit((unsigned char)string[0]) || string[0] == '-') {
        const char *p = string;
        int line, ch;
        if (!ParseInt(&p, &line) || *p != '.') {
            return NULL;
        }
        p++;
        if (p[0] == 'e' && IsPrefix(p, 3, "end")) {
            ch = LAST_CHAR;
            p += 3;
        } else if (!ParseInt(&p, &ch)) {
            return NULL;
        }
        GvTextMakeCharIndex(tree, line - 1, ch, indexPtr);
        return p;
    }
    const char *end = string;
    while (*end != '\0' && !IsSpace((unsigned char)*end) && *end != '+' && *end != '-') {
        end++;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, string, (int)(end - string));
    const char *word = Tcl_DStringValue(&ds);
    size_t len = (size_t)(end - string);
    int found = 0;
    if (word[0] == '.' && GvTextWindowIndex(text, word, indexPtr)) {
        found = 1;
    } else if (len > 0 && IsPrefix(word, len, "end")) {
        GvTextMakeByteIndex(tree, GvBTreeNumLines(tree), 0, indexPtr);
        found = 1;
    } else if (GvTextMarkNameToIndex(text, word, indexPtr) == TCL_OK) {
        found = 1;
    } else if (GvTextImageIndex(text, word, indexPtr)) {
        found = 1;
    }
    Tcl_DStringFree(&ds);
    return found ? end : NULL;
}

/*
 * GvTextGetIndex --
 *	Parses an index string into *indexPtr. Returns TCL_OK, or TCL_ERROR with "bad text
 *	index" (or the tag-range message) in the interpreter's result.
 */
int GvTextGetIndex(Tcl_Interp *interp, GvText *text, const char *string, GvTextIndex *indexPtr)
{
    if (GvTextMarkNameToIndex(text, string, indexPtr) == TCL_OK) {
        return TCL_OK;
    }
    const char *p = ParseBase(interp, text, string, indexPtr);
    if (p == (const char *)-1) {
        return TCL_ERROR;
    }
    if (p == NULL) {
        goto error;
    }
    for (;;) {
        while (IsSpace((unsigned char)*p)) {
            p++;
        }
        if (*p == '\0') {
            return TCL_OK;
        }
        if (*p == '+' || *p == '-') {
            int sign = *p == '-' ? -1 : 1;
            p++;
            while (IsSpace((unsigned char)*p)) {
                p++;
            }
            int count;
            if (!ParseInt(&p, &count)) {
                goto error;
            }
            while (IsSpace((unsigned char)*p)) {
                p++;
            }
            const char *u = p;
            while (*p != '\0' && !IsSpace((unsigned char)*p) && *p != '+' && *p != '-') {
                p++;
            }
            size_t len = (size_t)(p - u);
            if (len > 0 && IsPrefix(u, len, "chars")) {
                if (sign > 0) {
                    GvTextIndexForwChars(indexPtr, count, indexPtr);
                } else {
                    GvTextIndexBackChars(indexPtr, count, indexPtr);
                }
            } else if (len > 0 && IsPrefix(u, len, "lines")) {
                int line = GvBTreeLineNumber(text->tree, indexPtr->linePtr) + sign * count;
                if (line < 0) {
                    line = 0;
                }
                GvTextMakeByteIndex(text->tree, line, indexPtr->byteIndex, indexPtr);
            } else {
                goto error;
            }
            continue;
        }
        const char *w = p;
        while (IsAlnum((unsigned char)*p)) {
            p++;
        }
        size_t len = (size_t)(p - w);
        if (len < 5) {
            goto error;
        }
        if (IsPrefix(w, len, "lineend")) {
            indexPtr->byteIndex = GvBTreeBytesInLine(indexPtr->linePtr) - 1;
        } else if (IsPrefix(w, len, "linestart")) {
            indexPtr->byteIndex = 0;
        } else if (IsPrefix(w, len, "wordend")) {
            WordEnd(indexPtr);
        } else if (IsPrefix(w, len, "wordstart")) {
            WordStart(indexPtr);
        } else {
            goto error;
        }
    }
error:
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad text index \"", string, "\"", (char *)NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------------------------------
 * Marks
 *----------------------------------------------------------------------------------------------
 */

/* The position of a mark segment. */
void GvTextMarkSegToIndex(GvText *text, GvTextSegment *markPtr, GvTextIndex *indexPtr)
{
    indexPtr->tree = text->tree;
    indexPtr->linePtr = markPtr->body.mark.linePtr;
    indexPtr->byteIndex = GvTextSegToOffset(markPtr, markPtr->body.mark.linePtr);
}

int GvTextMarkNameToIndex(GvText *text, const char *name, GvTextIndex *indexPtr)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->markTable, name);
    if (e == NULL) {
        return TCL_ERROR;
    }
    GvTextMarkSegToIndex(text, (GvTextSegment *)Tcl_GetHashValue(e), indexPtr);
    return TCL_OK;
}

/*
 * GvTextSetMark --
 *	Sets (creating it when new, as a right-gravity mark) the mark name at the index. The
 *	insert mark never sits on the artificial last line. Returns the mark segment.
 */
GvTextSegment *GvTextSetMark(GvText *text, const char *name, GvTextIndex *indexPtr)
{
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&text->markTable, name, &isNew);
    GvTextSegment *markPtr;
    GvTextIndex index = *indexPtr;
    if (!isNew) {
        markPtr = (GvTextSegment *)Tcl_GetHashValue(e);
        if (markPtr == text->insertMark) {
            GvTextIndex old, oldNext;
            GvTextMarkSegToIndex(text, markPtr, &old);
            GvTextIndexForwChars(&old, 1, &oldNext);
            GvTextChanged(text, &old, &oldNext);
        }
        GvBTreeUnlinkSegment(text->tree, markPtr, markPtr->body.mark.linePtr);
    } else {
        markPtr = (GvTextSegment *)Tcl_Alloc(sizeof(GvTextSegment));
        markPtr->type = &gvTextRightMarkType;
        markPtr->size = 0;
        markPtr->next = NULL;
        markPtr->body.mark.text = text;
        markPtr->body.mark.hashEntry = e;
        Tcl_SetHashValue(e, markPtr);
    }
    /* the unlink may have merged segments: the index is by line and byte, still valid */
    if (markPtr == text->insertMark &&
        GvBTreeLineIndex(index.linePtr) == GvBTreeNumLines(text->tree)) {
        GvTextIndexBackChars(&index, 1, &index);
    }
    markPtr->body.mark.linePtr = index.linePtr;
    GvBTreeLinkSegment(markPtr, &index);
    if (markPtr == text->insertMark) {
        GvTextIndex next;
        GvTextIndexForwChars(&index, 1, &next);
        GvTextChanged(text, &index, &next);
    }
    return markPtr;
}

GV_LOCAL int MarkUsage(Tcl_Interp *interp, const char *path, const char *usage)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", path, usage, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* The mark named by argv word, or NULL (with the "no mark" message when report is set). */
GV_LOCAL GvTextSegment *FindMark(Tcl_Interp *interp, GvText *text, const char *name, int report)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->markTable, name);
    if (e == NULL) {
        if (report) {
            Tcl_AppendResult(interp, "there is no mark named \"", name, "\"", (char *)NULL);
        }
        return NULL;
    }
    return (GvTextSegment *)Tcl_GetHashValue(e);
}

GV_LOCAL const char *MarkName(GvText *text, GvTextSegment *markPtr)
{
    return (const char *)Tcl_GetHashKey(&text->markTable, markPtr->body.mark.hashEntry);
}

/* mark next / mark previous: the nearest mark after (before) the index or mark. */
GV_LOCAL int MarkNextPrev(Tcl_Interp *interp, GvText *text, const char *arg, int forward)
{
    GvTextSegment *start = FindMark(interp, text, arg, 0);
    GvTextLine *linePtr;
    GvTextSegment *segPtr;
    if (start != NULL) {
        linePtr = start->body.mark.linePtr;
        segPtr = forward ? start->next : start;
    } else {
        GvTextIndex idx;
        if (GvTextGetIndex(interp, text, arg, &idx) != TCL_OK) {
            return TCL_ERROR;
        }
        linePtr = idx.linePtr;
        int offset = 0;
        segPtr = linePtr->segments;
        while (segPtr != NULL && offset + segPtr->size <= idx.byteIndex &&
               !(offset == idx.byteIndex && segPtr->size == 0)) {
            offset += segPtr->size;
            segPtr = segPtr->next;
        }
        /* segPtr: the first segment beginning at or after the index */
        while (segPtr != NULL && offset < idx.byteIndex) {
            offset += segPtr->size;
            segPtr = segPtr->next;
        }
    }
    if (forward) {
        for (;;) {
            for (; segPtr != NULL; segPtr = segPtr->next) {
                if (segPtr->type->name[0] == 'm') {
                    Tcl_SetObjResult(interp, Tcl_NewStringObj(MarkName(text, segPtr), -1));
                    return TCL_OK;
                }
            }
            linePtr = GvBTreeNextLine(linePtr);
            if (linePtr == NULL) {
                return TCL_OK;
            }
            segPtr = linePtr->segments;
        }
    }
    GvTextSegment *stop = segPtr;
    for (;;) {
        GvTextSegment *found = NULL;
        for (GvTextSegment *s = linePtr->segments; s != NULL && s != stop; s = s->next) {
            if (s->type->name[0] == 'm') {
                found = s;
            }
        }
        if (found != NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj(MarkName(text, found), -1));
            return TCL_OK;
        }
        linePtr = GvBTreePreviousLine(linePtr);
        if (linePtr == NULL) {
            return TCL_OK;
        }
        stop = NULL;
    }
}

/*
 * GvTextMarkCmd --
 *	The "mark" widget subcommand: gravity, names, next, previous, set, unset.
 */
int GvTextMarkCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 3) {
        return MarkUsage(interp, argv[0], " mark option ?arg arg ...?");
    }
    const char *sub = argv[2];
    size_t len = strlen(sub);
    char c = sub[0];
    if (c == 'g' && strncmp(sub, "gravity", len) == 0) {
        if (argc < 4 || argc > 5) {
            return MarkUsage(interp, argv[0], " mark gravity markName ?gravity?");
        }
        GvTextSegment *markPtr = FindMark(interp, text, argv[3], 1);
        if (markPtr == NULL) {
            return TCL_ERROR;
        }
        if (argc == 4) {
            Tcl_SetResult(interp,
                          (char *)(markPtr->type == &gvTextRightMarkType ? "right" : "left"),
                          TCL_STATIC);
            return TCL_OK;
        }
        size_t l = strlen(argv[4]);
        const GvTextSegType *type;
        if (argv[4][0] == 'l' && strncmp(argv[4], "left", l) == 0) {
            type = &gvTextLeftMarkType;
        } else if (argv[4][0] == 'r' && strncmp(argv[4], "right", l) == 0) {
            type = &gvTextRightMarkType;
        } else {
            Tcl_AppendResult(interp, "bad mark gravity \"", argv[4], "\": must be left or right",
                             (char *)NULL);
            return TCL_ERROR;
        }
        GvTextIndex idx;
        GvTextMarkSegToIndex(text, markPtr, &idx);
        GvBTreeUnlinkSegment(text->tree, markPtr, markPtr->body.mark.linePtr);
        markPtr->type = type;
        GvBTreeLinkSegment(markPtr, &idx);
        return TCL_OK;
    }
    if (c == 'n' && strncmp(sub, "names", len) == 0) {
        if (argc != 3) {
            return MarkUsage(interp, argv[0], " mark names");
        }
        Tcl_Obj *r = Tcl_NewObj();
        Tcl_HashSearch hs;
        for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->markTable, &hs); e != NULL;
             e = Tcl_NextHashEntry(&hs)) {
            Tcl_ListObjAppendElement(
                NULL, r, Tcl_NewStringObj((const char *)Tcl_GetHashKey(&text->markTable, e), -1));
        }
        Tcl_SetObjResult(interp, r);
        return TCL_OK;
    }
    if (c == 'n' && len >= 2 && strncmp(sub, "next", len) == 0) {
        if (argc != 4) {
            return MarkUsage(interp, argv[0], " mark next index");
        }
        return MarkNextPrev(interp, text, argv[3], 1);
    }
    if (c == 'p' && strncmp(sub, "previous", len) == 0) {
        if (argc != 4) {
            return MarkUsage(interp, argv[0], " mark previous index");
        }
        return MarkNextPrev(interp, text, argv[3], 0);
    }
    if (c == 's' && strncmp(sub, "set", len) == 0) {
        if (argc != 5) {
            return MarkUsage(interp, argv[0], " mark set markName index");
        }
        GvTextIndex idx;
        if (GvTextGetIndex(interp, text, argv[4], &idx) != TCL_OK) {
            return TCL_ERROR;
        }
        GvTextSetMark(text, argv[3], &idx);
        return TCL_OK;
    }
    if (c == 'u' && strncmp(sub, "unset", len) == 0) {
        for (int i = 3; i < argc; i++) {
            Tcl_HashEntry *e = Tcl_FindHashEntry(&text->markTable, argv[i]);
            if (e == NULL) {
                continue;
            }
            GvTextSegment *markPtr = (GvTextSegment *)Tcl_GetHashValue(e);
            if (markPtr == text->insertMark || markPtr == text->currentMark) {
                continue;
            }
            GvBTreeUnlinkSegment(text->tree, markPtr, markPtr->body.mark.linePtr);
            Tcl_DeleteHashEntry(e);
            Tcl_Free((char *)markPtr);
        }
        return TCL_OK;
    }
    Tcl_AppendResult(interp, "bad mark option \"", sub,
                     "\": must be gravity, names, next, previous, set, or unset", (char *)NULL);
    return TCL_ERROR;
}
