/*
 * gvImgPng.cpp -- (placeholder until the PNG codec lands)
 */
#include "gvImgFormats.h"
Gv_PhotoImageFormat gvImgFmtPng = {"png", NULL, NULL, NULL, NULL, NULL, NULL, NULL};
