/*
 * gvConfig.cpp --
 *
 *	The object configuration engine: option templates compiled once per interpreter into
 *	option tables, initial values from the option database or the defaults, all-or-nothing
 *	setting with saved values for rollback, reading options back and freeing a record's
 *	resources.
 */
#include "gvConfig.h"
#include "gvFont.h"
#include <stdio.h>

// Compiles static option templates into per-interpreter tables and uses those tables to move
// values between Tcl objects and the raw bytes of a caller's record. A template entry gives byte
// offsets into the record: one slot for the value object, one for the parsed internal form, and a
// negative offset means that slot does not exist. Names are resolved through the table chain, then
// GvDoObjConfig parses the value, writes both slots and either releases the old value or hands it
// to a saved-options block. After a successful Gv_SetOptions with such a block, the caller must
// finish with Gv_RestoreSavedOptions or Gv_FreeSavedOptions, because the block then owns the old
// values. Tables are reference counted and found again by template address.
#define GV_REGISTRY_KEY "GvOptionTable"

/* The "option" object type: caches (serial of the table searched, option found) in a name
 * object. */
GV_LOCAL int GvSetOptionFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);
/* Serial numbers of option tables (GvOptionTable.serial), shared by all threads. */
TCL_DECLARE_MUTEX(gvTableSerialMutex)
static unsigned long gvTableSerial = 0;

// The NULL free procedure means the cached option pointer is borrowed and nothing is released with
// the object. The NULL string-update procedure means an object of this type must keep its string
// form, which GvGetOptionFromObj ensures by fetching the string before it changes the type.
static Tcl_ObjType gvOptionObjType = {(char *)"option", NULL, NULL, NULL, GvSetOptionFromAny};

// Fails for any input, because a name can be resolved only against a particular table and this
// callback receives none. GvGetOptionFromObj installs the type itself instead.
GV_LOCAL int GvSetOptionFromAny(Tcl_Interp *interp, Tcl_Obj *)
{
    // A NULL interpreter is accepted and simply suppresses the message.
    if (interp != NULL) {
        Tcl_AppendResult(interp, "can't convert value to option except via GetOptionFromObj API",
                         (char *)NULL);
        Tcl_SetErrorCode(interp, "GV", "OPTION", "CONVERSION", (char *)NULL);
    }
    return TCL_ERROR;
}

GV_LOCAL void GvDestroyOptionHashTable(ClientData clientData, Tcl_Interp *interp);

/*
 * Gv_CreateOptionTable --
 *	The compiled table of a template for an interpreter, made on first use and shared (with
 *	one more reference) afterwards. Chained templates are compiled too.
 */
Gv_OptionTable Gv_CreateOptionTable(Tcl_Interp *interp, const Gv_OptionTemplate *templatePtr)
{
    // The registry is interpreter association data, so two interpreters get separate tables for
    // the same template. It is created on the first request and torn down by the delete callback
    // registered here.
    Tcl_HashTable *hashTablePtr = (Tcl_HashTable *)Tcl_GetAssocData(interp, GV_REGISTRY_KEY, NULL);
    if (hashTablePtr == NULL) {
        hashTablePtr = (Tcl_HashTable *)Tcl_Alloc(sizeof(Tcl_HashTable));
        // The key is the template's address, not its contents. Two identical templates at
        // different addresses are compiled separately, and a template must stay in place and
        // unchanged while its table lives, since the compiled options point into it.
        Tcl_InitHashTable(hashTablePtr, TCL_ONE_WORD_KEYS);
        Tcl_SetAssocData(interp, GV_REGISTRY_KEY, GvDestroyOptionHashTable,
                         (ClientData)hashTablePtr);
    }
    int isNew;
    Tcl_HashEntry *hashEntryPtr = Tcl_CreateHashEntry(hashTablePtr, (char *)templatePtr, &isNew);
    if (!isNew) {
        GvOptionTable *tablePtr = (GvOptionTable *)Tcl_GetHashValue(hashEntryPtr);
        // Just the head table gains a reference. Chained tables were counted once when the head
        // was compiled, which matches Gv_DeleteOptionTable releasing them once, when the head
        // itself is freed.
        tablePtr->refCount++;
        return tablePtr;
    }

    int numOptions = 0;
    for (const Gv_OptionTemplate *s = templatePtr; s->type != GV_OPT_END; s++) {
        numOptions++;
    }
    // The structure already includes room for the first option, so three options add space for two
    // more. The test for zero keeps an empty template from computing 0 - 1, which would turn into
    // a huge unsigned size.
    size_t size = sizeof(GvOptionTable) +
                  (size_t)(numOptions > 0 ? numOptions - 1 : 0) * sizeof(GvCompiledOption);
    GvOptionTable *tablePtr = (GvOptionTable *)Tcl_Alloc((unsigned)size);
    tablePtr->refCount = 1;
    tablePtr->hashEntry = hashEntryPtr;
    tablePtr->next = NULL;
    tablePtr->numOptions = numOptions;
    Tcl_MutexLock(&gvTableSerialMutex);
    // Interpreters in different threads compile tables at the same time, so the counter is
    // advanced under the mutex. The increment comes first, so the first serial handed out is 1.
    tablePtr->serial = ++gvTableSerial;
    Tcl_MutexUnlock(&gvTableSerialMutex);

    const Gv_OptionTemplate *specPtr = templatePtr;
    for (int i = 0; i < numOptions; i++, specPtr++) {
        GvCompiledOption *optionPtr = &tablePtr->options[i];
        optionPtr->templ = specPtr;
        optionPtr->resourceNameUid = NULL;
        optionPtr->resourceClassUid = NULL;
        optionPtr->defaultObj = NULL;
        optionPtr->extra.monoColorPtr = NULL;
        optionPtr->flags = 0;
        // A synonym's clientData holds the switch name of its target, which must be in this same
        // template; chained templates are not searched. The target should be a real option,
        // because callers follow just one step from a synonym.
        if (specPtr->type == GV_OPT_SYNONYM) {
            const Gv_OptionTemplate *s2;
            int j = 0;
            for (s2 = templatePtr; s2->type != GV_OPT_END; s2++, j++) {
                if (strcmp(s2->switchName, (const char *)specPtr->clientData) == 0) {
                    break;
                }
            }
            // An unresolved synonym is an error in the static template, not in user input, so it
            // stops the process instead of returning a failure.
            if (s2->type == GV_OPT_END) {
                Tcl_Panic("Gv_CreateOptionTable couldn't find synonym");
            }
            // Template and table positions correspond, so j indexes both. If the entry at index 1
            // is a synonym for the one at index 4, it receives the address of options[4], which is
            // valid although that entry has not been filled in yet.
            optionPtr->extra.synonymPtr = &tablePtr->options[j];
            continue;
        }
        if (specPtr->resourceName != NULL) {
            // Gv_GetOption is later called with these interned strings, so the interning is done
            // once here and not for each record initialised.
            optionPtr->resourceNameUid = Gv_GetUid(specPtr->resourceName);
        }
        if (specPtr->resourceClass != NULL) {
            optionPtr->resourceClassUid = Gv_GetUid(specPtr->resourceClass);
        }
        if (specPtr->defaultText != NULL) {
            // The table holds its own reference to the default object. Records initialised from it
            // share the object and add their own references.
            optionPtr->defaultObj = Tcl_NewStringObj(specPtr->defaultText, -1);
            Tcl_IncrRefCount(optionPtr->defaultObj);
        }
        // For colours and borders clientData is an alternative default text, which Gv_InitOptions
        // and GvGetConfigList prefer when the window's depth is 1 or less.
        if ((specPtr->type == GV_OPT_COLOR || specPtr->type == GV_OPT_BORDER) &&
            specPtr->clientData != NULL) {
            optionPtr->extra.monoColorPtr = Tcl_NewStringObj((const char *)specPtr->clientData, -1);
            Tcl_IncrRefCount(optionPtr->extra.monoColorPtr);
        }
        // The flag marks options whose old value needs more than a reference drop on its object.
        // Types without a case here hold plain numbers, or a window that the record does not own.
        switch (specPtr->type) {
        case GV_OPT_STRING:
            // A string has a separately allocated copy only when it has an internal slot.
            // Otherwise the value object is all there is, and its reference count covers the
            // release.
            if (specPtr->internalSlot >= 0) {
                optionPtr->flags |= GV_OPTION_NEEDS_FREEING;
            }
            break;
        case GV_OPT_COLOR:
        case GV_OPT_FONT:
        case GV_OPT_BITMAP:
        case GV_OPT_BORDER:
        case GV_OPT_CURSOR:
            // These types hold an allocated resource whether or not there is an internal slot;
            // without one, the resource is released through the value object.
            optionPtr->flags |= GV_OPTION_NEEDS_FREEING;
            break;
        }
    }
    Tcl_SetHashValue(hashEntryPtr, tablePtr);

    // After the loop specPtr stands on the GV_OPT_END entry, whose clientData, when set, is the
    // next template of the chain. The reference returned by the recursive call belongs to this
    // table.
    if (specPtr->clientData != NULL) {
        tablePtr->next =
            Gv_CreateOptionTable(interp, (const Gv_OptionTemplate *)specPtr->clientData);
    }
    return tablePtr;
}

/*
 * Gv_DeleteOptionTable --
 *	Drops one reference of a table; the last frees it with its chained tables.
 */
void Gv_DeleteOptionTable(Gv_OptionTable optionTable)
{
    GvOptionTable *tablePtr = optionTable;
    tablePtr->refCount--;
    if (tablePtr->refCount > 0) {
        return;
    }
    // Gives back the one reference this table holds on its successor. The successor survives if
    // another chain or a direct caller still holds it.
    if (tablePtr->next != NULL) {
        Gv_DeleteOptionTable(tablePtr->next);
    }
    for (int i = 0; i < tablePtr->numOptions; i++) {
        GvCompiledOption *optionPtr = &tablePtr->options[i];
        // Synonyms left the compile loop before any objects were created, so they have nothing to
        // release.
        if (optionPtr->templ->type == GV_OPT_SYNONYM) {
            continue;
        }
        if (optionPtr->defaultObj != NULL) {
            Tcl_DecrRefCount(optionPtr->defaultObj);
        }
        if ((optionPtr->templ->type == GV_OPT_COLOR || optionPtr->templ->type == GV_OPT_BORDER) &&
            optionPtr->extra.monoColorPtr != NULL) {
            Tcl_DecrRefCount(optionPtr->extra.monoColorPtr);
        }
    }
    // The registry entry must go with the table; otherwise the next Gv_CreateOptionTable for this
    // template would return freed memory. It is removed before the free because the entry pointer
    // is stored in the table. A later request compiles a new table with a new serial.
    Tcl_DeleteHashEntry(tablePtr->hashEntry);
    Tcl_Free((char *)tablePtr);
}

/*
 * GvDestroyOptionHashTable --
 *	Frees every table of a deleted interpreter and its registry.
 */
GV_LOCAL void GvDestroyOptionHashTable(ClientData clientData, Tcl_Interp *)
{
    Tcl_HashTable *hashTablePtr = (Tcl_HashTable *)clientData;
    Tcl_HashSearch search;
    // Gv_DeleteOptionTable removes the entry the search has just returned, which Tcl's hash search
    // permits. Removing other entries during the walk would not be allowed.
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(hashTablePtr, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        GvOptionTable *tablePtr = (GvOptionTable *)Tcl_GetHashValue(h);
        // Forces the delete to free the table however many references are still counted. Table
        // handles kept by callers are invalid once the interpreter is gone.
        tablePtr->refCount = 1;
        // Chained tables have registry entries of their own and are reached by this loop. Cutting
        // the link keeps them from being released a second time through their predecessor.
        tablePtr->next = NULL;
        Gv_DeleteOptionTable(tablePtr);
    }
    Tcl_DeleteHashTable(hashTablePtr);
    Tcl_Free((char *)hashTablePtr);
}

/*
 * GvGetOptionFromObj --
 *	The compiled option a name object names in a table chain: an exact name or a unique
 *	abbreviation. Caches the answer in the object. NULL with "unknown option" on failure.
 *	The result may be a synonym.
 */
GV_LOCAL GvCompiledOption *GvGetOptionFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr,
                                              GvOptionTable *tablePtr)
{
    /* The table is known by its serial, not its address: a freed table's address may come
     * back for a new one whose chain holds other options. */
    if (objPtr->typePtr == &gvOptionObjType &&
        objPtr->internalRep.ptrAndLongRep.value == tablePtr->serial) {
        return (GvCompiledOption *)objPtr->internalRep.ptrAndLongRep.ptr;
    }
    const char *name = Tcl_GetString(objPtr);
    size_t length = strlen(name);
    GvCompiledOption *bestPtr = NULL;
    for (GvOptionTable *t = tablePtr; t != NULL; t = t->next) {
        for (int i = 0; i < t->numOptions; i++) {
            GvCompiledOption *optionPtr = &t->options[i];
            const char *switchName = optionPtr->templ->switchName;
            // Comparing the length of the given name tests whether it is a prefix of the switch
            // name. For "-back" and "-background" five characters match and switchName[5] is 'g',
            // so the option becomes an abbreviation candidate and not an exact hit.
            if (strncmp(name, switchName, length) != 0) {
                continue;
            }
            if (switchName[length] == '\0') {
                // An exact name ends the search at once and replaces an abbreviation candidate
                // noted earlier.
                bestPtr = optionPtr;
                goto found;
            }
            // The first candidate is kept. A later one with the same full name, as when a chained
            // table repeats an option, is no ambiguity and the earlier table wins; a different
            // full name makes the abbreviation ambiguous.
            if (bestPtr == NULL) {
                bestPtr = optionPtr;
            } else if (strcmp(bestPtr->templ->switchName, switchName) != 0) {
                goto error;
            }
        }
    }
    // An empty name is a prefix of everything, so in a table with a single option it would
    // otherwise select that option.
    if (bestPtr == NULL || length == 0) {
        goto error;
    }
found:
    // The old internal representation is dropped only after a successful lookup, so a failed one
    // leaves the object as it was. The string form, already fetched above, stays with the object.
    if (objPtr->typePtr != NULL && objPtr->typePtr->freeIntRepProc != NULL) {
        objPtr->typePtr->freeIntRepProc(objPtr);
    }
    objPtr->internalRep.ptrAndLongRep.ptr = (void *)bestPtr;
    objPtr->internalRep.ptrAndLongRep.value = tablePtr->serial;
    objPtr->typePtr = &gvOptionObjType;
    return bestPtr;

error:
    // Ambiguous, empty and unmatched names all end here and get the same message.
    if (interp != NULL) {
        Tcl_AppendResult(interp, "unknown option \"", name, "\"", (char *)NULL);
    }
    return NULL;
}

/* The bytes of an internal form, as stored in a record member. */
typedef union GvInternalForm {
    int intValue;
    double doubleValue;
    void *pointerValue;
    // Raw view used with memcpy for values such as Pixmap and Gv_Cursor, which are neither int nor
    // pointer members of the union.
    char bytes[8];
} GvInternalForm;

/*
 * GvFreeResources --
 *	Releases what one option's value holds: through the internal form when the option has
 *	one (which is then cleared), else through the value object.
 */
GV_LOCAL void GvFreeResources(GvCompiledOption *optionPtr, Tcl_Obj *objPtr, char *internalPtr,
                              Gv_Window gvwin)
{
    int type = optionPtr->templ->type;
    // The internal form has priority when an option has both slots. Setting the option made one
    // allocation, so releasing through both paths would free it twice. The pointer may refer to
    // the record, to a saved item or to a temporary copy of the old bytes.
    if (internalPtr != NULL) {
        void **p = (void **)internalPtr;
        switch (type) {
        case GV_OPT_STRING:
            if (*p != NULL) {
                // The string is the private copy that GvDoObjConfig made with Tcl_Alloc; the value
                // object, if there is one, is released separately by the caller.
                Tcl_Free((char *)*p);
                *p = NULL;
            }
            break;
        case GV_OPT_COLOR:
            if (*p != NULL) {
                Gv_FreeColor((XColor *)*p);
                *p = NULL;
            }
            break;
        case GV_OPT_FONT:
            Gv_FreeFont((Gv_Font)*p);
            *p = NULL;
            break;
        case GV_OPT_BITMAP:
            if (*(Pixmap *)internalPtr != None) {
                Gv_FreeBitmap(Gv_Display(gvwin), *(Pixmap *)internalPtr);
                *(Pixmap *)internalPtr = None;
            }
            break;
        case GV_OPT_BORDER:
            if (*p != NULL) {
                Gv_Free3DBorder((Gv_3DBorder)*p);
                *p = NULL;
            }
            break;
        case GV_OPT_CURSOR:
            if (*(Gv_Cursor *)internalPtr != None) {
                Gv_FreeCursor(Gv_Display(gvwin), *(Gv_Cursor *)internalPtr);
                *(Gv_Cursor *)internalPtr = None;
            }
            break;
        }
    } else if (objPtr != NULL) {
        // Without an internal form the object itself identifies the resource, so the FromObj
        // variants are used. This must happen before the caller drops its reference to the object.
        // Strings have no case because they own nothing beyond the object.
        switch (type) {
        case GV_OPT_COLOR:
            Gv_FreeColorFromObj(gvwin, objPtr);
            break;
        case GV_OPT_FONT:
            Gv_FreeFontFromObj(gvwin, objPtr);
            break;
        case GV_OPT_BITMAP:
            Gv_FreeBitmapFromObj(gvwin, objPtr);
            break;
        case GV_OPT_BORDER:
            Gv_Free3DBorderFromObj(gvwin, objPtr);
            break;
        case GV_OPT_CURSOR:
            Gv_FreeCursorFromObj(gvwin, objPtr);
            break;
        }
    }
}

/*
 * GvObjIsEmpty --
 *	Whether a value is empty (NULL or a zero-length string).
 */
GV_LOCAL int GvObjIsEmpty(Tcl_Obj *objPtr)
{
    if (objPtr == NULL) {
        return 1;
    }
    int length;
    // Fetching the string may generate it for an object that has just an internal representation,
    // so emptiness is judged on the text whatever the type.
    Tcl_GetStringFromObj(objPtr, &length);
    return length == 0;
}

/*
 * GvDoObjConfig --
 *	Sets one option of a record from a value object, recording the old value into savedPtr
 *	when one is given (otherwise the old value is released). TCL_ERROR with the parser's
 *	message leaves the record unchanged.
 */
GV_LOCAL int GvDoObjConfig(Tcl_Interp *interp, char *recordPtr, GvCompiledOption *optionPtr,
                           Tcl_Obj *valuePtr, Gv_Window gvwin, GvSavedOptionItem *savedPtr)
{
    // The caller must already hold a reference to valuePtr. The old object is released before the
    // new one gains the record's reference, so setting an option to the object it already holds
    // could otherwise free it in between.
    const Gv_OptionTemplate *specPtr = optionPtr->templ;
    Tcl_Obj **slotPtrPtr = NULL;
    Tcl_Obj *oldPtr = NULL;
    if (specPtr->valueObjSlot >= 0) {
        slotPtrPtr = (Tcl_Obj **)(recordPtr + specPtr->valueObjSlot);
        oldPtr = *slotPtrPtr;
    }
    char *internalPtr = (specPtr->internalSlot >= 0) ? recordPtr + specPtr->internalSlot : NULL;
    GvInternalForm scratch;
    // Without a saved item the old internal bytes go to this local buffer, where they survive just
    // long enough to be released after the record has been overwritten.
    char *oldInternalPtr = (char *)&scratch;
    if (savedPtr != NULL) {
        // The item is filled in before parsing, but it counts only once Gv_SetOptions raises
        // numItems, so a failed parse leaves no trace in the block.
        savedPtr->option = optionPtr;
        savedPtr->valueObj = oldPtr;
        oldInternalPtr = (char *)&savedPtr->internalForm;
    }
    int nullOK = specPtr->flags & GV_OPT_NULL_OK;
    GvInternalForm newForm;
    // Zeroed bytes serve as the NULL or None internal form when an empty value is accepted, and
    // they fill the bytes that a narrower type does not write.
    memset(&newForm, 0, sizeof(newForm));
    int isDouble = 0;
    Tcl_Interp *i = interp;

    // All parsing and allocation happens before the record is touched, which is why the error
    // returns in this switch need no cleanup. With GV_OPT_NULL_OK, the types that support it turn
    // an empty value into a NULL object.
    switch (specPtr->type) {
    case GV_OPT_BOOLEAN:
        if (Tcl_GetBooleanFromObj(i, valuePtr, &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GV_OPT_INT:
        if (Tcl_GetIntFromObj(i, valuePtr, &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GV_OPT_DOUBLE:
        if (Tcl_GetDoubleFromObj(i, valuePtr, &newForm.doubleValue) != TCL_OK) {
            return TCL_ERROR;
        }
        isDouble = 1;
        break;
    case GV_OPT_STRING:
        // Nothing is stored in newForm for strings; the private copy is made further down, and
        // only if the option has an internal slot.
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        }
        break;
    case GV_OPT_STRING_TABLE: {
        char msg[64];
        const char *sw = specPtr->switchName;
        // Tcl uses this text as the noun in its error message, so the leading dash is removed:
        // "-state" produces an error starting with "bad state". Names of 64 characters or more are
        // truncated in the message.
        snprintf(msg, sizeof(msg), "%s", sw[0] == '-' ? sw + 1 : sw);
        // clientData is a NULL-terminated array of strings, and the stored form is the index of
        // the match. The flags value 0 lets unique abbreviations through.
        if (Tcl_GetIndexFromObj(i, valuePtr, (const char *const *)specPtr->clientData, msg, 0,
                                &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    }
    case GV_OPT_COLOR:
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        } else {
            // This adds one use of the colour, which is given back when the option is replaced,
            // restored or freed. The same pattern holds for fonts, bitmaps, borders and cursors.
            newForm.pointerValue = Gv_AllocColorFromObj(i, gvwin, valuePtr);
            if (newForm.pointerValue == NULL) {
                return TCL_ERROR;
            }
        }
        break;
    case GV_OPT_FONT:
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        } else {
            newForm.pointerValue = Gv_AllocFontFromObj(i, gvwin, valuePtr);
            if (newForm.pointerValue == NULL) {
                return TCL_ERROR;
            }
        }
        break;
    case GV_OPT_BITMAP: {
        Pixmap bitmap = None;
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        } else {
            bitmap = Gv_AllocBitmapFromObj(i, gvwin, valuePtr);
            if (bitmap == None) {
                return TCL_ERROR;
            }
        }
        // A Pixmap is an integer identifier, not a pointer, so its bytes are copied into the
        // zeroed form instead of being cast.
        memcpy(newForm.bytes, &bitmap, sizeof(bitmap));
        break;
    }
    case GV_OPT_BORDER:
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        } else {
            newForm.pointerValue = Gv_Alloc3DBorderFromObj(i, gvwin, valuePtr);
            if (newForm.pointerValue == NULL) {
                return TCL_ERROR;
            }
        }
        break;
    case GV_OPT_RELIEF:
        if (Gv_GetReliefFromObj(i, valuePtr, &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GV_OPT_CURSOR: {
        Gv_Cursor cursor = None;
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        } else {
            cursor = Gv_AllocCursorFromObj(i, gvwin, valuePtr);
            if (cursor == None) {
                return TCL_ERROR;
            }
        }
        memcpy(newForm.bytes, &cursor, sizeof(cursor));
        break;
    }
    case GV_OPT_JUSTIFY:
        if (Gv_GetJustifyFromObj(i, valuePtr, &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GV_OPT_ANCHOR:
        if (Gv_GetAnchorFromObj(i, valuePtr, &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GV_OPT_PIXELS:
        if (Gv_GetPixelsFromObj(i, gvwin, valuePtr, &newForm.intValue) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GV_OPT_WINDOW: {
        Gv_Window win = NULL;
        if (nullOK && GvObjIsEmpty(valuePtr)) {
            valuePtr = NULL;
        } else if (GvGetWindowFromObj(i, gvwin, valuePtr, &win) != TCL_OK) {
            return TCL_ERROR;
        }
        // The window is recorded without taking ownership, so replacing or freeing the option
        // releases nothing for it.
        newForm.pointerValue = win;
        break;
    }
    // Reached for a template type that cannot be set, for example when a synonym points to another
    // synonym.
    default:
        if (interp != NULL) {
            char buf[64];
            snprintf(buf, sizeof(buf), "bad config table: unknown type %d", specPtr->type);
            Tcl_SetResult(interp, buf, TCL_VOLATILE);
        }
        return TCL_ERROR;
    }

    if (internalPtr != NULL) {
        // The size must match the record member exactly, because copying eight bytes into an int
        // member would overwrite its neighbour. GvInternalSize makes the same choice when
        // restoring, so a new option type has to be handled in both places.
        size_t size = isDouble ? sizeof(double) : sizeof(void *);
        if (specPtr->type == GV_OPT_BOOLEAN || specPtr->type == GV_OPT_INT ||
            specPtr->type == GV_OPT_STRING_TABLE || specPtr->type == GV_OPT_RELIEF ||
            specPtr->type == GV_OPT_JUSTIFY || specPtr->type == GV_OPT_ANCHOR ||
            specPtr->type == GV_OPT_PIXELS) {
            size = sizeof(int);
        }
        // The old bytes are saved before being overwritten. They are the last pointer to the old
        // resource, and either the release below or the saved item needs them.
        memcpy(oldInternalPtr, internalPtr, size);
        if (specPtr->type == GV_OPT_STRING) {
            char *copy = NULL;
            if (valuePtr != NULL) {
                int length;
                const char *s = Tcl_GetStringFromObj(valuePtr, &length);
                // The copy includes the terminating zero, so a three-character value takes four
                // bytes. A NULL value stores a NULL pointer, which differs from a stored empty
                // string.
                copy = Tcl_Alloc((unsigned)length + 1);
                memcpy(copy, s, (size_t)length + 1);
            }
            memcpy(internalPtr, &copy, sizeof(copy));
        } else {
            memcpy(internalPtr, newForm.bytes, size);
        }
    }
    // A cursor option also acts on the window at once, whether or not the record keeps an internal
    // form. An accepted empty value passes None.
    if (specPtr->type == GV_OPT_CURSOR && gvwin != NULL) {
        Gv_Cursor cursor;
        memcpy(&cursor, newForm.bytes, sizeof(cursor));
        Gv_DefineCursor(gvwin, cursor);
    }
    // The old value is released only after the new one has been acquired, so setting the same
    // shared colour or font again does not drop its last use in between. With a saved item nothing
    // is released, since the item now owns the old object reference and resource.
    if (savedPtr == NULL) {
        if (optionPtr->flags & GV_OPTION_NEEDS_FREEING) {
            GvFreeResources(optionPtr, oldPtr, internalPtr ? oldInternalPtr : NULL, gvwin);
        }
        if (oldPtr != NULL) {
            Tcl_DecrRefCount(oldPtr);
        }
    }
    // The record takes its own reference to the new object. For an accepted empty value the slot
    // becomes NULL, not an empty object.
    if (slotPtrPtr != NULL) {
        *slotPtrPtr = valuePtr;
        if (valuePtr != NULL) {
            Tcl_IncrRefCount(valuePtr);
        }
    }
    return TCL_OK;
}

/*
 * Gv_InitOptions --
 *	Gives every option of a record its initial value: from the option database, the
 *	platform's system default or the template's default. TCL_ERROR with context in the
 *	error information; options set before stay set.
 */
int Gv_InitOptions(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable, Gv_Window gvwin)
{
    GvOptionTable *tablePtr = optionTable;
    // Chained tables are initialised first, so if both tables describe the same record slot, the
    // value from this table is the one that remains.
    if (tablePtr->next != NULL &&
        Gv_InitOptions(interp, recordPtr, tablePtr->next, gvwin) != TCL_OK) {
        return TCL_ERROR;
    }
    enum { SOURCE_DATABASE, SOURCE_SYSTEM, SOURCE_DEFAULT };
    for (int i = 0; i < tablePtr->numOptions; i++) {
        GvCompiledOption *optionPtr = &tablePtr->options[i];
        const Gv_OptionTemplate *specPtr = optionPtr->templ;
        // GV_OPT_DONT_SET_DEFAULT skips the option database as well as the default, leaving the
        // record's bytes as the caller prepared them.
        if (specPtr->type == GV_OPT_SYNONYM || (specPtr->flags & GV_OPT_DONT_SET_DEFAULT)) {
            continue;
        }
        Tcl_Obj *valuePtr = NULL;
        int source = SOURCE_DEFAULT;
        // Without a window or a resource name the option database and the system default are both
        // passed over, leaving just the template default.
        if (optionPtr->resourceNameUid != NULL && gvwin != NULL) {
            Gv_Uid value =
                Gv_GetOption(gvwin, optionPtr->resourceNameUid, optionPtr->resourceClassUid);
            if (value != NULL) {
                valuePtr = Tcl_NewStringObj(value, -1);
                source = SOURCE_DATABASE;
            }
        }
        if (valuePtr == NULL && optionPtr->resourceNameUid != NULL && gvwin != NULL) {
            valuePtr = GvpGetSystemDefault(gvwin, specPtr->resourceName, specPtr->resourceClass);
            if (valuePtr != NULL) {
                source = SOURCE_SYSTEM;
            }
        }
        if (valuePtr == NULL) {
            // The monochrome text takes the place of the normal default for colours and borders on
            // displays of depth 1 or less, if the template supplies one.
            if (gvwin != NULL &&
                (specPtr->type == GV_OPT_COLOR || specPtr->type == GV_OPT_BORDER) &&
                Gv_Depth(gvwin) <= 1 && optionPtr->extra.monoColorPtr != NULL) {
                valuePtr = optionPtr->extra.monoColorPtr;
            } else {
                valuePtr = optionPtr->defaultObj;
            }
            source = SOURCE_DEFAULT;
        }
        // An option with no value from any source is left untouched, so the caller must have put a
        // usable value in the record, normally zero bytes.
        if (valuePtr == NULL) {
            continue;
        }
        // A new string object starts with no references, and GvDoObjConfig needs the caller to
        // hold one. The matching decrement frees the object if the record did not keep it.
        Tcl_IncrRefCount(valuePtr);
        // With no saved item, the current contents of the slots are treated as an old value and
        // released. The record must therefore be zero-filled before its first initialisation, or
        // random bytes would be freed as pointers.
        int code = GvDoObjConfig(interp, recordPtr, optionPtr, valuePtr, gvwin, NULL);
        Tcl_DecrRefCount(valuePtr);
        if (code != TCL_OK) {
            if (interp != NULL) {
                // The texts are indexed by the source enumeration above, so both must stay in the
                // same order.
                static const char *const what[] = {"database entry for", "system default for",
                                                   "default value for"};
                char msg[200];
                if (gvwin != NULL) {
                    // Names are cut to 50 characters to keep the context within the buffer.
                    snprintf(msg, sizeof(msg), "\n    (%s \"%.50s\" in widget \"%.50s\")",
                             what[source], specPtr->switchName, Gv_PathName(gvwin));
                } else {
                    snprintf(msg, sizeof(msg), "\n    (%s \"%.50s\")", what[source],
                             specPtr->switchName);
                }
                Tcl_AddErrorInfo(interp, msg);
            }
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * Gv_SetOptions --
 *	Applies name/value pairs to a record in order. With a saved-options block the changes
 *	are recorded and a failure undoes all of them; the change masks of the options set are
 *	ORed into *maskPtr. TCL_ERROR with a message and context on failure.
 */
int Gv_SetOptions(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable, int objc,
                  Tcl_Obj *const objv[], Gv_Window gvwin, Gv_SavedOptions *savePtr, int *maskPtr)
{
    GvOptionTable *tablePtr = optionTable;
    Gv_SavedOptions *lastSavePtr = savePtr;
    int mask = 0;
    // The block's previous contents are overwritten without being released, so a block still
    // holding saved values must be restored or freed before it is used again.
    if (savePtr != NULL) {
        savePtr->record = recordPtr;
        savePtr->window = gvwin;
        savePtr->numItems = 0;
        savePtr->next = NULL;
    }
    for (; objc > 0; objc -= 2, objv += 2) {
        // The name is looked up before the check for a value, so an unknown last name without a
        // value reports "unknown option".
        GvCompiledOption *optionPtr = GvGetOptionFromObj(interp, objv[0], tablePtr);
        if (optionPtr == NULL) {
            goto error;
        }
        if (optionPtr->templ->type == GV_OPT_SYNONYM) {
            optionPtr = optionPtr->extra.synonymPtr;
        }
        // Catches an odd argument count when the last name is reached. Pairs before it have
        // already been applied and are undone only if a saved-options block was given.
        if (objc < 2) {
            if (interp != NULL) {
                Tcl_AppendResult(interp, "value for \"", Tcl_GetString(objv[0]), "\" missing",
                                 (char *)NULL);
            }
            goto error;
        }
        GvSavedOptionItem *itemPtr = NULL;
        if (savePtr != NULL) {
            // The caller's block holds GV_NUM_SAVED_OPTIONS items; when the current block is full,
            // another is allocated and linked at the end. Items thus stay in the order they were
            // set, from the first block to the last, which the restore relies on.
            if (lastSavePtr->numItems >= GV_NUM_SAVED_OPTIONS) {
                Gv_SavedOptions *n = (Gv_SavedOptions *)Tcl_Alloc(sizeof(Gv_SavedOptions));
                n->record = recordPtr;
                n->window = gvwin;
                n->numItems = 0;
                n->next = NULL;
                lastSavePtr->next = n;
                lastSavePtr = n;
            }
            itemPtr = &lastSavePtr->items[lastSavePtr->numItems];
        }
        if (GvDoObjConfig(interp, recordPtr, optionPtr, objv[1], gvwin, itemPtr) != TCL_OK) {
            if (interp != NULL) {
                char msg[100];
                snprintf(msg, sizeof(msg), "\n    (processing \"%.40s\" option)",
                         Tcl_GetString(objv[0]));
                Tcl_AddErrorInfo(interp, msg);
            }
            goto error;
        }
        if (savePtr != NULL) {
            // Counting the item only after success keeps the rollback from processing an option
            // that was not changed.
            lastSavePtr->numItems++;
        }
        // After a synonym has been resolved, the mask is that of the real option.
        mask |= optionPtr->templ->changeMask;
    }
    // The result is assigned, so earlier contents of *maskPtr are replaced. It is 0 for an empty
    // argument list, and on failure *maskPtr is not written.
    if (maskPtr != NULL) {
        *maskPtr = mask;
    }
    return TCL_OK;

error:
    // The rollback also empties the block and frees its overflow blocks, so after an error the
    // caller has nothing left to restore or free.
    if (savePtr != NULL) {
        Gv_RestoreSavedOptions(savePtr);
    }
    return TCL_ERROR;
}

/*
 * GvInternalSize --
 *	Bytes of an option's internal form.
 */
GV_LOCAL size_t GvInternalSize(int type)
{
    // These sizes must agree with those used in GvDoObjConfig when the old bytes were saved. The
    // default covers pointers and the X identifiers, which are copied there at pointer size.
    switch (type) {
    case GV_OPT_DOUBLE:
        return sizeof(double);
    case GV_OPT_BOOLEAN:
    case GV_OPT_INT:
    case GV_OPT_STRING_TABLE:
    case GV_OPT_RELIEF:
    case GV_OPT_JUSTIFY:
    case GV_OPT_ANCHOR:
    case GV_OPT_PIXELS:
        return sizeof(int);
    default:
        return sizeof(void *);
    }
}

/*
 * Gv_RestoreSavedOptions --
 *	Undoes the changes recorded in a block (last first) and frees its overflow blocks.
 */
void Gv_RestoreSavedOptions(Gv_SavedOptions *savePtr)
{
    // Later blocks hold later changes, so they are undone before this one.
    if (savePtr->next != NULL) {
        Gv_RestoreSavedOptions(savePtr->next);
        Tcl_Free((char *)savePtr->next);
        savePtr->next = NULL;
    }
    // Reverse order matters when an option was set twice. Going from A to B to C saves A in item 0
    // and B in item 1; undoing item 1 frees C and puts B back, then undoing item 0 frees B and
    // puts A back.
    for (int i = savePtr->numItems - 1; i >= 0; i--) {
        GvSavedOptionItem *itemPtr = &savePtr->items[i];
        GvCompiledOption *optionPtr = itemPtr->option;
        const Gv_OptionTemplate *specPtr = optionPtr->templ;
        char *recordPtr = (char *)savePtr->record;
        Tcl_Obj *newPtr = NULL;
        if (specPtr->valueObjSlot >= 0) {
            newPtr = *(Tcl_Obj **)(recordPtr + specPtr->valueObjSlot);
        }
        char *internalPtr = (specPtr->internalSlot >= 0) ? recordPtr + specPtr->internalSlot : NULL;
        if (optionPtr->flags & GV_OPTION_NEEDS_FREEING) {
            // Releases the value now in the record, which is the one being abandoned. It has to
            // precede the copy below, which overwrites the last pointer to it.
            GvFreeResources(optionPtr, newPtr, internalPtr, savePtr->window);
        }
        if (newPtr != NULL) {
            Tcl_DecrRefCount(newPtr);
        }
        // The reference held by the saved item moves back to the record, so no count is changed.
        if (specPtr->valueObjSlot >= 0) {
            *(Tcl_Obj **)(recordPtr + specPtr->valueObjSlot) = itemPtr->valueObj;
        }
        if (specPtr->type == GV_OPT_SYNONYM || specPtr->type == GV_OPT_END || specPtr->type < 0 ||
            specPtr->type > GV_OPT_END) {
            Tcl_Panic("bad option type in Gv_RestoreSavedOptions");
        }
        if (internalPtr != NULL) {
            // Ownership of the old resource returns to the record along with its bytes.
            memcpy(internalPtr, itemPtr->internalForm.bytes, GvInternalSize(specPtr->type));
            // The window's cursor is state outside the record, so it has to be set again
            // separately to match the restored value.
            if (specPtr->type == GV_OPT_CURSOR && savePtr->window != NULL) {
                Gv_DefineCursor(savePtr->window, *(Gv_Cursor *)internalPtr);
            }
        }
    }
    // With the count at zero, a further restore or free of this block finds no items.
    savePtr->numItems = 0;
}

/*
 * Gv_FreeSavedOptions --
 *	Makes the recorded changes final: releases the saved old values and frees the overflow
 *	blocks.
 */
void Gv_FreeSavedOptions(Gv_SavedOptions *savePtr)
{
    // Order does not matter for correctness here, since each saved value is released independently
    // of the others. The overflow blocks were allocated by Gv_SetOptions; the first block belongs
    // to the caller and is not freed.
    if (savePtr->next != NULL) {
        Gv_FreeSavedOptions(savePtr->next);
        Tcl_Free((char *)savePtr->next);
        savePtr->next = NULL;
    }
    for (int i = savePtr->numItems - 1; i >= 0; i--) {
        GvSavedOptionItem *itemPtr = &savePtr->items[i];
        GvCompiledOption *optionPtr = itemPtr->option;
        if (optionPtr->flags & GV_OPTION_NEEDS_FREEING) {
            // The saved copy of the internal form is passed, not the record's slot, so the new
            // value in the record stays intact. Without an internal slot the saved bytes were not
            // filled in, so NULL is passed and the object is used instead.
            GvFreeResources(optionPtr, itemPtr->valueObj,
                            optionPtr->templ->internalSlot >= 0 ? itemPtr->internalForm.bytes
                                                                : NULL,
                            savePtr->window);
        }
        if (itemPtr->valueObj != NULL) {
            Tcl_DecrRefCount(itemPtr->valueObj);
        }
    }
    savePtr->numItems = 0;
}

/*
 * Gv_FreeConfigOptions --
 *	Releases every value a record holds for the options of a table chain.
 */
void Gv_FreeConfigOptions(char *recordPtr, Gv_OptionTable optionTable, Gv_Window gvwin)
{
    // Call this while the record and the window still exist, because bitmaps and cursors are
    // released through the window's display. The table reference itself is not dropped.
    for (GvOptionTable *t = optionTable; t != NULL; t = t->next) {
        for (int i = 0; i < t->numOptions; i++) {
            GvCompiledOption *optionPtr = &t->options[i];
            const Gv_OptionTemplate *specPtr = optionPtr->templ;
            if (specPtr->type == GV_OPT_SYNONYM) {
                continue;
            }
            Tcl_Obj *oldPtr = NULL;
            if (specPtr->valueObjSlot >= 0) {
                Tcl_Obj **slot = (Tcl_Obj **)(recordPtr + specPtr->valueObjSlot);
                // The slot is cleared before the release, so a chained table that describes the
                // same slot, or a repeated call, finds no object to release again.
                oldPtr = *slot;
                *slot = NULL;
            }
            char *internalPtr =
                (specPtr->internalSlot >= 0) ? recordPtr + specPtr->internalSlot : NULL;
            // Resources go before the object, because an option without an internal slot needs the
            // object to identify what to release. GvFreeResources also clears the internal form;
            // plain numbers are left as they are.
            if (optionPtr->flags & GV_OPTION_NEEDS_FREEING) {
                GvFreeResources(optionPtr, oldPtr, internalPtr, gvwin);
            }
            if (oldPtr != NULL) {
                Tcl_DecrRefCount(oldPtr);
            }
        }
    }
}

/*
 * GvGetObjectForOption --
 *	An option's value built from its internal form (for options without a value object).
 */
GV_LOCAL Tcl_Obj *GvGetObjectForOption(char *recordPtr, GvCompiledOption *optionPtr,
                                       Gv_Window gvwin)
{
    // The option must have an internal slot, since the offset is added without a test;
    // GvCurrentValue checks this first. The returned object is new and has no references yet.
    const Gv_OptionTemplate *specPtr = optionPtr->templ;
    char *internalPtr = recordPtr + specPtr->internalSlot;
    void *p = *(void **)internalPtr;
    const char *s = NULL;
    switch (specPtr->type) {
    case GV_OPT_BOOLEAN:
    case GV_OPT_INT:
    case GV_OPT_PIXELS:
        return Tcl_NewIntObj(*(int *)internalPtr);
    case GV_OPT_DOUBLE:
        return Tcl_NewDoubleObj(*(double *)internalPtr);
    case GV_OPT_STRING:
        s = (const char *)p;
        break;
    case GV_OPT_STRING_TABLE:
        // The stored number is an index into the string array, so a record holding 1 is shown as
        // the second string.
        s = ((const char *const *)specPtr->clientData)[*(int *)internalPtr];
        break;
    case GV_OPT_COLOR:
        s = p ? Gv_NameOfColor((XColor *)p) : NULL;
        break;
    case GV_OPT_FONT:
        s = p ? Gv_NameOfFont((Gv_Font)p) : NULL;
        break;
    case GV_OPT_BITMAP:
        s = (*(Pixmap *)internalPtr != None)
                ? Gv_NameOfBitmap(Gv_Display(gvwin), *(Pixmap *)internalPtr)
                : NULL;
        break;
    case GV_OPT_BORDER:
        s = p ? Gv_NameOf3DBorder((Gv_3DBorder)p) : NULL;
        break;
    case GV_OPT_RELIEF:
        s = Gv_NameOfRelief(*(int *)internalPtr);
        break;
    case GV_OPT_CURSOR:
        s = (*(Gv_Cursor *)internalPtr != None)
                ? Gv_NameOfCursor(Gv_Display(gvwin), *(Gv_Cursor *)internalPtr)
                : NULL;
        break;
    case GV_OPT_JUSTIFY:
        s = Gv_NameOfJustify(*(int *)internalPtr);
        break;
    case GV_OPT_ANCHOR:
        s = Gv_NameOfAnchor(*(int *)internalPtr);
        break;
    case GV_OPT_WINDOW:
        // The record keeps a window pointer, but scripts see the window by its path name.
        s = p ? Gv_PathName((Gv_Window)p) : NULL;
        break;
    default:
        Tcl_Panic("bad option type in GetObjectForOption");
    }
    // NULL and None values are reported as an empty string, the same text that sets them under
    // GV_OPT_NULL_OK.
    return Tcl_NewStringObj(s ? s : "", -1);
}

/*
 * GvCurrentValue --
 *	An option's current value: its value object, or one built from the internal form.
 */
GV_LOCAL Tcl_Obj *GvCurrentValue(char *recordPtr, GvCompiledOption *optionPtr, Gv_Window gvwin)
{
    const Gv_OptionTemplate *specPtr = optionPtr->templ;
    // The value object is preferred because it returns the text as the user gave it, such as a
    // size with units, while the internal form would give just the converted number.
    if (specPtr->valueObjSlot >= 0) {
        Tcl_Obj *objPtr = *(Tcl_Obj **)(recordPtr + specPtr->valueObjSlot);
        // This is the record's own object, with no reference added. A caller that keeps it must
        // take a reference, and must not modify it in place.
        return objPtr ? objPtr : Tcl_NewObj();
    }
    if (specPtr->internalSlot >= 0) {
        return GvGetObjectForOption(recordPtr, optionPtr, gvwin);
    }
    // An option without either slot stores nothing in the record, so an empty value is reported.
    return Tcl_NewObj();
}

/*
 * GvGetConfigList --
 *	The description list of one option: {switch name class default current}.
 */
GV_LOCAL Tcl_Obj *GvGetConfigList(char *recordPtr, GvCompiledOption *optionPtr, Gv_Window gvwin)
{
    const Gv_OptionTemplate *specPtr = optionPtr->templ;
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(specPtr->switchName, -1));
    // A synonym gives a list of two elements, its own name and that of its target, for example
    // {-bd -borderwidth}, so the list length tells readers which kind they have.
    if (specPtr->type == GV_OPT_SYNONYM) {
        Tcl_ListObjAppendElement(
            NULL, listPtr, Tcl_NewStringObj(optionPtr->extra.synonymPtr->templ->switchName, -1));
        return listPtr;
    }
    Tcl_ListObjAppendElement(
        NULL, listPtr, Tcl_NewStringObj(specPtr->resourceName ? specPtr->resourceName : "", -1));
    Tcl_ListObjAppendElement(
        NULL, listPtr, Tcl_NewStringObj(specPtr->resourceClass ? specPtr->resourceClass : "", -1));
    Tcl_Obj *defPtr = optionPtr->defaultObj;
    // Uses the same test as Gv_InitOptions, so the default reported is the template default that
    // would be applied on this window. Values from the option database are not considered.
    if (gvwin != NULL && (specPtr->type == GV_OPT_COLOR || specPtr->type == GV_OPT_BORDER) &&
        Gv_Depth(gvwin) <= 1 && optionPtr->extra.monoColorPtr != NULL) {
        defPtr = optionPtr->extra.monoColorPtr;
    }
    // Appending adds the list's own reference, so the table's shared default object can be put in
    // the list directly.
    Tcl_ListObjAppendElement(NULL, listPtr, defPtr ? defPtr : Tcl_NewObj());
    Tcl_ListObjAppendElement(NULL, listPtr, GvCurrentValue(recordPtr, optionPtr, gvwin));
    return listPtr;
}

/*
 * Gv_GetOptionInfo --
 *	The description of one option (namePtr given) or of all options of the table chain.
 *	NULL with a message for an unknown option.
 */
Tcl_Obj *Gv_GetOptionInfo(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable,
                          Tcl_Obj *namePtr, Gv_Window gvwin)
{
    GvOptionTable *tablePtr = optionTable;
    if (namePtr != NULL) {
        GvCompiledOption *optionPtr = GvGetOptionFromObj(interp, namePtr, tablePtr);
        if (optionPtr == NULL) {
            return NULL;
        }
        // Asking for a synonym by name describes its target in full, whereas the listing of all
        // options below shows the synonym as a pair.
        if (optionPtr->templ->type == GV_OPT_SYNONYM) {
            optionPtr = optionPtr->extra.synonymPtr;
        }
        return GvGetConfigList(recordPtr, optionPtr, gvwin);
    }
    Tcl_Obj *resultPtr = Tcl_NewListObj(0, NULL);
    // Options come in template order, this table before its chained ones. An option name repeated
    // along the chain is listed once per table.
    for (GvOptionTable *t = tablePtr; t != NULL; t = t->next) {
        for (int i = 0; i < t->numOptions; i++) {
            Tcl_ListObjAppendElement(NULL, resultPtr,
                                     GvGetConfigList(recordPtr, &t->options[i], gvwin));
        }
    }
    return resultPtr;
}

/*
 * Gv_GetOptionValue --
 *	The current value of one option. NULL with a message for an unknown option.
 */
Tcl_Obj *Gv_GetOptionValue(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable,
                           Tcl_Obj *namePtr, Gv_Window gvwin)
{
    // The name may be an abbreviation, and the lookup result is cached in namePtr for later calls
    // with the same table.
    GvCompiledOption *optionPtr = GvGetOptionFromObj(interp, namePtr, optionTable);
    if (optionPtr == NULL) {
        return NULL;
    }
    if (optionPtr->templ->type == GV_OPT_SYNONYM) {
        optionPtr = optionPtr->extra.synonymPtr;
    }
    // The result may be the object stored in the record, so the caller must not drop a reference
    // it has not taken.
    return GvCurrentValue(recordPtr, optionPtr, gvwin);
}

/*
 * GvDebugConfig --
 *	(refCount, numOptions, first option name) for a registered table and its chain, or an
 *	empty list when the table is not registered in the interpreter.
 */
Tcl_Obj *GvDebugConfig(Tcl_Interp *interp, Gv_OptionTable table)
{
    Tcl_Obj *resultPtr = Tcl_NewListObj(0, NULL);
    Tcl_HashTable *hashTablePtr = (Tcl_HashTable *)Tcl_GetAssocData(interp, GV_REGISTRY_KEY, NULL);
    if (hashTablePtr == NULL || table == NULL) {
        return resultPtr;
    }
    Tcl_HashSearch search;
    int registered = 0;
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(hashTablePtr, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        // The handle is compared by address with the registered tables before anything is read
        // through it, so a handle to a table that is no longer registered gives an empty list.
        if (Tcl_GetHashValue(h) == (ClientData)table) {
            registered = 1;
            break;
        }
    }
    if (!registered) {
        return resultPtr;
    }
    // Each table contributes three elements, so a chain of two tables gives a flat list of six. An
    // empty table shows an empty string in place of the option name.
    for (GvOptionTable *t = table; t != NULL; t = t->next) {
        Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewIntObj(t->refCount));
        Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewIntObj(t->numOptions));
        Tcl_ListObjAppendElement(
            NULL, resultPtr,
            Tcl_NewStringObj(t->numOptions > 0 ? t->options[0].templ->switchName : "", -1));
    }
    return resultPtr;
}
