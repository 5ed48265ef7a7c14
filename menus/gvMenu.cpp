/*
 * gvMenu.cpp --
 *
 *	The portable menu machinery: the menu command and widget command, entries of every type,
 *	entry indices, clone chains (every change to a master is repeated on each clone: tear-off
 *	windows, menubars and the submenus of cascades), menubars through a toplevel's -menu,
 *	invocation, posting of submenus and tear-offs, and tear-down. How a menu looks and how
 *	it is posted belongs to the platform menu layer (platform/gvWinMenu.cpp). Clones are made
 *	by the script procedure gvMenuDup and tear-offs by gvTearOffMenu (library/menu.tcl).
 */
#include "gvMenu.h"
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Runs the menu widget from creation to tear-down over three linked structures: one record per
// menu instance, an array of entry records in each, and a per-interpreter table that ties a path
// name to the menu, cascades and toplevels using it, even before the menu exists. Widget commands
// go from MenuWidgetObjCmd to MenuDispatch, and option and entry changes are repeated along the
// chain from chainHead through nextClone. Layout and drawing are queued as idle calls, so code
// needing fresh coordinates calls GvRecomputeMenu first. Scripts can run inside many steps, which
// is why records are held with Tcl_Preserve.
extern "C" const char *const gvMenuStateStrings[] = {"active", "normal", "disabled", NULL};
// The position of a word here is the value kept in menuKind and compared with the GV_MENU_KIND_
// constants, and CloneMenu turns a kind back into its word by indexing this table. The order
// therefore has to stay in step with those constants.
static const char *const menuTypeStrings[] = {"normal", "tearoff", "menubar", NULL};
// Indexed by an entry's type for the "type" subcommand. The same order is used by entryTemplates
// and by the addable types in MenuAddOrInsert: "add command" gives 2 there, which picks
// commandEntryOptions as the template and "command" as the word here. A new type has to be placed
// at the same position in all of them.
static const char *const entryTypeStrings[] = {"cascade",   "checkbutton", "command", "radiobutton",
                                               "separator", "tearoff",     NULL};

#define MOFF(field) ((int)offsetof(GvMenuRec, field))
#define EOFF(field) ((int)offsetof(GvMenuEntryRec, field))
// Fills an offset in an option template for which the record has no field. The boolean -tearoff,
// for example, keeps no value object and has just its int field hasTearoff, while -title keeps
// just its object.
#define NOSLOT (-1)
#define NULLOK GV_OPT_NULL_OK
// Shared by the calls that set and remove the variable trace. Tcl finds a trace to remove by its
// name, flags, procedure and client data together, so different flags in the two places would
// leave the trace in force on an entry that is going away.
#define VAR_TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)

/* The menu's options. */
static const Gv_OptionTemplate menuOptions[] = {
    {GV_OPT_BORDER, "-activebackground", "activeBackground", "Foreground", "SystemHighlight",
     MOFF(activeBackgroundObj), NOSLOT, 0, "Black", 0},
    {GV_OPT_PIXELS, "-activeborderwidth", "activeBorderWidth", "BorderWidth", "0",
     MOFF(activeBorderWidthObj), NOSLOT, 0, NULL, 0},
    {GV_OPT_COLOR, "-activeforeground", "activeForeground", "Background", "SystemHighlightText",
     MOFF(activeForegroundObj), NOSLOT, 0, "White", 0},
    {GV_OPT_BORDER, "-background", "background", "Background", "SystemMenu", MOFF(backgroundObj),
     NOSLOT, 0, "White", 0},
    {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-borderwidth", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-background", 0},
    {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "0", MOFF(borderWidthObj), NOSLOT,
     0, NULL, 0},
    {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "arrow", MOFF(cursorObj), NOSLOT, NULLOK, NULL,
     0},
    {GV_OPT_COLOR, "-disabledforeground", "disabledForeground", "DisabledForeground",
     "SystemDisabledText", MOFF(disabledForegroundObj), NOSLOT, NULLOK, "", 0},
    {GV_OPT_SYNONYM, "-fg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-foreground", 0},
    {GV_OPT_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", MOFF(fontObj), NOSLOT, 0, NULL, 0},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemMenuText", MOFF(foregroundObj),
     NOSLOT, 0, NULL, 0},
    {GV_OPT_STRING, "-postcommand", "postCommand", "Command", "", MOFF(postCommandObj), NOSLOT,
     NULLOK, NULL, 0},
    {GV_OPT_RELIEF, "-relief", "relief", "Relief", "flat", MOFF(reliefObj), NOSLOT, 0, NULL, 0},
    {GV_OPT_COLOR, "-selectcolor", "selectColor", "Background", "SystemMenuText",
     MOFF(selectColorObj), NOSLOT, 0, "Black", 0},
    {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", "0", MOFF(takeFocusObj), NOSLOT, NULLOK,
     NULL, 0},
    {GV_OPT_BOOLEAN, "-tearoff", "tearOff", "TearOff", "1", NOSLOT, MOFF(hasTearoff), 0, NULL, 0},
    {GV_OPT_STRING, "-tearoffcommand", "tearOffCommand", "TearOffCommand", NULL,
     MOFF(tearoffCommandObj), NOSLOT, NULLOK, NULL, 0},
    {GV_OPT_STRING, "-title", "title", "Title", "", MOFF(titleObj), NOSLOT, NULLOK, NULL, 0},
    {GV_OPT_STRING_TABLE, "-type", "type", "Type", "normal", MOFF(typeObj), NOSLOT, 0,
     menuTypeStrings, 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0},
};

/* The options every entry but separators and tear-offs has, alphabetical within a table. */
#define E_ACTIVEBG                                                                                 \
    {                                                                                              \
        GV_OPT_BORDER, "-activebackground", NULL, NULL, NULL, EOFF(activeBackgroundObj), NOSLOT,   \
            NULLOK, NULL, 0                                                                        \
    }
#define E_ACTIVEFG                                                                                 \
    {                                                                                              \
        GV_OPT_COLOR, "-activeforeground", NULL, NULL, NULL, EOFF(activeForegroundObj), NOSLOT,    \
            NULLOK, NULL, 0                                                                        \
    }
#define E_ACCEL                                                                                    \
    {                                                                                              \
        GV_OPT_STRING, "-accelerator", NULL, NULL, NULL, EOFF(acceleratorObj), NOSLOT, NULLOK,     \
            NULL, 0                                                                                \
    }
#define E_BG                                                                                       \
    {                                                                                              \
        GV_OPT_BORDER, "-background", NULL, NULL, NULL, EOFF(backgroundObj), NOSLOT, NULLOK, NULL, \
            0                                                                                      \
    }
#define E_BITMAP                                                                                   \
    {                                                                                              \
        GV_OPT_BITMAP, "-bitmap", NULL, NULL, NULL, EOFF(bitmapObj), NOSLOT, NULLOK, NULL, 0       \
    }
#define E_COLUMNBREAK                                                                              \
    {                                                                                              \
        GV_OPT_BOOLEAN, "-columnbreak", NULL, NULL, "0", NOSLOT, EOFF(columnBreak), 0, NULL, 0     \
    }
#define E_COMMAND                                                                                  \
    {                                                                                              \
        GV_OPT_STRING, "-command", NULL, NULL, NULL, EOFF(commandObj), NOSLOT, NULLOK, NULL, 0     \
    }
#define E_FONT                                                                                     \
    {                                                                                              \
        GV_OPT_FONT, "-font", NULL, NULL, NULL, EOFF(fontObj), NOSLOT, NULLOK, NULL, 0             \
    }
#define E_FG                                                                                       \
    {                                                                                              \
        GV_OPT_COLOR, "-foreground", NULL, NULL, NULL, EOFF(foregroundObj), NOSLOT, NULLOK, NULL,  \
            0                                                                                      \
    }
#define E_HIDEMARGIN                                                                               \
    {                                                                                              \
        GV_OPT_BOOLEAN, "-hidemargin", NULL, NULL, "0", NOSLOT, EOFF(hideMargin), 0, NULL, 0       \
    }
// Declared as a plain string, so setting the option takes no image yet. GetEntryImages makes the
// instance from the name afterwards, which lets it put MenuImageChanged with the entry behind it
// and keep the old instance when the new name is bad.
#define E_IMAGE                                                                                    \
    {                                                                                              \
        GV_OPT_STRING, "-image", NULL, NULL, NULL, EOFF(imageObj), NOSLOT, NULLOK, NULL, 0         \
    }
#define E_LABEL                                                                                    \
    {                                                                                              \
        GV_OPT_STRING, "-label", NULL, NULL, NULL, EOFF(labelObj), NOSLOT, 0, NULL, 0              \
    }
// The index of the word in gvMenuStateStrings is stored straight in the state field and compared
// with the GV_MENU_ENTRY_ constants, so the order of that table has to match them. There is no
// value object, since activation changes the field without going through the options.
#define E_STATE                                                                                    \
    {                                                                                              \
        GV_OPT_STRING_TABLE, "-state", NULL, NULL, "normal", NOSLOT, EOFF(state), 0,               \
            gvMenuStateStrings, 0                                                                  \
    }
#define E_UNDERLINE                                                                                \
    {                                                                                              \
        GV_OPT_INT, "-underline", NULL, NULL, "-1", NOSLOT, EOFF(underline), 0, NULL, 0            \
    }
#define E_INDICATORON                                                                              \
    {                                                                                              \
        GV_OPT_BOOLEAN, "-indicatoron", NULL, NULL, "1", NOSLOT, EOFF(indicatorOn), 0, NULL, 0     \
    }
#define E_SELECTCOLOR                                                                              \
    {                                                                                              \
        GV_OPT_COLOR, "-selectcolor", NULL, NULL, NULL, EOFF(selectColorObj), NOSLOT, NULLOK,      \
            NULL, 0                                                                                \
    }
#define E_SELECTIMAGE                                                                              \
    {                                                                                              \
        GV_OPT_STRING, "-selectimage", NULL, NULL, NULL, EOFF(selectImageObj), NOSLOT, NULLOK,     \
            NULL, 0                                                                                \
    }
#define E_END                                                                                      \
    {                                                                                              \
        GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0                                       \
    }

// The command entry is the plainest of the selectable types: its table has no option that writes
// linkObj, so that field stays NULL and invocation goes straight to the script in commandObj.
static const Gv_OptionTemplate commandEntryOptions[] = {
    E_ACTIVEBG, E_ACTIVEFG,   E_ACCEL, E_BG,    E_BITMAP, E_COLUMNBREAK, E_COMMAND, E_FONT,
    E_FG,       E_HIDEMARGIN, E_IMAGE, E_LABEL, E_STATE,  E_UNDERLINE,   E_END};
// The -menu option is stored in linkObj, the same field that holds -variable for check and radio
// entries. Code reading linkObj has to know the entry's type first: for a cascade it is the path
// of a submenu, which GvPostSubmenu also runs as that submenu's widget command.
static const Gv_OptionTemplate cascadeEntryOptions[] = {
    E_ACTIVEBG,
    E_ACTIVEFG,
    E_ACCEL,
    E_BG,
    E_BITMAP,
    E_COLUMNBREAK,
    E_COMMAND,
    E_FONT,
    E_FG,
    E_HIDEMARGIN,
    E_IMAGE,
    E_LABEL,
    {GV_OPT_STRING, "-menu", NULL, NULL, NULL, EOFF(linkObj), NOSLOT, NULLOK, NULL, 0},
    E_STATE,
    E_UNDERLINE,
    E_END};
// Both values have defaults and do not accept an unset value. A check entry with no further
// options therefore switches its variable between "1" and "0".
static const Gv_OptionTemplate checkEntryOptions[] = {
    E_ACTIVEBG,
    E_ACTIVEFG,
    E_ACCEL,
    E_BG,
    E_BITMAP,
    E_COLUMNBREAK,
    E_COMMAND,
    E_FONT,
    E_FG,
    E_HIDEMARGIN,
    E_IMAGE,
    E_INDICATORON,
    E_LABEL,
    {GV_OPT_STRING, "-offvalue", NULL, NULL, "0", EOFF(offValueObj), NOSLOT, 0, NULL, 0},
    {GV_OPT_STRING, "-onvalue", NULL, NULL, "1", EOFF(onValueObj), NOSLOT, 0, NULL, 0},
    E_SELECTCOLOR,
    E_SELECTIMAGE,
    E_STATE,
    E_UNDERLINE,
    {GV_OPT_STRING, "-variable", NULL, NULL, NULL, EOFF(linkObj), NOSLOT, NULLOK, NULL, 0},
    E_END};
// The -value option shares onValueObj with the -onvalue of check entries, so one comparison
// decides the selection for both types. The default variable name is the same for each radio
// entry, so entries given no -variable form one group, and choosing one turns the others off
// through their traces.
static const Gv_OptionTemplate radioEntryOptions[] = {
    E_ACTIVEBG,
    E_ACTIVEFG,
    E_ACCEL,
    E_BG,
    E_BITMAP,
    E_COLUMNBREAK,
    E_COMMAND,
    E_FONT,
    E_FG,
    E_HIDEMARGIN,
    E_IMAGE,
    E_INDICATORON,
    E_LABEL,
    E_SELECTCOLOR,
    E_SELECTIMAGE,
    E_STATE,
    E_UNDERLINE,
    {GV_OPT_STRING, "-value", NULL, NULL, NULL, EOFF(onValueObj), NOSLOT, NULLOK, NULL, 0},
    {GV_OPT_STRING, "-variable", NULL, NULL, "selectedButton", EOFF(linkObj), NOSLOT, NULLOK, NULL,
     0},
    E_END};
// Separators have no -state, so they keep the disabled state that CreateMenuEntry puts in the
// record. That is what makes GvInvokeMenu pass over them without a test of the type.
static const Gv_OptionTemplate separatorEntryOptions[] = {E_BG, E_END};
static const Gv_OptionTemplate tearoffEntryOptions[] = {E_BG, E_STATE, E_END};

// CreateMenuEntry picks an entry's option table by its type number, and GvCreateMenuCmd compiles
// these six in the same order, so the position in this array is the type.
static const Gv_OptionTemplate *const entryTemplates[6] = {
    cascadeEntryOptions, checkEntryOptions,     commandEntryOptions,
    radioEntryOptions,   separatorEntryOptions, tearoffEntryOptions};

/* Widget subcommands, in lookup order. */
static const char *const menuCommands[] = {
    "activate",       "add",       "cget",   "clone",  "configure", "delete",      "entrycget",
    "entryconfigure", "index",     "insert", "invoke", "post",      "postcascade", "type",
    "unpost",         "yposition", NULL};
// The values are the positions of the words in menuCommands, since MenuWidgetObjCmd passes the
// looked-up index straight to the switch in MenuDispatch. A subcommand has to be added at the same
// place in both lists.
enum MenuSubcommand {
    CMD_ACTIVATE,
    CMD_ADD,
    CMD_CGET,
    CMD_CLONE,
    CMD_CONFIGURE,
    CMD_DELETE,
    CMD_ENTRYCGET,
    CMD_ENTRYCONFIGURE,
    CMD_INDEX,
    CMD_INSERT,
    CMD_INVOKE,
    CMD_POST,
    CMD_POSTCASCADE,
    CMD_TYPE,
    CMD_UNPOST,
    CMD_YPOSITION
};

GV_LOCAL int MenuWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                              Tcl_Obj *const objv[]);
GV_LOCAL void MenuCmdDeletedProc(ClientData clientData);
GV_LOCAL void MenuEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL int ApplyMenuOptions(Tcl_Interp *interp, GvMenuRec *menuPtr, int objc,
                              Tcl_Obj *const objv[]);
GV_LOCAL int ApplyEntryOptions(Tcl_Interp *interp, GvMenuEntryRec *entryPtr, int objc,
                               Tcl_Obj *const objv[]);
GV_LOCAL int CloneMenu(GvMenuRec *menuPtr, Tcl_Obj *newNameObj, Tcl_Obj *typeObj);
GV_LOCAL void DestroyMenu(GvMenuRec *menuPtr);
GV_LOCAL void FreeMenuEntry(GvMenuEntryRec *entryPtr);
GV_LOCAL Tcl_Obj *NewMenuName(Tcl_Interp *interp, Tcl_Obj *parentObj, GvMenuRec *menuPtr);
GV_LOCAL void DestroyCloneTree(GvMenuRec *menuPtr);
GV_LOCAL char *EntryVariableTrace(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                  const char *name2, int flags);
GV_LOCAL void RecomputeMenuIdle(ClientData clientData);
GV_LOCAL void MenuWorldChanged(ClientData instanceData);

// Gives the window MenuWorldChanged as its class callback; Gv_MenuObjCmd installs it together with
// the menu record, which comes back as the callback's instance data.
static const GvClassProcs menuClassProcs = {NULL, MenuWorldChanged, NULL};

/* ---------------------------------------------------------------------------------------- */
/* Set-up and the references table.                                                          */

TCL_DECLARE_MUTEX(menuInitMutex)
static int menusInitialized = 0;
/*
 * CloneFrame: one menu being cloned by CloneMenu, on the C stack of that call, linked to the
 * frames of the calls around it (the cascades above it). A cascade whose menu is already
 * being cloned further out gets that clone instead of a new one, so that a cycle of cascades
 * gives a cycle of clones and cloning ends. NULL: no cloning under way in this thread.
 */
typedef struct CloneFrame {
    GvMenuRec *source; /* the menu whose clone is being made */
    GvMenuRec *clone;  /* that clone once made; NULL before */
    struct CloneFrame *outer;
} CloneFrame;

// Kept as Tcl thread-specific data, which starts zeroed. That is why a new thread begins with no
// set-up done, pass number 0 and no cloning under way.
typedef struct MenuThreadData {
    int initialized;
    // Number of the latest pre-posting pass. GvPreprocessMenu raises it, and PreprocessMenu stamps
    // it on each menu it visits, so a stamp equal to the current number means "already done". New
    // menu records are zeroed and the first pass is 1, so a fresh menu does not count as visited.
    int preparePass;
    CloneFrame *cloning; /* the innermost CloneMenu call under way, or NULL */
} MenuThreadData;
static Tcl_ThreadDataKey menuDataKey;

/* Runs the platform's process-wide and per-thread menu set-up once each. */
void GvMenuInit(void)
{
    MenuThreadData *tsdPtr =
        (MenuThreadData *)Tcl_GetThreadData(&menuDataKey, (int)sizeof(MenuThreadData));
    if (!menusInitialized) {
        Tcl_MutexLock(&menuInitMutex);
        // The flag is tested again under the lock because another thread may have finished the
        // set-up while this one waited for it; without this test GvpMenuInit would run twice.
        if (!menusInitialized) {
            GvpMenuInit();
            menusInitialized = 1;
        }
        Tcl_MutexUnlock(&menuInitMutex);
    }
    // The per-thread part comes after the process-wide part, so GvpMenuThreadInit can count on
    // GvpMenuInit having run.
    if (!tsdPtr->initialized) {
        GvpMenuThreadInit();
        tsdPtr->initialized = 1;
    }
}

/* Frees the references table of an interpreter that is being deleted. */
GV_LOCAL void DeleteMenuHashTable(ClientData clientData, Tcl_Interp *interp)
{
    (void)interp;
    Tcl_HashTable *tablePtr = (Tcl_HashTable *)clientData;
    Tcl_HashSearch search;
    // Releases what the table owns, which is the reference records and their lists of toplevels.
    // The menus and cascade entries that a record points to belong to their windows and are left
    // alone.
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(tablePtr, &search); e != NULL;
         e = Tcl_NextHashEntry(&search)) {
        GvMenuReferences *refPtr = (GvMenuReferences *)Tcl_GetHashValue(e);
        GvMenuTopLevelList *t = refPtr->toplevels;
        while (t != NULL) {
            GvMenuTopLevelList *next = t->next;
            Tcl_Free((char *)t);
            t = next;
        }
        Tcl_Free((char *)refPtr);
    }
    Tcl_DeleteHashTable(tablePtr);
    Tcl_Free((char *)tablePtr);
}

/* The interpreter's table of menu references ("gvMenus"), made on first use. */
Tcl_HashTable *GvGetMenuHashTable(Tcl_Interp *interp)
{
    Tcl_HashTable *tablePtr = (Tcl_HashTable *)Tcl_GetAssocData(interp, "gvMenus", NULL);
    if (tablePtr == NULL) {
        tablePtr = (Tcl_HashTable *)Tcl_Alloc(sizeof(Tcl_HashTable));
        Tcl_InitHashTable(tablePtr, TCL_STRING_KEYS);
        // Tying the table to the interpreter's associated data makes DeleteMenuHashTable run when
        // the interpreter goes, so nobody else has to free the table.
        Tcl_SetAssocData(interp, "gvMenus", DeleteMenuHashTable, (ClientData)tablePtr);
    }
    return tablePtr;
}

/* The references record of a path name, made empty when missing. */
GvMenuReferences *GvCreateMenuReferences(Tcl_Interp *interp, const char *name)
{
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(GvGetMenuHashTable(interp), name, &isNew);
    if (!isNew) {
        return (GvMenuReferences *)Tcl_GetHashValue(e);
    }
    GvMenuReferences *refPtr = (GvMenuReferences *)Tcl_Alloc(sizeof(GvMenuReferences));
    memset(refPtr, 0, sizeof(GvMenuReferences));
    // The record remembers its own hash entry, so GvFreeMenuReferences can take it out of the
    // table without knowing the path name.
    refPtr->tableEntry = e;
    Tcl_SetHashValue(e, (ClientData)refPtr);
    return refPtr;
}

/* The references record of a path name, or NULL. */
GvMenuReferences *GvFindMenuReferences(Tcl_Interp *interp, const char *name)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(GvGetMenuHashTable(interp), name);
    return (e == NULL) ? NULL : (GvMenuReferences *)Tcl_GetHashValue(e);
}

/* Frees a references record once nothing refers to its name. Result: 1 when freed. */
int GvFreeMenuReferences(GvMenuReferences *refPtr)
{
    // A name stays in the table while a menu has it, a toplevel wants it as its menubar or a
    // cascade points to it. After a result of 1 the record is gone, so callers must not touch
    // their pointer again; code that keeps one across a script looks the name up afresh.
    if (refPtr->menu == NULL && refPtr->toplevels == NULL && refPtr->cascades == NULL) {
        Tcl_DeleteHashEntry(refPtr->tableEntry);
        Tcl_Free((char *)refPtr);
        return 1;
    }
    return 0;
}

/*
 * A border width of a menu (-borderwidth, -activeborderwidth) in pixels: 0 when unset or bad,
 * kept within 0..GV_MAX_INSET, so that the sizes and loops over a menu's width built from it
 * stay in an int and in reason (cget still gives the value as set).
 */
int GvMenuPixels(GvMenuRec *menuPtr, Tcl_Obj *objPtr)
{
    int pixels = 0;
    if (objPtr != NULL && menuPtr->window != NULL) {
        Gv_GetPixelsFromObj(NULL, menuPtr->window, objPtr, &pixels);
    }
    return GvClampInset(pixels);
}

/* Frees the holder of an interpreter's compiled tables; the tables themselves belong to the
 * interpreter's table registry, which frees them when the interpreter goes. */
GV_LOCAL void DeleteMenuTables(ClientData clientData, Tcl_Interp *)
{
    Tcl_Free((char *)clientData);
}

/* ---------------------------------------------------------------------------------------- */
/* Creation.                                                                                 */

/*
 * Gv_MenuObjCmd --
 *	"menu pathName ?option value ...?": makes a menu (a toplevel window unless -type is
 *	menubar), hooks up cascades and toplevels that named it before it existed. Result: the
 *	path name.
 */
GV_LOCAL int Gv_MenuObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                           Tcl_Obj *const objv[])
{
    GvMenuOptionTables *tables = (GvMenuOptionTables *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?options?");
        return TCL_ERROR;
    }
    // Set-up runs at the first menu rather than when the command is registered, and has to precede
    // GvpNewMenu below.
    GvMenuInit();
    int toplevel = 1;
    // The -type option is looked for before the options are applied, because the window has to be
    // made first and its sort depends on the answer: a menubar is an ordinary child window, the
    // other kinds are toplevels. A bad type is passed over here and reported later, when
    // ApplyMenuOptions sets the options.
    for (int i = 2; i < objc - 1; i++) {
        static const char *const typeOption[] = {"-type", NULL};
        int which;
        if (Tcl_GetIndexFromObj(NULL, objv[i], typeOption, NULL, 0, &which) == TCL_OK) {
            int kind;
            if (Tcl_GetIndexFromObj(NULL, objv[i + 1], menuTypeStrings, NULL, 0, &kind) == TCL_OK &&
                kind == GV_MENU_KIND_MENUBAR) {
                toplevel = 0;
            }
            break;
        }
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Window gvwin =
        Gv_CreateWindowFromPath(interp, mainWin, Tcl_GetString(objv[1]), toplevel ? "" : NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    GvMenuRec *menuPtr = (GvMenuRec *)Tcl_Alloc(sizeof(GvMenuRec));
    memset(menuPtr, 0, sizeof(GvMenuRec));
    menuPtr->window = gvwin;
    menuPtr->display = Gv_Display(gvwin);
    menuPtr->interp = interp;
    menuPtr->activeIndex = -1;
    // The kind stays unknown until FinishMenuOptions reads -type for the first time. After that it
    // is fixed, since the window has been made to suit it.
    menuPtr->menuKind = GV_MENU_KIND_UNKNOWN;
    // A new menu is its own master. CloneMenu changes this pointer once the script has finished
    // making the menu, so "chainHead is the record itself" is the test for a master throughout.
    menuPtr->chainHead = menuPtr;
    menuPtr->tableSet = tables;
    menuPtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), MenuWidgetObjCmd,
                                                (ClientData)menuPtr, MenuCmdDeletedProc);
    Gv_SetClass(gvwin, "Menu");
    GvSetClassProcs(gvwin, &menuClassProcs, (ClientData)menuPtr);
    if (Gv_InitOptions(interp, (char *)menuPtr, tables->menuTable, gvwin) != TCL_OK) {
        // Deleting the command is enough to take the window down as well, since MenuCmdDeletedProc
        // destroys the window that the record still names.
        Tcl_DeleteCommandFromToken(interp, menuPtr->instanceCmd);
        return TCL_ERROR;
    }
    menuPtr->nameLink = GvCreateMenuReferences(interp, Gv_PathName(gvwin));
    // From here on a lookup of the path finds this menu. The record may have existed before,
    // holding cascades and toplevels that named the path early; they are hooked up at the end.
    menuPtr->nameLink->menu = menuPtr;
    if (GvpNewMenu(menuPtr) != TCL_OK) {
        Tcl_DeleteCommandFromToken(interp, menuPtr->instanceCmd);
        return TCL_ERROR;
    }
    // With this handler in place, destroying the window is the way to undo a failed creation:
    // DestroyNotify then runs DestroyMenu and frees the record.
    Gv_CreateEventHandler(gvwin, ExposureMask | StructureNotifyMask | 0x20000000L, MenuEventProc,
                          (ClientData)menuPtr);
    if (ApplyMenuOptions(interp, menuPtr, objc - 2, objv + 2) != TCL_OK) {
        Gv_DestroyWindow(gvwin);
        return TCL_ERROR;
    }

    /* Cascades and toplevels that named this path before it existed. */
    Tcl_Obj *pathObj = Tcl_NewStringObj(Gv_PathName(gvwin), -1);
    Tcl_IncrRefCount(pathObj);
    GvMenuReferences *refPtr = menuPtr->nameLink;
    GvMenuEntryRec *cascade = refPtr->cascades;
    while (cascade != NULL) {
        // The next pointer is read first because applying -menu with the name of a clone moves the
        // cascade to the list of that other name.
        GvMenuEntryRec *next = cascade->nextSameSubmenu;
        Tcl_Obj *words[2] = {Tcl_NewStringObj("-menu", -1), NULL};
        Tcl_IncrRefCount(words[0]);
        // A cascade in a master can show the new menu itself, so its -menu is applied again with
        // the same path to refresh the platform item. A cascade in a clone needs a submenu of its
        // own, which the other branch makes inside the clone's window.
        if (menuPtr->chainHead != menuPtr || cascade->menu->chainHead == cascade->menu) {
            words[1] = pathObj;
            Tcl_IncrRefCount(words[1]);
            ApplyEntryOptions(interp, cascade, 2, words);
        } else {
            Tcl_Obj *nameObj = NewMenuName(
                interp, Tcl_NewStringObj(Gv_PathName(cascade->menu->window), -1), menuPtr);
            CloneMenu(menuPtr, nameObj, NULL);
            // NewMenuName already gives the caller one reference, so none is added here; the
            // release after the branches balances both cases.
            words[1] = nameObj;
            ApplyEntryOptions(interp, cascade, 2, words);
        }
        Tcl_DecrRefCount(words[0]);
        Tcl_DecrRefCount(words[1]);
        cascade = next;
    }
    for (GvMenuTopLevelList *t = refPtr->toplevels; t != NULL;) {
        // The call below gets the same path as old and new name: it frees this toplevel's list
        // record and puts a new one at the head of the list. Reading next beforehand keeps the
        // walk valid, and the records added at the head are not met again.
        GvMenuTopLevelList *next = t->next;
        GvSetWindowMenuBar(interp, t->toplevel, Tcl_GetString(pathObj), Tcl_GetString(pathObj));
        t = next;
    }
    Tcl_DecrRefCount(pathObj);
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    return TCL_OK;
}

/* Registers the menu command of an interpreter. */
int GvCreateMenuCmd(Tcl_Interp *interp)
{
    GvMenuOptionTables *tables = (GvMenuOptionTables *)Tcl_Alloc(sizeof(GvMenuOptionTables));
    tables->menuTable = Gv_CreateOptionTable(interp, menuOptions);
    for (int i = 0; i < 6; i++) {
        tables->entryTables[i] = Gv_CreateOptionTable(interp, entryTemplates[i]);
    }
    Tcl_SetAssocData(interp, "GvMenuOptionTables", DeleteMenuTables, (ClientData)tables);
    Tcl_CreateObjCommand(interp, "menu", Gv_MenuObjCmd, (ClientData)tables, NULL);
    // In a safe interpreter the command is hidden: scripts there cannot call it by name, but a
    // parent interpreter can still reach it with "interp invokehidden".
    if (Tcl_IsSafe(interp)) {
        Tcl_HideCommand(interp, "menu", "menu");
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Entries.                                                                                  */

/* Frees an entry record once nobody holds it. */
GV_LOCAL void FreeEntryRecord(char *memPtr)
{
    Tcl_Free(memPtr);
}

/*
 * CreateMenuEntry --
 *	Makes an entry of a type at index (the array grows to the exact new size). Result: the
 *	entry, or NULL when the option defaults or the platform refuse it (nothing changed).
 */
GV_LOCAL GvMenuEntryRec *CreateMenuEntry(GvMenuRec *menuPtr, int index, int type)
{
    GvMenuEntryRec *entryPtr = (GvMenuEntryRec *)Tcl_Alloc(sizeof(GvMenuEntryRec));
    memset(entryPtr, 0, sizeof(GvMenuEntryRec));
    entryPtr->type = type;
    entryPtr->menu = menuPtr;
    entryPtr->optionTable = menuPtr->tableSet->entryTables[type];
    // These values are set before the option defaults, which overwrite them for types that have
    // the options. A separator has neither -underline nor -state, so for it they stay: no
    // underline, and disabled.
    entryPtr->underline = -1;
    entryPtr->state = GV_MENU_ENTRY_DISABLED;
    entryPtr->index = index;
    if (Gv_InitOptions(menuPtr->interp, (char *)entryPtr, entryPtr->optionTable, menuPtr->window) !=
        TCL_OK) {
        Gv_FreeConfigOptions((char *)entryPtr, entryPtr->optionTable, menuPtr->window);
        Tcl_Free((char *)entryPtr);
        return NULL;
    }
    // The new array is filled beside the old one, and the old one is kept until the platform has
    // accepted the entry. Inserting at 1 into [a, b, c] gives [a, new, b, c], with the stored
    // index of b going from 1 to 2 and that of c from 2 to 3.
    GvMenuEntryRec **newList = (GvMenuEntryRec **)Tcl_Alloc(
        (unsigned)(sizeof(GvMenuEntryRec *) * (menuPtr->entryCount + 1)));
    for (int i = 0; i < index; i++) {
        newList[i] = menuPtr->entryList[i];
    }
    for (int i = index; i < menuPtr->entryCount; i++) {
        newList[i + 1] = menuPtr->entryList[i];
        newList[i + 1]->index = i + 1;
    }
    newList[index] = entryPtr;
    GvMenuEntryRec **oldList = menuPtr->entryList;
    menuPtr->entryList = newList;
    menuPtr->entryCount++;
    // The entry is already in the list with its final index and the raised count when the platform
    // sees it, so platform code can look at the menu as it will be.
    if (GvpMenuNewEntry(entryPtr) != 0) {
        // Undoes the shift. The old array still has the right order, but the entries hold the
        // raised index numbers, so those are lowered first: with [a, new, b, c], b goes back to 1
        // and c to 2 before the old array is put back.
        for (int i = index; i < menuPtr->entryCount - 1; i++) {
            newList[i] = newList[i + 1];
            newList[i]->index = i;
        }
        menuPtr->entryCount--;
        menuPtr->entryList = oldList;
        Tcl_Free((char *)newList);
        Gv_FreeConfigOptions((char *)entryPtr, entryPtr->optionTable, menuPtr->window);
        Tcl_Free((char *)entryPtr);
        return NULL;
    }
    if (oldList != NULL) {
        Tcl_Free((char *)oldList);
    }
    // Keeps the active index on the same entry. With entry 2 active, an insertion at 1 makes it 3,
    // while one at 3 leaves it alone; -1 for none stays as it is because index is not negative.
    if (menuPtr->activeIndex >= index) {
        menuPtr->activeIndex++;
    }
    return entryPtr;
}

/* Removes a cascade entry from the cascades of the name it refers to. */
GV_LOCAL void DetachCascadeEntry(GvMenuEntryRec *entryPtr)
{
    // Works from submenuLink and not from the name in linkObj, because FinishEntryOptions calls
    // this after linkObj has already taken the new name.
    GvMenuReferences *refPtr = entryPtr->submenuLink;
    if (refPtr == NULL) {
        return;
    }
    if (refPtr->cascades == entryPtr) {
        refPtr->cascades = entryPtr->nextSameSubmenu;
    } else {
        // The list is singly linked, so the entry before this one has to be found to close the
        // gap.
        for (GvMenuEntryRec *e = refPtr->cascades; e != NULL; e = e->nextSameSubmenu) {
            if (e->nextSameSubmenu == entryPtr) {
                e->nextSameSubmenu = entryPtr->nextSameSubmenu;
                break;
            }
        }
    }
    entryPtr->submenuLink = NULL;
    entryPtr->nextSameSubmenu = NULL;
    // This entry may have been the last user of the name, in which case the record goes now. That
    // is why the entry's own pointers are cleared before and refPtr is not used afterwards.
    GvFreeMenuReferences(refPtr);
}

/* Removes the variable trace of a check or radio entry. */
GV_LOCAL void UntraceEntry(GvMenuEntryRec *entryPtr)
{
    // The trace is found by the variable name in linkObj, so this has to run while linkObj still
    // holds the name that was traced: before new options are set, before saved ones are restored
    // and before the options are freed.
    if (entryPtr->traced && entryPtr->linkObj != NULL) {
        Tcl_UntraceVar2(entryPtr->menu->interp, Tcl_GetString(entryPtr->linkObj), NULL,
                        VAR_TRACE_FLAGS, EntryVariableTrace, (ClientData)entryPtr);
    }
    entryPtr->traced = 0;
}

/*
 * FreeMenuEntry --
 *	Releases an entry: unposts its submenu when it is the posted cascade, detaches it from
 *	its submenu's name, removes its trace and platform datum, and frees it once unheld.
 */
GV_LOCAL void FreeMenuEntry(GvMenuEntryRec *entryPtr)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    // The submenu is unposted first because that runs a command built from linkObj, which is freed
    // further down. The field is then cleared once more, in case the script posted the cascade
    // again; otherwise the menu would keep a pointer to a freed entry.
    if (menuPtr->openCascade == entryPtr) {
        GvPostSubmenu(menuPtr->interp, menuPtr, NULL);
        menuPtr->openCascade = NULL;
    }
    if (entryPtr->type == GV_MENU_CASCADE) {
        DetachCascadeEntry(entryPtr);
    }
    if (entryPtr->type == GV_MENU_CHECKBUTTON || entryPtr->type == GV_MENU_RADIOBUTTON) {
        UntraceEntry(entryPtr);
    }
    GvpDestroyMenuEntry(entryPtr);
    GvMenuEntryFreeDrawOptions(entryPtr);
    if (entryPtr->image != NULL) {
        Gv_FreeImage(entryPtr->image);
        entryPtr->image = NULL;
    }
    if (entryPtr->selectImage != NULL) {
        Gv_FreeImage(entryPtr->selectImage);
        entryPtr->selectImage = NULL;
    }
    // Frees the option values, linkObj among them, so the unposting and the removal of the trace
    // have to come before it. It also needs the menu's window, which the DestroyNotify case
    // therefore clears only after DestroyMenu.
    Gv_FreeConfigOptions((char *)entryPtr, entryPtr->optionTable, menuPtr->window);
    // GvInvokeMenu may be holding this entry while its command deletes it; the memory then stays
    // until the matching Tcl_Release.
    Tcl_EventuallyFree((ClientData)entryPtr, FreeEntryRecord);
}

/* Deletes entries first..last of one instance, moving the later ones down. */
GV_LOCAL void DeleteEntriesOf(GvMenuRec *menuPtr, int first, int last)
{
    // Callers pass the same range to each instance of a chain, so a range past the end of one
    // instance is accepted: it does nothing when it starts past the end and is cut short when it
    // merely ends there.
    if (first > last || first >= menuPtr->entryCount) {
        return;
    }
    if (last >= menuPtr->entryCount) {
        last = menuPtr->entryCount - 1;
    }
    int count = last - first + 1;
    for (int i = last; i >= first; i--) {
        FreeMenuEntry(menuPtr->entryList[i]);
    }
    // Closes the gap and renumbers. Deleting 1..2 of five entries gives a count of 2: entries 3
    // and 4 move to 1 and 2, and three remain.
    for (int i = last + 1; i < menuPtr->entryCount; i++) {
        menuPtr->entryList[i - count] = menuPtr->entryList[i];
        menuPtr->entryList[i - count]->index = i - count;
    }
    menuPtr->entryCount -= count;
    // An empty menu has a NULL list, not an empty array. CreateMenuEntry relies on this when it
    // frees the old list only if there is one.
    if (menuPtr->entryCount == 0) {
        Tcl_Free((char *)menuPtr->entryList);
        menuPtr->entryList = NULL;
    }
    // The active index follows its entry. After deleting 1..2, an active entry 4 becomes 2, an
    // active 1 or 2 becomes -1, and an active 0 stays.
    if (menuPtr->activeIndex >= first && menuPtr->activeIndex <= last) {
        menuPtr->activeIndex = -1;
    } else if (menuPtr->activeIndex > last) {
        menuPtr->activeIndex -= count;
    }
    GvEventuallyRecomputeMenu(menuPtr);
}

/* An entry's image changed (or was deleted): lay the menu out again. */
GV_LOCAL void MenuImageChanged(ClientData clientData, int x, int y, int width, int height,
                               int imageWidth, int imageHeight)
{
    (void)x, (void)y, (void)width, (void)height, (void)imageWidth, (void)imageHeight;
    GvMenuEntryRec *entryPtr = (GvMenuEntryRec *)clientData;
    // The image may have a new size, which moves the entries after it, so a redraw alone would not
    // do and the whole layout is queued.
    if (entryPtr->menu->window != NULL) {
        GvEventuallyRecomputeMenu(entryPtr->menu);
    }
}

/* A selected entry's select image changed: redraw it. */
GV_LOCAL void MenuSelectImageChanged(ClientData clientData, int x, int y, int width, int height,
                                     int imageWidth, int imageHeight)
{
    (void)x, (void)y, (void)width, (void)height, (void)imageWidth, (void)imageHeight;
    GvMenuEntryRec *entryPtr = (GvMenuEntryRec *)clientData;
    // The select image matters only while the entry is on, so a change to it in an entry that is
    // off causes no work; the entry is drawn with the new image when it is turned on.
    if (entryPtr->menu->window != NULL && (entryPtr->entryBits & GV_MENUITEM_ON)) {
        GvEventuallyRedrawMenu(entryPtr->menu, entryPtr);
    }
}

/*
 * GetEntryImage --
 *	Replaces *slotPtr by an instance of the image named in nameObj (NULL for none or an
 *	empty name). On failure the old instance is kept and the manager's message is left.
 */
GV_LOCAL int GetEntryImage(Tcl_Interp *interp, GvMenuEntryRec *entryPtr, Tcl_Obj *nameObj,
                           Gv_Image *slotPtr, Gv_ImageChangedProc *proc)
{
    // The new instance is taken before the old one is let go. A bad name therefore leaves the
    // entry with its working image, and naming the same image again does not release its last
    // instance in between.
    Gv_Image image = NULL;
    if (nameObj != NULL && Tcl_GetString(nameObj)[0] != '\0' && entryPtr->menu->window != NULL) {
        image = Gv_GetImage(interp, entryPtr->menu->window, Tcl_GetString(nameObj), proc,
                            (ClientData)entryPtr);
        if (image == NULL) {
            return TCL_ERROR;
        }
    }
    if (*slotPtr != NULL) {
        Gv_FreeImage(*slotPtr);
    }
    *slotPtr = image;
    return TCL_OK;
}

/* Takes instances of an entry's -image and -selectimage. A Tcl code. */
GV_LOCAL int GetEntryImages(Tcl_Interp *interp, GvMenuEntryRec *entryPtr)
{
    if (GetEntryImage(interp, entryPtr, entryPtr->imageObj, &entryPtr->image, MenuImageChanged) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    return GetEntryImage(interp, entryPtr, entryPtr->selectImageObj, &entryPtr->selectImage,
                         MenuSelectImageChanged);
}

/*
 * FinishEntryOptions --
 *	After an option change of an entry: byte lengths, the cascade's link to its submenu's
 *	name, the state, the platform item, and for check and radio entries the variable (made
 *	when missing, read for the selection, traced).
 */
GV_LOCAL int FinishEntryOptions(Tcl_Interp *interp, GvMenuEntryRec *entryPtr)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    // Images are handled first because they are the part that a bad option value can make fail
    // early; at this point the cascade link, the active index and the trace have not been touched.
    if (GetEntryImages(interp, entryPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    // Both lengths are recomputed on each change since the objects may have been replaced; 0
    // stands for an unset string.
    entryPtr->labelBytes = 0;
    if (entryPtr->labelObj != NULL) {
        Tcl_GetStringFromObj(entryPtr->labelObj, &entryPtr->labelBytes);
    }
    entryPtr->acceleratorBytes = 0;
    if (entryPtr->acceleratorObj != NULL) {
        Tcl_GetStringFromObj(entryPtr->acceleratorObj, &entryPtr->acceleratorBytes);
    }
    if (entryPtr->type == GV_MENU_CASCADE) {
        const char *name = (entryPtr->linkObj != NULL) ? Tcl_GetString(entryPtr->linkObj) : NULL;
        if (name != NULL && name[0] == '\0') {
            name = NULL;
        }
        // Naming a menu that does not exist yet still makes a record for the name. The cascade
        // waits in its list, and Gv_MenuObjCmd finds it there when a menu with that path is
        // created.
        GvMenuReferences *refPtr = (name != NULL) ? GvCreateMenuReferences(interp, name) : NULL;
        // The link is touched only when the name leads to another record. The many calls that
        // merely refresh an entry thus leave the list order alone, which also keeps the walk over
        // the cascades in Gv_MenuObjCmd valid.
        if (entryPtr->submenuLink != refPtr) {
            DetachCascadeEntry(entryPtr);
            if (refPtr != NULL) {
                entryPtr->submenuLink = refPtr;
                entryPtr->nextSameSubmenu = refPtr->cascades;
                refPtr->cascades = entryPtr;
            }
        }
    }
    // The -state option and the menu's active index are two views of one fact. Setting an entry
    // active makes it the active one here, and taking that state from the active entry leaves the
    // menu with none.
    if (entryPtr->state == GV_MENU_ENTRY_ACTIVE) {
        menuPtr->activeIndex = entryPtr->index;
    } else if (menuPtr->activeIndex == entryPtr->index) {
        menuPtr->activeIndex = -1;
    }
    if (entryPtr->type == GV_MENU_CHECKBUTTON || entryPtr->type == GV_MENU_RADIOBUTTON) {
        // Without -variable the label names the variable, and without a value the label is the
        // on-value too. A check entry labelled "Bold" with no other options therefore uses the
        // global variable Bold and is on while that holds "Bold". The copies are separate objects
        // with a reference owned by the entry.
        if (entryPtr->linkObj == NULL && entryPtr->labelObj != NULL) {
            entryPtr->linkObj = Tcl_DuplicateObj(entryPtr->labelObj);
            Tcl_IncrRefCount(entryPtr->linkObj);
        }
        if (entryPtr->onValueObj == NULL && entryPtr->labelObj != NULL) {
            entryPtr->onValueObj = Tcl_DuplicateObj(entryPtr->labelObj);
            Tcl_IncrRefCount(entryPtr->onValueObj);
        }
        // The selection is worked out afresh from the variable, since the change may have brought
        // in another variable or another on-value.
        entryPtr->entryBits &= ~GV_MENUITEM_ON;
        if (entryPtr->linkObj != NULL) {
            const char *varName = Tcl_GetString(entryPtr->linkObj);
            const char *value = Tcl_GetVar2(interp, varName, NULL, TCL_GLOBAL_ONLY);
            if (value != NULL) {
                if (entryPtr->onValueObj != NULL &&
                    strcmp(value, Tcl_GetString(entryPtr->onValueObj)) == 0) {
                    entryPtr->entryBits |= GV_MENUITEM_ON;
                }
            } else {
                // A missing variable is created so that it can be read from now on: a check entry
                // stores its off-value, "0" by default, and a radio entry an empty string. The
                // trace is set after this write, so it does not call back into an entry that is
                // half configured.
                const char *init = "";
                if (entryPtr->type == GV_MENU_CHECKBUTTON && entryPtr->offValueObj != NULL) {
                    init = Tcl_GetString(entryPtr->offValueObj);
                }
                Tcl_SetVar2(interp, varName, NULL, init, TCL_GLOBAL_ONLY);
            }
            // Callers remove the old trace before coming here. If they did not, the variable would
            // carry two traces for one entry, and UntraceEntry would take away just one of them.
            Tcl_TraceVar2(interp, varName, NULL, VAR_TRACE_FLAGS, EntryVariableTrace,
                          (ClientData)entryPtr);
            entryPtr->traced = 1;
        }
    }
    GvMenuConfigureEntryDrawOptions(entryPtr);
    return GvpConfigureMenuEntry(entryPtr);
}

/*
 * ApplyEntryOptions --
 *	Applies option words to one entry (restoring them on failure) and finishes the change.
 */
GV_LOCAL int ApplyEntryOptions(Tcl_Interp *interp, GvMenuEntryRec *entryPtr, int objc,
                               Tcl_Obj *const objv[])
{
    GvMenuRec *menuPtr = entryPtr->menu;
    int checkOrRadio =
        entryPtr->type == GV_MENU_CHECKBUTTON || entryPtr->type == GV_MENU_RADIOBUTTON;
    // Has to happen before the options are set, because afterwards linkObj may name another
    // variable and the old trace could no longer be found.
    if (checkOrRadio) {
        UntraceEntry(entryPtr);
    }
    int code = TCL_OK;
    if (menuPtr->window != NULL) {
        Gv_SavedOptions saved;
        // With objc 0 no option changes and the call is just a refresh of the entry;
        // FinishMenuOptions uses it that way.
        if (Gv_SetOptions(interp, (char *)entryPtr, entryPtr->optionTable, objc, objv,
                          menuPtr->window, &saved, NULL) != TCL_OK) {
            // The old option values are still in place after this failure, but the trace was taken
            // off above. Finishing the entry again puts it back, so a mistyped option does not cut
            // a check entry off from its variable.
            if (checkOrRadio) {
                FinishEntryOptions(interp, entryPtr);
            }
            return TCL_ERROR;
        }
        if (FinishEntryOptions(interp, entryPtr) != TCL_OK) {
            // The message of the first failure is kept aside, because finishing the entry with the
            // restored options can write its own text to the interpreter's result.
            Tcl_Obj *errObj = Tcl_GetObjResult(interp);
            Tcl_IncrRefCount(errObj);
            if (checkOrRadio) {
                // The failed attempt may have traced the new variable already. That trace is
                // removed while linkObj still has the new name; once the saved options are back,
                // the name would no longer match it.
                UntraceEntry(entryPtr);
            }
            Gv_RestoreSavedOptions(&saved);
            FinishEntryOptions(interp, entryPtr);
            Tcl_SetObjResult(interp, errObj);
            Tcl_DecrRefCount(errObj);
            code = TCL_ERROR;
        } else {
            Gv_FreeSavedOptions(&saved);
        }
    }
    GvEventuallyRecomputeMenu(menuPtr);
    return code;
}

/*
 * EntryVariableTrace --
 *	Follows the variable of a check or radio entry: the entry is on while the variable holds
 *	its on-value; an unset variable turns it off and is traced again.
 */
GV_LOCAL char *EntryVariableTrace(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                  const char *name2, int flags)
{
    (void)name2;
    GvMenuEntryRec *entryPtr = (GvMenuEntryRec *)clientData;
    GvMenuRec *menuPtr = entryPtr->menu;
    // Tcl drops the traces of a variable when it is unset, so the entry sets its trace again to
    // notice the variable if it is recreated. When the whole interpreter is going away there is
    // nothing left to follow, and no new trace is made.
    if (flags & TCL_TRACE_UNSETS) {
        entryPtr->entryBits &= ~GV_MENUITEM_ON;
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            Tcl_TraceVar2(interp, name1, NULL, VAR_TRACE_FLAGS, EntryVariableTrace, clientData);
        }
        GvpConfigureMenuEntry(entryPtr);
        GvEventuallyRedrawMenu(menuPtr, NULL);
        return NULL;
    }
    if (entryPtr->onValueObj == NULL) {
        return NULL;
    }
    const char *value = Tcl_GetVar2(interp, name1, NULL, TCL_GLOBAL_ONLY);
    if (value == NULL) {
        value = "";
    }
    // Acts only on a real change, so writing the same value again costs no redraw. In a radio
    // group each entry has its own trace on the shared variable: a write of "b" while "a" was
    // chosen turns the "a" entry off, turns the "b" entry on, and passes over a third one valued
    // "c".
    if (strcmp(value, Tcl_GetString(entryPtr->onValueObj)) != 0) {
        if (!(entryPtr->entryBits & GV_MENUITEM_ON)) {
            return NULL;
        }
        entryPtr->entryBits &= ~GV_MENUITEM_ON;
    } else {
        if (entryPtr->entryBits & GV_MENUITEM_ON) {
            return NULL;
        }
        entryPtr->entryBits |= GV_MENUITEM_ON;
    }
    GvpConfigureMenuEntry(entryPtr);
    GvEventuallyRedrawMenu(menuPtr, entryPtr);
    return NULL;
}

/* ---------------------------------------------------------------------------------------- */
/* Menu options over the clone chain.                                                        */

/* Applies the menu's state to one instance after its options changed. */
GV_LOCAL int FinishMenuOptions(Tcl_Interp *interp, GvMenuRec *menuPtr)
{
    // Done once in the life of a menu. A later change of -type alters the option value but not
    // menuKind, since the native window has been prepared for the first kind.
    if (menuPtr->menuKind == GV_MENU_KIND_UNKNOWN) {
        int kind = 0;
        Tcl_GetIndexFromObj(NULL, menuPtr->typeObj, menuTypeStrings, NULL, 0, &kind);
        menuPtr->menuKind = kind;
        if (kind == GV_MENU_KIND_NORMAL) {
            GvpMakeMenuWindow(menuPtr->window, 1);
        } else if (kind == GV_MENU_KIND_TEAROFF) {
            GvpMakeMenuWindow(menuPtr->window, 0);
        }
    }
    // The tear-off entry is a real entry that exists exactly while -tearoff is true, and its place
    // is index 0. It is made and removed here, not by scripts, so the index code in
    // MenuAddOrInsert and in the delete subcommand has to step around it.
    int hasTearoffEntry = menuPtr->entryCount > 0 && menuPtr->entryList[0]->type == GV_MENU_TEAROFF;
    if (menuPtr->hasTearoff && !hasTearoffEntry) {
        GvMenuEntryRec *entryPtr = CreateMenuEntry(menuPtr, 0, GV_MENU_TEAROFF);
        if (entryPtr == NULL) {
            return TCL_ERROR;
        }
        entryPtr->state = GV_MENU_ENTRY_NORMAL;
    } else if (!menuPtr->hasTearoff && hasTearoffEntry) {
        DeleteEntriesOf(menuPtr, 0, 0);
    }
    GvMenuConfigureDrawOptions(menuPtr);
    // Runs each entry through the full option path with no words, so that whatever it derives from
    // the menu's options is rebuilt. This also reads the variables again and renews their traces.
    for (int i = 0; i < menuPtr->entryCount; i++) {
        ApplyEntryOptions(interp, menuPtr->entryList[i], 0, NULL);
    }
    GvEventuallyRecomputeMenu(menuPtr);
    return TCL_OK;
}

/*
 * ApplyMenuOptions --
 *	Applies option words to every instance of the chain, from the master on. A failure
 *	leaves every instance with its previous options. Result: TCL_OK or TCL_ERROR.
 */
GV_LOCAL int ApplyMenuOptions(Tcl_Interp *interp, GvMenuRec *menuPtr, int objc,
                              Tcl_Obj *const objv[])
{
    int count = 0;
    for (GvMenuRec *m = menuPtr->chainHead; m != NULL; m = m->nextClone) {
        count++;
    }
    // One saved set is needed for each instance, since every record in the chain holds its own
    // option values.
    Gv_SavedOptions *saved =
        (Gv_SavedOptions *)Tcl_Alloc((unsigned)(sizeof(Gv_SavedOptions) * count));
    int i = 0;
    int code = TCL_OK;
    for (GvMenuRec *m = menuPtr->chainHead; m != NULL; m = m->nextClone, i++) {
        if (Gv_SetOptions(interp, (char *)m, m->tableSet->menuTable, objc, objv, m->window,
                          &saved[i], NULL) != TCL_OK) {
            code = TCL_ERROR;
            break;
        }
        if (FinishMenuOptions(interp, m) != TCL_OK) {
            // When setting the options fails, the instance at i has nothing saved and the undo
            // loop must stop before it. When finishing fails, its options have been changed, so i
            // is raised to include it: a failure while finishing the second of three instances
            // makes i 2, and sets 0 and 1 are restored.
            i++;
            code = TCL_ERROR;
            break;
        }
    }
    if (code != TCL_OK) {
        // The message is held during the restore and then put back, so the caller sees why the
        // change was refused.
        Tcl_Obj *errObj = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(errObj);
        for (int j = 0; j < i; j++) {
            Gv_RestoreSavedOptions(&saved[j]);
        }
        Tcl_SetObjResult(interp, errObj);
        Tcl_DecrRefCount(errObj);
    } else {
        for (int j = 0; j < i; j++) {
            Gv_FreeSavedOptions(&saved[j]);
        }
    }
    Tcl_Free((char *)saved);
    return code;
}

/* Class procedure: fonts or colours changed; every entry is refreshed. */
GV_LOCAL void MenuWorldChanged(ClientData instanceData)
{
    GvMenuRec *menuPtr = (GvMenuRec *)instanceData;
    // The option values have not changed, only the resources made from them. The entries are
    // therefore rebuilt without FinishEntryOptions, which leaves variables, traces and submenu
    // links alone.
    GvMenuConfigureDrawOptions(menuPtr);
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuConfigureEntryDrawOptions(menuPtr->entryList[i]);
        GvpConfigureMenuEntry(menuPtr->entryList[i]);
    }
    GvEventuallyRecomputeMenu(menuPtr);
}

/* ---------------------------------------------------------------------------------------- */
/* Indices.                                                                                  */

/* Recomputes pending geometry now. */
void GvRecomputeMenu(GvMenuRec *menuPtr)
{
    // Does nothing unless a layout is queued, so callers may ask for fresh geometry freely. The
    // idle call is cancelled before the layout is run by hand; otherwise the same work would be
    // done again later.
    if (menuPtr->stateBits & GV_MENU_LAYOUT_QUEUED) {
        Tcl_CancelIdleCall(RecomputeMenuIdle, (ClientData)menuPtr);
        RecomputeMenuIdle((ClientData)menuPtr);
    }
}

/*
 * GvGetMenuIndex --
 *	Parses an entry index: active, last/end, none, @y or @x,y, a number, or a label
 *	pattern. Result: TCL_OK with *indexPtr (-1 for none), or an error.
 */
int GvGetMenuIndex(Tcl_Interp *interp, GvMenuRec *menuPtr, Tcl_Obj *objPtr, int lastOK,
                   int *indexPtr)
{
    // The forms are tried in a fixed order and labels come last, so an entry labelled "last" or
    // "none" cannot be reached by that exact word; a pattern such as "las?" finds it.
    const char *word = Tcl_GetString(objPtr);
    if (strcmp(word, "active") == 0) {
        *indexPtr = menuPtr->activeIndex;
        return TCL_OK;
    }
    // With lastOK the answer may be the position after the last entry, which is where an insertion
    // goes. In a menu of four entries "end" gives 4 for insert and 3 elsewhere; in an empty menu
    // it gives 0 and -1.
    if (strcmp(word, "last") == 0 || strcmp(word, "end") == 0) {
        *indexPtr = menuPtr->entryCount - (lastOK ? 0 : 1);
        return TCL_OK;
    }
    if (strcmp(word, "none") == 0) {
        *indexPtr = -1;
        return TCL_OK;
    }
    if (word[0] == '@') {
        // The coordinates below are compared with the entries' positions, which are out of date
        // while a layout is queued.
        GvRecomputeMenu(menuPtr);
        char *end;
        long y = strtol(word + 1, &end, 0);
        if (end != word + 1) {
            // With a bare y the x of the left border is used, so "@25" looks down the first
            // column. In "@10,25" the first number read becomes x, giving x 10 and y 25. Text left
            // over after the numbers makes this form fail, and the word is tried as a label
            // pattern.
            long x = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
            int ok = 0;
            if (*end == ',') {
                x = y;
                const char *p = end + 1;
                y = strtol(p, &end, 0);
                ok = (end != p && *end == '\0');
            } else {
                ok = (*end == '\0');
            }
            if (ok) {
                *indexPtr = -1;
                for (int i = 0; i < menuPtr->entryCount; i++) {
                    GvMenuEntryRec *e = menuPtr->entryList[i];
                    // The right and bottom edges are left out, so a point on the line between two
                    // entries belongs to just one. A point outside the entries gives -1, which is
                    // a valid answer and not an error.
                    if (x >= e->x && y >= e->y && x < e->x + e->width && y < e->y + e->height) {
                        *indexPtr = i;
                        break;
                    }
                }
                return TCL_OK;
            }
        }
    }
    // Just words that start with a digit are tried as numbers, and too large a number is cut to
    // the end: 9 in a menu of four gives 3, or 4 with lastOK. A label like "2nd" is not a number
    // and goes on to the label match.
    if (word[0] >= '0' && word[0] <= '9') {
        int i;
        if (Tcl_GetIntFromObj(NULL, objPtr, &i) == TCL_OK) {
            if (i >= menuPtr->entryCount) {
                i = menuPtr->entryCount - (lastOK ? 0 : 1);
            } else if (i < 0) {
                i = -1;
            }
            *indexPtr = i;
            return TCL_OK;
        }
        Tcl_ResetResult(interp);
    }
    // The word is the glob pattern and the label is the text, and the first matching entry wins.
    // "Sav*" in a menu with "Save" and "Save As" gives the one that comes earlier.
    for (int i = 0; i < menuPtr->entryCount; i++) {
        Tcl_Obj *labelObj = menuPtr->entryList[i]->labelObj;
        if (labelObj != NULL && Tcl_StringMatch(Tcl_GetString(labelObj), word)) {
            *indexPtr = i;
            return TCL_OK;
        }
    }
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad menu entry index \"", word, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* ---------------------------------------------------------------------------------------- */
/* Activation, invocation and posting.                                                       */

/* Makes entry index the active one (-1: none). */
int GvActivateMenuEntry(GvMenuRec *menuPtr, int index)
{
    // The state field of an entry and activeIndex are changed together here. The old entry goes
    // back to normal only if it is still marked active, so one disabled in the meantime stays
    // disabled.
    if (menuPtr->activeIndex >= 0 && menuPtr->activeIndex < menuPtr->entryCount) {
        GvMenuEntryRec *old = menuPtr->entryList[menuPtr->activeIndex];
        if (old->state == GV_MENU_ENTRY_ACTIVE) {
            old->state = GV_MENU_ENTRY_NORMAL;
        }
        GvEventuallyRedrawMenu(menuPtr, old);
    }
    menuPtr->activeIndex = index;
    if (index >= 0 && index < menuPtr->entryCount) {
        GvMenuEntryRec *e = menuPtr->entryList[index];
        // Sets the active state whatever the entry was before, so callers have to keep disabled
        // entries and separators away; the activate subcommand turns those into -1.
        e->state = GV_MENU_ENTRY_ACTIVE;
        GvEventuallyRedrawMenu(menuPtr, e);
    }
    return TCL_OK;
}

/*
 * GvInvokeMenu --
 *	Invokes an entry: a tear-off tears the menu off, a check or radio entry sets its
 *	variable, then -command runs. Result: the code of what ran (TCL_OK for nothing).
 */
int GvInvokeMenu(Tcl_Interp *interp, GvMenuRec *menuPtr, int index)
{
    // An index that names no entry, such as -1 for "none", is accepted and does nothing; so is a
    // disabled entry below.
    if (index < 0 || index >= menuPtr->entryCount) {
        return TCL_OK;
    }
    GvMenuEntryRec *entryPtr = menuPtr->entryList[index];
    if (entryPtr->state == GV_MENU_ENTRY_DISABLED) {
        return TCL_OK;
    }
    // The scripts and variable traces run below can delete the entry or the whole menu. The two
    // holds keep both records in memory, so the fields read after each script are still there.
    Tcl_Preserve((ClientData)entryPtr);
    Tcl_Preserve((ClientData)menuPtr);
    int code = TCL_OK;
    if (entryPtr->type == GV_MENU_TEAROFF) {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        Tcl_DStringAppend(&ds, "gvTearOffMenu ", -1);
        Tcl_DStringAppend(&ds, Gv_PathName(menuPtr->window), -1);
        code = Tcl_EvalEx(interp, Tcl_DStringValue(&ds), -1, 0);
        Tcl_DStringFree(&ds);
    } else if ((entryPtr->type == GV_MENU_CHECKBUTTON || entryPtr->type == GV_MENU_RADIOBUTTON) &&
               entryPtr->linkObj != NULL) {
        Tcl_Obj *valueObj;
        // A check entry that is on writes its off-value, one that is off its on-value; a radio
        // entry writes its value in either case, so choosing it twice leaves it on. The selection
        // bit is not changed here: writing the variable fires EntryVariableTrace, which sets it.
        if (entryPtr->type == GV_MENU_CHECKBUTTON && (entryPtr->entryBits & GV_MENUITEM_ON)) {
            valueObj = entryPtr->offValueObj;
        } else {
            valueObj = entryPtr->onValueObj;
        }
        if (valueObj == NULL) {
            valueObj = Tcl_NewObj();
        }
        // Writing the variable runs its traces, and these may reconfigure the entry and replace
        // both objects, so each gets a reference of its own for the length of the call.
        Tcl_IncrRefCount(valueObj);
        Tcl_Obj *nameObj = entryPtr->linkObj;
        Tcl_IncrRefCount(nameObj);
        if (Tcl_ObjSetVar2(interp, nameObj, NULL, valueObj, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) ==
            NULL) {
            code = TCL_ERROR;
        }
        Tcl_DecrRefCount(nameObj);
        Tcl_DecrRefCount(valueObj);
    }
    // Skipped when setting the variable failed, and when a trace on it destroyed the menu, which
    // shows as a NULL window. The variable is written first, so the command already sees the new
    // value.
    if (code == TCL_OK && entryPtr->commandObj != NULL && entryPtr->menu->window != NULL &&
        entryPtr->type != GV_MENU_TEAROFF) {
        Tcl_Obj *cmdObj = entryPtr->commandObj;
        // The command may set another -command on its own entry; this reference keeps the running
        // script in existence until it returns.
        Tcl_IncrRefCount(cmdObj);
        code = Tcl_EvalObjEx(interp, cmdObj, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(cmdObj);
    }
    Tcl_Release((ClientData)menuPtr);
    Tcl_Release((ClientData)entryPtr);
    return code;
}

/* Evaluates -postcommand globally; recomputes the geometry after it. */
int GvPostCommand(GvMenuRec *menuPtr)
{
    if (menuPtr->postCommandObj == NULL) {
        return TCL_OK;
    }
    Tcl_Obj *cmdObj = menuPtr->postCommandObj;
    Tcl_IncrRefCount(cmdObj);
    int code = Tcl_EvalObjEx(menuPtr->interp, cmdObj, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(cmdObj);
    // The post command often rebuilds the menu, so the layout is brought up to date before the
    // caller places it. The window is tested because the command may also have destroyed the menu.
    if (code == TCL_OK && menuPtr->window != NULL) {
        GvRecomputeMenu(menuPtr);
    }
    return code;
}

/* One pre-posting pass over a menu and the submenus reachable from it. */
GV_LOCAL int PreprocessMenu(GvMenuRec *menuPtr, int pass)
{
    // The stamp is set before the submenus are visited, so a cycle of cascades that leads back
    // here finds the menu marked and ends.
    menuPtr->preparePass = pass;
    Tcl_Preserve((ClientData)menuPtr);
    int code = GvPostCommand(menuPtr);
    int again = (code == TCL_OK && menuPtr->window != NULL);
    // After each submenu the scan starts again from entry 0, because the scripts just run may have
    // added or removed entries of this menu and the position would mean nothing. Submenus already
    // done carry the stamp and are passed over, so each round handles a new one or ends the loop.
    while (again) {
        again = 0;
        for (int i = 0; i < menuPtr->entryCount; i++) {
            GvMenuEntryRec *e = menuPtr->entryList[i];
            if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL &&
                e->submenuLink->menu != NULL && e->submenuLink->menu->preparePass != pass) {
                code = PreprocessMenu(e->submenuLink->menu, pass);
                again = (code == TCL_OK && menuPtr->window != NULL);
                break;
            }
        }
    }
    Tcl_Release((ClientData)menuPtr);
    return code;
}

/* Runs the post commands of a menu and of every reachable submenu, once each. */
int GvPreprocessMenu(GvMenuRec *menuPtr)
{
    MenuThreadData *tsdPtr =
        (MenuThreadData *)Tcl_GetThreadData(&menuDataKey, (int)sizeof(MenuThreadData));
    // A new number makes all stamps of earlier passes out of date at once, with no need to walk
    // the menus and clear them.
    tsdPtr->preparePass++;
    return PreprocessMenu(menuPtr, tsdPtr->preparePass);
}

/* Unposts the current cascade of a menu and posts the given one (NULL: none). */
int GvPostSubmenu(Tcl_Interp *interp, GvMenuRec *menuPtr, GvMenuEntryRec *entryPtr)
{
    if (entryPtr == menuPtr->openCascade) {
        return TCL_OK;
    }
    if (menuPtr->openCascade != NULL) {
        GvMenuEntryRec *open = menuPtr->openCascade;
        GvEventuallyRedrawMenu(menuPtr, NULL);
        // Cleared before the script runs, so a nested call that comes in through the unposting
        // finds no open cascade and does not unpost it a second time.
        menuPtr->openCascade = NULL;
        if (open->linkObj != NULL) {
            // The submenu's path is also the name of its widget command, so the two words form the
            // command "path unpost". The references keep the words in place even if the script
            // changes the entry's -menu.
            Tcl_Obj *words[2] = {open->linkObj, Tcl_NewStringObj("unpost", -1)};
            Tcl_IncrRefCount(words[0]);
            Tcl_IncrRefCount(words[1]);
            int code = Tcl_EvalObjv(interp, 2, words, 0);
            Tcl_DecrRefCount(words[0]);
            Tcl_DecrRefCount(words[1]);
            if (code != TCL_OK) {
                return code;
            }
        }
    }
    // With no entry given the work ends after the unposting. A menu that is not mapped has no
    // place on the screen from which a submenu could be hung.
    if (entryPtr == NULL || entryPtr->linkObj == NULL || menuPtr->window == NULL ||
        !Gv_IsMapped(menuPtr->window)) {
        return TCL_OK;
    }
    int rx, ry;
    Gv_GetRootCoords(menuPtr->window, &rx, &ry);
    int x, y;
    // From a menubar the submenu drops below the entry: with the bar at 100,50 and an entry at x
    // 40, y 0 and 20 high, it goes to 140,70. From another menu it opens at the right edge,
    // overlapping by the borders and two pixels: a window at 100,50 and 120 wide, borders 0 and an
    // entry at y 20 give 218,72.
    if (menuPtr->menuKind == GV_MENU_KIND_MENUBAR) {
        x = rx + entryPtr->x;
        y = ry + entryPtr->y + entryPtr->height;
    } else {
        int bw = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
        int abw = GvMenuPixels(menuPtr, menuPtr->activeBorderWidthObj);
        x = rx + Gv_Width(menuPtr->window) - bw - abw - 2;
        y = ry + entryPtr->y + abw + 2;
    }
    char buf[2 * TCL_INTEGER_SPACE + 8];
    snprintf(buf, sizeof(buf), "%d %d", x, y);
    Tcl_Obj *words[4] = {entryPtr->linkObj, Tcl_NewStringObj("post", -1), NULL, NULL};
    Tcl_Obj *coords = Tcl_NewStringObj(buf, -1);
    Tcl_Obj **elems;
    int n;
    // Splitting the text as a list gives the two coordinate words. They belong to the list object,
    // so the list is held for as long as they are in use.
    Tcl_ListObjGetElements(NULL, coords, &n, &elems);
    words[2] = elems[0];
    words[3] = elems[1];
    Tcl_IncrRefCount(coords);
    for (int i = 0; i < 4; i++) {
        Tcl_IncrRefCount(words[i]);
    }
    int code = Tcl_EvalObjv(interp, 4, words, 0);
    for (int i = 0; i < 4; i++) {
        Tcl_DecrRefCount(words[i]);
    }
    Tcl_DecrRefCount(coords);
    if (code != TCL_OK) {
        return code;
    }
    // Recorded only after the submenu's post command succeeded, so after a failure the menu has no
    // open cascade to unpost.
    menuPtr->openCascade = entryPtr;
    GvEventuallyRedrawMenu(menuPtr, entryPtr);
    return TCL_OK;
}

/* Places and shows a torn-off menu at x, y (screen), kept on the screen. */
int GvPostTearoffMenu(Tcl_Interp *interp, GvMenuRec *menuPtr, int x, int y)
{
    (void)interp;
    GvActivateMenuEntry(menuPtr, -1);
    GvRecomputeMenu(menuPtr);
    int code = GvPostCommand(menuPtr);
    if (code != TCL_OK) {
        return code;
    }
    // The post command may have destroyed the menu; there is then nothing to show, and that is not
    // an error.
    if (menuPtr->window == NULL) {
        return TCL_OK;
    }
    Gv_Window gvwin = menuPtr->window;
    int sw = WidthOfScreen(Gv_Screen(gvwin)), sh = HeightOfScreen(Gv_Screen(gvwin));
    // The right and bottom limits come first and the left and top limits last, so the top left
    // corner wins when the menu is larger than the screen. On a screen 1024 wide, a menu 200 wide
    // asked for at 900 goes to 824, and one 1200 wide first gets -176 and then 0.
    if (x > sw - Gv_ReqWidth(gvwin)) {
        x = sw - Gv_ReqWidth(gvwin);
    }
    if (y > sh - Gv_ReqHeight(gvwin)) {
        y = sh - Gv_ReqHeight(gvwin);
    }
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    Gv_MoveToplevelWindow(gvwin, x, y);
    if (!Gv_IsMapped(gvwin)) {
        Gv_MapWindow(gvwin);
    }
    GvWmRestackToplevel((GvWindowRec *)gvwin, Above, NULL);
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Clones and menubars.                                                                      */

/*
 * NewMenuName --
 *	A fresh path for a clone of menu under parent: the menu's path with "." turned into "#",
 *	made unique with a number. Result: a new object with one reference for the caller.
 */
GV_LOCAL Tcl_Obj *NewMenuName(Tcl_Interp *interp, Tcl_Obj *parentObj, GvMenuRec *menuPtr)
{
    // Taking and dropping a reference lets callers pass a newly made object, which is freed by the
    // release further down. The parent's text has been copied into base by then.
    Tcl_IncrRefCount(parentObj);
    const char *parent = Tcl_GetString(parentObj);
    Tcl_DString base;
    Tcl_DStringInit(&base);
    Tcl_DStringAppend(&base, parent, -1);
    size_t len = strlen(parent);
    if (len == 0 || parent[len - 1] != '.') {
        Tcl_DStringAppend(&base, ".", 1);
    }
    // For parent ".t" and menu ".mb.file" the name is ".t.#mb#file"; the parent "." already ends
    // in a dot and gives ".#mb#file". Turning the dots into "#" keeps the clone a direct child of
    // the parent.
    for (const char *p = Gv_PathName(menuPtr->window); *p != '\0'; p++) {
        Tcl_DStringAppend(&base, (*p == '.') ? "#" : p, 1);
    }
    Tcl_DecrRefCount(parentObj);
    Tcl_Obj *resultObj = Tcl_NewStringObj(Tcl_DStringValue(&base), -1);
    Tcl_IncrRefCount(resultObj);
    // A name is free when neither a command nor a window has it. Each attempt starts from the base
    // again, so the names tried are ".t.#m", ".t.#m1", ".t.#m2" and so on, not a growing row of
    // digits.
    for (int i = 1;; i++) {
        const char *name = Tcl_GetString(resultObj);
        Tcl_CmdInfo info;
        if (!Tcl_GetCommandInfo(interp, name, &info) &&
            Gv_NameToWindow(NULL, name, menuPtr->window) == NULL) {
            break;
        }
        Tcl_DecrRefCount(resultObj);
        resultObj = Tcl_NewStringObj(Tcl_DStringValue(&base), -1);
        Tcl_AppendPrintfToObj(resultObj, "%d", i);
        Tcl_IncrRefCount(resultObj);
    }
    Tcl_DStringFree(&base);
    return resultObj;
}

/*
 * CloneInProgress --
 *	The clone being made, by one of the CloneMenu calls from frame outwards, of the menu
 *	family that sub belongs to; NULL when none is.
 */
GV_LOCAL GvMenuRec *CloneInProgress(CloneFrame *frame, GvMenuRec *sub)
{
    for (; frame != NULL; frame = frame->outer) {
        // Menus are compared by their master, so it does not matter which instance of a family a
        // cascade names. A clone whose window has gone by now is passed over.
        if (frame->source->chainHead == sub->chainHead && frame->clone != NULL &&
            frame->clone->window != NULL) {
            return frame->clone;
        }
    }
    return NULL;
}

/*
 * CloneMenu --
 *	Makes a clone of menu named newName through gvMenuDup and links it into the chain,
 *	cloning the submenus of its cascades too. Result: TCL_OK or the script's error.
 */
GV_LOCAL int CloneMenu(GvMenuRec *menuPtr, Tcl_Obj *newNameObj, Tcl_Obj *typeObj)
{
    Tcl_Interp *interp = menuPtr->interp;
    int kind = GV_MENU_KIND_NORMAL;
    if (typeObj != NULL &&
        Tcl_GetIndexFromObj(interp, typeObj, menuTypeStrings, "menu type", 0, &kind) != TCL_OK) {
        return TCL_ERROR;
    }
    // The command run is "gvMenuDup source newName type". The script makes the new menu and copies
    // the entries, and the code below finds the result by its name.
    Tcl_Obj *words[4];
    words[0] = Tcl_NewStringObj("gvMenuDup", -1);
    words[1] = Tcl_NewStringObj(Gv_PathName(menuPtr->window), -1);
    words[2] = newNameObj;
    words[3] = Tcl_NewStringObj(menuTypeStrings[kind], -1);
    for (int i = 0; i < 4; i++) {
        Tcl_IncrRefCount(words[i]);
    }
    Tcl_Preserve((ClientData)menuPtr);
    int code = Tcl_EvalObjv(interp, 4, words, TCL_EVAL_GLOBAL);
    for (int i = 0; i < 4; i++) {
        // The caller must have its own reference to newNameObj, because the name is read again
        // after this release.
        Tcl_DecrRefCount(words[i]);
    }
    GvMenuReferences *refPtr = GvFindMenuReferences(interp, Tcl_GetString(newNameObj));
    // The same number of entries is required since instances are matched by index from here on: a
    // change to entry 3 of the master goes to entry 3 of the clone.
    if (code != TCL_OK || menuPtr->window == NULL || refPtr == NULL || refPtr->menu == NULL ||
        refPtr->menu->entryCount != menuPtr->entryCount) {
        Tcl_Release((ClientData)menuPtr);
        return TCL_ERROR;
    }
    GvMenuRec *newPtr = refPtr->menu;
    GvMenuRec *master = menuPtr->chainHead;
    // The new clone goes right after the master when this instance already has a successor, and
    // otherwise right after this instance. With the chain M, A, cloning M gives M, B, A, and
    // cloning A, the last one, gives M, A, B. The master stays at the head in both cases.
    if (menuPtr->nextClone != NULL) {
        newPtr->nextClone = master->nextClone;
        master->nextClone = newPtr;
    } else {
        newPtr->nextClone = menuPtr->nextClone;
        menuPtr->nextClone = newPtr;
    }
    newPtr->chainHead = master;

    /* Binding tags: the master's path right after the clone's own. */
    Tcl_Obj *script = Tcl_ObjPrintf(
        "bindtags %s [linsert [bindtags %s] [expr {[lsearch -exact [bindtags %s] %s] + 1}] %s]",
        Gv_PathName(newPtr->window), Gv_PathName(newPtr->window), Gv_PathName(newPtr->window),
        Gv_PathName(newPtr->window), Gv_PathName(master->window));
    Tcl_IncrRefCount(script);
    Tcl_EvalObjEx(interp, script, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(script);
    Tcl_ResetResult(interp);

    MenuThreadData *tsdPtr =
        (MenuThreadData *)Tcl_GetThreadData(&menuDataKey, (int)sizeof(MenuThreadData));
    // The frame lives on this call's stack and is reached through the thread state, so it has to
    // be taken off again before the function returns. A return added between here and the matching
    // reset would leave a pointer to a dead frame.
    CloneFrame frame = {menuPtr, newPtr, tsdPtr->cloning};
    tsdPtr->cloning = &frame;
    // The body runs scripts that can change either menu, so both counts are read again for each
    // entry.
    for (int i = 0; i < menuPtr->entryCount && i < newPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL && e->submenuLink->menu != NULL &&
            newPtr->window != NULL && i < newPtr->entryCount) {
            GvMenuRec *sub = e->submenuLink->menu;
            // The search starts with this call's own frame, so a menu with a cascade to itself is
            // found at once: its clone then points to the clone and no new one is made.
            GvMenuRec *ancestor = CloneInProgress(&frame, sub);
            Tcl_Obj *nameObj =
                (ancestor != NULL)
                    ? Tcl_NewStringObj(Gv_PathName(ancestor->window), -1)
                    : NewMenuName(interp, Tcl_NewStringObj(Gv_PathName(newPtr->window), -1), sub);
            // NewMenuName hands over a reference and the plain new object has none, so one is
            // added here to let the same release serve both.
            if (ancestor != NULL) {
                Tcl_IncrRefCount(nameObj);
            }
            // When a clone of the submenu is already being made further out, the cascade is simply
            // pointed at it. Otherwise the submenu is cloned first, together with its own
            // cascades, and the new entry is switched to the copy only if that worked.
            if (ancestor != NULL || CloneMenu(sub, nameObj, NULL) == TCL_OK) {
                Tcl_Obj *cw[2] = {Tcl_NewStringObj("-menu", -1), nameObj};
                Tcl_IncrRefCount(cw[0]);
                if (i < newPtr->entryCount) {
                    ApplyEntryOptions(interp, newPtr->entryList[i], 2, cw);
                }
                Tcl_DecrRefCount(cw[0]);
            }
            Tcl_DecrRefCount(nameObj);
        }
    }
    // Puts back the frame that was innermost before this call, which is NULL for the outermost
    // one.
    tsdPtr->cloning = frame.outer;
    Tcl_Release((ClientData)menuPtr);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * VisitFrame: one clone that DestroyCloneTreeIn is tearing down, on the C stack, linked to
 * the clones above it, so that a cycle of cascades among clones is walked once.
 */
typedef struct VisitFrame {
    GvMenuRec *menu;
    struct VisitFrame *outer;
} VisitFrame;

/*
 * IsInsideMenu --
 *	1 when sub's window lies inside menuPtr's (the clones made for a clone's cascades are
 *	named inside it; a cascade of a cycle names a clone further out, which is not).
 */
GV_LOCAL int IsInsideMenu(GvMenuRec *sub, GvMenuRec *menuPtr)
{
    if (sub->window == NULL || menuPtr->window == NULL) {
        return 0;
    }
    const char *outer = Gv_PathName(menuPtr->window);
    const char *inner = Gv_PathName(sub->window);
    size_t len = strlen(outer);
    // The dot after the shared part matters: ".t.#m.#m#file" lies inside ".t.#m", while ".t.#m2"
    // merely begins with the same letters.
    return strncmp(inner, outer, len) == 0 && inner[len] == '.';
}

/*
 * Destroys a clone and the clones its cascades name inside it, skipping those above it
 * (outer).
 */
GV_LOCAL void DestroyCloneTreeIn(GvMenuRec *menuPtr, VisitFrame *outer)
{
    // A menu already being torn down further out is left to that call. Without this test a cycle
    // of cascades would recurse without end.
    for (VisitFrame *v = outer; v != NULL; v = v->outer) {
        if (v->menu == menuPtr) {
            return;
        }
    }
    VisitFrame frame = {menuPtr, outer};
    Tcl_Preserve((ClientData)menuPtr);
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        // Follows a cascade only to a clone, recognised by a master other than itself, and only if
        // it lies inside this one. The user's own menus and clones that belong elsewhere are thus
        // not destroyed along with it.
        if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL && e->submenuLink->menu != NULL &&
            e->submenuLink->menu->chainHead != e->submenuLink->menu &&
            IsInsideMenu(e->submenuLink->menu, menuPtr)) {
            DestroyCloneTreeIn(e->submenuLink->menu, &frame);
        }
    }
    // Destroying the submenu clones may have taken this window down as well, so it is tested
    // again; the hold above keeps the record readable for that.
    if (menuPtr->window != NULL) {
        Gv_DestroyWindow(menuPtr->window);
    }
    Tcl_Release((ClientData)menuPtr);
}

/* Destroys a clone and the clones its cascades name. */
GV_LOCAL void DestroyCloneTree(GvMenuRec *menuPtr)
{
    DestroyCloneTreeIn(menuPtr, NULL);
}

/*
 * GvSetWindowMenuBar --
 *	A toplevel's -menu changed from oldName to newName: removes the old menubar clone and
 *	installs a menubar clone of the new menu (or waits for that menu to be made).
 */
int GvSetWindowMenuBar(Tcl_Interp *interp, Gv_Window toplevel, const char *oldName,
                       const char *newName)
{
    GvMenuInit();
    if (oldName != NULL && oldName[0] != '\0') {
        GvMenuReferences *refPtr = GvFindMenuReferences(interp, oldName);
        if (refPtr != NULL) {
            if (refPtr->menu != NULL) {
                // The old menubar is searched for along the whole chain, because one menu can
                // serve several toplevels and has a separate menubar clone for each.
                for (GvMenuRec *m = refPtr->menu->chainHead; m != NULL; m = m->nextClone) {
                    if (m->menuKind == GV_MENU_KIND_MENUBAR && m->ownerToplevel == toplevel) {
                        // Cleared first, so that the clone's DestroyMenu does not tell the
                        // platform to remove the menubar of this toplevel; the new-name part below
                        // does that or installs the next one. The loop ends after the destruction
                        // because the chain has changed and m may be gone.
                        m->ownerToplevel = NULL;
                        DestroyCloneTree(m);
                        break;
                    }
                }
            }
            // Walks by the address of the link and not by the record, so the first record and a
            // later one are removed by the same assignment.
            GvMenuTopLevelList **pp = &refPtr->toplevels;
            while (*pp != NULL) {
                if ((*pp)->toplevel == toplevel) {
                    GvMenuTopLevelList *gone = *pp;
                    *pp = gone->next;
                    Tcl_Free((char *)gone);
                    break;
                }
                pp = &(*pp)->next;
            }
            GvFreeMenuReferences(refPtr);
        }
    }
    if (newName != NULL && newName[0] != '\0') {
        GvMenuReferences *refPtr = GvCreateMenuReferences(interp, newName);
        if (refPtr->menu != NULL) {
            GvMenuRec *menuPtr = refPtr->menu;
            Tcl_Obj *nameObj =
                NewMenuName(interp, Tcl_NewStringObj(Gv_PathName(toplevel), -1), menuPtr);
            Tcl_Obj *typeObj = Tcl_NewStringObj("menubar", -1);
            Tcl_IncrRefCount(typeObj);
            int code = CloneMenu(menuPtr, nameObj, typeObj);
            Tcl_DecrRefCount(typeObj);
            GvMenuReferences *cloneRef =
                (code == TCL_OK) ? GvFindMenuReferences(interp, Tcl_GetString(nameObj)) : NULL;
            // Cloning runs scripts, which may have deleted the menu and with it the record found
            // above. The name is looked up again, and made again if needed, since the list of
            // toplevels below is kept in it.
            refPtr = GvCreateMenuReferences(interp, newName);
            if (cloneRef != NULL && cloneRef->menu != NULL) {
                GvMenuRec *clone = cloneRef->menu;
                clone->ownerToplevel = toplevel;
                Tcl_Obj *cw[2] = {Tcl_NewStringObj("-cursor", -1), Tcl_NewObj()};
                Tcl_IncrRefCount(cw[0]);
                Tcl_IncrRefCount(cw[1]);
                ApplyMenuOptions(interp, clone, 2, cw);
                Tcl_DecrRefCount(cw[0]);
                Tcl_DecrRefCount(cw[1]);
                GvpSetWindowMenuBar(toplevel, clone);
            } else {
                // Reached when no clone came out of it; the toplevel is then left without a
                // menubar instead of with the old one.
                GvpSetWindowMenuBar(toplevel, NULL);
            }
            Tcl_DecrRefCount(nameObj);
            Tcl_ResetResult(interp);
        } else {
            GvpSetWindowMenuBar(toplevel, NULL);
        }
        // The toplevel is listed under the name whether or not the menu exists. That is how
        // Gv_MenuObjCmd finds it when a menu of this path is made later, and how DestroyMenu finds
        // the menubars to take off.
        int listed = 0;
        for (GvMenuTopLevelList *t = refPtr->toplevels; t != NULL; t = t->next) {
            if (t->toplevel == toplevel) {
                listed = 1;
            }
        }
        if (!listed) {
            GvMenuTopLevelList *t = (GvMenuTopLevelList *)Tcl_Alloc(sizeof(GvMenuTopLevelList));
            t->toplevel = toplevel;
            t->next = refPtr->toplevels;
            refPtr->toplevels = t;
        }
    } else {
        GvpSetWindowMenuBar(toplevel, NULL);
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* The widget command.                                                                       */

/*
 * MenuAddOrInsert --
 *	"add type ?options?" and "insert index type ?options?": makes the entry in every
 *	instance of the chain; a failure leaves no trace of it.
 */
GV_LOCAL int MenuAddOrInsert(Tcl_Interp *interp, GvMenuRec *menuPtr, Tcl_Obj *indexObj, int objc,
                             Tcl_Obj *const objv[])
{
    int index;
    if (indexObj == NULL) {
        index = menuPtr->entryCount;
    } else {
        if (GvGetMenuIndex(interp, menuPtr, indexObj, 1, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        // The word "none" parses without error but is no place to insert, so the error is raised
        // here.
        if (index < 0) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "bad index \"", Tcl_GetString(indexObj), "\"", (char *)NULL);
            return TCL_ERROR;
        }
    }
    // The tear-off entry keeps index 0, so an insertion at the front goes just behind it.
    if (menuPtr->hasTearoff && index == 0 && menuPtr->entryCount > 0 &&
        menuPtr->entryList[0]->type == GV_MENU_TEAROFF) {
        index = 1;
    }
    /* Scripts can add every type but the tear-off entry. */
    static const char *const addableTypes[] = {"cascade",     "checkbutton", "command",
                                               "radiobutton", "separator",   NULL};
    // The index found in the list above is used as the entry's type number. The tear-off type
    // comes after these in entryTemplates, so leaving it out of the list does not shift the
    // others.
    int type;
    if (Tcl_GetIndexFromObj(interp, objv[0], addableTypes, "menu entry type", 0, &type) != TCL_OK) {
        return TCL_ERROR;
    }
    for (GvMenuRec *m = menuPtr->chainHead; m != NULL; m = m->nextClone) {
        // An instance with fewer entries gets the new one at its end, so the position is always
        // within 0 to its count.
        int at = (index > m->entryCount) ? m->entryCount : index;
        GvMenuEntryRec *entryPtr = CreateMenuEntry(m, at, type);
        int code = (entryPtr == NULL) ? TCL_ERROR
                                      : ApplyEntryOptions(interp, entryPtr, objc - 1, objv + 1);
        // In the other instances the cascade gets its own copy of the submenu. After "add cascade
        // -menu .m.file" to .m, its clone ".t.#m" first names .m.file like the master and is then
        // switched to the new clone ".t.#m.#m#file".
        if (code == TCL_OK && m != menuPtr && type == GV_MENU_CASCADE &&
            entryPtr->linkObj != NULL) {
            GvMenuReferences *refPtr =
                GvFindMenuReferences(interp, Tcl_GetString(entryPtr->linkObj));
            if (refPtr != NULL && refPtr->menu != NULL) {
                GvMenuRec *sub = refPtr->menu->chainHead;
                Tcl_Obj *nameObj =
                    NewMenuName(interp, Tcl_NewStringObj(Gv_PathName(m->window), -1), sub);
                if (CloneMenu(sub, nameObj, NULL) == TCL_OK) {
                    Tcl_Obj *cw[2] = {Tcl_NewStringObj("-menu", -1), nameObj};
                    Tcl_IncrRefCount(cw[0]);
                    ApplyEntryOptions(interp, entryPtr, 2, cw);
                    Tcl_DecrRefCount(cw[0]);
                }
                Tcl_DecrRefCount(nameObj);
                Tcl_ResetResult(interp);
            }
        }
        if (code != TCL_OK) {
            // Undoing the insertion can run scripts and overwrite the result, so the reason for
            // the failure is held until the end.
            Tcl_Obj *errObj = Tcl_GetObjResult(interp);
            Tcl_IncrRefCount(errObj);
            for (GvMenuRec *u = menuPtr->chainHead; u != NULL; u = u->nextClone) {
                // Finds where the entry went from the count after the insertion. With index 5 and
                // an instance that had 3 entries, it was put at 3 and the count is now 4, so the
                // smaller of 5 and 4 - 1 gives 3 again.
                int uat = (index > u->entryCount - 1) ? u->entryCount - 1 : index;
                // The failing instance is the last one that was touched. It has an entry to remove
                // only if CreateMenuEntry succeeded; the instances after it have not been reached
                // yet.
                if (u == m) {
                    if (entryPtr != NULL) {
                        DeleteEntriesOf(u, uat, uat);
                    }
                    break;
                }
                DeleteEntriesOf(u, uat, uat);
            }
            Tcl_SetObjResult(interp, errObj);
            Tcl_DecrRefCount(errObj);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * EntryConfigureAll --
 *	"entryconfigure index option value ...": applies the words to the entry of the master
 *	and of every clone; a cascade whose -menu changed gets fresh submenu clones.
 */
GV_LOCAL int EntryConfigureAll(Tcl_Interp *interp, GvMenuRec *menuPtr, int index, int objc,
                               Tcl_Obj *const objv[])
{
    GvMenuRec *master = menuPtr->chainHead;
    if (index >= master->entryCount) {
        return TCL_OK;
    }
    GvMenuEntryRec *entryPtr = master->entryList[index];
    // The old name is copied because setting the options releases the object that holds it.
    char *oldMenu = NULL;
    if (entryPtr->type == GV_MENU_CASCADE && entryPtr->linkObj != NULL) {
        const char *s = Tcl_GetString(entryPtr->linkObj);
        oldMenu = (char *)Tcl_Alloc((unsigned)strlen(s) + 1);
        strcpy(oldMenu, s);
    }
    // The master is changed first, so a bad option stops here before a clone has been touched.
    if (ApplyEntryOptions(interp, entryPtr, objc, objv) != TCL_OK) {
        if (oldMenu != NULL) {
            Tcl_Free(oldMenu);
        }
        return TCL_ERROR;
    }
    int changed = 0;
    if (entryPtr->type == GV_MENU_CASCADE) {
        const char *now = (entryPtr->linkObj != NULL) ? Tcl_GetString(entryPtr->linkObj) : NULL;
        // Changed means that one name is set and the other is not, or that both are set and
        // differ. Giving -menu the same path again is no change and keeps the existing submenu
        // clones.
        changed = (oldMenu == NULL) != (now == NULL) ||
                  (oldMenu != NULL && now != NULL && strcmp(oldMenu, now) != 0);
    }
    if (oldMenu != NULL) {
        Tcl_Free(oldMenu);
    }
    GvMenuReferences *newRef = (changed && entryPtr->linkObj != NULL)
                                   ? GvFindMenuReferences(interp, Tcl_GetString(entryPtr->linkObj))
                                   : NULL;
    for (GvMenuRec *m = master->nextClone; m != NULL; m = m->nextClone) {
        if (index >= m->entryCount) {
            continue;
        }
        GvMenuEntryRec *e = m->entryList[index];
        // Has to come before the options are applied, since afterwards submenuLink leads to the
        // new menu and the old clone could not be found from here. A submenu that is its own
        // master belongs to the user and is not destroyed.
        if (changed && e->submenuLink != NULL && e->submenuLink->menu != NULL &&
            e->submenuLink->menu->chainHead != e->submenuLink->menu) {
            DestroyCloneTree(e->submenuLink->menu);
        }
        if (ApplyEntryOptions(interp, e, objc, objv) != TCL_OK) {
            return TCL_ERROR;
        }
        // The words just applied gave the clone's entry the path of the new menu itself. This
        // makes a clone of it inside the clone's window and points the entry there, as cloning a
        // whole menu would have done.
        if (changed && e->linkObj != NULL && newRef != NULL && newRef->menu != NULL) {
            Tcl_Obj *nameObj =
                NewMenuName(interp, Tcl_NewStringObj(Gv_PathName(m->window), -1), newRef->menu);
            if (CloneMenu(newRef->menu, nameObj, NULL) == TCL_OK) {
                Tcl_Obj *cw[2] = {Tcl_NewStringObj("-menu", -1), nameObj};
                Tcl_IncrRefCount(cw[0]);
                ApplyEntryOptions(interp, e, 2, cw);
                Tcl_DecrRefCount(cw[0]);
            }
            Tcl_DecrRefCount(nameObj);
            Tcl_ResetResult(interp);
        }
    }
    return TCL_OK;
}

/* Sets a result for the entry options of one entry (cget or configure without values). */
GV_LOCAL int EntryOptionInfo(Tcl_Interp *interp, GvMenuEntryRec *entryPtr, Tcl_Obj *optionObj,
                             int cget)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    Tcl_Obj *objPtr = cget ? Gv_GetOptionValue(interp, (char *)entryPtr, entryPtr->optionTable,
                                               optionObj, menuPtr->window)
                           : Gv_GetOptionInfo(interp, (char *)entryPtr, entryPtr->optionTable,
                                              optionObj, menuPtr->window);
    if (objPtr == NULL) {
        // The message is left by the option call when the option name is unknown.
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, objPtr);
    return TCL_OK;
}

/* Dispatches one subcommand of the widget command. */
GV_LOCAL int MenuDispatch(Tcl_Interp *interp, GvMenuRec *menuPtr, int cmd, int objc,
                          Tcl_Obj *const objv[])
{
    int index, last;
    switch (cmd) {
    case CMD_ACTIVATE:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        // Activating the entry that is active already returns early, so pointer motion inside one
        // entry causes no redraw.
        if (menuPtr->activeIndex == index) {
            return TCL_OK;
        }
        // Separators and disabled entries cannot be active; asking for one turns the current one
        // off, the same as "activate none". The test for a negative index comes first because it
        // is used to read the list.
        if (index >= 0 && (menuPtr->entryList[index]->type == GV_MENU_SEPARATOR ||
                           menuPtr->entryList[index]->state == GV_MENU_ENTRY_DISABLED)) {
            index = -1;
        }
        return GvActivateMenuEntry(menuPtr, index);
    case CMD_ADD:
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "type ?options?");
            return TCL_ERROR;
        }
        return MenuAddOrInsert(interp, menuPtr, NULL, objc - 2, objv + 2);
    case CMD_CGET: {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        Tcl_Obj *objPtr = Gv_GetOptionValue(interp, (char *)menuPtr, menuPtr->tableSet->menuTable,
                                            objv[2], menuPtr->window);
        if (objPtr == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, objPtr);
        return TCL_OK;
    }
    case CMD_CLONE:
        if (objc < 3 || objc > 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "newMenuName ?menuType?");
            return TCL_ERROR;
        }
        return CloneMenu(menuPtr, objv[2], (objc == 4) ? objv[3] : NULL);
    case CMD_CONFIGURE: {
        // Up to three words is a query, of all options or of one; from four words on, options are
        // set on the whole chain, including when the command was given to a clone.
        if (objc <= 3) {
            Tcl_Obj *objPtr =
                Gv_GetOptionInfo(interp, (char *)menuPtr, menuPtr->tableSet->menuTable,
                                 (objc == 3) ? objv[2] : NULL, menuPtr->window);
            if (objPtr == NULL) {
                return TCL_ERROR;
            }
            Tcl_SetObjResult(interp, objPtr);
            return TCL_OK;
        }
        return ApplyMenuOptions(interp, menuPtr, objc - 2, objv + 2);
    }
    case CMD_DELETE:
        if (objc != 3 && objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "first ?last?");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (objc == 3) {
            last = index;
        } else if (GvGetMenuIndex(interp, menuPtr, objv[3], 0, &last) != TCL_OK) {
            return TCL_ERROR;
        }
        // The tear-off entry is removed by the -tearoff option and not by this command, so a range
        // starting at it starts at 1 instead. "delete 0 end" on a menu of a tear-off and three
        // entries deletes 1..3 and leaves the tear-off; if the tear-off is alone, last is 0 and
        // the test below ends the command.
        if (menuPtr->hasTearoff && index == 0 && menuPtr->entryCount > 0 &&
            menuPtr->entryList[0]->type == GV_MENU_TEAROFF) {
            index = 1;
            if (objc == 3) {
                last = 1; /* "delete 0" deletes the first entry after the tear-off */
            }
        }
        if (index < 0 || last < index) {
            return TCL_OK;
        }
        // The range was worked out once on the addressed instance, and the same numbers are used
        // for each one, which relies on their entries matching by index.
        for (GvMenuRec *m = menuPtr->chainHead; m != NULL; m = m->nextClone) {
            DeleteEntriesOf(m, index, last);
        }
        return TCL_OK;
    case CMD_ENTRYCGET:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "index option");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (index < 0) {
            return TCL_OK;
        }
        return EntryOptionInfo(interp, menuPtr->entryList[index], objv[3], 1);
    case CMD_ENTRYCONFIGURE:
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index ?option value ...?");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (index < 0) {
            return TCL_OK;
        }
        // Like configure, this is a query until an option and a value are both given. Queries read
        // the addressed instance itself, so a clone reports its own submenu path for -menu.
        if (objc <= 4) {
            return EntryOptionInfo(interp, menuPtr->entryList[index], (objc == 4) ? objv[3] : NULL,
                                   0);
        }
        return EntryConfigureAll(interp, menuPtr, index, objc - 3, objv + 3);
    case CMD_INDEX:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "string");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        // Gives -1 back as the word "none", which GvGetMenuIndex accepts again as input.
        Tcl_SetObjResult(interp, (index < 0) ? Tcl_NewStringObj("none", -1) : Tcl_NewIntObj(index));
        return TCL_OK;
    case CMD_INSERT:
        if (objc < 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "index type ?options?");
            return TCL_ERROR;
        }
        return MenuAddOrInsert(interp, menuPtr, objv[2], objc - 3, objv + 3);
    case CMD_INVOKE:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        return GvInvokeMenu(interp, menuPtr, index);
    case CMD_POST: {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "x y");
            return TCL_ERROR;
        }
        int x, y;
        if (Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
            return TCL_ERROR;
        }
        // Clears the result before posting, so what a script finds there afterwards comes from the
        // posting itself.
        Tcl_ResetResult(interp);
        // A torn-off menu is a window that stays, so it is placed and mapped by the code here;
        // other kinds are handed to the platform, which has its own way of posting.
        if (menuPtr->menuKind == GV_MENU_KIND_TEAROFF) {
            return GvPostTearoffMenu(interp, menuPtr, x, y);
        }
        return GvpPostMenu(interp, menuPtr, x, y);
    }
    case CMD_POSTCASCADE:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        // An index that is no cascade closes the open submenu. Scripts can thus call postcascade
        // for whatever entry the pointer is on, without looking at its type.
        if (index < 0 || menuPtr->entryList[index]->type != GV_MENU_CASCADE) {
            return GvPostSubmenu(interp, menuPtr, NULL);
        }
        return GvPostSubmenu(interp, menuPtr, menuPtr->entryList[index]);
    case CMD_TYPE:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (index >= 0) {
            Tcl_SetObjResult(
                interp, Tcl_NewStringObj(entryTypeStrings[menuPtr->entryList[index]->type], -1));
        }
        return TCL_OK;
    case CMD_UNPOST:
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        // A menubar is part of its toplevel and stays visible; unposting it just closes the
        // submenu that is open under it.
        if (menuPtr->window != NULL && menuPtr->menuKind != GV_MENU_KIND_MENUBAR) {
            Gv_UnmapWindow(menuPtr->window);
        }
        return GvPostSubmenu(interp, menuPtr, NULL);
    case CMD_YPOSITION:
    default:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index");
            return TCL_ERROR;
        }
        if (GvGetMenuIndex(interp, menuPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        // The y of an entry is right only after a pending layout, for example directly after an
        // entry was added. The word "none" gives 0.
        GvRecomputeMenu(menuPtr);
        Tcl_SetObjResult(interp, Tcl_NewIntObj((index < 0) ? 0 : menuPtr->entryList[index]->y));
        return TCL_OK;
    }
}

/* The widget command: looks the subcommand up and runs it with the record held. */
GV_LOCAL int MenuWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                              Tcl_Obj *const objv[])
{
    GvMenuRec *menuPtr = (GvMenuRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int cmd;
    if (Tcl_GetIndexFromObj(interp, objv[1], menuCommands, "option", 0, &cmd) != TCL_OK) {
        return TCL_ERROR;
    }
    // While the menu is being torn down the command can still be called although the window is
    // gone. It then does nothing and reports success, so the code behind it can count on having a
    // window at the start.
    if (menuPtr->window == NULL) {
        return TCL_OK;
    }
    // A subcommand can run scripts that destroy this very menu; the hold keeps the record valid
    // until the dispatch has returned.
    Tcl_Preserve((ClientData)menuPtr);
    int code = MenuDispatch(interp, menuPtr, cmd, objc, objv);
    Tcl_Release((ClientData)menuPtr);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Scheduling, events and tear-down.                                                         */

/* Marks an entry (NULL: all) for redisplay and schedules it when the window is mapped. */
void GvEventuallyRedrawMenu(GvMenuRec *menuPtr, GvMenuEntryRec *entryPtr)
{
    if (menuPtr->window == NULL) {
        return;
    }
    // The mark is set even when the window is not mapped, so the entry is still known to need
    // drawing when the menu appears.
    if (entryPtr != NULL) {
        entryPtr->entryBits |= GV_MENUITEM_DIRTY;
    } else {
        for (int i = 0; i < menuPtr->entryCount; i++) {
            menuPtr->entryList[i]->entryBits |= GV_MENUITEM_DIRTY;
        }
    }
    // The queued bit keeps one idle call at most in the queue, whatever the number of changes, and
    // tells DestroyNotify whether there is a call to cancel.
    if (Gv_IsMapped(menuPtr->window) && !(menuPtr->stateBits & GV_MENU_REDRAW_QUEUED)) {
        menuPtr->stateBits |= GV_MENU_REDRAW_QUEUED;
        Tcl_DoWhenIdle(GvMenuDisplayIdle, (ClientData)menuPtr);
    }
}

/* Schedules one idle geometry recomputation. */
void GvEventuallyRecomputeMenu(GvMenuRec *menuPtr)
{
    // Many changes in one script share a layout: adding fifty entries queues one idle call, unless
    // something like "yposition" asks for the geometry in between.
    if (!(menuPtr->stateBits & GV_MENU_LAYOUT_QUEUED)) {
        menuPtr->stateBits |= GV_MENU_LAYOUT_QUEUED;
        Tcl_DoWhenIdle(RecomputeMenuIdle, (ClientData)menuPtr);
    }
}

/* Idle geometry recomputation: lays the entries out and requests the size. */
GV_LOCAL void RecomputeMenuIdle(ClientData clientData)
{
    GvMenuRec *menuPtr = (GvMenuRec *)clientData;
    // Cleared before the work, so that a change made while the layout runs can queue the next one.
    menuPtr->stateBits &= ~GV_MENU_LAYOUT_QUEUED;
    if (menuPtr->window == NULL) {
        return;
    }
    GvpComputeStandardMenuGeometry(menuPtr);
    // A new size is requested only if it differs. This also ends the circle in which the request
    // leads to ConfigureNotify, which queues a layout again.
    if (menuPtr->contentWidth != Gv_ReqWidth(menuPtr->window) ||
        menuPtr->contentHeight != Gv_ReqHeight(menuPtr->window)) {
        Gv_GeometryRequest(menuPtr->window, menuPtr->contentWidth, menuPtr->contentHeight);
    }
    GvEventuallyRedrawMenu(menuPtr, NULL);
}

/* Frees the menu record once nobody holds it. */
GV_LOCAL void FreeMenuRecord(char *memPtr)
{
    Tcl_Free(memPtr);
}

/*
 * DestroyMenu --
 *	Tears a menu down: a master destroys its clones first; toplevels lose their menubar;
 *	cascades naming it are unhooked; the entries and options are freed.
 */
GV_LOCAL void DestroyMenu(GvMenuRec *menuPtr)
{
    // Destroying the clones can lead back here for the same master; the bit makes that inner call
    // return, and the outer one finishes the job.
    if (menuPtr->stateBits & GV_MENU_KILLING_CLONES) {
        return;
    }
    Tcl_Interp *interp = menuPtr->interp;
    if (menuPtr->chainHead == menuPtr) {
        menuPtr->stateBits |= GV_MENU_KILLING_CLONES;
        // Each clone is taken out of the chain and made its own master before its window goes. Its
        // own DestroyMenu then finds no chain to repair, and the loop ends because the head loses
        // one clone each time, even when the clone has no window.
        while (menuPtr->nextClone != NULL) {
            GvMenuRec *clone = menuPtr->nextClone;
            menuPtr->nextClone = clone->nextClone;
            clone->nextClone = NULL;
            clone->chainHead = clone;
            if (clone->window != NULL) {
                Gv_DestroyWindow(clone->window);
            }
        }
        menuPtr->stateBits &= ~GV_MENU_KILLING_CLONES;
    }
    GvMenuReferences *refPtr = menuPtr->nameLink;
    if (refPtr != NULL) {
        // The toplevels lose their menubar but stay listed under the name, so a menu made later
        // with the same path is installed for them again.
        for (GvMenuTopLevelList *t = refPtr->toplevels; t != NULL; t = t->next) {
            GvpSetWindowMenuBar(t->toplevel, NULL);
        }
    }
    if (menuPtr->ownerToplevel != NULL) {
        GvpSetWindowMenuBar(menuPtr->ownerToplevel, NULL);
        menuPtr->ownerToplevel = NULL;
    }
    GvpDestroyMenu(menuPtr);
    if (refPtr != NULL) {
        // Cleared before the cascades are refreshed, so the platform sees that the submenu is
        // gone. The record itself stays while cascades or toplevels name it and is freed
        // otherwise, which is why the menu drops its own pointer first.
        refPtr->menu = NULL;
        /* Cascades still naming this path lose their hook-up but keep the name. */
        for (GvMenuEntryRec *e = refPtr->cascades; e != NULL; e = e->nextSameSubmenu) {
            GvpConfigureMenuEntry(e);
        }
        menuPtr->nameLink = NULL;
        GvFreeMenuReferences(refPtr);
    }
    // A clone destroyed on its own has to leave the chain, or the master would repeat changes on a
    // dead record. Making it its own master afterwards cuts its last tie to the others.
    if (menuPtr->chainHead != menuPtr) {
        GvMenuRec *m = menuPtr->chainHead;
        while (m != NULL && m->nextClone != menuPtr) {
            m = m->nextClone;
        }
        if (m != NULL) {
            m->nextClone = menuPtr->nextClone;
        }
        menuPtr->nextClone = NULL;
        menuPtr->chainHead = menuPtr;
    }
    // The entries go after the menu has been unhooked from its name. The window field must still
    // be set here, because freeing the options of an entry uses it.
    if (menuPtr->entryCount > 0) {
        DeleteEntriesOf(menuPtr, 0, menuPtr->entryCount - 1);
    }
    GvMenuFreeDrawOptions(menuPtr);
    (void)interp;
}

/* Handles exposure, structure and activation events of a menu window. */
GV_LOCAL void MenuEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvMenuRec *menuPtr = (GvMenuRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        // Exposure comes as a series of events counting down to 0; drawing on the last one saves a
        // redraw for each part.
        if (eventPtr->xexpose.count == 0) {
            GvEventuallyRedrawMenu(menuPtr, NULL);
        }
        break;
    case ConfigureNotify:
        GvEventuallyRecomputeMenu(menuPtr);
        GvEventuallyRedrawMenu(menuPtr, NULL);
        break;
    case DestroyNotify:
        // The order matters: DestroyMenu and the freeing of options need the window, so they come
        // first. The field is cleared before the command is deleted, so that MenuCmdDeletedProc
        // does not try to destroy the window a second time.
        if (menuPtr->window != NULL) {
            Gv_Window gvwin = menuPtr->window;
            DestroyMenu(menuPtr);
            Gv_FreeConfigOptions((char *)menuPtr, menuPtr->tableSet->menuTable, gvwin);
            menuPtr->window = NULL;
            GvDeleteWidgetCommand(menuPtr->interp, &menuPtr->instanceCmd);
        }
        // Cancelled after the tear-down, because deleting the entries queues a layout of its own.
        // An idle call left over would run on a freed record.
        if (menuPtr->stateBits & GV_MENU_REDRAW_QUEUED) {
            Tcl_CancelIdleCall(GvMenuDisplayIdle, (ClientData)menuPtr);
        }
        if (menuPtr->stateBits & GV_MENU_LAYOUT_QUEUED) {
            Tcl_CancelIdleCall(RecomputeMenuIdle, (ClientData)menuPtr);
        }
        menuPtr->stateBits &= ~(GV_MENU_REDRAW_QUEUED | GV_MENU_LAYOUT_QUEUED);
        // A widget command, invocation or post command further up the stack may still hold the
        // record, so the memory is released when the last of them lets go.
        Tcl_EventuallyFree((ClientData)menuPtr, FreeMenuRecord);
        break;
    default:
        break;
    }
}

/* The widget command was deleted: destroys the window unless tear-down is under way. */
GV_LOCAL void MenuCmdDeletedProc(ClientData clientData)
{
    GvMenuRec *menuPtr = (GvMenuRec *)clientData;
    GvDeleteWidgetCommand(menuPtr->interp, &menuPtr->instanceCmd);
    // Reached with the window set when a script deletes or renames away the command. Destroying
    // the window then leads to DestroyNotify, which does the rest; a NULL window means that
    // tear-down started from the window side.
    if (menuPtr->window != NULL) {
        Gv_DestroyWindow(menuPtr->window);
    }
}
