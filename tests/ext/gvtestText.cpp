/*
 * gvtestText.cpp --
 *
 *	Test commands for the text B-tree on its own, without a widget: a tree with a bare owner
 *	record, edited and queried by character offsets into the whole text (the artificial last
 *	line is not part of it). After every edit a script can ask for the checker's verdict.
 *	  gvtest::btree new                          -> handle
 *	  gvtest::btree insert H OFFSET STRING
 *	  gvtest::btree delete H FROM TO             [FROM, TO)
 *	  gvtest::btree get H                        the whole text
 *	  gvtest::btree check H                      "" or the first violation found
 *	  gvtest::btree tag H NAME add|remove FROM TO
 *	  gvtest::btree tagged H NAME OFFSET         0 or 1 (GvBTreeCharTagged)
 *	  gvtest::btree tags H OFFSET                sorted names (GvBTreeGetTags)
 *	  gvtest::btree ranges H NAME ?FROM TO?      toggle offsets found by a forward search
 *	                                             (without FROM TO: all, 0 when tagged there)
 *	  gvtest::btree toggles H NAME FROM TO       toggle offsets found by a backward search
 *	  gvtest::btree elide H NAME 0|1             give the tag -elide (priority = creation order)
 *	  gvtest::btree elided H OFFSET              GvTextIsElided
 *	  gvtest::btree mark H NAME left|right OFFSET   set (or move) a mark
 *	  gvtest::btree markpos H NAME               its offset
 *	  gvtest::btree shape H                      {lines levels rootChildren}
 *	  gvtest::btree findline H N                 1 if line N exists (artificial line included)
 *	  gvtest::btree line H N                     the characters of line N (0-based), as
 *	                                             GvBTreeFindLine finds it ("" if none); the
 *	                                             other subcommands leave the line cache alone
 *	  gvtest::btree lineof H OFFSET              the number of the line holding OFFSET
 *	                                             (GvBTreeLineIndex, without the cache)
 *	  gvtest::btree destroy H
 *	  gvtest::btree pool                         {liveBlocks chunkBytes} of the thread's
 *	                                             allocator of lines, segments and nodes
 */
#include "gvText.h"
#include "../../text/gvTextBTreeInt.h"
#include <stdio.h>
#include <string.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

static Tcl_HashTable trees; /* handle -> GvText* */
static int treeCounter = 0;

/* The first line, found without GvBTreeFindLine (which would replace the cached line). */
static GvTextLine *FirstLine(GvBTree *tree)
{
    GvBTreeNode *nodePtr = tree->rootNode;
    while (nodePtr->level > 0) {
        nodePtr = nodePtr->children.node;
    }
    return nodePtr->children.line;
}

/* Character offset of a position. */
static int IndexToOffset(GvTextIndex *idx)
{
    int n = 0;
    for (GvTextLine *l = FirstLine(idx->tree); l != idx->linePtr; l = GvBTreeNextLine(l)) {
        n += GvBTreeCharsInLine(l);
    }
    int left = idx->byteIndex;
    for (GvTextSegment *s = idx->linePtr->segments; s != NULL && left > 0; s = s->next) {
        int take = s->size < left ? s->size : left;
        n += s->type == &gvTextCharType ? Tcl_NumUtfChars(GV_SEG_CHARS(s), take) : take;
        left -= take;
    }
    return n;
}

/* Position of a character offset; fails when it lies beyond the artificial line's start. */
static int OffsetToIndex(Tcl_Interp *interp, GvBTree *tree, Tcl_Obj *obj, GvTextIndex *idx)
{
    int offset;
    if (Tcl_GetIntFromObj(interp, obj, &offset) != TCL_OK) {
        return TCL_ERROR;
    }
    idx->tree = tree;
    int last = GvBTreeNumLines(tree);
    GvTextLine *l = FirstLine(tree);
    for (int line = 0; offset >= 0; line++, l = GvBTreeNextLine(l)) {
        int chars = GvBTreeCharsInLine(l);
        if (offset < chars || line == last) {
            if (line == last && offset > 0) {
                break;
            }
            idx->linePtr = l;
            idx->byteIndex = 0;
            for (GvTextSegment *s = l->segments; offset > 0; s = s->next) {
                if (s->type != &gvTextCharType) {
                    int take = s->size < offset ? s->size : offset;
                    idx->byteIndex += take;
                    offset -= take;
                    continue;
                }
                int n = Tcl_NumUtfChars(GV_SEG_CHARS(s), s->size);
                if (offset >= n) {
                    idx->byteIndex += s->size;
                    offset -= n;
                } else {
                    idx->byteIndex +=
                        (int)(Tcl_UtfAtIndex(GV_SEG_CHARS(s), offset) - GV_SEG_CHARS(s));
                    offset = 0;
                }
            }
            return TCL_OK;
        }
        offset -= chars;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("offset \"%s\" out of range", Tcl_GetString(obj)));
    return TCL_ERROR;
}

static GvTextTag *GetTag(GvText *text, const char *name)
{
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&text->tagTable, name, &isNew);
    if (!isNew) {
        return (GvTextTag *)Tcl_GetHashValue(e);
    }
    GvTextTag *tag = (GvTextTag *)Tcl_Alloc(sizeof(GvTextTag));
    memset(tag, 0, sizeof(*tag));
    tag->name = (const char *)Tcl_GetHashKey(&text->tagTable, e);
    tag->priority = text->numTags++;
    Tcl_SetHashValue(e, tag);
    return tag;
}

static void FreeText(GvText *text)
{
    GvBTreeDestroy(text->tree);
    Tcl_HashSearch hs;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->tagTable, &hs); e;
         e = Tcl_NextHashEntry(&hs)) {
        GvTextTag *tag = (GvTextTag *)Tcl_GetHashValue(e);
        if (tag->elideString != NULL) {
            Tcl_Free(tag->elideString);
        }
        Tcl_Free((char *)tag);
    }
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->markTable, &hs); e;
         e = Tcl_NextHashEntry(&hs)) {
        Tcl_Free((char *)Tcl_GetHashValue(e));
    }
    Tcl_DeleteHashTable(&text->tagTable);
    Tcl_DeleteHashTable(&text->markTable);
    Tcl_Free((char *)text);
}

static int BtreeCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const subs[] = {
        "new",   "insert",   "delete",  "get",   "check",  "tag",    "tagged",
        "tags",  "ranges",   "toggles", "elide", "elided", "mark",   "markpos",
        "shape", "findline", "destroy", "pool",  "line",   "lineof", NULL};
    enum {
        NEW,
        INSERT,
        DELETE,
        GET,
        CHECK,
        TAG,
        TAGGED,
        TAGS,
        RANGES,
        TOGGLES,
        ELIDE,
        ELIDED,
        MARK,
        MARKPOS,
        SHAPE,
        FINDLINE,
        DESTROY,
        POOL,
        LINE,
        LINEOF
    };
    int sub;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "subcommand ?handle? ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], subs, "subcommand", 0, &sub) != TCL_OK) {
        return TCL_ERROR;
    }
    if (sub == POOL) {
        GvTextPool *pool = GvpTextPoolGet();
        Tcl_Obj *r = Tcl_NewObj();
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewWideIntObj((Tcl_WideInt)pool->liveBlocks));
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewWideIntObj((Tcl_WideInt)pool->chunkBytes));
        Tcl_SetObjResult(interp, r);
        return TCL_OK;
    }
    if (sub == NEW) {
        GvText *text = (GvText *)Tcl_Alloc(sizeof(GvText));
        memset(text, 0, sizeof(*text));
        Tcl_InitHashTable(&text->tagTable, TCL_STRING_KEYS);
        Tcl_InitHashTable(&text->markTable, TCL_STRING_KEYS);
        text->tree = GvBTreeCreate(text);
        char name[32];
        snprintf(name, sizeof(name), "bt%d", ++treeCounter);
        int isNew;
        Tcl_SetHashValue(Tcl_CreateHashEntry(&trees, name, &isNew), text);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
        return TCL_OK;
    }
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "handle ?arg ...?");
        return TCL_ERROR;
    }
    Tcl_HashEntry *he = Tcl_FindHashEntry(&trees, Tcl_GetString(objv[2]));
    if (he == NULL) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("no tree \"%s\"", Tcl_GetString(objv[2])));
        return TCL_ERROR;
    }
    GvText *text = (GvText *)Tcl_GetHashValue(he);
    GvBTree *tree = text->tree;
    static const int argc[] = {2, 5, 5, 3, 3, 7, 5, 4, 4, 6, 5, 4, 6, 4, 3, 4, 3, 2, 4, 4};
    if (objc != argc[sub] && !(sub == RANGES && objc == 6)) {
        Tcl_WrongNumArgs(interp, 3, objv, "...");
        return TCL_ERROR;
    }
    GvTextIndex i1, i2;
    Tcl_Obj *r = Tcl_NewObj();
    switch (sub) {
    case INSERT:
        if (OffsetToIndex(interp, tree, objv[3], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        GvBTreeInsertChars(&i1, Tcl_GetString(objv[4]));
        break;
    case DELETE:
        if (OffsetToIndex(interp, tree, objv[3], &i1) != TCL_OK ||
            OffsetToIndex(interp, tree, objv[4], &i2) != TCL_OK) {
            return TCL_ERROR;
        }
        GvBTreeDeleteChars(&i1, &i2);
        break;
    case GET: {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        int n = GvBTreeNumLines(tree);
        GvTextLine *l = FirstLine(tree);
        for (int i = 0; i < n; i++, l = GvBTreeNextLine(l)) {
            for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
                if (s->type == &gvTextCharType) {
                    Tcl_DStringAppend(&ds, GV_SEG_CHARS(s), s->size);
                }
            }
        }
        Tcl_DStringResult(interp, &ds);
        return TCL_OK;
    }
    case CHECK: {
        const char *msg = GvBTreeCheckMessage(tree);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(msg ? msg : "", -1));
        return TCL_OK;
    }
    case TAG: {
        int add = strcmp(Tcl_GetString(objv[4]), "add") == 0;
        if (OffsetToIndex(interp, tree, objv[5], &i1) != TCL_OK ||
            OffsetToIndex(interp, tree, objv[6], &i2) != TCL_OK) {
            return TCL_ERROR;
        }
        GvBTreeTag(&i1, &i2, GetTag(text, Tcl_GetString(objv[3])), add);
        break;
    }
    case TAGGED:
        if (OffsetToIndex(interp, tree, objv[4], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        r = Tcl_NewIntObj(GvBTreeCharTagged(&i1, GetTag(text, Tcl_GetString(objv[3]))));
        break;
    case TAGS: {
        if (OffsetToIndex(interp, tree, objv[3], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        int n;
        GvTextTag **tags = GvBTreeGetTags(&i1, &n);
        for (int i = 0; i < n; i++) {
            Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(tags[i]->name, -1));
        }
        Tcl_Free((char *)tags);
        Tcl_Obj *cmd[2] = {Tcl_NewStringObj("lsort", -1), r};
        Tcl_IncrRefCount(cmd[0]);
        Tcl_IncrRefCount(cmd[1]);
        int code = Tcl_EvalObjv(interp, 2, cmd, 0);
        Tcl_DecrRefCount(cmd[0]);
        Tcl_DecrRefCount(cmd[1]);
        return code;
    }
    case RANGES:
    case TOGGLES: {
        GvTextTag *tag = GetTag(text, Tcl_GetString(objv[3]));
        if (objc == 6) {
            if (OffsetToIndex(interp, tree, objv[4], &i1) != TCL_OK ||
                OffsetToIndex(interp, tree, objv[5], &i2) != TCL_OK) {
                return TCL_ERROR;
            }
        } else {
            i1.tree = i2.tree = tree;
            i1.linePtr = GvBTreeFindLine(tree, 0);
            i1.byteIndex = 0;
            i2.linePtr = GvBTreeFindLine(tree, GvBTreeNumLines(tree));
            i2.byteIndex = 0;
        }
        GvTextSearch search;
        if (sub == RANGES) {
            /* a toggle exactly at the start is not reported: ask the start itself */
            if (objc == 4 && GvBTreeCharTagged(&i1, tag)) {
                Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(0));
            }
            GvBTreeStartSearch(&i1, &i2, tag, &search);
            while (GvBTreeNextTag(&search)) {
                Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(IndexToOffset(&search.curIndex)));
            }
        } else {
            GvBTreeStartSearchBack(&i1, &i2, tag, &search);
            while (GvBTreePrevTag(&search)) {
                Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(IndexToOffset(&search.curIndex)));
            }
        }
        break;
    }
    case ELIDE: {
        GvTextTag *tag = GetTag(text, Tcl_GetString(objv[3]));
        if (Tcl_GetBooleanFromObj(interp, objv[4], &tag->elide) != TCL_OK) {
            return TCL_ERROR;
        }
        if (tag->elideString != NULL) {
            Tcl_Free(tag->elideString);
        }
        tag->elideString = Tcl_Alloc(2);
        strcpy(tag->elideString, tag->elide ? "1" : "0");
        break;
    }
    case ELIDED:
        if (OffsetToIndex(interp, tree, objv[3], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        r = Tcl_NewIntObj(GvTextIsElided(text, &i1));
        break;
    case MARK: {
        if (OffsetToIndex(interp, tree, objv[5], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        int isNew;
        Tcl_HashEntry *e = Tcl_CreateHashEntry(&text->markTable, Tcl_GetString(objv[3]), &isNew);
        GvTextSegment *m;
        if (isNew) {
            m = (GvTextSegment *)Tcl_Alloc(sizeof(GvTextSegment));
            m->size = 0;
            m->next = NULL;
            m->body.mark.text = text;
            m->body.mark.hashEntry = e;
            Tcl_SetHashValue(e, m);
        } else {
            m = (GvTextSegment *)Tcl_GetHashValue(e);
            GvBTreeUnlinkSegment(tree, m, m->body.mark.linePtr);
            /* the unlink may have merged segments: recompute the position */
            if (OffsetToIndex(interp, tree, objv[5], &i1) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        m->type = strcmp(Tcl_GetString(objv[4]), "left") == 0 ? &gvTextLeftMarkType
                                                              : &gvTextRightMarkType;
        m->body.mark.linePtr = i1.linePtr;
        GvBTreeLinkSegment(m, &i1);
        break;
    }
    case MARKPOS: {
        Tcl_HashEntry *e = Tcl_FindHashEntry(&text->markTable, Tcl_GetString(objv[3]));
        if (e == NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("no such mark", -1));
            return TCL_ERROR;
        }
        GvTextSegment *m = (GvTextSegment *)Tcl_GetHashValue(e);
        i1.tree = tree;
        i1.linePtr = m->body.mark.linePtr;
        i1.byteIndex = 0;
        for (GvTextSegment *s = i1.linePtr->segments; s != m; s = s->next) {
            i1.byteIndex += s->size;
        }
        r = Tcl_NewIntObj(IndexToOffset(&i1));
        break;
    }
    case SHAPE:
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(GvBTreeNumLines(tree)));
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(tree->rootNode->level));
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(tree->rootNode->numChildren));
        break;
    case FINDLINE: {
        int n;
        if (Tcl_GetIntFromObj(interp, objv[3], &n) != TCL_OK) {
            return TCL_ERROR;
        }
        r = Tcl_NewIntObj(GvBTreeFindLine(tree, n) != NULL);
        break;
    }
    case LINE: {
        int n;
        if (Tcl_GetIntFromObj(interp, objv[3], &n) != TCL_OK) {
            return TCL_ERROR;
        }
        GvTextLine *l = GvBTreeFindLine(tree, n);
        for (GvTextSegment *s = l != NULL ? l->segments : NULL; s != NULL; s = s->next) {
            if (s->type == &gvTextCharType) {
                Tcl_AppendToObj(r, GV_SEG_CHARS(s), s->size);
            }
        }
        break;
    }
    case LINEOF:
        if (OffsetToIndex(interp, tree, objv[3], &i1) != TCL_OK) {
            return TCL_ERROR;
        }
        r = Tcl_NewIntObj(GvBTreeLineIndex(i1.linePtr));
        break;
    case DESTROY:
        FreeText(text);
        Tcl_DeleteHashEntry(he);
        break;
    }
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

static int GvtestTextInit(Tcl_Interp *interp)
{
    static int initialized = 0;
    if (!initialized) {
        Tcl_InitHashTable(&trees, TCL_STRING_KEYS);
        initialized = 1;
    }
    Tcl_CreateObjCommand(interp, "gvtest::btree", BtreeCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestTextInit);
