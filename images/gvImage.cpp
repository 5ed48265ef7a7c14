/*
 * gvImage.cpp --
 *
 *	The image manager's entry points used by the window code. The image types and the image
 *	command arrive with the image subsystem; until then no application has images.
 */
#include "gvInt.h"

void GvDeleteAllImages(GvAppInfo *) {}

void GvRegisterImageTypes(void) {}
