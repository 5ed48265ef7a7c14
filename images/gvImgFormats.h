/*
 * gvImgFormats.h --
 *
 *	What the photo formats share (gvImgFormats.cpp) and the built-in format descriptors.
 */
#ifndef GV_IMG_FORMATS_H
#define GV_IMG_FORMATS_H

#include "gvPhotoInt.h"
#include "gvCodec.h"

/* Declares the helpers and format tables that move pictures between files, inline data and a
   photo. The file readers load a channel into a byte object, decode it with the GvImgCodecEnv
   allocators and place the picture through GvImgPutPicture. The writers build their output in
   memory and pass it to GvImgWriteFile. */
GV_INTERN const GvCodecEnv *GvImgCodecEnv(void);
GV_INTERN Tcl_Obj *GvImgReadChannel(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName);
GV_INTERN Tcl_Obj *GvImgBase64Decode(const char *text, int length, int maxBytes);
GV_INTERN Tcl_Obj *GvImgBase64Encode(const unsigned char *bytes, size_t length);
GV_INTERN int GvImgPutPicture(Tcl_Interp *interp, Gv_PhotoHandle photo, GvCodecPicture *picPtr,
                              int alpha, int destX, int destY, int width, int height, int srcX,
                              int srcY);
/* Pass -1 as alphaOffset for a block without alpha. Callers treat NULL as out of memory and
   release the buffer with Tcl_Free. */
GV_INTERN unsigned char *GvImgBlockToRGBA(Gv_PhotoBlock *blockPtr, int alphaOffset);
GV_INTERN int GvImgWriteFile(Tcl_Interp *interp, const char *fileName, const unsigned char *bytes,
                             size_t length, int permissions);

extern Gv_PhotoImageFormat gvImgFmtGif;    /* gvImgGif.cpp */
extern Gv_PhotoImageFormat gvImgFmtPpm;    /* gvImgPpm.cpp (old-style) */
extern Gv_PhotoImageFormat gvImgFmtPng;    /* gvImgPng.cpp */
extern Gv_PhotoImageFormat gvImgFmtWindow; /* gvImgWindow.cpp */

#endif /* GV_IMG_FORMATS_H */
