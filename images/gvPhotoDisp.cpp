/*
 * gvPhotoDisp.cpp --
 *
 *	How photos reach the screen: one instance per display and colormap holding the picture
 *	reduced to the visual's colours in a pixmap, shared colour tables per (display,
 *	colormap, palette, gamma), and incremental error-diffusion dithering.
 */
#include "gvPhotoInt.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

/* The process-wide table of colour tables, keyed by GvColorTableId (six words). */
static Tcl_HashTable colorTableTable;
// Stays 0 until the first AcquireColorTable call creates the hash table. DisposeColorTable and
// ReclaimTableColors work only on tables which that call has made, so they use the hash table
// without testing this flag.
static int colorTableTableInit = 0;
TCL_DECLARE_MUTEX(colorTableMutex)

#define GV_CT_KEY_WORDS ((int)(sizeof(GvColorTableId) / sizeof(int)))

/* Number of set bits. */
GV_LOCAL int BitCount(unsigned long mask)
{
    int n = 0;
    // Each round clears the lowest set bit, so the loop runs once per set bit: 0xF800 takes five
    // rounds, and a zero mask gives 0 at once.
    for (; mask != 0; mask &= mask - 1) {
        n++;
    }
    return n;
}

/* 2 raised to n, capped so that it never overflows. */
GV_LOCAL inline int PowerOfTwo(int n)
{
    // The cap 1 << 24 equals 256 * 256 * 256, the largest product GvPhotoPaletteFits can compare
    // with it, so a visual deeper than 24 bits is not refused a palette because of the cap. A
    // negative n counts as 0 and gives 1.
    return (n >= 24) ? (1 << 24) : (1 << (n < 0 ? 0 : n));
}

/* The default palette uid of a visual. */
Gv_Uid GvPhotoDefaultPalette(XVisualInfo *v)
{
    // Rows are for depths 3 to 15, indexed by depth - 3. The product of each row stays within the
    // cells of that depth: depth 8 takes 7/7/4, which is 196 of 256 colours. Keep this true when
    // editing a row.
    static const int table[13][3] = {
        {2, 2, 2},   {2, 3, 2},   {3, 4, 2},    {4, 5, 3},    {5, 6, 4},    {7, 7, 4},   {8, 10, 6},
        {10, 12, 8}, {14, 15, 9}, {16, 20, 12}, {20, 24, 16}, {26, 30, 20}, {32, 32, 30}};
    int nRed, nGreen, nBlue, grey = 0;
    switch (v->c_class) {
    case StaticGray:
    case GrayScale:
        nRed = nGreen = nBlue = PowerOfTwo(v->depth);
        grey = 1;
        break;
    case StaticColor:
    case PseudoColor:
        // The two depth tests keep the index within the 13 rows. Depths 1 and 2 are too small for
        // a colour cube of two levels per channel, which needs 8 cells, so they get the grey
        // palette "2".
        if (v->depth > 15) {
            nRed = nGreen = nBlue = 32;
        } else if (v->depth >= 3) {
            nRed = table[v->depth - 3][0];
            nGreen = table[v->depth - 3][1];
            nBlue = table[v->depth - 3][2];
        } else {
            nRed = nGreen = nBlue = 2;
            grey = 1;
        }
        break;
    default:
        // On the remaining visual classes each channel has its own bits, so the level counts come
        // from the masks: 5, 6 and 5 mask bits give "32/64/32".
        nRed = PowerOfTwo(BitCount(v->red_mask));
        nGreen = PowerOfTwo(BitCount(v->green_mask));
        nBlue = PowerOfTwo(BitCount(v->blue_mask));
        break;
    }
    char buf[64];
    if (grey) {
        snprintf(buf, sizeof(buf), "%d", nRed);
    } else {
        snprintf(buf, sizeof(buf), "%d/%d/%d", nRed, nGreen, nBlue);
    }
    return Gv_GetUid(buf);
}

/*
 * ParsePalette --
 *	Reads "N" or "R/G/B" (decimal, nothing after). Returns the number of values (1 or 3),
 *	0 when the text is neither.
 */
GV_LOCAL int ParsePalette(const char *s, int *r, int *g, int *b)
{
    char tail;
    // The extra %c detects trailing text: "6/6/6x" converts four items and is refused. "6/6" fails
    // here with two, and fails below too, because the slash lands in tail. Signs and ranges are
    // not checked, so callers must do that.
    if (sscanf(s, "%d/%d/%d%c", r, g, b, &tail) == 3) {
        return 3;
    }
    if (sscanf(s, "%d%c", r, &tail) == 1) {
        *g = *b = *r;
        return 1;
    }
    return 0;
}

/* 1 if the palette text can be shown on the visual. */
int GvPhotoPaletteFits(const char *palette, XVisualInfo *v)
{
    int r, g, b;
    int n = ParsePalette(palette, &r, &g, &b);
    // At least two levels are needed because Level divides by n - 1.
    if (n == 0 || r < 2 || g < 2 || b < 2 || r > 256 || g > 256 || b > 256) {
        return 0;
    }
    switch (v->c_class) {
    case StaticGray:
    case GrayScale:
        return n == 1 && r <= PowerOfTwo(v->depth);
    case StaticColor:
    case PseudoColor:
        if (n == 1) {
            return r <= PowerOfTwo(v->depth);
        }
        // A colour-mapped visual needs one cell for every combination of levels, so the product
        // counts: at depth 8, 6/6/6 needs 216 cells and fits, while 7/7/7 needs 343 and does not.
        // Visuals with channel masks compare each channel on its own instead.
        return (int64_t)r * g * b <= PowerOfTwo(v->depth);
    default:
        return r <= PowerOfTwo(BitCount(v->red_mask)) && g <= PowerOfTwo(BitCount(v->green_mask)) &&
               b <= PowerOfTwo(BitCount(v->blue_mask));
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Colour tables.                                                                             */

/* Frees the colours the table holds (its pixel map). */
GV_LOCAL void FreeTableColors(GvColorTable *ct)
{
    if (ct->pixelMap != NULL) {
        if (ct->numColors > 0) {
            XFreeColors(ct->id.display, ct->id.colormap, ct->pixelMap, ct->numColors, 0);
        }
        Tcl_Free((char *)ct->pixelMap);
        ct->pixelMap = NULL;
    }
    ct->numColors = 0;
}

/* Frees an unused table: colours, the colormap reference and the hash entry. */
GV_LOCAL void DisposeColorTable(ClientData clientData)
{
    GvColorTable *ct = (GvColorTable *)clientData;
    ct->flags &= ~GV_CT_DISPOSE_PENDING;
    /* The display may have been closed while the table waited for idle time. */
    if (GvGetDisplay(ct->id.display) != NULL) {
        FreeTableColors(ct);
        Gv_FreeColormap(ct->id.display, ct->id.colormap);
    } else if (ct->pixelMap != NULL) {
        // With the display gone there is no connection to return colours or the colormap through,
        // so only the process memory is released.
        Tcl_Free((char *)ct->pixelMap);
    }
    // The key is read from ct itself, so the entry has to be found and deleted before ct is freed.
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&colorTableTable, (char *)&ct->id);
    if (hPtr == NULL) {
        Tcl_Panic("DisposeColorTable couldn't find hash entry");
    }
    Tcl_DeleteHashEntry(hPtr);
    Tcl_Free((char *)ct);
}

/*
 * ReclaimTableColors --
 *	Frees the colours of tables of the same display and colormap that nobody shows now,
 *	until `needed` colours are free. 1 if enough could be freed.
 */
GV_LOCAL int ReclaimTableColors(GvColorTable *ct, int needed)
{
    // The first pass only counts. If the total falls short, no table loses its colours for an
    // allocation that would fail anyway.
    int available = 0;
    Tcl_HashSearch search;
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&colorTableTable, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        GvColorTable *o = (GvColorTable *)Tcl_GetHashValue(h);
        // A table qualifies when liveRefCount is 0, even if refCount is not: an instance waiting
        // for its idle release still refers to it but no longer shows it.
        if (o != ct && o->id.display == ct->id.display && o->id.colormap == ct->id.colormap &&
            o->liveRefCount == 0 &&
            (o->id.palette != ct->id.palette || o->id.gamma != ct->id.gamma)) {
            available += o->numColors;
        }
    }
    if (available < needed) {
        return 0;
    }
    int freed = 0;
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&colorTableTable, &search);
         h != NULL && freed < needed; h = Tcl_NextHashEntry(&search)) {
        GvColorTable *o = (GvColorTable *)Tcl_GetHashValue(h);
        if (o != ct && o->id.display == ct->id.display && o->id.colormap == ct->id.colormap &&
            o->liveRefCount == 0 && o->numColors > 0 &&
            (o->id.palette != ct->id.palette || o->id.gamma != ct->id.gamma)) {
            freed += o->numColors;
            // The emptied table stays in the hash table with numColors 0, which makes
            // AcquireColorTable fill it again when its key is next asked for. Whole tables are
            // freed, so the total may exceed what was needed.
            FreeTableColors(o);
        }
    }
    return 1;
}

/* A 16-bit component of level i of n, with gamma correction by igam. */
GV_LOCAL inline unsigned short Level(int i, int n, double igam)
{
    // On a true-colour visual the three channels share one loop that runs to the largest count, so
    // a shorter channel runs past its end and repeats full intensity. With 32/64/32, red stays at
    // 65535 from i = 31 on.
    if (i > n - 1) {
        i = n - 1;
    }
    if (igam == 1.0) {
        // Level 0 is 0 and level n - 1 is 65535; level 2 of 6 is 2 * 65535 / 5 = 26214. The 64-bit
        // product keeps the multiplication from overflowing.
        return (unsigned short)((int64_t)i * 65535 / (n - 1));
    }
    return (unsigned short)(65535.0 * pow((double)i / (n - 1), igam));
}

/* trunc(255.99 * intensity ^ gamma) of a 16-bit component. */
GV_LOCAL inline unsigned char Quant(unsigned short c, double gamma)
{
    double f = c / 65535.0;
    if (gamma != 1.0) {
        f = pow(f, gamma);
    }
    // Applying gamma undoes the inverse gamma of Level, so the result is on the same 0 to 255
    // scale as the image data and can be subtracted from it. With gamma 1, 26214 gives 255.99 *
    // 0.4, truncated to 102; the factor 255.99 makes full intensity 255 and not 256.
    return (unsigned char)(255.99 * f);
}

/*
 * FillColorTable --
 *	Allocates the palette's colours (shrinking the palette while the colormap cannot give
 *	them, down to black and white) and builds the lookup tables.
 */
GV_LOCAL void FillColorTable(GvColorTable *ct)
{
    int nRed, nGreen, nBlue;
    int n = ParsePalette(ct->id.palette, &nRed, &nGreen, &nBlue);
    int mono = (n != 3);
    // Unreadable text is also mono, and with two levels it skips the loop below and ends as black
    // and white.
    if (n == 0) {
        nRed = nGreen = nBlue = 2;
    }
    double gamma = ct->id.gamma;
    double igam = 1.0 / gamma;
    int trueColor = ct->visualInfo.c_class == TrueColor || ct->visualInfo.c_class == DirectColor;

    // A grey palette of two levels or fewer allocates nothing: leaving the loop at the bottom
    // means black and white, which is drawn as a 1-bit image without a pixel map.
    while (!mono || nRed > 2) {
        int numColors;
        if (trueColor) {
            if (mono) {
                nGreen = nBlue = nRed;
            }
            // Channels are independent on these visuals, so entry i carries level i of all three
            // at once and the largest count is enough: 32/64/32 needs 64 allocations, not 65536.
            numColors = nRed;
            if (nGreen > numColors) {
                numColors = nGreen;
            }
            if (nBlue > numColors) {
                numColors = nBlue;
            }
        } else {
            numColors = mono ? nRed : nRed * nGreen * nBlue;
        }
        XColor *colors = (XColor *)Tcl_Alloc((unsigned)(numColors * sizeof(XColor)));
        for (int i = 0; i < numColors; i++) {
            if (trueColor) {
                colors[i].red = Level(i, nRed, igam);
                colors[i].green = Level(i, nGreen, igam);
                colors[i].blue = Level(i, nBlue, igam);
            } else if (mono) {
                colors[i].red = colors[i].green = colors[i].blue = Level(i, nRed, igam);
            } else {
                // The index is a mixed-radix number with blue running fastest. For 4/5/3, i = 37
                // gives r = 37 / 15 = 2, g = 12 % 5 = 2 and b = 1, and 2 * 15 + 2 * 3 + 1 leads
                // back to 37.
                int r = i / (nGreen * nBlue), g = (i / nBlue) % nGreen, b = i % nBlue;
                colors[i].red = Level(r, nRed, igam);
                colors[i].green = Level(g, nGreen, igam);
                colors[i].blue = Level(b, nBlue, igam);
            }
            colors[i].flags = DoRed | DoGreen | DoBlue;
        }
        unsigned long *pixels = (unsigned long *)Tcl_Alloc((unsigned)(numColors * sizeof(long)));
        int got = 0;
        for (; got < numColors; got++) {
            // XAllocColor overwrites its argument with the colour actually granted. Working on a
            // copy leaves the requested values in colors[], from which the colorQuant entries are
            // computed below.
            XColor c = colors[got];
            if (!XAllocColor(ct->id.display, ct->id.colormap, &c)) {
                // Ask for all the colours still missing, not just this one, so that idle tables
                // are emptied only when that could complete the palette. The failed colour is then
                // tried once more.
                if (ReclaimTableColors(ct, numColors - got) &&
                    XAllocColor(ct->id.display, ct->id.colormap, &c)) {
                    pixels[got] = c.pixel;
                    continue;
                }
                break;
            }
            pixels[got] = c.pixel;
        }
        if (got == numColors) {
            if (!mono) {
                ct->flags |= GV_CT_COLOR_WINDOW;
            }
            ct->numColors = numColors;
            ct->pixelMap = pixels;
            for (int i = 0; i < 256; i++) {
                // Rounds the 8-bit value to the nearest level: with 6 levels, i = 100 gives (500 +
                // 127) / 255 = 2. The ends stay exact, 0 giving level 0 and 255 giving the top
                // level.
                int r = ((nRed - 1) * i + 127) / 255;
                int g = ((nGreen - 1) * i + 127) / 255;
                int b = ((nBlue - 1) * i + 127) / 255;
                if (mono) {
                    ct->colorQuant[0][i] = Quant(colors[r].red, gamma);
                    ct->redValues[i] = pixels[r];
                } else if (trueColor) {
                    // Each channel keeps only its own mask bits of the allocated pixel, so the
                    // three values can later be added into one pixel without carrying into each
                    // other.
                    ct->redValues[i] = pixels[r] & ct->visualInfo.red_mask;
                    ct->greenValues[i] = pixels[g] & ct->visualInfo.green_mask;
                    ct->blueValues[i] = pixels[b] & ct->visualInfo.blue_mask;
                    ct->colorQuant[0][i] = Quant(colors[r].red, gamma);
                    ct->colorQuant[1][i] = Quant(colors[g].green, gamma);
                    ct->colorQuant[2][i] = Quant(colors[b].blue, gamma);
                } else {
                    // These are not pixels but parts of an index: their sum r * nGreen * nBlue + g
                    // * nBlue + b is the position of the colour in pixelMap, in the order used
                    // when colors[] was filled.
                    ct->redValues[i] = (unsigned long)(r * nGreen * nBlue);
                    ct->greenValues[i] = (unsigned long)(g * nBlue);
                    ct->blueValues[i] = (unsigned long)b;
                    ct->colorQuant[0][i] = Quant(colors[r * nGreen * nBlue].red, gamma);
                    ct->colorQuant[1][i] = Quant(colors[g * nBlue].green, gamma);
                    ct->colorQuant[2][i] = Quant(colors[b].blue, gamma);
                }
            }
            Tcl_Free((char *)colors);
            return;
        }
        if (got > 0) {
            // Give back the partial allocation before shrinking, otherwise these cells would stay
            // occupied and the smaller palette would have less room.
            XFreeColors(ct->id.display, ct->id.colormap, pixels, got, 0);
        }
        Tcl_Free((char *)pixels);
        Tcl_Free((char *)colors);
        if (mono) {
            nRed /= 2;
        } else if (nRed == 2 && nGreen == 2 && nBlue == 2) {
            mono = 1;
            nRed = 2;
        } else {
            // Reduces each channel to about three quarters, rounded so that it settles at 2: 6
            // becomes 5, 4, 3, 2, and 2 stays 2. Every channel therefore reaches 2/2/2 in the end,
            // and the branch above stops the loop.
            nRed = (3 * nRed + 2) / 4;
            nGreen = (3 * nGreen + 2) / 4;
            nBlue = (3 * nBlue + 2) / 4;
        }
    }
    ct->flags |= GV_CT_BLACK_AND_WHITE;
}

/* Attaches the instance to the colour table of its key, making and filling it if needed. */
GV_LOCAL void AcquireColorTable(GvPhotoInstance *instancePtr)
{
    Tcl_MutexLock(&colorTableMutex);
    if (!colorTableTableInit) {
        Tcl_InitHashTable(&colorTableTable, GV_CT_KEY_WORDS);
        colorTableTableInit = 1;
    }
    Tcl_MutexUnlock(&colorTableMutex);
    GvColorTableId id;
    // The hash table compares the key as raw words, so any padding must be zero too; otherwise
    // equal ids could miss each other.
    memset(&id, 0, sizeof(id));
    id.display = instancePtr->display;
    id.colormap = instancePtr->colormap;
    id.gamma = instancePtr->gamma;
    id.palette = instancePtr->palette;
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&colorTableTable, (char *)&id, &isNew);
    GvColorTable *ct;
    if (isNew) {
        ct = (GvColorTable *)Tcl_Alloc(sizeof(GvColorTable));
        memset(ct, 0, sizeof(GvColorTable));
        ct->id = id;
        // The table holds its own colormap reference, since it can outlive the instance that
        // created it. DisposeColorTable gives it back.
        Gv_PreserveColormap(id.display, id.colormap);
        // Must be set before FillColorTable runs, which picks its layout from the visual class and
        // masks.
        ct->visualInfo = instancePtr->visualInfo;
        Tcl_SetHashValue(hPtr, ct);
    } else {
        ct = (GvColorTable *)Tcl_GetHashValue(hPtr);
    }
    // refCount keeps the structure alive; liveRefCount counts the users that show it now and
    // protects its colours from ReclaimTableColors.
    ct->refCount++;
    ct->liveRefCount++;
    instancePtr->colorTable = ct;
    // The table was unused and waiting for its idle disposal; without the cancel it would be freed
    // under its new user.
    if (ct->flags & GV_CT_DISPOSE_PENDING) {
        Tcl_CancelIdleCall(DisposeColorTable, (ClientData)ct);
        ct->flags &= ~GV_CT_DISPOSE_PENDING;
    }
    // Zero colours means a new table or one emptied by ReclaimTableColors. A black-and-white table
    // also has zero, but that is its finished state, so the flag keeps it from being tried again.
    if (ct->numColors == 0 && !(ct->flags & GV_CT_BLACK_AND_WHITE)) {
        FillColorTable(ct);
    }
}

/* Drops a reference to a table; the last one disposes of it now (force) or at idle time. */
GV_LOCAL void ReleaseColorTable(GvColorTable *ct, int force)
{
    if (--ct->refCount > 0) {
        return;
    }
    if (force) {
        if (ct->flags & GV_CT_DISPOSE_PENDING) {
            Tcl_CancelIdleCall(DisposeColorTable, (ClientData)ct);
        }
        DisposeColorTable((ClientData)ct);
    } else if (!(ct->flags & GV_CT_DISPOSE_PENDING)) {
        // Waiting for idle time lets a table whose key is asked for again soon be picked up with
        // its colours still allocated. The flag keeps a second idle call from being queued.
        Tcl_DoWhenIdle(DisposeColorTable, (ClientData)ct);
        ct->flags |= GV_CT_DISPOSE_PENDING;
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Instances.                                                                                 */

/* The idle-time release of an instance nobody uses any more. */
GV_LOCAL void ReleasePhotoInstance(ClientData clientData)
{
    GvFreePhotoInstanceNow((GvPhotoInstance *)clientData);
}

/*
 * GvResizePhotoInstance --
 *	Makes the pixmap and the error buffer match the master's size, keeping what lies in the
 *	valid region's bounding box.
 */
void GvResizePhotoInstance(GvPhotoInstance *instancePtr)
{
    GvPhotoMaster *masterPtr = instancePtr->master;
    XRectangle box;
    GvClipBox(masterPtr->validRegion, &box);
    int w = masterPtr->width, h = masterPtr->height;
    int changed = (w != instancePtr->width || h != instancePtr->height);
    if (changed || instancePtr->pixels == None) {
        // A pixmap cannot have a zero side, so an empty photo gets a 1 by 1 pixmap.
        Pixmap newPixmap = Gv_GetPixmap(
            instancePtr->display, RootWindow(instancePtr->display, instancePtr->visualInfo.screen),
            (w > 0) ? w : 1, (h > 0) ? h : 1, instancePtr->visualInfo.depth);
        GvSetPixmapColormap(newPixmap, instancePtr->colormap);
        if (instancePtr->pixels != None) {
            if (box.width > 0 && box.height > 0) {
                XCopyArea(instancePtr->display, instancePtr->pixels, newPixmap, instancePtr->gc,
                          box.x, box.y, box.width, box.height, box.x, box.y);
            }
            Gv_FreePixmap(instancePtr->display, instancePtr->pixels);
        }
        instancePtr->pixels = newPixmap;
    }
    if (changed || instancePtr->error == NULL) {
        signed char *newError = NULL;
        // Three error bytes per pixel, one per channel. An empty photo or a failed allocation
        // leaves the buffer NULL: GvDitherPhotoInstance then draws nothing, and
        // GvConfigurePhotoInstance calls here again next time.
        if ((int64_t)w * h > 0) {
            newError = (signed char *)Tcl_AttemptAlloc((unsigned)((size_t)w * h * 3));
        }
        if (newError != NULL) {
            memset(newError, 0, (size_t)w * h * 3);
            // The errors are carried over along with the pixels so that later dithering can
            // continue from them. The copy is limited to both the old and the new size, since the
            // valid box may exceed either.
            if (instancePtr->error != NULL) {
                int copyW = box.x + box.width, copyH = box.y + box.height;
                if (copyW > w) {
                    copyW = w;
                }
                if (copyH > h) {
                    copyH = h;
                }
                if (copyW > instancePtr->width) {
                    copyW = instancePtr->width;
                }
                if (copyH > instancePtr->height) {
                    copyH = instancePtr->height;
                }
                for (int row = box.y; row < copyH; row++) {
                    if (copyW > box.x) {
                        // The two buffers have different row lengths, so rows are copied one by
                        // one. Going from width 10 to 14, row 2 at x = 3 moves from byte (20 + 3)
                        // * 3 = 69 to (28 + 3) * 3 = 93.
                        memcpy(newError + ((size_t)row * w + box.x) * 3,
                               instancePtr->error + ((size_t)row * instancePtr->width + box.x) * 3,
                               (size_t)(copyW - box.x) * 3);
                    }
                }
            }
        }
        if (instancePtr->error != NULL) {
            Tcl_Free((char *)instancePtr->error);
        }
        instancePtr->error = newError;
    }
    // Updated last, because the copy above still needs the old width as the row length of the old
    // buffer.
    instancePtr->width = w;
    instancePtr->height = h;
}

/* Dithers the master's valid bounding box into the instance. */
GV_LOCAL void DitherValidBox(GvPhotoInstance *instancePtr)
{
    XRectangle box;
    // The bounding box may include pixels outside the valid region; they are dithered as well, but
    // GvPhotoDisplay clips them away.
    GvClipBox(instancePtr->master->validRegion, &box);
    if (box.width > 0 && box.height > 0) {
        GvDitherPhotoInstance(instancePtr, box.x, box.y, box.width, box.height);
    }
}

/*
 * GvConfigurePhotoInstance --
 *	Brings the instance up to date with its master: palette and gamma (a new colour table
 *	when they changed), the scratch image, the size; redithers when anything changed.
 */
void GvConfigurePhotoInstance(GvPhotoInstance *instancePtr)
{
    GvPhotoMaster *masterPtr = instancePtr->master;
    // A master palette that is unset, malformed or too large for this visual is ignored here
    // without an error, so two instances of one photo can use different palettes.
    Gv_Uid palette = instancePtr->defaultPalette;
    if (masterPtr->palette != NULL && masterPtr->palette[0] != '\0' &&
        GvPhotoPaletteFits(masterPtr->palette, &instancePtr->visualInfo)) {
        palette = masterPtr->palette;
    }
    int tableChanged = 0;
    GvColorTable *ct = instancePtr->colorTable;
    if (ct == NULL || ct->id.colormap != instancePtr->colormap || ct->id.palette != palette ||
        ct->id.gamma != masterPtr->gamma) {
        // AcquireColorTable builds its key from these two fields, so they must be set first.
        instancePtr->palette = palette;
        instancePtr->gamma = masterPtr->gamma;
        if (ct != NULL) {
            // Giving up the old table before acquiring the new one lets ReclaimTableColors take
            // its colours if the colormap is full. The release is not forced, so the table itself
            // stays valid until idle time.
            ct->liveRefCount--;
            ReleaseColorTable(ct, 0);
        }
        AcquireColorTable(instancePtr);
        tableChanged = 1;
        int bitsPerPixel = (instancePtr->colorTable->flags & GV_CT_BLACK_AND_WHITE)
                               ? 1
                               : instancePtr->visualInfo.depth;
        if (instancePtr->image == NULL || instancePtr->image->bits_per_pixel != bitsPerPixel) {
            if (instancePtr->image != NULL) {
                XDestroyImage(instancePtr->image);
            }
            // Only a 1 by 1 frame without data is made here. GvDitherPhotoInstance sets the size,
            // row length and buffer for each run, so the image is replaced only when its depth
            // must change.
            instancePtr->image = XCreateImage(
                instancePtr->display, instancePtr->visualInfo.visual, (unsigned)bitsPerPixel,
                (bitsPerPixel > 1) ? ZPixmap : XYBitmap, 0, NULL, 1, 1, 32, 0);
            instancePtr->image->bitmap_unit = 32;
            instancePtr->image->byte_order = LSBFirst;
        }
    }
    if (instancePtr->pixels == None || instancePtr->error == NULL ||
        instancePtr->width != masterPtr->width || instancePtr->height != masterPtr->height) {
        GvResizePhotoInstance(instancePtr);
    }
    // A new size alone does not lead to dithering, because GvResizePhotoInstance has already
    // carried over the pixels and errors of the valid box.
    if ((masterPtr->flags & GV_PHOTO_IMAGE_CHANGED) || tableChanged) {
        DitherValidBox(instancePtr);
    }
}

/*
 * GvPhotoGet --
 *	getProc: the instance for the window's display and colormap, shared and counted; a new
 *	one is configured and dithered.
 */
ClientData GvPhotoGet(Gv_Window gvwin, ClientData masterData)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)masterData;
    Display *display = Gv_Display(gvwin);
    Colormap colormap = Gv_Colormap(gvwin);
    for (GvPhotoInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        if (p->display == display && p->colormap == colormap) {
            // At zero users the instance is still in the list with its idle release queued.
            // Cancelling that call revives it, and the live count that GvPhotoFree took off is put
            // back.
            if (p->refCount == 0) {
                Tcl_CancelIdleCall(ReleasePhotoInstance, (ClientData)p);
                if (p->colorTable != NULL) {
                    p->colorTable->liveRefCount++;
                }
            }
            p->refCount++;
            return p;
        }
    }
    GvPhotoInstance *instancePtr = (GvPhotoInstance *)Tcl_Alloc(sizeof(GvPhotoInstance));
    memset(instancePtr, 0, sizeof(GvPhotoInstance));
    instancePtr->master = masterPtr;
    instancePtr->display = display;
    instancePtr->colormap = colormap;
    Gv_PreserveColormap(display, colormap);
    instancePtr->refCount = 1;
    instancePtr->next = masterPtr->instances;
    masterPtr->instances = instancePtr;

    XVisualInfo tmpl;
    memset(&tmpl, 0, sizeof(tmpl));
    tmpl.visualid = Gv_Visual(gvwin)->visualid;
    tmpl.screen = Gv_ScreenNumber(gvwin);
    int n;
    XVisualInfo *info = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &tmpl, &n);
    if (info == NULL || n < 1) {
        Tcl_Panic("ImgPhotoGet couldn't find visual for window");
    }
    // Copied by value because the array from XGetVisualInfo is freed on the next line.
    instancePtr->visualInfo = *info;
    XFree(info);
    instancePtr->defaultPalette = GvPhotoDefaultPalette(&instancePtr->visualInfo);

    XGCValues values;
    XColor *white = Gv_GetColor(NULL, gvwin, Gv_GetUid("white"));
    XColor *black = Gv_GetColor(NULL, gvwin, Gv_GetUid("black"));
    // White foreground and black background are what the 1-bit images of GvDitherPhotoInstance
    // rely on. If a named colour cannot be had, the screen's own white or black pixel is used.
    values.foreground = (white != NULL) ? white->pixel : WhitePixelOfScreen(Gv_Screen(gvwin));
    values.background = (black != NULL) ? black->pixel : BlackPixelOfScreen(Gv_Screen(gvwin));
    values.graphics_exposures = False;
    instancePtr->gc = Gv_GetGC(gvwin, GCForeground | GCBackground | GCGraphicsExposures, &values);
    if (white != NULL) {
        Gv_FreeColor(white);
    }
    if (black != NULL) {
        Gv_FreeColor(black);
    }

    // The structure was zeroed, so colorTable is NULL and this call goes through every step:
    // table, scratch image, pixmap, error buffer and dithering.
    GvConfigurePhotoInstance(instancePtr);
    // Being last in the list right after insertion at its head means the list was empty, so this
    // is the photo's first instance. The changed area is empty; the call only passes on the size.
    if (instancePtr->next == NULL) {
        Gv_ImageChanged(masterPtr->imageMaster, 0, 0, 0, 0, masterPtr->width, masterPtr->height);
    }
    if (!(masterPtr->flags & GV_PHOTO_IMAGE_CHANGED)) {
        DitherValidBox(instancePtr);
    }
    return instancePtr;
}

/*
 * GvDitherPhotoInstance --
 *	Maps the rectangle's pixels to the instance's colours (error diffusion continued from
 *	the stored errors, or a direct copy on a full-colour visual) and draws them into the
 *	instance's pixmap, in strips of about 64 K pixels.
 */
void GvDitherPhotoInstance(GvPhotoInstance *instancePtr, int x, int y, int width, int height)
{
    GvPhotoMaster *masterPtr = instancePtr->master;
    GvColorTable *ct = instancePtr->colorTable;
    XImage *image = instancePtr->image;
    if (ct == NULL || image == NULL || instancePtr->error == NULL || masterPtr->pix24 == NULL ||
        instancePtr->pixels == None) {
        return;
    }
    // Only the right and bottom edges are clipped; callers must pass x and y that are not
    // negative.
    if (x + width > masterPtr->width) {
        width = masterPtr->width - x;
    }
    if (y + height > masterPtr->height) {
        height = masterPtr->height - y;
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    int nRed, nGreen, nBlue;
    ParsePalette(ct->id.palette, &nRed, &nGreen, &nBlue);
    int trueColor = ct->visualInfo.c_class == TrueColor || ct->visualInfo.c_class == DirectColor;
    // With 256 levels per channel each 8-bit value has its own level, so there is no error to
    // spread and the error buffer is left untouched.
    int noDither = trueColor && nRed >= 256 && nGreen >= 256 && nBlue >= 256;
    int bw = (ct->flags & GV_CT_BLACK_AND_WHITE) != 0;
    int colorWindow = (ct->flags & GV_CT_COLOR_WINDOW) != 0;
    int colorImage = (masterPtr->flags & GV_PHOTO_COLOR_IMAGE) != 0;
    int imgW = masterPtr->width;

    // A width of 1000 gives 66 lines per strip; a width above 65535 gives one line, so there is
    // always progress.
    int lines = 1 + 65535 / width;
    if (lines > height) {
        lines = height;
    }
    int bpp = image->bits_per_pixel;
    // Bytes per row, rounded up to a multiple of 4: 5 pixels at 24 bits need 15 bytes and get 16.
    int bytesPerLine = (((bpp * width + 31) >> 3)) & ~3;
    char *data = (char *)Tcl_AttemptAlloc((unsigned)(bytesPerLine * lines + 4));
    if (data == NULL) {
        return;
    }
    image->width = width;
    image->height = lines;
    image->bytes_per_line = bytesPerLine;
    image->data = data;

    for (int yStart = y; yStart < y + height; yStart += lines) {
        int stripH = (y + height - yStart < lines) ? y + height - yStart : lines;
        image->height = stripH;
        // Needed for every strip, since the buffer is reused and the 1-bit branch only sets bits
        // and never clears them.
        memset(data, 0, (size_t)bytesPerLine * stripH);
        for (int py = yStart; py < yStart + stripH; py++) {
            const unsigned char *src = masterPtr->pix24 + ((size_t)py * imgW + x) * 4;
            char *dstLine = data + (size_t)(py - yStart) * bytesPerLine;
            if (colorWindow || noDither) {
                // The errors are addressed with the master's width, so the instance must already
                // have been resized to the master. Because positions are those of the whole image,
                // a strip picks up the errors left by the strip above it.
                signed char *err = instancePtr->error + ((size_t)py * imgW + x) * 3;
                for (int px = x; px < x + width; px++, src += 4, err += 3) {
                    int c[3];
                    for (int k = 0; k < 3; k++) {
                        // A grey photo uses its first byte for all three channels.
                        int s = src[colorImage ? k : 0];
                        if (noDither) {
                            c[k] = s;
                            continue;
                        }
                        int sum = 0;
                        // The tests are against the image edge, not the rectangle's, so errors
                        // stored by earlier calls outside the rectangle flow in and no seam shows.
                        // These are the Floyd-Steinberg weights, 7 from the left and 1, 5 and 3
                        // from the row above, collected instead of pushed forward.
                        if (px > 0) {
                            sum += 7 * err[k - 3];
                        }
                        if (py > 0) {
                            const signed char *above = err - (size_t)imgW * 3;
                            if (px > 0) {
                                sum += above[k - 3];
                            }
                            sum += 5 * above[k];
                            if (px + 1 < imgW) {
                                sum += 3 * above[k + 3];
                            }
                        }
                        // 2056 is 128 * 16 + 8: it keeps the sum from going negative before the
                        // shift and rounds to nearest. Errors of 10 left, -4, 6 and 2 above give
                        // 70 - 4 + 30 + 6 = 102, then 2158 >> 4 = 134, less 128 is 6, so a source
                        // of 100 becomes 106.
                        int v = ((sum + 2056) >> 4) - 128 + s;
                        v = (v < 0) ? 0 : (v > 255 ? 255 : v);
                        int q = ct->colorQuant[k][v];
                        // Continuing with 6 levels and gamma 1, 106 maps to 102 and leaves an
                        // error of 4. Even with two levels the error stays within -127 to 127, so
                        // it fits a signed char.
                        err[k] = (signed char)(v - q);
                        c[k] = v;
                    }
                    unsigned long pixel =
                        ct->redValues[c[0]] + ct->greenValues[c[1]] + ct->blueValues[c[2]];
                    if (bpp == 8) {
                        dstLine[px - x] = (char)pixel;
                    } else {
                        image->f.put_pixel(image, px - x, py - yStart, pixel);
                    }
                }
            } else {
                /* Grey and black-and-white tables: one error byte per pixel. */
                signed char *err = instancePtr->error + ((size_t)py * imgW + x) * 3;
                for (int px = x; px < x + width; px++, src += 4, err++) {
                    int s =
                        colorImage ? (11 * src[0] + 16 * src[1] + 5 * src[2] + 16) >> 5 : src[0];
                    int sum = 0;
                    if (px > 0) {
                        sum += 7 * err[-1];
                    }
                    if (py > 0) {
                        const signed char *above = err - (size_t)imgW * 3;
                        if (px > 0) {
                            sum += above[-1];
                        }
                        sum += 5 * above[0];
                        if (px + 1 < imgW) {
                            sum += 3 * above[1];
                        }
                    }
                    int v = ((sum + 2056) >> 4) - 128 + s;
                    v = (v < 0) ? 0 : (v > 255 ? 255 : v);
                    // A black-and-white table has no lookup entries, so the value is compared with
                    // the midpoint, and the error is the distance to 0 or to 255.
                    if (bw) {
                        /*
                         * The platform draws the 0 bits of a 1-bit image in the GC foreground
                         * (white) and the 1 bits in its background (black): dark pixels set.
                         */
                        if (v < 128) {
                            err[0] = (signed char)v;
                            // The leftmost pixel is the top bit: offset 10 sets 0x20 in byte 1.
                            // The MSBFirst order given to the image below has to match this.
                            dstLine[(px - x) >> 3] |= (char)(0x80 >> ((px - x) & 7));
                        } else {
                            err[0] = (signed char)(v - 255);
                        }
                    } else {
                        int q = ct->colorQuant[0][v];
                        err[0] = (signed char)(v - q);
                        // Looking up with q gives the same level as v would: with 6 levels, v =
                        // 106 gives q = 102, and both round to level 2.
                        unsigned long pixel = ct->redValues[q];
                        if (bpp == 8) {
                            dstLine[px - x] = (char)pixel;
                        } else {
                            image->f.put_pixel(image, px - x, py - yStart, pixel);
                        }
                    }
                }
            }
        }
        if (bw) {
            image->bitmap_bit_order = MSBFirst;
            image->bitmap_pad = 32;
        }
        GvPutImage(ct->pixelMap, ct->numColors, instancePtr->display, instancePtr->pixels,
                   instancePtr->gc, image, 0, 0, x, yStart, (unsigned)width, (unsigned)stripH);
    }
    // The scratch image outlives this buffer. Were the pointer left in place, a later
    // XDestroyImage would free the buffer again.
    image->data = NULL;
    Tcl_Free(data);
}

/*
 * Gv_DitherPhoto --
 *	Dithers the rectangle into every instance of the photo and moves the master's dither
 *	point past it when it continues the correctly dithered part.
 */
void Gv_DitherPhoto(Gv_PhotoHandle handle, int x, int y, int width, int height)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)handle;
    if (width <= 0 || height <= 0) {
        return;
    }
    for (GvPhotoInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        GvDitherPhotoInstance(p, x, y, width, height);
    }
    // All rows above ditherY, and row ditherY up to ditherX, count as correctly dithered. The
    // point moves only if the rectangle starts at or before it and reaches its row, so no gap is
    // skipped.
    if ((y < masterPtr->ditherY || (y == masterPtr->ditherY && x <= masterPtr->ditherX)) &&
        y + height > masterPtr->ditherY) {
        // Full-width rows move the point down at once: from (0, 40), rows 30 to 49 take it to (0,
        // 50).
        if (x == 0 && width == masterPtr->width) {
            masterPtr->ditherX = 0;
            masterPtr->ditherY = y + height;
        } else if (x <= masterPtr->ditherX) {
            // A partial width can extend just the current row, even if the rectangle is taller:
            // from (30, 10) in a photo 100 wide, x = 20 and width = 40 move the point to (60, 10).
            // Reaching the right edge wraps to the next row.
            masterPtr->ditherX = x + width;
            if (masterPtr->ditherX >= masterPtr->width) {
                masterPtr->ditherX = 0;
                masterPtr->ditherY++;
            }
        }
    }
}

/*
 * GvPhotoDisplay --
 *	displayProc: copies the area from the instance's pixmap, clipped to the valid region.
 */
void GvPhotoDisplay(ClientData instanceData, Display *display, Drawable drawable, int imageX,
                    int imageY, int width, int height, int drawableX, int drawableY)
{
    GvPhotoInstance *instancePtr = (GvPhotoInstance *)instanceData;
    if (instancePtr->pixels == None) {
        return;
    }
    GvSetRegion(display, instancePtr->gc, instancePtr->master->validRegion);
    // The region is in image coordinates, so its origin is shifted to where image pixel (0, 0)
    // would fall: showing imageX 20 at drawableX 150 gives 130.
    XSetClipOrigin(display, instancePtr->gc, drawableX - imageX, drawableY - imageY);
    XCopyArea(display, instancePtr->pixels, drawable, instancePtr->gc, imageX, imageY,
              (unsigned)width, (unsigned)height, drawableX, drawableY);
    // The same GC is used to draw into the pixmap when dithering and resizing, so a clip left
    // behind would cut off those drawings.
    XSetClipMask(display, instancePtr->gc, None);
    XSetClipOrigin(display, instancePtr->gc, 0, 0);
}

/*
 * GvFreePhotoInstanceNow --
 *	Frees an instance nobody uses: pixmap, GC, scratch image, error buffer, its colour
 *	table reference (forced) and the colormap reference; unlinks it from the master.
 */
void GvFreePhotoInstanceNow(GvPhotoInstance *instancePtr)
{
    // A direct call may come while the idle release is still queued; it must not run later on
    // freed memory.
    Tcl_CancelIdleCall(ReleasePhotoInstance, (ClientData)instancePtr);
    GvPhotoMaster *masterPtr = instancePtr->master;
    if (instancePtr->pixels != None) {
        Gv_FreePixmap(instancePtr->display, instancePtr->pixels);
    }
    if (instancePtr->gc != None) {
        Gv_FreeGC(instancePtr->display, instancePtr->gc);
    }
    if (instancePtr->image != NULL) {
        instancePtr->image->data = NULL;
        XDestroyImage(instancePtr->image);
    }
    if (instancePtr->error != NULL) {
        Tcl_Free((char *)instancePtr->error);
    }
    if (instancePtr->colorTable != NULL) {
        // Forced, so a table with no other user goes now and does not wait for idle time; a shared
        // one only loses a reference. liveRefCount is not touched, as GvPhotoFree lowers it when
        // the last user leaves.
        ReleaseColorTable(instancePtr->colorTable, 1);
    }
    for (GvPhotoInstance **pp = &masterPtr->instances; *pp != NULL; pp = &(*pp)->next) {
        if (*pp == instancePtr) {
            *pp = instancePtr->next;
            break;
        }
    }
    if (GvGetDisplay(instancePtr->display) != NULL) {
        Gv_FreeColormap(instancePtr->display, instancePtr->colormap);
    }
    Tcl_Free((char *)instancePtr);
}

/* freeProc: one user fewer; an unused instance goes at idle time unless used again first. */
void GvPhotoFree(ClientData instanceData, Display *)
{
    GvPhotoInstance *instancePtr = (GvPhotoInstance *)instanceData;
    if (--instancePtr->refCount > 0) {
        return;
    }
    // Only the live count drops here. The instance keeps its table reference and its place in the
    // master's list, where GvPhotoGet can find it until the idle call runs.
    if (instancePtr->colorTable != NULL) {
        instancePtr->colorTable->liveRefCount--;
    }
    Tcl_DoWhenIdle(ReleasePhotoInstance, (ClientData)instancePtr);
}
