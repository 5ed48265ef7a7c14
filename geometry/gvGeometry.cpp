/*
 * gvGeometry.cpp --
 *
 *	The protocol between windows and geometry managers: requested sizes, internal borders
 *	and the ownership of a window by one manager.
 */
#include "gvInt.h"

/*
 * Gv_GeometryRequest --
 *	A window asks for a size (each at least 1); its manager is told.
 */
void Gv_GeometryRequest(Gv_Window winPtr, int reqWidth, int reqHeight)
{
    if (reqWidth <= 0) {
        reqWidth = 1;
    }
    if (reqHeight <= 0) {
        reqHeight = 1;
    }
    if (reqWidth == winPtr->requestedWidth && reqHeight == winPtr->requestedHeight) {
        return;
    }
    winPtr->requestedWidth = reqWidth;
    winPtr->requestedHeight = reqHeight;
    if (winPtr->geomMgr != NULL && winPtr->geomMgr->requestProc != NULL) {
        winPtr->geomMgr->requestProc(winPtr->geomMgrData, winPtr);
    }
}

/*
 * Gv_SetInternalBorder --
 *	Sets the width of the window's internal border (at least 0).
 */
void Gv_SetInternalBorder(Gv_Window winPtr, int width)
{
    if (width < 0) {
        width = 0;
    }
    if (width == winPtr->internalBorder) {
        return;
    }
    winPtr->internalBorder = width;
    if (winPtr->geomMgr != NULL && winPtr->geomMgr->requestProc != NULL) {
        winPtr->geomMgr->requestProc(winPtr->geomMgrData, winPtr);
    }
}

/*
 * Gv_ManageGeometry --
 *	Makes mgrPtr (NULL: none) the window's geometry manager; a different manager that held
 *	the window is told it lost it.
 */
void Gv_ManageGeometry(Gv_Window winPtr, const Gv_GeometryManager *mgrPtr, ClientData clientData)
{
    if (winPtr->geomMgr != NULL && mgrPtr != NULL &&
        (winPtr->geomMgr != mgrPtr || winPtr->geomMgrData != clientData) &&
        winPtr->geomMgr->lostSlaveProc != NULL) {
        winPtr->geomMgr->lostSlaveProc(winPtr->geomMgrData, winPtr);
    }
    winPtr->geomMgr = mgrPtr;
    winPtr->geomMgrData = clientData;
}
