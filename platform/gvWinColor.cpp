/*
 * gvWinColor.cpp --
 *
 *	Colours on Windows: the system colours behind "System..." names, parsing colour text,
 *	and the emulated Xlib colormap calls over GDI palettes (real palette management on
 *	palette devices, nearest colours elsewhere).
 */
#include "gvWin.h"
#include "gvDraw.h"
#include <stdio.h>

/* The system colours by name (after the "System" prefix), sorted case-insensitively. */
typedef struct SysColorName {
    const char *name;
    int index;
} SysColorName;

static SysColorName sysColors[] = {
    {"3dDarkShadow", COLOR_3DDKSHADOW},
    {"3dLight", COLOR_3DLIGHT},
    {"ActiveBorder", COLOR_ACTIVEBORDER},
    {"ActiveCaption", COLOR_ACTIVECAPTION},
    {"AppWorkspace", COLOR_APPWORKSPACE},
    {"Background", COLOR_BACKGROUND},
    {"ButtonFace", COLOR_BTNFACE},
    {"ButtonHighlight", COLOR_BTNHIGHLIGHT},
    {"ButtonShadow", COLOR_BTNSHADOW},
    {"ButtonText", COLOR_BTNTEXT},
    {"CaptionText", COLOR_CAPTIONTEXT},
    {"DisabledText", COLOR_GRAYTEXT},
    {"GrayText", COLOR_GRAYTEXT},
    {"Highlight", COLOR_HIGHLIGHT},
    {"HighlightText", COLOR_HIGHLIGHTTEXT},
    {"InactiveBorder", COLOR_INACTIVEBORDER},
    {"InactiveCaption", COLOR_INACTIVECAPTION},
    {"InactiveCaptionText", COLOR_INACTIVECAPTIONTEXT},
    {"InfoBackground", COLOR_INFOBK},
    {"InfoText", COLOR_INFOTEXT},
    {"Menu", COLOR_MENU},
    {"MenuText", COLOR_MENUTEXT},
    {"Scrollbar", COLOR_SCROLLBAR},
    {"Window", COLOR_WINDOW},
    {"WindowFrame", COLOR_WINDOWFRAME},
    {"WindowText", COLOR_WINDOWTEXT},
};
static const int numSysColors = (int)(sizeof(sysColors) / sizeof(sysColors[0]));

/* Per thread: the table has been adjusted for the Windows version. */
typedef struct GvWinColorThreadState {
    int sysColorsAdjusted;
} GvWinColorThreadState;
static Tcl_ThreadDataKey colorKey;

/*
 * FindSystemColor --
 *	The system-colour index of a "System..." name, or -1. Before the first lookup of a
 *	thread the table is adjusted for Windows versions without the 3-D colours.
 */
GV_LOCAL int FindSystemColor(const char *name)
{
    GvWinColorThreadState *tsdPtr =
        (GvWinColorThreadState *)Tcl_GetThreadData(&colorKey, sizeof(GvWinColorThreadState));
    if (!tsdPtr->sysColorsAdjusted) {
        tsdPtr->sysColorsAdjusted = 1;
        if (LOBYTE(LOWORD(GetVersion())) < 4) {
            for (int i = 0; i < numSysColors; i++) {
                if (sysColors[i].index == 21) {
                    sysColors[i].index = 16;
                } else if (sysColors[i].index == 22) {
                    sysColors[i].index = 20;
                }
            }
        }
    }
    int lo = 0, hi = numSysColors - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int r = strcasecmp(name, sysColors[mid].name);
        if (r == 0) {
            return sysColors[mid].index;
        }
        if (r < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return -1;
}

/*
 * WidenChannel --
 *	A channel of n hex digits as 16 bits by the X11 rule v | (v << (4 * (4 - n))), kept to
 *	16 bits: "f" -> 0xf00f, "ff" -> 0xffff, "800" -> 0x8800; four digits stay as they are.
 */
GV_LOCAL unsigned short WidenChannel(unsigned int v, int n)
{
    return (unsigned short)((v | (v << (4 * (4 - n)))) & 0xffff);
}

/*
 * XParseColor --
 *	Fills the 16-bit channels from "#" and 3, 6, 9 or 12 hex digits or an X11 colour name.
 *	Returns 1 on success, 0 for text that is not a colour.
 */
GV_INTERN Status XParseColor(Display *, Colormap, _Xconst char *text, XColor *colorPtr)
{
    if (text[0] == '#') {
        size_t digits = strlen(text + 1);
        if (digits == 0 || digits % 3 != 0 || digits > 12 ||
            strspn(text + 1, "0123456789abcdefABCDEF") != digits) {
            return 0;
        }
        int n = (int)(digits / 3);
        char fmt[32];
        snprintf(fmt, sizeof(fmt), "%%%dx%%%dx%%%dx", n, n, n);
        unsigned int r, g, b;
        if (sscanf(text + 1, fmt, &r, &g, &b) != 3) {
            return 0;
        }
        colorPtr->red = WidenChannel(r, n);
        colorPtr->green = WidenChannel(g, n);
        colorPtr->blue = WidenChannel(b, n);
    } else {
        unsigned char rgb[3];
        if (!GvLookupColorName(text, rgb)) {
            return 0;
        }
        colorPtr->red = (unsigned short)(rgb[0] * 257);
        colorPtr->green = (unsigned short)(rgb[1] * 257);
        colorPtr->blue = (unsigned short)(rgb[2] * 257);
    }
    colorPtr->pixel = 0;
    colorPtr->flags = DoRed | DoGreen | DoBlue;
    colorPtr->pad = 0;
    return 1;
}

/*
 * GvpGetColor --
 *	A new colour record for a name ("System..." colours, "#" forms, X11 names), allocated in
 *	the window's colormap; NULL for a name that is not a colour.
 */
GvColor *GvpGetColor(Gv_Window gvwin, Gv_Uid name)
{
    XColor color;
    memset(&color, 0, sizeof(color));
    int index = -1;
    if (strncasecmp(name, "system", 6) == 0) {
        index = FindSystemColor(name + 6);
    }
    if (index >= 0) {
        COLORREF ref = GetSysColor(index);
        color.pixel = ref;
        color.red = (unsigned short)(GetRValue(ref) * 257);
        color.green = (unsigned short)(GetGValue(ref) * 257);
        color.blue = (unsigned short)(GetBValue(ref) * 257);
        color.flags = DoRed | DoGreen | DoBlue;
    } else if (!XParseColor(Gv_Display(gvwin), Gv_Colormap(gvwin), name, &color)) {
        return NULL;
    }
    GvColor *gvColPtr = (GvColor *)Tcl_Alloc(sizeof(GvColor));
    memset(gvColPtr, 0, sizeof(GvColor));
    gvColPtr->color = color;
    gvColPtr->index = index;
    XAllocColor(Gv_Display(gvwin), Gv_Colormap(gvwin), &gvColPtr->color);
    return gvColPtr;
}

/*
 * GvpGetColorByValue --
 *	A new colour record for the red, green and blue of colorPtr, allocated in the window's
 *	colormap.
 */
GvColor *GvpGetColorByValue(Gv_Window gvwin, XColor *colorPtr)
{
    GvColor *gvColPtr = (GvColor *)Tcl_Alloc(sizeof(GvColor));
    memset(gvColPtr, 0, sizeof(GvColor));
    gvColPtr->color.red = colorPtr->red;
    gvColPtr->color.green = colorPtr->green;
    gvColPtr->color.blue = colorPtr->blue;
    gvColPtr->color.flags = DoRed | DoGreen | DoBlue;
    gvColPtr->index = -1;
    XAllocColor(Gv_Display(gvwin), Gv_Colormap(gvwin), &gvColPtr->color);
    return gvColPtr;
}

/* Releases the colour's pixel in its colormap. */
void GvpFreeColor(GvColor *gvColPtr)
{
    XFreeColors(DisplayOfScreen(gvColPtr->screen), gvColPtr->colormap, &gvColPtr->color.pixel, 1,
                0L);
}

/*
 * GvWinIndexOfColor --
 *	The system-colour index a colour was made from, or -1 (also for an XColor that is not a
 *	colour record).
 */
int GvWinIndexOfColor(XColor *colorPtr)
{
    GvColor *gvColPtr = (GvColor *)colorPtr;
    if (gvColPtr->magic == GV_COLOR_MAGIC) {
        return gvColPtr->index;
    }
    return -1;
}

/* Whether the screen is a palette device. */
GV_LOCAL int IsPaletteDevice(void)
{
    HDC dc = GetDC(NULL);
    int result = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(NULL, dc);
    return result;
}

/*
 * XAllocColor --
 *	Chooses the pixel for the wanted colour; always succeeds. On palette devices the colour
 *	joins the colormap's palette (or the nearest entry is used when the palette is full) and
 *	the pixel's reference count goes up; elsewhere the nearest colour of the screen is used.
 */
GV_INTERN Status XAllocColor(Display *, Colormap colormap, XColor *color)
{
    GvWinColormap *cmap = (GvWinColormap *)colormap;
    PALETTEENTRY entry;
    entry.peRed = (BYTE)(color->red >> 8);
    entry.peGreen = (BYTE)(color->green >> 8);
    entry.peBlue = (BYTE)(color->blue >> 8);
    entry.peFlags = 0;

    HDC dc = GetDC(NULL);
    if ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && cmap != NULL) {
        int sizePalette = GetDeviceCaps(dc, SIZEPALETTE);
        UINT index =
            GetNearestPaletteIndex(cmap->palette, RGB(entry.peRed, entry.peGreen, entry.peBlue));
        PALETTEENTRY closeEntry;
        GetPaletteEntries(cmap->palette, index, 1, &closeEntry);
        if ((int)index >= cmap->size || closeEntry.peRed != entry.peRed ||
            closeEntry.peGreen != entry.peGreen || closeEntry.peBlue != entry.peBlue) {
            if (cmap->size >= sizePalette) {
                if ((int)index >= cmap->size) {
                    OutputDebugStringA("XAllocColor: Colormap is bigger than we thought");
                }
                entry = closeEntry;
                color->red = (unsigned short)(entry.peRed * 257);
                color->green = (unsigned short)(entry.peGreen * 257);
                color->blue = (unsigned short)(entry.peBlue * 257);
            } else {
                cmap->size++;
                ResizePalette(cmap->palette, (UINT)cmap->size);
                SetPaletteEntries(cmap->palette, (UINT)(cmap->size - 1), 1, &entry);
                cmap->stale = 1;
            }
        }
        color->pixel = PALETTERGB(entry.peRed, entry.peGreen, entry.peBlue);
        int isNew;
        Tcl_HashEntry *hPtr =
            Tcl_CreateHashEntry(&cmap->refCounts, (char *)(size_t)color->pixel, &isNew);
        size_t count = isNew ? 1 : (size_t)Tcl_GetHashValue(hPtr) + 1;
        Tcl_SetHashValue(hPtr, (ClientData)count);
    } else {
        COLORREF ref = GetNearestColor(dc, RGB(entry.peRed, entry.peGreen, entry.peBlue));
        color->pixel = ref;
        color->red = (unsigned short)(GetRValue(ref) * 257);
        color->green = (unsigned short)(GetGValue(ref) * 257);
        color->blue = (unsigned short)(GetBValue(ref) * 257);
    }
    ReleaseDC(NULL, dc);
    return 1;
}

/*
 * XFreeColors --
 *	On palette devices lowers each pixel's count and removes the palette entry with its last
 *	reference. Freeing a pixel that was never allocated is fatal.
 */
GV_INTERN int XFreeColors(Display *, Colormap colormap, unsigned long *pixels, int npixels,
                          unsigned long)
{
    GvWinColormap *cmap = (GvWinColormap *)colormap;
    if (cmap == NULL || !IsPaletteDevice()) {
        return 0;
    }
    for (int i = 0; i < npixels; i++) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&cmap->refCounts, (char *)(size_t)pixels[i]);
        if (hPtr == NULL) {
            Tcl_Panic("Tried to free a color that isn't allocated.");
        }
        size_t count = (size_t)Tcl_GetHashValue(hPtr);
        if (count > 1) {
            Tcl_SetHashValue(hPtr, (ClientData)(count - 1));
            continue;
        }
        COLORREF cref = (COLORREF)pixels[i];
        UINT index = GetNearestPaletteIndex(cmap->palette, cref);
        PALETTEENTRY entry;
        GetPaletteEntries(cmap->palette, index, 1, &entry);
        if (PALETTERGB(entry.peRed, entry.peGreen, entry.peBlue) != cref) {
            Tcl_Panic("Tried to free a color that isn't allocated.");
        }
        if ((int)index < cmap->size - 1) {
            int rest = cmap->size - 1 - (int)index;
            PALETTEENTRY *entries = (PALETTEENTRY *)Tcl_Alloc(rest * sizeof(PALETTEENTRY));
            GetPaletteEntries(cmap->palette, index + 1, (UINT)rest, entries);
            SetPaletteEntries(cmap->palette, index, (UINT)rest, entries);
            Tcl_Free((char *)entries);
        }
        cmap->size--;
        cmap->stale = 1;
        Tcl_DeleteHashEntry(hPtr);
    }
    return 0;
}

/*
 * GvWinSelectPalette --
 *	Selects and realises the colormap's palette in the device context (in the background
 *	unless it is the system palette); returns the previous palette.
 */
GV_INTERN HPALETTE GvWinSelectPalette(HDC dc, Colormap colormap)
{
    GvWinColormap *cmap = (GvWinColormap *)colormap;
    if (cmap == NULL || cmap->palette == NULL) {
        return NULL;
    }
    HPALETTE oldPalette = SelectPalette(
        dc, cmap->palette, (cmap->palette == GetStockObject(DEFAULT_PALETTE)) ? FALSE : TRUE);
    RealizePalette(dc);
    return oldPalette;
}
