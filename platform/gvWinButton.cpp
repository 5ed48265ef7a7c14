/*
 * gvWinButton.cpp --
 *
 *	The Windows half of the button family: the owner-drawn native window and its window
 *	procedure, the geometry computation, the drawing into an off-screen pixmap, and the
 *	check and radio indicator pictures (the library's "buttons" bitmap resource, or the
 *	same pictures built in when the resource is missing).
 */
#include "gvWin.h"
#include "gvButton.h"
#include "gvDraw.h"
#include <stdio.h>
#include <stddef.h>

/*
 * GvWinButton: the platform's button record. GvButtonRec comes first, so the portable code
 * sees only that part. Allocated by GvpCreateButton, freed with the portable record.
 */
typedef struct GvWinButton {
    GvButtonRec info;        /* the portable record */
    WNDPROC savedWindowProc; /* the native window's procedure before ButtonProc, or NULL */
    HWND hwnd;               /* the native window, NULL until created */
    DWORD windowStyle;       /* the style it was created with */
} GvWinButton;

/*
 * The indicator pictures of a thread (Tcl thread data, zeroed at first use). indicatorBitmap
 * is a private copy (header, colour table, pixels) allocated with Tcl_Alloc on first load and
 * kept for the thread's life; NULL while not loaded.
 */
typedef struct GvIndicatorData {
    BITMAPINFOHEADER *indicatorBitmap;
    RGBQUAD *indicatorPalette;
    BYTE *indicatorPixels;
    int pictureHeight;
    int pictureWidth;
} GvIndicatorData;

static Tcl_ThreadDataKey indicatorKey;

/* The system edge width as text, the border-width default of every kind (process-wide). */
static char defaultBorderWidth[TCL_INTEGER_SPACE];
TCL_DECLARE_MUTEX(defaultsMutex)

/*
 * The pictures as the resource holds them, top row first, one colour-table index per pixel:
 * check boxes above, radio indicators below; columns off, on, off active, on active.
 */
static const char *const indicatorRows[26] = {
    "1111111111112111111111111211111111111121111111111112",
    "1555555555532155555555553215555555555321555555555532",
    "1544444444432154444444443215666666666321566666666632",
    "1544444444432154444444043215666666666321566666660632",
    "1544444444432154444440043215666666666321566666600632",
    "1544444444432154044400043215666666666321560666000632",
    "1544444444432154004000443215666666666321560060006632",
    "1544444444432154000004443215666666666321560000066632",
    "1544444444432154400044443215666666666321566000666632",
    "1544444444432154440444443215666666666321566606666632",
    "1544444444432154444444443215666666666321566666666632",
    "1333333333332133333333333213333333333321333333333332",
    "2222222222222222222222222222222222222222222222222222",
    "6666111166666666611116666666661111666666666111166666",
    "6611555511666661155551166666115555116666611555511666",
    "6155444455266615544445526661556666552666155666655266",
    "6154444443266615444444326661566666632666156666663266",
    "1544444444326154440044432615666666663261566600666326",
    "1544444444326154400004432615666666663261566000066326",
    "1544444444326154400004432615666666663261566000066326",
    "1544444444326154440044432615666666663261566600666326",
    "6154444443266615444444326661566666632666156666663266",
    "6133444433266613344443326661336666332666133666633266",
    "6622333322666662233332266666223333226666622333322666",
    "6666222266666666622226666666662222666666666222266666",
    "6666666666666666666666666666666666666666666666666666",
};

/*
 * BuiltInIndicators --
 *	A private 52 x 26, 4-bit, bottom-up DIB of the indicator pictures above, in the layout
 *	of a loaded resource. Returns the block (Tcl_Alloc) or NULL.
 */
GV_LOCAL BITMAPINFOHEADER *BuiltInIndicators(void)
{
    const int width = 52, height = 26;
    const int stride = ((width * 4 + 31) / 32) * 4;
    size_t size = sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD) + (size_t)stride * height;
    BITMAPINFOHEADER *bmi = (BITMAPINFOHEADER *)Tcl_Alloc((unsigned)size);
    memset(bmi, 0, size);
    bmi->biSize = sizeof(BITMAPINFOHEADER);
    bmi->biWidth = width;
    bmi->biHeight = height;
    bmi->biPlanes = 1;
    bmi->biBitCount = 4;
    bmi->biCompression = BI_RGB;
    bmi->biSizeImage = (DWORD)(stride * height);
    BYTE *pixels = (BYTE *)bmi + sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD);
    for (int row = 0; row < height; row++) {
        BYTE *line = pixels + (size_t)(height - 1 - row) * stride;
        for (int x = 0; x < width; x++) {
            int v = indicatorRows[row][x] - '0';
            line[x / 2] |= (BYTE)((x % 2) ? v : (v << 4));
        }
    }
    return bmi;
}

/*
 * LoadIndicators --
 *	Loads the thread's indicator pictures once: the "buttons" bitmap resource of the library
 *	when it is there and well formed (width a multiple of 4, height of 2), else the built-in
 *	copy. The colour table of the private copy is rewritten before each use.
 */
GV_LOCAL void LoadIndicators(GvIndicatorData *tsdPtr)
{
    HINSTANCE module = (HINSTANCE)Gv_GetHINSTANCE();
    BITMAPINFOHEADER *copy = NULL;
    HRSRC hrsrc = FindResourceA(module, "buttons", MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (hrsrc != NULL) {
        HGLOBAL hblk = LoadResource(module, hrsrc);
        BITMAPINFOHEADER *res = (hblk != NULL) ? (BITMAPINFOHEADER *)LockResource(hblk) : NULL;
        if (res != NULL && res->biWidth > 0 && res->biHeight > 0 && res->biWidth % 4 == 0 &&
            res->biHeight % 2 == 0 && res->biBitCount <= 8) {
            size_t stride = ((size_t)res->biWidth * res->biBitCount + 31) / 32 * 4;
            size_t size = res->biSize + ((size_t)1 << res->biBitCount) * sizeof(RGBQUAD) +
                          stride * (size_t)res->biHeight;
            if (size <= SizeofResource(module, hrsrc)) {
                copy = (BITMAPINFOHEADER *)Tcl_Alloc((unsigned)size);
                memcpy(copy, res, size);
            }
        }
    }
    if (copy == NULL) {
        copy = BuiltInIndicators();
    }
    tsdPtr->indicatorBitmap = copy;
    tsdPtr->indicatorPalette = (RGBQUAD *)((BYTE *)copy + copy->biSize);
    tsdPtr->indicatorPixels =
        (BYTE *)tsdPtr->indicatorPalette + ((size_t)1 << copy->biBitCount) * sizeof(RGBQUAD);
    tsdPtr->pictureWidth = copy->biWidth / 4;
    tsdPtr->pictureHeight = copy->biHeight / 2;
}

GV_LOCAL GvIndicatorData *IndicatorData(void)
{
    return (GvIndicatorData *)Tcl_GetThreadData(&indicatorKey, sizeof(GvIndicatorData));
}

/*
 * GvpButtonSetDefaults --
 *	Makes the system edge width the default of the template's border-width entry.
 */
void GvpButtonSetDefaults(Gv_OptionTemplate *templatePtr)
{
    Tcl_MutexLock(&defaultsMutex);
    if (defaultBorderWidth[0] == '\0') {
        int width = GetSystemMetrics(SM_CXEDGE);
        snprintf(defaultBorderWidth, sizeof(defaultBorderWidth), "%d", width > 0 ? width : 1);
    }
    Tcl_MutexUnlock(&defaultsMutex);
    for (Gv_OptionTemplate *p = templatePtr; p->type != GV_OPT_END; p++) {
        if (p->internalSlot == (int)offsetof(GvButtonRec, borderWidth)) {
            p->defaultText = defaultBorderWidth;
        }
    }
}

/*
 * GvpCreateButton --
 *	A zeroed button record of the platform's size, with no native window yet.
 */
GvButtonRec *GvpCreateButton(Gv_Window)
{
    GvWinButton *butPtr = (GvWinButton *)Tcl_Alloc(sizeof(GvWinButton));
    memset(butPtr, 0, sizeof(GvWinButton));
    return &butPtr->info;
}

/*
 * GvpDestroyButton --
 *	Gives the native window its own procedure back before the window goes.
 */
void GvpDestroyButton(GvButtonRec *butPtr)
{
    GvWinButton *winButPtr = (GvWinButton *)butPtr;
    if (winButPtr->hwnd != NULL && winButPtr->savedWindowProc != NULL) {
        SetWindowLongPtrA(winButPtr->hwnd, GWLP_WNDPROC, (LONG_PTR)winButPtr->savedWindowProc);
        winButPtr->savedWindowProc = NULL;
    }
}

GV_LOCAL LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/*
 * GvpMakeButtonWindow --
 *	The native window of a button-family widget: an owner-drawn STATIC (labels) or BUTTON
 *	child whose messages go to ButtonProc. Returns the window id.
 */
Window GvpMakeButtonWindow(Gv_Window gvwin, Window parent, ClientData instanceData)
{
    GvWinButton *butPtr = (GvWinButton *)instanceData;
    HWND parentHwnd = (HWND)Gv_GetHWND(parent);
    const char *className;
    if (butPtr->info.kind == GV_KIND_LABEL) {
        className = "STATIC";
        butPtr->windowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_OWNERDRAW;
    } else {
        className = "BUTTON";
        butPtr->windowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
    }
    butPtr->hwnd = CreateWindowExA(
        0, className, NULL, butPtr->windowStyle, GvWinClampCoord(Gv_X(gvwin)),
        GvWinClampCoord(Gv_Y(gvwin)), GvWinClampSize(Gv_Width(gvwin)),
        GvWinClampSize(Gv_Height(gvwin)), parentHwnd, NULL, (HINSTANCE)Gv_GetHINSTANCE(), NULL);
    if (butPtr->hwnd != NULL) {
        GvWinStackNewChild(gvwin, butPtr->hwnd);
        butPtr->savedWindowProc =
            (WNDPROC)SetWindowLongPtrA(butPtr->hwnd, GWLP_WNDPROC, (LONG_PTR)ButtonProc);
    }
    return Gv_AttachHWND(gvwin, butPtr->hwnd);
}

/*
 * InvokeFromNative --
 *	A click reported by the native window (BM_CLICK): invokes the widget unless it is
 *	disabled; errors become background errors.
 */
GV_LOCAL void InvokeFromNative(GvButtonRec *butPtr)
{
    if (butPtr->kind == GV_KIND_LABEL || butPtr->state == GV_STATE_DISABLED) {
        return;
    }
    Tcl_Interp *interp = butPtr->interp;
    Tcl_Preserve((ClientData)interp);
    Tcl_Preserve((ClientData)butPtr);
    int code = GvInvokeButton(butPtr);
    if (code != TCL_OK && code != TCL_BREAK && code != TCL_CONTINUE) {
        Tcl_AddErrorInfo(interp, "\n    (button invoke)");
        Tcl_BackgroundError(interp);
    }
    Tcl_Release((ClientData)butPtr);
    Tcl_Release((ClientData)interp);
}

/*
 * ButtonProc --
 *	Window procedure of the native button windows: paints through GvpDisplayButton, answers
 *	the check-state queries, invokes on BM_CLICK, and hands everything else to the message
 *	translator like any toolkit window. Queued toolkit events are serviced before returning.
 */
GV_LOCAL LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
    if (winPtr == NULL || winPtr->classData == NULL) {
        /* No widget (any more): a message while the native window is made or goes. */
        return GvWinCallClassProc(hwnd, message, wParam, lParam);
    }
    GvButtonRec *butPtr = (GvButtonRec *)winPtr->classData;
    LRESULT result = 0;
    Gv_LParam translated;
    int check;

    switch (message) {
    case WM_ERASEBKGND:
        return 0;
    case WM_ENABLE:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        if (butPtr->flags & GV_BUTTON_REDRAW_QUEUED) {
            Tcl_CancelIdleCall(GvpDisplayButton, (ClientData)butPtr);
        }
        GvpDisplayButton((ClientData)butPtr);
        GvWinPaintWaiting(hwnd);
        return 0;
    }
    case BM_GETCHECK:
    case BM_GETSTATE:
        check = 0;
        if ((butPtr->kind == GV_KIND_CHECKBUTTON || butPtr->kind == GV_KIND_RADIOBUTTON) &&
            butPtr->indicatorOn && (butPtr->flags & GV_BUTTON_SELECTED)) {
            check = BST_CHECKED;
        }
        if (message == BM_GETSTATE && (butPtr->flags & GV_BUTTON_FOCUSED)) {
            check |= BST_FOCUS;
        }
        return check;
    case BM_CLICK:
        InvokeFromNative(butPtr);
        Tcl_ServiceAll();
        return 0;
    default:
        if (Gv_TranslateWinEvent(hwnd, message, (Gv_WParam)wParam, (Gv_LParam)lParam, &translated)) {
            result = (LRESULT)translated;
        } else {
            result = DefWindowProcA(hwnd, message, wParam, lParam);
        }
        break;
    }
    Tcl_ServiceAll();
    return result;
}

/* The procedure that the native windows of the button family get (ButtonProc). */
WNDPROC GvWinButtonWindowProc(void)
{
    return ButtonProc;
}

/*
 * GvpComputeButtonGeometry --
 *	Computes the content size (image, bitmap or text layout, with the indicator room, the
 *	padding and the -width/-height overrides) and requests the widget's size and internal
 *	border.
 */
void GvpComputeButtonGeometry(GvButtonRec *butPtr)
{
    GvIndicatorData *tsdPtr = IndicatorData();
    int w = 0, h = 0;
    int isIndicator =
        (butPtr->kind == GV_KIND_CHECKBUTTON || butPtr->kind == GV_KIND_RADIOBUTTON) &&
        butPtr->indicatorOn;

    if (butPtr->highlightThickness < 0) {
        butPtr->highlightThickness = 0;
    }
    butPtr->contentInset = butPtr->highlightThickness + butPtr->borderWidth;
    butPtr->indicatorRoom = 0;
    if (tsdPtr->indicatorBitmap == NULL) {
        LoadIndicators(tsdPtr);
    }

    if (butPtr->imageInstance != NULL || butPtr->bitmap != None) {
        if (butPtr->imageInstance != NULL) {
            Gv_SizeOfImage((Gv_Image)butPtr->imageInstance, &w, &h);
        } else {
            Gv_SizeOfBitmap(butPtr->display, butPtr->bitmap, &w, &h);
        }
        if (butPtr->width > 0) {
            w = butPtr->width;
        }
        if (butPtr->height > 0) {
            h = butPtr->height;
        }
        if (isIndicator) {
            butPtr->indicatorRoom = 2 * tsdPtr->pictureWidth;
            butPtr->indicatorSize = tsdPtr->pictureHeight;
        }
    } else {
        if (butPtr->layout != NULL) {
            Gv_FreeTextLayout(butPtr->layout);
        }
        const char *text = (butPtr->text != NULL) ? Tcl_GetString(butPtr->text) : "";
        butPtr->layout =
            Gv_ComputeTextLayout(butPtr->font, text, -1, butPtr->wrapLength, butPtr->justify, 0,
                                 &butPtr->layoutWidth, &butPtr->layoutHeight);
        w = butPtr->layoutWidth;
        h = butPtr->layoutHeight;
        int avgWidth = Gv_TextWidth(butPtr->font, "0", 1);
        if (butPtr->width > 0) {
            w = butPtr->width * avgWidth;
        }
        if (butPtr->height > 0) {
            GvFontMetrics fm;
            Gv_GetFontMetrics(butPtr->font, &fm);
            h = butPtr->height * fm.linespace;
        }
        if (isIndicator) {
            butPtr->indicatorSize = tsdPtr->pictureHeight;
            butPtr->indicatorRoom = tsdPtr->pictureHeight + avgWidth;
        }
        if (butPtr->kind != GV_KIND_LABEL) {
            butPtr->contentInset += 3;
        }
        w += 2 * butPtr->padX;
        h += 2 * butPtr->padY;
    }
    if (butPtr->kind == GV_KIND_BUTTON ||
        ((butPtr->kind == GV_KIND_CHECKBUTTON || butPtr->kind == GV_KIND_RADIOBUTTON) &&
         !butPtr->indicatorOn)) {
        w += 1;
        h += 1;
    }
    Gv_GeometryRequest(butPtr->window, w + butPtr->indicatorRoom + 2 * butPtr->contentInset,
                       h + 2 * butPtr->contentInset);
    Gv_SetInternalBorder(butPtr->window, butPtr->contentInset);
}

/* A COLORREF as a colour-table entry. */
GV_LOCAL RGBQUAD ToRGBQuad(unsigned long pixel)
{
    RGBQUAD q;
    q.rgbRed = GetRValue(pixel);
    q.rgbGreen = GetGValue(pixel);
    q.rgbBlue = GetBValue(pixel);
    q.rgbReserved = 0;
    return q;
}

/*
 * DrawIndicator --
 *	Copies the indicator picture for the widget's state onto the pixmap at (x, y), after
 *	writing the colours of the GC and border into the roles of the colour table.
 */
GV_LOCAL void DrawIndicator(GvButtonRec *butPtr, Pixmap pixmap, GC gc, Gv_3DBorder border, int x,
                            int y)
{
    GvIndicatorData *tsdPtr = IndicatorData();
    Gv_Window gvwin = butPtr->window;
    int column = (butPtr->flags & GV_BUTTON_SELECTED) ? 1 : 0;
    if (butPtr->state == GV_STATE_ACTIVE) {
        column += 2;
    }
    int srcX = column * tsdPtr->pictureWidth;
    int srcY = (butPtr->kind == GV_KIND_RADIOBUTTON) ? 0 : tsdPtr->pictureHeight;

    RGBQUAD *pal = tsdPtr->indicatorPalette;
    pal[0] = ToRGBQuad(gc->foreground);
    pal[1] = ToRGBQuad((unsigned long)GvWinGetBorderPixels(gvwin, border, GV_3D_DARK_GC));
    pal[2] = ToRGBQuad((unsigned long)GvWinGetBorderPixels(gvwin, border, GV_3D_LIGHT_GC));
    pal[3] = ToRGBQuad((unsigned long)GvWinGetBorderPixels(gvwin, border, GV_3D_LIGHT2));
    if (butPtr->state == GV_STATE_DISABLED) {
        pal[4] = ToRGBQuad((unsigned long)GvWinGetBorderPixels(gvwin, border, GV_3D_LIGHT2));
    } else if (butPtr->selectColor != NULL) {
        pal[4] = ToRGBQuad(
            (unsigned long)GvWinGetBorderPixels(gvwin, butPtr->selectColor, GV_3D_FLAT_GC));
    } else {
        pal[4] = ToRGBQuad(GetSysColor(COLOR_WINDOW));
    }
    pal[5] = ToRGBQuad((unsigned long)GvWinGetBorderPixels(gvwin, border, GV_3D_DARK2));
    pal[6] = ToRGBQuad((unsigned long)GvWinGetBorderPixels(gvwin, border, GV_3D_FLAT_GC));

    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(butPtr->display, pixmap, &state);
    if (dc != NULL) {
        StretchDIBits(dc, x, y, tsdPtr->pictureWidth, tsdPtr->pictureHeight, srcX, srcY,
                      tsdPtr->pictureWidth, tsdPtr->pictureHeight, tsdPtr->indicatorPixels,
                      (BITMAPINFO *)tsdPtr->indicatorBitmap, DIB_RGB_COLORS, SRCCOPY);
        GvWinReleaseDrawableDC(pixmap, dc, &state);
    }
}

/*
 * DrawFocusRectangle --
 *	The dotted focus rectangle of a focused button, in the GC's colours.
 */
GV_LOCAL void DrawFocusRectangle(GvButtonRec *butPtr, Pixmap pixmap, GC gc, int left, int top,
                                 int right, int bottom)
{
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(butPtr->display, pixmap, &state);
    if (dc == NULL) {
        return;
    }
    RECT rect = {left, top, right, bottom};
    COLORREF oldText = SetTextColor(dc, (COLORREF)gc->foreground);
    COLORREF oldBk = SetBkColor(dc, (COLORREF)gc->background);
    DrawFocusRect(dc, &rect);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    GvWinReleaseDrawableDC(pixmap, dc, &state);
}

/*
 * GvpDisplayButton --
 *	Draws the widget now: background, content (image, bitmap or text with underline and focus
 *	rectangle), indicator, disabled stipple, 3-D border and default ring go into an
 *	off-screen pixmap that is then copied to the window in one piece. Also the idle
 *	procedure of a queued redisplay.
 */
void GvpDisplayButton(ClientData clientData)
{
    GvButtonRec *butPtr = (GvButtonRec *)clientData;
    Gv_Window gvwin = butPtr->window;
    butPtr->flags &= ~GV_BUTTON_REDRAW_QUEUED;
    if (gvwin == NULL || !Gv_IsMapped(gvwin)) {
        return;
    }
    int width = Gv_Width(gvwin), height = Gv_Height(gvwin);
    if (width <= 0 || height <= 0) {
        return;
    }
    Display *display = butPtr->display;
    int strict = Gv_StrictMotif(gvwin);
    int isToggle = (butPtr->kind == GV_KIND_CHECKBUTTON || butPtr->kind == GV_KIND_RADIOBUTTON);
    int selected = (butPtr->flags & GV_BUTTON_SELECTED) != 0;

    Gv_3DBorder border = butPtr->background;
    GC gc;
    if (butPtr->state == GV_STATE_DISABLED && butPtr->disabledForeground != NULL) {
        gc = butPtr->grayedGC;
    } else if (butPtr->state != GV_STATE_ACTIVE || strict) {
        gc = butPtr->textGC;
    } else {
        gc = (butPtr->activeGC != None) ? butPtr->activeGC : butPtr->textGC;
        border = butPtr->activeBackground;
    }
    if (selected && butPtr->state != GV_STATE_ACTIVE && butPtr->selectColor != NULL &&
        !butPtr->indicatorOn) {
        border = butPtr->selectColor;
    }

    int relief = butPtr->relief;
    if (isToggle && !butPtr->indicatorOn) {
        relief = selected ? GV_RELIEF_SUNKEN : GV_RELIEF_RAISED;
    }
    int ring = 0, offset = 0;
    if (butPtr->kind == GV_KIND_BUTTON) {
        ring = (butPtr->defaultMode == GV_STATE_ACTIVE) ? butPtr->highlightThickness : 0;
        offset = 1;
    } else if (isToggle && !butPtr->indicatorOn) {
        offset = 1;
    }

    Pixmap pixmap = Gv_GetPixmap(display, Gv_WindowId(gvwin), width, height, Gv_Depth(gvwin));
    Gv_Fill3DRectangle(gvwin, pixmap, border, 0, 0, width, height, 0, GV_RELIEF_FLAT);

    int x = 0, y = 0;
    if (butPtr->imageInstance != NULL) {
        int w, h;
        Gv_SizeOfImage((Gv_Image)butPtr->imageInstance, &w, &h);
        GvComputeAnchor((Gv_Anchor)butPtr->anchor, gvwin, 0, 0, butPtr->indicatorRoom + w, h, &x,
                        &y);
        x += butPtr->indicatorRoom;
        if (relief == GV_RELIEF_SUNKEN) {
            x += offset;
            y += offset;
        }
        Gv_Image shown = (Gv_Image)butPtr->imageInstance;
        if (selected && butPtr->selectImageInstance != NULL) {
            shown = (Gv_Image)butPtr->selectImageInstance;
        }
        Gv_RedrawImage(shown, 0, 0, w, h, pixmap, x, y);
        y += h / 2;
    } else if (butPtr->bitmap != None) {
        int w, h;
        Gv_SizeOfBitmap(display, butPtr->bitmap, &w, &h);
        GvComputeAnchor((Gv_Anchor)butPtr->anchor, gvwin, 0, 0, butPtr->indicatorRoom + w, h, &x,
                        &y);
        x += butPtr->indicatorRoom;
        if (relief == GV_RELIEF_SUNKEN) {
            x += offset;
            y += offset;
        }
        XSetClipOrigin(display, gc, x, y);
        XCopyPlane(display, butPtr->bitmap, pixmap, gc, 0, 0, (unsigned)w, (unsigned)h, x, y, 1);
        XSetClipOrigin(display, gc, 0, 0);
        y += h / 2;
    } else if (butPtr->layout != NULL) {
        GvComputeAnchor((Gv_Anchor)butPtr->anchor, gvwin, butPtr->padX, butPtr->padY,
                        butPtr->indicatorRoom + butPtr->layoutWidth, butPtr->layoutHeight, &x, &y);
        x += butPtr->indicatorRoom;
        if (relief == GV_RELIEF_SUNKEN) {
            x += offset;
            y += offset;
        }
        Gv_DrawTextLayout(display, pixmap, gc, butPtr->layout, x, y, 0, -1);
        Gv_UnderlineTextLayout(display, pixmap, gc, butPtr->layout, x, y, butPtr->underline);
        if ((butPtr->flags & GV_BUTTON_FOCUSED) && butPtr->kind != GV_KIND_LABEL) {
            if (isToggle && butPtr->indicatorOn) {
                DrawFocusRectangle(butPtr, pixmap, gc, x - 2, y - 2, x + butPtr->layoutWidth + 1,
                                   y + butPtr->layoutHeight + 1);
            } else {
                int inset = butPtr->borderWidth + ring + 1;
                DrawFocusRectangle(butPtr, pixmap, gc, inset, inset, width - inset, height - inset);
            }
        }
        y += butPtr->layoutHeight / 2;
    }

    if (isToggle && butPtr->indicatorOn && IndicatorData()->indicatorBitmap != NULL) {
        x -= butPtr->indicatorRoom;
        y -= butPtr->indicatorSize / 2;
        DrawIndicator(butPtr, pixmap, gc, border, x, y);
    }

    if (butPtr->state == GV_STATE_DISABLED &&
        (butPtr->disabledForeground == NULL || butPtr->imageInstance != NULL)) {
        int inset = butPtr->contentInset;
        int useSelect = selected && !butPtr->indicatorOn && butPtr->selectColor != NULL;
        if (useSelect) {
            XSetForeground(display, butPtr->grayedGC, Gv_3DBorderColor(butPtr->selectColor)->pixel);
        }
        if (width > 2 * inset && height > 2 * inset) {
            XFillRectangle(display, pixmap, butPtr->grayedGC, inset, inset,
                           (unsigned)(width - 2 * inset), (unsigned)(height - 2 * inset));
        }
        if (useSelect) {
            XSetForeground(display, butPtr->grayedGC, Gv_3DBorderColor(butPtr->background)->pixel);
        }
    }

    if (relief != GV_RELIEF_FLAT) {
        Gv_Draw3DRectangle(gvwin, pixmap, border, ring, ring, width - 2 * ring, height - 2 * ring,
                           butPtr->borderWidth, relief);
    }
    if (ring > 0) {
        GvWinDCState state;
        HDC dc = GvWinGetDrawableDC(display, pixmap, &state);
        if (dc != NULL) {
            int pixel = (int)butPtr->highlightColor->pixel;
            GvWinFillRect(dc, 0, 0, width, ring, pixel);
            GvWinFillRect(dc, 0, 0, ring, height, pixel);
            GvWinFillRect(dc, 0, height - ring, width, ring, pixel);
            GvWinFillRect(dc, width - ring, 0, ring, height, pixel);
            GvWinReleaseDrawableDC(pixmap, dc, &state);
        }
    }

    XCopyArea(display, pixmap, Gv_WindowId(gvwin), butPtr->blitGC, 0, 0, (unsigned)width,
              (unsigned)height, 0, 0);
    Gv_FreePixmap(display, pixmap);
}
