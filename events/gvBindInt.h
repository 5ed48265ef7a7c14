/*
 * gvBindInt.h --
 *
 *	Records private to the binding engine (events/gvBind*.cpp, events/gvKeysyms.cpp):
 *	patterns, pattern sequences, binding tables, virtual-event tables and the per-application
 *	binding state.
 */
#ifndef GV_BIND_INT_H
#define GV_BIND_INT_H

#include "gvBind.h"
#include "gvPort.h"

/* Events kept in a binding table's ring, and the longest sequence. */
#define GV_EVENT_BUFFER_SIZE 30

/* Double clicks: at most this far apart on the screen (pixels) and in time (ms). */
#define GV_NEARBY_PIXELS 5
#define GV_NEARBY_MS 500

/* GvBindingSequence.flags */
#define GV_PAT_NEARBY 0x1
#define GV_MARKED_DELETED 0x2

/* The eventProc of a script binding. */
#define GV_SCRIPT_BINDING ((Gv_BindProc *)1)

/* Event categories (which fields an event has), by event type. */
#define GV_EV_KEY 0x1
#define GV_EV_BUTTON 0x2
#define GV_EV_MOTION 0x4
#define GV_EV_CROSSING 0x8
#define GV_EV_FOCUS 0x10
#define GV_EV_EXPOSE 0x20
#define GV_EV_VISIBILITY 0x40
#define GV_EV_CREATE 0x80
#define GV_EV_DESTROY 0x100
#define GV_EV_UNMAP 0x200
#define GV_EV_MAP 0x400
#define GV_EV_REPARENT 0x800
#define GV_EV_CONFIG 0x1000
#define GV_EV_GRAVITY 0x2000
#define GV_EV_CIRC 0x4000
#define GV_EV_PROP 0x8000
#define GV_EV_COLORMAP 0x10000
#define GV_EV_VIRTUAL 0x20000
#define GV_EV_ACTIVATE 0x40000
#define GV_EV_KEY_BUTTON_MOTION_VIRTUAL (GV_EV_KEY | GV_EV_BUTTON | GV_EV_MOTION | GV_EV_VIRTUAL)
GV_INTERN int GvEventCategory(int type);

/* One event of a sequence. */
typedef struct GvEventPattern {
    int eventType;          /* X event type, GV_VIRTUAL_EVENT, ... */
    unsigned long needMods; /* modifier bits that must be down */
    ClientData detail;      /* keysym, button number, virtual name uid; 0 = any */
} GvEventPattern;

/* Key of a pattern table: three words. Zeroed before filling (padding). */
typedef struct GvPatternKey {
    ClientData object; /* NULL in a virtual-event table */
    int type;
    ClientData detail;
} GvPatternKey;

struct GvVirtualOwners;

/*
 * GvBindingSequence: one bound (or virtual-defining) event sequence. Allocated by
 * FindSequence (Tcl_Alloc, with room for numPats patterns); freed when deleted and its active
 * count is 0 (the last running invocation frees a sequence deleted while it ran).
 * clientData of a script binding is the Tcl_Alloc'd script; freeProc frees it.
 */
typedef struct GvBindingSequence {
    int numPats;
    Gv_BindProc *eventProc; /* GV_SCRIPT_BINDING, a C procedure, or NULL while being made */
    Gv_BindFreeProc *freeProc;
    ClientData clientData;
    int flags;                            /* GV_PAT_NEARBY, GV_MARKED_DELETED */
    int refCount;                         /* invocations now running */
    struct GvBindingSequence *nextSeqPtr; /* same pattern-table chain */
    Tcl_HashEntry *hPtr;                  /* the pattern-table entry heading the chain */
    struct GvVirtualOwners *voPtr;        /* virtual events defined by this one (virtual table) */
    struct GvBindingSequence *nextObjPtr; /* next of the same object (binding tables) */
    GvEventPattern pats[1];               /* numPats entries, newest event first */
} GvBindingSequence;

/*
 * A sequence's owners in a virtual-event table: the name-table entries. Tcl_Alloc'd, grown
 * by one; freed with the sequence. Likewise the sequences a virtual name owns.
 */
typedef struct GvVirtualOwners {
    int numOwners;
    Tcl_HashEntry *owners[1];
} GvVirtualOwners;

typedef struct GvPhysicalsOwned {
    int numOwned;
    GvBindingSequence *patSeqs[1];
} GvPhysicalsOwned;

/*
 * GvBindTable: behind Gv_BindingTable. Allocated by Gv_CreateBindingTable, freed by
 * Gv_DeleteBindingTable.
 */
typedef struct GvBindTable {
    XEvent eventRing[GV_EVENT_BUFFER_SIZE];
    ClientData detailRing[GV_EVENT_BUFFER_SIZE];
    int curEvent;
    Tcl_HashTable patternTable; /* GvPatternKey -> first GvBindingSequence */
    Tcl_HashTable objectTable;  /* object -> first GvBindingSequence of it */
    Tcl_Interp *interp;
} GvBindTable;

/* The virtual events of an application. */
typedef struct GvVirtualEventTable {
    Tcl_HashTable patternTable; /* as in GvBindTable, object NULL */
    Tcl_HashTable nameTable;    /* name uid -> GvPhysicalsOwned* */
} GvVirtualEventTable;

/*
 * GvPendingBinding: on the C stack of a Gv_BindEvent that matched C bindings (the array
 * grows into Tcl_Alloc'd memory past 5). deleted is set when the window dies meanwhile.
 */
typedef struct GvPendingBinding {
    struct GvPendingBinding *nextPtr;
    GvWindowRec *winPtr;
    int deleted;
    int numSeqs;
    int size;
    GvBindingSequence **seqs;
    GvBindingSequence *staticSeqs[5];
} GvPendingBinding;

/*
 * GvBindInfo: the application's binding state (GvAppInfo.bindState). Allocated by
 * GvBindInit; GvBindFree marks it deleted and frees it with Tcl_EventuallyFree once no
 * dispatch holds it.
 */
typedef struct GvBindInfo {
    GvVirtualEventTable virtualEventTable;
    GvDisplayRec *curDispPtr; /* display of the last binding run, or NULL */
    int curScreenIndex;       /* its screen, -1 at first */
    int bindingDepth;         /* binding scripts now running */
    GvPendingBinding *pendingList;
    int deleted;
} GvBindInfo;

/* events/gvBind.cpp, shared with the commands. */
GV_INTERN GvBindingSequence *GvFindSequence(Tcl_Interp *interp, Tcl_HashTable *patternTablePtr,
                                            ClientData object, const char *eventString, int create,
                                            int allowVirtual, unsigned long *maskPtr);
GV_INTERN int GvParseEventDescription(Tcl_Interp *interp, const char **eventStringPtr,
                                      GvEventPattern *patPtr, unsigned long *eventMaskPtr);
GV_INTERN void GvGetPatternString(GvBindingSequence *psPtr, Tcl_DString *dsPtr);
GV_INTERN void GvFreeSequence(GvBindingSequence *psPtr);
GV_INTERN void GvInitVirtualEventTable(GvVirtualEventTable *vetPtr);
GV_INTERN void GvDeleteVirtualEventTable(GvVirtualEventTable *vetPtr);
GV_INTERN void GvChangeScreen(Tcl_Interp *interp, const char *dispName, int screenIndex);

/* Name tables of %-substitution and event generate (events/gvBind.cpp). */
extern const GvStateMapEntry gvNotifyDetail[];
extern const GvStateMapEntry gvNotifyMode[];
extern const GvStateMapEntry gvCirculatePlace[];
extern const GvStateMapEntry gvVisibilityState[];

/* events/gvKeysyms.cpp */
GV_INTERN void GvInitKeysymTables(void);

#endif /* GV_BIND_INT_H */
