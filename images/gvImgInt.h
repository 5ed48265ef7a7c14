/*
 * gvImgInt.h --
 *
 *	Records shared by the files of the image subsystem: the image master and the widget's
 *	image handle (gvImage.cpp), the registration of the built-in types and formats.
 */
#ifndef GV_IMG_INT_H
#define GV_IMG_INT_H

#include "gvInt.h"

/*
 * GvImageMaster: one per image name; the value of an entry of the application's imageTable.
 * Allocated by `image create` (or a first Gv_GetImage of nothing: never), freed by
 * DeleteImageMaster or Gv_FreeImage once it has no type and no instances, or by
 * GvDeleteAllImages. type NULL means deleted-but-in-use (or being created).
 */
struct Gv_ImageMaster_ {
    Gv_ImageType *type;          /* NULL while typeless */
    ClientData masterData;       /* the type's master record */
    int width, height;           /* size last reported by the type (1 x 1 at first) */
    Tcl_HashTable *table;        /* the table it lives in */
    Tcl_HashEntry *hashEntry;    /* its entry (key: the name) */
    struct Gv_Image_ *instances; /* widget handles, newest first */
    int oldStyle;                /* the type was registered with Gv_CreateOldImageType */
};
typedef struct Gv_ImageMaster_ GvImageMaster;

/*
 * Gv_Image_: one per widget use of an image. Allocated by Gv_GetImage, freed by
 * Gv_FreeImage. master NULL means the application's images are gone (the handle is
 * inert until freed).
 */
struct Gv_Image_ {
    Gv_Window window;
    Display *display;
    GvImageMaster *master;
    ClientData instanceData;
    Gv_ImageChangedProc *changeProc;
    ClientData widgetData;
    struct Gv_Image_ *next;
};

/* The built-in types and formats (gvImgBmap.cpp, gvPhoto.cpp, the format files). */
extern Gv_ImageType gvBitmapImageType;
extern Gv_ImageType gvPhotoImageType;
GV_INTERN void GvRegisterPhotoFormats(void);

/* XBM parsing shared with the rest of the toolkit (gvImgBmap.cpp). */
GV_INTERN char *GvGetBitmapData(Tcl_Interp *interp, const char *string, const char *fileName,
                                int *widthPtr, int *heightPtr, int *hotXPtr, int *hotYPtr);

#endif /* GV_IMG_INT_H */
