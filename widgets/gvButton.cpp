/*
 * gvButton.cpp --
 *
 *	The button family: label, button, checkbutton and radiobutton. One record type and one
 *	set of procedures serve all four kinds; the kind selects the class name, the option
 *	template, the subcommands and the behaviour that differs. This file holds the portable
 *	half (creation, configuration, widget commands, variable traces, events and tear-down);
 *	the geometry, the drawing and the native window are in platform/gvWinButton.cpp.
 */
#include "gvButton.h"
#include <stddef.h>

/* -state and -default values, in the order of GV_STATE_ACTIVE, _DISABLED and _NORMAL. */
static const char *const stateStrings[] = {"active", "disabled", "normal", NULL};

/* Which kinds carry an option row (bits 1 << kind). */
#define L (1 << GV_KIND_LABEL)
#define B (1 << GV_KIND_BUTTON)
#define C (1 << GV_KIND_CHECKBUTTON)
#define R (1 << GV_KIND_RADIOBUTTON)
#define ALL (L | B | C | R)

/* One row of the shared option list: the kinds it belongs to and its template entry. */
typedef struct ButtonOptionRow {
    int kinds;
    Gv_OptionTemplate templ;
} ButtonOptionRow;

#define OFF(field) ((int)offsetof(GvButtonRec, field))
#define NOSLOT (-1)

/*
 * The options of all four kinds in alphabetical order; rows whose defaults differ between
 * kinds appear once per group of kinds. The per-kind templates are filtered from this list.
 */
static const ButtonOptionRow optionRows[] = {
    {ALL,
     {GV_OPT_BORDER, "-activebackground", "activeBackground", "Foreground", "SystemButtonFace",
      NOSLOT, OFF(activeBackground), 0, "Black", 0}},
    {L | B,
     {GV_OPT_COLOR, "-activeforeground", "activeForeground", "Background", "SystemButtonText",
      NOSLOT, OFF(activeForeground), GV_OPT_NULL_OK, "White", 0}},
    {C | R,
     {GV_OPT_COLOR, "-activeforeground", "activeForeground", "Background", "SystemWindowText",
      NOSLOT, OFF(activeForeground), GV_OPT_NULL_OK, "White", 0}},
    {ALL,
     {GV_OPT_ANCHOR, "-anchor", "anchor", "Anchor", "center", NOSLOT, OFF(anchor), 0, NULL, 0}},
    {ALL,
     {GV_OPT_BORDER, "-background", "background", "Background", "SystemButtonFace", NOSLOT,
      OFF(background), 0, "White", 0}},
    {ALL, {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, 0, NOSLOT, 0, "-borderwidth", 0}},
    {ALL, {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, 0, NOSLOT, 0, "-background", 0}},
    {ALL,
     {GV_OPT_BITMAP, "-bitmap", "bitmap", "Bitmap", "", NOSLOT, OFF(bitmap), GV_OPT_NULL_OK, NULL,
      0}},
    {ALL,
     {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", OFF(borderWidthObj),
      OFF(borderWidth), 0, NULL, 0}},
    {B | C | R,
     {GV_OPT_STRING, "-command", "command", "Command", "", OFF(command), NOSLOT, GV_OPT_NULL_OK,
      NULL, 0}},
    {ALL,
     {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "", NOSLOT, OFF(cursor), GV_OPT_NULL_OK, NULL,
      0}},
    {B,
     {GV_OPT_STRING_TABLE, "-default", "default", "Default", "disabled", NOSLOT, OFF(defaultMode),
      0, stateStrings, 0}},
    {ALL,
     {GV_OPT_COLOR, "-disabledforeground", "disabledForeground", "DisabledForeground",
      "SystemDisabledText", NOSLOT, OFF(disabledForeground), GV_OPT_NULL_OK, "", 0}},
    {ALL, {GV_OPT_SYNONYM, "-fg", NULL, NULL, NULL, 0, NOSLOT, 0, "-foreground", 0}},
    {ALL,
     {GV_OPT_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", NOSLOT, OFF(font), 0, NULL, 0}},
    {L | B,
     {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemButtonText", NOSLOT,
      OFF(foreground), 0, NULL, 0}},
    {C | R,
     {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemWindowText", NOSLOT,
      OFF(foreground), 0, NULL, 0}},
    {ALL, {GV_OPT_STRING, "-height", "height", "Height", "0", OFF(heightObj), NOSLOT, 0, NULL, 0}},
    {ALL,
     {GV_OPT_BORDER, "-highlightbackground", "highlightBackground", "HighlightBackground",
      "SystemButtonFace", NOSLOT, OFF(highlightBackground), 0, "White", 0}},
    {ALL,
     {GV_OPT_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
      NOSLOT, OFF(highlightColor), 0, NULL, 0}},
    {L,
     {GV_OPT_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0",
      OFF(highlightThicknessObj), OFF(highlightThickness), 0, NULL, 0}},
    {B | C | R,
     {GV_OPT_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "1",
      OFF(highlightThicknessObj), OFF(highlightThickness), 0, NULL, 0}},
    {ALL,
     {GV_OPT_STRING, "-image", "image", "Image", NULL, OFF(image), NOSLOT, GV_OPT_NULL_OK, NULL,
      0}},
    {C | R,
     {GV_OPT_BOOLEAN, "-indicatoron", "indicatorOn", "IndicatorOn", "1", NOSLOT, OFF(indicatorOn),
      0, NULL, 0}},
    {ALL,
     {GV_OPT_JUSTIFY, "-justify", "justify", "Justify", "center", NOSLOT, OFF(justify), 0, NULL,
      0}},
    {C, {GV_OPT_STRING, "-offvalue", "offValue", "Value", "0", OFF(offValue), NOSLOT, 0, NULL, 0}},
    {C, {GV_OPT_STRING, "-onvalue", "onValue", "Value", "1", OFF(onValue), NOSLOT, 0, NULL, 0}},
    {ALL, {GV_OPT_PIXELS, "-padx", "padX", "Pad", "1", OFF(padXObj), OFF(padX), 0, NULL, 0}},
    {ALL, {GV_OPT_PIXELS, "-pady", "padY", "Pad", "1", OFF(padYObj), OFF(padY), 0, NULL, 0}},
    {B, {GV_OPT_RELIEF, "-relief", "relief", "Relief", "raised", NOSLOT, OFF(relief), 0, NULL, 0}},
    {L | C | R,
     {GV_OPT_RELIEF, "-relief", "relief", "Relief", "flat", NOSLOT, OFF(relief), 0, NULL, 0}},
    {C | R,
     {GV_OPT_BORDER, "-selectcolor", "selectColor", "Background", "SystemWindow", NOSLOT,
      OFF(selectColor), GV_OPT_NULL_OK, "Black", 0}},
    {C | R,
     {GV_OPT_STRING, "-selectimage", "selectImage", "SelectImage", NULL, OFF(selectImage), NOSLOT,
      GV_OPT_NULL_OK, NULL, 0}},
    {ALL,
     {GV_OPT_STRING_TABLE, "-state", "state", "State", "normal", NOSLOT, OFF(state), 0,
      stateStrings, 0}},
    {L,
     {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", "0", OFF(takeFocus), NOSLOT,
      GV_OPT_NULL_OK, NULL, 0}},
    {B | C | R,
     {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", NULL, OFF(takeFocus), NOSLOT,
      GV_OPT_NULL_OK, NULL, 0}},
    {ALL, {GV_OPT_STRING, "-text", "text", "Text", "", OFF(text), NOSLOT, 0, NULL, 0}},
    {ALL,
     {GV_OPT_STRING, "-textvariable", "textVariable", "Variable", "", OFF(textVariable), NOSLOT,
      GV_OPT_NULL_OK, NULL, 0}},
    {ALL,
     {GV_OPT_INT, "-underline", "underline", "Underline", "-1", NOSLOT, OFF(underline), 0, NULL,
      0}},
    {R, {GV_OPT_STRING, "-value", "value", "Value", "", OFF(onValue), NOSLOT, 0, NULL, 0}},
    {C,
     {GV_OPT_STRING, "-variable", "variable", "Variable", "", OFF(variable), NOSLOT, GV_OPT_NULL_OK,
      NULL, 0}},
    {R,
     {GV_OPT_STRING, "-variable", "variable", "Variable", "selectedButton", OFF(variable), NOSLOT,
      0, NULL, 0}},
    {ALL, {GV_OPT_STRING, "-width", "width", "Width", "0", OFF(widthObj), NOSLOT, 0, NULL, 0}},
    {ALL,
     {GV_OPT_PIXELS, "-wraplength", "wrapLength", "WrapLength", "0", OFF(wrapLengthObj),
      OFF(wrapLength), 0, NULL, 0}},
};

#undef L
#undef B
#undef C
#undef R
#undef ALL

#define NUM_ROWS ((int)(sizeof(optionRows) / sizeof(optionRows[0])))

/*
 * The per-kind templates: filtered once per process from optionRows (under templateMutex),
 * then adjusted by the platform's GvpButtonSetDefaults. Static data, never freed.
 */
static Gv_OptionTemplate kindTemplates[4][NUM_ROWS + 1];
static int templatesBuilt = 0;
TCL_DECLARE_MUTEX(templateMutex)

static const char *const classNames[] = {"Label", "Button", "Checkbutton", "Radiobutton"};

/* Subcommands of the widget commands, and the lists of each kind (in lookup order). */
enum ButtonSubcommand {
    CMD_CGET,
    CMD_CONFIGURE,
    CMD_DESELECT,
    CMD_FLASH,
    CMD_INVOKE,
    CMD_SELECT,
    CMD_TOGGLE
};
static const char *const labelCommands[] = {"cget", "configure", NULL};
static const enum ButtonSubcommand labelMap[] = {CMD_CGET, CMD_CONFIGURE};
static const char *const buttonCommands[] = {"cget", "configure", "flash", "invoke", NULL};
static const enum ButtonSubcommand buttonMap[] = {CMD_CGET, CMD_CONFIGURE, CMD_FLASH, CMD_INVOKE};
static const char *const checkCommands[] = {"cget",   "configure", "deselect", "flash",
                                            "invoke", "select",    "toggle",   NULL};
static const enum ButtonSubcommand checkMap[] = {CMD_CGET,   CMD_CONFIGURE, CMD_DESELECT, CMD_FLASH,
                                                 CMD_INVOKE, CMD_SELECT,    CMD_TOGGLE};
static const char *const radioCommands[] = {"cget",   "configure", "deselect", "flash",
                                            "invoke", "select",    NULL};
static const enum ButtonSubcommand radioMap[] = {CMD_CGET,  CMD_CONFIGURE, CMD_DESELECT,
                                                 CMD_FLASH, CMD_INVOKE,    CMD_SELECT};
static const char *const *const kindCommands[] = {labelCommands, buttonCommands, checkCommands,
                                                  radioCommands};
static const enum ButtonSubcommand *const kindMaps[] = {labelMap, buttonMap, checkMap, radioMap};

/* Class procedures of all four kinds. */
static const GvClassProcs buttonClassProcs = {GvpMakeButtonWindow, GvButtonWorldChanged, NULL};

#define TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)

GV_LOCAL int ButtonCreate(ClientData clientData, Tcl_Interp *interp, int objc,
                          Tcl_Obj *const objv[], int kind);
GV_LOCAL int ButtonWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                Tcl_Obj *const objv[]);
GV_LOCAL void ButtonCmdDeletedProc(ClientData clientData);
GV_LOCAL void ButtonEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL char *ButtonVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                             const char *name2, int flags);
GV_LOCAL char *ButtonTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                 const char *name2, int flags);
GV_LOCAL int ConfigureButton(Tcl_Interp *interp, GvButtonRec *butPtr, int objc,
                             Tcl_Obj *const objv[]);

/*
 * BuildTemplates --
 *	Fills the four per-kind templates from the shared rows, once per process.
 */
GV_LOCAL void BuildTemplates(void)
{
    Tcl_MutexLock(&templateMutex);
    if (!templatesBuilt) {
        for (int kind = 0; kind < 4; kind++) {
            int n = 0;
            for (int i = 0; i < NUM_ROWS; i++) {
                if (optionRows[i].kinds & (1 << kind)) {
                    kindTemplates[kind][n++] = optionRows[i].templ;
                }
            }
            Gv_OptionTemplate *end = &kindTemplates[kind][n];
            memset(end, 0, sizeof(*end));
            end->type = GV_OPT_END;
            end->valueObjSlot = NOSLOT;
            end->internalSlot = NOSLOT;
            GvpButtonSetDefaults(kindTemplates[kind]);
        }
        templatesBuilt = 1;
    }
    Tcl_MutexUnlock(&templateMutex);
}

int Gv_LabelObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return ButtonCreate(clientData, interp, objc, objv, GV_KIND_LABEL);
}

int Gv_ButtonObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return ButtonCreate(clientData, interp, objc, objv, GV_KIND_BUTTON);
}

int Gv_CheckbuttonObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return ButtonCreate(clientData, interp, objc, objv, GV_KIND_CHECKBUTTON);
}

int Gv_RadiobuttonObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return ButtonCreate(clientData, interp, objc, objv, GV_KIND_RADIOBUTTON);
}

/*
 * ButtonCreate --
 *	"label|button|checkbutton|radiobutton pathName ?option value ...?". The first call in an
 *	interpreter compiles the kind's template and keeps the table as the creation command's
 *	client data. Makes the window, the record and the widget command, and configures the
 *	widget; any failure destroys the new window again. Result: the path name.
 */
GV_LOCAL int ButtonCreate(ClientData clientData, Tcl_Interp *interp, int objc,
                          Tcl_Obj *const objv[], int kind)
{
    Gv_OptionTable optionTable = (Gv_OptionTable)clientData;
    if (optionTable == NULL) {
        BuildTemplates();
        optionTable = Gv_CreateOptionTable(interp, kindTemplates[kind]);
        Tcl_CmdInfo info;
        if (Tcl_GetCommandInfo(interp, Tcl_GetString(objv[0]), &info)) {
            info.objClientData = (ClientData)optionTable;
            Tcl_SetCommandInfo(interp, Tcl_GetString(objv[0]), &info);
        }
    }
    if (objc <= 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?options?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, mainWin, Tcl_GetString(objv[1]), NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    Gv_SetClass(gvwin, classNames[kind]);

    GvButtonRec *butPtr = GvpCreateButton(gvwin);
    GvSetClassProcs(gvwin, &buttonClassProcs, (ClientData)butPtr);
    butPtr->window = gvwin;
    butPtr->display = Gv_Display(gvwin);
    butPtr->interp = interp;
    butPtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), ButtonWidgetObjCmd,
                                               (ClientData)butPtr, ButtonCmdDeletedProc);
    butPtr->kind = kind;
    butPtr->optionTable = optionTable;
    butPtr->underline = -1;
    butPtr->state = GV_STATE_NORMAL;
    butPtr->anchor = GV_ANCHOR_CENTER;
    butPtr->justify = GV_JUSTIFY_CENTER;
    butPtr->defaultMode = GV_STATE_DISABLED;

    Gv_CreateEventHandler(gvwin, ExposureMask | StructureNotifyMask | FocusChangeMask,
                          ButtonEventProc, (ClientData)butPtr);

    Tcl_Preserve((ClientData)butPtr);
    if (Gv_InitOptions(interp, (char *)butPtr, optionTable, gvwin) != TCL_OK ||
        ConfigureButton(interp, butPtr, objc - 2, objv + 2) != TCL_OK) {
        if (!(butPtr->flags & GV_BUTTON_GONE)) {
            Gv_DestroyWindow(gvwin);
        }
        Tcl_Release((ClientData)butPtr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)butPtr);
    return TCL_OK;
}

/* Queues one idle redisplay unless one is queued already or the window is not mapped. */
GV_LOCAL void QueueRedisplay(GvButtonRec *butPtr)
{
    if (butPtr->window != NULL && Gv_IsMapped(butPtr->window) &&
        !(butPtr->flags & GV_BUTTON_REDRAW_QUEUED)) {
        Tcl_DoWhenIdle(GvpDisplayButton, (ClientData)butPtr);
        butPtr->flags |= GV_BUTTON_REDRAW_QUEUED;
    }
}

/*
 * SetButtonVariable --
 *	Sets the checkbutton's or radiobutton's variable (global) to value. TCL_ERROR with Tcl's
 *	message when the variable cannot be set.
 */
GV_LOCAL int SetButtonVariable(Tcl_Interp *interp, GvButtonRec *butPtr, Tcl_Obj *value)
{
    if (butPtr->variable == NULL) {
        return TCL_OK;
    }
    Tcl_IncrRefCount(value);
    Tcl_Obj *result =
        Tcl_ObjSetVar2(interp, butPtr->variable, NULL, value, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    Tcl_DecrRefCount(value);
    return (result == NULL) ? TCL_ERROR : TCL_OK;
}

/*
 * ButtonImageChanged --
 *	Change procedure of the -image instance: the size may have changed, so the geometry is
 *	computed again and a redisplay queued.
 */
GV_LOCAL void ButtonImageChanged(ClientData clientData, int, int, int, int, int, int)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    if (butPtr->window != NULL && !(butPtr->flags & GV_BUTTON_GONE)) {
        GvpComputeButtonGeometry(butPtr);
        QueueRedisplay(butPtr);
    }
}

/* Change procedure of the -selectimage instance: a redisplay when it is showing. */
GV_LOCAL void ButtonSelectImageChanged(ClientData clientData, int, int, int, int, int, int)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    if (butPtr->window != NULL && !(butPtr->flags & GV_BUTTON_GONE) &&
        (butPtr->flags & GV_BUTTON_SELECTED)) {
        QueueRedisplay(butPtr);
    }
}

/*
 * ButtonGetImage --
 *	An instance of the named image for the widget's window, with the given change
 *	procedure. NULL with the image manager's message when there is no such image.
 */
GV_LOCAL ClientData ButtonGetImage(Tcl_Interp *interp, GvButtonRec *butPtr, Tcl_Obj *nameObj,
                                   Gv_ImageChangedProc *changeProc)
{
    return (ClientData)Gv_GetImage(interp, butPtr->window, Tcl_GetString(nameObj), changeProc,
                                   (ClientData)butPtr);
}

/* Gives an image instance back to the image manager. */
GV_LOCAL void ButtonFreeImage(ClientData instance)
{
    Gv_FreeImage((Gv_Image)instance);
}

/*
 * ButtonCommonSteps --
 *	What every configure pass does after the options are in place: the window background,
 *	clamping, the selection variable, images, the text variable and the size. Returns
 *	TCL_ERROR (with a message) at the first step that fails.
 */
GV_LOCAL int ButtonCommonSteps(Tcl_Interp *interp, GvButtonRec *butPtr)
{
    Gv_Window gvwin = butPtr->window;

    if (butPtr->state == GV_STATE_ACTIVE && !Gv_StrictMotif(gvwin)) {
        Gv_SetBackgroundFromBorder(gvwin, butPtr->activeBackground);
    } else {
        Gv_SetBackgroundFromBorder(gvwin, butPtr->background);
    }
    if (butPtr->borderWidth < 0) {
        butPtr->borderWidth = 0;
    }
    if (butPtr->highlightThickness < 0) {
        butPtr->highlightThickness = 0;
    }
    if (butPtr->padX < 0) {
        butPtr->padX = 0;
    }
    if (butPtr->padY < 0) {
        butPtr->padY = 0;
    }

    if (butPtr->kind == GV_KIND_CHECKBUTTON || butPtr->kind == GV_KIND_RADIOBUTTON) {
        if (butPtr->variable == NULL) {
            butPtr->variable = Tcl_NewStringObj(Gv_Name(gvwin), -1);
            Tcl_IncrRefCount(butPtr->variable);
        }
        Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, butPtr->variable, NULL, TCL_GLOBAL_ONLY);
        if (butPtr->flags & GV_BUTTON_GONE) {
            return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
        }
        butPtr->flags &= ~GV_BUTTON_SELECTED;
        if (valuePtr != NULL) {
            if (strcmp(Tcl_GetString(valuePtr), Tcl_GetString(butPtr->onValue)) == 0) {
                butPtr->flags |= GV_BUTTON_SELECTED;
            }
        } else {
            Tcl_Obj *initial =
                (butPtr->kind == GV_KIND_CHECKBUTTON) ? butPtr->offValue : Tcl_NewObj();
            int code = SetButtonVariable(interp, butPtr, initial);
            if (butPtr->flags & GV_BUTTON_GONE) {
                return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
            }
            if (code != TCL_OK) {
                return TCL_ERROR;
            }
        }
    }

    ClientData image = NULL;
    if (butPtr->image != NULL) {
        image = ButtonGetImage(interp, butPtr, butPtr->image, ButtonImageChanged);
        if (image == NULL) {
            return TCL_ERROR;
        }
    }
    if (butPtr->imageInstance != NULL) {
        ButtonFreeImage(butPtr->imageInstance);
    }
    butPtr->imageInstance = image;
    image = NULL;
    if (butPtr->selectImage != NULL) {
        image = ButtonGetImage(interp, butPtr, butPtr->selectImage, ButtonSelectImageChanged);
        if (image == NULL) {
            return TCL_ERROR;
        }
    }
    if (butPtr->selectImageInstance != NULL) {
        ButtonFreeImage(butPtr->selectImageInstance);
    }
    butPtr->selectImageInstance = image;

    if (butPtr->image == NULL && butPtr->bitmap == None && butPtr->textVariable != NULL) {
        Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, butPtr->textVariable, NULL, TCL_GLOBAL_ONLY);
        if (butPtr->flags & GV_BUTTON_GONE) {
            return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
        }
        if (valuePtr != NULL) {
            Tcl_IncrRefCount(valuePtr);
            if (butPtr->text != NULL) {
                Tcl_DecrRefCount(butPtr->text);
            }
            butPtr->text = valuePtr;
        } else {
            Tcl_Obj *text = (butPtr->text != NULL) ? butPtr->text : Tcl_NewObj();
            Tcl_IncrRefCount(text);
            Tcl_Obj *result = Tcl_ObjSetVar2(interp, butPtr->textVariable, NULL, text,
                                             TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
            Tcl_DecrRefCount(text);
            if (butPtr->flags & GV_BUTTON_GONE) {
                return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
            }
            if (result == NULL) {
                return TCL_ERROR;
            }
        }
    }

    if (butPtr->bitmap != None || butPtr->image != NULL) {
        if (Gv_GetPixelsFromObj(interp, gvwin, butPtr->widthObj, &butPtr->width) != TCL_OK) {
            Tcl_AddErrorInfo(interp, "\n    (processing -width option)");
            return TCL_ERROR;
        }
        if (Gv_GetPixelsFromObj(interp, gvwin, butPtr->heightObj, &butPtr->height) != TCL_OK) {
            Tcl_AddErrorInfo(interp, "\n    (processing -height option)");
            return TCL_ERROR;
        }
    } else {
        if (Tcl_GetIntFromObj(interp, butPtr->widthObj, &butPtr->width) != TCL_OK) {
            Tcl_AddErrorInfo(interp, "\n    (processing -width option)");
            return TCL_ERROR;
        }
        if (Tcl_GetIntFromObj(interp, butPtr->heightObj, &butPtr->height) != TCL_OK) {
            Tcl_AddErrorInfo(interp, "\n    (processing -height option)");
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * ConfigureButton --
 *	Applies option/value pairs all or nothing: after any failure every option has its old
 *	value again, the derived state is rebuilt from it and the first error is the result.
 *	The variable traces are taken off meanwhile and put back with the current names.
 */
GV_LOCAL int ConfigureButton(Tcl_Interp *interp, GvButtonRec *butPtr, int objc,
                             Tcl_Obj *const objv[])
{
    if (butPtr->textVariable != NULL) {
        Tcl_UntraceVar(interp, Tcl_GetString(butPtr->textVariable), TRACE_FLAGS, ButtonTextVarProc,
                       (ClientData)butPtr);
    }
    if (butPtr->variable != NULL) {
        Tcl_UntraceVar(interp, Tcl_GetString(butPtr->variable), TRACE_FLAGS, ButtonVarProc,
                       (ClientData)butPtr);
    }

    /*
     * Variable traces run scripts, and a script may destroy the widget (or rename its
     * command away) in the middle: the record and its window are held, and once the
     * widget is gone nothing more is done to it but letting go of the old values.
     */
    Gv_Window gvwin = butPtr->window;
    Tcl_Preserve((ClientData)gvwin);
    Gv_SavedOptions savedOptions;
    Tcl_Obj *errorResult = NULL;
    int error;
    for (error = 0; error <= 1; error++) {
        if (!error) {
            if (Gv_SetOptions(interp, (char *)butPtr, butPtr->optionTable, objc, objv,
                              butPtr->window, &savedOptions, NULL) != TCL_OK) {
                continue;
            }
        } else {
            errorResult = Tcl_GetObjResult(interp);
            Tcl_IncrRefCount(errorResult);
            if (butPtr->flags & GV_BUTTON_GONE) {
                Gv_FreeSavedOptions(&savedOptions);
                break;
            }
            Gv_RestoreSavedOptions(&savedOptions);
        }
        if (ButtonCommonSteps(interp, butPtr) != TCL_OK && !error) {
            continue;
        }
        break;
    }
    if (!error) {
        Gv_FreeSavedOptions(&savedOptions);
    }
    if (butPtr->flags & GV_BUTTON_GONE) {
        Tcl_Release((ClientData)gvwin);
        if (errorResult != NULL) {
            Tcl_SetObjResult(interp, errorResult);
            Tcl_DecrRefCount(errorResult);
        }
        return TCL_ERROR;
    }
    Tcl_Release((ClientData)gvwin);

    if (butPtr->textVariable != NULL) {
        Tcl_TraceVar(interp, Tcl_GetString(butPtr->textVariable), TRACE_FLAGS, ButtonTextVarProc,
                     (ClientData)butPtr);
    }
    if (butPtr->variable != NULL) {
        Tcl_TraceVar(interp, Tcl_GetString(butPtr->variable), TRACE_FLAGS, ButtonVarProc,
                     (ClientData)butPtr);
    }
    GvButtonWorldChanged((ClientData)butPtr);
    if (error) {
        Tcl_SetObjResult(interp, errorResult);
        Tcl_DecrRefCount(errorResult);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * GvButtonWorldChanged --
 *	Rebuilds the widget's GCs from its colours and font, recomputes the geometry and queues
 *	a redisplay. Called after every configure and when shared resources change.
 */
void GvButtonWorldChanged(ClientData instanceData)
{
    GvButtonRec *butPtr = (GvButtonRec *)instanceData;
    Gv_Window gvwin = butPtr->window;
    XGCValues gcValues;
    unsigned long mask;
    GC newGC;

    memset(&gcValues, 0, sizeof(gcValues));
    gcValues.font = Gv_FontId(butPtr->font);
    gcValues.foreground = butPtr->foreground->pixel;
    gcValues.background = Gv_3DBorderColor(butPtr->background)->pixel;
    gcValues.graphics_exposures = False;
    mask = GCForeground | GCBackground | GCFont | GCGraphicsExposures;
    newGC = Gv_GetGC(gvwin, mask, &gcValues);
    if (butPtr->textGC != None) {
        Gv_FreeGC(butPtr->display, butPtr->textGC);
    }
    butPtr->textGC = newGC;

    if (butPtr->activeForeground != NULL) {
        gcValues.foreground = butPtr->activeForeground->pixel;
        gcValues.background = Gv_3DBorderColor(butPtr->activeBackground)->pixel;
        mask = GCForeground | GCBackground | GCFont;
        newGC = Gv_GetGC(gvwin, mask, &gcValues);
        if (butPtr->activeGC != None) {
            Gv_FreeGC(butPtr->display, butPtr->activeGC);
        }
        butPtr->activeGC = newGC;
    }

    gcValues.background = Gv_3DBorderColor(butPtr->background)->pixel;
    if (butPtr->disabledForeground == NULL || butPtr->image != NULL) {
        gcValues.foreground = gcValues.background;
        mask = GCForeground;
        if (butPtr->grayStipple == None) {
            butPtr->grayStipple = Gv_GetBitmap(NULL, gvwin, Gv_GetUid("gray50"));
        }
        if (butPtr->grayStipple != None) {
            gcValues.fill_style = FillStippled;
            gcValues.stipple = butPtr->grayStipple;
            mask |= GCFillStyle | GCStipple;
        }
    } else {
        gcValues.foreground = butPtr->disabledForeground->pixel;
        mask = GCForeground | GCBackground | GCFont;
    }
    newGC = Gv_GetGC(gvwin, mask, &gcValues);
    if (butPtr->grayedGC != None) {
        Gv_FreeGC(butPtr->display, butPtr->grayedGC);
    }
    butPtr->grayedGC = newGC;

    if (butPtr->blitGC == None) {
        memset(&gcValues, 0, sizeof(gcValues));
        butPtr->blitGC = Gv_GetGC(gvwin, 0, &gcValues);
    }

    GvpComputeButtonGeometry(butPtr);
    QueueRedisplay(butPtr);
}

/*
 * GvInvokeButton --
 *	What a click does: a checkbutton flips its variable between -offvalue and -onvalue, a
 *	radiobutton sets it to its -value; then the -command (if any) runs at global level.
 *	Returns the command's result code; a variable that cannot be set is an error and the
 *	command does not run.
 */
int GvInvokeButton(GvButtonRec *butPtr)
{
    Tcl_Interp *interp = butPtr->interp;
    if (butPtr->kind == GV_KIND_CHECKBUTTON) {
        Tcl_Obj *value = (butPtr->flags & GV_BUTTON_SELECTED) ? butPtr->offValue : butPtr->onValue;
        if (SetButtonVariable(interp, butPtr, value) != TCL_OK) {
            return TCL_ERROR;
        }
    } else if (butPtr->kind == GV_KIND_RADIOBUTTON) {
        if (SetButtonVariable(interp, butPtr, butPtr->onValue) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    if (butPtr->kind != GV_KIND_LABEL && butPtr->command != NULL) {
        Tcl_Obj *command = butPtr->command;
        Tcl_IncrRefCount(command);
        int code = Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(command);
        return code;
    }
    return TCL_OK;
}

/*
 * FlashButton --
 *	Alternates the widget between its active and normal looks four times, 50 ms apart,
 *	drawing at once each time; it ends in the state it started in. Disabled widgets do not
 *	flash.
 */
GV_LOCAL void FlashButton(GvButtonRec *butPtr)
{
    if (butPtr->state == GV_STATE_DISABLED) {
        return;
    }
    for (int i = 0; i < 4 && butPtr->window != NULL; i++) {
        if (butPtr->state == GV_STATE_NORMAL) {
            butPtr->state = GV_STATE_ACTIVE;
            Gv_SetBackgroundFromBorder(butPtr->window, butPtr->activeBackground);
        } else {
            butPtr->state = GV_STATE_NORMAL;
            Gv_SetBackgroundFromBorder(butPtr->window, butPtr->background);
        }
        if (butPtr->flags & GV_BUTTON_REDRAW_QUEUED) {
            Tcl_CancelIdleCall(GvpDisplayButton, (ClientData)butPtr);
        }
        GvpDisplayButton((ClientData)butPtr);
        Tcl_Sleep(50);
    }
}

/*
 * ButtonWidgetObjCmd --
 *	The widget command: dispatches the kind's subcommands. The record is held while a
 *	subcommand runs, since scripts it runs may destroy the widget.
 */
GV_LOCAL int ButtonWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                Tcl_Obj *const objv[])
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    int index;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], kindCommands[butPtr->kind], "option", 0, &index) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    enum ButtonSubcommand cmd = kindMaps[butPtr->kind][index];

    /* Every subcommand but configure takes a fixed number of words. */
    static const char *const usage[] = {"cget option", NULL,     "deselect", "flash",
                                        "invoke",      "select", "toggle"};
    int wanted = (cmd == CMD_CGET) ? 3 : 2;
    if (cmd != CMD_CONFIGURE && objc != wanted) {
        Tcl_WrongNumArgs(interp, 1, objv, usage[cmd]);
        return TCL_ERROR;
    }

    int code = TCL_OK;
    Tcl_Obj *objPtr;
    Tcl_Preserve((ClientData)butPtr);
    switch (cmd) {
    case CMD_CGET:
        objPtr =
            Gv_GetOptionValue(interp, (char *)butPtr, butPtr->optionTable, objv[2], butPtr->window);
        if (objPtr == NULL) {
            code = TCL_ERROR;
        } else {
            Tcl_SetObjResult(interp, objPtr);
        }
        break;
    case CMD_CONFIGURE:
        if (objc <= 3) {
            objPtr = Gv_GetOptionInfo(interp, (char *)butPtr, butPtr->optionTable,
                                      (objc == 3) ? objv[2] : NULL, butPtr->window);
            if (objPtr == NULL) {
                code = TCL_ERROR;
            } else {
                Tcl_SetObjResult(interp, objPtr);
            }
        } else {
            code = ConfigureButton(interp, butPtr, objc - 2, objv + 2);
        }
        break;
    case CMD_DESELECT:
        if (butPtr->kind == GV_KIND_CHECKBUTTON) {
            code = SetButtonVariable(interp, butPtr, butPtr->offValue);
        } else if (butPtr->flags & GV_BUTTON_SELECTED) {
            code = SetButtonVariable(interp, butPtr, Tcl_NewObj());
        }
        break;
    case CMD_FLASH:
        FlashButton(butPtr);
        break;
    case CMD_INVOKE:
        if (butPtr->state != GV_STATE_DISABLED) {
            code = GvInvokeButton(butPtr);
        }
        break;
    case CMD_SELECT:
        code = SetButtonVariable(interp, butPtr, butPtr->onValue);
        break;
    case CMD_TOGGLE:
        code = SetButtonVariable(interp, butPtr,
                                 (butPtr->flags & GV_BUTTON_SELECTED) ? butPtr->offValue
                                                                      : butPtr->onValue);
        break;
    }
    Tcl_Release((ClientData)butPtr);
    return code;
}

/*
 * ButtonVarProc --
 *	Trace on the selection variable: the widget is selected while the variable equals its
 *	-onvalue (-value). An unset deselects it and, when the variable is gone for good while
 *	the interpreter lives, puts the trace back. Redisplays after a change.
 */
GV_LOCAL char *ButtonVarProc(ClientData clientData, Tcl_Interp *interp, const char *, const char *,
                             int flags)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    if (butPtr->variable == NULL || (butPtr->flags & GV_BUTTON_GONE)) {
        return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
        butPtr->flags &= ~GV_BUTTON_SELECTED;
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            Tcl_TraceVar(interp, Tcl_GetString(butPtr->variable), TRACE_FLAGS, ButtonVarProc,
                         clientData);
        }
    } else {
        Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, butPtr->variable, NULL, TCL_GLOBAL_ONLY);
        const char *value = (valuePtr != NULL) ? Tcl_GetString(valuePtr) : "";
        if (strcmp(value, Tcl_GetString(butPtr->onValue)) == 0) {
            if (butPtr->flags & GV_BUTTON_SELECTED) {
                return NULL;
            }
            butPtr->flags |= GV_BUTTON_SELECTED;
        } else {
            if (!(butPtr->flags & GV_BUTTON_SELECTED)) {
                return NULL;
            }
            butPtr->flags &= ~GV_BUTTON_SELECTED;
        }
    }
    QueueRedisplay(butPtr);
    return NULL;
}

/*
 * ButtonTextVarProc --
 *	Trace on the text variable: a write makes the value the widget's text and recomputes
 *	the geometry. An unset of a variable that is gone while the interpreter lives sets it
 *	again to the current text and traces it again; the text stays.
 */
GV_LOCAL char *ButtonTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *,
                                 const char *, int flags)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    if (butPtr->textVariable == NULL || (butPtr->flags & GV_BUTTON_GONE)) {
        return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            Tcl_Obj *text = (butPtr->text != NULL) ? butPtr->text : Tcl_NewObj();
            Tcl_ObjSetVar2(interp, butPtr->textVariable, NULL, text, TCL_GLOBAL_ONLY);
            Tcl_TraceVar(interp, Tcl_GetString(butPtr->textVariable), TRACE_FLAGS,
                         ButtonTextVarProc, clientData);
        }
        return NULL;
    }
    Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, butPtr->textVariable, NULL, TCL_GLOBAL_ONLY);
    if (valuePtr == NULL) {
        valuePtr = Tcl_NewObj();
    }
    Tcl_IncrRefCount(valuePtr);
    if (butPtr->text != NULL) {
        Tcl_DecrRefCount(butPtr->text);
    }
    butPtr->text = valuePtr;
    GvpComputeButtonGeometry(butPtr);
    QueueRedisplay(butPtr);
    return NULL;
}

/*
 * DestroyButton --
 *	Tears the widget down when its window is destroyed: platform clean-up, the widget
 *	command, traces, images, GCs, the layout and every option; the record itself goes once
 *	the last holder releases it.
 */
GV_LOCAL void DestroyButton(GvButtonRec *butPtr)
{
    GvpDestroyButton(butPtr);
    butPtr->flags |= GV_BUTTON_GONE;
    if (butPtr->flags & GV_BUTTON_REDRAW_QUEUED) {
        Tcl_CancelIdleCall(GvpDisplayButton, (ClientData)butPtr);
        butPtr->flags &= ~GV_BUTTON_REDRAW_QUEUED;
    }
    GvDeleteWidgetCommand(butPtr->interp, &butPtr->instanceCmd);
    if (butPtr->textVariable != NULL) {
        Tcl_UntraceVar(butPtr->interp, Tcl_GetString(butPtr->textVariable), TRACE_FLAGS,
                       ButtonTextVarProc, (ClientData)butPtr);
    }
    if (butPtr->imageInstance != NULL) {
        ButtonFreeImage(butPtr->imageInstance);
        butPtr->imageInstance = NULL;
    }
    if (butPtr->selectImageInstance != NULL) {
        ButtonFreeImage(butPtr->selectImageInstance);
        butPtr->selectImageInstance = NULL;
    }
    GC *gcs[] = {&butPtr->textGC, &butPtr->activeGC, &butPtr->grayedGC, &butPtr->blitGC};
    for (GC *gcPtr : gcs) {
        if (*gcPtr != None) {
            Gv_FreeGC(butPtr->display, *gcPtr);
            *gcPtr = None;
        }
    }
    if (butPtr->grayStipple != None) {
        Gv_FreeBitmap(butPtr->display, butPtr->grayStipple);
        butPtr->grayStipple = None;
    }
    if (butPtr->layout != NULL) {
        Gv_FreeTextLayout(butPtr->layout);
        butPtr->layout = NULL;
    }
    if (butPtr->variable != NULL) {
        Tcl_UntraceVar(butPtr->interp, Tcl_GetString(butPtr->variable), TRACE_FLAGS, ButtonVarProc,
                       (ClientData)butPtr);
    }
    Gv_FreeConfigOptions((char *)butPtr, butPtr->optionTable, butPtr->window);
    butPtr->window = NULL;
    Tcl_EventuallyFree((ClientData)butPtr, TCL_DYNAMIC);
}

/*
 * ButtonEventProc --
 *	Redisplays after exposure and resizing, follows the focus, and tears the widget down
 *	when its window is destroyed.
 */
GV_LOCAL void ButtonEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        if (eventPtr->xexpose.count == 0) {
            QueueRedisplay(butPtr);
        }
        break;
    case ConfigureNotify:
        /* Only a new size needs a new drawing: a moved window keeps its pixels, and Windows
         * sends an exposure for any part of it that the move uncovered. */
        if (eventPtr->xconfigure.width != butPtr->configuredWidth ||
            eventPtr->xconfigure.height != butPtr->configuredHeight) {
            butPtr->configuredWidth = eventPtr->xconfigure.width;
            butPtr->configuredHeight = eventPtr->xconfigure.height;
            QueueRedisplay(butPtr);
        }
        break;
    case FocusIn:
    case FocusOut:
        if (GvTrackFocus(eventPtr, &butPtr->flags, GV_BUTTON_FOCUSED) &&
            butPtr->highlightThickness > 0) {
            QueueRedisplay(butPtr);
        }
        break;
    case DestroyNotify:
        if (!(butPtr->flags & GV_BUTTON_GONE)) {
            DestroyButton(butPtr);
        }
        break;
    }
}

/*
 * ButtonCmdDeletedProc --
 *	The widget command went by other means (renamed away, interpreter deleted): the window
 *	goes with it.
 */
GV_LOCAL void ButtonCmdDeletedProc(ClientData clientData)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    GvDeleteWidgetCommand(butPtr->interp, &butPtr->instanceCmd);
    if (!(butPtr->flags & GV_BUTTON_GONE) && butPtr->window != NULL) {
        Gv_DestroyWindow(butPtr->window);
    }
}
