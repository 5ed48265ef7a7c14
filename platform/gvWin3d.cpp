/*
 * gvWin3d.cpp --
 *
 *	The Windows half of 3-D borders: the border records, the shadow colours (the system's
 *	3-D colours for system backgrounds, tints otherwise), the pixels of a border, and the
 *	vertical and horizontal bevels drawn as GDI fills.
 */
#include "gvWin.h"
#include "gvDraw.h"

/* A new zeroed border record of this platform. */
GvBorder *GvpGetBorder(void)
{
    GvBorder *borderPtr = (GvBorder *)Tcl_Alloc(sizeof(GvBorder));
    memset(borderPtr, 0, sizeof(GvBorder));
    return borderPtr;
}

/* Releases the platform's extra colours of a border. */
void GvpFreeBorder(GvBorder *borderPtr)
{
    if (borderPtr->light2Color != NULL) {
        Gv_FreeColor(borderPtr->light2Color);
        borderPtr->light2Color = NULL;
    }
    if (borderPtr->dark2Color != NULL) {
        Gv_FreeColor(borderPtr->dark2Color);
        borderPtr->dark2Color = NULL;
    }
}

/* A foreground-only shared GC. */
GV_LOCAL GC ForegroundGC(Gv_Window gvwin, unsigned long pixel)
{
    XGCValues gcValues;
    gcValues.foreground = pixel;
    return Gv_GetGC(gvwin, GCForeground, &gcValues);
}

/*
 * GvpGetShadows --
 *	Computes the border's shadow colours and GCs (nothing when they exist): the system's
 *	3-D colours for system button-face and window backgrounds, darker and lighter tints on
 *	colour screens, stippled GCs on screens with few colours.
 */
void GvpGetShadows(GvBorder *borderPtr, Gv_Window gvwin)
{
    if (borderPtr->lightGC != NULL) {
        return;
    }
    int index = GvWinIndexOfColor(borderPtr->bgColor);
    if (index == COLOR_BTNFACE || index == COLOR_WINDOW) {
        borderPtr->darkColor = Gv_GetColor(NULL, gvwin, Gv_GetUid("SystemButtonShadow"));
        borderPtr->darkGC = ForegroundGC(gvwin, borderPtr->darkColor->pixel);
        borderPtr->lightColor = Gv_GetColor(NULL, gvwin, Gv_GetUid("SystemButtonHighlight"));
        borderPtr->lightGC = ForegroundGC(gvwin, borderPtr->lightColor->pixel);
        borderPtr->dark2Color = Gv_GetColor(NULL, gvwin, Gv_GetUid("System3dDarkShadow"));
        borderPtr->light2Color = Gv_GetColor(NULL, gvwin, Gv_GetUid("System3dLight"));
        return;
    }
    XColor c;
    memset(&c, 0, sizeof(c));
    borderPtr->dark2Color = Gv_GetColorByValue(gvwin, &c);
    borderPtr->light2Color = Gv_GetColorByValue(gvwin, borderPtr->bgColor);

    const int maxIntensity = 65535;
    if (Gv_Depth(gvwin) >= 6) {
        int r = borderPtr->bgColor->red, g = borderPtr->bgColor->green,
            b = borderPtr->bgColor->blue;
        XColor dark;
        memset(&dark, 0, sizeof(dark));
        if (r * 0.5 * r + g * 1.0 * g + b * 0.28 * b < maxIntensity * 0.05 * maxIntensity) {
            dark.red = (unsigned short)((maxIntensity + 3 * r) / 4);
            dark.green = (unsigned short)((maxIntensity + 3 * g) / 4);
            dark.blue = (unsigned short)((maxIntensity + 3 * b) / 4);
        } else {
            dark.red = (unsigned short)((60 * r) / 100);
            dark.green = (unsigned short)((60 * g) / 100);
            dark.blue = (unsigned short)((60 * b) / 100);
        }
        borderPtr->darkColor = Gv_GetColorByValue(gvwin, &dark);
        borderPtr->darkGC = ForegroundGC(gvwin, borderPtr->darkColor->pixel);

        XColor light;
        memset(&light, 0, sizeof(light));
        if (g > maxIntensity * 0.95) {
            light.red = (unsigned short)((90 * r) / 100);
            light.green = (unsigned short)((90 * g) / 100);
            light.blue = (unsigned short)((90 * b) / 100);
        } else {
            int ch[3] = {r, g, b};
            unsigned short *out[3] = {&light.red, &light.green, &light.blue};
            for (int i = 0; i < 3; i++) {
                int tmp1 = (14 * ch[i]) / 10;
                if (tmp1 > maxIntensity) {
                    tmp1 = maxIntensity;
                }
                int tmp2 = (maxIntensity + ch[i]) / 2;
                *out[i] = (unsigned short)((tmp1 > tmp2) ? tmp1 : tmp2);
            }
        }
        borderPtr->lightColor = Gv_GetColorByValue(gvwin, &light);
        borderPtr->lightGC = ForegroundGC(gvwin, borderPtr->lightColor->pixel);
        return;
    }

    if (borderPtr->shadow == None) {
        borderPtr->shadow = Gv_GetBitmap(NULL, gvwin, Gv_GetUid("gray50"));
        if (borderPtr->shadow == None) {
            Tcl_Panic("GvpGetShadows couldn't allocate bitmap for border");
        }
    }
    Screen *screen = Gv_Screen(gvwin);
    XGCValues gcValues;
    const unsigned long stippleMask = GCForeground | GCBackground | GCFillStyle | GCStipple;
    if (borderPtr->visual->map_entries > 2) {
        gcValues.foreground = borderPtr->bgColor->pixel;
        gcValues.background = BlackPixelOfScreen(screen);
        gcValues.stipple = borderPtr->shadow;
        gcValues.fill_style = FillOpaqueStippled;
        borderPtr->darkGC = Gv_GetGC(gvwin, stippleMask, &gcValues);
        gcValues.foreground = WhitePixelOfScreen(screen);
        gcValues.background = borderPtr->bgColor->pixel;
        borderPtr->lightGC = Gv_GetGC(gvwin, stippleMask, &gcValues);
        return;
    }
    gcValues.foreground = WhitePixelOfScreen(screen);
    gcValues.background = BlackPixelOfScreen(screen);
    gcValues.stipple = borderPtr->shadow;
    gcValues.fill_style = FillOpaqueStippled;
    borderPtr->lightGC = Gv_GetGC(gvwin, stippleMask, &gcValues);
    if (borderPtr->bgColor->pixel == WhitePixelOfScreen(screen)) {
        borderPtr->darkGC = ForegroundGC(gvwin, BlackPixelOfScreen(screen));
    } else {
        borderPtr->darkGC = borderPtr->lightGC;
        borderPtr->lightGC = ForegroundGC(gvwin, WhitePixelOfScreen(screen));
    }
}

/*
 * GvWinGetBorderPixels --
 *	A pixel of the border: 1 background, 2 light, 3 dark, 4 light2, 5 dark2, else 0.
 */
int GvWinGetBorderPixels(Gv_Window gvwin, Gv_3DBorder border, int which)
{
    GvBorder *borderPtr = (GvBorder *)border;
    if (borderPtr->lightGC == NULL) {
        GvpGetShadows(borderPtr, gvwin);
    }
    switch (which) {
    case GV_3D_FLAT_GC:
        return (int)borderPtr->bgColor->pixel;
    case GV_3D_LIGHT_GC:
        return borderPtr->lightColor ? (int)borderPtr->lightColor->pixel
                                     : (int)WhitePixelOfScreen(borderPtr->screen);
    case GV_3D_DARK_GC:
        return borderPtr->darkColor ? (int)borderPtr->darkColor->pixel
                                    : (int)BlackPixelOfScreen(borderPtr->screen);
    case GV_3D_LIGHT2:
        return borderPtr->light2Color ? (int)borderPtr->light2Color->pixel : 0;
    case GV_3D_DARK2:
        return borderPtr->dark2Color ? (int)borderPtr->dark2Color->pixel : 0;
    }
    return 0;
}

/* The bevel colours of a border as pixels: background, light, dark, light2, dark2. */
typedef struct GvBevelPixels {
    int bg, light, dark, light2, dark2;
} GvBevelPixels;

GV_LOCAL GvBevelPixels BevelPixels(Gv_Window gvwin, GvBorder *borderPtr, int relief)
{
    GvBevelPixels px;
    memset(&px, 0, sizeof(px));
    if (borderPtr->lightGC == NULL && relief != GV_RELIEF_FLAT) {
        GvpGetShadows(borderPtr, gvwin);
    }
    px.bg = (int)borderPtr->bgGC->foreground;
    if (borderPtr->lightGC != NULL) {
        px.light = (int)borderPtr->lightGC->foreground;
        px.dark = (int)borderPtr->darkGC->foreground;
    }
    px.light2 = borderPtr->light2Color ? (int)borderPtr->light2Color->pixel : px.light;
    px.dark2 = borderPtr->dark2Color ? (int)borderPtr->dark2Color->pixel : px.dark;
    return px;
}

/* The two colours of a bevel by relief: first = left or top part, second = right or bottom. */
GV_LOCAL void BevelColors(const GvBevelPixels *px, int relief, int first, int *aPtr, int *bPtr)
{
    switch (relief) {
    case GV_RELIEF_GROOVE:
        *aPtr = px->dark;
        *bPtr = px->light;
        break;
    case GV_RELIEF_RAISED:
        *aPtr = first ? px->light : px->dark;
        *bPtr = first ? px->light2 : px->dark2;
        break;
    case GV_RELIEF_RIDGE:
        *aPtr = px->light;
        *bPtr = px->dark;
        break;
    case GV_RELIEF_SOLID:
        *aPtr = *bPtr = 0;
        break;
    case GV_RELIEF_SUNKEN:
        *aPtr = first ? px->dark2 : px->light2;
        *bPtr = first ? px->dark : px->light;
        break;
    default:
        *aPtr = *bPtr = px->bg;
        break;
    }
}

/*
 * Gv_3DVerticalBevel --
 *	Draws a vertical bevel: a left part and a right part in the relief's colours.
 */
void Gv_3DVerticalBevel(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x, int y,
                        int width, int height, int leftBevel, int relief)
{
    GvBevelPixels px = BevelPixels(gvwin, (GvBorder *)border, relief);
    int left, right;
    BevelColors(&px, relief, leftBevel, &left, &right);
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(Gv_Display(gvwin), drawable, &state);
    if (dc == NULL) {
        return;
    }
    int half = width / 2;
    if (leftBevel && (width & 1)) {
        half++;
    }
    GvWinFillRect(dc, x, y, half, height, left);
    GvWinFillRect(dc, x + half, y, width - half, height, right);
    GvWinReleaseDrawableDC(drawable, dc, &state);
}

/*
 * Gv_3DHorizontalBevel --
 *	Draws a horizontal bevel row by row with mitred ends: the top half and the bottom half
 *	in the relief's colours. Rows outside the drawable's clip box are skipped.
 */
void Gv_3DHorizontalBevel(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x, int y,
                          int width, int height, int leftIn, int rightIn, int topBevel, int relief)
{
    GvBevelPixels px = BevelPixels(gvwin, (GvBorder *)border, relief);
    int topColor, bottomColor;
    BevelColors(&px, relief, topBevel, &topColor, &bottomColor);
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(Gv_Display(gvwin), drawable, &state);
    if (dc == NULL) {
        return;
    }
    int x1 = leftIn ? x + 1 : x + height - 1;
    int x2 = x + width - (rightIn ? 1 : height);
    int x1delta = leftIn ? 1 : -1;
    int x2delta = rightIn ? -1 : 1;
    int halfway = y + height / 2;
    if (topBevel && (height & 1)) {
        halfway++;
    }
    int bottom = y + height;
    /* Only the rows inside the clip box: a border may be far taller than any drawable. */
    RECT clip;
    int region = GetClipBox(dc, &clip);
    if (region == NULLREGION) {
        bottom = y; /* nothing of the drawable shows */
    } else if (region == SIMPLEREGION || region == COMPLEXREGION) {
        if (y < clip.top) {
            long long skip = (long long)clip.top - y;
            if (skip > bottom - y) {
                skip = bottom - y;
            }
            x1 += (int)(skip * x1delta);
            x2 += (int)(skip * x2delta);
            y += (int)skip;
        }
        if (bottom > clip.bottom) {
            bottom = (clip.bottom > y) ? (int)clip.bottom : y;
        }
    }
    for (; y < bottom; y++) {
        if (x1 < x2) {
            GvWinFillRect(dc, x1, y, x2 - x1, 1, (y < halfway) ? topColor : bottomColor);
        }
        x1 += x1delta;
        x2 += x2delta;
    }
    GvWinReleaseDrawableDC(drawable, dc, &state);
}
