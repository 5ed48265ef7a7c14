/*
 * gvImage.h --
 *
 *	The public interface of images: image types and their instances (images/gvImage.cpp),
 *	photo images, pixel blocks and photo file formats (images/gvPhoto.cpp). Included by gv.h.
 */
#ifndef GV_IMAGE_H
#define GV_IMAGE_H

/* The handle a widget holds for one use of an image; opaque outside the image manager. */
typedef struct Gv_Image_ *Gv_Image;
/* The manager's token for one image name, handed to a type's create procedure. */
typedef struct Gv_ImageMaster_ *Gv_ImageMaster;
/* A photo image as the pixel-block procedures see it (the photo's master record). */
typedef void *Gv_PhotoHandle;
/* The PostScript job an image's PostScript procedure writes into (the canvas's record). */
typedef ClientData Gv_PostscriptInfo;

typedef struct Gv_ImageType Gv_ImageType;

/*
 * A type's procedures. Object-style types get (objc, objv); old-style types (registered with
 * Gv_CreateOldImageType) are called with (argc, char **argv) in the same slots, argv ending
 * in NULL.
 */
typedef int(Gv_ImageCreateProc)(Tcl_Interp *interp, char *name, int objc, Tcl_Obj *const objv[],
                                Gv_ImageType *typePtr, Gv_ImageMaster master,
                                ClientData *masterDataPtr);
typedef ClientData(Gv_ImageGetProc)(Gv_Window gvwin, ClientData masterData);
typedef void(Gv_ImageDisplayProc)(ClientData instanceData, Display *display, Drawable drawable,
                                  int imageX, int imageY, int width, int height, int drawableX,
                                  int drawableY);
typedef void(Gv_ImageFreeProc)(ClientData instanceData, Display *display);
typedef void(Gv_ImageDeleteProc)(ClientData masterData);
typedef int(Gv_ImagePostscriptProc)(ClientData masterData, Tcl_Interp *interp, Gv_Window gvwin,
                                    Gv_PostscriptInfo psInfo, int x, int y, int width, int height,
                                    int prepass);
/* Called on a widget whenever an image it uses changes (area, then the image's new size). */
typedef void(Gv_ImageChangedProc)(ClientData clientData, int x, int y, int width, int height,
                                  int imageWidth, int imageHeight);

/*
 * Gv_ImageType: an image-type descriptor. Supplied (and kept alive) by the type; the
 * registry links it through next and never copies it.
 */
struct Gv_ImageType {
    const char *name;
    Gv_ImageCreateProc *createProc;
    Gv_ImageGetProc *getProc;
    Gv_ImageDisplayProc *displayProc;
    Gv_ImageFreeProc *freeProc;
    Gv_ImageDeleteProc *deleteProc;
    Gv_ImagePostscriptProc *postscriptProc; /* or NULL */
    struct Gv_ImageType *next;
};

/*
 * Gv_PhotoBlock: pixels passed to or from a photo; the caller owns pixelPtr. An alpha offset
 * outside 0 .. pixelSize - 1 means the block has no alpha.
 */
typedef struct Gv_PhotoBlock {
    unsigned char *pixelPtr;
    int width, height; /* pixels */
    int pitch;         /* bytes per row */
    int pixelSize;     /* bytes per pixel */
    int offset[4];     /* byte offsets of red, green, blue and alpha within a pixel */
} Gv_PhotoBlock;

/* Photo file formats. Object-style procedures; old-style formats get strings instead. */
typedef int(Gv_ImageFileMatchProc)(Tcl_Channel chan, const char *fileName, Tcl_Obj *format,
                                   int *widthPtr, int *heightPtr, Tcl_Interp *interp);
typedef int(Gv_ImageStringMatchProc)(Tcl_Obj *dataObj, Tcl_Obj *format, int *widthPtr,
                                     int *heightPtr, Tcl_Interp *interp);
typedef int(Gv_ImageFileReadProc)(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName,
                                  Tcl_Obj *format, Gv_PhotoHandle imageHandle, int destX, int destY,
                                  int width, int height, int srcX, int srcY);
typedef int(Gv_ImageStringReadProc)(Tcl_Interp *interp, Tcl_Obj *dataObj, Tcl_Obj *format,
                                    Gv_PhotoHandle imageHandle, int destX, int destY, int width,
                                    int height, int srcX, int srcY);
typedef int(Gv_ImageFileWriteProc)(Tcl_Interp *interp, const char *fileName, Tcl_Obj *format,
                                   Gv_PhotoBlock *blockPtr);
typedef int(Gv_ImageStringWriteProc)(Tcl_Interp *interp, Tcl_Obj *format, Gv_PhotoBlock *blockPtr);

/* Old-style format procedures: the format and data as strings. */
typedef int(Gv_OldImageFileMatchProc)(Tcl_Channel chan, const char *fileName, const char *format,
                                      int *widthPtr, int *heightPtr);
typedef int(Gv_OldImageStringMatchProc)(const char *data, const char *format, int *widthPtr,
                                        int *heightPtr);
typedef int(Gv_OldImageFileReadProc)(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName,
                                     const char *format, Gv_PhotoHandle imageHandle, int destX,
                                     int destY, int width, int height, int srcX, int srcY);
typedef int(Gv_OldImageStringReadProc)(Tcl_Interp *interp, const char *data, const char *format,
                                       Gv_PhotoHandle imageHandle, int destX, int destY, int width,
                                       int height, int srcX, int srcY);
typedef int(Gv_OldImageFileWriteProc)(Tcl_Interp *interp, const char *fileName, const char *format,
                                      Gv_PhotoBlock *blockPtr);
typedef int(Gv_OldImageStringWriteProc)(Tcl_Interp *interp, Tcl_DString *dataPtr,
                                        const char *format, Gv_PhotoBlock *blockPtr);

/*
 * Gv_PhotoImageFormat: a photo format descriptor. The registry copies it (and its name);
 * any procedure may be NULL. For old-style formats the slots hold the old-style procedures,
 * cast to these types.
 */
typedef struct Gv_PhotoImageFormat {
    const char *name;
    Gv_ImageFileMatchProc *fileMatchProc;
    Gv_ImageStringMatchProc *stringMatchProc;
    Gv_ImageFileReadProc *fileReadProc;
    Gv_ImageStringReadProc *stringReadProc;
    Gv_ImageFileWriteProc *fileWriteProc;
    Gv_ImageStringWriteProc *stringWriteProc;
    struct Gv_PhotoImageFormat *next;
} Gv_PhotoImageFormat;

/* Image manager (images/gvImage.cpp). */
GV_EXTERN void Gv_CreateImageType(Gv_ImageType *typePtr);
GV_EXTERN void Gv_CreateOldImageType(Gv_ImageType *typePtr);
GV_EXTERN int Gv_ImageObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                             Tcl_Obj *const objv[]);
GV_EXTERN Gv_Image Gv_GetImage(Tcl_Interp *interp, Gv_Window gvwin, const char *name,
                               Gv_ImageChangedProc *changeProc, ClientData clientData);
GV_EXTERN void Gv_FreeImage(Gv_Image image);
GV_EXTERN void Gv_RedrawImage(Gv_Image image, int imageX, int imageY, int width, int height,
                              Drawable drawable, int drawableX, int drawableY);
GV_EXTERN void Gv_SizeOfImage(Gv_Image image, int *widthPtr, int *heightPtr);
GV_EXTERN void Gv_ImageChanged(Gv_ImageMaster master, int x, int y, int width, int height,
                               int imageWidth, int imageHeight);
GV_EXTERN const char *Gv_NameOfImage(Gv_ImageMaster master);
GV_EXTERN void Gv_DeleteImage(Tcl_Interp *interp, const char *name);
GV_EXTERN ClientData Gv_GetImageMasterData(Tcl_Interp *interp, const char *name,
                                           Gv_ImageType **typePtrPtr);
GV_EXTERN int Gv_PostscriptImage(Gv_Image image, Tcl_Interp *interp, Gv_Window gvwin,
                                 Gv_PostscriptInfo psInfo, int x, int y, int width, int height,
                                 int prepass);
GV_EXTERN void Gv_SetTSOrigin(Gv_Window gvwin, GC gc, int x, int y);

/* Photo images (images/gvPhoto.cpp, images/gvPhotoDisp.cpp). */
GV_EXTERN Gv_PhotoHandle Gv_FindPhoto(Tcl_Interp *interp, const char *imageName);
GV_EXTERN void Gv_PhotoPutBlock(Gv_PhotoHandle handle, Gv_PhotoBlock *blockPtr, int x, int y,
                                int width, int height);
GV_EXTERN void Gv_PhotoPutZoomedBlock(Gv_PhotoHandle handle, Gv_PhotoBlock *blockPtr, int x, int y,
                                      int width, int height, int zoomX, int zoomY, int subsampleX,
                                      int subsampleY);
GV_EXTERN int Gv_PhotoGetImage(Gv_PhotoHandle handle, Gv_PhotoBlock *blockPtr);
GV_EXTERN void Gv_PhotoBlank(Gv_PhotoHandle handle);
GV_EXTERN void Gv_PhotoExpand(Gv_PhotoHandle handle, int width, int height);
GV_EXTERN void Gv_PhotoGetSize(Gv_PhotoHandle handle, int *widthPtr, int *heightPtr);
GV_EXTERN void Gv_PhotoSetSize(Gv_PhotoHandle handle, int width, int height);
GV_EXTERN void Gv_DitherPhoto(Gv_PhotoHandle handle, int x, int y, int width, int height);
GV_EXTERN void Gv_CreatePhotoImageFormat(Gv_PhotoImageFormat *formatPtr);
GV_EXTERN void Gv_CreateOldPhotoImageFormat(Gv_PhotoImageFormat *formatPtr);

/* Extension subcommands of photo image commands ("photoOption" association data). */
typedef int(Gv_PhotoOptionProc)(Gv_PhotoHandle handle, Tcl_Interp *interp, int objc,
                                Tcl_Obj *const objv[]);
GV_EXTERN void Gv_CreatePhotoOption(Tcl_Interp *interp, const char *name, Gv_PhotoOptionProc *proc);

#endif /* GV_IMAGE_H */
