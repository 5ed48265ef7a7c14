/*
 * gvStubInit.cpp --
 *
 *	The exported stubs tables through which separately compiled extensions call the
 *	toolkit. Written by scripts/genstubs.py from core/gvStubs.txt; do not edit.
 */
#include <tcl.h>

typedef void (*GvStubProc)(void);

extern "C" {
void GvAllocWindow(void);
void GvBindDeadWindow(void);
void GvBindEventProc(void);
void GvBindFree(void);
void GvBindInit(void);
void GvCreateFrame(void);
void GvCreateMainWindow(void);
void GvCurrentTime(void);
void GvDeleteAllImages(void);
void GvDoConfigureNotify(void);
void GvEventDeadWindow(void);
void GvFocusDeadWindow(void);
void GvFocusFilterEvent(void);
void GvFocusKeyEvent(void);
void GvFontPkgFree(void);
void GvFontPkgInit(void);
void GvFreeBindingTags(void);
void GvGetDefaultScreenName(void);
void GvGetDisplay(void);
void GvGetDisplayList(void);
void GvGetDisplayOf(void);
void GvGetInterpNames(void);
void GvGetMainInfoList(void);
void GvGetPointerCoords(void);
void GvGetServerInfo(void);
void GvGrabDeadWindow(void);
void GvOptionClassChanged(void);
void GvOptionDeadWindow(void);
void GvPointerDeadWindow(void);
void GvPointerEvent(void);
void GvQueueEventForAllChildren(void);
void GvSelDeadWindow(void);
void GvSelEventProc(void);
void GvSelPropProc(void);
void GvSetClassProcs(void);
void GvWinCancelMouseTimer(void);
void GvWinClipboardRender(void);
void GvWinEmbeddedEventProc(void);
void GvWinGetDrawableDC(void);
void GvWinGetModifierState(void);
void GvWinGetPlatformId(void);
void GvWinReleaseDrawableDC(void);
void GvWinResendEvent(void);
void GvWinSetWindowPos(void);
void GvWinWmCleanup(void);
void GvWinXCleanup(void);
void GvWinXInit(void);
void GvWmAddToColormapWindows(void);
void GvWmDeadWindow(void);
void GvWmMapWindow(void);
void GvWmNewWindow(void);
void GvWmProtocolEventProc(void);
void GvWmRemoveFromColormapWindows(void);
void GvWmRestackToplevel(void);
void GvWmSetClass(void);
void GvWmUnmapWindow(void);
void Gv_AddOption(void);
void Gv_AttachHWND(void);
void Gv_ChangeWindowAttributes(void);
void Gv_ConfigureWindow(void);
void Gv_CoordsToWindow(void);
void Gv_CreateErrorHandler(void);
void Gv_CreateEventHandler(void);
void Gv_CreateGenericHandler(void);
void Gv_CreateWindow(void);
void Gv_CreateWindowFromPath(void);
void Gv_DefineCursor(void);
void Gv_DeleteAllBindings(void);
void Gv_DeleteErrorHandler(void);
void Gv_DeleteEventHandler(void);
void Gv_DeleteGenericHandler(void);
void Gv_DestroyWindow(void);
void Gv_DisplayName(void);
void Gv_FreeColor(void);
void Gv_FreeXId(void);
void Gv_GeometryRequest(void);
void Gv_GetAtomName(void);
void Gv_GetColor(void);
void Gv_GetHINSTANCE(void);
void Gv_GetHWND(void);
void Gv_GetNumMainWindows(void);
void Gv_GetRootCoords(void);
void Gv_GetVRootGeometry(void);
void Gv_HWNDToWindow(void);
void Gv_HandleEvent(void);
void Gv_IdToWindow(void);
void Gv_InternAtom(void);
void Gv_MainLoop(void);
void Gv_MainWindow(void);
void Gv_MakeWindowExist(void);
void Gv_ManageGeometry(void);
void Gv_MapWindow(void);
void Gv_MoveResizeWindow(void);
void Gv_MoveWindow(void);
void Gv_NameToWindow(void);
void Gv_ParseArgv(void);
void Gv_PointerEvent(void);
void Gv_QueueWindowEvent(void);
void Gv_ResizeWindow(void);
void Gv_RestackWindow(void);
void Gv_RestrictEvents(void);
void Gv_SetAppName(void);
void Gv_SetClass(void);
void Gv_SetInternalBorder(void);
void Gv_SetWindowBackground(void);
void Gv_SetWindowBackgroundPixmap(void);
void Gv_SetWindowBorder(void);
void Gv_SetWindowBorderPixmap(void);
void Gv_SetWindowBorderWidth(void);
void Gv_SetWindowColormap(void);
void Gv_SetWindowVisual(void);
void Gv_StrictMotif(void);
void Gv_TranslateWinEvent(void);
void Gv_UndefineCursor(void);
void Gv_UnmapWindow(void);
void Gv_UpdatePointer(void);
void GvpCloseDisplay(void);
void GvpDisplayWarning(void);
void GvpGetAppName(void);
void GvpGetKeySym(void);
void GvpGetMS(void);
void GvpGetOtherWindow(void);
void GvpGetString(void);
void GvpInit(void);
void GvpInitKeymapInfo(void);
void GvpMakeWindow(void);
void GvpOpenDisplay(void);
void GvpPrintWindowId(void);
void GvpScanWindowId(void);
void GvpSetKeycodeAndState(void);
void GvpWindowWasRecentlyDeleted(void);
void XBell(void);
void XChangeGC(void);
void XChangeProperty(void);
void XChangeWindowAttributes(void);
void XClearWindow(void);
void XConfigureWindow(void);
void XCreateColormap(void);
void XCreateGC(void);
void XCreateGlyphCursor(void);
void XCreateIC(void);
void XCreatePixmapCursor(void);
void XDefineCursor(void);
void XDeleteProperty(void);
void XDestroyIC(void);
void XDestroyWindow(void);
void XFillRectangle(void);
void XFillRectangles(void);
void XFilterEvent(void);
void XForceScreenSaver(void);
void XFreeColormap(void);
void XFreeCursor(void);
void XFreeGC(void);
void XFreeModifiermap(void);
void XGContextFromGC(void);
void XGetAtomName(void);
void XGetModifierMapping(void);
void XGetVisualInfo(void);
void XGetWMColormapWindows(void);
void XGetWindowAttributes(void);
void XGetWindowProperty(void);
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
void XPutBackEvent(void);
void XQueryColors(void);
void XQueryTree(void);
void XRaiseWindow(void);
void XRefreshKeyboardMapping(void);
void XResizeWindow(void);
void XRootWindow(void);
void XSelectInput(void);
void XSendEvent(void);
void XSetBackground(void);
void XSetCommand(void);
void XSetErrorHandler(void);
void XSetForeground(void);
void XSetIconName(void);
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
void XUnmapWindow(void);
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
        NULL, /* 1 Gv_3DBorderColor */
        NULL, /* 2 Gv_3DBorderGC */
        NULL, /* 3 Gv_3DHorizontalBevel */
        NULL, /* 4 Gv_3DVerticalBevel */
        (GvStubProc)Gv_AddOption, /* 5 Gv_AddOption */
        NULL, /* 6 Gv_BindEvent */
        NULL, /* 7 Gv_CanvasDrawableCoords */
        NULL, /* 8 Gv_CanvasEventuallyRedraw */
        NULL, /* 9 Gv_CanvasGetCoord */
        NULL, /* 10 Gv_CanvasGetTextInfo */
        NULL, /* 11 Gv_CanvasPsBitmap */
        NULL, /* 12 Gv_CanvasPsColor */
        NULL, /* 13 Gv_CanvasPsFont */
        NULL, /* 14 Gv_CanvasPsPath */
        NULL, /* 15 Gv_CanvasPsStipple */
        NULL, /* 16 Gv_CanvasPsY */
        NULL, /* 17 Gv_CanvasSetStippleOrigin */
        NULL, /* 18 Gv_CanvasTagsParseProc */
        NULL, /* 19 Gv_CanvasTagsPrintProc */
        NULL, /* 20 Gv_CanvasGvwin */
        NULL, /* 21 Gv_CanvasWindowCoords */
        (GvStubProc)Gv_ChangeWindowAttributes, /* 22 Gv_ChangeWindowAttributes */
        NULL, /* 23 Gv_CharBbox */
        NULL, /* 24 Gv_ClearSelection */
        NULL, /* 25 Gv_ClipboardAppend */
        NULL, /* 26 Gv_ClipboardClear */
        NULL, /* 27 Gv_ConfigureInfo */
        NULL, /* 28 Gv_ConfigureValue */
        NULL, /* 29 Gv_ConfigureWidget */
        (GvStubProc)Gv_ConfigureWindow, /* 30 Gv_ConfigureWindow */
        NULL, /* 31 Gv_ComputeTextLayout */
        (GvStubProc)Gv_CoordsToWindow, /* 32 Gv_CoordsToWindow */
        NULL, /* 33 Gv_CreateBinding */
        NULL, /* 34 Gv_CreateBindingTable */
        (GvStubProc)Gv_CreateErrorHandler, /* 35 Gv_CreateErrorHandler */
        (GvStubProc)Gv_CreateEventHandler, /* 36 Gv_CreateEventHandler */
        (GvStubProc)Gv_CreateGenericHandler, /* 37 Gv_CreateGenericHandler */
        NULL, /* 38 Gv_CreateImageType */
        NULL, /* 39 Gv_CreateItemType */
        NULL, /* 40 Gv_CreatePhotoImageFormat */
        NULL, /* 41 Gv_CreateSelHandler */
        (GvStubProc)Gv_CreateWindow, /* 42 Gv_CreateWindow */
        (GvStubProc)Gv_CreateWindowFromPath, /* 43 Gv_CreateWindowFromPath */
        NULL, /* 44 Gv_DefineBitmap */
        (GvStubProc)Gv_DefineCursor, /* 45 Gv_DefineCursor */
        (GvStubProc)Gv_DeleteAllBindings, /* 46 Gv_DeleteAllBindings */
        NULL, /* 47 Gv_DeleteBinding */
        NULL, /* 48 Gv_DeleteBindingTable */
        (GvStubProc)Gv_DeleteErrorHandler, /* 49 Gv_DeleteErrorHandler */
        (GvStubProc)Gv_DeleteEventHandler, /* 50 Gv_DeleteEventHandler */
        (GvStubProc)Gv_DeleteGenericHandler, /* 51 Gv_DeleteGenericHandler */
        NULL, /* 52 Gv_DeleteImage */
        NULL, /* 53 Gv_DeleteSelHandler */
        (GvStubProc)Gv_DestroyWindow, /* 54 Gv_DestroyWindow */
        (GvStubProc)Gv_DisplayName, /* 55 Gv_DisplayName */
        NULL, /* 56 Gv_DistanceToTextLayout */
        NULL, /* 57 Gv_Draw3DPolygon */
        NULL, /* 58 Gv_Draw3DRectangle */
        NULL, /* 59 Gv_DrawChars */
        NULL, /* 60 Gv_DrawFocusHighlight */
        NULL, /* 61 Gv_DrawTextLayout */
        NULL, /* 62 Gv_Fill3DPolygon */
        NULL, /* 63 Gv_Fill3DRectangle */
        NULL, /* 64 Gv_FindPhoto */
        NULL, /* 65 Gv_FontId */
        NULL, /* 66 Gv_Free3DBorder */
        NULL, /* 67 Gv_FreeBitmap */
        (GvStubProc)Gv_FreeColor, /* 68 Gv_FreeColor */
        NULL, /* 69 Gv_FreeColormap */
        NULL, /* 70 Gv_FreeCursor */
        NULL, /* 71 Gv_FreeFont */
        NULL, /* 72 Gv_FreeGC */
        NULL, /* 73 Gv_FreeImage */
        NULL, /* 74 Gv_FreeOptions */
        NULL, /* 75 Gv_FreePixmap */
        NULL, /* 76 Gv_FreeTextLayout */
        (GvStubProc)Gv_FreeXId, /* 77 Gv_FreeXId */
        NULL, /* 78 Gv_GCForColor */
        (GvStubProc)Gv_GeometryRequest, /* 79 Gv_GeometryRequest */
        NULL, /* 80 Gv_Get3DBorder */
        NULL, /* 81 Gv_GetAllBindings */
        NULL, /* 82 Gv_GetAnchor */
        (GvStubProc)Gv_GetAtomName, /* 83 Gv_GetAtomName */
        NULL, /* 84 Gv_GetBinding */
        NULL, /* 85 Gv_GetBitmap */
        NULL, /* 86 Gv_GetBitmapFromData */
        NULL, /* 87 Gv_GetCapStyle */
        (GvStubProc)Gv_GetColor, /* 88 Gv_GetColor */
        NULL, /* 89 Gv_GetColorByValue */
        NULL, /* 90 Gv_GetColormap */
        NULL, /* 91 Gv_GetCursor */
        NULL, /* 92 Gv_GetCursorFromData */
        NULL, /* 93 Gv_GetFont */
        NULL, /* 94 Gv_GetFontFromObj */
        NULL, /* 95 Gv_GetFontMetrics */
        NULL, /* 96 Gv_GetGC */
        NULL, /* 97 Gv_GetImage */
        NULL, /* 98 Gv_GetImageMasterData */
        NULL, /* 99 Gv_GetItemTypes */
        NULL, /* 100 Gv_GetJoinStyle */
        NULL, /* 101 Gv_GetJustify */
        (GvStubProc)Gv_GetNumMainWindows, /* 102 Gv_GetNumMainWindows */
        NULL, /* 103 Gv_GetOption */
        NULL, /* 104 Gv_GetPixels */
        NULL, /* 105 Gv_GetPixmap */
        NULL, /* 106 Gv_GetRelief */
        (GvStubProc)Gv_GetRootCoords, /* 107 Gv_GetRootCoords */
        NULL, /* 108 Gv_GetScrollInfo */
        NULL, /* 109 Gv_GetScreenMM */
        NULL, /* 110 Gv_GetSelection */
        NULL, /* 111 Gv_GetUid */
        NULL, /* 112 Gv_GetVisual */
        (GvStubProc)Gv_GetVRootGeometry, /* 113 Gv_GetVRootGeometry */
        NULL, /* 114 Gv_Grab */
        (GvStubProc)Gv_HandleEvent, /* 115 Gv_HandleEvent */
        (GvStubProc)Gv_IdToWindow, /* 116 Gv_IdToWindow */
        NULL, /* 117 Gv_ImageChanged */
        NULL, /* 118 Gv_Init */
        (GvStubProc)Gv_InternAtom, /* 119 Gv_InternAtom */
        NULL, /* 120 Gv_IntersectTextLayout */
        NULL, /* 121 Gv_MaintainGeometry */
        (GvStubProc)Gv_MainWindow, /* 122 Gv_MainWindow */
        (GvStubProc)Gv_MakeWindowExist, /* 123 Gv_MakeWindowExist */
        (GvStubProc)Gv_ManageGeometry, /* 124 Gv_ManageGeometry */
        (GvStubProc)Gv_MapWindow, /* 125 Gv_MapWindow */
        NULL, /* 126 Gv_MeasureChars */
        (GvStubProc)Gv_MoveResizeWindow, /* 127 Gv_MoveResizeWindow */
        (GvStubProc)Gv_MoveWindow, /* 128 Gv_MoveWindow */
        NULL, /* 129 Gv_MoveToplevelWindow */
        NULL, /* 130 Gv_NameOf3DBorder */
        NULL, /* 131 Gv_NameOfAnchor */
        NULL, /* 132 Gv_NameOfBitmap */
        NULL, /* 133 Gv_NameOfCapStyle */
        NULL, /* 134 Gv_NameOfColor */
        NULL, /* 135 Gv_NameOfCursor */
        NULL, /* 136 Gv_NameOfFont */
        NULL, /* 137 Gv_NameOfImage */
        NULL, /* 138 Gv_NameOfJoinStyle */
        NULL, /* 139 Gv_NameOfJustify */
        NULL, /* 140 Gv_NameOfRelief */
        (GvStubProc)Gv_NameToWindow, /* 141 Gv_NameToWindow */
        NULL, /* 142 Gv_OwnSelection */
        (GvStubProc)Gv_ParseArgv, /* 143 Gv_ParseArgv */
        NULL, /* 144 Gv_PhotoPutBlock */
        NULL, /* 145 Gv_PhotoPutZoomedBlock */
        NULL, /* 146 Gv_PhotoGetImage */
        NULL, /* 147 Gv_PhotoBlank */
        NULL, /* 148 Gv_PhotoExpand */
        NULL, /* 149 Gv_PhotoGetSize */
        NULL, /* 150 Gv_PhotoSetSize */
        NULL, /* 151 Gv_PointToChar */
        NULL, /* 152 Gv_PostscriptFontName */
        NULL, /* 153 Gv_PreserveColormap */
        (GvStubProc)Gv_QueueWindowEvent, /* 154 Gv_QueueWindowEvent */
        NULL, /* 155 Gv_RedrawImage */
        (GvStubProc)Gv_ResizeWindow, /* 156 Gv_ResizeWindow */
        (GvStubProc)Gv_RestackWindow, /* 157 Gv_RestackWindow */
        (GvStubProc)Gv_RestrictEvents, /* 158 Gv_RestrictEvents */
        NULL, /* 159 Gv_SafeInit */
        (GvStubProc)Gv_SetAppName, /* 160 Gv_SetAppName */
        NULL, /* 161 Gv_SetBackgroundFromBorder */
        (GvStubProc)Gv_SetClass, /* 162 Gv_SetClass */
        NULL, /* 163 Gv_SetGrid */
        (GvStubProc)Gv_SetInternalBorder, /* 164 Gv_SetInternalBorder */
        (GvStubProc)Gv_SetWindowBackground, /* 165 Gv_SetWindowBackground */
        (GvStubProc)Gv_SetWindowBackgroundPixmap, /* 166 Gv_SetWindowBackgroundPixmap */
        (GvStubProc)Gv_SetWindowBorder, /* 167 Gv_SetWindowBorder */
        (GvStubProc)Gv_SetWindowBorderWidth, /* 168 Gv_SetWindowBorderWidth */
        (GvStubProc)Gv_SetWindowBorderPixmap, /* 169 Gv_SetWindowBorderPixmap */
        (GvStubProc)Gv_SetWindowColormap, /* 170 Gv_SetWindowColormap */
        (GvStubProc)Gv_SetWindowVisual, /* 171 Gv_SetWindowVisual */
        NULL, /* 172 Gv_SizeOfBitmap */
        NULL, /* 173 Gv_SizeOfImage */
        (GvStubProc)Gv_StrictMotif, /* 174 Gv_StrictMotif */
        NULL, /* 175 Gv_TextLayoutToPostscript */
        NULL, /* 176 Gv_TextWidth */
        (GvStubProc)Gv_UndefineCursor, /* 177 Gv_UndefineCursor */
        NULL, /* 178 Gv_UnderlineChars */
        NULL, /* 179 Gv_UnderlineTextLayout */
        NULL, /* 180 Gv_Ungrab */
        NULL, /* 181 Gv_UnmaintainGeometry */
        (GvStubProc)Gv_UnmapWindow, /* 182 Gv_UnmapWindow */
        NULL, /* 183 Gv_UnsetGrid */
        (GvStubProc)Gv_UpdatePointer, /* 184 Gv_UpdatePointer */
        NULL, /* 185 Gv_AllocBitmapFromObj */
        NULL, /* 186 Gv_Alloc3DBorderFromObj */
        NULL, /* 187 Gv_AllocColorFromObj */
        NULL, /* 188 Gv_AllocCursorFromObj */
        NULL, /* 189 Gv_AllocFontFromObj */
        NULL, /* 190 Gv_CreateOptionTable */
        NULL, /* 191 Gv_DeleteOptionTable */
        NULL, /* 192 Gv_Free3DBorderFromObj */
        NULL, /* 193 Gv_FreeBitmapFromObj */
        NULL, /* 194 Gv_FreeColorFromObj */
        NULL, /* 195 Gv_FreeConfigOptions */
        NULL, /* 196 Gv_FreeSavedOptions */
        NULL, /* 197 Gv_FreeCursorFromObj */
        NULL, /* 198 Gv_FreeFontFromObj */
        NULL, /* 199 Gv_Get3DBorderFromObj */
        NULL, /* 200 Gv_GetAnchorFromObj */
        NULL, /* 201 Gv_GetBitmapFromObj */
        NULL, /* 202 Gv_GetColorFromObj */
        NULL, /* 203 Gv_GetCursorFromObj */
        NULL, /* 204 Gv_GetOptionInfo */
        NULL, /* 205 Gv_GetOptionValue */
        NULL, /* 206 Gv_GetJustifyFromObj */
        NULL, /* 207 Gv_GetMMFromObj */
        NULL, /* 208 Gv_GetPixelsFromObj */
        NULL, /* 209 Gv_GetReliefFromObj */
        NULL, /* 210 Gv_GetScrollInfoObj */
        NULL, /* 211 Gv_InitOptions */
        NULL, /* 212 Gv_MainEx */
        NULL, /* 213 Gv_RestoreSavedOptions */
        NULL, /* 214 Gv_SetOptions */
        NULL, /* 215 Gv_InitConsoleChannels */
        NULL, /* 216 Gv_CreateConsoleWindow */
        NULL, /* 217 Gv_CreateSmoothMethod */
        NULL, /* 218 */
        NULL, /* 219 */
        NULL, /* 220 Gv_GetDash */
        NULL, /* 221 Gv_CreateOutline */
        NULL, /* 222 Gv_DeleteOutline */
        NULL, /* 223 Gv_ConfigOutlineGC */
        NULL, /* 224 Gv_ChangeOutlineGC */
        NULL, /* 225 Gv_ResetOutlineGC */
        NULL, /* 226 Gv_CanvasPsOutline */
        NULL, /* 227 Gv_SetTSOrigin */
        NULL, /* 228 Gv_CanvasGetCoordFromObj */
        NULL, /* 229 Gv_CanvasSetOffset */
        NULL, /* 230 Gv_DitherPhoto */
        NULL, /* 231 Gv_PostscriptBitmap */
        NULL, /* 232 Gv_PostscriptColor */
        NULL, /* 233 Gv_PostscriptFont */
        NULL, /* 234 Gv_PostscriptImage */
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
        NULL, /* 7 GvChangeEventWindow */
        NULL, /* 8 GvClipInit */
        NULL, /* 9 GvComputeAnchor */
        NULL, /* 10 GvCopyAndGlobalEval */
        NULL, /* 11 GvCreateBindingProcedure */
        NULL, /* 12 GvCreateCursorFromData */
        (GvStubProc)GvCreateFrame, /* 13 GvCreateFrame */
        (GvStubProc)GvCreateMainWindow, /* 14 GvCreateMainWindow */
        (GvStubProc)GvCurrentTime, /* 15 GvCurrentTime */
        (GvStubProc)GvDeleteAllImages, /* 16 GvDeleteAllImages */
        (GvStubProc)GvDoConfigureNotify, /* 17 GvDoConfigureNotify */
        NULL, /* 18 GvDrawInsetFocusHighlight */
        (GvStubProc)GvEventDeadWindow, /* 19 GvEventDeadWindow */
        NULL, /* 20 GvFillPolygon */
        NULL, /* 21 GvFindStateNum */
        NULL, /* 22 GvFindStateString */
        (GvStubProc)GvFocusDeadWindow, /* 23 GvFocusDeadWindow */
        (GvStubProc)GvFocusFilterEvent, /* 24 GvFocusFilterEvent */
        (GvStubProc)GvFocusKeyEvent, /* 25 GvFocusKeyEvent */
        (GvStubProc)GvFontPkgInit, /* 26 GvFontPkgInit */
        (GvStubProc)GvFontPkgFree, /* 27 GvFontPkgFree */
        (GvStubProc)GvFreeBindingTags, /* 28 GvFreeBindingTags */
        NULL, /* 29 GvpFreeCursor */
        NULL, /* 30 GvGetBitmapData */
        NULL, /* 31 GvGetButtPoints */
        NULL, /* 32 GvGetCursorByName */
        (GvStubProc)GvGetDefaultScreenName, /* 33 GvGetDefaultScreenName */
        (GvStubProc)GvGetDisplay, /* 34 GvGetDisplay */
        (GvStubProc)GvGetDisplayOf, /* 35 GvGetDisplayOf */
        NULL, /* 36 GvGetFocusWin */
        (GvStubProc)GvGetInterpNames, /* 37 GvGetInterpNames */
        NULL, /* 38 GvGetMiterPoints */
        (GvStubProc)GvGetPointerCoords, /* 39 GvGetPointerCoords */
        (GvStubProc)GvGetServerInfo, /* 40 GvGetServerInfo */
        (GvStubProc)GvGrabDeadWindow, /* 41 GvGrabDeadWindow */
        NULL, /* 42 GvGrabState */
        NULL, /* 43 GvIncludePoint */
        NULL, /* 44 GvInOutEvents */
        NULL, /* 45 GvInstallFrameMenu */
        NULL, /* 46 GvKeysymToString */
        NULL, /* 47 GvLineToArea */
        NULL, /* 48 GvLineToPoint */
        NULL, /* 49 GvMakeBezierCurve */
        NULL, /* 50 GvMakeBezierPostscript */
        (GvStubProc)GvOptionClassChanged, /* 51 GvOptionClassChanged */
        (GvStubProc)GvOptionDeadWindow, /* 52 GvOptionDeadWindow */
        NULL, /* 53 GvOvalToArea */
        NULL, /* 54 GvOvalToPoint */
        NULL, /* 55 GvpChangeFocus */
        (GvStubProc)GvpCloseDisplay, /* 56 GvpCloseDisplay */
        NULL, /* 57 GvpClaimFocus */
        (GvStubProc)GvpDisplayWarning, /* 58 GvpDisplayWarning */
        (GvStubProc)GvpGetAppName, /* 59 GvpGetAppName */
        (GvStubProc)GvpGetOtherWindow, /* 60 GvpGetOtherWindow */
        NULL, /* 61 GvpGetWrapperWindow */
        (GvStubProc)GvpInit, /* 62 GvpInit */
        NULL, /* 63 GvpInitializeMenuBindings */
        NULL, /* 64 GvpMakeContainer */
        NULL, /* 65 GvpMakeMenuWindow */
        (GvStubProc)GvpMakeWindow, /* 66 GvpMakeWindow */
        NULL, /* 67 GvpMenuNotifyToplevelCreate */
        (GvStubProc)GvpOpenDisplay, /* 68 GvpOpenDisplay */
        (GvStubProc)GvPointerEvent, /* 69 GvPointerEvent */
        NULL, /* 70 GvPolygonToArea */
        NULL, /* 71 GvPolygonToPoint */
        NULL, /* 72 GvPositionInTree */
        NULL, /* 73 GvpRedirectKeyEvent */
        NULL, /* 74 GvpSetMainMenubar */
        NULL, /* 75 GvpUseWindow */
        (GvStubProc)GvpWindowWasRecentlyDeleted, /* 76 GvpWindowWasRecentlyDeleted */
        (GvStubProc)GvQueueEventForAllChildren, /* 77 GvQueueEventForAllChildren */
        NULL, /* 78 GvReadBitmapFile */
        NULL, /* 79 GvScrollWindow */
        (GvStubProc)GvSelDeadWindow, /* 80 GvSelDeadWindow */
        (GvStubProc)GvSelEventProc, /* 81 GvSelEventProc */
        NULL, /* 82 GvSelInit */
        (GvStubProc)GvSelPropProc, /* 83 GvSelPropProc */
        (GvStubProc)GvSetClassProcs, /* 84 GvSetClassProcs */
        NULL, /* 85 GvSetWindowMenuBar */
        NULL, /* 86 GvStringToKeysym */
        NULL, /* 87 GvThickPolyLineToArea */
        (GvStubProc)GvWmAddToColormapWindows, /* 88 GvWmAddToColormapWindows */
        (GvStubProc)GvWmDeadWindow, /* 89 GvWmDeadWindow */
        NULL, /* 90 GvWmFocusToplevel */
        (GvStubProc)GvWmMapWindow, /* 91 GvWmMapWindow */
        (GvStubProc)GvWmNewWindow, /* 92 GvWmNewWindow */
        (GvStubProc)GvWmProtocolEventProc, /* 93 GvWmProtocolEventProc */
        (GvStubProc)GvWmRemoveFromColormapWindows, /* 94 GvWmRemoveFromColormapWindows */
        (GvStubProc)GvWmRestackToplevel, /* 95 GvWmRestackToplevel */
        (GvStubProc)GvWmSetClass, /* 96 GvWmSetClass */
        (GvStubProc)GvWmUnmapWindow, /* 97 GvWmUnmapWindow */
        NULL, /* 98 GvDebugBitmap */
        NULL, /* 99 GvDebugBorder */
        NULL, /* 100 GvDebugCursor */
        NULL, /* 101 GvDebugColor */
        NULL, /* 102 GvDebugConfig */
        NULL, /* 103 GvDebugFont */
        NULL, /* 104 GvFindStateNumObj */
        NULL, /* 105 GvGetBitmapPredefTable */
        (GvStubProc)GvGetDisplayList, /* 106 GvGetDisplayList */
        (GvStubProc)GvGetMainInfoList, /* 107 GvGetMainInfoList */
        NULL, /* 108 GvGetWindowFromObj */
        (GvStubProc)GvpGetString, /* 109 GvpGetString */
        NULL, /* 110 GvpGetSubFonts */
        NULL, /* 111 GvpGetSystemDefault */
        NULL, /* 112 GvpMenuThreadInit */
        NULL, /* 113 GvClipBox */
        NULL, /* 114 GvCreateRegion */
        NULL, /* 115 GvDestroyRegion */
        NULL, /* 116 GvIntersectRegion */
        NULL, /* 117 GvRectInRegion */
        NULL, /* 118 GvSetRegion */
        NULL, /* 119 GvUnionRectWithRegion */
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
        NULL, /* 135 GvpDrawHighlightBorder */
        NULL, /* 136 GvSetFocusWin */
        (GvStubProc)GvpSetKeycodeAndState, /* 137 GvpSetKeycodeAndState */
        (GvStubProc)GvpGetKeySym, /* 138 GvpGetKeySym */
        (GvStubProc)GvpInitKeymapInfo, /* 139 GvpInitKeymapInfo */
    }
};

const struct GvIntPlatStubsTable gvIntPlatStubs = {
    TCL_STUB_MAGIC, NULL, {
        NULL, /* 0 GvAlignImageData */
        NULL, /* 1 */
        NULL, /* 2 GvGenerateActivateEvents */
        (GvStubProc)GvpGetMS, /* 3 GvpGetMS */
        (GvStubProc)GvPointerDeadWindow, /* 4 GvPointerDeadWindow */
        (GvStubProc)GvpPrintWindowId, /* 5 GvpPrintWindowId */
        (GvStubProc)GvpScanWindowId, /* 6 GvpScanWindowId */
        NULL, /* 7 GvpSetCapture */
        NULL, /* 8 GvpSetCursor */
        NULL, /* 9 GvpWmSetState */
        NULL, /* 10 GvSetPixmapColormap */
        (GvStubProc)GvWinCancelMouseTimer, /* 11 GvWinCancelMouseTimer */
        (GvStubProc)GvWinClipboardRender, /* 12 GvWinClipboardRender */
        (GvStubProc)GvWinEmbeddedEventProc, /* 13 GvWinEmbeddedEventProc */
        NULL, /* 14 GvWinFillRect */
        NULL, /* 15 GvWinGetBorderPixels */
        (GvStubProc)GvWinGetDrawableDC, /* 16 GvWinGetDrawableDC */
        (GvStubProc)GvWinGetModifierState, /* 17 GvWinGetModifierState */
        NULL, /* 18 GvWinGetSystemPalette */
        NULL, /* 19 GvWinGetWrapperWindow */
        NULL, /* 20 GvWinHandleMenuEvent */
        NULL, /* 21 GvWinIndexOfColor */
        (GvStubProc)GvWinReleaseDrawableDC, /* 22 GvWinReleaseDrawableDC */
        (GvStubProc)GvWinResendEvent, /* 23 GvWinResendEvent */
        NULL, /* 24 GvWinSelectPalette */
        NULL, /* 25 GvWinSetMenu */
        (GvStubProc)GvWinSetWindowPos, /* 26 GvWinSetWindowPos */
        (GvStubProc)GvWinWmCleanup, /* 27 GvWinWmCleanup */
        (GvStubProc)GvWinXCleanup, /* 28 GvWinXCleanup */
        (GvStubProc)GvWinXInit, /* 29 GvWinXInit */
        NULL, /* 30 GvWinSetForegroundWindow */
        NULL, /* 31 GvWinDialogDebug */
        NULL, /* 32 GvWinGetMenuSystemDefault */
        (GvStubProc)GvWinGetPlatformId, /* 33 GvWinGetPlatformId */
    }
};

const struct GvIntXlibStubsTable gvIntXlibStubs = {
    TCL_STUB_MAGIC, NULL, {
        NULL, /* 0 XSetDashes */
        (GvStubProc)XGetModifierMapping, /* 1 XGetModifierMapping */
        NULL, /* 2 XCreateImage */
        NULL, /* 3 XGetImage */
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
        NULL, /* 18 XAllocColor */
        (GvStubProc)XBell, /* 19 XBell */
        (GvStubProc)XChangeProperty, /* 20 XChangeProperty */
        (GvStubProc)XChangeWindowAttributes, /* 21 XChangeWindowAttributes */
        (GvStubProc)XClearWindow, /* 22 XClearWindow */
        (GvStubProc)XConfigureWindow, /* 23 XConfigureWindow */
        NULL, /* 24 XCopyArea */
        NULL, /* 25 XCopyPlane */
        NULL, /* 26 XCreateBitmapFromData */
        (GvStubProc)XDefineCursor, /* 27 XDefineCursor */
        (GvStubProc)XDeleteProperty, /* 28 XDeleteProperty */
        (GvStubProc)XDestroyWindow, /* 29 XDestroyWindow */
        NULL, /* 30 XDrawArc */
        NULL, /* 31 XDrawLines */
        NULL, /* 32 XDrawRectangle */
        NULL, /* 33 XFillArc */
        NULL, /* 34 XFillPolygon */
        (GvStubProc)XFillRectangles, /* 35 XFillRectangles */
        (GvStubProc)XForceScreenSaver, /* 36 XForceScreenSaver */
        (GvStubProc)XFreeColormap, /* 37 XFreeColormap */
        NULL, /* 38 XFreeColors */
        (GvStubProc)XFreeCursor, /* 39 XFreeCursor */
        (GvStubProc)XFreeModifiermap, /* 40 XFreeModifiermap */
        NULL, /* 41 XGetGeometry */
        NULL, /* 42 XGetInputFocus */
        (GvStubProc)XGetWindowProperty, /* 43 XGetWindowProperty */
        (GvStubProc)XGetWindowAttributes, /* 44 XGetWindowAttributes */
        NULL, /* 45 XGrabKeyboard */
        NULL, /* 46 XGrabPointer */
        (GvStubProc)XKeysymToKeycode, /* 47 XKeysymToKeycode */
        (GvStubProc)XLookupColor, /* 48 XLookupColor */
        (GvStubProc)XMapWindow, /* 49 XMapWindow */
        (GvStubProc)XMoveResizeWindow, /* 50 XMoveResizeWindow */
        (GvStubProc)XMoveWindow, /* 51 XMoveWindow */
        (GvStubProc)XNextEvent, /* 52 XNextEvent */
        (GvStubProc)XPutBackEvent, /* 53 XPutBackEvent */
        (GvStubProc)XQueryColors, /* 54 XQueryColors */
        NULL, /* 55 XQueryPointer */
        (GvStubProc)XQueryTree, /* 56 XQueryTree */
        (GvStubProc)XRaiseWindow, /* 57 XRaiseWindow */
        (GvStubProc)XRefreshKeyboardMapping, /* 58 XRefreshKeyboardMapping */
        (GvStubProc)XResizeWindow, /* 59 XResizeWindow */
        (GvStubProc)XSelectInput, /* 60 XSelectInput */
        (GvStubProc)XSendEvent, /* 61 XSendEvent */
        (GvStubProc)XSetCommand, /* 62 XSetCommand */
        (GvStubProc)XSetIconName, /* 63 XSetIconName */
        NULL, /* 64 XSetInputFocus */
        NULL, /* 65 XSetSelectionOwner */
        (GvStubProc)XSetWindowBackground, /* 66 XSetWindowBackground */
        (GvStubProc)XSetWindowBackgroundPixmap, /* 67 XSetWindowBackgroundPixmap */
        (GvStubProc)XSetWindowBorder, /* 68 XSetWindowBorder */
        (GvStubProc)XSetWindowBorderPixmap, /* 69 XSetWindowBorderPixmap */
        (GvStubProc)XSetWindowBorderWidth, /* 70 XSetWindowBorderWidth */
        (GvStubProc)XSetWindowColormap, /* 71 XSetWindowColormap */
        (GvStubProc)XTranslateCoordinates, /* 72 XTranslateCoordinates */
        NULL, /* 73 XUngrabKeyboard */
        NULL, /* 74 XUngrabPointer */
        (GvStubProc)XUnmapWindow, /* 75 XUnmapWindow */
        (GvStubProc)XWindowEvent, /* 76 XWindowEvent */
        (GvStubProc)XDestroyIC, /* 77 XDestroyIC */
        (GvStubProc)XFilterEvent, /* 78 XFilterEvent */
        (GvStubProc)XmbLookupString, /* 79 XmbLookupString */
        NULL, /* 80 GvPutImage */
        NULL, /* 81 */
        NULL, /* 82 XParseColor */
        (GvStubProc)XCreateGC, /* 83 XCreateGC */
        (GvStubProc)XFreeGC, /* 84 XFreeGC */
        (GvStubProc)XInternAtom, /* 85 XInternAtom */
        (GvStubProc)XSetBackground, /* 86 XSetBackground */
        (GvStubProc)XSetForeground, /* 87 XSetForeground */
        NULL, /* 88 XSetClipMask */
        NULL, /* 89 XSetClipOrigin */
        NULL, /* 90 XSetTSOrigin */
        (GvStubProc)XChangeGC, /* 91 XChangeGC */
        NULL, /* 92 XSetFont */
        NULL, /* 93 XSetArcMode */
        NULL, /* 94 XSetStipple */
        NULL, /* 95 XSetFillRule */
        NULL, /* 96 XSetFillStyle */
        NULL, /* 97 XSetFunction */
        NULL, /* 98 XSetLineAttributes */
        (GvStubProc)_XInitImageFuncPtrs, /* 99 _XInitImageFuncPtrs */
        (GvStubProc)XCreateIC, /* 100 XCreateIC */
        (GvStubProc)XGetVisualInfo, /* 101 XGetVisualInfo */
        (GvStubProc)XSetWMClientMachine, /* 102 XSetWMClientMachine */
        (GvStubProc)XStringListToTextProperty, /* 103 XStringListToTextProperty */
        NULL, /* 104 XDrawLine */
        NULL, /* 105 XWarpPointer */
        (GvStubProc)XFillRectangle, /* 106 XFillRectangle */
        NULL, /* 107 */
    }
};

const struct GvStubHooks gvStubHooks = {&gvPlatStubs, &gvIntStubs, &gvIntPlatStubs, &gvIntXlibStubs};
}
