/*
 * gvTextDisp.cpp --
 *
 *	The display module of the text widget. This first version keeps the view's top line and
 *	paints the background and border; layout of the lines is not done yet, so no character
 *	has a bounding box and every point maps to the first character of the view.
 */
#include "gvText.h"
#include "gvDraw.h"

/*
 * GvTextDInfo: display state of a widget. Allocated by GvTextCreateDInfo, freed by
 * GvTextFreeDInfo.
 */
typedef struct GvTextDInfo {
    int redrawPending; /* an idle redisplay is queued */
} GvTextDInfo;

static void DisplayText(ClientData clientData);

void GvTextCreateDInfo(GvText *text)
{
    text->dInfo = (GvTextDInfo *)Tcl_Alloc(sizeof(GvTextDInfo));
    text->dInfo->redrawPending = 0;
}

void GvTextFreeDInfo(GvText *text)
{
    if (text->dInfo == NULL) {
        return;
    }
    if (text->dInfo->redrawPending) {
        Tcl_CancelIdleCall(DisplayText, (ClientData)text);
    }
    Tcl_Free((char *)text->dInfo);
    text->dInfo = NULL;
}

static void EventuallyRedraw(GvText *text)
{
    if (text->dInfo != NULL && !text->dInfo->redrawPending && text->window != NULL) {
        text->dInfo->redrawPending = 1;
        Tcl_DoWhenIdle(DisplayText, (ClientData)text);
    }
}

static void DisplayText(ClientData clientData)
{
    GvText *text = (GvText *)clientData;
    text->dInfo->redrawPending = 0;
    if (text->window == NULL || !Gv_IsMapped(text->window) || text->border == NULL) {
        return;
    }
    Drawable d = Gv_WindowId(text->window);
    int w = Gv_Width(text->window), h = Gv_Height(text->window);
    int hl = text->highlightWidth;
    Gv_Fill3DRectangle(text->window, d, text->border, hl, hl, w - 2 * hl, h - 2 * hl,
                       text->borderWidth, text->relief);
}

void GvTextChanged(GvText *text, GvTextIndex *, GvTextIndex *)
{
    EventuallyRedraw(text);
}

void GvTextRedrawTag(GvText *text, GvTextIndex *, GvTextIndex *, GvTextTag *, int)
{
    EventuallyRedraw(text);
}

void GvTextRedrawRegion(GvText *text, int, int, int, int)
{
    EventuallyRedraw(text);
}

void GvTextRelayoutWindow(GvText *text)
{
    EventuallyRedraw(text);
}

void GvTextEventuallyRepick(GvText *) {}

void GvTextSetYView(GvText *text, GvTextIndex *indexPtr, int)
{
    text->topIndex = *indexPtr;
    text->topIndex.byteIndex = 0;
    EventuallyRedraw(text);
}

int GvTextCharBbox(GvText *, GvTextIndex *, int *, int *, int *, int *)
{
    return -1;
}

int GvTextDLineInfo(GvText *, GvTextIndex *, int *, int *, int *, int *, int *)
{
    return -1;
}

void GvTextPixelIndex(GvText *text, int, int, GvTextIndex *indexPtr)
{
    *indexPtr = text->topIndex;
}

static int NotYet(Tcl_Interp *interp)
{
    Tcl_AppendResult(interp, "the text display is not available yet", (char *)NULL);
    return TCL_ERROR;
}

int GvTextSeeCmd(GvText *, Tcl_Interp *interp, int, const char **)
{
    return NotYet(interp);
}

int GvTextXviewCmd(GvText *, Tcl_Interp *interp, int, const char **)
{
    return NotYet(interp);
}

int GvTextYviewCmd(GvText *, Tcl_Interp *interp, int, const char **)
{
    return NotYet(interp);
}

int GvTextScanCmd(GvText *, Tcl_Interp *interp, int, const char **)
{
    return NotYet(interp);
}
