/*
 * gvCanvTag.cpp --
 *
 *	Tag searches of the canvas: reading a tagOrId (an id, "all", a tag, or a boolean tag
 *	expression with &&, ||, ^, ! and parentheses), compiling and evaluating expressions, and
 *	walking the matching items bottom to top in a way that survives deletion of the item last
 *	returned.
 */
#include "gvCanvas.h"
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <stdlib.h>
#include <string.h>

/* Interned words: "all", "current" and the expression tokens. */
static Gv_Uid allUid, currentUid, andUid, orUid, xorUid, parenUid, negparenUid, endparenUid,
    tagvalUid, negtagvalUid;

/* Interns the canvas's fixed words once per process. */
void GvCanvasInitUids(void)
{
    if (allUid != NULL) {
        return;
    }
    allUid = Gv_GetUid("all");
    currentUid = Gv_GetUid("current");
    andUid = Gv_GetUid("&&");
    orUid = Gv_GetUid("||");
    xorUid = Gv_GetUid("^");
    parenUid = Gv_GetUid("(");
    endparenUid = Gv_GetUid(")");
    negparenUid = Gv_GetUid("!(");
    tagvalUid = Gv_GetUid("!!");
    negtagvalUid = Gv_GetUid("!");
}

Gv_Uid GvCanvasAllUid(void)
{
    return allUid;
}

Gv_Uid GvCanvasCurrentUid(void)
{
    return currentUid;
}

/* A new empty expression (Tcl_Alloc). */
GV_LOCAL GvTagExpr *TagExprNew(void)
{
    GvTagExpr *expr = (GvTagExpr *)Tcl_Alloc(sizeof(GvTagExpr));
    memset(expr, 0, sizeof(GvTagExpr));
    return expr;
}

/* Frees an expression and its token array. */
void GvTagExprFree(GvTagExpr *expr)
{
    if (expr == NULL) {
        return;
    }
    if (expr->uids != NULL) {
        Tcl_Free((char *)expr->uids);
    }
    Tcl_Free((char *)expr);
}

/* Appends one token, growing the array by 15 entries when full. */
GV_LOCAL void TagExprAppend(GvTagExpr *expr, Gv_Uid uid)
{
    if (expr->length >= expr->allocated) {
        expr->allocated += 15;
        expr->uids =
            (Gv_Uid *)Tcl_Realloc((char *)expr->uids, (unsigned)(expr->allocated * sizeof(Gv_Uid)));
    }
    expr->uids[expr->length++] = uid;
}

/* Makes room for n + 1 bytes in the rewrite buffer. */
GV_LOCAL void EnsureRewriteBuffer(GvTagSearch *searchPtr, unsigned int n)
{
    if (n + 1 > searchPtr->rewriteBufferAllocated) {
        unsigned int size = n + 100;
        searchPtr->rewriteBuffer = Tcl_Realloc(searchPtr->rewriteBuffer, size);
        searchPtr->rewriteBufferAllocated = size;
    }
}

/*
 * TagSearchScanExpr --
 *	Compiles one parenthesis level of the search string from searchPtr->stringIndex into
 *	expr. Returns TCL_OK, or TCL_ERROR with a message in interp.
 */
GV_LOCAL int TagSearchScanExpr(Tcl_Interp *interp, GvTagSearch *searchPtr, GvTagExpr *expr)
{
    int looking_for_tag = 1;
    int negate_result = 0;
    int found_tag = 0;
    int found_endquote;
    const char *s = searchPtr->string;

    while (searchPtr->stringIndex < searchPtr->stringLength) {
        char c = s[searchPtr->stringIndex++];
        if (looking_for_tag) {
            switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            case '!':
                if (negate_result) {
                    Tcl_SetObjResult(interp,
                                     Tcl_NewStringObj("Too many '!' in tag search expression", -1));
                    return TCL_ERROR;
                }
                negate_result = 1;
                break;
            case '(':
                TagExprAppend(expr, negate_result ? negparenUid : parenUid);
                negate_result = 0;
                if (TagSearchScanExpr(interp, searchPtr, expr) != TCL_OK) {
                    return TCL_ERROR;
                }
                looking_for_tag = 0;
                found_tag = 1;
                break;
            case '"': {
                TagExprAppend(expr, negate_result ? negtagvalUid : tagvalUid);
                negate_result = 0;
                EnsureRewriteBuffer(searchPtr, (unsigned)searchPtr->stringLength);
                char *b = searchPtr->rewriteBuffer;
                found_endquote = 0;
                while (searchPtr->stringIndex < searchPtr->stringLength) {
                    c = s[searchPtr->stringIndex++];
                    if (c == '\\') {
                        if (searchPtr->stringIndex < searchPtr->stringLength) {
                            c = s[searchPtr->stringIndex++];
                        }
                    } else if (c == '"') {
                        found_endquote = 1;
                        break;
                    }
                    *b++ = c;
                }
                if (!found_endquote) {
                    Tcl_SetObjResult(
                        interp, Tcl_NewStringObj("Missing endquote in tag search expression", -1));
                    return TCL_ERROR;
                }
                if (b == searchPtr->rewriteBuffer) {
                    Tcl_SetObjResult(
                        interp,
                        Tcl_NewStringObj("Null quoted tag string in tag search expression", -1));
                    return TCL_ERROR;
                }
                *b = '\0';
                TagExprAppend(expr, Gv_GetUid(searchPtr->rewriteBuffer));
                looking_for_tag = 0;
                found_tag = 1;
                break;
            }
            case '&':
            case '|':
            case '^':
            case ')':
                Tcl_SetObjResult(
                    interp, Tcl_NewStringObj("Unexpected operator in tag search expression", -1));
                return TCL_ERROR;
            default: {
                TagExprAppend(expr, negate_result ? negtagvalUid : tagvalUid);
                negate_result = 0;
                EnsureRewriteBuffer(searchPtr, (unsigned)searchPtr->stringLength);
                char *b = searchPtr->rewriteBuffer;
                *b++ = c;
                while (searchPtr->stringIndex < searchPtr->stringLength) {
                    c = s[searchPtr->stringIndex];
                    if (c == '!' || c == '&' || c == '|' || c == '^' || c == '(' || c == ')' ||
                        c == '"') {
                        break;
                    }
                    *b++ = c;
                    searchPtr->stringIndex++;
                }
                while (b > searchPtr->rewriteBuffer &&
                       (b[-1] == ' ' || b[-1] == '\t' || b[-1] == '\n' || b[-1] == '\r')) {
                    b--;
                }
                *b = '\0';
                TagExprAppend(expr, Gv_GetUid(searchPtr->rewriteBuffer));
                looking_for_tag = 0;
                found_tag = 1;
                break;
            }
            }
        } else {
            switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                break;
            case '&':
                c = s[searchPtr->stringIndex++];
                if (c != '&') {
                    Tcl_SetObjResult(
                        interp, Tcl_NewStringObj("Singleton '&' in tag search expression", -1));
                    return TCL_ERROR;
                }
                TagExprAppend(expr, andUid);
                looking_for_tag = 1;
                break;
            case '|':
                c = s[searchPtr->stringIndex++];
                if (c != '|') {
                    Tcl_SetObjResult(
                        interp, Tcl_NewStringObj("Singleton '|' in tag search expression", -1));
                    return TCL_ERROR;
                }
                TagExprAppend(expr, orUid);
                looking_for_tag = 1;
                break;
            case '^':
                TagExprAppend(expr, xorUid);
                looking_for_tag = 1;
                break;
            case ')':
                TagExprAppend(expr, endparenUid);
                goto breakwhile;
            default:
                Tcl_SetObjResult(
                    interp,
                    Tcl_NewStringObj("Invalid boolean operator in tag search expression", -1));
                return TCL_ERROR;
            }
        }
    }
breakwhile:
    if (found_tag && !looking_for_tag) {
        return TCL_OK;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj("Missing tag in tag search expression", -1));
    return TCL_ERROR;
}

/* 1 when the item carries the tag uid. */
GV_LOCAL int ItemHasTag(Gv_Item *itemPtr, Gv_Uid uid)
{
    for (int i = 0; i < itemPtr->numTags; i++) {
        if (itemPtr->tagPtr[i] == uid) {
            return 1;
        }
    }
    return 0;
}

/*
 * GvTagSearchEvalExpr --
 *	Evaluates one level of a compiled expression for an item from expr->index on. Returns 1
 *	when the item matches.
 */
int GvTagSearchEvalExpr(GvTagExpr *expr, Gv_Item *itemPtr)
{
    int looking_for_tag = 1;
    int negate_result = 0;
    int result = 0;

    while (expr->index < expr->length) {
        Gv_Uid uid = expr->uids[expr->index++];
        if (looking_for_tag) {
            if (uid == tagvalUid) {
                result = ItemHasTag(itemPtr, expr->uids[expr->index++]);
            } else if (uid == negtagvalUid) {
                negate_result = !negate_result;
                result = ItemHasTag(itemPtr, expr->uids[expr->index++]);
            } else if (uid == parenUid) {
                result = GvTagSearchEvalExpr(expr, itemPtr);
            } else if (uid == negparenUid) {
                negate_result = !negate_result;
                result = GvTagSearchEvalExpr(expr, itemPtr);
            }
            if (negate_result) {
                result = !result;
                negate_result = 0;
            }
            looking_for_tag = 0;
        } else {
            if ((uid == andUid && !result) || (uid == orUid && result)) {
                /* The outcome is known: skip the rest of this level. */
                int parendepth = 0;
                while (expr->index < expr->length) {
                    uid = expr->uids[expr->index++];
                    if (uid == tagvalUid || uid == negtagvalUid) {
                        expr->index++;
                        continue;
                    }
                    if (uid == parenUid || uid == negparenUid) {
                        parendepth++;
                        continue;
                    }
                    if (uid == endparenUid) {
                        parendepth--;
                        if (parendepth < 0) {
                            break;
                        }
                    }
                }
                return result;
            } else if (uid == xorUid) {
                negate_result = result;
            } else if (uid == endparenUid) {
                return result;
            }
            looking_for_tag = 1;
        }
    }
    return result;
}

/*
 * GvTagSearchScan --
 *	Prepares *searchPtrPtr (allocating it on first use) for a walk over the items matching
 *	tagObj. Returns TCL_OK, or TCL_ERROR with a message when an expression does not compile.
 */
int GvTagSearchScan(GvCanvasRec *canvasPtr, Tcl_Obj *tagObj, GvTagSearch **searchPtrPtr)
{
    int length;
    const char *tag = Tcl_GetStringFromObj(tagObj, &length);
    GvTagSearch *searchPtr = *searchPtrPtr;
    if (searchPtr == NULL) {
        searchPtr = (GvTagSearch *)Tcl_Alloc(sizeof(GvTagSearch));
        memset(searchPtr, 0, sizeof(GvTagSearch));
        searchPtr->rewriteBuffer = Tcl_Alloc(100);
        searchPtr->rewriteBuffer[0] = '\0';
        searchPtr->rewriteBufferAllocated = 100;
        *searchPtrPtr = searchPtr;
    }
    if (searchPtr->expr != NULL) {
        searchPtr->expr->length = 0;
        searchPtr->expr->index = 0;
    }
    if (searchPtr->snapshot != NULL) {
        Tcl_Free((char *)searchPtr->snapshot);
        searchPtr->snapshot = NULL;
    }
    searchPtr->snapCount = searchPtr->snapPos = 0;
    searchPtr->canvasPtr = canvasPtr;
    searchPtr->searchOver = 0;
    searchPtr->currentPtr = NULL;
    searchPtr->lastPtr = NULL;
    searchPtr->string = tag;
    searchPtr->stringIndex = 0;
    searchPtr->stringLength = length;

    /* An id: a whole string of digits as strtoul reads it with base 0. */
    if (length > 0 && tag[0] >= '0' && tag[0] <= '9') {
        char *end;
        errno = 0;
        unsigned long id = strtoul(tag, &end, 0);
        if (*end == '\0') {
            searchPtr->id = (int)id;
            searchPtr->type = GV_SEARCH_ID;
            return TCL_OK;
        }
    }
    if (length == 0) {
        searchPtr->type = GV_SEARCH_EMPTY;
        return TCL_OK;
    }

    /* Operators outside quotes make it an expression. */
    int isExpr = 0;
    int inQuote = 0;
    for (int i = 0; i < length; i++) {
        char c = tag[i];
        if (c == '"') {
            inQuote = !inQuote;
        } else if (inQuote) {
            if (c == '\\' && i + 1 < length) {
                i++;
            }
        } else if ((c == '&' && i + 1 < length && tag[i + 1] == '&') ||
                   (c == '|' && i + 1 < length && tag[i + 1] == '|') || c == '^' || c == '!') {
            isExpr = 1;
            break;
        }
    }
    if (isExpr) {
        if (searchPtr->expr == NULL) {
            searchPtr->expr = TagExprNew();
        }
        searchPtr->expr->uid = Gv_GetUid(tag);
        searchPtr->type = GV_SEARCH_EXPR;
        if (TagSearchScanExpr(canvasPtr->interp, searchPtr, searchPtr->expr) != TCL_OK) {
            searchPtr->type = GV_SEARCH_EMPTY;
            return TCL_ERROR;
        }
        searchPtr->expr->length = searchPtr->expr->length; /* tokens are those compiled */
        return TCL_OK;
    }
    Gv_Uid uid = Gv_GetUid(tag);
    if (uid == allUid) {
        searchPtr->type = GV_SEARCH_ALL;
    } else {
        searchPtr->type = GV_SEARCH_TAG;
        if (searchPtr->expr == NULL) {
            searchPtr->expr = TagExprNew();
        }
        searchPtr->expr->uid = uid;
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* The tag index: for each tag a search asked about, the items that carry it, so that the next
 * search for it does not walk the display list. A change that takes the tag from an item
 * marks the list stale; the next search rebuilds it with one walk. "current" is not indexed. */

/*
 * GvTagBucket: the items of one tag. Allocated by the first search for the tag, freed with
 * the index (GvTagIndexFree). While stale, items may hold pointers to deleted items: they are
 * never looked at before the list is rebuilt.
 */
typedef struct GvTagBucket {
    int stale;
    int count;
    int capacity;
    Gv_Item **items;
} GvTagBucket;

GV_LOCAL GvTagBucket *FindBucket(GvCanvasRec *canvasPtr, Gv_Uid tag)
{
    if (canvasPtr->tagIndex == NULL) {
        return NULL;
    }
    Tcl_HashEntry *e = Tcl_FindHashEntry(canvasPtr->tagIndex, tag);
    return (e != NULL) ? (GvTagBucket *)Tcl_GetHashValue(e) : NULL;
}

GV_LOCAL void BucketAppend(GvTagBucket *bucket, Gv_Item *itemPtr)
{
    if (bucket->count == bucket->capacity) {
        bucket->capacity = (bucket->capacity == 0) ? 4 : 2 * bucket->capacity;
        bucket->items = (Gv_Item **)Tcl_Realloc((char *)bucket->items,
                                                (unsigned)(bucket->capacity * sizeof(Gv_Item *)));
    }
    bucket->items[bucket->count++] = itemPtr;
}

/* An item just got the tag (it did not have it before). */
void GvTagIndexAdd(GvCanvasRec *canvasPtr, Gv_Item *itemPtr, Gv_Uid tag)
{
    GvTagBucket *bucket = FindBucket(canvasPtr, tag);
    if (bucket != NULL && !bucket->stale) {
        BucketAppend(bucket, itemPtr);
    }
}

/* Some item lost the tag (or the tag lists changed in ways not followed): rebuild later. */
void GvTagIndexForget(GvCanvasRec *canvasPtr, Gv_Uid tag)
{
    GvTagBucket *bucket = FindBucket(canvasPtr, tag);
    if (bucket != NULL) {
        bucket->stale = 1;
    }
}

/* Every tag of an item goes stale (the item is deleted or its tags replaced). */
void GvTagIndexForgetItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    if (canvasPtr->tagIndex == NULL) {
        return;
    }
    for (int i = 0; i < itemPtr->numTags; i++) {
        GvTagIndexForget(canvasPtr, itemPtr->tagPtr[i]);
    }
}

/* A new item's tags join the lists. */
void GvTagIndexAddItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    if (canvasPtr->tagIndex == NULL) {
        return;
    }
    for (int i = 0; i < itemPtr->numTags; i++) {
        int seen = 0;
        for (int j = 0; j < i; j++) {
            if (itemPtr->tagPtr[j] == itemPtr->tagPtr[i]) {
                seen = 1;
                break;
            }
        }
        if (!seen) {
            GvTagIndexAdd(canvasPtr, itemPtr, itemPtr->tagPtr[i]);
        }
    }
}

void GvTagIndexFree(GvCanvasRec *canvasPtr)
{
    if (canvasPtr->tagIndex == NULL) {
        return;
    }
    Tcl_HashSearch search;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(canvasPtr->tagIndex, &search); e != NULL;
         e = Tcl_NextHashEntry(&search)) {
        GvTagBucket *bucket = (GvTagBucket *)Tcl_GetHashValue(e);
        if (bucket->items != NULL) {
            Tcl_Free((char *)bucket->items);
        }
        Tcl_Free((char *)bucket);
    }
    Tcl_DeleteHashTable(canvasPtr->tagIndex);
    Tcl_Free((char *)canvasPtr->tagIndex);
    canvasPtr->tagIndex = NULL;
}

GV_LOCAL int CompareItemOrder(const void *a, const void *b)
{
    int oa = (*(Gv_Item *const *)a)->order, ob = (*(Gv_Item *const *)b)->order;
    return (oa < ob) ? -1 : (oa > ob) ? 1 : 0;
}

/* The items with the tag, current (built or rebuilt by one walk when needed). */
GV_LOCAL GvTagBucket *TagBucket(GvCanvasRec *canvasPtr, Gv_Uid tag)
{
    if (canvasPtr->tagIndex == NULL) {
        canvasPtr->tagIndex = (Tcl_HashTable *)Tcl_Alloc(sizeof(Tcl_HashTable));
        Tcl_InitHashTable(canvasPtr->tagIndex, TCL_ONE_WORD_KEYS);
    }
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(canvasPtr->tagIndex, tag, &isNew);
    GvTagBucket *bucket;
    if (isNew) {
        bucket = (GvTagBucket *)Tcl_Alloc(sizeof(GvTagBucket));
        memset(bucket, 0, sizeof(GvTagBucket));
        bucket->stale = 1;
        Tcl_SetHashValue(e, bucket);
    } else {
        bucket = (GvTagBucket *)Tcl_GetHashValue(e);
    }
    if (bucket->stale) {
        bucket->count = 0;
        for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;
             itemPtr = itemPtr->nextPtr) {
            if (ItemHasTag(itemPtr, tag)) {
                BucketAppend(bucket, itemPtr);
            }
        }
        bucket->stale = 0;
    }
    return bucket;
}

/* Frees a search record (NULL is allowed). */
void GvTagSearchDestroy(GvTagSearch *searchPtr)
{
    if (searchPtr == NULL) {
        return;
    }
    if (searchPtr->snapshot != NULL) {
        Tcl_Free((char *)searchPtr->snapshot);
    }
    GvTagExprFree(searchPtr->expr);
    Tcl_Free(searchPtr->rewriteBuffer);
    Tcl_Free((char *)searchPtr);
}

/* 1 when the item matches the search's tag or expression. */
GV_LOCAL int SearchMatches(GvTagSearch *searchPtr, Gv_Item *itemPtr)
{
    switch (searchPtr->type) {
    case GV_SEARCH_ALL:
        return 1;
    case GV_SEARCH_TAG:
        return ItemHasTag(itemPtr, searchPtr->expr->uid);
    case GV_SEARCH_EXPR:
        searchPtr->expr->index = 0;
        return GvTagSearchEvalExpr(searchPtr->expr, itemPtr);
    default:
        return 0;
    }
}

/*
 * GvTagSearchFirst --
 *	The lowest item matching the search, or NULL.
 */
Gv_Item *GvTagSearchFirst(GvTagSearch *searchPtr)
{
    GvCanvasRec *canvasPtr = searchPtr->canvasPtr;
    if (searchPtr->type == GV_SEARCH_ID) {
        Gv_Item *itemPtr = canvasPtr->hotPtr;
        Gv_Item *lastPtr = canvasPtr->hotPrevPtr;
        if (itemPtr == NULL || itemPtr->id != searchPtr->id || lastPtr == NULL ||
            lastPtr->nextPtr != itemPtr) {
            Tcl_HashEntry *entryPtr =
                Tcl_FindHashEntry(&canvasPtr->idTable, (char *)(intptr_t)searchPtr->id);
            if (entryPtr != NULL) {
                itemPtr = (Gv_Item *)Tcl_GetHashValue(entryPtr);
                lastPtr = itemPtr->prevPtr;
            } else {
                itemPtr = NULL;
                lastPtr = NULL;
            }
        }
        searchPtr->lastPtr = lastPtr;
        searchPtr->searchOver = 1;
        canvasPtr->hotPtr = itemPtr;
        canvasPtr->hotPrevPtr = lastPtr;
        searchPtr->currentPtr = itemPtr;
        return itemPtr;
    }
    if (searchPtr->type == GV_SEARCH_EMPTY) {
        searchPtr->searchOver = 1;
        return NULL;
    }
    if (searchPtr->type == GV_SEARCH_TAG && searchPtr->expr->uid != currentUid) {
        /*
         * Through the tag index: a copy of the tag's items in display order, so that the
         * walk returns each once whatever the caller deletes or restacks meanwhile.
         */
        GvTagBucket *bucket = TagBucket(canvasPtr, searchPtr->expr->uid);
        if (searchPtr->snapshot != NULL) {
            Tcl_Free((char *)searchPtr->snapshot);
            searchPtr->snapshot = NULL;
        }
        searchPtr->snapCount = bucket->count;
        searchPtr->snapPos = 0;
        if (bucket->count == 0) {
            searchPtr->searchOver = 1;
            return NULL;
        }
        searchPtr->snapshot = (Gv_Item **)Tcl_Alloc((unsigned)(bucket->count * sizeof(Gv_Item *)));
        memcpy(searchPtr->snapshot, bucket->items, (size_t)bucket->count * sizeof(Gv_Item *));
        if (bucket->count > 1) {
            qsort(searchPtr->snapshot, (size_t)bucket->count, sizeof(Gv_Item *), CompareItemOrder);
        }
        searchPtr->currentPtr = searchPtr->snapshot[0];
        return searchPtr->snapshot[0];
    }
    Gv_Item *lastPtr = NULL;
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;
         lastPtr = itemPtr, itemPtr = itemPtr->nextPtr) {
        if (SearchMatches(searchPtr, itemPtr)) {
            searchPtr->lastPtr = lastPtr;
            searchPtr->currentPtr = itemPtr;
            return itemPtr;
        }
    }
    searchPtr->lastPtr = lastPtr;
    searchPtr->searchOver = 1;
    return NULL;
}

/*
 * GvTagSearchNext --
 *	The next matching item above the one returned last, or NULL. The item returned last may
 *	have been deleted meanwhile.
 */
Gv_Item *GvTagSearchNext(GvTagSearch *searchPtr)
{
    if (searchPtr->searchOver) {
        return NULL;
    }
    if (searchPtr->snapshot != NULL) {
        if (++searchPtr->snapPos >= searchPtr->snapCount) {
            searchPtr->searchOver = 1;
            return NULL;
        }
        searchPtr->currentPtr = searchPtr->snapshot[searchPtr->snapPos];
        return searchPtr->currentPtr;
    }
    Gv_Item *lastPtr = searchPtr->lastPtr;
    Gv_Item *itemPtr = (lastPtr == NULL) ? searchPtr->canvasPtr->firstItemPtr : lastPtr->nextPtr;
    if (itemPtr == NULL) {
        searchPtr->searchOver = 1;
        return NULL;
    }
    if (itemPtr == searchPtr->currentPtr) {
        /* The current item is still there: step over it. */
        lastPtr = itemPtr;
        itemPtr = itemPtr->nextPtr;
    }
    for (; itemPtr != NULL; lastPtr = itemPtr, itemPtr = itemPtr->nextPtr) {
        if (SearchMatches(searchPtr, itemPtr)) {
            searchPtr->lastPtr = lastPtr;
            searchPtr->currentPtr = itemPtr;
            return itemPtr;
        }
    }
    searchPtr->lastPtr = lastPtr;
    searchPtr->searchOver = 1;
    return NULL;
}
