/*
 * gvBindCmds.cpp --
 *
 *	The script side of the binding engine: the bind, bindtags and event commands, the
 *	application's virtual-event table (event add, delete and info) and event generate with
 *	its pointer warp.
 */
#include "gvBindInt.h"
#include <stdio.h>

/*
 * Gv_BindCmd --
 *	"bind tag ?sequence? ?script?": creates, deletes, reports or lists bindings.
 */
int Gv_BindCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    // Every call passes this check with two to four words, and the count alone picks the action
    // below: four words change a binding, three read one, two list the tag's sequences.
    if (argc < 2 || argc > 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " window ?pattern? ?command?\"", (char *)NULL);
        return TCL_ERROR;
    }
    // The tag becomes a pointer that stands for it in the binding table. A name starting with a
    // dot must belong to an existing window, or the command fails; any other name, such as a class
    // or "all", is accepted without a check and turned into a uid.
    ClientData object;
    if (argv[1][0] == '.') {
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[1], mainWin);
        if (winPtr == NULL) {
            return TCL_ERROR;
        }
        object = (ClientData)winPtr->path;
    } else {
        object = (ClientData)Gv_GetUid(argv[1]);
    }
    Gv_BindingTable table = mainWin->app->bindingTable;

    if (argc == 4) {
        const char *script = argv[3];
        // An empty script means removal, so this test has to come before the script is handed to
        // Gv_CreateBinding.
        if (script[0] == '\0') {
            return Gv_DeleteBinding(interp, table, object, argv[2]);
        }
        int append = 0;
        // A leading plus sign asks for the script to be added to the present binding instead of
        // replacing it. The sign is skipped and only the text after it is passed on, so "+foo"
        // arrives as "foo" with append set to 1.
        if (script[0] == '+') {
            script++;
            append = 1;
        }
        // Zero is the failure return here, not TCL_OK, so the result must be translated and not
        // returned as it stands.
        if (Gv_CreateBinding(interp, table, object, argv[2], script, append) == 0) {
            return TCL_ERROR;
        }
        return TCL_OK;
    }
    if (argc == 3) {
        const char *command = Gv_GetBinding(interp, table, object, argv[2]);
        // An absent binding is not an error for the script: whatever the lookup left in the result
        // is dropped and the command returns an empty string.
        if (command == NULL) {
            Tcl_ResetResult(interp);
            return TCL_OK;
        }
        // TCL_VOLATILE makes Tcl copy the string, so the result does not depend on the binding
        // table keeping its script unchanged.
        Tcl_SetResult(interp, (char *)command, TCL_VOLATILE);
        return TCL_OK;
    }
    Gv_GetAllBindings(interp, table, object);
    return TCL_OK;
}

/*
 * Gv_BindtagsCmd --
 *	"bindtags window ?tagList?": reports or sets the window's binding tags.
 */
int Gv_BindtagsCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    if (argc < 2 || argc > 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " window ?tags?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[1], mainWin);
    if (winPtr == NULL) {
        return TCL_ERROR;
    }
    if (argc == 2) {
        // A NULL bindTags means the window has no tags of its own, and the default list is worked
        // out on each query. A window .f.b of class Button inside the toplevel "." reports ".f.b
        // Button . all".
        if (winPtr->bindTags == NULL) {
            Tcl_AppendElement(interp, winPtr->path);
            if (winPtr->className != NULL) {
                Tcl_AppendElement(interp, winPtr->className);
            }
            GvWindowRec *topPtr = winPtr;
            // The search starts at the window itself, so a toplevel finds itself at once. The test
            // after the loop then leaves it out, since its path is already the first element.
            while (topPtr != NULL && !(topPtr->flags & GV_WIN_TOPLEVEL)) {
                topPtr = topPtr->parent;
            }
            if (topPtr != NULL && topPtr != winPtr) {
                Tcl_AppendElement(interp, topPtr->path);
            }
            Tcl_AppendElement(interp, "all");
        } else {
            for (int i = 0; i < winPtr->bindTagCount; i++) {
                Tcl_AppendElement(interp, (const char *)winPtr->bindTags[i]);
            }
        }
        return TCL_OK;
    }
    int tagArgc;
    const char **tagArgv;
    // The list is split before the old tags are released, so a malformed list returns an error and
    // leaves the window's present tags in place.
    if (Tcl_SplitList(interp, argv[2], &tagArgc, &tagArgv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (winPtr->bindTags != NULL) {
        GvFreeBindingTags(winPtr);
    }
    // An empty list, or one holding only white space, allocates no new array; it is how a script
    // gives up the window's own tags.
    if (argv[2][0] == '\0' || tagArgc == 0) {
        Tcl_Free((char *)tagArgv);
        return TCL_OK;
    }
    winPtr->bindTags = (ClientData *)Tcl_Alloc((unsigned)tagArgc * sizeof(ClientData));
    for (int i = 0; i < tagArgc; i++) {
        // These strings lie inside the block that Tcl_SplitList allocated, which is freed in one
        // piece after the loop. Whatever the window keeps must therefore be a copy or a uid, not
        // this pointer.
        const char *p = tagArgv[i];
        if (p[0] == '.') {
            size_t length = strlen(p);
            // A path tag gets a heap copy owned by the window's tag array, while other tags are
            // uids that the array does not own. The first character tells the two kinds apart, so
            // code releasing the array must follow the same rule. The extra byte holds the
            // terminating null, which memcpy copies along.
            char *copy = Tcl_Alloc((unsigned)length + 1);
            memcpy(copy, p, length + 1);
            winPtr->bindTags[i] = (ClientData)copy;
        } else {
            winPtr->bindTags[i] = (ClientData)Gv_GetUid(p);
        }
    }
    winPtr->bindTagCount = tagArgc;
    Tcl_Free((char *)tagArgv);
    return TCL_OK;
}

/*
 * GvInitVirtualEventTable --
 *	Empties a new virtual-event table.
 */
void GvInitVirtualEventTable(GvVirtualEventTable *vetPtr)
{
    // For a structure key Tcl wants the key size counted in ints, and it hashes and compares the
    // key as an array of ints. A change to GvPatternKey must keep its size a whole multiple of
    // int.
    Tcl_InitHashTable(&vetPtr->patternTable, sizeof(GvPatternKey) / sizeof(int));
    // Names are keyed by the uid pointer itself and not by their text. Lookups therefore have to
    // go through GetVirtualEventUid, and the key can later be read back as the name string.
    Tcl_InitHashTable(&vetPtr->nameTable, TCL_ONE_WORD_KEYS);
}

/*
 * GvDeleteVirtualEventTable --
 *	Frees every sequence of the table with its owners and every owned list.
 */
void GvDeleteVirtualEventTable(GvVirtualEventTable *vetPtr)
{
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&vetPtr->patternTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        GvBindingSequence *psPtr = (GvBindingSequence *)Tcl_GetHashValue(hPtr);
        while (psPtr != NULL) {
            // The link is read before the sequence is freed, because it lives inside the sequence.
            // The chains are freed whole, without the unlinking and owner bookkeeping of
            // DeleteVirtualEvent, since both tables are going away.
            GvBindingSequence *nextPtr = psPtr->nextSeqPtr;
            GvFreeSequence(psPtr);
            psPtr = nextPtr;
        }
    }
    Tcl_DeleteHashTable(&vetPtr->patternTable);
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&vetPtr->nameTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        // Deleting a Tcl hash table frees its entries but not their values, so each owned list has
        // to be released first. The sequence pointers in these lists are already stale at this
        // point and are not followed.
        Tcl_Free((char *)Tcl_GetHashValue(hPtr));
    }
    Tcl_DeleteHashTable(&vetPtr->nameTable);
}

/*
 * GetVirtualEventUid --
 *	The uid of the name inside "<<name>>", or NULL with "virtual event "TEXT" is badly
 *	formed".
 */
GV_LOCAL Gv_Uid GetVirtualEventUid(Tcl_Interp *interp, const char *virtString)
{
    size_t length = strlen(virtString);
    // The shortest accepted form is "<<a>>", five characters; "<<>>" is refused because its name
    // would be empty. The length test must stay first: with a shorter string the unsigned
    // subtractions further on could wrap around and index outside the text.
    if (length < 5 || virtString[0] != '<' || virtString[1] != '<' ||
        virtString[length - 2] != '>' || virtString[length - 1] != '>') {
        Tcl_AppendResult(interp, "virtual event \"", virtString, "\" is badly formed",
                         (char *)NULL);
        return NULL;
    }
    Tcl_DString name;
    Tcl_DStringInit(&name);
    // Two characters are dropped at each end. For "<<Paste>>" the length is 9, so 5 characters are
    // copied from offset 2, giving "Paste".
    Tcl_DStringAppend(&name, virtString + 2, (int)length - 4);
    Gv_Uid uid = Gv_GetUid(Tcl_DStringValue(&name));
    Tcl_DStringFree(&name);
    return uid;
}

/*
 * CreateVirtualEvent --
 *	Makes eventString one of the physical sequences of the virtual event. TCL_ERROR with a
 *	message when either cannot be parsed.
 */
GV_LOCAL int CreateVirtualEvent(Tcl_Interp *interp, GvVirtualEventTable *vetPtr,
                                const char *virtString, const char *eventString)
{
    Gv_Uid virtUid = GetVirtualEventUid(interp, virtString);
    if (virtUid == NULL) {
        return TCL_ERROR;
    }
    unsigned long mask;
    // The sequence is looked up before the name entry is created, so an unparsable sequence does
    // not leave behind a virtual event with no list.
    GvBindingSequence *psPtr =
        GvFindSequence(interp, &vetPtr->patternTable, NULL, eventString, 1, 0, &mask);
    if (psPtr == NULL) {
        return TCL_ERROR;
    }
    /* The sequence is a definition, never called. */
    psPtr->eventProc = GV_SCRIPT_BINDING;

    // Two lists are kept in step: the name entry lists the sequences it owns, and each sequence
    // lists the name entries that own it. DeleteVirtualEvent panics when the second link is
    // absent, so every addition must write both.
    int isNew;
    Tcl_HashEntry *vhPtr = Tcl_CreateHashEntry(&vetPtr->nameTable, (char *)virtUid, &isNew);
    GvPhysicalsOwned *poPtr = (GvPhysicalsOwned *)Tcl_GetHashValue(vhPtr);
    if (isNew) {
        poPtr = NULL;
    } else {
        // Adding the same sequence twice is a successful no-op. Without this check the pair would
        // be recorded twice, and a later removal of that sequence would take away only one of the
        // two records.
        for (int i = 0; i < poPtr->numOwned; i++) {
            if (poPtr->patSeqs[i] == psPtr) {
                return TCL_OK;
            }
        }
    }
    // The size relies on the struct already having room for one pointer, so only the existing
    // count is added: going from 2 to 3 sequences asks for the struct plus 2 pointers. A first
    // sequence starts from NULL, which Tcl_Realloc treats as a plain allocation.
    int owned = poPtr ? poPtr->numOwned : 0;
    poPtr = (GvPhysicalsOwned *)Tcl_Realloc(
        (char *)poPtr, (unsigned)(sizeof(GvPhysicalsOwned) + owned * sizeof(GvBindingSequence *)));
    poPtr->numOwned = owned + 1;
    poPtr->patSeqs[owned] = psPtr;
    // The block may have moved when it grew, so the entry must be given the new address. The same
    // holds for the owner list stored back into the sequence below.
    Tcl_SetHashValue(vhPtr, poPtr);

    GvVirtualOwners *voPtr = psPtr->voPtr;
    int owners = voPtr ? voPtr->numOwners : 0;
    voPtr = (GvVirtualOwners *)Tcl_Realloc(
        (char *)voPtr, (unsigned)(sizeof(GvVirtualOwners) + owners * sizeof(Tcl_HashEntry *)));
    voPtr->numOwners = owners + 1;
    voPtr->owners[owners] = vhPtr;
    psPtr->voPtr = voPtr;
    return TCL_OK;
}

/* Removes a sequence from its pattern chain in a virtual-event table. */
GV_LOCAL void UnlinkVirtualSequence(GvBindingSequence *psPtr)
{
    // The hash entry points at the first sequence of the chain. An entry with an empty chain is
    // not left behind: when the last sequence goes, the entry is deleted with it. The sequence
    // itself is not freed here; the caller does that afterwards.
    GvBindingSequence *headPtr = (GvBindingSequence *)Tcl_GetHashValue(psPtr->hPtr);
    if (headPtr == psPtr) {
        if (psPtr->nextSeqPtr == NULL) {
            Tcl_DeleteHashEntry(psPtr->hPtr);
        } else {
            Tcl_SetHashValue(psPtr->hPtr, psPtr->nextSeqPtr);
        }
        return;
    }
    for (GvBindingSequence *prevPtr = headPtr;; prevPtr = prevPtr->nextSeqPtr) {
        // Reaching the end means the sequence was not on the chain its own hPtr names. The tables
        // contradict each other then, and the program stops instead of going on.
        if (prevPtr == NULL) {
            Tcl_Panic("DeleteVirtualEvent couldn't find on hash chain");
        }
        if (prevPtr->nextSeqPtr == psPtr) {
            prevPtr->nextSeqPtr = psPtr->nextSeqPtr;
            return;
        }
    }
}

/*
 * DeleteVirtualEvent --
 *	Removes one physical sequence (eventString) or all (NULL) from a virtual event.
 *	TCL_ERROR only for a bad name or a sequence that cannot be parsed.
 */
GV_LOCAL int DeleteVirtualEvent(Tcl_Interp *interp, GvVirtualEventTable *vetPtr,
                                const char *virtString, const char *eventString)
{
    Gv_Uid virtUid = GetVirtualEventUid(interp, virtString);
    if (virtUid == NULL) {
        return TCL_ERROR;
    }
    Tcl_HashEntry *vhPtr = Tcl_FindHashEntry(&vetPtr->nameTable, (char *)virtUid);
    GvBindingSequence *eventPSPtr = NULL;
    if (eventString != NULL) {
        unsigned long mask;
        // The result is cleared first because its text is what tells the two NULL cases apart
        // below: a message means the sequence could not be parsed, while an empty result means it
        // is simply not in the table, which counts as success.
        Tcl_ResetResult(interp);
        eventPSPtr = GvFindSequence(interp, &vetPtr->patternTable, NULL, eventString, 0, 0, &mask);
        if (eventPSPtr == NULL) {
            const char *string = Tcl_GetStringResult(interp);
            return (string[0] != '\0') ? TCL_ERROR : TCL_OK;
        }
    }
    // This test comes after the parsing, so a malformed sequence is reported even when the virtual
    // event itself is not defined.
    if (vhPtr == NULL) {
        return TCL_OK;
    }
    GvPhysicalsOwned *poPtr = (GvPhysicalsOwned *)Tcl_GetHashValue(vhPtr);
    // The walk goes from the end so that removing everything needs no shifting. With three
    // sequences iPhys runs 2, 1, 0 while numOwned drops to 2, 1, 0, so the entry being dropped is
    // the last one each time.
    for (int iPhys = poPtr->numOwned; --iPhys >= 0;) {
        GvBindingSequence *psPtr = poPtr->patSeqs[iPhys];
        if (eventPSPtr != NULL && psPtr != eventPSPtr) {
            continue;
        }
        GvVirtualOwners *voPtr = psPtr->voPtr;
        int iVirt;
        // The matching back link is found first. Its absence would mean the two lists have drifted
        // apart, hence the panic.
        for (iVirt = 0; iVirt < voPtr->numOwners; iVirt++) {
            if (voPtr->owners[iVirt] == vhPtr) {
                break;
            }
        }
        if (iVirt == voPtr->numOwners) {
            Tcl_Panic("DeleteVirtualEvent: couldn't find owner");
        }
        voPtr->numOwners--;
        // A sequence may serve several virtual events and lives as long as one of them owns it.
        // Once the last owner is gone it must be unlinked before it is freed, since unlinking
        // reads its hPtr and nextSeqPtr. Otherwise the last owner is moved into the gap.
        if (voPtr->numOwners == 0) {
            UnlinkVirtualSequence(psPtr);
            GvFreeSequence(psPtr);
        } else {
            voPtr->owners[iVirt] = voPtr->owners[voPtr->numOwners];
        }
        // For a single sequence the last element fills the gap and the search ends, as duplicates
        // are not stored. Removing A from A, B, C leaves C, B, so the order that event info
        // reports can change.
        if (eventPSPtr != NULL) {
            poPtr->numOwned--;
            poPtr->patSeqs[iPhys] = poPtr->patSeqs[poPtr->numOwned];
            break;
        }
        poPtr->numOwned--;
    }
    // A name whose last sequence was removed disappears altogether, which keeps it out of the list
    // built by GetAllVirtualEvents and means a stored list has at least one element.
    if (poPtr->numOwned == 0) {
        Tcl_Free((char *)poPtr);
        Tcl_DeleteHashEntry(vhPtr);
    }
    return TCL_OK;
}

/*
 * GetVirtualEventInfo --
 *	Sets the result to the text forms of the virtual event's sequences (empty when it is
 *	not defined). TCL_ERROR only for a badly formed name.
 */
GV_LOCAL int GetVirtualEventInfo(Tcl_Interp *interp, GvVirtualEventTable *vetPtr,
                                 const char *virtString)
{
    Gv_Uid virtUid = GetVirtualEventUid(interp, virtString);
    if (virtUid == NULL) {
        return TCL_ERROR;
    }
    Tcl_HashEntry *vhPtr = Tcl_FindHashEntry(&vetPtr->nameTable, (char *)virtUid);
    if (vhPtr != NULL) {
        GvPhysicalsOwned *poPtr = (GvPhysicalsOwned *)Tcl_GetHashValue(vhPtr);
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        for (int i = 0; i < poPtr->numOwned; i++) {
            // One string buffer serves all the sequences; setting its length to 0 empties it while
            // keeping its storage for the next one.
            Tcl_DStringSetLength(&ds, 0);
            GvGetPatternString(poPtr->patSeqs[i], &ds);
            Tcl_AppendElement(interp, Tcl_DStringValue(&ds));
        }
        Tcl_DStringFree(&ds);
    }
    return TCL_OK;
}

/* Sets the result to the list of all virtual events, each as <<name>>. */
GV_LOCAL void GetAllVirtualEvents(Tcl_Interp *interp, GvVirtualEventTable *vetPtr)
{
    Tcl_HashSearch search;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&vetPtr->nameTable, &search); hPtr != NULL;
         hPtr = Tcl_NextHashEntry(&search)) {
        Tcl_DStringSetLength(&ds, 0);
        Tcl_DStringAppend(&ds, "<<", 2);
        // The key of this table is the uid pointer, so it can be used directly as the name's text.
        Tcl_DStringAppend(&ds, (const char *)Tcl_GetHashKey(&vetPtr->nameTable, hPtr), -1);
        Tcl_DStringAppend(&ds, ">>", 2);
        Tcl_AppendElement(interp, Tcl_DStringValue(&ds));
    }
    Tcl_DStringFree(&ds);
}

/*
 * NameToWindow --
 *	A window option's value: a path, or a native id (None when it is no toolkit window).
 *	Returns 1 with *gvwinPtr set, or 0 with a message.
 */
GV_LOCAL int NameToWindow(Tcl_Interp *interp, GvWindowRec *mainWin, Tcl_Obj *objPtr,
                          GvWindowRec **gvwinPtr)
{
    const char *name = Tcl_GetString(objPtr);
    if (name[0] == '.') {
        GvWindowRec *gvwin = Gv_NameToWindow(interp, name, mainWin);
        if (gvwin == NULL) {
            return 0;
        }
        *gvwinPtr = gvwin;
        return 1;
    }
    Window id;
    // The scan gets no interpreter, so the message for a bad id is the one composed here, with the
    // text the script supplied.
    if (GvpScanWindowId(NULL, name, &id) != TCL_OK) {
        Tcl_AppendResult(interp, "bad window name/identifier \"", name, "\"", (char *)NULL);
        return 0;
    }
    *gvwinPtr = (id == None) ? NULL : Gv_IdToWindow(mainWin->xDisplay, id);
    return 1;
}

/* The pointer warp asked for by event generate -warp: done at idle time. */
GV_LOCAL void DoWarp(ClientData clientData)
{
    GvDisplayRec *dispPtr = (GvDisplayRec *)clientData;
    // The window is examined only now, at idle time, because it may have lost its native window
    // since the request. The warp is then skipped, but the flag is still cleared so that a later
    // request can schedule this procedure again.
    if (dispPtr->warpWindow != NULL && dispPtr->warpWindow->xid != None) {
        XWarpPointer(dispPtr->xDisplay, None, dispPtr->warpWindow->xid, 0, 0, 0, 0, dispPtr->warpX,
                     dispPtr->warpY);
    }
    XForceScreenSaver(dispPtr->xDisplay, ScreenSaverReset);
    dispPtr->warpInProgress = 0;
}

/*
 * The options of event generate, as a table. Each option has a way its value is read and up to
 * six places the value goes; the first place whose event categories include the event's is
 * used, and an event that matches none does not accept the option. Besides the categories of
 * GvEventCategory three pseudo-categories are used here: every event, the mouse wheel, and the
 * key events other than the wheel.
 */
#define GV_GEN_ANY (1 << 28)
// These bits share one int with the categories from GvEventCategory and must not collide with
// them. Bit 30 is the highest that leaves the value positive in a 32-bit int.
#define GV_GEN_WHEEL (1 << 29)
#define GV_GEN_KEY (1 << 30)
// Xlib lays out key, button, motion and crossing events alike from root to y_root, which lets the
// table use xkey offsets for all of them. The state member lies elsewhere in crossing events, so
// -state has a separate place for those.
#define GV_EV_POINTER_FIELDS (GV_EV_KEY_BUTTON_MOTION_VIRTUAL | GV_EV_CROSSING)
#define GV_EV_STRUCTURE                                                                            \
    (GV_EV_CREATE | GV_EV_DESTROY | GV_EV_UNMAP | GV_EV_MAP | GV_EV_REPARENT | GV_EV_CONFIG |      \
     GV_EV_GRAVITY | GV_EV_CIRC)

/* How an option's value is read. */
enum GvGenValue {
    GEN_INT,     /* an integer */
    GEN_PIXELS,  /* a screen distance in the window */
    GEN_BOOLEAN, /* a boolean */
    GEN_WINDOW,  /* a window name or id; its native id (None for none) */
    GEN_DETAIL,  /* NotifyAncestor ... */
    GEN_MODE,    /* NotifyNormal ... */
    GEN_PLACE,   /* PlaceOnTop, PlaceOnBottom */
    GEN_STATE,   /* a visibility state for Visibility events, else an integer */
    GEN_SEND,    /* an integer when it starts with a digit, else a boolean */
    GEN_KEYSYM,  /* a keysym name: sets key code and state */
    GEN_WHEN,    /* now, head, mark or tail */
    GEN_WARP     /* a boolean kept for the pointer warp */
};

/* How a value is stored in the event. */
enum GvGenField {
    FIELD_INT,     /* int */
    FIELD_UINT,    /* unsigned int */
    FIELD_ULONG,   /* unsigned long (the serial) */
    FIELD_XID,     /* a Window */
    FIELD_TIME,    /* Time from the value as an unsigned 32-bit number */
    FIELD_POINTER, /* x or y of a pointer event: the root coordinate follows the window's */
    FIELD_NONE     /* nothing stored in the event (-when, -warp, -keysym) */
};

/* One place a value goes: the categories it is for, the field's offset and its type. */
typedef struct GvGenTarget {
    // A mask of one or more categories; a single bit in common with the event's categories is
    // enough to select this place.
    int categories;
    size_t offset;
    int field;
    size_t rootOffset; /* FIELD_POINTER: the root coordinate's offset */
} GvGenTarget;

/* One option: its name, how its value is read, and its places (categories 0 ends them). */
typedef struct GvGenOption {
    const char *name;
    int value;
    // Shorter lists end at the zero-filled remainder of the array. The lists of -x and -y use all
    // six places and have no end mark, so a search must also stop at the array's end.
    GvGenTarget targets[6];
} GvGenOption;

// Offsets count from the start of the XEvent union, so a place applies to whichever member the
// event's type makes current.
#define EV_AT(member) offsetof(XEvent, member)

// The position of an option here is also its index in the name array that HandleEventGenerate
// builds, and the NULL name at the end stops Tcl's search there. The type given for each place
// must match the real type of the member, because StoreGenerateValue writes through a cast
// pointer.
static const GvGenOption generateOptions[] = {
    {"-when", GEN_WHEN, {{GV_GEN_ANY, 0, FIELD_NONE, 0}}},
    {"-above", GEN_WINDOW, {{GV_EV_CONFIG, EV_AT(xconfigure.above), FIELD_XID, 0}}},
    {"-borderwidth",
     GEN_PIXELS,
     {{GV_EV_CREATE, EV_AT(xcreatewindow.border_width), FIELD_INT, 0},
      {GV_EV_CONFIG, EV_AT(xconfigure.border_width), FIELD_INT, 0}}},
    {"-button", GEN_INT, {{GV_EV_BUTTON, EV_AT(xbutton.button), FIELD_UINT, 0}}},
    {"-count", GEN_INT, {{GV_EV_EXPOSE, EV_AT(xexpose.count), FIELD_INT, 0}}},
    {"-delta", GEN_INT, {{GV_GEN_WHEEL, EV_AT(xkey.keycode), FIELD_UINT, 0}}},
    {"-detail",
     GEN_DETAIL,
     {{GV_EV_FOCUS, EV_AT(xfocus.detail), FIELD_INT, 0},
      {GV_EV_CROSSING, EV_AT(xcrossing.detail), FIELD_INT, 0}}},
    {"-focus", GEN_BOOLEAN, {{GV_EV_CROSSING, EV_AT(xcrossing.focus), FIELD_INT, 0}}},
    {"-height",
     GEN_PIXELS,
     {{GV_EV_EXPOSE, EV_AT(xexpose.height), FIELD_INT, 0},
      {GV_EV_CONFIG, EV_AT(xconfigure.height), FIELD_INT, 0}}},
    {"-keycode", GEN_INT, {{GV_GEN_KEY, EV_AT(xkey.keycode), FIELD_UINT, 0}}},
    {"-keysym", GEN_KEYSYM, {{GV_GEN_KEY, 0, FIELD_NONE, 0}}},
    {"-mode",
     GEN_MODE,
     {{GV_EV_CROSSING, EV_AT(xcrossing.mode), FIELD_INT, 0},
      {GV_EV_FOCUS, EV_AT(xfocus.mode), FIELD_INT, 0}}},
    {"-override",
     GEN_BOOLEAN,
     {{GV_EV_CREATE, EV_AT(xcreatewindow.override_redirect), FIELD_INT, 0},
      {GV_EV_MAP, EV_AT(xmap.override_redirect), FIELD_INT, 0},
      {GV_EV_REPARENT, EV_AT(xreparent.override_redirect), FIELD_INT, 0},
      {GV_EV_CONFIG, EV_AT(xconfigure.override_redirect), FIELD_INT, 0}}},
    {"-place", GEN_PLACE, {{GV_EV_CIRC, EV_AT(xcirculate.place), FIELD_INT, 0}}},
    {"-root", GEN_WINDOW, {{GV_EV_POINTER_FIELDS, EV_AT(xkey.root), FIELD_XID, 0}}},
    {"-rootx", GEN_PIXELS, {{GV_EV_POINTER_FIELDS, EV_AT(xkey.x_root), FIELD_INT, 0}}},
    {"-rooty", GEN_PIXELS, {{GV_EV_POINTER_FIELDS, EV_AT(xkey.y_root), FIELD_INT, 0}}},
    {"-sendevent", GEN_SEND, {{GV_GEN_ANY, EV_AT(xany.send_event), FIELD_INT, 0}}},
    {"-serial", GEN_INT, {{GV_GEN_ANY, EV_AT(xany.serial), FIELD_ULONG, 0}}},
    {"-state",
     GEN_STATE,
     {{GV_EV_VISIBILITY, EV_AT(xvisibility.state), FIELD_INT, 0},
      {GV_EV_KEY_BUTTON_MOTION_VIRTUAL, EV_AT(xkey.state), FIELD_UINT, 0},
      {GV_EV_CROSSING, EV_AT(xcrossing.state), FIELD_UINT, 0}}},
    {"-subwindow", GEN_WINDOW, {{GV_EV_POINTER_FIELDS, EV_AT(xkey.subwindow), FIELD_XID, 0}}},
    {"-time",
     GEN_INT,
     {{GV_EV_POINTER_FIELDS, EV_AT(xkey.time), FIELD_TIME, 0},
      {GV_EV_PROP, EV_AT(xproperty.time), FIELD_TIME, 0}}},
    {"-warp", GEN_WARP, {{GV_EV_KEY_BUTTON_MOTION_VIRTUAL, 0, FIELD_NONE, 0}}},
    {"-width",
     GEN_PIXELS,
     {{GV_EV_EXPOSE, EV_AT(xexpose.width), FIELD_INT, 0},
      {GV_EV_CREATE, EV_AT(xcreatewindow.width), FIELD_INT, 0},
      {GV_EV_CONFIG, EV_AT(xconfigure.width), FIELD_INT, 0}}},
    {"-window", GEN_WINDOW, {{GV_EV_STRUCTURE, EV_AT(xcreatewindow.window), FIELD_XID, 0}}},
    {"-x",
     GEN_PIXELS,
     {{GV_EV_POINTER_FIELDS, EV_AT(xkey.x), FIELD_POINTER, EV_AT(xkey.x_root)},
      {GV_EV_EXPOSE, EV_AT(xexpose.x), FIELD_INT, 0},
      {GV_EV_GRAVITY, EV_AT(xgravity.x), FIELD_INT, 0},
      {GV_EV_CONFIG, EV_AT(xconfigure.x), FIELD_INT, 0},
      {GV_EV_CREATE, EV_AT(xcreatewindow.x), FIELD_INT, 0},
      {GV_EV_REPARENT, EV_AT(xreparent.x), FIELD_INT, 0}}},
    {"-y",
     GEN_PIXELS,
     {{GV_EV_POINTER_FIELDS, EV_AT(xkey.y), FIELD_POINTER, EV_AT(xkey.y_root)},
      {GV_EV_EXPOSE, EV_AT(xexpose.y), FIELD_INT, 0},
      {GV_EV_GRAVITY, EV_AT(xgravity.y), FIELD_INT, 0},
      {GV_EV_CONFIG, EV_AT(xconfigure.y), FIELD_INT, 0},
      {GV_EV_CREATE, EV_AT(xcreatewindow.y), FIELD_INT, 0},
      {GV_EV_REPARENT, EV_AT(xreparent.y), FIELD_INT, 0}}},
    {NULL, 0, {{0, 0, 0, 0}}}};

// Negative numbers are not queue positions: -1 asks for immediate handling, and the end entry's -2
// lies below every valid value so that GenerateValue can tell it from "now".
static const GvStateMapEntry queuePosition[] = {
    {-1, "now"}, {TCL_QUEUE_HEAD, "head"}, {TCL_QUEUE_MARK, "mark"}, {TCL_QUEUE_TAIL, "tail"},
    {-2, NULL},
};

/*
 * GenerateValue --
 *	Reads an option's value as its table entry says, into *numberPtr (a native window id for
 *	window values). The state of -state depends on the event's categories. Returns TCL_OK,
 *	or TCL_ERROR with a message.
 */
GV_LOCAL int GenerateValue(Tcl_Interp *interp, GvWindowRec *mainWin, GvWindowRec *gvwin,
                           const GvGenOption *optPtr, int categories, Tcl_Obj *optionPtr,
                           Tcl_Obj *valuePtr, unsigned long long *numberPtr)
{
    // Values are read as signed ints and widened with their sign at the end, so -5 is still -5
    // when StoreGenerateValue casts it back to int.
    int number = 0;
    GvWindowRec *gvwin2 = NULL;
    switch (optPtr->value) {
    case GEN_INT:
        if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GEN_PIXELS:
        if (Gv_GetPixelsFromObj(interp, gvwin, valuePtr, &number) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GEN_BOOLEAN:
    case GEN_WARP:
        if (Tcl_GetBooleanFromObj(interp, valuePtr, &number) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GEN_WINDOW:
        if (!NameToWindow(interp, mainWin, valuePtr, &gvwin2)) {
            return TCL_ERROR;
        }
        *numberPtr = (gvwin2 != NULL) ? gvwin2->xid : None;
        return TCL_OK;
    case GEN_DETAIL:
    case GEN_MODE:
    case GEN_PLACE:
    case GEN_WHEN: {
        const GvStateMapEntry *map = (optPtr->value == GEN_DETAIL)  ? gvNotifyDetail
                                     : (optPtr->value == GEN_MODE)  ? gvNotifyMode
                                     : (optPtr->value == GEN_PLACE) ? gvCirculatePlace
                                                                    : queuePosition;
        number = GvFindStateNumObj(interp, optionPtr, map, valuePtr);
        // The lower limit differs because -1 is a valid answer for -when, meaning "now", while for
        // the other maps any negative number is a failure.
        if (number < ((optPtr->value == GEN_WHEN) ? -1 : 0)) {
            return TCL_ERROR;
        }
        break;
    }
    case GEN_STATE:
        // Visibility events take a state name, and other events an integer. An event that does not
        // accept -state at all also takes the integer path, so a non-numeric value fails here
        // before the caller can reject the option.
        if (categories & GV_EV_VISIBILITY) {
            number = GvFindStateNumObj(interp, optionPtr, gvVisibilityState, valuePtr);
            if (number < 0) {
                return TCL_ERROR;
            }
        } else if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    case GEN_SEND: {
        const char *value = Tcl_GetString(valuePtr);
        // The digit test keeps the number as written: "5" stores 5, whereas a word such as "yes"
        // goes through the boolean reader and stores 1.
        if (value[0] >= '0' && value[0] <= '9') {
            if (Tcl_GetIntFromObj(interp, valuePtr, &number) != TCL_OK) {
                return TCL_ERROR;
            }
        } else if (Tcl_GetBooleanFromObj(interp, valuePtr, &number) != TCL_OK) {
            return TCL_ERROR;
        }
        break;
    }
    case GEN_KEYSYM: {
        const char *value = Tcl_GetString(valuePtr);
        KeySym keysym = GvStringToKeysym(value);
        if (keysym == NoSymbol) {
            Tcl_AppendResult(interp, "unknown keysym \"", value, "\"", (char *)NULL);
            return TCL_ERROR;
        }
        *numberPtr = keysym;
        return TCL_OK;
    }
    }
    *numberPtr = (unsigned long long)(long long)number;
    return TCL_OK;
}

/* Stores a value into the event's field as the place says. */
GV_LOCAL void StoreGenerateValue(XEvent *eventPtr, GvWindowRec *gvwin, const GvGenTarget *tPtr,
                                 unsigned long long value)
{
    char *base = (char *)eventPtr;
    switch (tPtr->field) {
    case FIELD_INT:
        *(int *)(base + tPtr->offset) = (int)(long long)value;
        break;
    case FIELD_UINT:
        *(unsigned int *)(base + tPtr->offset) = (unsigned int)value;
        break;
    case FIELD_ULONG:
        *(unsigned long *)(base + tPtr->offset) = (unsigned long)value;
        break;
    case FIELD_XID:
        *(Window *)(base + tPtr->offset) = (Window)value;
        break;
    // Going through a 32-bit unsigned number keeps the widened sign out of the field where Time is
    // 64 bits wide: -1 becomes 4294967295.
    case FIELD_TIME:
        *(Time *)(base + tPtr->offset) = (Time)(unsigned int)value;
        break;
    // Setting a window coordinate also moves the root coordinate on the same axis, chosen by
    // comparing the root offset. For a window at root x 100, "-x 10" stores 10 in x and 110 in
    // x_root. A -rootx given later overrides this, while one given earlier is overwritten.
    case FIELD_POINTER: {
        int rootX, rootY;
        Gv_GetRootCoords(gvwin, &rootX, &rootY);
        int root = (tPtr->rootOffset == EV_AT(xkey.x_root)) ? rootX : rootY;
        *(int *)(base + tPtr->offset) = (int)(long long)value;
        *(int *)(base + tPtr->rootOffset) = root + (int)(long long)value;
        break;
    }
    }
}

/*
 * HandleEventGenerate --
 *	"event generate window event ?option value ...?" (objv[0] is the window): builds the
 *	event and dispatches it now or queues it.
 */
GV_LOCAL int HandleEventGenerate(Tcl_Interp *interp, GvWindowRec *mainWin, int objc,
                                 Tcl_Obj *const objv[])
{
    const char *name = Tcl_GetString(objv[0]);
    GvWindowRec *gvwin = NULL;
    // An empty name uses the main window for lookups and coordinates, but the event itself is
    // addressed to the root window further down.
    if (name[0] == '\0') {
        gvwin = mainWin;
    } else if (!NameToWindow(interp, mainWin, objv[0], &gvwin)) {
        return TCL_ERROR;
    }
    // NULL comes from an id that belongs to no toolkit window. Windows of another application are
    // refused with the same message.
    if (gvwin == NULL || gvwin->app != mainWin->app) {
        Tcl_AppendResult(interp, "window id \"", name, "\" doesn't exist in this application",
                         (char *)NULL);
        return TCL_ERROR;
    }

    const char *eventString = Tcl_GetString(objv[1]);
    const char *p = eventString;
    GvEventPattern pat;
    unsigned long eventMask = 0;
    // The count is how many times the event is repeated, with 0 for a parse error, so
    // "<Double-Button-1>" is rejected by the next test. The parser advances p past what it read;
    // text remaining there, as in "<a><b>", means a second event was given.
    int count = GvParseEventDescription(interp, &p, &pat, &eventMask);
    if (count == 0) {
        return TCL_ERROR;
    }
    if (count != 1) {
        Tcl_SetResult(interp, (char *)"Double or Triple modifier not allowed", TCL_STATIC);
        return TCL_ERROR;
    }
    if (*p != '\0') {
        Tcl_SetResult(interp, (char *)"only one event specification allowed", TCL_STATIC);
        return TCL_ERROR;
    }

    /* Making the native window runs Configure bindings, which may destroy the window. */
    if (name[0] != '\0' && !GvMakeWindowExistChecked(interp, gvwin, NULL)) {
        return TCL_ERROR;
    }
    XEvent event;
    // Fields that neither the pattern nor an option sets are left at zero.
    memset(&event, 0, sizeof(event));
    event.xany.type = pat.eventType;
    event.xany.serial = NextRequest(gvwin->xDisplay);
    event.xany.send_event = False;
    event.xany.display = gvwin->xDisplay;
    event.xany.window =
        (name[0] == '\0') ? XRootWindow(gvwin->xDisplay, gvwin->screen) : gvwin->xid;
    int category = GvEventCategory(pat.eventType);
    if (category & GV_EV_KEY_BUTTON_MOTION_VIRTUAL) {
        // The modifiers and detail of the pattern fill the event first and the options are applied
        // afterwards, so "-state" replaces what the pattern implied. The wheel is kept out of the
        // key branch because its keycode member carries the -delta value: -120 is stored as
        // 4294967176 and reads back as -120 when taken as an int.
        event.xkey.state = (unsigned int)pat.needMods;
        if ((category & GV_EV_KEY) && pat.eventType != GV_MOUSE_WHEEL_EVENT) {
            GvpSetKeycodeAndState(gvwin, (KeySym)pat.detail, &event);
        } else if (category & GV_EV_BUTTON) {
            event.xbutton.button = (unsigned int)(size_t)pat.detail;
        } else if (category & GV_EV_VIRTUAL) {
            ((GvVirtualEvent *)&event)->name = (Gv_Uid)pat.detail;
        }
    }
    // In these Xlib events the slot shared with xany.window holds the parent or the window the
    // event is reported to. The window concerned is the next member, at the same offset in all of
    // them, and has to be filled separately.
    if (category & GV_EV_STRUCTURE) {
        event.xcreatewindow.window = event.xany.window;
    }

    /* The categories the option table speaks of, with the pseudo-categories of this file. */
    int categories = category | GV_GEN_ANY;
    if (pat.eventType == GV_MOUSE_WHEEL_EVENT) {
        categories |= GV_GEN_WHEEL;
    } else if (category & GV_EV_KEY) {
        categories |= GV_GEN_KEY;
    }
    // Tcl_GetIndexFromObj may cache the table's address inside the option object, so the array
    // must outlive the call. It is static and filled on first use, in the order of
    // generateOptions.
    static const char *const *optionNames = NULL;
    static const char *names[sizeof(generateOptions) / sizeof(generateOptions[0])];
    if (optionNames == NULL) {
        for (size_t n = 0; n < sizeof(generateOptions) / sizeof(generateOptions[0]); n++) {
            names[n] = generateOptions[n].name;
        }
        optionNames = names;
    }

    // Without -when the position stays -1, so the event is handled at once.
    int position = -1, warp = 0;
    objc -= 2;
    objv += 2;
    // Options are applied from left to right as they are read, so when two of them write the same
    // field the later one wins, as with -keysym followed by -keycode. An error part way returns
    // before the event has been dispatched or queued.
    for (int i = 0; i < objc; i += 2) {
        Tcl_Obj *optionPtr = objv[i];
        int index;
        if (Tcl_GetIndexFromObj(interp, optionPtr, optionNames, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return TCL_ERROR;
        }
        // An odd number of words means the last option has no value. The test sits inside the
        // loop, after the name lookup, so an unknown first option is reported in preference to the
        // missing value, and objv[i + 1] is not read past the end.
        if (objc & 1) {
            Tcl_AppendResult(interp, "value for \"", Tcl_GetString(optionPtr), "\" missing",
                             (char *)NULL);
            return TCL_ERROR;
        }
        const GvGenOption *optPtr = &generateOptions[index];
        unsigned long long value;
        if (GenerateValue(interp, mainWin, gvwin, optPtr, categories, optionPtr, objv[i + 1],
                          &value) != TCL_OK) {
            return TCL_ERROR;
        }
        const GvGenTarget *tPtr = optPtr->targets;
        // The first place whose mask meets the event's categories wins. The bound has to be tested
        // before the place is read, because a full list of six has no end mark.
        while (tPtr < optPtr->targets + 6 && tPtr->categories != 0 &&
               !(tPtr->categories & categories)) {
            tPtr++;
        }
        if (tPtr == optPtr->targets + 6 || tPtr->categories == 0) {
            Tcl_AppendResult(interp, eventString, " event doesn't accept \"",
                             Tcl_GetString(optionPtr), "\" option", (char *)NULL);
            return TCL_ERROR;
        }
        switch (optPtr->value) {
        case GEN_WHEN:
            position = (int)(long long)value;
            break;
        case GEN_WARP:
            warp = (int)value;
            break;
        case GEN_KEYSYM:
            GvpSetKeycodeAndState(gvwin, (KeySym)value, &event);
            // Key code 0 means no key produces this keysym, so the event would not describe a real
            // key.
            if (event.xkey.keycode == 0) {
                Tcl_AppendResult(interp, "no keycode for keysym \"", Tcl_GetString(objv[i + 1]),
                                 "\"", (char *)NULL);
                return TCL_ERROR;
            }
            break;
        default:
            StoreGenerateValue(&event, gvwin, tPtr, value);
            break;
        }
    }

    // Only immediate handling checks the nesting: bindings run inside this call and may generate
    // further events in turn. A queued event is processed later from the event loop.
    if (position < 0) {
        if (GvEventNestingExceeded(interp)) {
            return TCL_ERROR;
        }
        GvHandleMadeUpEvent(&event);
    } else {
        GvQueueMadeUpEvent(&event, (Tcl_QueuePosition)position);
    }
    GvDisplayRec *dispPtr = mainWin->displayRec;
    if (warp && Gv_IsMapped(gvwin) && !(gvwin->flags & GV_WIN_DEAD)) {
        dispPtr->warpWindow = gvwin;
        dispPtr->warpX = event.xkey.x;
        dispPtr->warpY = event.xkey.y;
        // One warp is pending per display at a time. A second request before idle time overwrites
        // the window and coordinates, so only the last one takes effect, and the flag prevents
        // scheduling DoWarp twice.
        if (!dispPtr->warpInProgress) {
            dispPtr->warpInProgress = 1;
            Tcl_DoWhenIdle(DoWarp, dispPtr);
        }
    }
    // Bindings that ran for the event may have left something in the interpreter's result; the
    // command itself returns an empty string.
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * Gv_EventObjCmd --
 *	"event option ?arg ...?": add, delete, generate, info.
 */
int Gv_EventObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const optionStrings[] = {"add", "delete", "generate", "info", NULL};
    // The order must match optionStrings, since the index found there is compared with these
    // values.
    enum { EVENT_ADD, EVENT_DELETE, EVENT_GENERATE, EVENT_INFO };
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg?");
        return TCL_ERROR;
    }
    int index;
    // With flags 0 Tcl also accepts unique abbreviations, so "event gen" works. The options of
    // event generate are matched with TCL_EXACT and must be written in full.
    if (Tcl_GetIndexFromObj(interp, objv[1], optionStrings, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    GvVirtualEventTable *vetPtr = &mainWin->app->bindState->virtualEventTable;

    switch (index) {
    case EVENT_ADD: {
        if (objc < 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "virtual sequence ?sequence ...?");
            return TCL_ERROR;
        }
        const char *name = Tcl_GetString(objv[2]);
        // Sequences are added one at a time and the first failure ends the command; those added
        // before it stay defined. Deletion below behaves in the same way.
        for (int i = 3; i < objc; i++) {
            if (CreateVirtualEvent(interp, vetPtr, name, Tcl_GetString(objv[i])) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        return TCL_OK;
    }
    case EVENT_DELETE: {
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "virtual ?sequence sequence ...?");
            return TCL_ERROR;
        }
        const char *name = Tcl_GetString(objv[2]);
        // Without sequences the whole virtual event is removed, which DeleteVirtualEvent
        // understands from a NULL sequence.
        if (objc == 3) {
            return DeleteVirtualEvent(interp, vetPtr, name, NULL);
        }
        for (int i = 3; i < objc; i++) {
            if (DeleteVirtualEvent(interp, vetPtr, name, Tcl_GetString(objv[i])) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        return TCL_OK;
    }
    case EVENT_GENERATE:
        // HandleEventGenerate reads the window and the event without checking the count, so both
        // must be present here. It receives the arguments with "event generate" stripped off.
        if (objc < 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "window event ?options?");
            return TCL_ERROR;
        }
        return HandleEventGenerate(interp, mainWin, objc - 2, objv + 2);
    case EVENT_INFO:
        if (objc == 2) {
            GetAllVirtualEvents(interp, vetPtr);
            return TCL_OK;
        }
        if (objc == 3) {
            return GetVirtualEventInfo(interp, vetPtr, Tcl_GetString(objv[2]));
        }
        Tcl_WrongNumArgs(interp, 2, objv, "?virtual?");
        return TCL_ERROR;
    }
    return TCL_OK;
}
