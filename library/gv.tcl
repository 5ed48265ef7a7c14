# gv.tcl --
#
#	The toolkit's start-up script, sourced when an interpreter loads Gv. It sets up what
#	every application shares: the library's location, the safe-interpreter hook, and the
#	class bindings as the widget classes arrive.

package require Tcl 8.6

namespace eval ::gv {
    # Script-level state of the library.
    variable library $::gv_library
}

# ::safe::GvInit --
#	Called in the master when a safe interpreter initialises the toolkit: the argument string
#	for that interpreter's start-up options (none by default).
namespace eval ::safe {
    if {[info commands ::safe::GvInit] eq ""} {
        proc GvInit {slave} {
            return ""
        }
    }
}
