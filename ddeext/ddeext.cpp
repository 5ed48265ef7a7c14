// The dde package: skeleton entry point.
#include <tcl.h>

extern "C" __declspec(dllexport) int Dde_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.0", 0) == NULL) {
        return TCL_ERROR;
    }
    return Tcl_PkgProvide(interp, "dde", "1.1");
}
