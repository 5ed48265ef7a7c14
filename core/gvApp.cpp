/*
 * gvApp.cpp --
 *
 *	Applications and displays: the per-thread registry, finding or opening a screen, making
 *	toplevels and the main window with its command table, the dead-application command and
 *	the thread-exit clean-up.
 */
#include "gvPort.h"
#include "gvButton.h"
#include <ctype.h>
#include <stdio.h>

static Tcl_ThreadDataKey registryKey;

/*
 * GvGetThreadRegistry --
 *	This thread's registry of applications and displays (zeroed at first use).
 */
GvThreadRegistry *GvGetThreadRegistry(void)
{
    return (GvThreadRegistry *)Tcl_GetThreadData(&registryKey, sizeof(GvThreadRegistry));
}

/*
 * The command table, in registration order. Each subsystem's row is added here once its
 * command works; a row with neither procedure is a fatal error at registration.
 */
static const GvCmd commandTable[] = {
    {"bell", NULL, Gv_BellObjCmd, 0, 1},
    {"bind", Gv_BindCmd, NULL, 1, 1},
    {"bindtags", Gv_BindtagsCmd, NULL, 1, 1},
    {"clipboard", Gv_ClipboardCmd, NULL, 0, 1},
    {"destroy", NULL, Gv_DestroyObjCmd, 1, 1},
    {"event", NULL, Gv_EventObjCmd, 1, 1},
    {"focus", NULL, Gv_FocusObjCmd, 1, 1},
    {"font", NULL, Gv_FontObjCmd, 1, 1},
    {"grab", Gv_GrabCmd, NULL, 0, 1},
    {"grid", Gv_GridCmd, NULL, 1, 1},
    {"image", NULL, Gv_ImageObjCmd, 1, 1},
    {"lower", NULL, Gv_LowerObjCmd, 1, 1},
    {"option", NULL, Gv_OptionObjCmd, 1, 1},
    {"pack", Gv_PackCmd, NULL, 1, 1},
    {"place", Gv_PlaceCmd, NULL, 1, 1},
    {"raise", NULL, Gv_RaiseObjCmd, 1, 1},
    {"selection", Gv_SelectionCmd, NULL, 0, 1},
    {"gv", NULL, Gv_GvObjCmd, 0, 1},
    {"gvwait", Gv_GvwaitCmd, NULL, 1, 1},
    {"gv_chooseColor", NULL, Gv_ChooseColorObjCmd, 0, 1},
    {"gv_chooseDirectory", NULL, Gv_ChooseDirectoryObjCmd, 0, 1},
    {"gv_getOpenFile", NULL, Gv_GetOpenFileObjCmd, 0, 1},
    {"gv_getSaveFile", NULL, Gv_GetSaveFileObjCmd, 0, 1},
    {"gv_messageBox", NULL, Gv_MessageBoxObjCmd, 0, 1},
    {"update", NULL, Gv_UpdateObjCmd, 1, 1},
    {"winfo", NULL, Gv_WinfoObjCmd, 1, 1},
    {"wm", Gv_WmCmd, NULL, 0, 1},
    {"button", NULL, Gv_ButtonObjCmd, 1, 0},
    {"canvas", NULL, Gv_CanvasObjCmd, 1, 1},
    {"checkbutton", NULL, Gv_CheckbuttonObjCmd, 1, 0},
    {"entry", NULL, Gv_EntryObjCmd, 1, 0},
    {"frame", NULL, Gv_FrameObjCmd, 1, 1},
    {"label", NULL, Gv_LabelObjCmd, 1, 0},
    {"listbox", NULL, Gv_ListboxObjCmd, 1, 0},
    {"menubutton", NULL, Gv_MenubuttonObjCmd, 1, 0},
    {"message", Gv_MessageCmd, NULL, 1, 1},
    {"radiobutton", NULL, Gv_RadiobuttonObjCmd, 1, 0},
    {"scale", NULL, Gv_ScaleObjCmd, 1, 0},
    {"scrollbar", Gv_ScrollbarCmd, NULL, 1, 1},
    {"text", Gv_TextCmd, NULL, 1, 1},
    {"toplevel", NULL, Gv_ToplevelObjCmd, 0, 1},
    {NULL, NULL, NULL, 0, 0},
};

const GvCmd *GvGetCommandTable(void)
{
    return commandTable;
}

int Gv_GetNumMainWindows(void)
{
    return GvGetThreadRegistry()->numMainWindows;
}

GvAppInfo *GvGetMainInfoList(void)
{
    return GvGetThreadRegistry()->mainWindowList;
}

GvDisplayRec *GvGetDisplayList(void)
{
    return GvGetThreadRegistry()->displayList;
}

/*
 * GvGetDisplay --
 *	The toolkit's record of an open display, or NULL.
 */
GvDisplayRec *GvGetDisplay(Display *display)
{
    for (GvDisplayRec *d = GvGetThreadRegistry()->displayList; d != NULL; d = d->next) {
        if (d->xDisplay == display) {
            return d;
        }
    }
    return NULL;
}

/*
 * Gv_MainWindow --
 *	The main window of the interpreter's application, or NULL with a message.
 */
Gv_Window Gv_MainWindow(Tcl_Interp *interp)
{
    for (GvAppInfo *app = GvGetThreadRegistry()->mainWindowList; app; app = app->next) {
        if (app->interp == interp) {
            return app->mainWindow;
        }
    }
    if (interp != NULL) {
        Tcl_SetResult(interp, (char *)"this isn't a Gv application", TCL_STATIC);
    }
    return NULL;
}

/*
 * GvFindOrOpenScreen --
 *	Finds the display record for a screen name (NULL or "" meaning the default), opening the
 *	display when needed, and stores the screen number. NULL with a message on failure.
 */
GvDisplayRec *GvFindOrOpenScreen(Tcl_Interp *interp, const char *screenName, int *screenPtr)
{
    screenName = GvGetDefaultScreenName(interp, screenName);
    if (screenName == NULL) {
        Tcl_SetResult(interp, (char *)"no display name and no $DISPLAY environment variable",
                      TCL_STATIC);
        return NULL;
    }
    size_t length = strlen(screenName);
    int screenId = 0;
    const char *p = screenName + length - 1;
    while (p > screenName && isdigit((unsigned char)*p)) {
        p--;
    }
    if (p >= screenName && *p == '.' && isdigit((unsigned char)p[1])) {
        length = (size_t)(p - screenName);
        screenId = (int)strtoul(p + 1, NULL, 10);
    }

    GvThreadRegistry *reg = GvGetThreadRegistry();
    GvDisplayRec *dispPtr;
    for (dispPtr = reg->displayList; dispPtr != NULL; dispPtr = dispPtr->next) {
        if (strncmp(dispPtr->name, screenName, length) == 0 && dispPtr->name[length] == '\0') {
            break;
        }
    }
    if (dispPtr == NULL) {
        dispPtr = GvpOpenDisplay(screenName);
        if (dispPtr == NULL) {
            Tcl_AppendResult(interp, "couldn't connect to display \"", screenName, "\"",
                             (char *)NULL);
            return NULL;
        }
        dispPtr->next = reg->displayList;
        dispPtr->name = (char *)Tcl_Alloc((unsigned)length + 1);
        memcpy(dispPtr->name, screenName, length);
        dispPtr->name[length] = '\0';
        dispPtr->bindInfoStale = 1;
        dispPtr->multipleAtom = None;
        Tcl_InitHashTable(&dispPtr->windowTable, TCL_ONE_WORD_KEYS);
        dispPtr->mainWindowCount = 0;
        reg->displayList = dispPtr;
    }
    if (screenId >= ScreenCount(dispPtr->xDisplay)) {
        char buf[32];
        snprintf(buf, sizeof(buf), "%d", screenId);
        Tcl_AppendResult(interp, "bad screen number \"", buf, "\"", (char *)NULL);
        return NULL;
    }
    *screenPtr = screenId;
    return dispPtr;
}

GV_LOCAL void DestroyAllAtExit(ClientData clientData);

/*
 * GvMakeToplevel --
 *	Creates a toplevel on screenName ("" with a parent: the parent's screen), linked and
 *	named under parentPtr when one is given. NULL with a message on failure.
 */
GvWindowRec *GvMakeToplevel(Tcl_Interp *interp, GvWindowRec *parentPtr, const char *name,
                            const char *screenName)
{
    GvThreadRegistry *reg = GvGetThreadRegistry();
    if (!reg->initialized) {
        reg->initialized = 1;
        GvRegisterImageTypes();
        Tcl_CreateThreadExitHandler(DestroyAllAtExit, NULL);
    }

    GvDisplayRec *dispPtr;
    int screenId;
    if (parentPtr != NULL && screenName[0] == '\0') {
        dispPtr = parentPtr->displayRec;
        screenId = parentPtr->screen;
    } else {
        dispPtr = GvFindOrOpenScreen(interp, screenName, &screenId);
        if (dispPtr == NULL) {
            return NULL;
        }
    }

    GvWindowRec *winPtr = GvAllocWindow(dispPtr, screenId, parentPtr);
    winPtr->attributesMask |= CWBorderPixel;
    winPtr->flags |= GV_WIN_TOPLEVEL;
    if (parentPtr != NULL) {
        extern int GvLinkAndNameChild(Tcl_Interp *, GvWindowRec *, GvWindowRec *, const char *);
        if (GvLinkAndNameChild(interp, winPtr, parentPtr, name) != TCL_OK) {
            Gv_DestroyWindow(winPtr);
            return NULL;
        }
    }
    GvWmNewWindow(winPtr);
    return winPtr;
}

/*
 * GvCreateMainWindow --
 *	Creates the main window "." of a new application in interp, with its application record,
 *	and registers the command table. NULL with a message on failure.
 */
Gv_Window GvCreateMainWindow(Tcl_Interp *interp, const char *screenName, const char *baseName)
{
    GvWindowRec *winPtr = GvMakeToplevel(interp, NULL, baseName, screenName);
    if (winPtr == NULL) {
        return NULL;
    }

    GvAppInfo *app = (GvAppInfo *)Tcl_Alloc(sizeof(GvAppInfo));
    memset(app, 0, sizeof(GvAppInfo));
    app->windowCount = 1;
    app->mainWindow = winPtr;
    app->interp = interp;
    Tcl_InitHashTable(&app->nameTable, TCL_STRING_KEYS);
    GvEventInit();
    GvBindInit(app);
    GvFontPkgInit(app);
    app->toplevelFocusList = NULL;
    app->displayFocusList = NULL;
    app->optionRoot = NULL;
    Tcl_InitHashTable(&app->imageTable, TCL_STRING_KEYS);
    app->strictMotif = 0;
    if (Tcl_LinkVar(interp, "gv_strictMotif", (char *)&app->strictMotif, TCL_LINK_BOOLEAN) !=
        TCL_OK) {
        Tcl_ResetResult(interp);
    }

    GvThreadRegistry *reg = GvGetThreadRegistry();
    app->next = reg->mainWindowList;
    reg->mainWindowList = app;
    winPtr->app = app;

    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&app->nameTable, ".", &isNew);
    Tcl_SetHashValue(hPtr, winPtr);
    winPtr->path = (char *)Tcl_GetHashKey(&app->nameTable, hPtr);
    winPtr->displayRec->mainWindowCount++;
    winPtr->name = Gv_GetUid(Gv_SetAppName(winPtr, baseName));

    int isSafe = Tcl_IsSafe(interp);
    for (const GvCmd *c = commandTable; c->name != NULL; c++) {
        ClientData cd = c->passMainWindow ? (ClientData)winPtr : NULL;
        if (c->objProc != NULL) {
            Tcl_CreateObjCommand(interp, c->name, c->objProc, cd, NULL);
        } else if (c->cmdProc != NULL) {
            Tcl_CreateCommand(interp, c->name, c->cmdProc, cd, NULL);
        } else {
            Tcl_Panic("GvCreateMainWindow: builtin command with NULL string and object procs");
        }
        if (isSafe && !c->isSafe) {
            Tcl_HideCommand(interp, c->name, c->name);
        }
    }
    GvCreateMenuCmd(interp);

    Tcl_SetVar(interp, "gv_patchLevel", GV_PATCH_LEVEL, TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "gv_version", GV_VERSION, TCL_GLOBAL_ONLY);
    reg->numMainWindows++;
    return winPtr;
}

/*
 * GvDeadAppCmd --
 *	What every toolkit command becomes once its application is gone.
 */
GV_LOCAL int GvDeadAppCmd(ClientData, Tcl_Interp *interp, int, const char **argv)
{
    Tcl_AppendResult(interp, "can't invoke \"", argv[0],
                     "\" command:  application has been destroyed", (char *)NULL);
    return TCL_ERROR;
}

/*
 * GvRegisterDeadAppCommands --
 *	Replaces every command of the table, and "send", by the dead-application command.
 */
void GvRegisterDeadAppCommands(Tcl_Interp *interp)
{
    for (const GvCmd *c = commandTable; c->name != NULL; c++) {
        Tcl_CreateCommand(interp, c->name, GvDeadAppCmd, NULL, NULL);
    }
    Tcl_CreateCommand(interp, "send", GvDeadAppCmd, NULL, NULL);
}

/*
 * GvAppMainWindowDying --
 *	The main window's destruction begins: the application leaves the thread's list.
 */
void GvAppMainWindowDying(GvWindowRec *winPtr)
{
    GvThreadRegistry *reg = GvGetThreadRegistry();
    winPtr->displayRec->mainWindowCount--;
    GvAppInfo **pp = &reg->mainWindowList;
    while (*pp != NULL && *pp != winPtr->app) {
        pp = &(*pp)->next;
    }
    if (*pp != NULL) {
        *pp = winPtr->app->next;
    }
    reg->numMainWindows--;
}

/*
 * GvAppWindowGone --
 *	A window of the application is being freed: its path leaves the name table and its
 *	bindings go; the last window takes the application record with it.
 */
void GvAppWindowGone(GvWindowRec *winPtr)
{
    GvAppInfo *app = winPtr->app;
    if (winPtr->path != NULL) {
        Gv_DeleteAllBindings(app->bindingTable, (ClientData)winPtr->path);
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&app->nameTable, winPtr->path);
        if (hPtr != NULL) {
            Tcl_DeleteHashEntry(hPtr);
        }
        winPtr->path = NULL;
    }
    app->windowCount--;
    if (app->windowCount > 0) {
        return;
    }
    if (app->interp != NULL && !Tcl_InterpDeleted(app->interp)) {
        GvRegisterDeadAppCommands(app->interp);
        Tcl_UnlinkVar(app->interp, "gv_strictMotif");
    }
    Tcl_DeleteHashTable(&app->nameTable);
    GvBindFree(app);
    GvDeleteAllImages(app);
    Tcl_DeleteHashTable(&app->imageTable);
    GvFontPkgFree(app);
    if (winPtr->flags & GV_WIN_EMBEDDED) {
        GvpSync(winPtr->xDisplay);
    }
    Tcl_Free((char *)app);
}

/*
 * DestroyAllAtExit --
 *	Thread-exit handler: destroys every application of the thread, then closes every
 *	display (again while closing reopened one).
 */
GV_LOCAL void DestroyAllAtExit(ClientData)
{
    GvThreadRegistry *reg = GvGetThreadRegistry();
    while (reg->mainWindowList != NULL) {
        GvAppInfo *app = reg->mainWindowList;
        Tcl_Interp *interp = app->interp;
        Tcl_Preserve(interp);
        Gv_DestroyWindow(app->mainWindow);
        Tcl_Release(interp);
        if (reg->mainWindowList == app) {
            /* The window was dead already; do not loop for ever. */
            reg->mainWindowList = app->next;
        }
    }
    while (reg->displayList != NULL) {
        GvDisplayRec *dispPtr = reg->displayList;
        reg->displayList = NULL;
        while (dispPtr != NULL) {
            GvDisplayRec *nextPtr = dispPtr->next;
            Tcl_Free(dispPtr->name);
            dispPtr->name = NULL;
            Tcl_DeleteHashTable(&dispPtr->windowTable);
            GvpCloseDisplay(dispPtr);
            dispPtr = nextPtr;
        }
    }
    reg->numMainWindows = 0;
    reg->mainWindowList = NULL;
    reg->initialized = 0;
}
