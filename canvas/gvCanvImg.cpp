/*
 * gvCanvImg.cpp --
 *
 *	The "image" canvas item type: an image of the image manager placed by an anchor point,
 *	redrawn where the image changes.
 */
#include "gvCanvas.h"
#include "gvImage.h"
#include <stddef.h>
#include <string.h>

/*
 * GvImageItem: one image item. Allocated by the canvas (header zeroed), filled by
 * CreateImage; DeleteImage releases the image instances and options before the canvas frees
 * it. NULL names and instances mean none.
 */
typedef struct GvImageItem {
    // Has to stay the first member: the procedures here are handed a Gv_Item pointer and cast it
    // straight to GvImageItem, and ShownImage compares the address of this header with
    // canvas->currentItemPtr.
    Gv_Item header;
    // Needed because ImageChangedProc receives only the item as its client data, yet has to
    // recompute the box and schedule redraws on the canvas.
    Gv_Canvas canvas;
    // The anchor point in canvas coordinates. The box in the header is derived from it, so code
    // that changes x, y, anchor or an instance has to call ComputeImageBbox afterwards.
    double x, y;
    int anchor;
    char *imageString, *activeImageString, *disabledImageString; /* owned by the options */
    // Instances fetched by SetImage, each for the matching name above. The item holds them until
    // SetImage replaces them or DeleteImage gives them back through Gv_FreeImage.
    Gv_Image image, activeImage, disabledImage;
} GvImageItem;

#define OFF(f) ((int)offsetof(GvImageItem, f))
#define NULLOK GV_CFG_NULL_OK

// The "center" default of -anchor is repeated as GV_ANCHOR_CENTER in CreateImage, since the entry
// is marked GV_CFG_DONT_SET_DEFAULT; change both together.
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_STRING, "-activeimage", NULL, NULL, NULL, OFF(activeImageString), NULLOK, NULL},
    {GV_CFG_ANCHOR, "-anchor", NULL, NULL, "center", OFF(anchor), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_STRING, "-disabledimage", NULL, NULL, NULL, OFF(disabledImageString), NULLOK, NULL},
    {GV_CFG_STRING, "-image", NULL, NULL, NULL, OFF(imageString), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateImage(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                         Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureImage(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                            Tcl_Obj *const objv[], int flags);
GV_LOCAL int ImageCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                         Tcl_Obj *const objv[]);
GV_LOCAL void DeleteImage(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayImage(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                           int x, int y, int width, int height);
GV_LOCAL void ScaleImage(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                         double scaleX, double scaleY);
GV_LOCAL void TranslateImage(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int ImageToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass);

// The initialisers are positional, so their order has to follow the fields of Gv_ItemType. Picking
// and area tests go to the shared box procedures, so they rely on ComputeImageBbox having kept the
// header's box current.
Gv_ItemType gvImageType = {
    "image",        (int)sizeof(GvImageItem),
    CreateImage,    configSpecs,
    ConfigureImage, ImageCoords,
    DeleteImage,    DisplayImage,
    GV_TYPE_OBJS,   GvBoxToPoint,
    GvBoxToArea,    ImageToPostscript,
    ScaleImage,     TranslateImage,
    NULL,           NULL,
    NULL,           NULL,
    NULL,           NULL,
};

/* The image shown for the item's look, or NULL. */
GV_LOCAL Gv_Image ShownImage(Gv_Canvas canvas, GvImageItem *imgPtr)
{
    Gv_Image image = imgPtr->image;
    // Being the current item wins over being disabled: a disabled item that is also current shows
    // its active image, or the normal one when it has none, and its disabled image is not
    // considered.
    if (canvas->currentItemPtr == &imgPtr->header) {
        if (imgPtr->activeImage != NULL) {
            image = imgPtr->activeImage;
        }
    } else if (GvItemState(canvas, &imgPtr->header) == GV_STATE_DISABLED) {
        if (imgPtr->disabledImage != NULL) {
            image = imgPtr->disabledImage;
        }
    }
    return image;
}

GV_LOCAL void ComputeImageBbox(Gv_Canvas canvas, GvImageItem *imgPtr)
{
    Gv_Image image = ShownImage(canvas, imgPtr);
    int width = 0, height = 0;
    // A hidden item, or one with no image to show, keeps the size 0 x 0, so its box still follows
    // the anchor point but covers no pixels.
    if (GvItemState(canvas, &imgPtr->header) != GV_STATE_HIDDEN && image != NULL) {
        Gv_SizeOfImage(image, &width, &height);
    }
    int box[4];
    GvAnchorBox(imgPtr->x, imgPtr->y, imgPtr->anchor, width, height, box);
    imgPtr->header.x1 = box[0];
    imgPtr->header.y1 = box[1];
    imgPtr->header.x2 = box[2];
    imgPtr->header.y2 = box[3];
}

/*
 * ImageChangedProc --
 *	The image changed (or was resized): schedules the old and new areas for redraw.
 */
GV_LOCAL void ImageChangedProc(ClientData clientData, int x, int y, int width, int height,
                               int imgWidth, int imgHeight)
{
    GvImageItem *imgPtr = (GvImageItem *)clientData;
    Gv_Item *itemPtr = &imgPtr->header;
    // The box still has the size from before the change, so a difference means a resize. With a
    // box 40 wide and an image now 60 wide, the old box is scheduled first and the changed area
    // becomes the whole new image. This has to happen before ComputeImageBbox overwrites the old
    // box.
    if (((itemPtr->x2 - itemPtr->x1) != imgWidth) || ((itemPtr->y2 - itemPtr->y1) != imgHeight)) {
        x = y = 0;
        width = imgWidth;
        height = imgHeight;
        Gv_CanvasEventuallyRedraw(imgPtr->canvas, itemPtr->x1, itemPtr->y1, itemPtr->x2,
                                  itemPtr->y2);
    }
    ComputeImageBbox(imgPtr->canvas, imgPtr);
    // The change comes from the image and not from a canvas subcommand, so the item has to be
    // refiled in the grid here; it is filed by the header's box, hence after ComputeImageBbox.
    GvCanvasItemBoxChanged(imgPtr->canvas, itemPtr);
    // x and y count from the image's corner. For an item whose box starts at 100,50, a change at
    // 5,5 of size 10 x 10 schedules 105,55 to 115,65.
    Gv_CanvasEventuallyRedraw(imgPtr->canvas, itemPtr->x1 + x, itemPtr->y1 + y,
                              itemPtr->x1 + x + width, itemPtr->y1 + y + height);
}

GV_LOCAL int CreateImage(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                         Tcl_Obj *const objv[])
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    // The fields below are set before anything can fail, because the canvas zeroes only the header
    // and the error path runs DeleteImage, which frees each instance that is not NULL.
    imgPtr->canvas = canvas;
    imgPtr->anchor = GV_ANCHOR_CENTER;
    imgPtr->imageString = imgPtr->activeImageString = imgPtr->disabledImageString = NULL;
    imgPtr->image = imgPtr->activeImage = imgPtr->disabledImage = NULL;
    // i is the number of leading words taken as coordinates, and the options start at objv + i. A
    // negative i is an error and skips the two calls after it.
    int i = GvPointCreateSplit(interp, canvas, itemPtr, objc, objv);
    if (i < 0 || ImageCoords(interp, canvas, itemPtr, i, objv) != TCL_OK ||
        ConfigureImage(interp, canvas, itemPtr, objc - i, objv + i, 0) != TCL_OK) {
        DeleteImage(canvas, itemPtr, canvas->display);
        return TCL_ERROR;
    }
    return TCL_OK;
}

GV_LOCAL int ImageCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                         Tcl_Obj *const objv[])
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    int set;
    if (GvPointCoords(interp, canvas, objc, objv, &imgPtr->x, &imgPtr->y, &set) != TCL_OK) {
        return TCL_ERROR;
    }
    // set tells whether new coordinates were stored; when it is 0, x and y are as before and the
    // box needs no work.
    if (set) {
        ComputeImageBbox(canvas, imgPtr);
    }
    return TCL_OK;
}

/* Replaces *imagePtr by the instance of name (or none). Returns TCL_OK or TCL_ERROR. */
GV_LOCAL int SetImage(Tcl_Interp *interp, Gv_Canvas canvas, GvImageItem *imgPtr, const char *name,
                      Gv_Image *imagePtr)
{
    Gv_Image image = NULL;
    // A NULL or empty name leaves image NULL, so the code below releases the old instance and
    // empties the slot.
    if (name != NULL && name[0] != '\0') {
        // The new instance is fetched before the old one is released, so a name that cannot be
        // resolved returns with the old instance still in place. The item is registered as client
        // data for ImageChangedProc, so its instances have to be freed before its memory goes.
        image = Gv_GetImage(interp, canvas->window, name, ImageChangedProc, (ClientData)imgPtr);
        if (image == NULL) {
            return TCL_ERROR;
        }
    }
    if (*imagePtr != NULL) {
        Gv_FreeImage(*imagePtr);
    }
    *imagePtr = image;
    return TCL_OK;
}

GV_LOCAL int ConfigureImage(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                            Tcl_Obj *const objv[], int flags)
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    // The cast only fits the parameter type; GV_CFG_OBJS says that the words are really Tcl
    // objects.
    if (Gv_ConfigureWidget(interp, canvas->window, configSpecs, objc, (const char **)objv,
                           (char *)imgPtr, flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    // The flag follows -activeimage alone: with an active image the item looks different while it
    // is current.
    if (imgPtr->activeImageString != NULL) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    // Each configure fetches all three instances again, even when their names did not change. The
    // chain stops at the first failure, leaving the later slots as they were.
    if (SetImage(interp, canvas, imgPtr, imgPtr->imageString, &imgPtr->image) != TCL_OK ||
        SetImage(interp, canvas, imgPtr, imgPtr->activeImageString, &imgPtr->activeImage) !=
            TCL_OK ||
        SetImage(interp, canvas, imgPtr, imgPtr->disabledImageString, &imgPtr->disabledImage) !=
            TCL_OK) {
        return TCL_ERROR;
    }
    ComputeImageBbox(canvas, imgPtr);
    return TCL_OK;
}

GV_LOCAL void DeleteImage(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    // Pointers to the slots, so that the loop can clear each one after freeing it.
    Gv_Image *images[3] = {&imgPtr->image, &imgPtr->activeImage, &imgPtr->disabledImage};
    for (Gv_Image *image : images) {
        if (*image != NULL) {
            Gv_FreeImage(*image);
            *image = NULL;
        }
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

GV_LOCAL void DisplayImage(Gv_Canvas canvas, Gv_Item *itemPtr, Display *, Drawable d, int x, int y,
                           int width, int height)
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    Gv_Image image = ShownImage(canvas, imgPtr);
    if (image == NULL) {
        return;
    }
    /* Only the part of the image inside both the item and the repainted area. */
    int x1 = (x > itemPtr->x1) ? x : itemPtr->x1;
    int y1 = (y > itemPtr->y1) ? y : itemPtr->y1;
    int x2 = (x + width < itemPtr->x2) ? x + width : itemPtr->x2;
    int y2 = (y + height < itemPtr->y2) ? y + height : itemPtr->y2;
    // x2 and y2 are exclusive. An item spanning 10 to 50 with a repaint from 30, width 100, leaves
    // 30 to 50; when nothing is left in either direction there is nothing to draw.
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    short drawableX, drawableY;
    Gv_CanvasDrawableCoords(canvas, (double)x1, (double)y1, &drawableX, &drawableY);
    // The source offset counts from the item's corner: with the item at 10 and the visible part
    // starting at 30, drawing begins 20 pixels into the image.
    Gv_RedrawImage(image, x1 - itemPtr->x1, y1 - itemPtr->y1, x2 - x1, y2 - y1, d, drawableX,
                   drawableY);
}

GV_LOCAL void ScaleImage(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                         double scaleX, double scaleY)
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    // Only the anchor point is scaled; the image keeps its own size. With origin 0 and scale 2, an
    // anchor at 10 moves to 20.
    imgPtr->x = originX + scaleX * (imgPtr->x - originX);
    imgPtr->y = originY + scaleY * (imgPtr->y - originY);
    ComputeImageBbox(canvas, imgPtr);
}

GV_LOCAL void TranslateImage(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    imgPtr->x += deltaX;
    imgPtr->y += deltaY;
    ComputeImageBbox(canvas, imgPtr);
}

/*
 * ImageToPostscript --
 *	Places the shown image's lower-left corner and lets the image type write its pixels
 *	(Gv_PostscriptImage); its result is the procedure's.
 */
GV_LOCAL int ImageToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass)
{
    GvImageItem *imgPtr = (GvImageItem *)itemPtr;
    Gv_Image image = ShownImage(canvas, imgPtr);
    if (image == NULL) {
        return TCL_OK;
    }
    int width = 0, height = 0;
    Gv_SizeOfImage(image, &width, &height);
    double x = imgPtr->x, y = Gv_CanvasPsY(canvas, imgPtr->y);
    GvPsAnchorCorner(imgPtr->anchor, width, height, &x, &y);
    // The translate is written only in the real pass, but the image type is called in both passes
    // and is told which one it is.
    if (!prepass) {
        char buf[100];
        snprintf(buf, sizeof(buf), "%.15g %.15g translate\n", x, y);
        Tcl_AppendResult(interp, buf, (char *)NULL);
    }
    return Gv_PostscriptImage(image, interp, Gv_CanvasGvwin(canvas),
                              (Gv_PostscriptInfo)canvas->psInfo, 0, 0, width, height, prepass);
}
