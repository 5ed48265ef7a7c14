/*
 * gvTextUndo.cpp --
 *
 *	Undo and redo for the text widget (-undo, -maxundo, -autoseparators) and the "edit"
 *	widget subcommand: undo, redo, separator, reset, modified ?boolean?. Every insertion and
 *	deletion is recorded (when -undo is on) as an action holding its position, as line and
 *	character numbers, and its characters; separators group actions into the steps that one
 *	undo or redo takes back. The modified flag is kept whether or not -undo is on, and a
 *	<<Modified>> virtual event reports each change of it.
 */
#include "gvText.h"
#include "gvBind.h"
#include <string.h>

/*
 * UndoAction: one recorded edit or a separator. Allocated by PushAction (Tcl_Alloc, with the
 * characters after the record), freed when popped, dropped by -maxundo, or at reset.
 */
typedef struct UndoAction {
    struct UndoAction *next; /* older action; NULL: the bottom of the stack */
    int separator;           /* 1: a separator (the other fields are unused) */
    int isInsert;            /* 1: characters were inserted; 0: deleted */
    int line, ch;            /* where: 0-based line, character offset in the line */
    int numChars;            /* characters in chars */
    char *chars;             /* the characters (NUL-terminated) */
} UndoAction;

/*
 * GvTextUndo: the stacks of a widget. Allocated on first need (Tcl_Alloc), freed by
 * GvTextFreeUndo at the widget's clean-up.
 */
typedef struct GvTextUndo {
    UndoAction *undoStack; /* newest first */
    UndoAction *redoStack; /* newest first */
    int modified;          /* the modified flag */
    int applying;          /* 1 while undo or redo edits the text */
    int lastKind;          /* 1 insert, 0 delete, -1 none since the last separator */
    int sendPending;       /* 1: the flag changed and <<Modified>> is still to be sent */
} GvTextUndo;

GV_LOCAL GvTextUndo *GetUndo(GvText *text)
{
    if (text->undoInfo == NULL) {
        text->undoInfo = (GvTextUndo *)Tcl_Alloc(sizeof(GvTextUndo));
        memset(text->undoInfo, 0, sizeof(GvTextUndo));
        text->undoInfo->lastKind = -1;
    }
    return text->undoInfo;
}

GV_LOCAL void FreeStack(UndoAction **stackPtr)
{
    while (*stackPtr != NULL) {
        UndoAction *a = *stackPtr;
        *stackPtr = a->next;
        Tcl_Free((char *)a);
    }
}

void GvTextFreeUndo(GvText *text)
{
    if (text->undoInfo != NULL) {
        FreeStack(&text->undoInfo->undoStack);
        FreeStack(&text->undoInfo->redoStack);
        Tcl_Free((char *)text->undoInfo);
        text->undoInfo = NULL;
    }
}

/* Sends <<Modified>> to the widget. */
GV_LOCAL void SendModified(GvText *text)
{
    if (text->window == NULL) {
        return;
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    GvVirtualEvent *ve = (GvVirtualEvent *)&event;
    ve->type = GV_VIRTUAL_EVENT;
    ve->send_event = False;
    ve->display = text->display;
    /* Its Configure bindings may destroy the widget: then nobody hears of the change. */
    if (!GvMakeWindowExistChecked(NULL, text->window, NULL) || text->window == NULL) {
        return;
    }
    ve->serial = NextRequest(text->display);
    ve->event = Gv_WindowId(text->window);
    ve->root = RootWindow(text->display, Gv_ScreenNumber(text->window));
    ve->subwindow = None;
    ve->name = Gv_GetUid("Modified");
    ve->same_screen = True;
    Gv_HandleEvent(&event);
}

/*
 * SetModified --
 *	Sets the modified flag. A change is reported by GvTextSendModified when the widget
 *	command ends, not here: the edit that changes the flag is still using its indices, and a
 *	<<Modified>> binding may edit the text or destroy the widget.
 */
GV_LOCAL void SetModified(GvText *text, int value)
{
    GvTextUndo *u = GetUndo(text);
    if (u->modified != value) {
        u->modified = value;
        u->sendPending = 1;
    }
}

/*
 * GvTextSendModified --
 *	Sends <<Modified>> if the modified flag changed since the last call (once, however often
 *	it changed). Called by the widget command after its subcommand; the interpreter's result
 *	is kept. The caller holds the record; the widget may be destroyed by the bindings.
 */
void GvTextSendModified(GvText *text, Tcl_Interp *interp)
{
    GvTextUndo *u = text->undoInfo;
    if (u == NULL || !u->sendPending) {
        return;
    }
    u->sendPending = 0;
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    SendModified(text);
    (void)Tcl_RestoreInterpState(interp, state);
}

GV_LOCAL void PushSeparator(UndoAction **stackPtr)
{
    if (*stackPtr == NULL || (*stackPtr)->separator) {
        return;
    }
    UndoAction *a = (UndoAction *)Tcl_Alloc(sizeof(UndoAction));
    memset(a, 0, sizeof(*a));
    a->separator = 1;
    a->next = *stackPtr;
    *stackPtr = a;
}

GV_LOCAL void PushAction(UndoAction **stackPtr, int isInsert, GvTextIndex *at, const char *chars,
                         int numBytes)
{
    UndoAction *a = (UndoAction *)Tcl_Alloc((unsigned)(sizeof(UndoAction) + (size_t)numBytes + 1));
    a->separator = 0;
    a->isInsert = isInsert;
    a->line = GvBTreeLineIndex(at->linePtr);
    char buf[GV_TEXT_INDEX_SPACE];
    GvTextPrintIndex(at, buf);
    a->ch = (int)strtol(strchr(buf, '.') + 1, NULL, 10);
    a->chars = (char *)(a + 1);
    memcpy(a->chars, chars, (size_t)numBytes);
    a->chars[numBytes] = '\0';
    a->numChars = Tcl_NumUtfChars(a->chars, numBytes);
    a->next = *stackPtr;
    *stackPtr = a;
}

/* Drops the oldest steps beyond -maxundo. */
GV_LOCAL void TrimUndo(GvText *text)
{
    if (text->maxUndo <= 0) {
        return;
    }
    int steps = 0, inGroup = 0;
    for (UndoAction **link = &text->undoInfo->undoStack; *link != NULL; link = &(*link)->next) {
        if ((*link)->separator) {
            inGroup = 0;
        } else if (!inGroup) {
            inGroup = 1;
            if (++steps > text->maxUndo) {
                FreeStack(link);
                return;
            }
        }
    }
}

/*
 * Records an edit (before it is made for inserts, before the deletion for deletes). numBytes
 * -1: chars is NUL-terminated (measured only when the edit is recorded).
 */
GV_LOCAL void Record(GvText *text, int isInsert, GvTextIndex *at, const char *chars, int numBytes)
{
    GvTextUndo *u = GetUndo(text);
    if (!u->applying) {
        SetModified(text, 1);
    }
    if (!text->undo || u->applying) {
        return;
    }
    if (text->autoSeparators && u->lastKind != isInsert) {
        PushSeparator(&u->undoStack);
    }
    u->lastKind = isInsert;
    if (numBytes < 0) {
        numBytes = (int)strlen(chars);
    }
    PushAction(&u->undoStack, isInsert, at, chars, numBytes);
    FreeStack(&u->redoStack);
    TrimUndo(text);
}

void GvTextUndoInsert(GvText *text, GvTextIndex *at, const char *chars)
{
    if (chars[0] == '\0') {
        return;
    }
    Record(text, 1, at, chars, -1);
}

void GvTextUndoDelete(GvText *text, GvTextIndex *i1, GvTextIndex *i2)
{
    GvTextUndo *u = GetUndo(text);
    if (!u->applying) {
        SetModified(text, 1);
    }
    if (!text->undo || u->applying) {
        return;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    GvTextGetRange(i1, i2, &ds);
    Record(text, 0, i1, Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
    Tcl_DStringFree(&ds);
}

/*
 * Takes one step back from *fromPtr, applying the inverse of each action, and records the
 * actions on *toPtr as one step. Returns 0 when there was nothing to take.
 */
GV_LOCAL int ApplyStep(GvText *text, UndoAction **fromPtr, UndoAction **toPtr, int reverse)
{
    GvTextUndo *u = text->undoInfo;
    while (*fromPtr != NULL && (*fromPtr)->separator) {
        UndoAction *a = *fromPtr;
        *fromPtr = a->next;
        Tcl_Free((char *)a);
    }
    if (*fromPtr == NULL) {
        return 0;
    }
    PushSeparator(toPtr);
    u->applying = 1;
    Tcl_Preserve((ClientData)text);
    while (*fromPtr != NULL && !(*fromPtr)->separator && text->tree != NULL) {
        UndoAction *a = *fromPtr;
        *fromPtr = a->next;
        GvTextIndex start;
        GvTextMakeCharIndex(text->tree, a->line, a->ch, &start);
        int insertNow = reverse ? !a->isInsert : a->isInsert;
        if (insertNow) {
            GvTextInsertString(text, &start, a->chars);
            GvTextIndex end;
            GvTextIndexForwChars(&start, a->numChars, &end);
            GvTextSetMark(text, "insert", &end);
        } else {
            GvTextIndex end;
            GvTextIndexForwChars(&start, a->numChars, &end);
            GvTextDeleteRange(text, &start, &end);
            GvTextSetMark(text, "insert", &start);
        }
        a->next = *toPtr;
        *toPtr = a;
    }
    PushSeparator(toPtr);
    u->applying = 0;
    u->lastKind = -1;
    Tcl_Release((ClientData)text);
    SetModified(text, 1);
    return 1;
}

GV_LOCAL int EditUsage(Tcl_Interp *interp, const char *path, const char *usage)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", path, usage, "\"", (char *)NULL);
    return TCL_ERROR;
}

/*
 * GvTextEditCmd --
 *	edit modified ?boolean?, edit redo, edit reset, edit separator, edit undo.
 */
int GvTextEditCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 3) {
        return EditUsage(interp, argv[0], " edit option ?arg arg ...?");
    }
    const char *sub = argv[2];
    size_t len = strlen(sub);
    GvTextUndo *u = GetUndo(text);
    if (len >= 1 && strncmp(sub, "modified", len) == 0) {
        if (argc > 4) {
            return EditUsage(interp, argv[0], " edit modified ?boolean?");
        }
        if (argc == 3) {
            Tcl_SetObjResult(interp, Tcl_NewIntObj(u->modified));
            return TCL_OK;
        }
        int value;
        if (Tcl_GetBoolean(interp, argv[3], &value) != TCL_OK) {
            return TCL_ERROR;
        }
        SetModified(text, value != 0);
        return TCL_OK;
    }
    if (argc != 3) {
        return EditUsage(interp, argv[0], " edit option");
    }
    if (len >= 3 && strncmp(sub, "redo", len) == 0) {
        if (!text->undo) {
            return TCL_OK;
        }
        if (!ApplyStep(text, &u->redoStack, &u->undoStack, 0)) {
            Tcl_AppendResult(interp, "nothing to redo", (char *)NULL);
            return TCL_ERROR;
        }
        return TCL_OK;
    }
    if (len >= 3 && strncmp(sub, "reset", len) == 0) {
        FreeStack(&u->undoStack);
        FreeStack(&u->redoStack);
        u->lastKind = -1;
        return TCL_OK;
    }
    if (len >= 1 && strncmp(sub, "separator", len) == 0) {
        if (text->undo) {
            PushSeparator(&u->undoStack);
            u->lastKind = -1;
        }
        return TCL_OK;
    }
    if (len >= 1 && strncmp(sub, "undo", len) == 0) {
        if (!text->undo) {
            return TCL_OK;
        }
        if (!ApplyStep(text, &u->undoStack, &u->redoStack, 1)) {
            Tcl_AppendResult(interp, "nothing to undo", (char *)NULL);
            return TCL_ERROR;
        }
        return TCL_OK;
    }
    Tcl_AppendResult(interp, "bad edit option \"", sub,
                     "\": must be modified, redo, reset, separator, or undo", (char *)NULL);
    return TCL_ERROR;
}
