/*
 * gvStubInit.cpp --
 *
 *	The exported stubs tables through which separately compiled extensions call the
 *	toolkit. Written by scripts/genstubs.py from core/gvStubs.txt; do not edit.
 */
#include <tcl.h>

typedef void (*GvStubProc)(void);

extern "C" {
void GvAlignImageData(void);
void GvAllocWindow(void);
void GvBindDeadWindow(void);
void GvBindEventProc(void);
void GvBindFree(void);
void GvBindInit(void);
void GvChangeEventWindow(void);
void GvClipBox(void);
void GvClipInit(void);
void GvCopyAndGlobalEval(void);
void GvCreateBindingProcedure(void);
void GvCreateCursorFromData(void);
void GvCreateFrame(void);
void GvCreateMainWindow(void);
void GvCreateRegion(void);
void GvCurrentTime(void);
void GvDebugBitmap(void);
void GvDebugBorder(void);
void GvDebugColor(void);
void GvDebugConfig(void);
void GvDebugCursor(void);
void GvDebugFont(void);
void GvDeleteAllImages(void);
void GvDestroyRegion(void);
void GvDoConfigureNotify(void);
void GvEventDeadWindow(void);
void GvFillPolygon(void);
void GvFocusDeadWindow(void);
void GvFocusFilterEvent(void);
void GvFocusKeyEvent(void);
void GvFontPkgFree(void);
void GvFontPkgInit(void);
void GvFreeBindingTags(void);
void GvGenerateActivateEvents(void);
void GvGetBitmapData(void);
void GvGetBitmapPredefTable(void);
void GvGetButtPoints(void);
void GvGetCursorByName(void);
void GvGetDefaultScreenName(void);
void GvGetDisplay(void);
void GvGetDisplayList(void);
void GvGetDisplayOf(void);
void GvGetFocusWin(void);
void GvGetInterpNames(void);
void GvGetMainInfoList(void);
void GvGetMiterPoints(void);
void GvGetPointerCoords(void);
void GvGetServerInfo(void);
void GvGrabDeadWindow(void);
void GvGrabState(void);
void GvInOutEvents(void);
void GvIncludePoint(void);
void GvInstallFrameMenu(void);
void GvIntersectRegion(void);
void GvKeysymToString(void);
void GvLineToArea(void);
void GvLineToPoint(void);
void GvOptionClassChanged(void);
void GvOptionDeadWindow(void);
void GvOvalToArea(void);
void GvOvalToPoint(void);
void GvPointerDeadWindow(void);
void GvPointerEvent(void);
void GvPolygonToArea(void);
void GvPolygonToPoint(void);
void GvPositionInTree(void);
void GvPutImage(void);
void GvQueueEventForAllChildren(void);
void GvReadBitmapFile(void);
void GvRectInRegion(void);
void GvScrollWindow(void);
void GvSelDeadWindow(void);
void GvSelEventProc(void);
void GvSelInit(void);
void GvSelPropProc(void);
void GvSetClassProcs(void);
void GvSetFocusWin(void);
void GvSetPixmapColormap(void);
void GvSetRegion(void);
void GvStringToKeysym(void);
void GvThickPolyLineToArea(void);
void GvUnionRectWithRegion(void);
void GvWinCancelMouseTimer(void);
void GvWinClipboardRender(void);
void GvWinEmbeddedEventProc(void);
void GvWinFillRect(void);
void GvWinGetBorderPixels(void);
void GvWinGetDrawableDC(void);
void GvWinGetModifierState(void);
void GvWinGetPlatformId(void);
void GvWinGetSystemPalette(void);
void GvWinGetWrapperWindow(void);
void GvWinIndexOfColor(void);
void GvWinReleaseDrawableDC(void);
void GvWinResendEvent(void);
void GvWinSelectPalette(void);
void GvWinSetForegroundWindow(void);
void GvWinSetMenu(void);
void GvWinSetWindowPos(void);
void GvWinWmCleanup(void);
void GvWinXCleanup(void);
void GvWinXInit(void);
void GvWmAddToColormapWindows(void);
void GvWmDeadWindow(void);
void GvWmFocusToplevel(void);
void GvWmMapWindow(void);
void GvWmNewWindow(void);
void GvWmProtocolEventProc(void);
void GvWmRemoveFromColormapWindows(void);
void GvWmRestackToplevel(void);
void GvWmSetClass(void);
void GvWmUnmapWindow(void);
void Gv_3DBorderColor(void);
void Gv_3DBorderGC(void);
void Gv_3DHorizontalBevel(void);
void Gv_3DVerticalBevel(void);
void Gv_AddOption(void);
void Gv_Alloc3DBorderFromObj(void);
void Gv_AllocBitmapFromObj(void);
void Gv_AllocColorFromObj(void);
void Gv_AllocCursorFromObj(void);
void Gv_AllocFontFromObj(void);
void Gv_AttachHWND(void);
void Gv_BindEvent(void);
void Gv_CanvasDrawableCoords(void);
void Gv_CanvasEventuallyRedraw(void);
void Gv_CanvasGetCoord(void);
void Gv_CanvasGetCoordFromObj(void);
void Gv_CanvasGetTextInfo(void);
void Gv_CanvasGvwin(void);
void Gv_CanvasSetOffset(void);
void Gv_CanvasSetStippleOrigin(void);
void Gv_CanvasTagsParseProc(void);
void Gv_CanvasTagsPrintProc(void);
void Gv_CanvasWindowCoords(void);
void Gv_ChangeOutlineGC(void);
void Gv_ChangeWindowAttributes(void);
void Gv_CharBbox(void);
void Gv_ClearSelection(void);
void Gv_ClipboardAppend(void);
void Gv_ClipboardClear(void);
void Gv_ComputeTextLayout(void);
void Gv_ConfigOutlineGC(void);
void Gv_ConfigureInfo(void);
void Gv_ConfigureValue(void);
void Gv_ConfigureWidget(void);
void Gv_ConfigureWindow(void);
void Gv_CoordsToWindow(void);
void Gv_CreateBinding(void);
void Gv_CreateBindingTable(void);
void Gv_CreateErrorHandler(void);
void Gv_CreateEventHandler(void);
void Gv_CreateGenericHandler(void);
void Gv_CreateImageType(void);
void Gv_CreateItemType(void);
void Gv_CreateOptionTable(void);
void Gv_CreateOutline(void);
void Gv_CreateSelHandler(void);
void Gv_CreateWindow(void);
void Gv_CreateWindowFromPath(void);
void Gv_DefineBitmap(void);
void Gv_DefineCursor(void);
void Gv_DeleteAllBindings(void);
void Gv_DeleteBinding(void);
void Gv_DeleteBindingTable(void);
void Gv_DeleteErrorHandler(void);
void Gv_DeleteEventHandler(void);
void Gv_DeleteGenericHandler(void);
void Gv_DeleteImage(void);
void Gv_DeleteOptionTable(void);
void Gv_DeleteOutline(void);
void Gv_DeleteSelHandler(void);
void Gv_DestroyWindow(void);
void Gv_DisplayName(void);
void Gv_DistanceToTextLayout(void);
void Gv_Draw3DPolygon(void);
void Gv_Draw3DRectangle(void);
void Gv_DrawChars(void);
void Gv_DrawTextLayout(void);
void Gv_Fill3DPolygon(void);
void Gv_Fill3DRectangle(void);
void Gv_FontId(void);
void Gv_Free3DBorder(void);
void Gv_Free3DBorderFromObj(void);
void Gv_FreeBitmap(void);
void Gv_FreeBitmapFromObj(void);
void Gv_FreeColor(void);
void Gv_FreeColorFromObj(void);
void Gv_FreeColormap(void);
void Gv_FreeConfigOptions(void);
void Gv_FreeCursor(void);
void Gv_FreeCursorFromObj(void);
void Gv_FreeFont(void);
void Gv_FreeFontFromObj(void);
void Gv_FreeGC(void);
void Gv_FreeImage(void);
void Gv_FreeOptions(void);
void Gv_FreePixmap(void);
void Gv_FreeSavedOptions(void);
void Gv_FreeTextLayout(void);
void Gv_FreeXId(void);
void Gv_GCForColor(void);
void Gv_GeometryRequest(void);
void Gv_Get3DBorder(void);
void Gv_Get3DBorderFromObj(void);
void Gv_GetAllBindings(void);
void Gv_GetAtomName(void);
void Gv_GetBinding(void);
void Gv_GetBitmap(void);
void Gv_GetBitmapFromData(void);
void Gv_GetBitmapFromObj(void);
void Gv_GetColor(void);
void Gv_GetColorByValue(void);
void Gv_GetColorFromObj(void);
void Gv_GetColormap(void);
void Gv_GetCursor(void);
void Gv_GetCursorFromData(void);
void Gv_GetCursorFromObj(void);
void Gv_GetDash(void);
void Gv_GetFont(void);
void Gv_GetFontFromObj(void);
void Gv_GetFontMetrics(void);
void Gv_GetGC(void);
void Gv_GetHINSTANCE(void);
void Gv_GetHWND(void);
void Gv_GetImage(void);
void Gv_GetImageMasterData(void);
void Gv_GetItemTypes(void);
void Gv_GetNumMainWindows(void);
void Gv_GetOption(void);
void Gv_GetOptionInfo(void);
void Gv_GetOptionValue(void);
void Gv_GetPixmap(void);
void Gv_GetRootCoords(void);
void Gv_GetSelection(void);
void Gv_GetVRootGeometry(void);
void Gv_GetVisual(void);
void Gv_Grab(void);
void Gv_HWNDToWindow(void);
void Gv_HandleEvent(void);
void Gv_IdToWindow(void);
void Gv_ImageChanged(void);
void Gv_InitOptions(void);
void Gv_InternAtom(void);
void Gv_IntersectTextLayout(void);
void Gv_MainLoop(void);
void Gv_MainWindow(void);
void Gv_MaintainGeometry(void);
void Gv_MakeWindowExist(void);
void Gv_ManageGeometry(void);
void Gv_MapWindow(void);
void Gv_MeasureChars(void);
void Gv_MoveResizeWindow(void);
void Gv_MoveToplevelWindow(void);
void Gv_MoveWindow(void);
void Gv_NameOf3DBorder(void);
void Gv_NameOfBitmap(void);
void Gv_NameOfColor(void);
void Gv_NameOfCursor(void);
void Gv_NameOfFont(void);
void Gv_NameOfImage(void);
void Gv_NameToWindow(void);
void Gv_OwnSelection(void);
void Gv_ParseArgv(void);
void Gv_PointToChar(void);
void Gv_PointerEvent(void);
void Gv_PostscriptFontName(void);
void Gv_PostscriptImage(void);
void Gv_PreserveColormap(void);
void Gv_QueueWindowEvent(void);
void Gv_RedrawImage(void);
void Gv_ResetOutlineGC(void);
void Gv_ResizeWindow(void);
void Gv_RestackWindow(void);
void Gv_RestoreSavedOptions(void);
void Gv_RestrictEvents(void);
void Gv_SetAppName(void);
void Gv_SetBackgroundFromBorder(void);
void Gv_SetClass(void);
void Gv_SetGrid(void);
void Gv_SetInternalBorder(void);
void Gv_SetOptions(void);
void Gv_SetTSOrigin(void);
void Gv_SetWindowBackground(void);
void Gv_SetWindowBackgroundPixmap(void);
void Gv_SetWindowBorder(void);
void Gv_SetWindowBorderPixmap(void);
void Gv_SetWindowBorderWidth(void);
void Gv_SetWindowColormap(void);
void Gv_SetWindowVisual(void);
void Gv_SizeOfBitmap(void);
void Gv_SizeOfImage(void);
void Gv_StrictMotif(void);
void Gv_TextLayoutToPostscript(void);
void Gv_TextWidth(void);
void Gv_TranslateWinEvent(void);
void Gv_UndefineCursor(void);
void Gv_UnderlineChars(void);
void Gv_UnderlineTextLayout(void);
void Gv_Ungrab(void);
void Gv_UnmaintainGeometry(void);
void Gv_UnmapWindow(void);
void Gv_UnsetGrid(void);
void Gv_UpdatePointer(void);
void GvpChangeFocus(void);
void GvpClaimFocus(void);
void GvpCloseDisplay(void);
void GvpDisplayWarning(void);
void GvpDrawHighlightBorder(void);
void GvpFreeCursor(void);
void GvpGetAppName(void);
void GvpGetKeySym(void);
void GvpGetMS(void);
void GvpGetOtherWindow(void);
void GvpGetString(void);
void GvpGetSubFonts(void);
void GvpGetSystemDefault(void);
void GvpGetWrapperWindow(void);
void GvpInit(void);
void GvpInitKeymapInfo(void);
void GvpMakeMenuWindow(void);
void GvpMakeWindow(void);
void GvpOpenDisplay(void);
void GvpPrintWindowId(void);
void GvpRedirectKeyEvent(void);
void GvpScanWindowId(void);
void GvpSetCapture(void);
void GvpSetCursor(void);
void GvpSetKeycodeAndState(void);
void GvpWindowWasRecentlyDeleted(void);
void GvpWmSetState(void);
void XAllocColor(void);
void XBell(void);
void XChangeGC(void);
void XChangeProperty(void);
void XChangeWindowAttributes(void);
void XClearWindow(void);
void XConfigureWindow(void);
void XCopyArea(void);
void XCopyPlane(void);
void XCreateBitmapFromData(void);
void XCreateColormap(void);
void XCreateGC(void);
void XCreateGlyphCursor(void);
void XCreateIC(void);
void XCreateImage(void);
void XCreatePixmapCursor(void);
void XDefineCursor(void);
void XDeleteProperty(void);
void XDestroyIC(void);
void XDestroyWindow(void);
void XDrawArc(void);
void XDrawLine(void);
void XDrawLines(void);
void XDrawRectangle(void);
void XFillArc(void);
void XFillPolygon(void);
void XFillRectangle(void);
void XFillRectangles(void);
void XFilterEvent(void);
void XForceScreenSaver(void);
void XFreeColormap(void);
void XFreeColors(void);
void XFreeCursor(void);
void XFreeGC(void);
void XFreeModifiermap(void);
void XGContextFromGC(void);
void XGetAtomName(void);
void XGetGeometry(void);
void XGetImage(void);
void XGetInputFocus(void);
void XGetModifierMapping(void);
void XGetVisualInfo(void);
void XGetWMColormapWindows(void);
void XGetWindowAttributes(void);
void XGetWindowProperty(void);
void XGrabKeyboard(void);
void XGrabPointer(void);
void XIconifyWindow(void);
void XInternAtom(void);
void XKeycodeToKeysym(void);
void XKeysymToKeycode(void);
void XKeysymToString(void);
void XListHosts(void);
void XLookupColor(void);
void XMapWindow(void);
void XMoveResizeWindow(void);
void XMoveWindow(void);
void XNextEvent(void);
void XParseColor(void);
void XPutBackEvent(void);
void XQueryColors(void);
void XQueryPointer(void);
void XQueryTree(void);
void XRaiseWindow(void);
void XRefreshKeyboardMapping(void);
void XResizeWindow(void);
void XRootWindow(void);
void XSelectInput(void);
void XSendEvent(void);
void XSetArcMode(void);
void XSetBackground(void);
void XSetClipMask(void);
void XSetClipOrigin(void);
void XSetCommand(void);
void XSetDashes(void);
void XSetErrorHandler(void);
void XSetFillRule(void);
void XSetFillStyle(void);
void XSetFont(void);
void XSetForeground(void);
void XSetFunction(void);
void XSetIconName(void);
void XSetInputFocus(void);
void XSetLineAttributes(void);
void XSetSelectionOwner(void);
void XSetStipple(void);
void XSetTSOrigin(void);
void XSetWMClientMachine(void);
void XSetWindowBackground(void);
void XSetWindowBackgroundPixmap(void);
void XSetWindowBorder(void);
void XSetWindowBorderPixmap(void);
void XSetWindowBorderWidth(void);
void XSetWindowColormap(void);
void XStringListToTextProperty(void);
void XStringToKeysym(void);
void XTranslateCoordinates(void);
void XUngrabKeyboard(void);
void XUngrabPointer(void);
void XUnmapWindow(void);
void XWarpPointer(void);
void XWindowEvent(void);
void XWithdrawWindow(void);
void XmbLookupString(void);
void _XInitImageFuncPtrs(void);

struct GvStubHooks {
    const void *platStubs, *intStubs, *intPlatStubs, *intXlibStubs;
};

struct GvStubsTable {
    int magic;
    const struct GvStubHooks *hooks;
    GvStubProc slots[239];
};

struct GvPlatStubsTable {
    int magic;
    const struct GvStubHooks *hooks;
    GvStubProc slots[6];
};

struct GvIntStubsTable {
    int magic;
    const struct GvStubHooks *hooks;
    GvStubProc slots[140];
};

struct GvIntPlatStubsTable {
    int magic;
    const struct GvStubHooks *hooks;
    GvStubProc slots[34];
};

struct GvIntXlibStubsTable {
    int magic;
    const struct GvStubHooks *hooks;
    GvStubProc slots[108];
};

extern const struct GvStubHooks gvStubHooks;
extern const struct GvStubsTable gvStubs;
extern const struct GvPlatStubsTable gvPlatStubs;
extern const struct GvIntStubsTable gvIntStubs;
extern const struct GvIntPlatStubsTable gvIntPlatStubs;
extern const struct GvIntXlibStubsTable gvIntXlibStubs;

const struct GvStubsTable gvStubs = {
    TCL_STUB_MAGIC, &gvStubHooks, {
        (GvStubProc)Gv_MainLoop, /* 0 Gv_MainLoop */
        (GvStubProc)Gv_3DBorderColor, /* 1 Gv_3DBorderColor */
        (GvStubProc)Gv_3DBorderGC, /* 2 Gv_3DBorderGC */
        (GvStubProc)Gv_3DHorizontalBevel, /* 3 Gv_3DHorizontalBevel */
        (GvStubProc)Gv_3DVerticalBevel, /* 4 Gv_3DVerticalBevel */
        (GvStubProc)Gv_AddOption, /* 5 Gv_AddOption */
        (GvStubProc)Gv_BindEvent, /* 6 Gv_BindEvent */
        (GvStubProc)Gv_CanvasDrawableCoords, /* 7 Gv_CanvasDrawableCoords */
        (GvStubProc)Gv_CanvasEventuallyRedraw, /* 8 Gv_CanvasEventuallyRedraw */
        (GvStubProc)Gv_CanvasGetCoord, /* 9 Gv_CanvasGetCoord */
        (GvStubProc)Gv_CanvasGetTextInfo, /* 10 Gv_CanvasGetTextInfo */
        NULL, /* 11 Gv_CanvasPsBitmap */
        NULL, /* 12 Gv_CanvasPsColor */
        NULL, /* 13 Gv_CanvasPsFont */
        NULL, /* 14 Gv_CanvasPsPath */
        NULL, /* 15 Gv_CanvasPsStipple */
        NULL, /* 16 Gv_CanvasPsY */
        (GvStubProc)Gv_CanvasSetStippleOrigin, /* 17 Gv_CanvasSetStippleOrigin */
        (GvStubProc)Gv_CanvasTagsParseProc, /* 18 Gv_CanvasTagsParseProc */
        (GvStubProc)Gv_CanvasTagsPrintProc, /* 19 Gv_CanvasTagsPrintProc */
        (GvStubProc)Gv_CanvasGvwin, /* 20 Gv_CanvasGvwin */
        (GvStubProc)Gv_CanvasWindowCoords, /* 21 Gv_CanvasWindowCoords */
        (GvStubProc)Gv_ChangeWindowAttributes, /* 22 Gv_ChangeWindowAttributes */
        (GvStubProc)Gv_CharBbox, /* 23 Gv_CharBbox */
        (GvStubProc)Gv_ClearSelection, /* 24 Gv_ClearSelection */
        (GvStubProc)Gv_ClipboardAppend, /* 25 Gv_ClipboardAppend */
        (GvStubProc)Gv_ClipboardClear, /* 26 Gv_ClipboardClear */
        (GvStubProc)Gv_ConfigureInfo, /* 27 Gv_ConfigureInfo */
        (GvStubProc)Gv_ConfigureValue, /* 28 Gv_ConfigureValue */
        (GvStubProc)Gv_ConfigureWidget, /* 29 Gv_ConfigureWidget */
        (GvStubProc)Gv_ConfigureWindow, /* 30 Gv_ConfigureWindow */
        (GvStubProc)Gv_ComputeTextLayout, /* 31 Gv_ComputeTextLayout */
        (GvStubProc)Gv_CoordsToWindow, /* 32 Gv_CoordsToWindow */
        (GvStubProc)Gv_CreateBinding, /* 33 Gv_CreateBinding */
        (GvStubProc)Gv_CreateBindingTable, /* 34 Gv_CreateBindingTable */
        (GvStubProc)Gv_CreateErrorHandler, /* 35 Gv_CreateErrorHandler */
        (GvStubProc)Gv_CreateEventHandler, /* 36 Gv_CreateEventHandler */
        (GvStubProc)Gv_CreateGenericHandler, /* 37 Gv_CreateGenericHandler */
        (GvStubProc)Gv_CreateImageType, /* 38 Gv_CreateImageType */
        (GvStubProc)Gv_CreateItemType, /* 39 Gv_CreateItemType */
        NULL, /* 40 Gv_CreatePhotoImageFormat */
        (GvStubProc)Gv_CreateSelHandler, /* 41 Gv_CreateSelHandler */
        (GvStubProc)Gv_CreateWindow, /* 42 Gv_CreateWindow */
        (GvStubProc)Gv_CreateWindowFromPath, /* 43 Gv_CreateWindowFromPath */
        (GvStubProc)Gv_DefineBitmap, /* 44 Gv_DefineBitmap */
        (GvStubProc)Gv_DefineCursor, /* 45 Gv_DefineCursor */
        (GvStubProc)Gv_DeleteAllBindings, /* 46 Gv_DeleteAllBindings */
        (GvStubProc)Gv_DeleteBinding, /* 47 Gv_DeleteBinding */
        (GvStubProc)Gv_DeleteBindingTable, /* 48 Gv_DeleteBindingTable */
        (GvStubProc)Gv_DeleteErrorHandler, /* 49 Gv_DeleteErrorHandler */
        (GvStubProc)Gv_DeleteEventHandler, /* 50 Gv_DeleteEventHandler */
        (GvStubProc)Gv_DeleteGenericHandler, /* 51 Gv_DeleteGenericHandler */
        (GvStubProc)Gv_DeleteImage, /* 52 Gv_DeleteImage */
        (GvStubProc)Gv_DeleteSelHandler, /* 53 Gv_DeleteSelHandler */
        (GvStubProc)Gv_DestroyWindow, /* 54 Gv_DestroyWindow */
        (GvStubProc)Gv_DisplayName, /* 55 Gv_DisplayName */
        (GvStubProc)Gv_DistanceToTextLayout, /* 56 Gv_DistanceToTextLayout */
        (GvStubProc)Gv_Draw3DPolygon, /* 57 Gv_Draw3DPolygon */
        (GvStubProc)Gv_Draw3DRectangle, /* 58 Gv_Draw3DRectangle */
        (GvStubProc)Gv_DrawChars, /* 59 Gv_DrawChars */
        NULL, /* 60 Gv_DrawFocusHighlight */
        (GvStubProc)Gv_DrawTextLayout, /* 61 Gv_DrawTextLayout */
        (GvStubProc)Gv_Fill3DPolygon, /* 62 Gv_Fill3DPolygon */
        (GvStubProc)Gv_Fill3DRectangle, /* 63 Gv_Fill3DRectangle */
        NULL, /* 64 Gv_FindPhoto */
        (GvStubProc)Gv_FontId, /* 65 Gv_FontId */
        (GvStubProc)Gv_Free3DBorder, /* 66 Gv_Free3DBorder */
        (GvStubProc)Gv_FreeBitmap, /* 67 Gv_FreeBitmap */
        (GvStubProc)Gv_FreeColor, /* 68 Gv_FreeColor */
        (GvStubProc)Gv_FreeColormap, /* 69 Gv_FreeColormap */
        (GvStubProc)Gv_FreeCursor, /* 70 Gv_FreeCursor */
        (GvStubProc)Gv_FreeFont, /* 71 Gv_FreeFont */
        (GvStubProc)Gv_FreeGC, /* 72 Gv_FreeGC */
        (GvStubProc)Gv_FreeImage, /* 73 Gv_FreeImage */
        (GvStubProc)Gv_FreeOptions, /* 74 Gv_FreeOptions */
        (GvStubProc)Gv_FreePixmap, /* 75 Gv_FreePixmap */
        (GvStubProc)Gv_FreeTextLayout, /* 76 Gv_FreeTextLayout */
        (GvStubProc)Gv_FreeXId, /* 77 Gv_FreeXId */
        (GvStubProc)Gv_GCForColor, /* 78 Gv_GCForColor */
        (GvStubProc)Gv_GeometryRequest, /* 79 Gv_GeometryRequest */
        (GvStubProc)Gv_Get3DBorder, /* 80 Gv_Get3DBorder */
        (GvStubProc)Gv_GetAllBindings, /* 81 Gv_GetAllBindings */
        NULL, /* 82 Gv_GetAnchor */
        (GvStubProc)Gv_GetAtomName, /* 83 Gv_GetAtomName */
        (GvStubProc)Gv_GetBinding, /* 84 Gv_GetBinding */
        (GvStubProc)Gv_GetBitmap, /* 85 Gv_GetBitmap */
        (GvStubProc)Gv_GetBitmapFromData, /* 86 Gv_GetBitmapFromData */
        NULL, /* 87 Gv_GetCapStyle */
        (GvStubProc)Gv_GetColor, /* 88 Gv_GetColor */
        (GvStubProc)Gv_GetColorByValue, /* 89 Gv_GetColorByValue */
        (GvStubProc)Gv_GetColormap, /* 90 Gv_GetColormap */
        (GvStubProc)Gv_GetCursor, /* 91 Gv_GetCursor */
        (GvStubProc)Gv_GetCursorFromData, /* 92 Gv_GetCursorFromData */
        (GvStubProc)Gv_GetFont, /* 93 Gv_GetFont */
        (GvStubProc)Gv_GetFontFromObj, /* 94 Gv_GetFontFromObj */
        (GvStubProc)Gv_GetFontMetrics, /* 95 Gv_GetFontMetrics */
        (GvStubProc)Gv_GetGC, /* 96 Gv_GetGC */
        (GvStubProc)Gv_GetImage, /* 97 Gv_GetImage */
        (GvStubProc)Gv_GetImageMasterData, /* 98 Gv_GetImageMasterData */
        (GvStubProc)Gv_GetItemTypes, /* 99 Gv_GetItemTypes */
        NULL, /* 100 Gv_GetJoinStyle */
        NULL, /* 101 Gv_GetJustify */
        (GvStubProc)Gv_GetNumMainWindows, /* 102 Gv_GetNumMainWindows */
        (GvStubProc)Gv_GetOption, /* 103 Gv_GetOption */
        NULL, /* 104 Gv_GetPixels */
        (GvStubProc)Gv_GetPixmap, /* 105 Gv_GetPixmap */
        NULL, /* 106 Gv_GetRelief */
        (GvStubProc)Gv_GetRootCoords, /* 107 Gv_GetRootCoords */
        NULL, /* 108 Gv_GetScrollInfo */
        NULL, /* 109 Gv_GetScreenMM */
        (GvStubProc)Gv_GetSelection, /* 110 Gv_GetSelection */
        NULL, /* 111 Gv_GetUid */
        (GvStubProc)Gv_GetVisual, /* 112 Gv_GetVisual */
        (GvStubProc)Gv_GetVRootGeometry, /* 113 Gv_GetVRootGeometry */
        (GvStubProc)Gv_Grab, /* 114 Gv_Grab */
        (GvStubProc)Gv_HandleEvent, /* 115 Gv_HandleEvent */
        (GvStubProc)Gv_IdToWindow, /* 116 Gv_IdToWindow */
        (GvStubProc)Gv_ImageChanged, /* 117 Gv_ImageChanged */
        NULL, /* 118 Gv_Init */
        (GvStubProc)Gv_InternAtom, /* 119 Gv_InternAtom */
        (GvStubProc)Gv_IntersectTextLayout, /* 120 Gv_IntersectTextLayout */
        (GvStubProc)Gv_MaintainGeometry, /* 121 Gv_MaintainGeometry */
        (GvStubProc)Gv_MainWindow, /* 122 Gv_MainWindow */
        (GvStubProc)Gv_MakeWindowExist, /* 123 Gv_MakeWindowExist */
        (GvStubProc)Gv_ManageGeometry, /* 124 Gv_ManageGeometry */
        (GvStubProc)Gv_MapWindow, /* 125 Gv_MapWindow */
        (GvStubProc)Gv_MeasureChars, /* 126 Gv_MeasureChars */
        (GvStubProc)Gv_MoveResizeWindow, /* 127 Gv_MoveResizeWindow */
        (GvStubProc)Gv_MoveWindow, /* 128 Gv_MoveWindow */
        (GvStubProc)Gv_MoveToplevelWindow, /* 129 Gv_MoveToplevelWindow */
        (GvStubProc)Gv_NameOf3DBorder, /* 130 Gv_NameOf3DBorder */
        NULL, /* 131 Gv_NameOfAnchor */
        (GvStubProc)Gv_NameOfBitmap, /* 132 Gv_NameOfBitmap */
        NULL, /* 133 Gv_NameOfCapStyle */
        (GvStubProc)Gv_NameOfColor, /* 134 Gv_NameOfColor */
        (GvStubProc)Gv_NameOfCursor, /* 135 Gv_NameOfCursor */
        (GvStubProc)Gv_NameOfFont, /* 136 Gv_NameOfFont */
        (GvStubProc)Gv_NameOfImage, /* 137 Gv_NameOfImage */
        NULL, /* 138 Gv_NameOfJoinStyle */
        NULL, /* 139 Gv_NameOfJustify */
        NULL, /* 140 Gv_NameOfRelief */
        (GvStubProc)Gv_NameToWindow, /* 141 Gv_NameToWindow */
        (GvStubProc)Gv_OwnSelection, /* 142 Gv_OwnSelection */
        (GvStubProc)Gv_ParseArgv, /* 143 Gv_ParseArgv */
        NULL, /* 144 Gv_PhotoPutBlock */
        NULL, /* 145 Gv_PhotoPutZoomedBlock */
        NULL, /* 146 Gv_PhotoGetImage */
        NULL, /* 147 Gv_PhotoBlank */
        NULL, /* 148 Gv_PhotoExpand */
        NULL, /* 149 Gv_PhotoGetSize */
        NULL, /* 150 Gv_PhotoSetSize */
        (GvStubProc)Gv_PointToChar, /* 151 Gv_PointToChar */
        (GvStubProc)Gv_PostscriptFontName, /* 152 Gv_PostscriptFontName */
        (GvStubProc)Gv_PreserveColormap, /* 153 Gv_PreserveColormap */
        (GvStubProc)Gv_QueueWindowEvent, /* 154 Gv_QueueWindowEvent */
        (GvStubProc)Gv_RedrawImage, /* 155 Gv_RedrawImage */
        (GvStubProc)Gv_ResizeWindow, /* 156 Gv_ResizeWindow */
        (GvStubProc)Gv_RestackWindow, /* 157 Gv_RestackWindow */
        (GvStubProc)Gv_RestrictEvents, /* 158 Gv_RestrictEvents */
        NULL, /* 159 Gv_SafeInit */
        (GvStubProc)Gv_SetAppName, /* 160 Gv_SetAppName */
        (GvStubProc)Gv_SetBackgroundFromBorder, /* 161 Gv_SetBackgroundFromBorder */
        (GvStubProc)Gv_SetClass, /* 162 Gv_SetClass */
        (GvStubProc)Gv_SetGrid, /* 163 Gv_SetGrid */
        (GvStubProc)Gv_SetInternalBorder, /* 164 Gv_SetInternalBorder */
        (GvStubProc)Gv_SetWindowBackground, /* 165 Gv_SetWindowBackground */
        (GvStubProc)Gv_SetWindowBackgroundPixmap, /* 166 Gv_SetWindowBackgroundPixmap */
        (GvStubProc)Gv_SetWindowBorder, /* 167 Gv_SetWindowBorder */
        (GvStubProc)Gv_SetWindowBorderWidth, /* 168 Gv_SetWindowBorderWidth */
        (GvStubProc)Gv_SetWindowBorderPixmap, /* 169 Gv_SetWindowBorderPixmap */
        (GvStubProc)Gv_SetWindowColormap, /* 170 Gv_SetWindowColormap */
        (GvStubProc)Gv_SetWindowVisual, /* 171 Gv_SetWindowVisual */
        (GvStubProc)Gv_SizeOfBitmap, /* 172 Gv_SizeOfBitmap */
        (GvStubProc)Gv_SizeOfImage, /* 173 Gv_SizeOfImage */
        (GvStubProc)Gv_StrictMotif, /* 174 Gv_StrictMotif */
        (GvStubProc)Gv_TextLayoutToPostscript, /* 175 Gv_TextLayoutToPostscript */
        (GvStubProc)Gv_TextWidth, /* 176 Gv_TextWidth */
        (GvStubProc)Gv_UndefineCursor, /* 177 Gv_UndefineCursor */
        (GvStubProc)Gv_UnderlineChars, /* 178 Gv_UnderlineChars */
        (GvStubProc)Gv_UnderlineTextLayout, /* 179 Gv_UnderlineTextLayout */
        (GvStubProc)Gv_Ungrab, /* 180 Gv_Ungrab */
        (GvStubProc)Gv_UnmaintainGeometry, /* 181 Gv_UnmaintainGeometry */
        (GvStubProc)Gv_UnmapWindow, /* 182 Gv_UnmapWindow */
        (GvStubProc)Gv_UnsetGrid, /* 183 Gv_UnsetGrid */
        (GvStubProc)Gv_UpdatePointer, /* 184 Gv_UpdatePointer */
        (GvStubProc)Gv_AllocBitmapFromObj, /* 185 Gv_AllocBitmapFromObj */
        (GvStubProc)Gv_Alloc3DBorderFromObj, /* 186 Gv_Alloc3DBorderFromObj */
        (GvStubProc)Gv_AllocColorFromObj, /* 187 Gv_AllocColorFromObj */
        (GvStubProc)Gv_AllocCursorFromObj, /* 188 Gv_AllocCursorFromObj */
        (GvStubProc)Gv_AllocFontFromObj, /* 189 Gv_AllocFontFromObj */
        (GvStubProc)Gv_CreateOptionTable, /* 190 Gv_CreateOptionTable */
        (GvStubProc)Gv_DeleteOptionTable, /* 191 Gv_DeleteOptionTable */
        (GvStubProc)Gv_Free3DBorderFromObj, /* 192 Gv_Free3DBorderFromObj */
        (GvStubProc)Gv_FreeBitmapFromObj, /* 193 Gv_FreeBitmapFromObj */
        (GvStubProc)Gv_FreeColorFromObj, /* 194 Gv_FreeColorFromObj */
        (GvStubProc)Gv_FreeConfigOptions, /* 195 Gv_FreeConfigOptions */
        (GvStubProc)Gv_FreeSavedOptions, /* 196 Gv_FreeSavedOptions */
        (GvStubProc)Gv_FreeCursorFromObj, /* 197 Gv_FreeCursorFromObj */
        (GvStubProc)Gv_FreeFontFromObj, /* 198 Gv_FreeFontFromObj */
        (GvStubProc)Gv_Get3DBorderFromObj, /* 199 Gv_Get3DBorderFromObj */
        NULL, /* 200 Gv_GetAnchorFromObj */
        (GvStubProc)Gv_GetBitmapFromObj, /* 201 Gv_GetBitmapFromObj */
        (GvStubProc)Gv_GetColorFromObj, /* 202 Gv_GetColorFromObj */
        (GvStubProc)Gv_GetCursorFromObj, /* 203 Gv_GetCursorFromObj */
        (GvStubProc)Gv_GetOptionInfo, /* 204 Gv_GetOptionInfo */
        (GvStubProc)Gv_GetOptionValue, /* 205 Gv_GetOptionValue */
        NULL, /* 206 Gv_GetJustifyFromObj */
        NULL, /* 207 Gv_GetMMFromObj */
        NULL, /* 208 Gv_GetPixelsFromObj */
        NULL, /* 209 Gv_GetReliefFromObj */
        NULL, /* 210 Gv_GetScrollInfoObj */
        (GvStubProc)Gv_InitOptions, /* 211 Gv_InitOptions */
        NULL, /* 212 Gv_MainEx */
        (GvStubProc)Gv_RestoreSavedOptions, /* 213 Gv_RestoreSavedOptions */
        (GvStubProc)Gv_SetOptions, /* 214 Gv_SetOptions */
        NULL, /* 215 Gv_InitConsoleChannels */
        NULL, /* 216 Gv_CreateConsoleWindow */
        NULL, /* 217 Gv_CreateSmoothMethod */
        NULL, /* 218 */
        NULL, /* 219 */
        (GvStubProc)Gv_GetDash, /* 220 Gv_GetDash */
        (GvStubProc)Gv_CreateOutline, /* 221 Gv_CreateOutline */
        (GvStubProc)Gv_DeleteOutline, /* 222 Gv_DeleteOutline */
        (GvStubProc)Gv_ConfigOutlineGC, /* 223 Gv_ConfigOutlineGC */
        (GvStubProc)Gv_ChangeOutlineGC, /* 224 Gv_ChangeOutlineGC */
        (GvStubProc)Gv_ResetOutlineGC, /* 225 Gv_ResetOutlineGC */
        NULL, /* 226 Gv_CanvasPsOutline */
        (GvStubProc)Gv_SetTSOrigin, /* 227 Gv_SetTSOrigin */
        (GvStubProc)Gv_CanvasGetCoordFromObj, /* 228 Gv_CanvasGetCoordFromObj */
        (GvStubProc)Gv_CanvasSetOffset, /* 229 Gv_CanvasSetOffset */
        NULL, /* 230 Gv_DitherPhoto */
        NULL, /* 231 Gv_PostscriptBitmap */
        NULL, /* 232 Gv_PostscriptColor */
        NULL, /* 233 Gv_PostscriptFont */
        (GvStubProc)Gv_PostscriptImage, /* 234 Gv_PostscriptImage */
        NULL, /* 235 Gv_PostscriptPath */
        NULL, /* 236 Gv_PostscriptStipple */
        NULL, /* 237 Gv_PostscriptY */
        NULL, /* 238 Gv_PostscriptPhoto */
    }
};

const struct GvPlatStubsTable gvPlatStubs = {
    TCL_STUB_MAGIC, NULL, {
        (GvStubProc)Gv_AttachHWND, /* 0 Gv_AttachHWND */
        (GvStubProc)Gv_GetHINSTANCE, /* 1 Gv_GetHINSTANCE */
        (GvStubProc)Gv_GetHWND, /* 2 Gv_GetHWND */
        (GvStubProc)Gv_HWNDToWindow, /* 3 Gv_HWNDToWindow */
        (GvStubProc)Gv_PointerEvent, /* 4 Gv_PointerEvent */
        (GvStubProc)Gv_TranslateWinEvent, /* 5 Gv_TranslateWinEvent */
    }
};

const struct GvIntStubsTable gvIntStubs = {
    TCL_STUB_MAGIC, NULL, {
        (GvStubProc)GvAllocWindow, /* 0 GvAllocWindow */
        NULL, /* 1 GvBezierPoints */
        NULL, /* 2 GvBezierScreenPoints */
        (GvStubProc)GvBindDeadWindow, /* 3 GvBindDeadWindow */
        (GvStubProc)GvBindEventProc, /* 4 GvBindEventProc */
        (GvStubProc)GvBindFree, /* 5 GvBindFree */
        (GvStubProc)GvBindInit, /* 6 GvBindInit */
        (GvStubProc)GvChangeEventWindow, /* 7 GvChangeEventWindow */
        (GvStubProc)GvClipInit, /* 8 GvClipInit */
        NULL, /* 9 GvComputeAnchor */
        (GvStubProc)GvCopyAndGlobalEval, /* 10 GvCopyAndGlobalEval */
        (GvStubProc)GvCreateBindingProcedure, /* 11 GvCreateBindingProcedure */
        (GvStubProc)GvCreateCursorFromData, /* 12 GvCreateCursorFromData */
        (GvStubProc)GvCreateFrame, /* 13 GvCreateFrame */
        (GvStubProc)GvCreateMainWindow, /* 14 GvCreateMainWindow */
        (GvStubProc)GvCurrentTime, /* 15 GvCurrentTime */
        (GvStubProc)GvDeleteAllImages, /* 16 GvDeleteAllImages */
        (GvStubProc)GvDoConfigureNotify, /* 17 GvDoConfigureNotify */
        NULL, /* 18 GvDrawInsetFocusHighlight */
        (GvStubProc)GvEventDeadWindow, /* 19 GvEventDeadWindow */
        (GvStubProc)GvFillPolygon, /* 20 GvFillPolygon */
        NULL, /* 21 GvFindStateNum */
        NULL, /* 22 GvFindStateString */
        (GvStubProc)GvFocusDeadWindow, /* 23 GvFocusDeadWindow */
        (GvStubProc)GvFocusFilterEvent, /* 24 GvFocusFilterEvent */
        (GvStubProc)GvFocusKeyEvent, /* 25 GvFocusKeyEvent */
        (GvStubProc)GvFontPkgInit, /* 26 GvFontPkgInit */
        (GvStubProc)GvFontPkgFree, /* 27 GvFontPkgFree */
        (GvStubProc)GvFreeBindingTags, /* 28 GvFreeBindingTags */
        (GvStubProc)GvpFreeCursor, /* 29 GvpFreeCursor */
        (GvStubProc)GvGetBitmapData, /* 30 GvGetBitmapData */
        (GvStubProc)GvGetButtPoints, /* 31 GvGetButtPoints */
        (GvStubProc)GvGetCursorByName, /* 32 GvGetCursorByName */
        (GvStubProc)GvGetDefaultScreenName, /* 33 GvGetDefaultScreenName */
        (GvStubProc)GvGetDisplay, /* 34 GvGetDisplay */
        (GvStubProc)GvGetDisplayOf, /* 35 GvGetDisplayOf */
        (GvStubProc)GvGetFocusWin, /* 36 GvGetFocusWin */
        (GvStubProc)GvGetInterpNames, /* 37 GvGetInterpNames */
        (GvStubProc)GvGetMiterPoints, /* 38 GvGetMiterPoints */
        (GvStubProc)GvGetPointerCoords, /* 39 GvGetPointerCoords */
        (GvStubProc)GvGetServerInfo, /* 40 GvGetServerInfo */
        (GvStubProc)GvGrabDeadWindow, /* 41 GvGrabDeadWindow */
        (GvStubProc)GvGrabState, /* 42 GvGrabState */
        (GvStubProc)GvIncludePoint, /* 43 GvIncludePoint */
        (GvStubProc)GvInOutEvents, /* 44 GvInOutEvents */
        (GvStubProc)GvInstallFrameMenu, /* 45 GvInstallFrameMenu */
        (GvStubProc)GvKeysymToString, /* 46 GvKeysymToString */
        (GvStubProc)GvLineToArea, /* 47 GvLineToArea */
        (GvStubProc)GvLineToPoint, /* 48 GvLineToPoint */
        NULL, /* 49 GvMakeBezierCurve */
        NULL, /* 50 GvMakeBezierPostscript */
        (GvStubProc)GvOptionClassChanged, /* 51 GvOptionClassChanged */
        (GvStubProc)GvOptionDeadWindow, /* 52 GvOptionDeadWindow */
        (GvStubProc)GvOvalToArea, /* 53 GvOvalToArea */
        (GvStubProc)GvOvalToPoint, /* 54 GvOvalToPoint */
        (GvStubProc)GvpChangeFocus, /* 55 GvpChangeFocus */
        (GvStubProc)GvpCloseDisplay, /* 56 GvpCloseDisplay */
        (GvStubProc)GvpClaimFocus, /* 57 GvpClaimFocus */
        (GvStubProc)GvpDisplayWarning, /* 58 GvpDisplayWarning */
        (GvStubProc)GvpGetAppName, /* 59 GvpGetAppName */
        (GvStubProc)GvpGetOtherWindow, /* 60 GvpGetOtherWindow */
        (GvStubProc)GvpGetWrapperWindow, /* 61 GvpGetWrapperWindow */
        (GvStubProc)GvpInit, /* 62 GvpInit */
        NULL, /* 63 GvpInitializeMenuBindings */
        NULL, /* 64 GvpMakeContainer */
        (GvStubProc)GvpMakeMenuWindow, /* 65 GvpMakeMenuWindow */
        (GvStubProc)GvpMakeWindow, /* 66 GvpMakeWindow */
        NULL, /* 67 GvpMenuNotifyToplevelCreate */
        (GvStubProc)GvpOpenDisplay, /* 68 GvpOpenDisplay */
        (GvStubProc)GvPointerEvent, /* 69 GvPointerEvent */
        (GvStubProc)GvPolygonToArea, /* 70 GvPolygonToArea */
        (GvStubProc)GvPolygonToPoint, /* 71 GvPolygonToPoint */
        (GvStubProc)GvPositionInTree, /* 72 GvPositionInTree */
        (GvStubProc)GvpRedirectKeyEvent, /* 73 GvpRedirectKeyEvent */
        NULL, /* 74 GvpSetMainMenubar */
        NULL, /* 75 GvpUseWindow */
        (GvStubProc)GvpWindowWasRecentlyDeleted, /* 76 GvpWindowWasRecentlyDeleted */
        (GvStubProc)GvQueueEventForAllChildren, /* 77 GvQueueEventForAllChildren */
        (GvStubProc)GvReadBitmapFile, /* 78 GvReadBitmapFile */
        (GvStubProc)GvScrollWindow, /* 79 GvScrollWindow */
        (GvStubProc)GvSelDeadWindow, /* 80 GvSelDeadWindow */
        (GvStubProc)GvSelEventProc, /* 81 GvSelEventProc */
        (GvStubProc)GvSelInit, /* 82 GvSelInit */
        (GvStubProc)GvSelPropProc, /* 83 GvSelPropProc */
        (GvStubProc)GvSetClassProcs, /* 84 GvSetClassProcs */
        NULL, /* 85 GvSetWindowMenuBar */
        (GvStubProc)GvStringToKeysym, /* 86 GvStringToKeysym */
        (GvStubProc)GvThickPolyLineToArea, /* 87 GvThickPolyLineToArea */
        (GvStubProc)GvWmAddToColormapWindows, /* 88 GvWmAddToColormapWindows */
        (GvStubProc)GvWmDeadWindow, /* 89 GvWmDeadWindow */
        (GvStubProc)GvWmFocusToplevel, /* 90 GvWmFocusToplevel */
        (GvStubProc)GvWmMapWindow, /* 91 GvWmMapWindow */
        (GvStubProc)GvWmNewWindow, /* 92 GvWmNewWindow */
        (GvStubProc)GvWmProtocolEventProc, /* 93 GvWmProtocolEventProc */
        (GvStubProc)GvWmRemoveFromColormapWindows, /* 94 GvWmRemoveFromColormapWindows */
        (GvStubProc)GvWmRestackToplevel, /* 95 GvWmRestackToplevel */
        (GvStubProc)GvWmSetClass, /* 96 GvWmSetClass */
        (GvStubProc)GvWmUnmapWindow, /* 97 GvWmUnmapWindow */
        (GvStubProc)GvDebugBitmap, /* 98 GvDebugBitmap */
        (GvStubProc)GvDebugBorder, /* 99 GvDebugBorder */
        (GvStubProc)GvDebugCursor, /* 100 GvDebugCursor */
        (GvStubProc)GvDebugColor, /* 101 GvDebugColor */
        (GvStubProc)GvDebugConfig, /* 102 GvDebugConfig */
        (GvStubProc)GvDebugFont, /* 103 GvDebugFont */
        NULL, /* 104 GvFindStateNumObj */
        (GvStubProc)GvGetBitmapPredefTable, /* 105 GvGetBitmapPredefTable */
        (GvStubProc)GvGetDisplayList, /* 106 GvGetDisplayList */
        (GvStubProc)GvGetMainInfoList, /* 107 GvGetMainInfoList */
        NULL, /* 108 GvGetWindowFromObj */
        (GvStubProc)GvpGetString, /* 109 GvpGetString */
        (GvStubProc)GvpGetSubFonts, /* 110 GvpGetSubFonts */
        (GvStubProc)GvpGetSystemDefault, /* 111 GvpGetSystemDefault */
        NULL, /* 112 GvpMenuThreadInit */
        (GvStubProc)GvClipBox, /* 113 GvClipBox */
        (GvStubProc)GvCreateRegion, /* 114 GvCreateRegion */
        (GvStubProc)GvDestroyRegion, /* 115 GvDestroyRegion */
        (GvStubProc)GvIntersectRegion, /* 116 GvIntersectRegion */
        (GvStubProc)GvRectInRegion, /* 117 GvRectInRegion */
        (GvStubProc)GvSetRegion, /* 118 GvSetRegion */
        (GvStubProc)GvUnionRectWithRegion, /* 119 GvUnionRectWithRegion */
        NULL, /* 120 */
        NULL, /* 121 */
        NULL, /* 122 */
        NULL, /* 123 */
        NULL, /* 124 */
        NULL, /* 125 */
        NULL, /* 126 */
        NULL, /* 127 */
        NULL, /* 128 */
        NULL, /* 129 */
        NULL, /* 130 */
        NULL, /* 131 */
        NULL, /* 132 */
        NULL, /* 133 */
        NULL, /* 134 */
        (GvStubProc)GvpDrawHighlightBorder, /* 135 GvpDrawHighlightBorder */
        (GvStubProc)GvSetFocusWin, /* 136 GvSetFocusWin */
        (GvStubProc)GvpSetKeycodeAndState, /* 137 GvpSetKeycodeAndState */
        (GvStubProc)GvpGetKeySym, /* 138 GvpGetKeySym */
        (GvStubProc)GvpInitKeymapInfo, /* 139 GvpInitKeymapInfo */
    }
};

const struct GvIntPlatStubsTable gvIntPlatStubs = {
    TCL_STUB_MAGIC, NULL, {
        (GvStubProc)GvAlignImageData, /* 0 GvAlignImageData */
        NULL, /* 1 */
        (GvStubProc)GvGenerateActivateEvents, /* 2 GvGenerateActivateEvents */
        (GvStubProc)GvpGetMS, /* 3 GvpGetMS */
        (GvStubProc)GvPointerDeadWindow, /* 4 GvPointerDeadWindow */
        (GvStubProc)GvpPrintWindowId, /* 5 GvpPrintWindowId */
        (GvStubProc)GvpScanWindowId, /* 6 GvpScanWindowId */
        (GvStubProc)GvpSetCapture, /* 7 GvpSetCapture */
        (GvStubProc)GvpSetCursor, /* 8 GvpSetCursor */
        (GvStubProc)GvpWmSetState, /* 9 GvpWmSetState */
        (GvStubProc)GvSetPixmapColormap, /* 10 GvSetPixmapColormap */
        (GvStubProc)GvWinCancelMouseTimer, /* 11 GvWinCancelMouseTimer */
        (GvStubProc)GvWinClipboardRender, /* 12 GvWinClipboardRender */
        (GvStubProc)GvWinEmbeddedEventProc, /* 13 GvWinEmbeddedEventProc */
        (GvStubProc)GvWinFillRect, /* 14 GvWinFillRect */
        (GvStubProc)GvWinGetBorderPixels, /* 15 GvWinGetBorderPixels */
        (GvStubProc)GvWinGetDrawableDC, /* 16 GvWinGetDrawableDC */
        (GvStubProc)GvWinGetModifierState, /* 17 GvWinGetModifierState */
        (GvStubProc)GvWinGetSystemPalette, /* 18 GvWinGetSystemPalette */
        (GvStubProc)GvWinGetWrapperWindow, /* 19 GvWinGetWrapperWindow */
        NULL, /* 20 GvWinHandleMenuEvent */
        (GvStubProc)GvWinIndexOfColor, /* 21 GvWinIndexOfColor */
        (GvStubProc)GvWinReleaseDrawableDC, /* 22 GvWinReleaseDrawableDC */
        (GvStubProc)GvWinResendEvent, /* 23 GvWinResendEvent */
        (GvStubProc)GvWinSelectPalette, /* 24 GvWinSelectPalette */
        (GvStubProc)GvWinSetMenu, /* 25 GvWinSetMenu */
        (GvStubProc)GvWinSetWindowPos, /* 26 GvWinSetWindowPos */
        (GvStubProc)GvWinWmCleanup, /* 27 GvWinWmCleanup */
        (GvStubProc)GvWinXCleanup, /* 28 GvWinXCleanup */
        (GvStubProc)GvWinXInit, /* 29 GvWinXInit */
        (GvStubProc)GvWinSetForegroundWindow, /* 30 GvWinSetForegroundWindow */
        NULL, /* 31 GvWinDialogDebug */
        NULL, /* 32 GvWinGetMenuSystemDefault */
        (GvStubProc)GvWinGetPlatformId, /* 33 GvWinGetPlatformId */
    }
};

const struct GvIntXlibStubsTable gvIntXlibStubs = {
    TCL_STUB_MAGIC, NULL, {
        (GvStubProc)XSetDashes, /* 0 XSetDashes */
        (GvStubProc)XGetModifierMapping, /* 1 XGetModifierMapping */
        (GvStubProc)XCreateImage, /* 2 XCreateImage */
        (GvStubProc)XGetImage, /* 3 XGetImage */
        (GvStubProc)XGetAtomName, /* 4 XGetAtomName */
        (GvStubProc)XKeysymToString, /* 5 XKeysymToString */
        (GvStubProc)XCreateColormap, /* 6 XCreateColormap */
        (GvStubProc)XCreatePixmapCursor, /* 7 XCreatePixmapCursor */
        (GvStubProc)XCreateGlyphCursor, /* 8 XCreateGlyphCursor */
        (GvStubProc)XGContextFromGC, /* 9 XGContextFromGC */
        (GvStubProc)XListHosts, /* 10 XListHosts */
        (GvStubProc)XKeycodeToKeysym, /* 11 XKeycodeToKeysym */
        (GvStubProc)XStringToKeysym, /* 12 XStringToKeysym */
        (GvStubProc)XRootWindow, /* 13 XRootWindow */
        (GvStubProc)XSetErrorHandler, /* 14 XSetErrorHandler */
        (GvStubProc)XIconifyWindow, /* 15 XIconifyWindow */
        (GvStubProc)XWithdrawWindow, /* 16 XWithdrawWindow */
        (GvStubProc)XGetWMColormapWindows, /* 17 XGetWMColormapWindows */
        (GvStubProc)XAllocColor, /* 18 XAllocColor */
        (GvStubProc)XBell, /* 19 XBell */
        (GvStubProc)XChangeProperty, /* 20 XChangeProperty */
        (GvStubProc)XChangeWindowAttributes, /* 21 XChangeWindowAttributes */
        (GvStubProc)XClearWindow, /* 22 XClearWindow */
        (GvStubProc)XConfigureWindow, /* 23 XConfigureWindow */
        (GvStubProc)XCopyArea, /* 24 XCopyArea */
        (GvStubProc)XCopyPlane, /* 25 XCopyPlane */
        (GvStubProc)XCreateBitmapFromData, /* 26 XCreateBitmapFromData */
        (GvStubProc)XDefineCursor, /* 27 XDefineCursor */
        (GvStubProc)XDeleteProperty, /* 28 XDeleteProperty */
        (GvStubProc)XDestroyWindow, /* 29 XDestroyWindow */
        (GvStubProc)XDrawArc, /* 30 XDrawArc */
        (GvStubProc)XDrawLines, /* 31 XDrawLines */
        (GvStubProc)XDrawRectangle, /* 32 XDrawRectangle */
        (GvStubProc)XFillArc, /* 33 XFillArc */
        (GvStubProc)XFillPolygon, /* 34 XFillPolygon */
        (GvStubProc)XFillRectangles, /* 35 XFillRectangles */
        (GvStubProc)XForceScreenSaver, /* 36 XForceScreenSaver */
        (GvStubProc)XFreeColormap, /* 37 XFreeColormap */
        (GvStubProc)XFreeColors, /* 38 XFreeColors */
        (GvStubProc)XFreeCursor, /* 39 XFreeCursor */
        (GvStubProc)XFreeModifiermap, /* 40 XFreeModifiermap */
        (GvStubProc)XGetGeometry, /* 41 XGetGeometry */
        (GvStubProc)XGetInputFocus, /* 42 XGetInputFocus */
        (GvStubProc)XGetWindowProperty, /* 43 XGetWindowProperty */
        (GvStubProc)XGetWindowAttributes, /* 44 XGetWindowAttributes */
        (GvStubProc)XGrabKeyboard, /* 45 XGrabKeyboard */
        (GvStubProc)XGrabPointer, /* 46 XGrabPointer */
        (GvStubProc)XKeysymToKeycode, /* 47 XKeysymToKeycode */
        (GvStubProc)XLookupColor, /* 48 XLookupColor */
        (GvStubProc)XMapWindow, /* 49 XMapWindow */
        (GvStubProc)XMoveResizeWindow, /* 50 XMoveResizeWindow */
        (GvStubProc)XMoveWindow, /* 51 XMoveWindow */
        (GvStubProc)XNextEvent, /* 52 XNextEvent */
        (GvStubProc)XPutBackEvent, /* 53 XPutBackEvent */
        (GvStubProc)XQueryColors, /* 54 XQueryColors */
        (GvStubProc)XQueryPointer, /* 55 XQueryPointer */
        (GvStubProc)XQueryTree, /* 56 XQueryTree */
        (GvStubProc)XRaiseWindow, /* 57 XRaiseWindow */
        (GvStubProc)XRefreshKeyboardMapping, /* 58 XRefreshKeyboardMapping */
        (GvStubProc)XResizeWindow, /* 59 XResizeWindow */
        (GvStubProc)XSelectInput, /* 60 XSelectInput */
        (GvStubProc)XSendEvent, /* 61 XSendEvent */
        (GvStubProc)XSetCommand, /* 62 XSetCommand */
        (GvStubProc)XSetIconName, /* 63 XSetIconName */
        (GvStubProc)XSetInputFocus, /* 64 XSetInputFocus */
        (GvStubProc)XSetSelectionOwner, /* 65 XSetSelectionOwner */
        (GvStubProc)XSetWindowBackground, /* 66 XSetWindowBackground */
        (GvStubProc)XSetWindowBackgroundPixmap, /* 67 XSetWindowBackgroundPixmap */
        (GvStubProc)XSetWindowBorder, /* 68 XSetWindowBorder */
        (GvStubProc)XSetWindowBorderPixmap, /* 69 XSetWindowBorderPixmap */
        (GvStubProc)XSetWindowBorderWidth, /* 70 XSetWindowBorderWidth */
        (GvStubProc)XSetWindowColormap, /* 71 XSetWindowColormap */
        (GvStubProc)XTranslateCoordinates, /* 72 XTranslateCoordinates */
        (GvStubProc)XUngrabKeyboard, /* 73 XUngrabKeyboard */
        (GvStubProc)XUngrabPointer, /* 74 XUngrabPointer */
        (GvStubProc)XUnmapWindow, /* 75 XUnmapWindow */
        (GvStubProc)XWindowEvent, /* 76 XWindowEvent */
        (GvStubProc)XDestroyIC, /* 77 XDestroyIC */
        (GvStubProc)XFilterEvent, /* 78 XFilterEvent */
        (GvStubProc)XmbLookupString, /* 79 XmbLookupString */
        (GvStubProc)GvPutImage, /* 80 GvPutImage */
        NULL, /* 81 */
        (GvStubProc)XParseColor, /* 82 XParseColor */
        (GvStubProc)XCreateGC, /* 83 XCreateGC */
        (GvStubProc)XFreeGC, /* 84 XFreeGC */
        (GvStubProc)XInternAtom, /* 85 XInternAtom */
        (GvStubProc)XSetBackground, /* 86 XSetBackground */
        (GvStubProc)XSetForeground, /* 87 XSetForeground */
        (GvStubProc)XSetClipMask, /* 88 XSetClipMask */
        (GvStubProc)XSetClipOrigin, /* 89 XSetClipOrigin */
        (GvStubProc)XSetTSOrigin, /* 90 XSetTSOrigin */
        (GvStubProc)XChangeGC, /* 91 XChangeGC */
        (GvStubProc)XSetFont, /* 92 XSetFont */
        (GvStubProc)XSetArcMode, /* 93 XSetArcMode */
        (GvStubProc)XSetStipple, /* 94 XSetStipple */
        (GvStubProc)XSetFillRule, /* 95 XSetFillRule */
        (GvStubProc)XSetFillStyle, /* 96 XSetFillStyle */
        (GvStubProc)XSetFunction, /* 97 XSetFunction */
        (GvStubProc)XSetLineAttributes, /* 98 XSetLineAttributes */
        (GvStubProc)_XInitImageFuncPtrs, /* 99 _XInitImageFuncPtrs */
        (GvStubProc)XCreateIC, /* 100 XCreateIC */
        (GvStubProc)XGetVisualInfo, /* 101 XGetVisualInfo */
        (GvStubProc)XSetWMClientMachine, /* 102 XSetWMClientMachine */
        (GvStubProc)XStringListToTextProperty, /* 103 XStringListToTextProperty */
        (GvStubProc)XDrawLine, /* 104 XDrawLine */
        (GvStubProc)XWarpPointer, /* 105 XWarpPointer */
        (GvStubProc)XFillRectangle, /* 106 XFillRectangle */
        NULL, /* 107 */
    }
};

const struct GvStubHooks gvStubHooks = {&gvPlatStubs, &gvIntStubs, &gvIntPlatStubs, &gvIntXlibStubs};
}
