/*
 * gvBind.cpp --
 *
 *	The binding engine: binding tables with their event rings, parsing event sequences,
 *	script and C bindings, matching the recent events against the bound sequences (most
 *	specific wins, virtual events through the application's virtual-event table),
 *	%-substitution, running the scripts with break and continue, the binding tags of windows,
 *	and the application's binding state.
 */
#include "gvBindInt.h"
#include <ctype.h>
#include <stdio.h>

/* Modifier names in the order they are printed (the first name of a mask is used). */
typedef struct GvModInfo {
    // InitNameTables stores pointers to these entries in modTable, so an entry has to live as long
    // as the process; the array is static for that reason.
    const char *name;
    // A mask of 0 adds nothing to a pattern's needMods. Such an entry is accepted by the parser,
    // while GvGetPatternString skips it because 0 has no bit in common with the needed modifiers.
    unsigned long mask;
    int clickCount; /* 2, 3, 4 for Double, Triple, Quadruple; 0 otherwise */
} GvModInfo;

// The order matters for printing: GvGetPatternString walks from the top and clears each bit it has
// printed, so Mod1Mask comes out as "Mod1" and not as "M1" or "Command". Both that walk and
// InitNameTables stop at the NULL name, which must stay last.
static const GvModInfo modArray[] = {
    {"Control", ControlMask, 0},
    {"Shift", ShiftMask, 0},
    {"Lock", LockMask, 0},
    {"Meta", GV_META_MASK, 0},
    {"M", GV_META_MASK, 0},
    {"Alt", GV_ALT_MASK, 0},
    {"B1", Button1Mask, 0},
    {"Button1", Button1Mask, 0},
    {"B2", Button2Mask, 0},
    {"Button2", Button2Mask, 0},
    {"B3", Button3Mask, 0},
    {"Button3", Button3Mask, 0},
    {"B4", Button4Mask, 0},
    {"Button4", Button4Mask, 0},
    {"B5", Button5Mask, 0},
    {"Button5", Button5Mask, 0},
    {"Mod1", Mod1Mask, 0},
    {"M1", Mod1Mask, 0},
    {"Command", Mod1Mask, 0},
    {"Mod2", Mod2Mask, 0},
    {"M2", Mod2Mask, 0},
    {"Option", Mod2Mask, 0},
    {"Mod3", Mod3Mask, 0},
    {"M3", Mod3Mask, 0},
    {"Mod4", Mod4Mask, 0},
    {"M4", Mod4Mask, 0},
    {"Mod5", Mod5Mask, 0},
    {"M5", Mod5Mask, 0},
    {"Double", 0, 2},
    {"Triple", 0, 3},
    {"Quadruple", 0, 4},
    {"Any", 0, 0},
    {NULL, 0, 0},
};

/* Event type names in the order they are printed. */
typedef struct GvEventInfo {
    // Several names may share one type. Parsing accepts each of them, but printing stops at the
    // first entry with the type, so a sequence entered as <KeyPress-Return> is printed as
    // <Key-Return>.
    const char *name;
    int type;
    // The X event mask handed back to the creator of a binding, so that it can select the events
    // the sequence needs. Release types include the press bit as well as their own.
    unsigned long eventMask;
} GvEventInfo;

// Key must stay ahead of KeyPress and Button ahead of ButtonPress, or the printed form of existing
// bindings changes. The NULL name ends both the table build and the search in GvGetPatternString.
static const GvEventInfo eventArray[] = {
    {"Key", KeyPress, KeyPressMask},
    {"KeyPress", KeyPress, KeyPressMask},
    {"KeyRelease", KeyRelease, KeyPressMask | KeyReleaseMask},
    {"Button", ButtonPress, ButtonPressMask},
    {"ButtonPress", ButtonPress, ButtonPressMask},
    {"ButtonRelease", ButtonRelease, ButtonPressMask | ButtonReleaseMask},
    {"Motion", MotionNotify, ButtonPressMask | PointerMotionMask},
    {"Enter", EnterNotify, EnterWindowMask},
    {"Leave", LeaveNotify, LeaveWindowMask},
    {"FocusIn", FocusIn, FocusChangeMask},
    {"FocusOut", FocusOut, FocusChangeMask},
    {"Expose", Expose, ExposureMask},
    {"Visibility", VisibilityNotify, VisibilityChangeMask},
    {"Destroy", DestroyNotify, StructureNotifyMask},
    {"Unmap", UnmapNotify, StructureNotifyMask},
    {"Map", MapNotify, StructureNotifyMask},
    {"Reparent", ReparentNotify, StructureNotifyMask},
    {"Configure", ConfigureNotify, StructureNotifyMask},
    {"Gravity", GravityNotify, StructureNotifyMask},
    {"Circulate", CirculateNotify, StructureNotifyMask},
    {"Property", PropertyNotify, PropertyChangeMask},
    {"Colormap", ColormapNotify, ColormapChangeMask},
    {"Activate", GV_ACTIVATE_EVENT, GV_ACTIVATE_MASK},
    {"Deactivate", GV_DEACTIVATE_EVENT, GV_ACTIVATE_MASK},
    {"MouseWheel", GV_MOUSE_WHEEL_EVENT, GV_MOUSE_WHEEL_MASK},
    {NULL, 0, 0},
};

/* Value names of %-substitution and event generate. */
const GvStateMapEntry gvNotifyDetail[] = {
    {NotifyAncestor, "NotifyAncestor"},
    {NotifyVirtual, "NotifyVirtual"},
    {NotifyInferior, "NotifyInferior"},
    {NotifyNonlinear, "NotifyNonlinear"},
    {NotifyNonlinearVirtual, "NotifyNonlinearVirtual"},
    {NotifyPointer, "NotifyPointer"},
    {NotifyPointerRoot, "NotifyPointerRoot"},
    {NotifyDetailNone, "NotifyDetailNone"},
    {-1, NULL},
};
// Names for %m, shared by crossing and focus events, whose mode fields use the same X constants.
// The entry with key -1 and a NULL name closes the table.
const GvStateMapEntry gvNotifyMode[] = {
    {NotifyNormal, "NotifyNormal"},
    {NotifyGrab, "NotifyGrab"},
    {NotifyUngrab, "NotifyUngrab"},
    {NotifyWhileGrabbed, "NotifyWhileGrabbed"},
    {-1, NULL},
};
// Names for the place field of circulate events, given out by %p.
const GvStateMapEntry gvCirculatePlace[] = {
    {PlaceOnTop, "PlaceOnTop"},
    {PlaceOnBottom, "PlaceOnBottom"},
    {-1, NULL},
};
// Names for %s on visibility events; for key, button, motion, crossing and virtual events %s is a
// number instead.
const GvStateMapEntry gvVisibilityState[] = {
    {VisibilityUnobscured, "VisibilityUnobscured"},
    {VisibilityPartiallyObscured, "VisibilityPartiallyObscured"},
    {VisibilityFullyObscured, "VisibilityFullyObscured"},
    {-1, NULL},
};

/* Name lookups, built once per process with the keysym tables. */
static Tcl_HashTable modTable;
// Maps a type name to its GvEventInfo entry in eventArray. Like modTable it is filled by
// InitNameTables and only read afterwards.
static Tcl_HashTable eventTable;
// Set under bindMutex once both tables are filled; InitNameTables also reads it without the lock
// as a quick way out.
static int nameTablesInit = 0;
TCL_DECLARE_MUTEX(bindMutex)

/* Event categories by type. */
static const int eventCategories[GV_LAST_EVENT] = {
    0,
    0,
    GV_EV_KEY,
    GV_EV_KEY,
    GV_EV_BUTTON,
    GV_EV_BUTTON,
    GV_EV_MOTION,
    GV_EV_CROSSING,
    GV_EV_CROSSING,
    GV_EV_FOCUS,
    GV_EV_FOCUS,
    0,
    GV_EV_EXPOSE,
    GV_EV_EXPOSE,
    0,
    GV_EV_VISIBILITY,
    GV_EV_CREATE,
    GV_EV_DESTROY,
    GV_EV_UNMAP,
    GV_EV_MAP,
    0,
    GV_EV_REPARENT,
    GV_EV_CONFIG,
    0,
    GV_EV_GRAVITY,
    0,
    GV_EV_CIRC,
    0,
    GV_EV_PROP,
    0,
    0,
    0,
    GV_EV_COLORMAP,
    0,
    0,
    GV_EV_VIRTUAL,
    GV_EV_ACTIVATE,
    GV_EV_ACTIVATE,
    GV_EV_KEY,
};

/*
 * GvEventCategory --
 *	The GV_EV_* category of an event type (0 for types without fields of interest).
 */
int GvEventCategory(int type)
{
    // The type is used directly as an array index, so anything outside the table is turned away
    // first. This matters for ring slots and generated events: an empty slot has type -1 and gets
    // category 0.
    if (type < 0 || type >= GV_LAST_EVENT) {
        return 0;
    }
    return eventCategories[type];
}

/* Builds the modifier and event-type name tables once per process. */
GV_LOCAL void InitNameTables(void)
{
    // Each table creation and each parse comes through here, so the usual case returns without
    // taking the lock. The second test below, made under the lock, stops two threads that both got
    // past this one from building the tables twice.
    if (nameTablesInit) {
        return;
    }
    Tcl_MutexLock(&bindMutex);
    if (!nameTablesInit) {
        Tcl_InitHashTable(&modTable, TCL_STRING_KEYS);
        for (const GvModInfo *m = modArray; m->name != NULL; m++) {
            int isNew;
            Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&modTable, m->name, &isNew);
            Tcl_SetHashValue(hPtr, (ClientData)m);
        }
        Tcl_InitHashTable(&eventTable, TCL_STRING_KEYS);
        for (const GvEventInfo *e = eventArray; e->name != NULL; e++) {
            int isNew;
            Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&eventTable, e->name, &isNew);
            // The first entry of a name is the one kept, should a name ever be listed twice in
            // eventArray.
            if (isNew) {
                Tcl_SetHashValue(hPtr, (ClientData)e);
            }
        }
        // The flag goes up only after both tables are complete, since the test at the top of the
        // function reads it without the lock.
        nameTablesInit = 1;
    }
    Tcl_MutexUnlock(&bindMutex);
    // Called after the unlock, so the keysym tables are set up without bindMutex being held.
    GvInitKeysymTables();
}

/*
 * Gv_CreateBindingTable --
 *	A new, empty binding table whose scripts run in interp. Free it with
 *	Gv_DeleteBindingTable.
 */
Gv_BindingTable Gv_CreateBindingTable(Tcl_Interp *interp)
{
    // Sequences are parsed against the name tables, so they have to exist before the first binding
    // can be made.
    InitNameTables();
    GvBindTable *bindPtr = (GvBindTable *)Tcl_Alloc(sizeof(GvBindTable));
    memset(bindPtr, 0, sizeof(GvBindTable));
    for (int i = 0; i < GV_EVENT_BUFFER_SIZE; i++) {
        // No pattern has event type -1, so an unused slot cannot match. Without this the zeroed
        // ring would hold type 0, and MatchPatterns relies on the type alone to tell a usable
        // slot.
        bindPtr->eventRing[i].type = -1;
    }
    bindPtr->curEvent = 0;
    // Tcl takes the key size as a number of ints and compares the key as a plain int array. The
    // pattern key is therefore matched by its bytes, padding included, which is why each place
    // that builds a key clears it with memset first.
    Tcl_InitHashTable(&bindPtr->patternTable, sizeof(GvPatternKey) / sizeof(int));
    // Keyed by the object pointer itself. The value is the head of that object's sequences, linked
    // through nextObjPtr, so listing or deleting an object's bindings needs no walk over the whole
    // pattern table.
    Tcl_InitHashTable(&bindPtr->objectTable, TCL_ONE_WORD_KEYS);
    bindPtr->interp = interp;
    return (Gv_BindingTable)bindPtr;
}

/*
 * GvFreeSequence --
 *	Frees a sequence's client data (with its free procedure) and the sequence itself, now
 *	when no invocation runs, else marks it so that the last invocation frees it.
 */
void GvFreeSequence(GvBindingSequence *psPtr)
{
    // The mark is set even when the sequence is about to be freed. For one still held by
    // Gv_BindEvent it does two jobs: the pending call is skipped if it has not started, and
    // whoever drops the last reference calls this function again to finish the work.
    psPtr->flags |= GV_MARKED_DELETED;
    if (psPtr->refCount > 0) {
        return;
    }
    // The free procedure runs before the memory of the sequence goes, because it needs clientData.
    // A sequence without one leaves its client data to its creator.
    if (psPtr->freeProc != NULL) {
        psPtr->freeProc(psPtr->clientData);
    }
    // Set only on physical sequences of virtual events, where it lists the virtual events they
    // stand for; GvFindSequence starts it as NULL.
    if (psPtr->voPtr != NULL) {
        Tcl_Free((char *)psPtr->voPtr);
    }
    Tcl_Free((char *)psPtr);
}

/*
 * Gv_DeleteBindingTable --
 *	Frees every sequence (those still running go when their invocation ends), both hash
 *	tables and the table.
 */
void Gv_DeleteBindingTable(Gv_BindingTable bindingTable)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&bindPtr->patternTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
        while (psPtr != NULL) {
            // The successor is read first because GvFreeSequence may release the memory psPtr
            // points to.
            GvBindingSequence *nextPtr = psPtr->nextSeqPtr;
            GvFreeSequence(psPtr);
            psPtr = nextPtr;
        }
    }
    // The sequences are released without unlinking them one by one, so from the loop above until
    // here both tables hold stale pointers. The free procedures called in between must not look up
    // bindings in this table.
    Tcl_DeleteHashTable(&bindPtr->patternTable);
    Tcl_DeleteHashTable(&bindPtr->objectTable);
    Tcl_Free((char *)bindPtr);
}

/* Reads one field (up to 47 characters) ending at a blank, '-' or '>'. Returns the end. */
GV_LOCAL const char *GetField(const char *p, char *copy, int size)
{
    // The size test keeps one byte for the terminating NUL. With the 48-byte field of the parser a
    // longer name is cut at 47 characters, and the text after the cut is then read as the next
    // field.
    while (*p != '\0' && !isspace((unsigned char)*p) && *p != '>' && *p != '-' && size > 1) {
        *copy++ = *p++;
        size--;
    }
    *copy = '\0';
    // Points at the character that ended the field, which the caller examines: '>' tells it that
    // this was the last field.
    return p;
}

GV_LOCAL const char *SkipBlanksAndDashes(const char *p)
{
    // Blanks and dashes are interchangeable as separators and may repeat, so <Control-Key-a> and
    // <Control Key a> parse alike.
    while (*p == '-' || isspace((unsigned char)*p)) {
        p++;
    }
    return p;
}

/*
 * GvParseEventDescription --
 *	Parses one event description at *eventStringPtr into *patPtr and ORs its event mask into
 *	*eventMaskPtr. Returns the repeat count (1; 2 to 4 for Double ... Quadruple) and advances
 *	the text, or 0 with a message in interp.
 */
int GvParseEventDescription(Tcl_Interp *interp, const char **eventStringPtr, GvEventPattern *patPtr,
                            unsigned long *eventMaskPtr)
{
    // The work is done on a local pointer and the caller's text is advanced only on success, so
    // after an error it still points at the start of the bad description.
    const char *p = *eventStringPtr;
    char field[48];
    int count = 1;
    unsigned long eventMask = 0;

    InitNameTables();
    // The value -1 means that no type has been seen yet. The code below uses it to choose between
    // ButtonPress and KeyPress for descriptions such as <1> and <a>, which name only a detail.
    patPtr->eventType = -1;
    patPtr->needMods = 0;
    patPtr->detail = 0;

    // A character outside angle brackets is short for a key press of that character, without
    // modifiers. The text "ab" thus takes two calls, each consuming one character.
    if (*p != '<') {
        char string[2] = {*p, '\0'};
        KeySym keysym = GvStringToKeysym(string);
        if (keysym == NoSymbol) {
            unsigned char c = (unsigned char)*p;
            // When the keysym lookup does not know the character, printable ASCII and tab use
            // their own code as keysym. Bytes from 0x80 up and other control characters are
            // refused.
            if (c < 0x80 && (isprint(c) || c == ' ' || c == '\t')) {
                keysym = c;
            } else {
                char buf[64];
                snprintf(buf, sizeof(buf), "bad ASCII character 0x%x", c);
                Tcl_SetResult(interp, buf, TCL_VOLATILE);
                return 0;
            }
        }
        patPtr->eventType = KeyPress;
        patPtr->detail = (ClientData)keysym;
        *eventMaskPtr |= KeyPressMask;
        *eventStringPtr = p + 1;
        return 1;
    }

    p++;
    if (*p == '<') {
        /* A virtual event: <<name>>. */
        p++;
        const char *start = p;
        // Finding the first '>' settles the name. An empty name is caught first; then a missing
        // '>' and one not followed by a second '>' share a message. The NULL test must stay ahead
        // of end[1].
        const char *end = strchr(start, '>');
        if (end == start) {
            Tcl_SetResult(interp, (char *)"virtual event \"<<>>\" is badly formed", TCL_STATIC);
            return 0;
        }
        if (end == NULL || end[1] != '>') {
            Tcl_SetResult(interp, (char *)"missing \">\" in virtual binding", TCL_STATIC);
            return 0;
        }
        Tcl_DString name;
        Tcl_DStringInit(&name);
        Tcl_DStringAppend(&name, start, (int)(end - start));
        patPtr->eventType = GV_VIRTUAL_EVENT;
        // Gv_GetUid turns the name into a unique pointer, so two mentions of the same virtual
        // event compare equal by address. The pattern key, which is compared by bytes, depends on
        // this; a pointer into the temporary string would not work.
        patPtr->detail = (ClientData)Gv_GetUid(Tcl_DStringValue(&name));
        Tcl_DStringFree(&name);
        *eventMaskPtr |= GV_VIRTUAL_EVENT_MASK;
        *eventStringPtr = end + 2;
        return 1;
    }

    // Eats modifiers from the left until a field is something else. For <Control-Shift-Key-a> the
    // loop takes Control and Shift, then stops with "Key" in field; the code after the loop looks
    // at that same field again.
    while (1) {
        p = GetField(p, field, (int)sizeof(field));
        if (*p == '>' && GvStringToKeysym(field) != NoSymbol) {
            /*
             * A last field that names a keysym is the detail even when it also names a
             * modifier, so that <Control-M> means the key M. A modifier alone (<Control>)
             * leaves no type and no detail.
             */
            break;
        }
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&modTable, field);
        if (hPtr == NULL) {
            break;
        }
        const GvModInfo *modPtr = (const GvModInfo *)Tcl_GetHashValue(hPtr);
        patPtr->needMods |= modPtr->mask;
        // Click counts do not add up: when several are given, the last one counts. Modifier bits
        // on the other hand accumulate.
        if (modPtr->clickCount > 0) {
            count = modPtr->clickCount;
        }
        p = SkipBlanksAndDashes(p);
    }

    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&eventTable, field);
    // After a type name the next field is the detail. If the field was no type name it is left as
    // it is and treated as the detail below, which is how <a> and <1> work.
    if (hPtr != NULL) {
        const GvEventInfo *evPtr = (const GvEventInfo *)Tcl_GetHashValue(hPtr);
        patPtr->eventType = evPtr->type;
        eventMask = evPtr->eventMask;
        p = SkipBlanksAndDashes(p);
        p = GetField(p, field, (int)sizeof(field));
    }

    if (field[0] != '\0') {
        // A single digit from 1 to 5 is a button unless the type says key. So <1> becomes
        // ButtonPress with detail 1, <Key-1> jumps to the keysym code and means the key "1", and
        // <Motion-1> is an error.
        if (field[0] >= '1' && field[0] <= '5' && field[1] == '\0') {
            if (patPtr->eventType == -1) {
                patPtr->eventType = ButtonPress;
                eventMask = ButtonPressMask;
            } else if (patPtr->eventType == KeyPress || patPtr->eventType == KeyRelease) {
                goto getKeysym;
            } else if (patPtr->eventType != ButtonPress && patPtr->eventType != ButtonRelease) {
                Tcl_AppendResult(interp, "specified button \"", field, "\" for non-button event",
                                 (char *)NULL);
                return 0;
            }
            patPtr->detail = (ClientData)(size_t)(field[0] - '0');
        } else {
        getKeysym:
            KeySym keysym = GvStringToKeysym(field);
            if (keysym == NoSymbol) {
                Tcl_AppendResult(interp, "bad event type or keysym \"", field, "\"", (char *)NULL);
                return 0;
            }
            // A keysym without a type means a key press, so <Return> and <Key-Return> give the
            // same pattern and find the same sequence.
            if (patPtr->eventType == -1) {
                patPtr->eventType = KeyPress;
                eventMask = KeyPressMask;
            } else if (patPtr->eventType != KeyPress && patPtr->eventType != KeyRelease) {
                Tcl_AppendResult(interp, "specified keysym \"", field, "\" for non-key event",
                                 (char *)NULL);
                return 0;
            }
            patPtr->detail = (ClientData)keysym;
        }
    } else if (patPtr->eventType == -1) {
        // Reached when the brackets held only modifiers, or nothing at all.
        Tcl_SetResult(interp, (char *)"no event type or button # or keysym", TCL_STATIC);
        return 0;
    }

    p = SkipBlanksAndDashes(p);
    // The scan only picks the better message: a '>' further on means there is surplus text inside
    // the brackets, the end of the string means the bracket was not closed. Both cases fail.
    if (*p != '>') {
        while (*p != '\0') {
            p++;
            if (*p == '>') {
                Tcl_SetResult(interp, (char *)"extra characters after detail in binding",
                              TCL_STATIC);
                return 0;
            }
        }
        Tcl_SetResult(interp, (char *)"missing \">\" in binding", TCL_STATIC);
        return 0;
    }
    *eventStringPtr = p + 1;
    *eventMaskPtr |= eventMask;
    return count;
}

/*
 * GvFindSequence --
 *	Parses a sequence and finds it in the pattern table under the object; with create, makes
 *	it (without a procedure yet) when it is new. Returns the sequence with its event mask in
 *	*maskPtr, or NULL: with a message after a parse error, with none when it was not found.
 */
GvBindingSequence *GvFindSequence(Tcl_Interp *interp, Tcl_HashTable *patternTablePtr,
                                  ClientData object, const char *eventString, int create,
                                  int allowVirtual, unsigned long *maskPtr)
{
    // Filled from the end towards the front, so that the last event parsed has the lowest index.
    // For "ab" the last slot gets a, the one before it gets b, and patPtr ends up pointing at b.
    // MatchPatterns walks the ring from the newest event back and can thus compare in index order.
    GvEventPattern pats[GV_EVENT_BUFFER_SIZE];
    int numPats = 0, flags = 0, isVirtual = 0;
    unsigned long eventMask = 0;
    const char *p = eventString;
    GvEventPattern *patPtr = &pats[GV_EVENT_BUFFER_SIZE];

    // Blanks between events are skipped, which is why a space key has to be written by name.
    // Parsing ends once there are as many patterns as ring slots, since a longer sequence could
    // not be matched; any text left over is ignored.
    while (*p != '\0' && numPats < GV_EVENT_BUFFER_SIZE) {
        if (isspace((unsigned char)*p)) {
            p++;
            continue;
        }
        patPtr--;
        int count = GvParseEventDescription(interp, &p, patPtr, &eventMask);
        if (count == 0) {
            return NULL;
        }
        numPats++;
        if (patPtr->eventType == GV_VIRTUAL_EVENT) {
            if (!allowVirtual) {
                Tcl_SetResult(interp,
                              (char *)"virtual event not allowed in definition of another "
                                      "virtual event",
                              TCL_STATIC);
                return NULL;
            }
            isVirtual = 1;
        }
        if (count > 1) {
            flags |= GV_PAT_NEARBY;
            // A repeat is stored as separate equal patterns: <Double-1> gives two ButtonPress
            // patterns with detail 1. The nearby flag is what later demands that the clicks lie
            // close in time and place. The bound on numPats keeps the copies inside the array.
            for (int i = 1; i < count && numPats < GV_EVENT_BUFFER_SIZE; i++) {
                patPtr[-1] = patPtr[0];
                patPtr--;
                numPats++;
            }
        }
    }
    if (numPats == 0) {
        Tcl_SetResult(interp, (char *)"no events specified in binding", TCL_STATIC);
        return NULL;
    }
    // A virtual event stands alone in its sequence. MatchPatterns counts on this when it treats a
    // virtual event's chain as exactly one sequence with one pattern.
    if (numPats > 1 && isVirtual) {
        Tcl_SetResult(interp, (char *)"virtual events may not be composed", TCL_STATIC);
        return NULL;
    }

    GvPatternKey key;
    // Clears the padding as well as the fields, since the table compares whole bytes. Stray
    // padding would make equal keys differ.
    memset(&key, 0, sizeof(key));
    key.object = object;
    // Sequences are filed under their newest event, so an incoming event finds its candidates with
    // one lookup. The sequences "ab" and "cb" for one object share the chain for b, and the older
    // patterns are compared only during matching. Modifiers are not part of the key, so <b> and
    // <Control-b> share that chain too.
    key.type = patPtr[0].eventType; /* the newest event of the sequence */
    key.detail = patPtr[0].detail;
    int isNew = 0;
    Tcl_HashEntry *hPtr;
    if (create) {
        hPtr = Tcl_CreateHashEntry(patternTablePtr, (char *)&key, &isNew);
    } else {
        hPtr = Tcl_FindHashEntry(patternTablePtr, (char *)&key);
        if (hPtr == NULL) {
            return NULL;
        }
    }
    size_t patsSize = (size_t)numPats * sizeof(GvEventPattern);
    if (!isNew) {
        for (GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr); psPtr != NULL;
             psPtr = psPtr->nextSeqPtr) {
            // The nearby flag is part of a sequence's identity: <Double-1> and <1><1> have the
            // same patterns but are different bindings, as only the first limits time and
            // distance.
            if (numPats == psPtr->numPats &&
                (flags & GV_PAT_NEARBY) == (psPtr->flags & GV_PAT_NEARBY)) {
                int same = 1;
                for (int i = 0; i < numPats && same; i++) {
                    const GvEventPattern *a = &psPtr->pats[i];
                    const GvEventPattern *b = &patPtr[i];
                    same = a->eventType == b->eventType && a->needMods == b->needMods &&
                           a->detail == b->detail;
                }
                if (same) {
                    *maskPtr = eventMask;
                    return psPtr;
                }
            }
        }
    }
    if (!create) {
        return NULL;
    }
    // The structure already contains one pattern, hence the subtraction. A sequence of three
    // patterns gets room for two more behind it.
    GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_Alloc(
        (unsigned)(sizeof(GvBindingSequence) + patsSize - sizeof(GvEventPattern)));
    psPtr->numPats = numPats;
    // A NULL procedure marks the sequence as new. Callers use it to decide whether to link it to
    // the object, and they must set a procedure before the next event, because Gv_BindEvent panics
    // on a matched sequence without one.
    psPtr->eventProc = NULL;
    psPtr->freeProc = NULL;
    psPtr->clientData = NULL;
    psPtr->flags = flags;
    psPtr->refCount = 0;
    // New sequences go to the head of the chain. When two are equally specific, MatchPatterns
    // keeps the one it meets first, so the more recently created wins. For a new hash entry the
    // value is NULL, which ends the chain.
    psPtr->nextSeqPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
    psPtr->hPtr = hPtr;
    psPtr->voPtr = NULL;
    psPtr->nextObjPtr = NULL;
    memcpy(psPtr->pats, patPtr, patsSize);
    Tcl_SetHashValue(hPtr, psPtr);
    *maskPtr = eventMask;
    return psPtr;
}

/* The free procedure of a script binding. */
GV_LOCAL void FreeScript(ClientData clientData)
{
    Tcl_Free((char *)clientData);
}

/* Links a new sequence at the head of its object's list. */
GV_LOCAL void LinkToObject(GvBindTable *bindPtr, GvBindingSequence *psPtr, ClientData object)
{
    // Call this once per sequence, when it is new. Linking one that is already on the list would
    // overwrite its nextObjPtr and damage the list.
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&bindPtr->objectTable, (char *)object, &isNew);
    psPtr->nextObjPtr = isNew ? NULL : (GvBindingSequence *)Tcl_GetHashValue(hPtr);
    Tcl_SetHashValue(hPtr, psPtr);
}

/*
 * Gv_CreateBinding --
 *	Binds script to the sequence for the object (appending to an existing script binding
 *	when append is set). Returns the sequence's event mask, or 0 with a parse message.
 */
unsigned long Gv_CreateBinding(Tcl_Interp *interp, Gv_BindingTable bindingTable, ClientData object,
                               const char *eventString, const char *script, int append)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    unsigned long mask = 0;
    GvBindingSequence *psPtr =
        GvFindSequence(interp, &bindPtr->patternTable, object, eventString, 1, 1, &mask);
    if (psPtr == NULL) {
        return 0;
    }
    // A NULL procedure means GvFindSequence has just made the sequence, so it is not on the
    // object's list yet.
    if (psPtr->eventProc == NULL) {
        LinkToObject(bindPtr, psPtr, object);
    } else if (psPtr->eventProc != GV_SCRIPT_BINDING) {
        /* A C binding gives way to the script. */
        if (psPtr->freeProc != NULL) {
            psPtr->freeProc(psPtr->clientData);
        }
        psPtr->clientData = NULL;
        append = 0;
    }
    const char *oldStr = (const char *)psPtr->clientData;
    char *newStr;
    size_t length = strlen(script);
    // Appending joins the two scripts with a newline, so they run as one script. The extra 2 bytes
    // are for the newline and the NUL: "foo" plus "bar" takes 3 + 3 + 2 = 8 bytes.
    if (append && oldStr != NULL) {
        size_t oldLength = strlen(oldStr);
        newStr = Tcl_Alloc((unsigned)(oldLength + length + 2));
        memcpy(newStr, oldStr, oldLength);
        newStr[oldLength] = '\n';
        memcpy(newStr + oldLength + 1, script, length + 1);
    } else {
        newStr = Tcl_Alloc((unsigned)(length + 1));
        memcpy(newStr, script, length + 1);
    }
    // The old text is released only after the new one is built, so script may point into the
    // current binding, for example at the result of Gv_GetBinding.
    if (oldStr != NULL) {
        Tcl_Free((char *)oldStr);
    }
    // GV_SCRIPT_BINDING is a marker that Gv_BindEvent compares against; it then expands clientData
    // as text instead of calling a procedure. The three fields belong together and are set as a
    // group.
    psPtr->eventProc = GV_SCRIPT_BINDING;
    psPtr->freeProc = FreeScript;
    psPtr->clientData = (ClientData)newStr;
    return mask;
}

/*
 * GvCreateBindingProcedure --
 *	Binds a C procedure to the sequence for the object, replacing (and freeing) what was
 *	bound before. Returns the event mask, or 0 with a parse message.
 */
unsigned long GvCreateBindingProcedure(Tcl_Interp *interp, Gv_BindingTable bindingTable,
                                       ClientData object, const char *eventString,
                                       Gv_BindProc *eventProc, Gv_BindFreeProc *freeProc,
                                       ClientData clientData)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    unsigned long mask = 0;
    GvBindingSequence *psPtr =
        GvFindSequence(interp, &bindPtr->patternTable, object, eventString, 1, 1, &mask);
    if (psPtr == NULL) {
        return 0;
    }
    if (psPtr->eventProc == NULL) {
        // As with scripts, only a sequence that is new to the table is added to the object's list.
        LinkToObject(bindPtr, psPtr, object);
    } else if (psPtr->freeProc != NULL) {
        psPtr->freeProc(psPtr->clientData);
    }
    psPtr->eventProc = eventProc;
    psPtr->freeProc = freeProc;
    psPtr->clientData = clientData;
    return mask;
}

/* Removes a sequence from its pattern chain, dropping the entry when the chain empties. */
GV_LOCAL void UnlinkFromChain(GvBindingSequence *psPtr, const char *panicMsg)
{
    // The hash entry holds only the head of the chain, so removing the head means changing the
    // entry, while any other member is removed through its predecessor.
    GvBindingSequence *headPtr = (GvBindingSequence *)Tcl_GetHashValue(psPtr->hPtr);
    if (headPtr == psPtr) {
        if (psPtr->nextSeqPtr == NULL) {
            // The entry goes with its last sequence. An entry with an empty chain would still be
            // found by lookups and would stay in the table for good.
            Tcl_DeleteHashEntry(psPtr->hPtr);
        } else {
            Tcl_SetHashValue(psPtr->hPtr, psPtr->nextSeqPtr);
        }
        return;
    }
    for (GvBindingSequence *prevPtr = headPtr;; prevPtr = prevPtr->nextSeqPtr) {
        if (prevPtr == NULL) {
            // A sequence missing from its own chain means the table is corrupt, so the process
            // stops here rather than follow bad links.
            Tcl_Panic("%s", panicMsg);
        }
        if (prevPtr->nextSeqPtr == psPtr) {
            prevPtr->nextSeqPtr = psPtr->nextSeqPtr;
            return;
        }
    }
}

/*
 * Gv_DeleteBinding --
 *	Removes the object's binding of the sequence, if any (a bad sequence counts as none).
 *	Always TCL_OK.
 */
int Gv_DeleteBinding(Tcl_Interp *interp, Gv_BindingTable bindingTable, ClientData object,
                     const char *eventString)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    unsigned long mask;
    GvBindingSequence *psPtr =
        GvFindSequence(interp, &bindPtr->patternTable, object, eventString, 0, 1, &mask);
    if (psPtr == NULL) {
        // Clears the message a parse error may have left, since a bad sequence is not reported as
        // a failure here.
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    // A sequence lives on two lists, the object's and the pattern chain, and must leave both
    // before it is freed. The object list comes first and is handled in place; UnlinkFromChain
    // does the other.
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&bindPtr->objectTable, (char *)object);
    if (hPtr == NULL) {
        Tcl_Panic("Gv_DeleteBinding couldn't find object table entry");
    }
    GvBindingSequence *headPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
    if (headPtr == psPtr) {
        if (psPtr->nextObjPtr == NULL) {
            Tcl_DeleteHashEntry(hPtr);
        } else {
            Tcl_SetHashValue(hPtr, psPtr->nextObjPtr);
        }
    } else {
        GvBindingSequence *prevPtr = headPtr;
        while (prevPtr != NULL && prevPtr->nextObjPtr != psPtr) {
            prevPtr = prevPtr->nextObjPtr;
        }
        if (prevPtr == NULL) {
            Tcl_Panic("Gv_DeleteBinding couldn't find on object list");
        }
        prevPtr->nextObjPtr = psPtr->nextObjPtr;
    }
    UnlinkFromChain(psPtr, "Gv_DeleteBinding couldn't find on hash chain");
    // May only mark the sequence if a dispatch still holds it. It is already off both lists by
    // then, so no new event can find it.
    GvFreeSequence(psPtr);
    return TCL_OK;
}

/*
 * Gv_GetBinding --
 *	The script bound to the sequence for the object, "" for a C binding, NULL when there is
 *	none (or the sequence is bad: then with a message).
 */
const char *Gv_GetBinding(Tcl_Interp *interp, Gv_BindingTable bindingTable, ClientData object,
                          const char *eventString)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    unsigned long mask;
    GvBindingSequence *psPtr =
        GvFindSequence(interp, &bindPtr->patternTable, object, eventString, 0, 1, &mask);
    if (psPtr == NULL) {
        return NULL;
    }
    if (psPtr->eventProc == GV_SCRIPT_BINDING) {
        // The text still belongs to the binding; it becomes invalid when the binding is replaced,
        // appended to or deleted.
        return (const char *)psPtr->clientData;
    }
    return "";
}

/*
 * Gv_GetAllBindings --
 *	Appends the text form of each of the object's sequences, newest first, to the
 *	interpreter's result as list elements.
 */
void Gv_GetAllBindings(Tcl_Interp *interp, Gv_BindingTable bindingTable, ClientData object)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&bindPtr->objectTable, (char *)object);
    if (hPtr == NULL) {
        return;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr); psPtr != NULL;
         psPtr = psPtr->nextObjPtr) {
        // One string buffer serves all sequences and is emptied for each, because
        // GvGetPatternString appends.
        Tcl_DStringSetLength(&ds, 0);
        GvGetPatternString(psPtr, &ds);
        Tcl_AppendElement(interp, Tcl_DStringValue(&ds));
    }
    Tcl_DStringFree(&ds);
}

/*
 * Gv_DeleteAllBindings --
 *	Removes every binding of the object.
 */
void Gv_DeleteAllBindings(Gv_BindingTable bindingTable, ClientData object)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    if (bindPtr == NULL) {
        return;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&bindPtr->objectTable, (char *)object);
    if (hPtr == NULL) {
        return;
    }
    GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
    while (psPtr != NULL) {
        // The link is saved before GvFreeSequence, which may release the sequence at once.
        GvBindingSequence *nextPtr = psPtr->nextObjPtr;
        UnlinkFromChain(psPtr, "Gv_DeleteAllBindings couldn't find on hash chain");
        GvFreeSequence(psPtr);
        psPtr = nextPtr;
    }
    // The object's entry is removed after the loop as a whole, so the sequences need not be taken
    // off the object list singly as Gv_DeleteBinding does.
    Tcl_DeleteHashEntry(hPtr);
}

/*
 * GvGetPatternString --
 *	Appends the text form of a sequence (first event first) to dsPtr.
 */
void GvGetPatternString(GvBindingSequence *psPtr, Tcl_DString *dsPtr)
{
    char buffer[TCL_INTEGER_SPACE];
    // Counts down because the oldest event has the highest index, and the text puts the oldest
    // first. With "ab" the loop prints pats[1], the a, before pats[0], the b.
    for (int patsLeft = psPtr->numPats; patsLeft > 0; patsLeft--) {
        const GvEventPattern *patPtr = &psPtr->pats[patsLeft - 1];
        size_t keysym = (size_t)patPtr->detail;
        // Plain characters are written without brackets, but only when reading them back gives the
        // same pattern. '<' would start a bracketed description and a blank would be skipped by
        // the parser, so both take the long form.
        if (patPtr->eventType == KeyPress && patPtr->needMods == 0 &&
            !(psPtr->flags & GV_PAT_NEARBY) && keysym < 128 && isprint((int)keysym) &&
            keysym != '<' && keysym != ' ') {
            char c = (char)keysym;
            Tcl_DStringAppend(dsPtr, &c, 1);
            continue;
        }
        if (patPtr->eventType == GV_VIRTUAL_EVENT) {
            Tcl_DStringAppend(dsPtr, "<<", 2);
            Tcl_DStringAppend(dsPtr, (const char *)patPtr->detail, -1);
            Tcl_DStringAppend(dsPtr, ">>", 2);
            continue;
        }
        Tcl_DStringAppend(dsPtr, "<", 1);
        // Folds equal neighbours back into a click count. For <Triple-1> three patterns are equal,
        // copies reaches 3, clickNames[1] gives "Triple-", and patsLeft drops by 2 here and by 1
        // in the loop header. The test on patsLeft stops p2 from running below pats[0].
        if ((psPtr->flags & GV_PAT_NEARBY) && patsLeft > 1) {
            const GvEventPattern *p2 = patPtr - 1;
            int copies = 1;
            while (copies < patsLeft && copies < 4 && p2->eventType == patPtr->eventType &&
                   p2->needMods == patPtr->needMods && p2->detail == patPtr->detail) {
                copies++;
                p2--;
            }
            if (copies >= 2) {
                static const char *const clickNames[] = {"Double-", "Triple-", "Quadruple-"};
                Tcl_DStringAppend(dsPtr, clickNames[copies - 2], -1);
                patsLeft -= copies - 1;
            }
        }
        unsigned long needMods = patPtr->needMods;
        // Ends early once every needed bit is printed. Each printed mask is cleared, which keeps
        // the aliases further down the table from being added too.
        for (const GvModInfo *modPtr = modArray; needMods != 0 && modPtr->name != NULL; modPtr++) {
            if (modPtr->mask & needMods) {
                needMods &= ~modPtr->mask;
                Tcl_DStringAppend(dsPtr, modPtr->name, -1);
                Tcl_DStringAppend(dsPtr, "-", 1);
            }
        }
        for (const GvEventInfo *evPtr = eventArray; evPtr->name != NULL; evPtr++) {
            if (evPtr->type == patPtr->eventType) {
                Tcl_DStringAppend(dsPtr, evPtr->name, -1);
                // The dash belongs between type and detail, so a pattern without a detail, such as
                // <Motion>, gets none.
                if (patPtr->detail != 0) {
                    Tcl_DStringAppend(dsPtr, "-", 1);
                }
                break;
            }
        }
        if (patPtr->detail != 0) {
            if (patPtr->eventType == KeyPress || patPtr->eventType == KeyRelease) {
                const char *name = GvKeysymToString((KeySym)keysym);
                if (name != NULL) {
                    Tcl_DStringAppend(dsPtr, name, -1);
                }
            } else {
                // Details of types other than keys are numbers, as in the 1 of <Button-1>. Virtual
                // events carry a name instead and were dealt with above.
                snprintf(buffer, sizeof(buffer), "%u", (unsigned)keysym);
                Tcl_DStringAppend(dsPtr, buffer, -1);
            }
        }
        Tcl_DStringAppend(dsPtr, ">", 1);
    }
}

/* Whether a key code is one of the display's modifier keys. */
GV_LOCAL int IsModKeyCode(GvDisplayRec *dispPtr, unsigned int keycode)
{
    // The list comes from the display's keymap. Gv_BindEvent refreshes it when it is stale, before
    // anything here is asked.
    for (int i = 0; i < dispPtr->numModKeyCodes; i++) {
        if (dispPtr->modKeyCodes[i] == keycode) {
            return 1;
        }
    }
    return 0;
}

/*
 * MatchPatterns --
 *	Matches each sequence of a chain against the ring and keeps the most specific one.
 *	bestPtr is the best (physical) sequence so far and *sourcePtrPtr the binding it stands
 *	for; with objectPtr the chain is a virtual-event chain whose sequences stand for the
 *	object's bindings of their virtual events. Returns the new best and updates the source.
 */
GV_LOCAL GvBindingSequence *MatchPatterns(GvDisplayRec *dispPtr, GvBindTable *bindPtr,
                                          GvBindingSequence *psPtr, GvBindingSequence *bestPtr,
                                          ClientData *objectPtr, GvBindingSequence **sourcePtrPtr)
{
    // Starts from the caller's best, so several calls in a row let physical and virtual chains
    // compete for the same object.
    GvBindingSequence *bestSourcePtr = *sourcePtrPtr;
    for (; psPtr != NULL; psPtr = psPtr->nextSeqPtr) {
        int index = bindPtr->curEvent;
        // The newest event is the reference for the rest of the sequence: matched events must be
        // in the same window and, for repeated clicks, near it in time and position.
        XEvent *firstPtr = &bindPtr->eventRing[index];
        Window window = firstPtr->xany.window;
        int patIndex = 0, ringCount = GV_EVENT_BUFFER_SIZE, ok = 1;

        // Walks two positions: index goes back through the ring with every event, patIndex moves
        // on only after a match. Events that neither match nor rule the sequence out are stepped
        // over, so "ab" still matches although the release of a lies between the two presses.
        while (patIndex < psPtr->numPats) {
            // The whole ring has been looked at and patterns are still open, so the sequence does
            // not match. Without this count the walk would go round the ring again.
            if (ringCount <= 0) {
                ok = 0;
                break;
            }
            XEvent *eventPtr = &bindPtr->eventRing[index];
            const GvEventPattern *patPtr = &psPtr->pats[patIndex];
            int matched = 0;
            if (eventPtr->type != patPtr->eventType) {
                if (patPtr->eventType == KeyPress || patPtr->eventType == KeyRelease) {
                    // A button event in the middle of a key sequence breaks it, so pressing a,
                    // clicking and pressing b does not count as "ab".
                    if (eventPtr->type == ButtonPress || eventPtr->type == ButtonRelease) {
                        ok = 0;
                        break;
                    }
                } else if (patPtr->eventType == ButtonPress || patPtr->eventType == ButtonRelease) {
                    // Likewise a key breaks a series of clicks, except a modifier key: pressing
                    // Shift between two clicks does not spoil a double click.
                    if ((eventPtr->type == KeyPress || eventPtr->type == KeyRelease) &&
                        !IsModKeyCode(dispPtr, eventPtr->xkey.keycode)) {
                        ok = 0;
                        break;
                    }
                }
            } else {
                if (eventPtr->xany.window != window) {
                    ok = 0;
                    break;
                }
                // A detail of 0 in the pattern accepts any key or button. Otherwise the detail
                // recorded when the event arrived must be equal.
                if (patPtr->detail != 0 && patPtr->detail != bindPtr->detailRing[index]) {
                    // A press of a modifier key with the wrong detail is stepped over instead of
                    // failing the sequence. Typing "aB" puts a Shift press between the a and the
                    // B, and the sequence could not match if that press counted.
                    if (!(eventPtr->type == KeyPress &&
                          IsModKeyCode(dispPtr, eventPtr->xkey.keycode))) {
                        ok = 0;
                        break;
                    }
                } else {
                    int category = GvEventCategory(eventPtr->type);
                    unsigned long state = 0;
                    if (category & GV_EV_KEY_BUTTON_MOTION_VIRTUAL) {
                        // Key, button and motion events have the state at the same place, so one
                        // access serves them. Crossing events have other fields before it and need
                        // their own access below.
                        state = eventPtr->xkey.state;
                    } else if (category & GV_EV_CROSSING) {
                        state = eventPtr->xcrossing.state;
                    }
                    if (patPtr->needMods != 0) {
                        unsigned long modMask = patPtr->needMods;
                        // Meta and Alt are stored as placeholder bits because the real modifier
                        // bit depends on the display's keymap. The event state is translated in
                        // the same way below, so that both sides are compared in real modifier
                        // bits. A display without such a modifier leaves the placeholder in place.
                        if ((modMask & GV_META_MASK) && dispPtr->metaModMask != 0) {
                            modMask =
                                (modMask & ~(unsigned long)GV_META_MASK) | dispPtr->metaModMask;
                        }
                        if ((modMask & GV_ALT_MASK) && dispPtr->altModMask != 0) {
                            modMask = (modMask & ~(unsigned long)GV_ALT_MASK) | dispPtr->altModMask;
                        }
                        if ((state & GV_META_MASK) && dispPtr->metaModMask != 0) {
                            state = (state & ~(unsigned long)GV_META_MASK) | dispPtr->metaModMask;
                        }
                        if ((state & GV_ALT_MASK) && dispPtr->altModMask != 0) {
                            state = (state & ~(unsigned long)GV_ALT_MASK) | dispPtr->altModMask;
                        }
                        // All needed modifiers must be down, but extra ones do no harm: with
                        // Control and Shift held, <Control-Key> matches as well. The ranking
                        // further down prefers a sequence that names more of them.
                        if ((state & modMask) != modMask) {
                            ok = 0;
                            break;
                        }
                    }
                    if (psPtr->flags & GV_PAT_NEARBY) {
                        // Measured from the newest event, not between neighbours. For a triple
                        // click the first press must therefore lie within GV_NEARBY_MS and
                        // GV_NEARBY_PIXELS of the third, not just of the second.
                        long timeDiff = (long)(firstPtr->xkey.time - eventPtr->xkey.time);
                        if (firstPtr->xkey.x_root < eventPtr->xkey.x_root - GV_NEARBY_PIXELS ||
                            firstPtr->xkey.x_root > eventPtr->xkey.x_root + GV_NEARBY_PIXELS ||
                            firstPtr->xkey.y_root < eventPtr->xkey.y_root - GV_NEARBY_PIXELS ||
                            firstPtr->xkey.y_root > eventPtr->xkey.y_root + GV_NEARBY_PIXELS ||
                            timeDiff > GV_NEARBY_MS) {
                            ok = 0;
                            break;
                        }
                    }
                    matched = 1;
                }
            }
            if (matched) {
                patIndex++;
            }
            // One step back in time; slot 0 is preceded by the last slot.
            index = (index == 0) ? GV_EVENT_BUFFER_SIZE - 1 : index - 1;
            ringCount--;
        }
        if (!ok) {
            continue;
        }

        // For a physical chain the sequence carries its own binding. For a virtual chain psPtr
        // only describes the physical events, and the procedure to run hangs on the object's
        // binding of the virtual event.
        GvBindingSequence *sourcePtr = psPtr;
        if (objectPtr != NULL) {
            GvVirtualOwners *voPtr = psPtr->voPtr;
            GvPatternKey key;
            memset(&key, 0, sizeof(key));
            key.object = *objectPtr;
            key.type = GV_VIRTUAL_EVENT;
            sourcePtr = NULL;
            for (int i = 0; voPtr != NULL && i < voPtr->numOwners; i++) {
                // Each owner is the hash entry of a virtual event that this physical sequence
                // triggers. Its key serves as the detail for looking up the object's own binding
                // of that event, and the first owner the object has bound is taken.
                Tcl_HashEntry *ownerPtr = voPtr->owners[i];
                key.detail = (ClientData)Tcl_GetHashKey(ownerPtr->tablePtr, ownerPtr);
                Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&bindPtr->patternTable, (char *)&key);
                if (hPtr != NULL) {
                    sourcePtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
                    // The parser gives virtual events no modifiers and no repeat count, and
                    // GvFindSequence refuses to combine them. One key can thus have only a single
                    // one-pattern sequence.
                    if (sourcePtr->numPats != 1 || sourcePtr->nextSeqPtr != NULL) {
                        Tcl_Panic("MatchPattern: badly constructed virtual event");
                    }
                    break;
                }
            }
            // The physical events matched, but this object has no binding for any of the virtual
            // events, so the sequence must not compete.
            if (sourcePtr == NULL) {
                continue;
            }
        }

        if (bestPtr != NULL) {
            // More events beat fewer, whatever their modifiers: "ab" wins over <Control-b> if both
            // match.
            if (psPtr->numPats != bestPtr->numPats) {
                if (bestPtr->numPats > psPtr->numPats) {
                    continue;
                }
            } else {
                int decided = 0, better = 0;
                // With equal length the newest pattern that differs decides. A pattern with a
                // detail beats one without, so <Key-a><Key-b> is preferred to <Key><Key-b>.
                for (int i = 0; i < psPtr->numPats && !decided; i++) {
                    const GvEventPattern *p1 = &psPtr->pats[i];
                    const GvEventPattern *p2 = &bestPtr->pats[i];
                    if (p1->detail != p2->detail) {
                        decided = 1;
                        better = (p1->detail != 0);
                    } else if (p1->needMods != p2->needMods) {
                        // A modifier set that contains the other is more specific. Comparing
                        // Control+Shift with a best of Control, both equals Control, which is p2's
                        // whole set, so the new sequence is better. When neither contains the
                        // other, as with Control and Shift, the next older pattern is tried.
                        unsigned long both = p1->needMods & p2->needMods;
                        if (both == p1->needMods) {
                            decided = 1;
                            better = 0;
                        } else if (both == p2->needMods) {
                            decided = 1;
                            better = 1;
                        }
                    }
                }
                // A tie keeps the earlier best. That favours the sequence created later within a
                // chain, and a physical binding over a virtual one, because Gv_BindEvent matches
                // the physical chain first.
                if (!better) {
                    continue;
                }
            }
        }
        bestPtr = psPtr;
        // Match and source change together: the match is needed for ranking against later
        // candidates, the source is what will run.
        bestSourcePtr = sourcePtr;
    }
    *sourcePtrPtr = bestSourcePtr;
    return bestPtr;
}

/* Appends a value to the substituted script as one list element without braces. */
GV_LOCAL void AppendElement(Tcl_DString *dsPtr, const char *string)
{
    int flags;
    // Tcl_ScanElement returns an upper bound for the converted length, and the added 1 covers the
    // NUL. The string is grown to that bound, converted in place and then cut to the length really
    // used.
    int length = Tcl_ScanElement(string, &flags) + 1;
    int oldLength = Tcl_DStringLength(dsPtr);
    Tcl_DStringSetLength(dsPtr, oldLength + length);
    length = Tcl_ConvertElement(string, Tcl_DStringValue(dsPtr) + oldLength,
                                flags | TCL_DONT_USE_BRACES);
    Tcl_DStringSetLength(dsPtr, oldLength + length);
}

/*
 * ExpandPercents --
 *	Appends the script with its %-codes replaced by the event's values to dsPtr.
 */
GV_LOCAL void ExpandPercents(GvWindowRec *winPtr, const char *before, XEvent *eventPtr,
                             KeySym keySym, Tcl_DString *dsPtr)
{
    int category = GvEventCategory(eventPtr->type);
    char numStorage[64];
    // Each round copies the plain text up to the next '%' and then replaces one two-character
    // code. With x 10 and y 20, "move %x,%y" becomes "move 10,20".
    while (1) {
        const char *string = before;
        while (*string != '\0' && *string != '%') {
            string++;
        }
        if (string != before) {
            Tcl_DStringAppend(dsPtr, before, (int)(string - before));
            before = string;
        }
        if (*before == '\0') {
            break;
        }
        if (before[1] == '\0') {
            /* A lone "%" at the end stands for itself. */
            Tcl_DStringAppend(dsPtr, "%", 1);
            break;
        }
        int number = 0, haveNumber = 0;
        const char *value = "??";
        Tcl_DString text;
        Tcl_DStringInit(&text);
        switch (before[1]) {
        case '#':
            number = (int)eventPtr->xany.serial;
            haveNumber = 1;
            break;
        case 'a':
            if (category & GV_EV_CONFIG) {
                GvpPrintWindowId(numStorage, eventPtr->xconfigure.above);
                value = numStorage;
            }
            break;
        case 'b':
            if (category & GV_EV_BUTTON) {
                number = (int)eventPtr->xbutton.button;
                haveNumber = 1;
            }
            break;
        case 'c':
            if (category & GV_EV_EXPOSE) {
                number = eventPtr->xexpose.count;
                haveNumber = 1;
            }
            break;
        case 'd':
            if (category & (GV_EV_CROSSING | GV_EV_FOCUS)) {
                // Focus and crossing events keep the detail at different places in the event, but
                // the values come from the same set of X constants.
                int detail =
                    (category & GV_EV_FOCUS) ? eventPtr->xfocus.detail : eventPtr->xcrossing.detail;
                value = GvFindStateString(gvNotifyDetail, detail);
            }
            break;
        case 'f':
            if (category & GV_EV_CROSSING) {
                number = eventPtr->xcrossing.focus;
                haveNumber = 1;
            }
            break;
        case 'h':
            if (category & GV_EV_EXPOSE) {
                number = eventPtr->xexpose.height;
                haveNumber = 1;
            } else if (category & GV_EV_CONFIG) {
                number = eventPtr->xconfigure.height;
                haveNumber = 1;
            }
            break;
        case 'k':
            if (category & GV_EV_KEY) {
                number = (int)eventPtr->xkey.keycode;
                haveNumber = 1;
            }
            break;
        case 'm':
            if (category & GV_EV_CROSSING) {
                value = GvFindStateString(gvNotifyMode, eventPtr->xcrossing.mode);
            } else if (category & GV_EV_FOCUS) {
                value = GvFindStateString(gvNotifyMode, eventPtr->xfocus.mode);
            }
            break;
        case 'o':
            if (category & GV_EV_CREATE) {
                number = eventPtr->xcreatewindow.override_redirect;
                haveNumber = 1;
            } else if (category & GV_EV_MAP) {
                number = eventPtr->xmap.override_redirect;
                haveNumber = 1;
            } else if (category & GV_EV_REPARENT) {
                number = eventPtr->xreparent.override_redirect;
                haveNumber = 1;
            } else if (category & GV_EV_CONFIG) {
                number = eventPtr->xconfigure.override_redirect;
                haveNumber = 1;
            }
            break;
        case 'p':
            if (category & GV_EV_CIRC) {
                value = GvFindStateString(gvCirculatePlace, eventPtr->xcirculate.place);
            }
            break;
        case 's':
            if (category & GV_EV_KEY_BUTTON_MOTION_VIRTUAL) {
                number = (int)eventPtr->xkey.state;
                haveNumber = 1;
            } else if (category & GV_EV_CROSSING) {
                number = (int)eventPtr->xcrossing.state;
                haveNumber = 1;
            } else if (category & GV_EV_VISIBILITY) {
                value = GvFindStateString(gvVisibilityState, eventPtr->xvisibility.state);
            }
            break;
        case 't':
            if (category & (GV_EV_KEY_BUTTON_MOTION_VIRTUAL | GV_EV_CROSSING)) {
                // Crossing events share the layout of key events from the window up to the root
                // coordinates, which include the time, so xkey can be used for all of these. The
                // same holds for %x and %y below.
                number = (int)eventPtr->xkey.time;
                haveNumber = 1;
            } else if (category & GV_EV_PROP) {
                number = (int)eventPtr->xproperty.time;
                haveNumber = 1;
            }
            break;
        case 'v':
            number = (int)eventPtr->xconfigurerequest.value_mask;
            haveNumber = 1;
            break;
        case 'w':
            if (category & GV_EV_EXPOSE) {
                number = eventPtr->xexpose.width;
                haveNumber = 1;
            } else if (category & GV_EV_CONFIG) {
                number = eventPtr->xconfigure.width;
                haveNumber = 1;
            }
            break;
        case 'x':
        case 'y': {
            int isX = before[1] == 'x';
            if (category & (GV_EV_KEY_BUTTON_MOTION_VIRTUAL | GV_EV_CROSSING)) {
                number = isX ? eventPtr->xkey.x : eventPtr->xkey.y;
                haveNumber = 1;
            } else if (category & GV_EV_EXPOSE) {
                number = isX ? eventPtr->xexpose.x : eventPtr->xexpose.y;
                haveNumber = 1;
            } else if (category & GV_EV_GRAVITY) {
                number = isX ? eventPtr->xgravity.x : eventPtr->xgravity.y;
                haveNumber = 1;
            } else if (category & GV_EV_CONFIG) {
                number = isX ? eventPtr->xconfigure.x : eventPtr->xconfigure.y;
                haveNumber = 1;
            } else if (category & GV_EV_CREATE) {
                number = isX ? eventPtr->xcreatewindow.x : eventPtr->xcreatewindow.y;
                haveNumber = 1;
            } else if (category & GV_EV_REPARENT) {
                number = isX ? eventPtr->xreparent.x : eventPtr->xreparent.y;
                haveNumber = 1;
            }
            break;
        }
        case 'A':
            if (category & GV_EV_KEY) {
                // The result may point into text, which is why text is freed only after the value
                // has been appended.
                value = GvpGetString(winPtr, eventPtr, &text);
            }
            break;
        case 'B':
            number = (category & GV_EV_CREATE) ? eventPtr->xcreatewindow.border_width
                                               : eventPtr->xconfigure.border_width;
            haveNumber = 1;
            break;
        case 'D':
            number = (int)eventPtr->xkey.keycode;
            haveNumber = 1;
            break;
        case 'E':
            number = (int)eventPtr->xany.send_event;
            haveNumber = 1;
            break;
        case 'K':
            if (category & GV_EV_KEY) {
                // Uses the keysym that Gv_BindEvent worked out for matching, so %K and %N agree
                // with the binding that was chosen.
                const char *name = GvKeysymToString(keySym);
                if (name != NULL) {
                    value = name;
                }
            }
            break;
        case 'N':
            number = (int)keySym;
            haveNumber = 1;
            break;
        case 'R':
            GvpPrintWindowId(numStorage, eventPtr->xkey.root);
            value = numStorage;
            break;
        case 'S':
            GvpPrintWindowId(numStorage, eventPtr->xkey.subwindow);
            value = numStorage;
            break;
        case 'T':
            number = eventPtr->type;
            haveNumber = 1;
            break;
        case 'W': {
            Gv_Window gvwin = Gv_IdToWindow(eventPtr->xany.display, eventPtr->xany.window);
            if (gvwin != NULL && gvwin->path != NULL) {
                value = gvwin->path;
            }
            break;
        }
        case 'X':
        case 'Y': {
            int vx = 0, vy = 0, vw, vh;
            // Root coordinates are given relative to the virtual root, if there is one. Without a
            // window the offsets stay 0 and the plain root coordinates come out.
            if (winPtr != NULL) {
                Gv_GetVRootGeometry(winPtr, &vx, &vy, &vw, &vh);
            }
            number = (before[1] == 'X') ? eventPtr->xkey.x_root - vx : eventPtr->xkey.y_root - vy;
            haveNumber = 1;
            break;
        }
        default:
            // An unknown code yields its own character, which also makes %% a single percent sign.
            numStorage[0] = before[1];
            numStorage[1] = '\0';
            value = numStorage;
            break;
        }
        if (haveNumber) {
            // Numbers are put in text form here in one place; the cases above only set number and
            // haveNumber.
            snprintf(numStorage, sizeof(numStorage), "%d", number);
            value = numStorage;
        }
        AppendElement(dsPtr, value);
        Tcl_DStringFree(&text);
        before += 2;
    }
}

/*
 * GvChangeScreen --
 *	Tells the script library that bindings now run on another screen.
 */
void GvChangeScreen(Tcl_Interp *interp, const char *dispName, int screenIndex)
{
    Tcl_DString cmd;
    char screen[TCL_INTEGER_SPACE];
    Tcl_DStringInit(&cmd);
    // For display ":0" and screen 1 the command reads "gvScreenChanged :0.1".
    Tcl_DStringAppend(&cmd, "gvScreenChanged ", 16);
    Tcl_DStringAppend(&cmd, dispName, -1);
    snprintf(screen, sizeof(screen), ".%d", screenIndex);
    Tcl_DStringAppend(&cmd, screen, -1);
    // An error is reported in the background and does not stop the bindings that caused the change
    // of screen.
    if (Tcl_GlobalEval(interp, Tcl_DStringValue(&cmd)) != TCL_OK) {
        Tcl_AddErrorInfo(interp, "\n    (changing screen in event binding)");
        Tcl_BackgroundError(interp);
    }
    Tcl_DStringFree(&cmd);
}

/* Looks up a virtual-event chain for {NULL, type, detail}, or NULL. */
GV_LOCAL GvBindingSequence *FindVirtualChain(GvBindInfo *bindInfoPtr, int type, ClientData detail)
{
    GvPatternKey key;
    // Leaves the object NULL, which is how the physical sequences of virtual events are filed,
    // independent of any window or tag.
    memset(&key, 0, sizeof(key));
    key.type = type;
    key.detail = detail;
    Tcl_HashEntry *hPtr =
        Tcl_FindHashEntry(&bindInfoPtr->virtualEventTable.patternTable, (char *)&key);
    return hPtr ? (GvBindingSequence *)Tcl_GetHashValue(hPtr) : NULL;
}

/* Records the event in the ring (see Gv_BindEvent). */
GV_LOCAL void RecordEvent(GvBindTable *bindPtr, GvDisplayRec *dispPtr, XEvent *eventPtr)
{
    XEvent *ringPtr = &bindPtr->eventRing[bindPtr->curEvent];
    // A stretch of pointer motion would otherwise fill the ring and push out the clicks and keys
    // that longer sequences need. Keeping curEvent where it is makes the newest motion overwrite
    // the last one.
    if (eventPtr->type == MotionNotify && ringPtr->type == MotionNotify) {
        /* Consecutive motion shares one slot. */
    } else if (eventPtr->type == KeyPress && IsModKeyCode(dispPtr, eventPtr->xkey.keycode) &&
               ringPtr->type == KeyRelease && ringPtr->xkey.keycode == eventPtr->xkey.keycode) {
        int prev = (bindPtr->curEvent <= 0) ? GV_EVENT_BUFFER_SIZE - 1 : bindPtr->curEvent - 1;
        XEvent *prevPtr = &bindPtr->eventRing[prev];
        // Auto-repeat of a held Shift sends press, release, press and so on. If the last two slots
        // are press and release of this key, the release slot is emptied and the new press
        // overwrites the old one, so the ring does not grow however long the key is held.
        if (prevPtr->type == KeyPress && prevPtr->xkey.keycode == eventPtr->xkey.keycode) {
            /* An auto-repeating modifier key does not flush the ring. */
            ringPtr->type = -1;
            bindPtr->curEvent = prev;
        } else {
            bindPtr->curEvent = (bindPtr->curEvent + 1) % GV_EVENT_BUFFER_SIZE;
        }
    } else {
        bindPtr->curEvent = (bindPtr->curEvent + 1) % GV_EVENT_BUFFER_SIZE;
    }
    // The event is copied, so the caller's event need not outlive the call. Gv_BindEvent fills the
    // matching slot of detailRing right afterwards, and the two arrays must stay in step.
    bindPtr->eventRing[bindPtr->curEvent] = *eventPtr;
}

/* Adds a matched C binding to the pending record, growing its array. */
GV_LOCAL void AddPending(GvPendingBinding *pendPtr, GvBindingSequence *psPtr)
{
    // Starts in the array within the record and doubles on the heap when full, from 5 to 10 to 20.
    // The first array is part of the record and must not be freed, hence the comparison with
    // staticSeqs.
    if (pendPtr->numSeqs == pendPtr->size) {
        int newSize = pendPtr->size * 2;
        GvBindingSequence **seqs =
            (GvBindingSequence **)Tcl_Alloc((unsigned)newSize * sizeof(GvBindingSequence *));
        memcpy(seqs, pendPtr->seqs, (size_t)pendPtr->numSeqs * sizeof(GvBindingSequence *));
        if (pendPtr->seqs != pendPtr->staticSeqs) {
            Tcl_Free((char *)pendPtr->seqs);
        }
        pendPtr->seqs = seqs;
        pendPtr->size = newSize;
    }
    // This hold keeps the sequence in memory if an earlier binding of the same event deletes it.
    // Each one taken here is given back once in Gv_BindEvent, whether or not the procedure is
    // called.
    psPtr->refCount++;
    pendPtr->seqs[pendPtr->numSeqs++] = psPtr;
}

/*
 * Gv_BindEvent --
 *	Records the event in the table's ring and runs, for each object in order, the binding
 *	whose sequence best matches the recent events (scripts %-substituted; break stops, errors
 *	become background errors).
 */
void Gv_BindEvent(Gv_BindingTable bindingTable, XEvent *eventPtr, Gv_Window gvwin, int numObjects,
                  ClientData *objectPtr)
{
    GvBindTable *bindPtr = (GvBindTable *)bindingTable;
    GvWindowRec *winPtr = gvwin;
    // Without a path or an application there is nothing to report to scripts and no binding state
    // to work with.
    if (winPtr->path == NULL || winPtr->app == NULL) {
        return;
    }
    int category = GvEventCategory(eventPtr->type);
    // A pointer or focus move between a window and its own child is dropped here, before
    // RecordEvent, so it neither runs bindings nor takes up a ring slot.
    if ((category & GV_EV_CROSSING) && eventPtr->xcrossing.detail == NotifyInferior) {
        return;
    }
    if ((category & GV_EV_FOCUS) && eventPtr->xfocus.detail == NotifyInferior) {
        return;
    }
    GvBindInfo *bindInfoPtr = winPtr->app->bindState;
    GvDisplayRec *dispPtr = winPtr->displayRec;
    // Must come before RecordEvent and the keysym lookup, as both rely on the modifier keys of the
    // current keymap.
    if (dispPtr->bindInfoStale) {
        GvpInitKeymapInfo(dispPtr);
    }

    RecordEvent(bindPtr, dispPtr, eventPtr);

    ClientData detail = 0;
    KeySym keySym = 0;
    if (category & GV_EV_KEY) {
        keySym = GvpGetKeySym(dispPtr, eventPtr);
        // In patterns and keys 0 stands for no detail. An unknown key is reduced to that, so it
        // can still match a general <Key> binding.
        if (keySym == NoSymbol) {
            keySym = 0;
        }
        detail = (ClientData)keySym;
    } else if (category & GV_EV_BUTTON) {
        detail = (ClientData)(size_t)eventPtr->xbutton.button;
    } else if (category & GV_EV_VIRTUAL) {
        detail = (ClientData)((GvVirtualEvent *)eventPtr)->name;
    }
    bindPtr->detailRing[bindPtr->curEvent] = detail;

    GvBindingSequence *vMatchDetailList = NULL, *vMatchNoDetailList = NULL;
    if (eventPtr->type != GV_VIRTUAL_EVENT && bindInfoPtr != NULL) {
        // Looked up once for all objects, since these chains do not depend on the object. Virtual
        // events themselves are left out, because a virtual event cannot be defined through
        // another one.
        vMatchDetailList = FindVirtualChain(bindInfoPtr, eventPtr->type, detail);
        if (detail != 0) {
            vMatchNoDetailList = FindVirtualChain(bindInfoPtr, eventPtr->type, 0);
        }
    }

    /* Scripts (substituted) and C-binding markers, each followed by a NUL. */
    Tcl_DString scriptBuffer;
    Tcl_DStringInit(&scriptBuffer);
    GvPendingBinding pend;
    pend.nextPtr = NULL;
    pend.winPtr = winPtr;
    pend.deleted = 0;
    pend.numSeqs = 0;
    // The number of entries available in staticSeqs; the two have to agree, since AddPending moves
    // to the heap only when size is reached.
    pend.size = 5;
    pend.seqs = pend.staticSeqs;
    int numMatched = 0;

    // All objects are matched and all scripts expanded before anything runs. A script that changes
    // bindings or destroys the window therefore does not alter which bindings this event selected.
    for (int i = 0; i < numObjects; i++, objectPtr++) {
        GvBindingSequence *matchPtr = NULL, *sourcePtr = NULL;
        GvPatternKey key;
        memset(&key, 0, sizeof(key));
        key.object = *objectPtr;
        key.type = eventPtr->type;
        key.detail = detail;
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&bindPtr->patternTable, (char *)&key);
        if (hPtr != NULL) {
            matchPtr = MatchPatterns(dispPtr, bindPtr, (GvBindingSequence *)Tcl_GetHashValue(hPtr),
                                     matchPtr, NULL, &sourcePtr);
        }
        if (vMatchDetailList != NULL) {
            // Passing matchPtr on lets a virtual binding replace the physical one only when its
            // sequence is more specific.
            matchPtr =
                MatchPatterns(dispPtr, bindPtr, vMatchDetailList, matchPtr, objectPtr, &sourcePtr);
        }
        // Sequences without a detail are tried only if none with the detail matched. For
        // Control-a, <Key-a> therefore wins over <Control-Key> although it names fewer modifiers.
        if (detail != 0 && matchPtr == NULL) {
            key.detail = 0;
            hPtr = Tcl_FindHashEntry(&bindPtr->patternTable, (char *)&key);
            if (hPtr != NULL) {
                matchPtr =
                    MatchPatterns(dispPtr, bindPtr, (GvBindingSequence *)Tcl_GetHashValue(hPtr),
                                  matchPtr, NULL, &sourcePtr);
            }
            if (vMatchNoDetailList != NULL) {
                matchPtr = MatchPatterns(dispPtr, bindPtr, vMatchNoDetailList, matchPtr, objectPtr,
                                         &sourcePtr);
            }
        }
        if (matchPtr == NULL) {
            continue;
        }
        if (sourcePtr->eventProc == NULL) {
            Tcl_Panic("Gv_BindEvent: missing command");
        }
        if (sourcePtr->eventProc == GV_SCRIPT_BINDING) {
            ExpandPercents(winPtr, (const char *)sourcePtr->clientData, eventPtr, keySym,
                           &scriptBuffer);
        } else {
            // Sequences are added in the order in which their markers enter the script buffer, so
            // the loop below can pair them with a running index.
            AddPending(&pend, sourcePtr);
            /* A C binding is marked by an empty entry. */
        }
        // Appends one NUL byte, since the length is given as 1. It separates this entry from the
        // next one.
        Tcl_DStringAppend(&scriptBuffer, "", 1);
        numMatched++;
    }
    if (numMatched == 0) {
        Tcl_DStringFree(&scriptBuffer);
        return;
    }

    Tcl_Interp *interp = bindPtr->interp;
    Tcl_SavedResult savedResult;
    // Events can be handled in the middle of another command, whose result must survive the
    // bindings. It is put back near the end, after the scripts and the screen callbacks have run.
    Tcl_SaveResult(interp, &savedResult);

    GvDisplayRec *oldDispPtr = NULL;
    int oldScreen = -1, screenChanged = 0;
    // A new application starts with no display and screen -1, so its first matched event also
    // reports the screen. In that case oldDispPtr stays NULL and nothing is restored afterwards.
    if (bindInfoPtr != NULL &&
        (dispPtr != bindInfoPtr->curDispPtr || winPtr->screen != bindInfoPtr->curScreenIndex)) {
        oldDispPtr = bindInfoPtr->curDispPtr;
        oldScreen = bindInfoPtr->curScreenIndex;
        bindInfoPtr->curDispPtr = dispPtr;
        bindInfoPtr->curScreenIndex = winPtr->screen;
        screenChanged = 1;
        GvChangeScreen(interp, dispPtr->name, winPtr->screen);
    }

    if (pend.numSeqs > 0 && bindInfoPtr != NULL) {
        // The record lives on this stack frame and is linked in so that GvBindDeadWindow can reach
        // it while bindings run. Nested dispatches push theirs in front. It has to be unlinked
        // before the function returns.
        pend.nextPtr = bindInfoPtr->pendingList;
        bindInfoPtr->pendingList = &pend;
    }
    // The flag is cleared so that after the loop it shows whether one of these bindings asked for
    // the modal step. The earlier value belongs to an outer dispatch and is put back later.
    unsigned int savedModal = winPtr->flags & GV_WIN_RUN_MODAL_LATER;
    winPtr->flags &= ~GV_WIN_RUN_MODAL_LATER;
    if (bindInfoPtr != NULL) {
        // Bindings may destroy the window or the whole application. These two holds keep both
        // structures readable until the releases at the end; the binding table has no such hold
        // and is not touched from here on.
        Tcl_Preserve(bindInfoPtr);
    }
    Tcl_Preserve(winPtr);

    const char *p = Tcl_DStringValue(&scriptBuffer);
    const char *end = p + Tcl_DStringLength(&scriptBuffer);
    int pendIndex = 0;
    while (p < end) {
        int code;
        if (bindInfoPtr != NULL && !bindInfoPtr->deleted) {
            // Counts the bindings now running in the application. A value other than 0 after the
            // loop tells this call that it is nested in a binding of an outer dispatch.
            bindInfoPtr->bindingDepth++;
        }
        // Lets Tcl_GlobalEval hand back break and continue instead of turning them into errors.
        // Tcl drops the permission with each evaluation, so it is given anew for every entry.
        Tcl_AllowExceptions(interp);
        if (*p == '\0') {
            GvBindingSequence *psPtr = pend.seqs[pendIndex++];
            code = TCL_OK;
            // Skipped when the window died or the binding was deleted by an earlier entry; the
            // hold is given back all the same.
            if (!pend.deleted && !(psPtr->flags & GV_MARKED_DELETED)) {
                code = psPtr->eventProc(psPtr->clientData, interp, eventPtr, winPtr, keySym);
            }
            psPtr->refCount--;
            // The binding was deleted while it was held and this was the last hold, so the
            // deletion put off by GvFreeSequence is completed here.
            if (psPtr->refCount == 0 && (psPtr->flags & GV_MARKED_DELETED)) {
                GvFreeSequence(psPtr);
            }
        } else {
            code = Tcl_GlobalEval(interp, p);
        }
        // Moves past the entry and its NUL; a marker for a C binding has length 0 and takes one
        // byte.
        p += strlen(p) + 1;
        if (bindInfoPtr != NULL && !bindInfoPtr->deleted) {
            bindInfoPtr->bindingDepth--;
        }
        // Continue merely ends the current script, and the next object's binding still runs. Break
        // ends the event quietly, while any other code is reported as a background error and also
        // ends it.
        if (code != TCL_OK && code != TCL_CONTINUE) {
            if (code != TCL_BREAK) {
                Tcl_AddErrorInfo(interp, "\n    (command bound to event)");
                Tcl_BackgroundError(interp);
            }
            break;
        }
    }
    /* C bindings not reached (after break or an error) give back their hold. */
    while (pendIndex < pend.numSeqs) {
        GvBindingSequence *psPtr = pend.seqs[pendIndex++];
        psPtr->refCount--;
        if (psPtr->refCount == 0 && (psPtr->flags & GV_MARKED_DELETED)) {
            GvFreeSequence(psPtr);
        }
    }

    if (pend.numSeqs > 0 && !pend.deleted && !(winPtr->flags & GV_WIN_DEAD)) {
        if (winPtr->flags & GV_WIN_RUN_MODAL_LATER) {
            // The outer value is restored before the class procedure runs, since that procedure
            // may process further events and come back into this function.
            winPtr->flags = (winPtr->flags & ~GV_WIN_RUN_MODAL_LATER) | savedModal;
            if (winPtr->classProcs != NULL && winPtr->classProcs->modalProc != NULL) {
                winPtr->classProcs->modalProc(winPtr, eventPtr);
            }
        } else {
            winPtr->flags |= savedModal;
        }
    } else if (!(winPtr->flags & GV_WIN_DEAD)) {
        winPtr->flags |= savedModal;
    }

    // Only a nested dispatch returns to the previous screen, because the outer script goes on
    // running there. At the outermost level the new screen is kept, which saves two callbacks for
    // every event when many arrive on one screen.
    if (bindInfoPtr != NULL && !bindInfoPtr->deleted && bindInfoPtr->bindingDepth != 0 &&
        screenChanged && oldDispPtr != NULL) {
        bindInfoPtr->curDispPtr = oldDispPtr;
        bindInfoPtr->curScreenIndex = oldScreen;
        GvChangeScreen(interp, oldDispPtr->name, oldScreen);
    }

    Tcl_RestoreResult(interp, &savedResult);
    Tcl_DStringFree(&scriptBuffer);
    if (pend.numSeqs > 0 && bindInfoPtr != NULL && !bindInfoPtr->deleted) {
        GvPendingBinding **pp = &bindInfoPtr->pendingList;
        // A search is made instead of just popping the head, and a record that is no longer found
        // is tolerated.
        while (*pp != NULL && *pp != &pend) {
            pp = &(*pp)->nextPtr;
        }
        if (*pp != NULL) {
            *pp = pend.nextPtr;
        }
    }
    // Only an array that AddPending allocated is freed; staticSeqs goes with the stack frame.
    if (pend.seqs != pend.staticSeqs) {
        Tcl_Free((char *)pend.seqs);
    }
    // The window and the binding state may disappear with these calls if they were deleted
    // meanwhile, so neither may be used after its release.
    Tcl_Release(winPtr);
    if (bindInfoPtr != NULL) {
        Tcl_Release(bindInfoPtr);
    }
}

/*
 * GvBindInit --
 *	Creates the application's binding table and binding state, and installs the
 *	platform's default menu key bindings.
 */
void GvBindInit(GvAppInfo *mainPtr)
{
    InitNameTables();
    mainPtr->bindingTable = Gv_CreateBindingTable(mainPtr->interp);
    GvBindInfo *bindInfoPtr = (GvBindInfo *)Tcl_Alloc(sizeof(GvBindInfo));
    memset(bindInfoPtr, 0, sizeof(GvBindInfo));
    GvInitVirtualEventTable(&bindInfoPtr->virtualEventTable);
    bindInfoPtr->curDispPtr = NULL;
    // No real screen has the index -1, so the first event with a matching binding calls
    // GvChangeScreen.
    bindInfoPtr->curScreenIndex = -1;
    bindInfoPtr->bindingDepth = 0;
    bindInfoPtr->pendingList = NULL;
    bindInfoPtr->deleted = 0;
    mainPtr->bindState = bindInfoPtr;
    // Comes last because it creates bindings in the table made above.
    GvpInitializeMenuBindings(mainPtr->interp, mainPtr->bindingTable);
}

/*
 * GvBindFree --
 *	Frees the application's binding table and virtual events; the binding state goes once
 *	no dispatch holds it.
 */
void GvBindFree(GvAppInfo *mainPtr)
{
    if (mainPtr->bindingTable != NULL) {
        Gv_DeleteBindingTable(mainPtr->bindingTable);
        // GvBindEventProc tests this pointer, so events that still arrive during shutdown are
        // ignored.
        mainPtr->bindingTable = NULL;
    }
    GvBindInfo *bindInfoPtr = mainPtr->bindState;
    if (bindInfoPtr != NULL) {
        GvDeleteVirtualEventTable(&bindInfoPtr->virtualEventTable);
        // A dispatch that is still running keeps its own pointer to the state. It checks this flag
        // before touching the depth, the pending list or the screen.
        bindInfoPtr->deleted = 1;
        // Waits for the Tcl_Release of any dispatch that preserved the state, and frees it at once
        // if there is none.
        Tcl_EventuallyFree(bindInfoPtr, TCL_DYNAMIC);
        mainPtr->bindState = NULL;
    }
}

/*
 * GvBindDeadWindow --
 *	Marks the pending C bindings of a dying window so that they are not called.
 */
void GvBindDeadWindow(GvWindowRec *winPtr)
{
    if (winPtr->app == NULL || winPtr->app->bindState == NULL) {
        return;
    }
    for (GvPendingBinding *p = winPtr->app->bindState->pendingList; p != NULL; p = p->nextPtr) {
        // The whole list is walked because nested dispatches may have several records for one
        // window. The flag stops further C bindings and the modal step in Gv_BindEvent; scripts
        // already expanded are not affected.
        if (p->winPtr == winPtr) {
            p->deleted = 1;
        }
    }
}

/* Up to this many binding objects live on the stack. */
#define GV_MAX_OBJS 20

/*
 * GvBindEventProc --
 *	The binding step of event dispatch: maps the window's binding tags (or its default tags:
 *	path, class, nearest toplevel, "all") to objects and runs the bindings.
 */
void GvBindEventProc(GvWindowRec *winPtr, XEvent *eventPtr)
{
    if (winPtr->app == NULL || winPtr->app->bindingTable == NULL) {
        return;
    }
    ClientData objects[GV_MAX_OBJS];
    ClientData *objPtr = objects;
    int count;
    // An explicit tag list replaces the default tags completely, and its order is the order in
    // which the bindings run.
    if (winPtr->bindTags != NULL) {
        count = winPtr->bindTagCount;
        if (count > GV_MAX_OBJS) {
            objPtr = (ClientData *)Tcl_Alloc((unsigned)count * sizeof(ClientData));
        }
        for (int i = 0; i < count; i++) {
            const char *tag = (const char *)winPtr->bindTags[i];
            // Bindings are found by the address of the object, not by its text. A window tag is a
            // separate copy of the path, so it is exchanged for the path pointer of the window
            // itself. If no such window exists at the moment, the slot becomes NULL.
            if (*tag == '.') {
                Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&winPtr->app->nameTable, tag);
                tag = hPtr ? ((GvWindowRec *)Tcl_GetHashValue(hPtr))->path : NULL;
            }
            objPtr[i] = (ClientData)tag;
        }
    } else {
        objPtr[0] = (ClientData)winPtr->path;
        objPtr[1] = (ClientData)winPtr->className;
        GvWindowRec *topPtr = winPtr;
        // The search starts at the window itself. A toplevel finds itself and gets three tags,
        // since its path is already the first one and would otherwise run its bindings twice.
        while (topPtr != NULL && !(topPtr->flags & GV_WIN_TOPLEVEL)) {
            topPtr = topPtr->parent;
        }
        if (topPtr != NULL && topPtr != winPtr) {
            objPtr[2] = (ClientData)topPtr->path;
            objPtr[3] = (ClientData)Gv_GetUid("all");
            count = 4;
        } else {
            objPtr[2] = (ClientData)Gv_GetUid("all");
            count = 3;
        }
    }
    // Order decides precedence: a break in a binding of the window's path keeps the class,
    // toplevel and "all" bindings from running.
    Gv_BindEvent(winPtr->app->bindingTable, eventPtr, winPtr, count, objPtr);
    if (objPtr != objects) {
        Tcl_Free((char *)objPtr);
    }
}

/*
 * GvFreeBindingTags --
 *	Frees the window's tag list (tags beginning with "." are owned copies); the window then
 *	has its default tags.
 */
void GvFreeBindingTags(GvWindowRec *winPtr)
{
    for (int i = 0; i < winPtr->bindTagCount; i++) {
        const char *tag = (const char *)winPtr->bindTags[i];
        // Tags without a leading dot are not owned by the window and must not be freed here.
        if (tag != NULL && *tag == '.') {
            Tcl_Free((char *)tag);
        }
    }
    if (winPtr->bindTags != NULL) {
        Tcl_Free((char *)winPtr->bindTags);
    }
    // Both fields are reset so that a second call does nothing and GvBindEventProc goes back to
    // the default tags.
    winPtr->bindTags = NULL;
    winPtr->bindTagCount = 0;
}

/*
 * GvCopyAndGlobalEval --
 *	Evaluates a copy of the script at global level (the original may be freed meanwhile).
 *	Returns the script's code.
 */
int GvCopyAndGlobalEval(Tcl_Interp *interp, const char *script)
{
    Tcl_DString buffer;
    Tcl_DStringInit(&buffer);
    // A length of -1 copies up to the NUL, so script must be a terminated string.
    Tcl_DStringAppend(&buffer, script, -1);
    int code = Tcl_GlobalEval(interp, Tcl_DStringValue(&buffer));
    Tcl_DStringFree(&buffer);
    return code;
}
