/*
 * gvtestPs.cpp --
 *
 *	A canvas item type for the PostScript tests: "gvtestimage" items print a screen image of
 *	one colour through GvPostscriptImage, which no built-in item reaches.
 *	  .c create gvtestimage WIDTH HEIGHT RED GREEN BLUE
 *	The item's box is 0 0 1 1; it draws nothing on the screen.
 */
#include "gvCanvas.h"
#include <string.h>

// Adds a canvas item type whose real work happens while PostScript is generated. Creation parses
// five integers into the item's size and colour; the PostScript callback reads them back, fills an
// in-memory image with that colour and hands it to GvPostscriptImage. The configure, coords, scale
// and translate callbacks leave the item unchanged. Static initialization passes GvtestPsInit to
// GvtestRegister, and the type exists once that function has run.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* GvTestImageItem: allocated and freed by the canvas; no members own anything. */
typedef struct GvTestImageItem {
    // Must stay the first member, because the callbacks cast the Gv_Item pointer straight to
    // GvTestImageItem.
    Gv_Item header;
    int width, height;
    int rgb[3];
} GvTestImageItem;

static Gv_ConfigTemplate testImageSpecs[] = {
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

/* WIDTH HEIGHT RED GREEN BLUE. */
static int TestImageCreate(Tcl_Interp *interp, Gv_Canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[])
{
    GvTestImageItem *p = (GvTestImageItem *)itemPtr;
    if (objc != 5) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("expected WIDTH HEIGHT RED GREEN BLUE", -1));
        return TCL_ERROR;
    }
    // Parsing all five values before storing any means a bad argument leaves the item's size and
    // colour untouched.
    int v[5];
    for (int i = 0; i < 5; i++) {
        if (Tcl_GetIntFromObj(interp, objv[i], &v[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    p->width = v[0];
    p->height = v[1];
    for (int i = 0; i < 3; i++) {
        // Keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
        p->rgb[i] = v[2 + i] & 0xff;
    }
    itemPtr->x1 = itemPtr->y1 = 0;
    itemPtr->x2 = itemPtr->y2 = 1;
    return TCL_OK;
}

static int TestImageConfigure(Tcl_Interp *, Gv_Canvas, Gv_Item *, int, Tcl_Obj *const[], int)
{
    return TCL_OK;
}

static int TestImageCoords(Tcl_Interp *, Gv_Canvas, Gv_Item *, int, Tcl_Obj *const[])
{
    return TCL_OK;
}

static void TestImageDelete(Gv_Canvas, Gv_Item *, Display *) {}

static void TestImageDisplay(Gv_Canvas, Gv_Item *, Display *, Drawable, int, int, int, int) {}

static double TestImageToPoint(Gv_Canvas, Gv_Item *, double *)
{
    // A huge distance, so that a search for the item nearest a point has no reason to pick this
    // one.
    return 1.0e9;
}

static int TestImageToArea(Gv_Canvas, Gv_Item *, double *)
{
    return -1;
}

static void TestImageScale(Gv_Canvas, Gv_Item *, double, double, double, double) {}

static void TestImageTranslate(Gv_Canvas, Gv_Item *, double, double) {}

/* A screen image of the item's size and colour, written by GvPostscriptImage. */
static int TestImagePostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                               int prepass)
{
    GvTestImageItem *p = (GvTestImageItem *)itemPtr;
    Gv_Window gvwin = Gv_CanvasGvwin(canvas);
    // Created without data and with a row length of 0, so XCreateImage works out bytes_per_line,
    // which the allocation below needs.
    XImage *image = XCreateImage(Gv_Display(gvwin), Gv_Visual(gvwin), 32, ZPixmap, 0, NULL,
                                 (unsigned)p->width, (unsigned)p->height, 32, 0);
    // The extra 4 bytes keep the request above zero when the height is 0.
    image->data = (char *)Tcl_Alloc((unsigned)(image->bytes_per_line * p->height + 4));
    memset(image->data, 0, (size_t)image->bytes_per_line * p->height);
    Visual *visual = Gv_Visual(gvwin);
    unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    unsigned long pixel = 0;
    // Shifts each component to the lowest set bit of its channel mask: with a red mask of 0xff0000
    // the shift is 16, so red 0x80 gives 0x800000. A zero mask skips the search and adds nothing
    // to the pixel.
    for (int c = 0; c < 3; c++) {
        int shift = 0;
        while (masks[c] != 0 && !((masks[c] >> shift) & 1)) {
            shift++;
        }
        pixel |= ((unsigned long)p->rgb[c] << shift) & masks[c];
    }
    for (int y = 0; y < p->height; y++) {
        for (int x = 0; x < p->width; x++) {
            XPutPixel(image, x, y, pixel);
        }
    }
    int code = GvPostscriptImage(interp, gvwin, (Gv_PostscriptInfo)canvas->psInfo, image, 0, 0,
                                 p->width, p->height);
    (void)prepass;
    // Releases the pixel buffer along with the image, so image->data needs no free of its own.
    XDestroyImage(image);
    return code;
}

static Gv_ItemType gvTestImageType = {
    "gvtestimage",      (int)sizeof(GvTestImageItem),
    TestImageCreate,    testImageSpecs,
    TestImageConfigure, TestImageCoords,
    TestImageDelete,    TestImageDisplay,
    GV_TYPE_OBJS,       TestImageToPoint,
    TestImageToArea,    TestImagePostscript,
    TestImageScale,     TestImageTranslate,
    NULL,               NULL,
    NULL,               NULL,
    NULL,               NULL,
};

static int GvtestPsInit(Tcl_Interp *)
{
    Gv_CreateItemType(&gvTestImageType);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestPsInit);
