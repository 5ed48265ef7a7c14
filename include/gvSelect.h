/*
 * gvSelect.h --
 *
 *	Selections and the clipboard: the procedure types and entry points that widgets and
 *	extensions use, and the records shared by events/gvSelect.cpp, events/gvClipboard.cpp
 *	and the platform's clipboard code.
 */
#ifndef GV_SELECT_H
#define GV_SELECT_H

#include "gvInt.h"
#include <X11/Xatom.h>

/* Bytes asked from a selection handler at once. */
#define GV_SEL_BYTES_AT_ONCE 4000

/*
 * GvSelHandler: one per (selection, target) of a window, linked from the window record's
 * selectionHandlers, newest first. Allocated by Gv_CreateSelHandler, freed by
 * Gv_DeleteSelHandler or when the window dies.
 */
typedef struct GvSelHandler {
    Atom selection;               /* the selection served */
    Atom target;                  /* the target served */
    Atom format;                  /* type reported to the requester */
    Gv_SelectionProc *proc;       /* supplies the bytes */
    ClientData clientData;        /* for proc */
    int size;                     /* 8 for "STRING", else 32 */
    struct GvSelHandler *nextPtr; /* next handler of the window, NULL at the end */
} GvSelHandler;

/*
 * GvSelectionInfo: this process's ownership of one selection, linked from the display
 * record's selectionInfoPtr, newest first; at most one per selection atom. Allocated by
 * Gv_OwnSelection, freed when the selection is cleared, lost or its owner dies.
 */
typedef struct GvSelectionInfo {
    Atom selection;                  /* the selection owned */
    Gv_Window owner;                 /* the owning window */
    unsigned long time;              /* request serial + 1 when claimed */
    Gv_LostSelProc *clearProc;       /* called when the selection is lost; NULL: nothing */
    ClientData clearData;            /* for clearProc */
    long reserved;                   /* always 0 */
    struct GvSelectionInfo *nextPtr; /* next record of the display, NULL at the end */
} GvSelectionInfo;

/*
 * GvClipboardBuffer: one appended piece of clipboard text. Allocated by Gv_ClipboardAppend,
 * freed by Gv_ClipboardClear. buffer is an owned, zero-terminated copy.
 */
typedef struct GvClipboardBuffer {
    char *buffer;                      /* the text (Tcl_Alloc) */
    long length;                       /* bytes in buffer, without the terminator */
    struct GvClipboardBuffer *nextPtr; /* next piece, NULL at the end */
} GvClipboardBuffer;

/*
 * GvClipboardTarget: the clipboard's text for one target, linked from the display record's
 * clipTargetPtr, newest first. Allocated by Gv_ClipboardAppend, freed by Gv_ClipboardClear.
 */
typedef struct GvClipboardTarget {
    Atom type;                         /* the target */
    Atom format;                       /* type reported to requesters */
    GvClipboardBuffer *firstBufferPtr; /* first piece, NULL when none */
    GvClipboardBuffer *lastBufferPtr;  /* last piece, NULL when none */
    struct GvClipboardTarget *nextPtr; /* next target, NULL at the end */
} GvClipboardTarget;

/* Set-up (events/gvSelect.cpp, events/gvClipboard.cpp); the Gv_ entry points are in gv.h. */
GV_INTERN void GvSelInit(Gv_Window gvwin);
GV_INTERN int GvClipInit(Tcl_Interp *interp, GvDisplayRec *dispPtr);

/*
 * Platform side (platform/gvWinClipboard.cpp): retrieval of a selection that no window of
 * this process owns, and putting the clipboard window's text on offer again.
 */
GV_INTERN int GvpGetSelection(Tcl_Interp *interp, Gv_Window gvwin, Atom selection, Atom target,
                              Gv_GetSelProc *proc, ClientData clientData);
GV_INTERN void GvpSelUpdateClipboard(Gv_Window gvwin);

#endif /* GV_SELECT_H */
