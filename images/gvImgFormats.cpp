/*
 * gvImgFormats.cpp --
 *
 *	Registration of the built-in photo formats, once per thread after the image types.
 */
#include "gvPhotoInt.h"

void GvRegisterPhotoFormats(void)
{
}
