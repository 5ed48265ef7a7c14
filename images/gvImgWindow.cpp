/*
 * gvImgWindow.cpp -- (placeholder until the window format lands)
 */
#include "gvImgFormats.h"
Gv_PhotoImageFormat gvImgFmtWindow = {"window", NULL, NULL, NULL, NULL, NULL, NULL, NULL};
